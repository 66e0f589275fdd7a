// MapViewGui::CMapViewGui: the realtime guidance screen (the view
// RealtimeView). The running map fills the screen below the guidance bar;
// the status bar, two self-hiding button bars, the zoom indicator and the
// pattern menu lie over it. The operator's taps become model actions:
// marking the A and B points of straight and curved A-B lines, circles and
// headland circuits, cancelling a line being marked, moving the A-B line to
// the vehicle (A+), recording a field boundary (through the guidance
// arbitrator), zooming and switching section control. The arbitrator decides
// which buttons show; the refresh applies its answers and touches the
// buttons only when they changed.
//
// Every marked A and B point of an A-B line leaves a CON sentence on the
// GPS driver's second name stream. While an A-B line is marked a 1000 ms
// check finishes it by itself when memory runs low.
//
// Process-wide (one screen exists): the first-refresh flag, the last applied
// visibility and enable masks and the time of the last keyboard zoom step.
// The model, signaller, settings, data controller and GPS notifier are the
// process-wide ones; the timers run on the kit's time source. Event-loop
// thread only.
#pragma once

#include "core/TStringOps.h"
#include "guidance/Guidance.h"
#include "guikit/OrvaneCommon.h"

#include <QWidget>

#include <cstddef>

class CCountdown;
class CGuidanceBarWidget;
class CGuidancePatternSwitcher;
class CHiddenPushButton;
class CHidingButtonBarWidget;
class CMapView;
class COrvaneModel;
class COrvanePushButton;
class CPosition;
class CStatusBarWidget;
class CSwmModeHold;
class QKeyEvent;
class QSlider;

namespace MapViewGui {

// "$PVLT,CON,<label>,<easting>,<northing>,<zone><N|S>*<checksum>": the point
// in metres with two decimals, the program-wide UTM zone (two digits) and
// hemisphere.
CTString clMakeConSentence(const CPosition& rclPoint, const char* pcLabel);

// The low-memory check's probe: true when that many bytes could be had.
// Replaceable for tests; nullptr puts the heap probe back.
using PFMemoryProbe = bool (*)(std::size_t uiBytes);
void vSetMemoryProbe(PFMemoryProbe pfProbe);

class CMapViewGui : public QWidget {
    Q_OBJECT

public:
    enum EButtons {
        I_HOME = 0,
        I_MARK_A = 1,
        I_START_NECKLACE = 2,
        I_MARK_B = 3,
        I_CANCEL_MARK = 4,
        I_A_PLUS = 5,
        I_PATTERN = 6,
        I_MARK_BOUNDARY = 7,
        I_FINISH_BOUNDARY = 8,
        I_CANCEL_BOUNDARY = 9,
        I_ZOOM_IN = 10,
        I_ZOOM_OUT = 11,
        I_SWM_MODE = 12,
    };
    static constexpr int I_CHECK_MS = 1000; // low-memory and headland-circuit checks

    explicit CMapViewGui(QWidget* pclParent);
    ~CMapViewGui() override;

    void setVisible(bool bVisible) override;

    // Actions of the buttons.
    void vMarkA();
    void vMarkB();
    void vMoveLine();
    void vFinishNecklace();
    void vCancelMarkGuideline();
    void vMarkBoundary();
    void vFinishBoundary();
    void vCancelMarkBoundary();

    // The button with that id, from either bar.
    COrvanePushButton* pclGetButton(int iId) const;
    CHidingButtonBarWidget* pclGetLeftBar() const { return m_pclLeftBar; }
    CHidingButtonBarWidget* pclGetRightBar() const { return m_pclRightBar; }
    CHiddenPushButton* pclGetActivateButton() const { return m_pclActivateButton; }
    CMapView* pclGetMapView() const { return m_pclMapView; }
    CGuidancePatternSwitcher* pclGetPatternMenu() const { return m_pclPatternMenu; }
    CStatusBarWidget* pclGetStatusBar() const { return m_pclStatusBar; }
    CGuidanceBarWidget* pclGetGuidanceBar() const { return m_pclGuidanceBar; }
    QSlider* pclGetZoomSlider() const { return m_pclZoomSlider; }
    const CSwmModeHold& clModeHold() const { return *m_pclModeHold; }
    const CCountdown& clLowMemoryTimer() const { return *m_pclLowMemoryTimer; }
    const CCountdown& clNecklaceTimer() const { return *m_pclNecklaceTimer; }

signals:
    void ChangeView(OrvaneCommon::EViews eView);
    void ZoomIn();
    void ZoomOut();
    void SetPattern(CGuidance::EPattern ePattern);
    void SetVisible(bool bVisible);

public slots:
    void vButtonPressed(int iId);
    void vButtonReleased(int iId);
    void vShowControls();
    // 160 ms between a redraw request and the redraw (the view stack calls it on showing the view).
    void vSetNormalRenderDelay();

private slots:
    void vFinishInitialization();
    void vShowMatrixMenu();
    void vShowGuidancePatternMenu();
    void vChangeGuidancePattern(CGuidance::EPattern ePattern);
    void vCancelChangeGuidancePattern();
    void vSetZoomSlider(float fLevel);
    void vCheckNecklaceAutoClose();
    void vRefreshButtons();
    void vEnableAllOnMode();
    void vCheckLowMemory();
    void vSwmModeButtonReleased();

protected:
    void keyPressEvent(QKeyEvent* pclEvent) override;

private:
    void vCreateActivateButton();
    void vCreateZoomSlider();
    void vCreateRightButtonBar();
    void vCreateLeftButtonBar();
    void vCreateStatusBar();
    void vCreateGuidanceBar();
    void vCreateMapView();
    void vCreateGuidancePatternSwitcher();
    void vConnectModel();

    // The current model when it has acceptable GPS, else null.
    static COrvaneModel* pclModelWithGps();
    // Writes the CON sentence and CR LF to the second name stream, flushed.
    static void vWriteConSentence(const CPosition& rclPoint, const char* pcLabel);
    // The keyboard zoom: an auto-repeated press only once the clock moved on.
    bool bKeyZoomDue(bool bAutoRepeat);

    // All children of the screen.
    CHidingButtonBarWidget* m_pclRightBar = nullptr;
    CHidingButtonBarWidget* m_pclLeftBar = nullptr;
    CHiddenPushButton* m_pclActivateButton = nullptr;
    CMapView* m_pclMapView = nullptr;
    CGuidancePatternSwitcher* m_pclPatternMenu = nullptr;
    CCountdown* m_pclNecklaceTimer = nullptr;
    CStatusBarWidget* m_pclStatusBar = nullptr;
    CGuidanceBarWidget* m_pclGuidanceBar = nullptr;
    QSlider* m_pclZoomSlider = nullptr;
    CSwmModeHold* m_pclModeHold = nullptr; // the all-on hold and the saved mode (0 at start)
    CCountdown* m_pclLowMemoryTimer = nullptr;
};

} // namespace MapViewGui
