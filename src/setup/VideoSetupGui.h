// VideoSetupGui::CVideoSetupGui: the settings page of the cameras on the CAN
// video selector, a page of the system setup home. One page per camera, A to
// H with a selector of eight inputs and A to D otherwise, each the camera's
// set-up row: reverse (mirror image) and flip (upside down), stored in the
// camera's settings and sent to the selector at once when the camera is
// within the selector's input count. The count is read from the selector at
// each use, so the footer and the walk follow its latest report; the home
// page takes its form once, when the selector's probe ends. GUI thread only.
#pragma once

#include "core/TStringOps.h"
#include "setup/SetupGui.h"
#include "setup/StepMachine.h"

#include <array>
#include <cstdint>

class CCameraSetupWidget;
class CHomeButtonsWidget;
class CWizardStepWidget;
class QStackedWidget;

namespace VideoSetupGui {

enum ESteps : int {
    Home = 0,
    CameraA = 1,
    CameraB = 2,
    CameraC = 3,
    CameraD = 4,
    CameraE = 5,
    CameraF = 6,
    CameraG = 7,
    CameraH = 8,
    EndOfSteps = 9,
};

enum ESymbols : int {
    Prev = 0,
    Next = 1,
    EndOfSymbols = 2,
};

// The Prev row, then the Next row. Code 6 enters CameraE with eight inputs
// and goes home otherwise.
extern const int32_t aiTransitions[EndOfSymbols * EndOfSteps];

// The enumerator's name, "Step=Unk" for any other value.
const char* pcGetStepName(ESteps eStep);
// The enumerator's name, "Sym=Unk" for any other value.
const char* pcGetSymbolName(ESymbols eSymbol);

class CVideoSetupGui : public CSetupGui {
    Q_OBJECT

public:
    static constexpr int I_CAMERAS = 8;

    explicit CVideoSetupGui(QWidget* pclParent = nullptr);
    ~CVideoSetupGui() override;

    bool bAtHomeStep() override;
    void vResetToHomeStep() override;
    // Nothing: the texts exist only in the help popup, translated when it opens.
    void vRetranslate() override {}

    ESteps eGetStep() const { return m_eStep; }
    QStackedWidget* pclGetStack() const { return m_pclStack; }
    CHomeButtonsWidget* pclGetHomeButtons() const { return m_pclHomeButtons; }
    CWizardStepWidget* pclGetStepWidget() const { return m_pclStepWidget; }
    // Camera 1 .. 8, else null.
    CCameraSetupWidget* pclGetCameraPage(int iCamera) const;

public slots:
    // The selector's probe ended: the home page takes its form.
    void vHandleHaveCameraSelector();
    // A step below EndOfSteps (the home page's ids).
    void vSetStep(int iStep);
    void vNextStep();
    void vPrevStep();
    void vShowHelp();

private:
    using CMachine = WizardSteps::CStepMachine<ESteps, ESymbols>;

    void vCreateHomePage();
    void vCreateWizardControls();
    void vCreateCameraControls();
    void vSetStep(ESteps eStep);
    void vProcessInput(ESymbols eSymbol);
    void vUpdateStepWidget();
    QString clHelpTitle() const;
    QString clHelpText() const;

    static const CMachine s_clMachine;

    QStackedWidget* m_pclStack = nullptr;
    ESteps m_eStep = EndOfSteps;
    CHomeButtonsWidget* m_pclHomeButtons = nullptr;
    CWizardStepWidget* m_pclStepWidget = nullptr;
    std::array<CCameraSetupWidget*, I_CAMERAS> m_pclCameraPages{};
};

} // namespace VideoSetupGui
