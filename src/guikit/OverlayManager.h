// The process-wide overlay manager: shows one overlay at a time, centred on a
// full-screen back plane over the screens, and keeps the others in a queue by
// priority (larger first, equal ones in arrival order). Priority 3 shows at
// once over the shown overlay, which goes back into the queue behind it;
// -1000 is never queued. Closes requested by overlays run on the next pass of
// the event loop. While it exists, the lower libraries' warning requests
// become warning popups. GUI thread only.
#pragma once

#include "guikit/SplashButtonWidget.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

class COverlayInterface;
class QWidget;

namespace WarningPopup {
class IWarningPopup;
}

class COverlayManager : public QObject {
    Q_OBJECT

public:
    // Once; pclParent (the main window's content) becomes the back plane's parent.
    static void vInitialize(QWidget* pclParent);
    // The program stops when there is no instance.
    static COverlayManager* pclGetInstance();
    static bool bIsInitialised();
    // Releases every overlay (deleting those that want it) and deletes the instance.
    static void vDestroy();

    bool bAddOverlay(COverlayInterface* pclOverlay, int iPriority);
    void vShowNextOverlay();
    // At once, if a shown overlay agrees (bMayClose); a queued one leaves the queue.
    void vCloseOverlay(COverlayInterface* pclOverlay);
    void vCloseOverlayNow(COverlayInterface* pclOverlay);
    // True when nothing is shown or the shown overlay closed.
    bool bCloseShownOverlay();
    // On the next pass of the event loop.
    void vCloseLater(COverlayInterface* pclOverlay);
    // From the overlay's destructor: no virtual call on it any more.
    void vOverlayDestroyed(COverlayInterface* pclOverlay);

    COverlayInterface* pclGetShownOverlay() const { return m_pclShown; }
    bool bIsOverlayShown() const { return m_pclShown != nullptr; }
    bool bHasQueuedOverlays() const { return !m_clQueue.isEmpty(); }
    const QList<COverlayInterface*>& clGetQueue() const { return m_clQueue; }
    bool bIsAttached(const COverlayInterface* pclOverlay) const;
    CSplashButtonWidget* pclGetBackPlane() const { return m_pclBackPlane; }

    void vReleaseOverlay(COverlayInterface* pclOverlay);
    void vCentreOverlay(COverlayInterface* pclOverlay);
    void vSetScreenSize(int iWidth, int iHeight);
    // Takes effect at the next showing.
    void vSetSplashShown(bool bShown) { m_bSplashShown = bShown; }
    bool bIsSplashShown() const { return m_bSplashShown; }

public slots:
    void vBackPlaneClicked();
    void vCloseAllClosePending();

private:
    explicit COverlayManager(QWidget* pclParent);
    ~COverlayManager() override;

    // Each overlay once, so it is released and deleted once.
    void vAddClosePending(COverlayInterface* pclOverlay);
    // A displaced overlay stays visible but takes no touches until shown again.
    static void vSetTakesInput(COverlayInterface* pclOverlay, bool bTakes);

    QList<COverlayInterface*> m_clQueue; // the head is shown next; never holds the shown one
    QList<COverlayInterface*> m_clClosePending;
    COverlayInterface* m_pclShown = nullptr;
    CSplashButtonWidget* m_pclBackPlane; // a child of the widget given to vInitialize
    QPointer<CSplashButtonWidget> m_clBackPlaneAlive; // null once its parent deleted it
    QTimer m_clCloseTimer;               // 0 ms: "on the next pass"
    bool m_bSplashShown = false;
    std::unique_ptr<WarningPopup::IWarningPopup> m_pclWarnings; // installed while the manager lives

    static COverlayManager* m_spclSingleton;
};
