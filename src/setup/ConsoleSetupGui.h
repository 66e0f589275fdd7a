// ConsoleSetupGui::CConsoleSetupGui: the settings page of the console itself.
// Five pages walked with the footer: the speaker volume, the brightness of
// the LCD backlight (shown as a percentage above the backlight's floor of
// level 15), whether screenshots may be taken, the touch calibration page
// and the About page. Each change goes to the settings store at once, and
// the store's change signals make the mixer, the backlight and the
// screenshot button follow while the operator steps; the volume plays the
// information tone at each step, at the new level. The pages read the
// settings only when they are built. GUI thread only.
#pragma once

#include "setup/SetupGui.h"
#include "setup/StepMachine.h"

#include <cstdint>

class CAboutGui;
class CHomeButtonsWidget;
class CNumericListWidget;
class CRadioButtonSelectorWidget;
class CTouchScreenCalWidget;
class CWizardStepWidget;
class QStackedWidget;

namespace ConsoleSetupGui {

enum ESteps : int {
    Home = 0,
    Audio = 1,
    Brightness = 2,
    TSCalibration = 3,
    Screenshot = 4,
    About = 5,
    EndOfSteps = 6,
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

class CConsoleSetupGui : public CSetupGui {
    Q_OBJECT

public:
    // The backlight's lowest level, page value 0; a page percent is this
    // many levels per percent above it.
    static constexpr int I_LCD_FLOOR = 15;
    static constexpr float F_LCD_LEVELS_PER_PERCENT = 0.85f;
    // Radio ids of the screenshot page.
    static constexpr int I_SCREENSHOT_ENABLED = 1;
    static constexpr int I_SCREENSHOT_DISABLED = 0;

    explicit CConsoleSetupGui(QWidget* pclParent = nullptr);
    ~CConsoleSetupGui() override;

    bool bAtHomeStep() override;
    void vResetToHomeStep() override;
    void vRetranslate() override;

    ESteps eGetStep() const { return m_eStep; }
    QStackedWidget* pclGetStack() const { return m_pclStack; }
    CHomeButtonsWidget* pclGetHomeButtons() const { return m_pclHomeButtons; }
    CNumericListWidget* pclGetAudioPage() const { return m_pclAudioPage; }
    CNumericListWidget* pclGetBrightnessPage() const { return m_pclBrightnessPage; }
    CTouchScreenCalWidget* pclGetTSCalibrationPage() const { return m_pclTSCalibrationPage; }
    CRadioButtonSelectorWidget* pclGetScreenshotPage() const { return m_pclScreenshotPage; }
    CAboutGui* pclGetAboutPage() const { return m_pclAboutPage; }
    CWizardStepWidget* pclGetStepWidget() const { return m_pclStepWidget; }

signals:
    void SetVolume(int iLevel);
    void SetLcdBrightness(int iBrightness);
    void SetScreenshotEnabled(bool bEnabled);

public slots:
    // A step below EndOfSteps (the home page's ids).
    void vSetStep(int iStep);
    void vNextStep();
    void vPrevStep();

private slots:
    void vVolumeChanged(float fValue);
    void vLcdBrightnessChanged(float fValue);
    void vScreenshotEnabledChanged(int iEnabled);
    void vShowHelp();

private:
    using CMachine = WizardSteps::CStepMachine<ESteps, ESymbols>;

    void vCreateHomePage();
    void vCreateAudioPage();
    void vCreateBrightnessPage();
    void vCreateTSCalibrationPage();
    void vCreateScreenshotPage();
    void vCreateAboutPage();
    void vCreateWizardControls();
    void vSetStep(ESteps eStep);
    void vProcessInput(ESymbols eSymbol);
    QString clHelpTitle() const;
    QString clHelpText() const;

    static const CMachine s_clMachine;

    QStackedWidget* m_pclStack = nullptr;
    ESteps m_eStep = EndOfSteps;
    CHomeButtonsWidget* m_pclHomeButtons = nullptr;
    CNumericListWidget* m_pclAudioPage = nullptr;
    CNumericListWidget* m_pclBrightnessPage = nullptr;
    CTouchScreenCalWidget* m_pclTSCalibrationPage = nullptr;
    CRadioButtonSelectorWidget* m_pclScreenshotPage = nullptr;
    CAboutGui* m_pclAboutPage = nullptr;
    CWizardStepWidget* m_pclStepWidget = nullptr;
};

} // namespace ConsoleSetupGui
