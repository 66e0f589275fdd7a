// VehicleSetupGui::CVehicleSetupGui: the settings page of the vehicle: its
// steering type (front-wheel steer, tracked, articulated), the height of the
// GPS antenna above the ground, and where the boom lies from the antenna
// (forward or backward, and how far). A four-page wizard; lengths in metres
// or feet after the Metric setting.
//
// The four values go to the store at once; the steering type and the antenna
// height reach the steering module through the store's change signals. The
// wizard keeps the model's boom backset equal to the one of the stored
// direction and distance: at construction and after every change of either.
// GUI thread only.
#pragma once

#include "modules/Skarden.h"
#include "setup/SetupGui.h"
#include "setup/StepMachine.h"

#include <cstdint>

class CHomeButtonsWidget;
class CNumericEntryWidget;
class CPickListWidget;
class CWizardStepWidget;
class QStackedWidget;

namespace VehicleSetupGui {

enum ESteps : int {
    Home = 0,
    VehicleType = 1,
    AntHeight = 2,
    DirToBoom = 3,
    DistToBoom = 4,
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

class CVehicleSetupGui : public CSetupGui {
    Q_OBJECT

public:
    explicit CVehicleSetupGui(QWidget* pclParent = nullptr);
    ~CVehicleSetupGui() override;

    bool bAtHomeStep() override;
    void vResetToHomeStep() override;
    void vRetranslate() override;

    ESteps eGetStep() const { return m_eStep; }
    QStackedWidget* pclGetStack() const { return m_pclStack; }
    CHomeButtonsWidget* pclGetHomeButtons() const { return m_pclHomeButtons; }
    CPickListWidget* pclGetVehicleTypePage() const { return m_pclVehicleTypePage; }
    CPickListWidget* pclGetDirToBoomPage() const { return m_pclDirToBoomPage; }
    CNumericEntryWidget* pclGetDistToBoomPage() const { return m_pclDistToBoomPage; }
    CNumericEntryWidget* pclGetAntHeightPage() const { return m_pclAntHeightPage; }
    CWizardStepWidget* pclGetStepWidget() const { return m_pclStepWidget; }

signals:
    void SetVehicleType(EVehicleTypes eType);
    // Metres.
    void SetAntennaHeight(float fHeight);
    void SetAntennaBehind(bool bBehind);
    // Metres.
    void SetAntennaOffset(float fDist);
    // Metres behind the antenna.
    void SetBoomBackset(double dDist);

public slots:
    // A step below EndOfSteps (the home page's ids).
    void vSetStep(int iStep);
    void vNextStep();
    void vPrevStep();
    void vVehicleTypeChanged(int iItemId);
    void vAntHeightChanged(float fValue);
    // 1 forward (the antenna behind the boom), 0 backward.
    void vDirToBoomChanged(int iItemId);
    void vDistToBoomChanged(float fValue);
    void vSetUseMetric(bool bUseMetric);
    void vShowHelp();

private:
    using CMachine = WizardSteps::CStepMachine<ESteps, ESymbols>;

    void vCreateHomePage();
    void vCreateVehicleTypePage();
    void vCreateDirToBoomPage();
    void vCreateDistToBoomPage();
    void vCreateAntHeightPage();
    void vCreateWizardControls();
    // A length entry of a setting: the stored value, the store's bounds.
    CNumericEntryWidget* pclCreateLengthEntry(float fValue, int iSetting, const char* pcIcon);
    void vSetStep(ESteps eStep);
    void vProcessInput(ESymbols eSymbol);
    void vUpdateStepWidget();
    void vUpdateHomePage();
    QString clHelpTitle() const;
    QString clHelpText() const;

    static const CMachine s_clMachine;

    QStackedWidget* m_pclStack = nullptr;
    bool m_bUseMetric;
    ESteps m_eStep = EndOfSteps;
    CHomeButtonsWidget* m_pclHomeButtons = nullptr;
    CPickListWidget* m_pclVehicleTypePage = nullptr;
    CPickListWidget* m_pclDirToBoomPage = nullptr;
    CNumericEntryWidget* m_pclDistToBoomPage = nullptr;
    CNumericEntryWidget* m_pclAntHeightPage = nullptr;
    CWizardStepWidget* m_pclStepWidget = nullptr;
};

} // namespace VehicleSetupGui
