// TiltSetupGui::CTiltSetupGui: the settings page of the tilt correction. It
// switches the correction on or off (the stored TiltCorrectionEnabled and
// the model's flag that applies the tilt module's corrections to the antenna
// position) and, while it is on, leads the operator through the levelling of
// the tilt module in two positions: on level ground, then turned by 180
// degrees on the same spot. The module takes the readings; the console only
// tells it, through the autosteer provider, when each position is recorded:
// position one when the first levelling page is left forward, position two
// when the finish page is entered. Going back from the finish page records
// nothing: the vehicle stands in position two there. A four-page wizard while
// the correction is on, one page while it is off. GUI thread only.
#pragma once

#include "setup/SetupGui.h"
#include "setup/StepMachine.h"

#include <cstdint>

class CHomeButtonsWidget;
class COkayButtonWidget;
class CRadioButtonSelectorWidget;
class CWizardStepWidget;
class QStackedWidget;

namespace TiltSetupGui {

enum ESteps : int {
    Home = 0,
    TiltEnable = 1,
    LevelStep_1 = 2,
    LevelStep_2 = 3,
    Finish = 4,
    EndOfSteps = 5,
};

enum ESymbols : int {
    Prev = 0,
    Next = 1,
    EndOfSymbols = 2,
};

// The Prev row, then the Next row (the standard four-page table).
extern const int32_t aiTransitions[EndOfSymbols * EndOfSteps];

// The enumerator's name, "Step=Unk" for any other value.
const char* pcGetStepName(ESteps eStep);
// The enumerator's name, "Sym=Unk" for any other value.
const char* pcGetSymbolName(ESymbols eSymbol);

class CTiltSetupGui : public CSetupGui {
    Q_OBJECT

public:
    explicit CTiltSetupGui(QWidget* pclParent = nullptr);
    ~CTiltSetupGui() override;

    bool bAtHomeStep() override;
    void vResetToHomeStep() override;
    void vRetranslate() override;

    ESteps eGetStep() const { return m_eStep; }
    bool bTiltEnabled() const { return m_bTiltEnabled; }
    QStackedWidget* pclGetStack() const { return m_pclStack; }
    CHomeButtonsWidget* pclGetHomeButtons() const { return m_pclHomeButtons; }
    CRadioButtonSelectorWidget* pclGetTiltEnablePage() const { return m_pclTiltEnablePage; }
    COkayButtonWidget* pclGetLevelStep1Page() const { return m_pclLevelStep1Page; }
    COkayButtonWidget* pclGetLevelStep2Page() const { return m_pclLevelStep2Page; }
    COkayButtonWidget* pclGetFinishPage() const { return m_pclFinishPage; }
    CWizardStepWidget* pclGetStepWidget() const { return m_pclStepWidget; }

signals:
    void SetTiltCorrectionsEnabled(bool bEnabled);

public slots:
    // A step below EndOfSteps (the home page's ids).
    void vSetStep(int iStep);
    void vNextStep();
    void vPrevStep();
    // Radio ids: 1 "ON", 0 "OFF".
    void vTiltEnableChanged(int iItemId);
    void vShowHelp();

private:
    using CMachine = WizardSteps::CStepMachine<ESteps, ESymbols>;

    void vCreateHomePage();
    void vCreateTiltEnablePage();
    void vCreateLevelStep1Page();
    void vCreateLevelStep2Page();
    void vCreateFinishPage();
    COkayButtonWidget* pclCreateLevelPage(const char* pcIcon);
    void vCreateWizardControls();
    void vSetStep(ESteps eStep);
    void vProcessInput(ESymbols eSymbol);
    void vUpdateHomePage();
    void vUpdateStepWidget();
    QString clHelpTitle() const;
    QString clHelpText() const;

    static const CMachine s_clMachine;

    QStackedWidget* m_pclStack = nullptr;
    ESteps m_eStep = EndOfSteps;
    CHomeButtonsWidget* m_pclHomeButtons = nullptr;
    CRadioButtonSelectorWidget* m_pclTiltEnablePage = nullptr;
    bool m_bTiltEnabled;
    COkayButtonWidget* m_pclLevelStep1Page = nullptr;
    COkayButtonWidget* m_pclLevelStep2Page = nullptr;
    COkayButtonWidget* m_pclFinishPage = nullptr;
    CWizardStepWidget* m_pclStepWidget = nullptr;
};

} // namespace TiltSetupGui
