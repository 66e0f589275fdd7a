// ValveSetupGui::CValveSetupGui: the wizard of the hydraulic steering valve
// driven by the steering module: its drive frequency (Hz, keypad), the
// minimum drive that steers to the left and to the right and the maximum
// drive (duty cycles, percent). Every change goes to the store and to the
// steering module at once; the duty-cycle pages can run a valve test while
// the value is adjusted, and while one runs the footer is disabled. The
// wizard does not look for the module: the commands go out regardless.
// GUI thread only.
#pragma once

#include "setup/SetupGui.h"
#include "setup/StepMachine.h"

#include <cstdint>

class CHomeButtonsWidget;
class CMaxDutyCycleWidget;
class CMinDutyCycleWidget;
class CNumericEntryWidget;
class COrvaneConfigData;
class COrvaneConfigDataValues;
class CWizardStepWidget;
class QStackedWidget;

namespace AutoSteerProvider {
class CAutoSteerProvider;
}

namespace ValveSetupGui {

enum ESteps : int {
    Home = 0,
    ValveFreq = 1,
    DCLeft = 2,
    DCRight = 3,
    DCMax = 4,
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

class CValveSetupGui : public CSetupGui {
    Q_OBJECT

public:
    static constexpr int I_PAGES = 4;

    explicit CValveSetupGui(QWidget* pclParent = nullptr);
    ~CValveSetupGui() override;

    bool bAtHomeStep() override;
    void vResetToHomeStep() override;
    void vRetranslate() override;

    ESteps eGetStep() const { return m_eStep; }
    QStackedWidget* pclGetStack() const { return m_pclStack; }
    CHomeButtonsWidget* pclGetHomeButtons() const { return m_pclHomeButtons; }
    CNumericEntryWidget* pclGetValveFreqPage() const { return m_pclValveFreqPage; }
    CMinDutyCycleWidget* pclGetDCLeftPage() const { return m_pclDCLeftPage; }
    CMinDutyCycleWidget* pclGetDCRightPage() const { return m_pclDCRightPage; }
    CMaxDutyCycleWidget* pclGetDCMaxPage() const { return m_pclDCMaxPage; }
    CWizardStepWidget* pclGetStepWidget() const { return m_pclStepWidget; }

signals:
    void SetValveFreq(int iFreq);

public slots:
    // A step below EndOfSteps (the home page's ids).
    void vSetStep(int iStep);
    void vNextStep();
    void vPrevStep();
    // Hz; truncated toward zero.
    void vValveFreqChanged(float fFreq);
    // Percent.
    void vDCMinLeftChanged(float fValue);
    void vDCMinRightChanged(float fValue);
    void vDCMaxChanged(float fValue);
    void vShowHelp();
    void vDisableWizardControls();
    void vEnableWizardControls();

private:
    using CMachine = WizardSteps::CStepMachine<ESteps, ESymbols>;

    void vProcessInput(ESymbols eSymbol);
    void vSetStep(ESteps eStep);
    void vCreateHomePage();
    void vCreateValveFreqPage();
    void vCreateDCLeftPage();
    void vCreateDCRightPage();
    // A minimum-duty page of a side (0 left, 1 right) added to the stack: its
    // value to pfnSend and to the store's pfnStore, its test to the footer.
    CMinDutyCycleWidget* pclCreateMinDutyPage(int iSide, float fValue, int iSetting,
                                              void (CValveSetupGui::*pfnSend)(float),
                                              void (COrvaneConfigDataValues::*pfnStore)(float));
    void vCreateDCMaxPage();
    // The footer's enabling follows the page's test.
    template <class TPage>
    void vConnectCalibration(TPage* pclPage);
    void vCreateWizardControls();
    void vUpdateHomePage();
    QString clHelpTitle() const;
    QString clHelpText() const;

    static const CMachine s_clMachine;

    COrvaneConfigData& m_rclCfg;
    AutoSteerProvider::CAutoSteerProvider& m_rclProvider;
    QStackedWidget* m_pclStack = nullptr;
    ESteps m_eStep = EndOfSteps;
    CHomeButtonsWidget* m_pclHomeButtons = nullptr;
    CNumericEntryWidget* m_pclValveFreqPage = nullptr;
    CMinDutyCycleWidget* m_pclDCLeftPage = nullptr;
    CMinDutyCycleWidget* m_pclDCRightPage = nullptr;
    CMaxDutyCycleWidget* m_pclDCMaxPage = nullptr;
    CWizardStepWidget* m_pclStepWidget = nullptr;
};

} // namespace ValveSetupGui
