// The base of every modal overlay (popups, queries, wait messages, the
// splash): a widget the overlay manager shows one at a time, centred on its
// back plane. Built without a parent and hidden; a child of the back plane
// while shown. An overlay may be destroyed at any time, also as a stack
// object: its destructor tells its manager.
#pragma once

#include <QWidget>

class COverlayManager;
class QResizeEvent;

class COverlayInterface : public QWidget {
    Q_OBJECT

public:
    COverlayInterface();
    ~COverlayInterface() override;

    // Called by the manager just before showing, with the back plane's size:
    // lay out, start sounds and timers; false refuses (the manager releases it).
    virtual bool bAboutToShow(int iWidth, int iHeight) = 0;
    // Displaced by an immediate overlay and back in the queue.
    virtual void vReturnedToQueue() = 0;
    // After the manager pointer has been cleared.
    virtual void vDetached() = 0;
    // Asked by vCloseOverlay while shown; false refuses.
    virtual bool bMayClose() = 0;
    // Asked on release; true makes the manager delete the overlay.
    virtual bool bDeleteOnClose() = 0;
    // Accepted: priority and manager are set.
    virtual void vAttached() {}
    // Another overlay was queued behind this queued one.
    virtual void vOverlaysWaiting() {}
    // A touch on the back plane around the shown overlay was released.
    virtual void vBackPlaneReleased() {}
    virtual bool bShowSplashBehind() { return false; }

    // Used by the manager only: false when already attached.
    bool bAttach(int iPriority, COverlayManager* pclManager);
    void vDetach();

    int iGetPriority() const { return m_iPriority; }
    COverlayManager* pclGetManager() const { return m_pclManager; }
    bool bIsShown() const;
    bool bIsQueued() const;
    bool bOthersQueued() const;
    // Asks the manager to close this overlay on its next pass; nothing when free.
    void vClose();

protected:
    // The shown overlay is centred again whenever its size changes.
    void resizeEvent(QResizeEvent* pclEvent) override;

private:
    int m_iPriority = 0;
    COverlayManager* m_pclManager = nullptr; // null while free
};
