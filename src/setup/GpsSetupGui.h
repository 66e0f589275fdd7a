// GpsSetupGui::CGpsSetupGui: the settings page of the GPS: which fixes the
// console accepts (uncorrected, differentially corrected or both), which
// receiver port the relay reads (the internal receiver or an external one),
// and the receiver's status (data rates, satellites, HDOP, differential
// station, fix quality, receiver type). A three-page wizard.
//
// Every choice of a type or a port (also of the one already checked) goes to
// the store, saves all settings at once and restarts the NMEA relay through
// its init script, which reads the new choice from the settings files,
// configures the receiver on the chosen port and starts the relay again. The
// restart runs under a wait message; fixes, losses and a power-down go on
// meanwhile, user input does not (CInitScriptRunner). A failed save or
// restart is written to the console stream and shown as an error; the stored
// choice stays. The wizard also passes every change of the stored type on to
// the model's GPS requirement. GUI thread only.
#pragma once

#include "devices/KSFamilyCommon.h"
#include "devices/KSFamilyGPS.h"
#include "setup/SetupGui.h"
#include "setup/StepMachine.h"

#include <cstdint>

class CCustomLabelDisplayWidget;
class CHomeButtonsWidget;
class CInitScriptRunner;
class CRadioButtonSelectorWidget;
class CWizardStepWidget;
class QStackedWidget;

namespace GpsSetupGui {

enum ESteps : int {
    Home = 0,
    Type = 1,
    Port = 2,
    Status = 3,
    EndOfSteps = 4,
};

enum ESymbols : int {
    Prev = 0,
    Next = 1,
    EndOfSymbols = 2,
};

// The Prev row, then the Next row (the standard three-page table).
extern const int32_t aiTransitions[EndOfSymbols * EndOfSteps];

// The enumerator's name, "Step=Unk" for any other value.
const char* pcGetStepName(ESteps eStep);
// The enumerator's name, "Sym=Unk" for any other value.
const char* pcGetSymbolName(ESymbols eSymbol);

class CGpsSetupGui : public CSetupGui {
    Q_OBJECT

public:
    // Status lines by label id.
    enum EStatusLines : int {
        GgaRateLine = 0,
        VtgRateLine = 1,
        SatellitesLine = 2,
        HdopLine = 3,
        PrnLine = 4,
        QualityLine = 5,
        ReceiverLine = 6,
        StatusLineCount = 7,
    };
    // The limit of one relay restart.
    static constexpr int I_RESTART_LIMIT_MS = 60000;

    explicit CGpsSetupGui(QWidget* pclParent = nullptr);
    ~CGpsSetupGui() override;

    bool bAtHomeStep() override;
    void vResetToHomeStep() override;
    void vRetranslate() override;

    ESteps eGetStep() const { return m_eStep; }
    int iGetPort() const { return m_iPort; }
    QStackedWidget* pclGetStack() const { return m_pclStack; }
    CHomeButtonsWidget* pclGetHomeButtons() const { return m_pclHomeButtons; }
    CRadioButtonSelectorWidget* pclGetTypePage() const { return m_pclTypePage; }
    CRadioButtonSelectorWidget* pclGetPortPage() const { return m_pclPortPage; }
    CCustomLabelDisplayWidget* pclGetStatusPage() const { return m_pclStatusPage; }
    CWizardStepWidget* pclGetStepWidget() const { return m_pclStepWidget; }
    CInitScriptRunner* pclGetRelayRestart() const { return m_pclRelayRestart; }

signals:
    void SetGpsType(KSFamilyCommon::EGpsTypes eType);
    void SetGpsPort(KSFamilyCommon::EGpsPorts ePort);

public slots:
    // A step below EndOfSteps (the home page's ids).
    void vSetStep(int iStep);
    void vNextStep();
    void vPrevStep();
    // Radio ids: 0 GPS/DGPS, 1 GPS only, 2 DGPS only (the enum's values).
    void vTypeChanged(int iType);
    // Radio ids: 1 "Internal", 2 "External".
    void vPortChanged(int iPort);
    void vShowHelp();
    void vHandleNewGGA(const KSFamily::GPS::SGGA& stData);
    void vHandleLostGGA();
    void vHandleNewVTG(const KSFamily::GPS::SVTG& stData);
    void vHandleLostVTG();
    void vHandleGpsRequirementChanged(KSFamilyCommon::EGpsTypes eType);

private:
    using CMachine = WizardSteps::CStepMachine<ESteps, ESymbols>;

    void vCreateHomePage();
    void vCreateTypePage();
    void vCreatePortPage();
    void vCreateStatusPage();
    void vCreateWizardControls();
    void vSetStep(ESteps eStep);
    void vProcessInput(ESymbols eSymbol);
    void vUpdateStepWidget();
    void vUpdateHomePage();
    void vUpdateStatusPage();
    // All settings saved at once, then the relay restarted under the wait
    // message; a failure is reported after it.
    void vSaveAndRestartRelay();
    QString clHelpTitle() const;
    QString clHelpText() const;

    static const CMachine s_clMachine;

    QStackedWidget* m_pclStack = nullptr;
    ESteps m_eStep = EndOfSteps;
    CHomeButtonsWidget* m_pclHomeButtons = nullptr;
    CRadioButtonSelectorWidget* m_pclTypePage = nullptr;
    CRadioButtonSelectorWidget* m_pclPortPage = nullptr;
    int m_iPort = 0;
    CCustomLabelDisplayWidget* m_pclStatusPage = nullptr;
    KSFamily::GPS::SGGA m_stGGA{};
    CWizardStepWidget* m_pclStepWidget = nullptr;
    KSFamily::GPS::SVTG m_stVTG{};
    CInitScriptRunner* m_pclRelayRestart = nullptr; // child
};

} // namespace GpsSetupGui
