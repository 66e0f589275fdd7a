// CStatusBarWidget: the strip of five status icons at the bottom of the run
// screens, left to right: steering engaged, guidance pattern, section-control
// mode, inside or outside the field boundary, GPS quality. It follows the
// model through the signaller, the GPS notifier's loss and the cable's
// detection; an icon changes only when its state changes, and a changed icon
// blinks between its old and new picture (new for 700 ms, then old and new
// every 350 ms, ending on the new one after 2450 ms). Each change, and each
// change of the fix rate, emits ShowStatusBar() so that the screen can bring
// its controls back.
//
// Every run screen builds its own bar as a child (at (80, 210), 160 x 30
// scaled) and moves it with vShow() and vHide(). A current model must exist.
// The icon pictures are shared by all bars (fetched once per icon size).
// Timers run on the kit's time source. Event-loop thread only.
#pragma once

#include "guidance/Guidance.h"
#include "guikit/Countdown.h"
#include "model/Model.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

class QLabel;
class QResizeEvent;

class CStatusBarWidget : public QWidget {
    Q_OBJECT

public:
    enum EIcon { I_ICON_STEERING = 0, I_ICON_PATTERN, I_ICON_SWM, I_ICON_BOUNDARY, I_ICON_GPS, I_ICONS };

    explicit CStatusBarWidget(QWidget* pclParent);
    ~CStatusBarWidget() override;

    // The picture an icon shows now, and the one it means (resource names).
    QString clGetShownPicture(EIcon eIcon) const { return QString::fromLatin1(m_astIcons[eIcon].pcShown); }
    QString clGetSteadyPicture(EIcon eIcon) const { return QString::fromLatin1(m_astIcons[eIcon].pcSteady); }
    QLabel* pclGetIconLabel(EIcon eIcon) const { return m_astIcons[eIcon].pclLabel; }
    int iGetBlinkMask() const { return m_iBlinkMask; }
    const CCountdown& clBlinkTimer() const { return m_clBlinkTimer; }
    const CCountdown& clSlideTimer() const { return m_clSlideTimer; }
    const CCountdown& clSlideDelayTimer() const { return m_clSlideDelayTimer; }

signals:
    void ShowStatusBar();

public slots:
    void vHide();
    void vSlide();
    void vShow();
    void vPositionUpdate(CModel& rclModel);
    void vAutosteerUpdate(CModel& rclModel);
    void vApplicationUpdate(CModel& rclModel);
    void vNewPattern(CGuidance::EPattern ePattern);
    void vLostGGA();
    void vHandleHaveSwmDevice(bool bDeviceDetected, int iMaxSections);
    void vBlinkRecentlyChangedIcons();
    void vGpsQualityChanged(int iQuality);

protected:
    void resizeEvent(QResizeEvent* pclEvent) override;

private:
    struct SIcon {
        QLabel* pclLabel = nullptr;
        const char* pcSteady = ""; // what the icon means now
        const char* pcBlink = "";  // the picture before the last change
        const char* pcShown = "";  // on the label
    };

    void vUpdatePatternIcon(Guidance::EGuidePattern ePattern);
    bool bUpdateGpsIcon(const CModel& rclModel);
    bool bUpdateBoundaryIcon(const CModel& rclModel, bool bForce);
    // The steady picture becomes the blink picture; the new one shows at once.
    void vChangeIcon(EIcon eIcon, const char* pcPicture);
    // Both pictures the same, shown.
    void vSetBothPictures(EIcon eIcon, const char* pcPicture);
    void vShowPicture(EIcon eIcon, const char* pcPicture);
    // Joins the blink cycle (the tick count goes on).
    void vMarkChanged(EIcon eIcon);
    // The bar's top is on the screen.
    bool bOnScreen() const;
    void vPutBelowScreen();

    QLabel* m_pclBackground = nullptr; // child, the whole bar
    SIcon m_astIcons[I_ICONS];
    int m_iHomeY = 0;

    int m_iLastGpsQuality = 0;
    int m_iLastDataRate = 0; // fixes per second
    bool m_bLastEngaged = false;
    int m_iLastSwmMode = CModel::I_SWM_MODE_OFF;
    bool m_bLastInBoundary = false;
    bool m_bBoundaryKnown = false;
    bool m_bLastHaveBoundary = false;
    bool m_bGpsLost = false;

    int m_iBlinkMask = 0;
    bool m_bBlinkPhase = false;
    int m_iBlinkTicks = 0;
    CCountdown m_clBlinkTimer;

    bool m_bSliding = false;
    qint64 m_llLastSlideMs = 0; // on the kit's time source
    CCountdown m_clSlideTimer;
    CCountdown m_clSlideDelayTimer;
};
