// The side bar of the run screens: a button bar that hides itself 5000 ms
// after the last button release (on the kit's time source), never while a
// button is held. The screen shows it again with vShow().
#pragma once

#include "guikit/ButtonBarWidget.h"

class CCountdown;

class CHidingButtonBarWidget : public CButtonBarWidget {
    Q_OBJECT

public:
    static constexpr int I_HIDE_AFTER_MS = 5000;

    // Every screen passes Vertical. The hide countdown is not started.
    CHidingButtonBarWidget(QQueue<COrvanePushButton*>* pclButtons, ELayoutOrientation eOrientation,
                           QWidget* pclParent = nullptr);
    ~CHidingButtonBarWidget() override;

    // bApplyNow: on (re)starts the countdown, off shows the bar (a running
    // countdown is left to fire; vHide ignores it then).
    void vSetAutoHide(bool bAutoHide, bool bApplyNow);
    bool bGetAutoHide() const { return m_bAutoHide; }
    CCountdown* pclGetHideTimer() const { return m_pclHideTimer; }

signals:
    void Hiding();

public slots:
    // Nothing while auto-hide is off or a button is down.
    void vHide();
    void vShow();

private slots:
    void vInitiateHide();
    void vCancelHide();

private:
    CCountdown* m_pclHideTimer; // child of the bar
    bool m_bAutoHide = true;
};
