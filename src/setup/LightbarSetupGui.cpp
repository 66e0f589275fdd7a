/*
 * The wizard is a stack of pages, with m_eStep naming the page on view. Prev and Next go through a
 * shared transition table, while home buttons and resets name their step directly; both ways end
 * in vSetStep. A change on a page travels as a signal to a slot here, which emits a Set signal
 * connected straight to the settings store, so no setting is kept in this class. The home page
 * copies its details from the store when it is refreshed. Showing and hiding the wizard borrows
 * the arbitrator's lightbar mode and gives it back.
 */
#include "setup/LightbarSetupGui.h"

#include "guikit/HomeButtonsWidget.h"
#include "guikit/NumericEntryWidget.h"
#include "guikit/NumericListWidget.h"
#include "guikit/PickListWidget.h"
#include "guikit/PopupMessage.h"
#include "model/OrvaneConfigData.h"
#include "setup/DisplayFactors.h"
#include "setup/WizardStepWidget.h"

#include <QHideEvent>
#include <QShowEvent>
#include <QStackedWidget>

#include <algorithm>
#include <cassert>

namespace LightbarSetupGui {

// An entry is the target step plus one, at index symbol * EndOfSteps + current step. Next on
// LedBrightness reads index 1 * 4 + 3 = 7, finds 1 and goes to step 0, Home. The 5 for Prev at
// home lies beyond the highest step's 4 and so names no page. A new step needs a column in both
// rows.
const int32_t aiTransitions[EndOfSymbols * EndOfSteps] = {
    // Home LedSpacing DisplayMode LedBrightness
    5, 1, 2, 3, // Prev: stay at home; back one step
    2, 3, 4, 1, // Next: forward one step; the last page goes home
};

const char* pcGetStepName(ESteps eStep)
{
    switch (eStep) {
    case Home: return "Home";
    case LedSpacing: return "LedSpacing";
    case DisplayMode: return "DisplayMode";
    case LedBrightness: return "LedBrightness";
    case EndOfSteps: return "EndOfSteps";
    default: return "Step=Unk";
    }
}

const char* pcGetSymbolName(ESymbols eSymbol)
{
    // The qualifier matters: without it the call would find this function again and recurse.
    return WizardSteps::pcGetSymbolName(eSymbol);
}

// One constant machine serves every instance, because the current step is kept in the page and
// passed in with each input.
const CLightbarSetupGui::CMachine CLightbarSetupGui::s_clMachine(aiTransitions, pcGetStepName, pcGetSymbolName);

namespace {

using CValues = COrvaneConfigDataValues;
using GuidanceArbitrator::CGuidanceModes;

// Size kinds: home entry icons, page icons.
constexpr int I_HOME_ICON = 8;
constexpr int I_PAGE_ICON = 17;

constexpr const char* PC_SPACING_ICON = ":/images/led_spacing.svg";
constexpr const char* PC_MODE_ICON = ":/images/lightbar_display_mode.svg";
constexpr const char* PC_BRIGHTNESS_ICON = ":/images/led_brightness.svg";

} // namespace

// Pages are added in the order of ESteps. The connections and both final calls need the finished
// pages and the wizard controls, so the creation steps stay ahead of them.
CLightbarSetupGui::CLightbarSetupGui(QWidget* pclParent)
    : CSetupGui(pclParent), m_rclCfg(OrvaneConfigData::clCfg()), m_bUseMetric(m_rclCfg.bGetMetric())
{
    m_pclStack = WizardSteps::pclCreatePageStack(this);
    vCreateHomePage();
    vCreateLedSpacingPage();
    vCreateDisplayModePage();
    vCreateBrightnessPage();
    vCreateWizardControls();
    // The connects run outside the assert, since a build with NDEBUG drops the assert's whole
    // expression and would drop them with it.
    bool bOkay = static_cast<bool>(
        connect(&m_rclCfg, &COrvaneConfigDataValues::Metric, this, &CLightbarSetupGui::vSetUseMetric));
    bOkay = bOkay && static_cast<bool>(connect(this, &CLightbarSetupGui::SetDriveSensitivity, &m_rclCfg,
                                               &COrvaneConfigDataValues::vSetDriveSensitivity));
    // The bool means "vehicle" on both sides: true is Vehicle, false is Swath.
    bOkay = bOkay && static_cast<bool>(connect(this, &CLightbarSetupGui::SetDisplayMode, &m_rclCfg,
                                               &COrvaneConfigDataValues::vSetDriveToVehicle));
    bOkay = bOkay && static_cast<bool>(connect(this, &CLightbarSetupGui::SetLedBrightness, &m_rclCfg,
                                               &COrvaneConfigDataValues::vSetLedBrightness));
    assert(bOkay);
    (void)bOkay;
    // Fills in the texts and the display mode list, which were left empty when the pages were
    // created.
    vRetranslate();
    // m_eStep still holds EndOfSteps here, so entering Home is a real change of step.
    vSetStep(Home);
}

CLightbarSetupGui::~CLightbarSetupGui() = default;

bool CLightbarSetupGui::bAtHomeStep()
{
    return m_eStep == Home;
}

void CLightbarSetupGui::vResetToHomeStep()
{
    vSetStep(Home);
}

void CLightbarSetupGui::vCreateHomePage()
{
    // EndOfSteps - 1 gives 3 buttons, one for each step after Home. Buttons are addressed by their
    // step's value, 1 to 3, not from 0.
    m_pclHomeButtons = WizardSteps::pclCreateHomeButtons(this, m_pclStack, EndOfSteps - 1);
    m_pclHomeButtons->vSetButtonIcon(LedSpacing, WizardSteps::clGetIcon(PC_SPACING_ICON, I_HOME_ICON));
    m_pclHomeButtons->vSetButtonIcon(DisplayMode, WizardSteps::clGetIcon(PC_MODE_ICON, I_HOME_ICON));
    m_pclHomeButtons->vSetButtonIcon(LedBrightness, WizardSteps::clGetIcon(PC_BRIGHTNESS_ICON, I_HOME_ICON));
}

void CLightbarSetupGui::vCreateLedSpacingPage()
{
    const int i = CValues::I_DRIVE_SENSITIVITY;
    const float fMinimum = CValues::clGetMinimum(i).fGetFloat();
    const float fMaximum = CValues::clGetMaximum(i).fGetFloat();
    // A stored value outside the limits is clamped for the page alone; this does not write it back
    // to the store. std::clamp needs the minimum to be no greater than the maximum.
    const float fValue = std::clamp(m_rclCfg.fGetDriveSensitivity(), fMinimum, fMaximum);
    // Value and limits are in metres. The metre factor comes before the feet factor, the same
    // order as unit texts 0 and 1 in vRetranslate, so the two must be changed together.
    m_pclLedSpacingPage = new CNumericEntryWidget(fValue, fMinimum, fMaximum, 2, DisplayFactors::D_METRES,
                                                  DisplayFactors::D_FEET_PER_METRE, m_bUseMetric, m_pclStack);
    m_pclLedSpacingPage->vSetIcon(WizardSteps::clGetIcon(PC_SPACING_ICON, I_PAGE_ICON));
    m_pclStack->addWidget(m_pclLedSpacingPage);
    bool bOkay = static_cast<bool>(connect(m_pclLedSpacingPage, &CNumericEntryWidget::ValueChanged, this,
                                           &CLightbarSetupGui::vLedSpacingChanged));
    bOkay = bOkay && static_cast<bool>(
                         connect(m_pclLedSpacingPage, &CNumericEntryWidget::IconReleased, this, &CLightbarSetupGui::vShowHelp));
    assert(bOkay);
    (void)bOkay;
}

void CLightbarSetupGui::vCreateDisplayModePage()
{
    // The list starts without items; vRetranslate adds them, as their texts depend on the
    // language.
    m_pclDisplayModePage = new CPickListWidget(m_pclStack, true);
    m_pclStack->addWidget(m_pclDisplayModePage);
    bool bOkay = static_cast<bool>(connect(m_pclDisplayModePage, &CPickListWidget::ItemChanged, this,
                                           &CLightbarSetupGui::vDisplayModeChanged));
    bOkay = bOkay && static_cast<bool>(
                         connect(m_pclDisplayModePage, &CPickListWidget::IconReleased, this, &CLightbarSetupGui::vShowHelp));
    assert(bOkay);
    (void)bOkay;
}

void CLightbarSetupGui::vCreateBrightnessPage()
{
    const int i = CValues::I_LED_BRIGHTNESS;
    const int iMinimum = CValues::clGetMinimum(i).iGetInt();
    const int iMaximum = CValues::clGetMaximum(i).iGetInt();
    const int iValue = std::clamp(m_rclCfg.iGetLedBrightness(), iMinimum, iMaximum);
    // The widget works in floats, so the integer percentage is converted on the way in and cast
    // back in vLedBrightnessChanged. A step of 1.0 from a whole number keeps it whole.
    m_pclLedBrightnessPage = new CNumericListWidget(static_cast<float>(iValue), static_cast<float>(iMinimum),
                                                    static_cast<float>(iMaximum), 1.0f, 0, m_pclStack);
    m_pclStack->addWidget(m_pclLedBrightnessPage);
    m_pclLedBrightnessPage->vSetIcon(WizardSteps::clGetIcon(PC_BRIGHTNESS_ICON, I_PAGE_ICON));
    m_pclLedBrightnessPage->vSetAutoRepeat(true); // also silences the arrows' clicks
    bool bOkay = static_cast<bool>(connect(m_pclLedBrightnessPage, &CNumericListWidget::ValueChanged, this,
                                           &CLightbarSetupGui::vLedBrightnessChanged));
    bOkay = bOkay && static_cast<bool>(connect(m_pclLedBrightnessPage, &CNumericListWidget::IconReleased, this,
                                               &CLightbarSetupGui::vShowHelp));
    assert(bOkay);
    (void)bOkay;
}

void CLightbarSetupGui::vCreateWizardControls()
{
    m_pclStepWidget = WizardSteps::pclCreateWizardControls(this);
}

// Sets the translated texts again and may be called repeatedly: the mode list is cleared before it
// is filled, so its items do not pile up.
void CLightbarSetupGui::vRetranslate()
{
    vUpdateHomePage();
    m_pclDisplayModePage->vSetDefaultIcon(WizardSteps::clGetIcon(PC_MODE_ICON, I_PAGE_ICON));
    // A cleared list has no active entry: making one active emits
    // ItemChanged, which hands the store the value it holds already.
    m_pclDisplayModePage->vClearItems();
    // The last field is the id that comes back through ItemChanged, so it must match what
    // vDisplayModeChanged compares with.
    m_pclDisplayModePage->vAddItem({tr("Display Mode"), QIcon(), tr("Swath"), I_MODE_SWATH}, true);
    m_pclDisplayModePage->vAddItem({tr("Display Mode"), QIcon(), tr("Vehicle"), I_MODE_VEHICLE}, true);
    m_pclDisplayModePage->vSetActiveValue(m_rclCfg.bGetDriveToVehicle() ? I_MODE_VEHICLE : I_MODE_SWATH);
    m_pclLedSpacingPage->vSetTitle(tr("LED Spacing"));
    m_pclLedSpacingPage->vSetUnitText(0, tr("m", "Abbr for meters"));
    m_pclLedSpacingPage->vSetUnitText(1, tr("ft", "Abbr for feet"));
    m_pclLedBrightnessPage->vSetTitle(tr("LED Brightness"));
}

void CLightbarSetupGui::vSetStep(int iStep)
{
    assert(iStep < int(EndOfSteps));
    // The cast selects the ESteps overload; passing the int on would call this function again.
    vSetStep(static_cast<ESteps>(iStep));
}

void CLightbarSetupGui::vSetStep(ESteps eStep)
{
    // vEnterStep is handed m_eStep along with the new step, and no other code in the class changes
    // that member after its initial value. The three value slots do not touch the home page, so
    // its details rely on this callback to pick up their changes.
    WizardSteps::vEnterStep(m_eStep, eStep, *m_pclStepWidget, *m_pclStack, [this] { vUpdateHomePage(); });
}

void CLightbarSetupGui::vNextStep()
{
    vProcessInput(Next);
}

void CLightbarSetupGui::vPrevStep()
{
    vProcessInput(Prev);
}

void CLightbarSetupGui::vProcessInput(ESymbols eSymbol)
{
    // The machine looks up the target and hands it to the callback, so moves by button take the
    // same path as vSetStep from outside. Prev at home leaves the page where it is.
    s_clMachine.vPerform(eSymbol, m_eStep, [this](ESteps eStep) { vSetStep(eStep); });
}

void CLightbarSetupGui::vUpdateHomePage()
{
    const double dFactor = m_bUseMetric ? DisplayFactors::D_METRES : DisplayFactors::D_FEET_PER_METRE;
    // The store holds metres, and the factor is applied for display alone. For example, 0.46 m
    // shows as "0.46 m", or with about 3.28 feet per metre as "1.51 ft".
    const double dShown = static_cast<double>(m_rclCfg.fGetDriveSensitivity()) * dFactor;
    const QString clUnit = m_bUseMetric ? tr("m", "Abbr for meters") : tr("ft", "Abbr for feet");
    // %L1 writes the number with the locale's decimal separator.
    m_pclHomeButtons->vSetButtonDetail(LedSpacing, QStringLiteral("%L1 ").arg(dShown, 0, 'f', 2) + clUnit);
    m_pclHomeButtons->vSetButtonDetail(DisplayMode, m_rclCfg.bGetDriveToVehicle() ? tr("Vehicle") : tr("Swath"));
    m_pclHomeButtons->vSetButtonDetail(LedBrightness, QStringLiteral("%1").arg(m_rclCfg.iGetLedBrightness()));
}

void CLightbarSetupGui::vLedSpacingChanged(float fValue)
{
    // Passed on in metres even while feet are shown, because the store knows no other unit.
    emit SetDriveSensitivity(fValue);
}

void CLightbarSetupGui::vDisplayModeChanged(int iItemId)
{
    // Any id other than I_MODE_VEHICLE counts as swath.
    emit SetDisplayMode(iItemId == I_MODE_VEHICLE);
}

void CLightbarSetupGui::vLedBrightnessChanged(float fValue)
{
    // The cast cuts off a fraction instead of rounding, which loses nothing while the page steps
    // in whole percents.
    emit SetLedBrightness(static_cast<int>(fValue));
}

// One slot serves the icons of the three setting pages; the current step tells which one was
// released. The texts are translated at the moment of the call, so vRetranslate need not refresh
// them.
void CLightbarSetupGui::vShowHelp()
{
    QString clTitle, clText;
    switch (m_eStep) {
    case LedSpacing:
        clTitle = tr("LED Spacing");
        clText = tr("The distance illustrated by the illuminated LEDs can be customized. The default setting is 1.5 "
                    "feet (.46 meters).  Input the desired spacing as required for individual preference.");
        break;
    case DisplayMode:
        clTitle = tr("Display Mode");
        clText = tr("Determines whether the lightbar represents  the swath or vehicle. When set to Swath, the LEDs "
                    "represent guideline location and the moving LED represents the vehicle. When set to Vehicle, "
                    "the center LED represents vehicle location and the moving LED represents the guideline");
        break;
    case LedBrightness:
        clTitle = tr("LED Brightness");
        clText = tr("The brightness of the LEDs is adjusted on this screen.");
        break;
    default: break;
    }
    CPopupMessage::pclShowHelp(clTitle, clText);
}

void CLightbarSetupGui::vSetUseMetric(bool bUseMetric)
{
    // Kept for the next vUpdateHomePage. A change of unit alters the display and leaves the stored
    // spacing in metres.
    m_bUseMetric = bUseMetric;
    m_pclLedSpacingPage->vSetUseMetric(bUseMetric);
}

void CLightbarSetupGui::showEvent(QShowEvent* pclEvent)
{
    // Counting a window system show would save I_LIGHTBAR_ALL, set by this page itself, as the
    // former mode, and the later hide would then leave every LED lit.
    if (!pclEvent->spontaneous()) {
        CGuidanceModes* pclModes = CGuidanceModes::pclGetInstance();
        // The mode must be read before the next line overwrites it.
        m_eSavedLightbarMode = pclModes->eGetLightbarMode();
        pclModes->vSetLightbarMode(CGuidanceModes::I_LIGHTBAR_ALL);
        m_bLightbarModeSaved = true;
    }
    CSetupGui::showEvent(pclEvent);
}

void CLightbarSetupGui::hideEvent(QHideEvent* pclEvent)
{
    // The flag covers a hide that comes before the first show: without it the placeholder mode 0
    // would be sent to the arbitrator.
    if (!pclEvent->spontaneous() && m_bLightbarModeSaved)
        CGuidanceModes::pclGetInstance()->vSetLightbarMode(m_eSavedLightbarMode);
    CSetupGui::hideEvent(pclEvent);
}

} // namespace LightbarSetupGui
