// LightbarSetupGui::CLightbarSetupGui: the settings page of the LED
// lightbar, a page of the system setup home. Three pages: the distance one
// LED stands for (metres or feet), the display mode (swath or vehicle) and
// the LED brightness (percent). Each change goes to the settings store at
// once; the lightbar driver follows the store. While the wizard is on screen
// the lightbar lights every LED, so that the operator sees the brightness;
// when it leaves the screen the lightbar gets its former mode back. Only
// shows and hides made by the program count: the window system re-exposing
// the screen changes nothing. GUI thread only.
#pragma once

#include "providers/GuidanceModes.h"
#include "setup/SetupGui.h"
#include "setup/StepMachine.h"

#include <cstdint>

class CHomeButtonsWidget;
class CNumericEntryWidget;
class CNumericListWidget;
class COrvaneConfigData;
class CPickListWidget;
class CWizardStepWidget;
class QHideEvent;
class QShowEvent;
class QStackedWidget;

namespace LightbarSetupGui {

enum ESteps : int {
    Home = 0,
    LedSpacing = 1,
    DisplayMode = 2,
    LedBrightness = 3,
    EndOfSteps = 4,
};

enum ESymbols : int {
    Prev = 0,
    Next = 1,
    EndOfSymbols = 2,
};

// The Prev row, then the Next row.
extern const int32_t aiTransitions[EndOfSymbols * EndOfSteps];

// The enumerator's name, "Step=Unk" for any other value.
const char* pcGetStepName(ESteps eStep);
// The enumerator's name, "Sym=Unk" for any other value.
const char* pcGetSymbolName(ESymbols eSymbol);

class CLightbarSetupGui : public CSetupGui {
    Q_OBJECT

public:
    using ELightbarModes = GuidanceArbitrator::CGuidanceModes::ELightbarModes;

    // The display mode page's values.
    static constexpr int I_MODE_SWATH = 0;
    static constexpr int I_MODE_VEHICLE = 1;

    explicit CLightbarSetupGui(QWidget* pclParent = nullptr);
    ~CLightbarSetupGui() override;

    bool bAtHomeStep() override;
    void vResetToHomeStep() override;
    void vRetranslate() override;

    ESteps eGetStep() const { return m_eStep; }
    QStackedWidget* pclGetStack() const { return m_pclStack; }
    CHomeButtonsWidget* pclGetHomeButtons() const { return m_pclHomeButtons; }
    CNumericEntryWidget* pclGetLedSpacingPage() const { return m_pclLedSpacingPage; }
    CPickListWidget* pclGetDisplayModePage() const { return m_pclDisplayModePage; }
    CNumericListWidget* pclGetLedBrightnessPage() const { return m_pclLedBrightnessPage; }
    CWizardStepWidget* pclGetStepWidget() const { return m_pclStepWidget; }

signals:
    void SetDriveSensitivity(float fValue); // metres per LED
    void SetDisplayMode(bool bDriveToVehicle);
    void SetLedBrightness(int iBrightness); // percent

public slots:
    // A step below EndOfSteps (the home page's ids).
    void vSetStep(int iStep);
    void vNextStep();
    void vPrevStep();
    void vLedSpacingChanged(float fValue);
    void vDisplayModeChanged(int iItemId);
    void vLedBrightnessChanged(float fValue);
    void vShowHelp();
    void vSetUseMetric(bool bUseMetric);

protected:
    void showEvent(QShowEvent* pclEvent) override;
    void hideEvent(QHideEvent* pclEvent) override;

private:
    using CMachine = WizardSteps::CStepMachine<ESteps, ESymbols>;

    void vProcessInput(ESymbols eSymbol);
    void vSetStep(ESteps eStep);
    void vCreateHomePage();
    void vCreateLedSpacingPage();
    void vCreateDisplayModePage();
    void vCreateBrightnessPage();
    void vCreateWizardControls();
    void vUpdateHomePage();

    static const CMachine s_clMachine;

    COrvaneConfigData& m_rclCfg;
    bool m_bUseMetric;
    QStackedWidget* m_pclStack = nullptr;
    ESteps m_eStep = EndOfSteps;
    CHomeButtonsWidget* m_pclHomeButtons = nullptr;
    CNumericEntryWidget* m_pclLedSpacingPage = nullptr;
    CPickListWidget* m_pclDisplayModePage = nullptr;
    CNumericListWidget* m_pclLedBrightnessPage = nullptr;
    CWizardStepWidget* m_pclStepWidget = nullptr;
    // The arbitrator's lightbar mode saved at the last show made by the program.
    ELightbarModes m_eSavedLightbarMode = static_cast<ELightbarModes>(0);
    bool m_bLightbarModeSaved = false;
};

} // namespace LightbarSetupGui
