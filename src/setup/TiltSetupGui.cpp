/*
 * Leads the operator through switching the tilt correction on or off and, while it is on, through
 * levelling the tilt module in two positions. An OK or footer press becomes a symbol, the
 * transition table turns symbol and current step into a target, and vSetStep carries the change
 * out: it sends the level recordings, sets m_eStep and refreshes footer and page. m_bTiltEnabled
 * starts from the stored configuration, follows the radio buttons and decides whether the
 * levelling pages can be entered. A changed choice leaves through one signal that both the
 * signaller and the configuration receive.
 */
#include "setup/TiltSetupGui.h"

#include "devices/DebugOutput.h"
#include "guikit/CustomRadioButton.h"
#include "guikit/HomeButtonsWidget.h"
#include "guikit/OkayButtonWidget.h"
#include "guikit/PopupMessage.h"
#include "guikit/RadioButtonSelectorWidget.h"
#include "model/OrvaneConfigData.h"
#include "model/OrvaneModel.h"
#include "model/Signaller.h"
#include "providers/AutoSteerProvider.h"
#include "setup/WizardStepWidget.h"

#include <QStackedWidget>

#include <cassert>
#include <ostream>

namespace TiltSetupGui {

// Entries are step numbers plus one, so 1 means Home and 5 means Finish; 6 lies past the last step
// and stands for no move. Example: Next on LevelStep_1 is row 1, column 2, index 1 * 5 + 2 = 7,
// which holds 4, that is LevelStep_2 (3). A new step needs a new column in both rows.
const int32_t aiTransitions[EndOfSymbols * EndOfSteps] = {
    // Home TiltEnable LevelStep_1 LevelStep_2 Finish
    6, 1, 2, 3, 4, // Prev: stay at home; back one step
    2, 3, 4, 5, 1, // Next: forward one step; the finish page goes home
};

const char* pcGetStepName(ESteps eStep)
{
    switch (eStep) {
    case Home: return "Home";
    case TiltEnable: return "TiltEnable";
    case LevelStep_1: return "LevelStep_1";
    case LevelStep_2: return "LevelStep_2";
    case Finish: return "Finish";
    case EndOfSteps: return "EndOfSteps";
    default: return "Step=Unk";
    }
}

const char* pcGetSymbolName(ESymbols eSymbol)
{
    return WizardSteps::pcGetSymbolName(eSymbol);
}

// One constant machine serves every instance, because the current step is not kept in it but
// passed in by vProcessInput.
const CTiltSetupGui::CMachine CTiltSetupGui::s_clMachine(aiTransitions, pcGetStepName, pcGetSymbolName);

namespace {

// On / off page radio ids.
constexpr int I_RADIO_ON = 1;
constexpr int I_RADIO_OFF = 0;
// Pages shown by the counter with the correction on, and off.
constexpr int I_PAGES_ON = 4;
// Home is not counted: 4 covers TiltEnable to Finish, 1 is TiltEnable alone.
constexpr int I_PAGES_OFF = 1;

// Size kinds: home entry icons, page icons.
constexpr int I_HOME_ICON = 8;
constexpr int I_PAGE_ICON = 17;

// The module records the position the vehicle stands in now.
void vRecordLevelPosition(EFieldLevelSteps eStep)
{
    DebugOutput::clConsoleStream() << "$PVLT,DBG,Set level step " << static_cast<int>(eStep) << std::endl;
    // No outcome is looked at here, so the wizard moves on whether or not the module took the
    // reading.
    AutoSteerProvider::clAutoSteer().vSendTiltLevel(eStep);
}

} // namespace

CTiltSetupGui::CTiltSetupGui(QWidget* pclParent)
    : CSetupGui(pclParent), m_bTiltEnabled(OrvaneConfigData::clCfg().bGetTiltCorrectionEnabled())
{
    // The stack has to exist before the pages that are added to it, and the pages are created in
    // the order of ESteps because vShowPage picks the page by step. The footer must also exist
    // before vSetStep, which dereferences it.
    m_pclStack = WizardSteps::pclCreatePageStack(this);
    vCreateHomePage();
    vCreateTiltEnablePage();
    vCreateLevelStep1Page();
    vCreateLevelStep2Page();
    vCreateFinishPage();
    vCreateWizardControls();
    vSetStep(Home);
    vRetranslate();
    // Building the page emits no signal, so the stored setting is handed to the model directly.
    // Without a current model this is skipped.
    if (COrvaneModel* pclModel = clSignaller().pclCurrentModel())
        pclModel->vSetTiltCorrectionsEnabled(OrvaneConfigData::clCfg().bGetTiltCorrectionEnabled());
}

CTiltSetupGui::~CTiltSetupGui() = default;

bool CTiltSetupGui::bAtHomeStep()
{
    return m_eStep == Home;
}

void CTiltSetupGui::vResetToHomeStep()
{
    // Leaving a levelling page this way records nothing, since the Home case of vSetStep sends
    // nothing.
    vSetStep(Home);
}

// ---- pages ------------------------------------------------------------------------

void CTiltSetupGui::vCreateHomePage()
{
    m_pclHomeButtons = WizardSteps::pclCreateHomeButtons(this, m_pclStack, 1);
    // The entry's id is the step it opens, so the id can go straight into vSetStep(int).
    m_pclHomeButtons->vSetButtonIcon(TiltEnable, WizardSteps::clGetIcon(":/images/tilt.svg", I_HOME_ICON));
}

void CTiltSetupGui::vCreateTiltEnablePage()
{
    const QList<CCustomRadioButton*> aclButtons{new CCustomRadioButton(I_RADIO_ON),
                                                new CCustomRadioButton(I_RADIO_OFF)};
    m_pclTiltEnablePage = new CRadioButtonSelectorWidget(aclButtons, m_pclStack);
    m_pclStack->addWidget(m_pclTiltEnablePage);
    m_pclTiltEnablePage->vSetIcon(WizardSteps::clGetIcon(":/images/tilt.svg", I_PAGE_ICON));
    // Relies on m_bTiltEnabled having been set in the constructor's initialiser list, before any
    // page is built.
    m_pclTiltEnablePage->vSetCheckedButton(m_bTiltEnabled ? I_RADIO_ON : I_RADIO_OFF);
    bool bOkay = static_cast<bool>(connect(m_pclTiltEnablePage, &CRadioButtonSelectorWidget::ButtonReleased, this,
                                           &CTiltSetupGui::vTiltEnableChanged));
    // The connect stands left of && so that it is still made when an earlier one has failed. With
    // bOkay first, one failure would skip the rest.
    bOkay = connect(m_pclTiltEnablePage, &CRadioButtonSelectorWidget::IconReleased, this, &CTiltSetupGui::vShowHelp) &&
            bOkay;
    bOkay = connect(this, &CTiltSetupGui::SetTiltCorrectionsEnabled, &clSignaller(),
                    &OrvaneSignaller::CSignaller::vSetTiltCorrectionsEnabled) &&
            bOkay;
    bOkay = connect(this, &CTiltSetupGui::SetTiltCorrectionsEnabled, &OrvaneConfigData::clCfg(),
                    &COrvaneConfigDataValues::vSetTiltCorrectionEnabled) &&
            bOkay;
    assert(bOkay);
    (void)bOkay;
}

// Builds the two levelling pages and the finish page alike: OK acts as Next, so on the finish page
// it leads home by the table's last entry.
COkayButtonWidget* CTiltSetupGui::pclCreateLevelPage(const char* pcIcon)
{
    COkayButtonWidget* pclPage = new COkayButtonWidget(m_pclStack);
    m_pclStack->addWidget(pclPage);
    pclPage->vSetIcon(WizardSteps::clGetIcon(pcIcon, I_PAGE_ICON));
    bool bOkay = static_cast<bool>(
        connect(pclPage, &COkayButtonWidget::OkayButtonClicked, this, &CTiltSetupGui::vNextStep));
    bOkay = connect(pclPage, &COkayButtonWidget::IconClicked, this, &CTiltSetupGui::vShowHelp) && bOkay;
    assert(bOkay);
    (void)bOkay;
    return pclPage;
}

void CTiltSetupGui::vCreateLevelStep1Page()
{
    m_pclLevelStep1Page = pclCreateLevelPage(":/images/level_step_1.svg");
}

void CTiltSetupGui::vCreateLevelStep2Page()
{
    m_pclLevelStep2Page = pclCreateLevelPage(":/images/level_step_2.svg");
}

void CTiltSetupGui::vCreateFinishPage()
{
    m_pclFinishPage = pclCreateLevelPage(":/images/finish_flag.svg");
}

void CTiltSetupGui::vCreateWizardControls()
{
    m_pclStepWidget = WizardSteps::pclCreateWizardControls(this);
}

// Sets the texts that stay on the pages, so every page must already exist. The help texts are
// missing here because they are translated each time help is opened.
void CTiltSetupGui::vRetranslate()
{
    vUpdateHomePage();
    m_pclTiltEnablePage->vSetTitle(tr("Tilt Correction"));
    m_pclTiltEnablePage->pclGetButton(I_RADIO_ON)->setText(tr("ON"));
    m_pclTiltEnablePage->pclGetButton(I_RADIO_OFF)->setText(tr("OFF"));
    m_pclLevelStep1Page->vSetText(tr("Level Tilt Position 1"));
    m_pclLevelStep2Page->vSetText(tr("Level Tilt Position 2"));
    m_pclFinishPage->vSetText(tr("Tilt Calibration Complete"));
}

void CTiltSetupGui::vUpdateHomePage()
{
    m_pclHomeButtons->vSetButtonDetail(TiltEnable, m_bTiltEnabled ? tr("ON") : tr("OFF"));
}

// ---- steps ------------------------------------------------------------------------

void CTiltSetupGui::vSetStep(int iStep)
{
    // The value is only checked against the upper end; one that matches no case leaves m_eStep as
    // it was and shows the current page again.
    assert(iStep < int(EndOfSteps));
    vSetStep(static_cast<ESteps>(iStep));
}

void CTiltSetupGui::vSetStep(ESteps eStep)
{
    switch (eStep) {
    case Home:
        // The radio buttons do not touch the home entry, so its ON or OFF is brought up to date on
        // each return.
        vUpdateHomePage();
        m_eStep = Home;
        break;
    case TiltEnable:
        vUpdateStepWidget();
        m_eStep = TiltEnable;
        break;
    case LevelStep_1:
        if (!m_bTiltEnabled) {
            // Next on the first page always targets LevelStep_1, so the one-page wizard ends here.
            // The nested call has already updated footer and page for Home, hence the return
            // instead of a break.
            vSetStep(Home); // without the correction the wizard is its first page
            return;
        }
        m_eStep = LevelStep_1;
        break;
    case LevelStep_2:
        // Only forward from position one: back from the finish page the
        // vehicle stands in position two, which must not be recorded as one.
        if (m_eStep == LevelStep_1)
            vRecordLevelPosition(FieldLevelStep1);
        // Assigned only after the test above, which needs the step being left.
        m_eStep = LevelStep_2;
        break;
    case Finish:
        // Sent on every entry, whatever the step before. Going back to LevelStep_2 and forward
        // again therefore records position two a second time.
        vRecordLevelPosition(FieldLevelStep2);
        m_eStep = Finish;
        break;
    case EndOfSteps:
        assert(1 == 0);
        break;
    default:
        break;
    }
    // From here on m_eStep is the new step; footer, counter and page are all derived from it, so
    // this must follow the switch.
    WizardSteps::vShowFooter(*m_pclStepWidget, m_eStep == Home);
    vUpdateStepWidget();
    WizardSteps::vShowPage(*m_pclStack, m_eStep, EndOfSteps);
}

void CTiltSetupGui::vNextStep()
{
    vProcessInput(Next);
}

void CTiltSetupGui::vPrevStep()
{
    vProcessInput(Prev);
}

void CTiltSetupGui::vProcessInput(ESymbols eSymbol)
{
    // The target is only a proposal: vSetStep may still turn LevelStep_1 into Home.
    s_clMachine.vPerform(eSymbol, m_eStep, [this](ESteps eStep) { vSetStep(eStep); });
}

void CTiltSetupGui::vUpdateStepWidget()
{
    // With the correction off, TiltEnable is page one of one and so the last; with it on,
    // TiltEnable is the first of four and only Finish is the last.
    const bool bLast = m_eStep == Finish || (m_eStep == TiltEnable && !m_bTiltEnabled);
    WizardSteps::vUpdateStepWidget(*m_pclStepWidget, m_eStep, m_bTiltEnabled ? I_PAGES_ON : I_PAGES_OFF, bLast);
}

// ---- choices ----------------------------------------------------------------------

void CTiltSetupGui::vTiltEnableChanged(int iItemId)
{
    // Any id other than 0 counts as on.
    m_bTiltEnabled = iItemId != I_RADIO_OFF;
    // Compared with the stored value, so pressing the button already in force emits nothing. The
    // signal updates that value, which makes a repeated press quiet as well.
    if (m_bTiltEnabled != OrvaneConfigData::clCfg().bGetTiltCorrectionEnabled())
        emit SetTiltCorrectionsEnabled(m_bTiltEnabled);
    // The choice changes the page count between 4 and 1, and with it whether this page is the
    // last.
    vUpdateStepWidget();
}

// ---- help -------------------------------------------------------------------------

QString CTiltSetupGui::clHelpTitle() const
{
    // The cases must match those of clHelpText. Home yields an empty title, but no icon on the
    // home page is connected to vShowHelp.
    switch (m_eStep) {
    case TiltEnable: return tr("Tilt Gyro Module");
    case LevelStep_1: return tr("Level Tilt Position One");
    case LevelStep_2: return tr("Level Tilt Position Two");
    case Finish: return tr("Tilt Calibration Completed");
    default: return QString();
    }
}

QString CTiltSetupGui::clHelpText() const
{
    switch (m_eStep) {
    case TiltEnable:
        return tr("The Tilt Gyro Module allows for tilt correction.  Select either on or off.  When \"on\" is "
                  "selected, tilt correction will be applied to the GPS antenna position to correct for ground "
                  "slope.\nNote: If Rowkeeper is being used, a Tilt Gyro Module is built into the system.");
    case LevelStep_1:
        return tr("Note: Antenna Height must be entered prior to Tilt Calibration.  Position the vehicle on a level "
                  "surface and press \"OK\" to advance to the next step.");
    case LevelStep_2:
        return tr("Note: Antenna Height must be entered prior to Tilt Calibration.  Turn the vehicle 180 degrees and "
                  "reposition the vehicle at the same location.  Press \"OK\" to record the level position.");
    case Finish: return tr("Press OK to continue");
    default: return QString();
    }
}

void CTiltSetupGui::vShowHelp()
{
    CPopupMessage::pclShowHelp(clHelpTitle(), clHelpText());
}

} // namespace TiltSetupGui
