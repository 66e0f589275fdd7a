/*
 * Runs the autosteer calibration wizard: a home page with the current values and four pages that
 * each edit one number. Next and Prev go through the transition table to vSetStep, which switches
 * the page. An edited value goes from the page to a slot here, which emits a signal connected to
 * the settings object, so a change is stored at once without a confirming step. Look-ahead also
 * goes to the current model, and the deadband is converted because the settings hold it as a
 * sensitivity.
 */
#include "setup/ASCalibrationGui.h"

#include "guikit/HomeButtonsWidget.h"
#include "guikit/NumericListWidget.h"
#include "guikit/PopupMessage.h"
#include "model/OrvaneConfigData.h"
#include "model/OrvaneModel.h"
#include "model/Signaller.h"
#include "setup/WizardStepWidget.h"

#include <QStackedWidget>

#include <cassert>

namespace ASCalibrationGui {

// One row per symbol and one column per step, so a new step needs a column in both rows. Entries
// count the steps from 1 in column order: Next leads from Home to 2, ValveGain, and from LookAhead
// back to 1, Home.
const int32_t aiTransitions[EndOfSymbols * EndOfSteps] = {
    // Home ValveGain FineSteeringAdjustment Deadband LookAhead
    6,      1,        2,                     3,       4, // Prev
    2,      3,        4,                     5,       1, // Next
};

// Handed to the state machine together with pcGetSymbolName. A value outside the enumeration still
// gives a text, not null.
const char* pcGetStepName(ESteps eStep)
{
    switch (eStep) {
    case Home: return "Home";
    case ValveGain: return "ValveGain";
    case FineSteeringAdjustment: return "Fine Steering Adjustment";
    case Deadband: return "Deadband";
    case LookAhead: return "LookAhead";
    case EndOfSteps: return "EndOfSteps";
    default: return "Step=Unk";
    }
}

const char* pcGetSymbolName(ESymbols eSymbol)
{
    return WizardSteps::pcGetSymbolName(eSymbol);
}

// The scales run opposite ways: sensitivity 0 gives deadband 10, 8 gives 2 and 9 gives 1. Anything
// else outside 0 to 8 also gives 1.
int iDeadbandFromSensitivity(int iSensitivity)
{
    return iSensitivity >= 0 && iSensitivity <= 8 ? 10 - iSensitivity : 1;
}

// The inverse of iDeadbandFromSensitivity for sensitivities 0 to 9: deadband 10 gives 0, 2 gives 8
// and 1 gives 9. The negated test also catches NaN, which fails both comparisons.
int iSensitivityFromDeadband(float fDeadband)
{
    // Outside the int range the cast is undefined: such a deadband counts as any other.
    if (!(fDeadband > -1.0f && fDeadband < 11.0f))
        return 9;
    // The cast drops the fraction, so 2.9 counts as 2 and gives 8. Whole values outside 2 to 10
    // share the answer 9 with deadband 1.
    const int iDeadband = static_cast<int>(fDeadband);
    return iDeadband >= 2 && iDeadband <= 10 ? 10 - iDeadband : 9;
}

// Constant and shared by all instances; the current step is kept in each object's m_eStep.
const CASCalibrationGui::CMachine CASCalibrationGui::s_clMachine(aiTransitions, pcGetStepName, pcGetSymbolName);

namespace {

using CValues = COrvaneConfigDataValues;

// Size kinds: home entry icons, page icons.
constexpr int I_HOME_ICON = 8;
constexpr int I_PAGE_ICON = 17;

// For the float settings. Sensitivity is an integer, so vCreateDeadbandPage reads its limits
// through iGetInt.
float fMinimum(int iSetting)
{
    return CValues::clGetMinimum(iSetting).fGetFloat();
}

float fMaximum(int iSetting)
{
    return CValues::clGetMaximum(iSetting).fGetFloat();
}

} // namespace

CASCalibrationGui::CASCalibrationGui(QWidget* pclParent)
    : CSetupGui(pclParent), m_rclCfg(OrvaneConfigData::clCfg())
{
    // The order matters: the pages are added to the stack, vSetStep uses the stack and the step
    // widget, and vRetranslate uses every page and the home buttons.
    m_pclStack = WizardSteps::pclCreatePageStack(this);
    vCreateHomePage();
    vCreateValveGainPage();
    vCreateAggressivenessPage();
    vCreateDeadbandPage();
    vCreateLookAheadPage();
    vCreateWizardControls();
    vSetStep(Home);
    vRetranslate();
    // vLookAheadChanged tells the model only about edits, so the stored value is passed on once
    // here. Without a model there is nobody to tell.
    if (COrvaneModel* pclModel = clSignaller().pclCurrentModel())
        pclModel->vSetAutoSteerLookAhead(static_cast<double>(m_rclCfg.fGetAutosteerLookahead()));
}

CASCalibrationGui::~CASCalibrationGui() = default;

bool CASCalibrationGui::bAtHomeStep()
{
    return m_eStep == Home;
}

void CASCalibrationGui::vResetToHomeStep()
{
    vSetStep(Home);
}

// The home page is refreshed as well because its numbers are formatted for the locale. The help
// texts need no renewal here: they are translated each time they are shown.
void CASCalibrationGui::vRetranslate()
{
    m_pclValveGainPage->vSetTitle(tr("Coarse Steering Adjustment"));
    m_pclAggressivenessPage->vSetTitle(tr("Fine Steering Adjustment"));
    m_pclDeadbandPage->vSetTitle(tr("Deadband"));
    m_pclLookAheadPage->vSetTitle(tr("Lookahead"));
    vUpdateHomePage();
}

// ---- pages ------------------------------------------------------------------------

void CASCalibrationGui::vCreateHomePage()
{
    m_pclHomeButtons = WizardSteps::pclCreateHomeButtons(this, m_pclStack, I_PAGES);
    m_pclHomeButtons->vSetButtonIcon(ValveGain, WizardSteps::clGetIcon(":/images/rwk_coarse_adjust.svg", I_HOME_ICON));
    m_pclHomeButtons->vSetButtonIcon(FineSteeringAdjustment,
                                     WizardSteps::clGetIcon(":/images/rwk_fine_adjust.svg", I_HOME_ICON));
    m_pclHomeButtons->vSetButtonIcon(Deadband, WizardSteps::clGetIcon(":/images/sensitivity.svg", I_HOME_ICON));
    m_pclHomeButtons->vSetButtonIcon(LookAhead, WizardSteps::clGetIcon(":/images/lookahead.svg", I_HOME_ICON));
}

// Builds one value page and wires its whole path: ValueChanged calls pfnChanged, which emits
// pfnSignal, which runs pfnStore on the settings. TValue makes signal and setter agree on a type,
// float for three pages and int for the sensitivity, while the page itself works in float.
template <class TValue>
CNumericListWidget* CASCalibrationGui::pclCreatePage(const SPage& stPage, PfnChanged pfnChanged,
                                                     void (CASCalibrationGui::*pfnSignal)(TValue),
                                                     void (COrvaneConfigDataValues::*pfnStore)(TValue))
{
    CNumericListWidget* pclPage = new CNumericListWidget(stPage.fValue, stPage.fMinimum, stPage.fMaximum,
                                                         stPage.fStep, stPage.iDecimals, m_pclStack);
    m_pclStack->addWidget(pclPage);
    pclPage->vSetIcon(WizardSteps::clGetIcon(stPage.pcIcon, I_PAGE_ICON));
    if (stPage.bAutoRepeat)
        pclPage->vSetAutoRepeat(true);
    // Connected after the page has received its start value, so building it does not write to the
    // settings.
    bool bOkay = static_cast<bool>(connect(pclPage, &CNumericListWidget::ValueChanged, this, pfnChanged));
    bOkay = bOkay && static_cast<bool>(
                         connect(pclPage, &CNumericListWidget::IconReleased, this, &CASCalibrationGui::vShowHelp));
    bOkay = bOkay && static_cast<bool>(connect(this, pfnSignal, &m_rclCfg, pfnStore));
    assert(bOkay);
    (void)bOkay;
    return pclPage;
}

void CASCalibrationGui::vCreateValveGainPage()
{
    // The limits come from the settings class, so the page needs no range of its own to be kept in
    // step.
    const int i = CValues::I_AUTOSTEER_VALVE_GAIN;
    m_pclValveGainPage = pclCreatePage({m_rclCfg.fGetAutosteerValveGain(), fMinimum(i), fMaximum(i), 0.1f, 1,
                                        ":/images/rwk_coarse_adjust.svg", true},
                                       &CASCalibrationGui::vValveGainChanged, &CASCalibrationGui::SetAutoSteerValveGain,
                                       &CValues::vSetAutosteerValveGain);
}

void CASCalibrationGui::vCreateAggressivenessPage()
{
    const int i = CValues::I_AUTOSTEER_AGGRESSIVENESS;
    m_pclAggressivenessPage = pclCreatePage({m_rclCfg.fGetAutosteerAggressiveness(), fMinimum(i), fMaximum(i), 0.1f, 1,
                                             ":/images/rwk_fine_adjust.svg", true},
                                            &CASCalibrationGui::vAggressivenessChanged,
                                            &CASCalibrationGui::SetAutoSteerAggressiveness,
                                            &CValues::vSetAutosteerAggressiveness);
}

void CASCalibrationGui::vCreateDeadbandPage()
{
    // The highest sensitivity gives the smallest deadband; the buttons do not repeat.
    const int i = CValues::I_AUTOSTEER_SENSITIVITY;
    // The limits swap ends in the conversion: a sensitivity range of 0 to 9 would make a page from
    // 1 to 10. Passing them on unswapped would give a minimum above the maximum. Steps of 1
    // without decimals keep the value whole, so converting it back loses nothing.
    const float fLowest = static_cast<float>(iDeadbandFromSensitivity(CValues::clGetMaximum(i).iGetInt()));
    const float fHighest = static_cast<float>(iDeadbandFromSensitivity(CValues::clGetMinimum(i).iGetInt()));
    const float fValue = static_cast<float>(iDeadbandFromSensitivity(m_rclCfg.iGetAutosteerSensitivity()));
    m_pclDeadbandPage = pclCreatePage({fValue, fLowest, fHighest, 1.0f, 0, ":/images/sensitivity.svg", false},
                                      &CASCalibrationGui::vDeadbandChanged, &CASCalibrationGui::SetAutoSteerSensitivity,
                                      &CValues::vSetAutosteerSensitivity);
}

void CASCalibrationGui::vCreateLookAheadPage()
{
    const int i = CValues::I_AUTOSTEER_LOOKAHEAD;
    m_pclLookAheadPage = pclCreatePage({m_rclCfg.fGetAutosteerLookahead(), fMinimum(i), fMaximum(i), 0.1f, 1,
                                        ":/images/lookahead.svg", true},
                                       &CASCalibrationGui::vLookAheadChanged, &CASCalibrationGui::SetAutoSteerLookAhead,
                                       &CValues::vSetAutosteerLookahead);
}

void CASCalibrationGui::vCreateWizardControls()
{
    m_pclStepWidget = WizardSteps::pclCreateWizardControls(this);
}

// ---- steps ------------------------------------------------------------------------

void CASCalibrationGui::vSetStep(int iStep)
{
    // The number must be that of a real step; EndOfSteps is only the count.
    assert(iStep < int(EndOfSteps));
    vSetStep(static_cast<ESteps>(iStep));
}

// The constructor, the reset and the state machine all change the step through here. The callback
// lets the home page take up values edited on the other pages.
void CASCalibrationGui::vSetStep(ESteps eStep)
{
    WizardSteps::vEnterStep(m_eStep, eStep, *m_pclStepWidget, *m_pclStack, [this] { vUpdateHomePage(); });
}

void CASCalibrationGui::vNextStep()
{
    vProcessInput(Next);
}

void CASCalibrationGui::vPrevStep()
{
    vProcessInput(Prev);
}

// vNextStep and vPrevStep supply only the symbol; the table picks the target from the current
// step, and the machine hands it to vSetStep.
void CASCalibrationGui::vProcessInput(ESymbols eSymbol)
{
    s_clMachine.vPerform(eSymbol, m_eStep, [this](ESteps eStep) { vSetStep(eStep); });
}

// Reads the settings, not the pages, so it shows what is stored. %L1 uses the locale's decimal
// separator, for example 2,5 in German.
void CASCalibrationGui::vUpdateHomePage()
{
    m_pclHomeButtons->vSetButtonDetail(ValveGain,
                                       QStringLiteral("%L1").arg(static_cast<double>(m_rclCfg.fGetAutosteerValveGain())));
    m_pclHomeButtons->vSetButtonDetail(
        FineSteeringAdjustment, QStringLiteral("%L1").arg(static_cast<double>(m_rclCfg.fGetAutosteerAggressiveness())));
    // Shows the deadband as its page does, not the stored number: sensitivity 7 appears as 3.
    m_pclHomeButtons->vSetButtonDetail(
        Deadband, QStringLiteral("%L1").arg(iDeadbandFromSensitivity(m_rclCfg.iGetAutosteerSensitivity()), 0, 10));
    m_pclHomeButtons->vSetButtonDetail(
        LookAhead, QStringLiteral("%L1 s").arg(static_cast<double>(m_rclCfg.fGetAutosteerLookahead())));
}

// ---- values -----------------------------------------------------------------------

void CASCalibrationGui::vLookAheadChanged(float fValue)
{
    // The signal leads to the settings; the model is not connected to it here and is told directly
    // below.
    emit SetAutoSteerLookAhead(fValue);
    // The model's steering error looks ahead as far as the module does.
    if (COrvaneModel* pclModel = clSignaller().pclCurrentModel())
        pclModel->vSetAutoSteerLookAhead(static_cast<double>(fValue));
}

void CASCalibrationGui::vAggressivenessChanged(float fValue)
{
    emit SetAutoSteerAggressiveness(fValue);
}

void CASCalibrationGui::vValveGainChanged(float fValue)
{
    emit SetAutoSteerValveGain(fValue);
}

void CASCalibrationGui::vDeadbandChanged(float fValue)
{
    // The page shows a deadband but the setting is a sensitivity, so 3 is stored as 7.
    emit SetAutoSteerSensitivity(iSensitivityFromDeadband(fValue));
}

// ---- help -------------------------------------------------------------------------

QString CASCalibrationGui::clHelpTitle() const
{
    // Uses the same strings as the page titles in vRetranslate; change both together. Home has no
    // help and gives an empty title.
    switch (m_eStep) {
    case ValveGain: return tr("Coarse Steering Adjustment");
    case FineSteeringAdjustment: return tr("Fine Steering Adjustment");
    case Deadband: return tr("Deadband");
    case LookAhead: return tr("Lookahead");
    default: return QString();
    }
}

QString CASCalibrationGui::clHelpText() const
{
    // Selected by the current step like clHelpTitle, so a new value page needs a case in both.
    switch (m_eStep) {
    case ValveGain:
        return tr("If the vehicle is drifting away from the line or not approaching it fast enough, increase the value "
                  "in increments of one.  Decrease the value if the vehicle is oscillating radidly or overshooting the "
                  "guideline.  Range is 1-100. Default is 25.");
    case FineSteeringAdjustment:
        return tr("This value is typically adjusted while in curved mode.  If the vehicle cuts corners, decrease this "
                  "value in increments of one.  If the vehicle drives outside of corners, increase this value.  Range "
                  "is 1-100. Default is 25.");
    case Deadband:
        return tr("Increase this value if the steering is too choppy or too responsive.  Decrease the value if the "
                  "vehicle remains consistently off the guideline.  As the value is increased, stability will increase "
                  "but so will steady state error.  Range is 1-10.  Default is 1.");
    case LookAhead:
        return tr("In straight mode, fine tune the Look Ahead by conducting several approaches to the guideline.  If "
                  "the vehicle is overshooting the guideline when approaching, increase the value.  If the vehicle does "
                  "not overshoot the guideline but instead takes too long to get to the guideline, decrease the value.  "
                  "Range is 0.0-10.0 seconds. Default is 4.0.");
    default: return QString();
    }
}

// One slot serves the icons of all four value pages, because m_eStep already tells which page is
// showing.
void CASCalibrationGui::vShowHelp()
{
    CPopupMessage::pclShowHelp(clHelpTitle(), clHelpText());
}

} // namespace ASCalibrationGui
