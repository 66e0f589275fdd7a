// ASCalibrationGui::CASCalibrationGui: the wizard that tunes the assisted
// steering controller: the valve gain ("Coarse Steering Adjustment"), the
// aggressiveness ("Fine Steering Adjustment"), the deadband and the
// look-ahead time (s), each an up/down stepper. Every change goes to the
// store at once; the store's change signals carry it to the steering module
// through the autosteer viewer (the wizard sends nothing itself). A new
// look-ahead also reaches the running model, whose steering error uses it.
//
// The deadband is not stored: it is shown from the stored sensitivity,
// deadband 10 - sensitivity within range, and 1 for any other sensitivity.
// GUI thread only.
#pragma once

#include "setup/SetupGui.h"
#include "setup/StepMachine.h"

#include <cstdint>

class CHomeButtonsWidget;
class CNumericListWidget;
class COrvaneConfigData;
class COrvaneConfigDataValues;
class CWizardStepWidget;
class QStackedWidget;

namespace ASCalibrationGui {

enum ESteps : int {
    Home = 0,
    ValveGain = 1,
    FineSteeringAdjustment = 2,
    Deadband = 3,
    LookAhead = 4,
    EndOfSteps = 5,
};

enum ESymbols : int {
    Prev = 0,
    Next = 1,
    EndOfSymbols = 2,
};

// The Prev row, then the Next row (the standard four-page table).
extern const int32_t aiTransitions[EndOfSymbols * EndOfSteps];

// The step's trace name ("Fine Steering Adjustment" for step 2), "Step=Unk"
// for any other value.
const char* pcGetStepName(ESteps eStep);
// The enumerator's name, "Sym=Unk" for any other value.
const char* pcGetSymbolName(ESymbols eSymbol);

// The deadband shown for a stored sensitivity: 10 - s for s in 0 .. 8, else 1.
int iDeadbandFromSensitivity(int iSensitivity);
// The sensitivity stored for a shown deadband, truncated toward zero to a
// whole d first: 10 - d for d in 2 .. 10, else 9.
int iSensitivityFromDeadband(float fDeadband);

class CASCalibrationGui : public CSetupGui {
    Q_OBJECT

public:
    static constexpr int I_PAGES = 4;

    explicit CASCalibrationGui(QWidget* pclParent = nullptr);
    ~CASCalibrationGui() override;

    bool bAtHomeStep() override;
    void vResetToHomeStep() override;
    void vRetranslate() override;

    ESteps eGetStep() const { return m_eStep; }
    QStackedWidget* pclGetStack() const { return m_pclStack; }
    CHomeButtonsWidget* pclGetHomeButtons() const { return m_pclHomeButtons; }
    CNumericListWidget* pclGetValveGainPage() const { return m_pclValveGainPage; }
    CNumericListWidget* pclGetAggressivenessPage() const { return m_pclAggressivenessPage; }
    CNumericListWidget* pclGetDeadbandPage() const { return m_pclDeadbandPage; }
    CNumericListWidget* pclGetLookAheadPage() const { return m_pclLookAheadPage; }
    CWizardStepWidget* pclGetStepWidget() const { return m_pclStepWidget; }

signals:
    void SetAutoSteerValveGain(float fValue);
    void SetAutoSteerAggressiveness(float fValue);
    void SetAutoSteerSensitivity(int iValue);
    // Seconds.
    void SetAutoSteerLookAhead(float fValue);

public slots:
    // A step below EndOfSteps (the home page's ids).
    void vSetStep(int iStep);
    void vNextStep();
    void vPrevStep();
    void vLookAheadChanged(float fValue);
    void vAggressivenessChanged(float fValue);
    void vValveGainChanged(float fValue);
    void vDeadbandChanged(float fValue);
    void vShowHelp();

private:
    using CMachine = WizardSteps::CStepMachine<ESteps, ESymbols>;
    using PfnChanged = void (CASCalibrationGui::*)(float);

    void vProcessInput(ESymbols eSymbol);
    void vSetStep(ESteps eStep);
    void vCreateHomePage();
    void vCreateValveGainPage();
    void vCreateAggressivenessPage();
    void vCreateDeadbandPage();
    void vCreateLookAheadPage();
    // What a stepper page is built with.
    struct SPage {
        float fValue, fMinimum, fMaximum, fStep;
        int iDecimals;
        const char* pcIcon;
        bool bAutoRepeat;
    };
    // A stepper page added to the stack: its value to pfnChanged, its icon to
    // the help, and the wizard's pfnSignal to the store's pfnStore.
    template <class TValue>
    CNumericListWidget* pclCreatePage(const SPage& stPage, PfnChanged pfnChanged,
                                      void (CASCalibrationGui::*pfnSignal)(TValue),
                                      void (COrvaneConfigDataValues::*pfnStore)(TValue));
    void vCreateWizardControls();
    void vUpdateHomePage();
    QString clHelpTitle() const;
    QString clHelpText() const;

    static const CMachine s_clMachine;

    COrvaneConfigData& m_rclCfg;
    QStackedWidget* m_pclStack = nullptr;
    ESteps m_eStep = EndOfSteps;
    CHomeButtonsWidget* m_pclHomeButtons = nullptr;
    CNumericListWidget* m_pclValveGainPage = nullptr;
    CNumericListWidget* m_pclAggressivenessPage = nullptr;
    CNumericListWidget* m_pclDeadbandPage = nullptr;
    CNumericListWidget* m_pclLookAheadPage = nullptr;
    CWizardStepWidget* m_pclStepWidget = nullptr;
};

} // namespace ASCalibrationGui
