// CRealtimePlaceholder: the realtime view until its screen exists. The
// running map of the map driver's one scene fills the view (a CMVControlRTP
// over the software buffer with "--use-qt-mv", else over the EGL bridge
// buffer; nothing with "--no-mv"); over it the guidance bar along the top,
// the status bar at the bottom, and below the guidance bar a line that reads
// what the signaller says of the fix: GPS quality, speed, cross-track
// distance and the sections on. The "Menu" button asks for the menu; the
// "Pattern" button opens the pattern menu, whose choice goes to the model
// and the stored setting.
//
// Building it makes the map driver (CMVDriver::pclGetInstance()), which must
// exist before the job's coverage is loaded; so the current model must be
// set first. The map draws only while the view is shown.
#pragma once

#include "guidance/Guidance.h"
#include "guikit/OrvaneCommon.h"

#include <QWidget>

#include <cstdint>

class CGuidanceBarWidget;
class CGuidancePatternSwitcher;
class CMVControlRTP;
class CModel;
class COrvanePushButton;
class CStatusBarWidget;
class QLabel;

class CRealtimePlaceholder : public QWidget {
    Q_OBJECT

public:
    explicit CRealtimePlaceholder(QWidget* pclParent);
    ~CRealtimePlaceholder() override;

    QWidget* pclGetMap() const;
    // Null with the map view off.
    CMVControlRTP* pclGetControl() const;
    QLabel* pclGetReadout() const { return m_pclReadout; }
    COrvanePushButton* pclGetMenuButton() const { return m_pclMenuButton; }
    COrvanePushButton* pclGetPatternButton() const { return m_pclPatternButton; }
    CGuidanceBarWidget* pclGetGuidanceBar() const { return m_pclGuidanceBar; }
    CStatusBarWidget* pclGetStatusBar() const { return m_pclStatusBar; }
    CGuidancePatternSwitcher* pclGetPatternMenu() const { return m_pclPatternMenu; }

signals:
    void ChangeView(OrvaneCommon::EViews eView);

public slots:
    // 160 ms between a redraw request and the redraw (the stack calls it on showing the view).
    void vSetNormalRenderDelay();

private slots:
    void vGpsQuality(int iQuality);
    void vVelocity(double dMetersPerSecond, double dDirection);
    void vSectionStatus(uint32_t uiMask);
    void vPositionHandled(CModel& rclModel);
    void vMenuReleased();
    void vShowPatternMenu();
    void vChangePattern(CGuidance::EPattern ePattern);
    void vCancelPatternMenu();

private:
    class CMapWidget;

    void vShowReadout();

    CMapWidget* m_pclMap;                // child
    QLabel* m_pclReadout;                // child
    COrvanePushButton* m_pclMenuButton;  // child
    COrvanePushButton* m_pclPatternButton; // child
    CGuidanceBarWidget* m_pclGuidanceBar; // child
    CStatusBarWidget* m_pclStatusBar;     // child
    CGuidancePatternSwitcher* m_pclPatternMenu; // child, hidden until asked for
    int m_iQuality = 0;
    double m_dSpeed = 0.0;               // m/s
    uint32_t m_uiSections = 0;
    bool m_bHaveCrossTrack = false;
    double m_dCrossTrack = 0.0;          // m, to the line
    int m_iDirection = 0;                // CGuidelineBase::EDirection
};
