/*
 * Builds the console settings as a stack of pages and moves between them with a table-driven step
 * machine. The constructor creates the pages, then the footer, then enters Home; the texts come
 * from vRetranslate. Next and Prev go through vProcessInput to the machine, which calls back into
 * vSetStep, and m_eStep is the state that navigation and help share. A changed value travels from
 * a page's signal to a private slot, which converts it and emits a Set signal connected to the
 * settings store.
 */
#include "setup/ConsoleSetupGui.h"

#include "guikit/CustomRadioButton.h"
#include "guikit/HomeButtonsWidget.h"
#include "guikit/NumericListWidget.h"
#include "guikit/PopupMessage.h"
#include "guikit/RadioButtonSelectorWidget.h"
#include "guikit/SoundPlayer.h"
#include "model/OrvaneConfigData.h"
#include "setup/AboutGui.h"
#include "setup/TouchScreenCalWidget.h"
#include "setup/WizardStepWidget.h"

#include <QStackedWidget>

#include <cassert>

namespace ConsoleSetupGui {

// Each entry is the target step plus one, in the row of the symbol and the column of the current
// step. Prev on Brightness reads column 2 of the first row, a 2, which means Audio (1). The 7
// under Home is EndOfSteps plus one and means no move. A new step needs a column in both rows.
const int32_t aiTransitions[EndOfSymbols * EndOfSteps] = {
    // Home Audio Brightness TSCalibration Screenshot About
    7, 1, 2, 3, 4, 5, // Prev: stay at home; back one step
    2, 3, 4, 5, 6, 1, // Next: forward one step; About goes home
};

const char* pcGetStepName(ESteps eStep)
{
    switch (eStep) {
    case Home: return "Home";
    case Audio: return "Audio";
    case Brightness: return "Brightness";
    case TSCalibration: return "TSCalibration";
    case Screenshot: return "Screenshot";
    case About: return "About";
    case EndOfSteps: return "EndOfSteps";
    default: return "Step=Unk";
    }
}

const char* pcGetSymbolName(ESymbols eSymbol)
{
    return WizardSteps::pcGetSymbolName(eSymbol);
}

// One const machine can serve every instance because the current step lives in m_eStep and is
// handed over with each call. The table is constant-initialised, so it is filled before this
// object is constructed.
const CConsoleSetupGui::CMachine CConsoleSetupGui::s_clMachine(aiTransitions, pcGetStepName, pcGetSymbolName);

namespace {

using CValues = COrvaneConfigDataValues;

// Size kinds: home entry icons, page icons.
constexpr int I_HOME_ICON = 8;
constexpr int I_PAGE_ICON = 17;
constexpr float F_VOLUME_STEP = 5.0f;
constexpr int I_VOLUME_REPEAT_MS = 500;

} // namespace

CConsoleSetupGui::CConsoleSetupGui(QWidget* pclParent) : CSetupGui(pclParent)
{
    // The stack comes first because the pages take it as their parent. Keep the calls below in
    // ESteps order: vSetStep hands on a step number and no page pointer.
    m_pclStack = WizardSteps::pclCreatePageStack(this);
    vCreateHomePage();
    vCreateAudioPage();
    vCreateBrightnessPage();
    vCreateTSCalibrationPage();
    vCreateScreenshotPage();
    vCreateAboutPage();
    vCreateWizardControls();
    // Must come last, since it dereferences the stack and the step widget. Until then m_eStep is
    // EndOfSteps and bAtHomeStep answers false.
    vSetStep(Home);
}

CConsoleSetupGui::~CConsoleSetupGui() = default;

bool CConsoleSetupGui::bAtHomeStep()
{
    return m_eStep == Home;
}

// No value is put back here, because each change went to the store when it was made.
void CConsoleSetupGui::vResetToHomeStep()
{
    vSetStep(Home);
}

// ---- pages ------------------------------------------------------------------------

void CConsoleSetupGui::vCreateHomePage()
{
    m_pclHomeButtons = WizardSteps::pclCreateHomeButtons(this, m_pclStack, About);
    const std::pair<ESteps, const char*> astIcons[] = {
        {Audio, ":/images/volume.svg"},
        {Brightness, ":/images/led_brightness.svg"},
        {TSCalibration, ":/images/display_calibrate.svg"},
        {Screenshot, ":/images/snap_shot_camera.svg"},
        {About, ":/images/msg_question.svg"},
    };
    // The step number doubles as the button id, so the order of the pairs does not matter.
    for (const auto& st : astIcons)
        m_pclHomeButtons->vSetButtonIcon(st.first, WizardSteps::clGetIcon(st.second, I_HOME_ICON));
}

void CConsoleSetupGui::vCreateAudioPage()
{
    const QIcon clIcon = WizardSteps::clGetIcon(":/images/volume.svg", I_PAGE_ICON);
    // The store's own limits bound the page, so a changed limit needs no edit here.
    const float fMinimum = static_cast<float>(CValues::clGetMinimum(CValues::I_SPEAKER_VOLUME).iGetInt());
    const float fMaximum = static_cast<float>(CValues::clGetMaximum(CValues::I_SPEAKER_VOLUME).iGetInt());
    const float fValue = static_cast<float>(OrvaneConfigData::clCfg().iGetSpeakerVolume());
    m_pclAudioPage = new CNumericListWidget(fValue, fMinimum, fMaximum, F_VOLUME_STEP, 0, m_pclStack);
    m_pclStack->addWidget(m_pclAudioPage);
    m_pclAudioPage->vSetIcon(clIcon);
    m_pclAudioPage->vSetAutoRepeat(true);
    m_pclAudioPage->vSetAutoRepeatInterval(I_VOLUME_REPEAT_MS);
    // Connected after the widget has received its start value, so building the page cannot reach
    // vVolumeChanged and play the tone.
    bool bOkay = static_cast<bool>(
        connect(m_pclAudioPage, &CNumericListWidget::ValueChanged, this, &CConsoleSetupGui::vVolumeChanged));
    // The connect stands left of the && so that it is made even if an earlier one failed; swapped,
    // one failure would skip the rest.
    bOkay = connect(m_pclAudioPage, &CNumericListWidget::IconReleased, this, &CConsoleSetupGui::vShowHelp) && bOkay;
    bOkay = connect(this, &CConsoleSetupGui::SetVolume, &OrvaneConfigData::clCfg(), &CValues::vSetSpeakerVolume) &&
            bOkay;
    assert(bOkay);
    (void)bOkay;
}

void CConsoleSetupGui::vCreateBrightnessPage()
{
    const int iMaximum = CValues::clGetMaximum(CValues::I_LCD_BRIGHTNESS).iGetInt();
    int iLevel = OrvaneConfigData::clCfg().iGetLcdBrightness();
    // A stored level outside the page's range is pulled to the nearer end, so a level of 10 shows
    // as 0 percent. The store itself keeps its value until the operator makes a change.
    if (iLevel < I_LCD_FLOOR)
        iLevel = I_LCD_FLOOR;
    if (iLevel > iMaximum)
        iLevel = iMaximum;
    const float fFloor = static_cast<float>(I_LCD_FLOOR);
    // Inverse of vLcdBrightnessChanged. Level 32 gives (32 - 15) / 0.85 = 20 percent, and a
    // maximum level of 100 would give a page maximum of 100 percent.
    const float fValue = (static_cast<float>(iLevel) - fFloor) / F_LCD_LEVELS_PER_PERCENT;
    const float fMaximum = (static_cast<float>(iMaximum) - fFloor) / F_LCD_LEVELS_PER_PERCENT;
    m_pclBrightnessPage = new CNumericListWidget(fValue, 0.0f, fMaximum, 1.0f, 0, m_pclStack);
    m_pclStack->addWidget(m_pclBrightnessPage);
    m_pclBrightnessPage->vSetIcon(WizardSteps::clGetIcon(":/images/display_brightness.svg", I_PAGE_ICON));
    m_pclBrightnessPage->vSetAutoRepeat(true);
    bool bOkay = static_cast<bool>(connect(m_pclBrightnessPage, &CNumericListWidget::ValueChanged, this,
                                           &CConsoleSetupGui::vLcdBrightnessChanged));
    bOkay = connect(m_pclBrightnessPage, &CNumericListWidget::IconReleased, this, &CConsoleSetupGui::vShowHelp) &&
            bOkay;
    bOkay = connect(this, &CConsoleSetupGui::SetLcdBrightness, &OrvaneConfigData::clCfg(),
                    &CValues::vSetLcdBrightness) &&
            bOkay;
    assert(bOkay);
    (void)bOkay;
}

void CConsoleSetupGui::vCreateTSCalibrationPage()
{
    m_pclTSCalibrationPage = new CTouchScreenCalWidget(m_pclStack);
    m_pclStack->addWidget(m_pclTSCalibrationPage);
    // Just the help icon is connected: this page hands no value to the wizard or, through it, to
    // the store.
    const bool bOkay = static_cast<bool>(
        connect(m_pclTSCalibrationPage, &CTouchScreenCalWidget::IconReleased, this, &CConsoleSetupGui::vShowHelp));
    assert(bOkay);
    (void)bOkay;
}

void CConsoleSetupGui::vCreateScreenshotPage()
{
    const QList<CCustomRadioButton*> aclButtons{new CCustomRadioButton(I_SCREENSHOT_ENABLED),
                                                new CCustomRadioButton(I_SCREENSHOT_DISABLED)};
    m_pclScreenshotPage = new CRadioButtonSelectorWidget(aclButtons, m_pclStack);
    m_pclScreenshotPage->vSetIcon(WizardSteps::clGetIcon(":/images/snap_shot_camera.svg", I_PAGE_ICON));
    // The radio is checked before ButtonReleased is connected, so showing the stored choice cannot
    // write it back.
    m_pclScreenshotPage->vSetCheckedButton(OrvaneConfigData::clCfg().bGetEnableScreenshot() ? I_SCREENSHOT_ENABLED
                                                                                              : I_SCREENSHOT_DISABLED);
    m_pclStack->addWidget(m_pclScreenshotPage);
    bool bOkay = static_cast<bool>(connect(m_pclScreenshotPage, &CRadioButtonSelectorWidget::ButtonReleased, this,
                                           &CConsoleSetupGui::vScreenshotEnabledChanged));
    bOkay = connect(m_pclScreenshotPage, &CRadioButtonSelectorWidget::IconReleased, this,
                    &CConsoleSetupGui::vShowHelp) &&
            bOkay;
    bOkay = connect(this, &CConsoleSetupGui::SetScreenshotEnabled, &OrvaneConfigData::clCfg(),
                    &CValues::vSetEnableScreenshot) &&
            bOkay;
    assert(bOkay);
    (void)bOkay;
}

void CConsoleSetupGui::vCreateAboutPage()
{
    // No help: nothing connects its entry to vShowHelp.
    m_pclAboutPage = new CAboutGui(m_pclStack);
    m_pclStack->addWidget(m_pclAboutPage);
}

void CConsoleSetupGui::vCreateWizardControls()
{
    m_pclStepWidget = WizardSteps::pclCreateWizardControls(this);
}

// The constructor does not call this, so the page titles, radio texts and home details set here
// are missing until the owner does. It needs the pages to exist.
void CConsoleSetupGui::vRetranslate()
{
    m_pclHomeButtons->vSetButtonDetail(Audio, tr("Volume"));
    m_pclHomeButtons->vSetButtonDetail(Brightness, tr("Brightness"));
    m_pclHomeButtons->vSetButtonDetail(TSCalibration, tr("Calibrate"));
    m_pclHomeButtons->vSetButtonDetail(Screenshot, tr("Screenshot"));
    m_pclHomeButtons->vSetButtonDetail(About, tr("About"));
    m_pclScreenshotPage->vSetTitle(tr("Screenshot"));
    m_pclScreenshotPage->pclGetButton(I_SCREENSHOT_ENABLED)->setText(tr("Enabled"));
    m_pclScreenshotPage->pclGetButton(I_SCREENSHOT_DISABLED)->setText(tr("Disabled"));
    m_pclTSCalibrationPage->vRetranslate();
    m_pclAudioPage->vSetTitle(tr("Volume"));
    m_pclBrightnessPage->vSetTitle(tr("LCD Brightness"));
}

// ---- steps ------------------------------------------------------------------------

void CConsoleSetupGui::vSetStep(int iStep)
{
    assert(iStep < int(EndOfSteps));
    // The cast selects the private ESteps overload; without it this slot would call itself without
    // end.
    vSetStep(static_cast<ESteps>(iStep));
}

void CConsoleSetupGui::vSetStep(ESteps eStep)
{
    // m_eStep is handed over for the helper to update, as nothing else in this class assigns it.
    // The callback is empty because the home texts show no setting that could have changed.
    WizardSteps::vEnterStep(m_eStep, eStep, *m_pclStepWidget, *m_pclStack, [] {});
}

void CConsoleSetupGui::vNextStep()
{
    vProcessInput(Next);
}

void CConsoleSetupGui::vPrevStep()
{
    vProcessInput(Prev);
}

void CConsoleSetupGui::vProcessInput(ESymbols eSymbol)
{
    // The machine looks up the target and calls the lambda with it. Next on About reads 1 in the
    // second row, so the wizard returns to Home.
    s_clMachine.vPerform(eSymbol, m_eStep, [this](ESteps eStep) { vSetStep(eStep); });
}

// ---- values -----------------------------------------------------------------------

void CConsoleSetupGui::vVolumeChanged(float fValue)
{
    emit SetVolume(static_cast<int>(fValue));
    // After the store's signal has set the mixer: heard at the new level.
    ISoundPlayer::pclGetInstance()->bPlay(ISoundPlayer::InformationTone);
}

void CConsoleSetupGui::vLcdBrightnessChanged(float fValue)
{
    // Turns page percent back into a backlight level: 0 gives the floor of 15, and 20 gives 20 *
    // 0.85 + 15 = 32.
    const float fLevel = fValue * F_LCD_LEVELS_PER_PERCENT + static_cast<float>(I_LCD_FLOOR);
    // The cast drops the fraction: 41 percent is 49.85 and is stored as level 49. Several steps
    // therefore land just below the exact level.
    emit SetLcdBrightness(static_cast<int>(fLevel));
}

void CConsoleSetupGui::vScreenshotEnabledChanged(int iEnabled)
{
    // Relies on the radio ids: I_SCREENSHOT_DISABLED is 0 and I_SCREENSHOT_ENABLED is 1.
    emit SetScreenshotEnabled(iEnabled != 0);
}

// ---- help -------------------------------------------------------------------------

QString CConsoleSetupGui::clHelpTitle() const
{
    // Home and About fall to the empty default. A new page with a help icon needs a case here and
    // in clHelpText.
    switch (m_eStep) {
    case Audio: return tr("Audio Volume");
    case Brightness: return tr("LCD Brightness");
    case TSCalibration: return tr("Touch Screen Calibration");
    case Screenshot: return tr("Screenshot");
    default: return QString();
    }
}

QString CConsoleSetupGui::clHelpText() const
{
    switch (m_eStep) {
    case Audio: return tr("The volume level of the audio speaker.");
    case Brightness: return tr("The brightness of the console display is adjusted on this screen.");
    case TSCalibration: return tr("This screen allows the touch screen to be properly calibrated.");
    case Screenshot:
        return tr("Screenshot mode can be enabled to allow captures of the screen to be saved to the thumbdrive.");
    default: return QString();
    }
}

// One slot serves the help icons of four pages; the text is chosen from m_eStep at the moment of
// the press, not from the sender.
void CConsoleSetupGui::vShowHelp()
{
    CPopupMessage::pclShowHelp(clHelpTitle(), clHelpText());
}

} // namespace ConsoleSetupGui
