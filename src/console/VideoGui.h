// VideoGui::CVideoGui: the camera view (VideoCameraView). The camera picture
// never passes through the console: the board's video overlay shows it
// wherever the graphics plane shows the key colour, so the view fills the
// screen with that colour and lays its controls over it: two auto-hiding
// button bars, the status bar, the guidance bar, the guideline and the turn
// indicator drawn over the picture, and the camera and bank menus. The
// overlay is on exactly while the view is shown.
//
// The view chooses the cameras the CAN video selector shows (only through
// SetActiveCameras), keeps that choice and each camera's flip and mirror in
// the settings, and sends them to the selector when it is found. A selector
// found before its first input status still counts one input and refuses
// most of that; the view then sends the whole set-up once more on the first
// input status. Built once by the view stack; GUI thread only.
#pragma once

#include "console/MultiCameraSwitcher.h"
#include "core/TStringOps.h"
#include "guikit/OrvaneCommon.h"
#include "modules/VideoSelector.h"

#include <QColor>
#include <QWidget>

class CCameraSwitcher;
class CGuidanceBarWidget;
class CHiddenPushButton;
class CHidingButtonBarWidget;
class CStatusBarWidget;
class QKeyEvent;
class QLabel;

namespace VideoGui {

class CGOVGuidelineWidget;
class CGOVTurnIndicatorWidget;

class CVideoGui : public QWidget {
    Q_OBJECT

public:
    // Button ids of the two bars.
    enum EButtons {
        I_BUTTON_FULL_SCREEN = 0,
        I_BUTTON_TURN_INDICATOR = 1,
        I_BUTTON_GUIDELINES = 2,
        I_BUTTON_HOME = 3,
        I_BUTTON_CAMERA_MENU = 4,
        I_BUTTON_BANK_MENU = 5,
        I_BUTTON_TILT_DOWN = 6,
        I_BUTTON_TILT_UP = 7,
    };

    explicit CVideoGui(QWidget* pclParent);
    ~CVideoGui() override;

    void setVisible(bool bVisible) override;

    const QColor& clGetKeyColour() const { return m_clKeyColour; }
    QLabel* pclGetBackdrop() const { return m_pclBackdrop; }
    CHiddenPushButton* pclGetActivateLabel() const { return m_pclActivateLabel; }
    CHidingButtonBarWidget* pclGetLeftBar() const { return m_pclLeftBar; }
    CHidingButtonBarWidget* pclGetRightBar() const { return m_pclRightBar; }
    CStatusBarWidget* pclGetStatusBar() const { return m_pclStatusBar; }
    CGuidanceBarWidget* pclGetGuidanceBar() const { return m_pclGuidanceBar; }
    CCameraSwitcher* pclGetCameraMenu() const { return m_pclCameraMenu; }
    CMultiCameraSwitcher* pclGetBankMenu() const { return m_pclBankMenu; }
    CGOVGuidelineWidget* pclGetGuidelines() const { return m_pclGuidelines; }
    CGOVTurnIndicatorWidget* pclGetTurnIndicator() const { return m_pclTurnIndicator; }

signals:
    void ChangeView(OrvaneCommon::EViews eView);
    void SetVisible(bool bVisible);
    void SetActiveCameras(VideoSelectorProtocol::CCameraList& rclCameras);

public slots:
    void vButtonReleased(int iId);
    void vShowControls();
    void vShowMatrixMenu();
    void vChangeActiveCamera(int iCamera);
    void vShowCameraMenu();
    void vHideCameraMenu();
    void vChangeActiveCameraBank(CMultiCameraSwitcher::ECameraBank eBank);
    void vShowMultiCameraMenu();
    void vHideMultiCameraMenu();
    void vShowFullScreen();
    void vHandleHaveCameraSelector(bool bDetected, CTString& rclVersion, CTString& rclSubrelease,
                                   CTString& rclProtocolVersion);
    void vHandleHideStarted();
    void vHandleGovZoomLevelChanged(float fLevel);

protected:
    void keyPressEvent(QKeyEvent* pclEvent) override;

private slots:
    // The first input status after a detection that came before any.
    void vHandleMaxInputsRxd(int iMaxInputs);

private:
    void vCreateKeyBackdrop();
    void vCreateActivateLabel();
    void vCreateRightButtonBar();
    void vCreateLeftButtonBar();
    void vCreateStatusBar();
    void vCreateGuidanceBar();
    void vCreateSingleCameraSwitcher();
    void vCreateMultiCameraSwitcher();
    void vCreateGOVGuidelineWidget();
    void vCreateTurnIndicator();
    void vConnect();
    void vToggleGuidelines();
    void vToggleTurnIndicator();
    // The stored choice, then every flip, every mirror and the logo flag.
    void vRestoreSelectorSetup();
    void vSelect(VideoSelectorProtocol::CCameraList clCameras);

    QColor m_clKeyColour;
    QLabel* m_pclBackdrop = nullptr;
    CHiddenPushButton* m_pclActivateLabel = nullptr;
    CHidingButtonBarWidget* m_pclRightBar = nullptr;
    CHidingButtonBarWidget* m_pclLeftBar = nullptr;
    CStatusBarWidget* m_pclStatusBar = nullptr;
    CGuidanceBarWidget* m_pclGuidanceBar = nullptr;
    CCameraSwitcher* m_pclCameraMenu = nullptr;
    CMultiCameraSwitcher* m_pclBankMenu = nullptr;
    CGOVGuidelineWidget* m_pclGuidelines = nullptr;
    CGOVTurnIndicatorWidget* m_pclTurnIndicator = nullptr;
    bool m_bHaveInputStatus = false;
    bool m_bRestorePending = false;
};

} // namespace VideoGui
