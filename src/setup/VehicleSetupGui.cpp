/*
 * Runs the step-by-step setup of the vehicle's geometry: its type, the antenna height, and the
 * direction and distance from the antenna to the boom. A page's change arrives in a slot here,
 * which emits a signal connected to the configuration store; the home page and the help read the
 * store back. Direction and distance are stored apart but combined into one signed backset, which
 * is sent on through SetBoomBackset after either changes. That order matters, because the backset
 * is computed from the store. Footer steps go through the state machine to vSetStep, and a change
 * of units rebuilds the texts through vRetranslate.
 */
#include "setup/VehicleSetupGui.h"

#include "guikit/HomeButtonsWidget.h"
#include "guikit/NumericEntryWidget.h"
#include "guikit/PickListWidget.h"
#include "guikit/PopupMessage.h"
#include "model/OrvaneConfigData.h"
#include "model/OrvaneModel.h"
#include "model/Signaller.h"
#include "setup/DisplayFactors.h"
#include "setup/WizardStepWidget.h"

#include <QStackedWidget>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace VehicleSetupGui {

// Entries are the target step plus one: Next on AntHeight (column 2) holds 4, so step 3,
// DirToBoom. The columns follow ESteps, so reordering the steps means reordering both rows.
const int32_t aiTransitions[EndOfSymbols * EndOfSteps] = {
    // Home VehicleType AntHeight DirToBoom DistToBoom
    6, 1, 2, 3, 4, // Prev: stay at home; back one step
    2, 3, 4, 5, 1, // Next: forward one step; the distance page goes home
};

const char* pcGetStepName(ESteps eStep)
{
    switch (eStep) {
    case Home: return "Home";
    case VehicleType: return "VehicleType";
    case AntHeight: return "AntHeight";
    case DirToBoom: return "DirToBoom";
    case DistToBoom: return "DistToBoom";
    case EndOfSteps: return "EndOfSteps";
    default: return "Step=Unk";
    }
}

const char* pcGetSymbolName(ESymbols eSymbol)
{
    return WizardSteps::pcGetSymbolName(eSymbol);
}

// Shared by all instances and const, so the current step stays in m_eStep and is passed in by
// vProcessInput.
const CVehicleSetupGui::CMachine CVehicleSetupGui::s_clMachine(aiTransitions, pcGetStepName, pcGetSymbolName);

namespace {

using CValues = COrvaneConfigDataValues;

// Direction page values.
constexpr int I_BOOM_FORWARD = 1;  // the antenna behind the boom
constexpr int I_BOOM_BACKWARD = 0; // the boom behind the antenna

// Size kinds: home entry icons, page icons.
constexpr int I_HOME_ICON = 8;
constexpr int I_PAGE_ICON = 17;

// Each icon is loaded in two sizes, I_HOME_ICON for the home entry and I_PAGE_ICON for the page.
constexpr const char* PC_WHEELED_ICON = ":/images/vehicle_wheeled.svg";
constexpr const char* PC_TRACKED_ICON = ":/images/vehicle_tracked.svg";
constexpr const char* PC_ARTICULATED_ICON = ":/images/vehicle_articulated.svg";
constexpr const char* PC_FORWARD_ICON = ":/images/direction_forward.svg";
constexpr const char* PC_BACKWARD_ICON = ":/images/direction_backward.svg";
constexpr const char* PC_ANTENNA_ICON = ":/images/antenna_height.svg";
constexpr const char* PC_BOOM_ICON = ":/images/boom_distance.svg";

// Always from the store, never from the pages: the boom's signed distance
// behind the antenna (m), negative when it lies ahead.
double dStoredBoomBackset()
{
    const COrvaneConfigData& rclCfg = OrvaneConfigData::clCfg();
    // The absolute value drops any sign in the stored offset, so the direction flag alone decides
    // the result's sign: an offset of 2.5 gives -2.5 with the antenna behind the boom and 2.5
    // otherwise.
    const double dDistance = std::fabs(static_cast<double>(rclCfg.fGetAntennaOffset()));
    return rclCfg.bGetAntennaBehind() ? -dDistance : dDistance;
}

} // namespace

// The unit flag is set in the initialiser list because the length pages are built with it. The
// footer must exist before vSetStep, and the pick lists before vRetranslate, which fills them.
// SetBoomBackset is connected before vRetranslate too, since activating the stored direction there
// already emits it.
CVehicleSetupGui::CVehicleSetupGui(QWidget* pclParent)
    : CSetupGui(pclParent), m_bUseMetric(OrvaneConfigData::clCfg().bGetMetric())
{
    m_pclStack = WizardSteps::pclCreatePageStack(this);
    vCreateHomePage();
    vCreateVehicleTypePage();
    vCreateDirToBoomPage();
    vCreateDistToBoomPage();
    vCreateAntHeightPage();
    vCreateWizardControls();
    bool bOkay = static_cast<bool>(
        connect(&OrvaneConfigData::clCfg(), &CValues::Metric, this, &CVehicleSetupGui::vSetUseMetric));
    bOkay = connect(this, &CVehicleSetupGui::SetBoomBackset, &clSignaller(),
                    &OrvaneSignaller::CSignaller::vSetBoomBackset) &&
            bOkay;
    assert(bOkay);
    (void)bOkay;
    vSetStep(Home);
    vRetranslate();
    // From here on the model follows through SetBoomBackset.
    if (COrvaneModel* pclModel = clSignaller().pclCurrentModel())
        pclModel->vSetBoomBackset(dStoredBoomBackset());
}

CVehicleSetupGui::~CVehicleSetupGui() = default;

bool CVehicleSetupGui::bAtHomeStep()
{
    return m_eStep == Home;
}

void CVehicleSetupGui::vResetToHomeStep()
{
    vSetStep(Home);
}

// ---- pages ------------------------------------------------------------------------

void CVehicleSetupGui::vCreateHomePage()
{
    // Only the two length entries get fixed icons. Those for vehicle type and direction depend on
    // the stored values and are set in vUpdateHomePage.
    m_pclHomeButtons = WizardSteps::pclCreateHomeButtons(this, m_pclStack, 4);
    m_pclHomeButtons->vSetButtonIcon(AntHeight, WizardSteps::clGetIcon(PC_ANTENNA_ICON, I_HOME_ICON));
    m_pclHomeButtons->vSetButtonIcon(DistToBoom, WizardSteps::clGetIcon(PC_BOOM_ICON, I_HOME_ICON));
}

void CVehicleSetupGui::vCreateVehicleTypePage()
{
    // The list stays empty until vRetranslate adds the items, so the connections below are in
    // place before the first entry becomes active.
    m_pclVehicleTypePage = new CPickListWidget(m_pclStack, true);
    m_pclStack->addWidget(m_pclVehicleTypePage);
    bool bOkay = static_cast<bool>(connect(m_pclVehicleTypePage, &CPickListWidget::ItemChanged, this,
                                           &CVehicleSetupGui::vVehicleTypeChanged));
    // The connect stands before the && so that it is made even if an earlier one failed; bOkay
    // only gathers the results for the assert.
    bOkay = connect(m_pclVehicleTypePage, &CPickListWidget::IconReleased, this, &CVehicleSetupGui::vShowHelp) && bOkay;
    bOkay = connect(this, &CVehicleSetupGui::SetVehicleType, &OrvaneConfigData::clCfg(),
                    &CValues::vSetAutosteerVehicleType) &&
            bOkay;
    assert(bOkay);
    (void)bOkay;
}

void CVehicleSetupGui::vCreateDirToBoomPage()
{
    m_pclDirToBoomPage = new CPickListWidget(m_pclStack, true);
    m_pclStack->addWidget(m_pclDirToBoomPage);
    bool bOkay = static_cast<bool>(
        connect(m_pclDirToBoomPage, &CPickListWidget::ItemChanged, this, &CVehicleSetupGui::vDirToBoomChanged));
    bOkay = connect(m_pclDirToBoomPage, &CPickListWidget::IconReleased, this, &CVehicleSetupGui::vShowHelp) && bOkay;
    bOkay =
        connect(this, &CVehicleSetupGui::SetAntennaBehind, &OrvaneConfigData::clCfg(), &CValues::vSetAntennaBehind) &&
        bOkay;
    assert(bOkay);
    (void)bOkay;
}

// Shared by the antenna height and boom distance pages. The value and limits are in metres
// whatever the display unit; the two factors convert for display, so 2 m shows as about 6.6 ft. A
// value outside the limits of iSetting starts at the nearest one, without changing the store. Only
// the help icon is connected here; the callers connect ValueChanged to their own slots.
CNumericEntryWidget* CVehicleSetupGui::pclCreateLengthEntry(float fValue, int iSetting, const char* pcIcon)
{
    const float fMinimum = CValues::clGetMinimum(iSetting).fGetFloat();
    const float fMaximum = CValues::clGetMaximum(iSetting).fGetFloat();
    CNumericEntryWidget* pclEntry =
        new CNumericEntryWidget(std::clamp(fValue, fMinimum, fMaximum), fMinimum, fMaximum, 1, DisplayFactors::D_METRES,
                                DisplayFactors::D_FEET_PER_METRE, m_bUseMetric, m_pclStack);
    pclEntry->vSetIcon(WizardSteps::clGetIcon(pcIcon, I_PAGE_ICON));
    m_pclStack->addWidget(pclEntry);
    const bool bOkay =
        static_cast<bool>(connect(pclEntry, &CNumericEntryWidget::IconReleased, this, &CVehicleSetupGui::vShowHelp));
    assert(bOkay);
    (void)bOkay;
    return pclEntry;
}

void CVehicleSetupGui::vCreateDistToBoomPage()
{
    // This page edits the distance alone; which side of the antenna the boom lies on comes from
    // the direction page.
    m_pclDistToBoomPage =
        pclCreateLengthEntry(OrvaneConfigData::clCfg().fGetAntennaOffset(), CValues::I_ANTENNA_OFFSET, PC_BOOM_ICON);
    bool bOkay = static_cast<bool>(connect(m_pclDistToBoomPage, &CNumericEntryWidget::ValueChanged, this,
                                           &CVehicleSetupGui::vDistToBoomChanged));
    bOkay =
        connect(this, &CVehicleSetupGui::SetAntennaOffset, &OrvaneConfigData::clCfg(), &CValues::vSetAntennaOffset) &&
        bOkay;
    assert(bOkay);
    (void)bOkay;
}

void CVehicleSetupGui::vCreateAntHeightPage()
{
    m_pclAntHeightPage = pclCreateLengthEntry(OrvaneConfigData::clCfg().fGetTiltAntennaHeight(),
                                              CValues::I_TILT_ANTENNA_HEIGHT, PC_ANTENNA_ICON);
    bool bOkay = static_cast<bool>(connect(m_pclAntHeightPage, &CNumericEntryWidget::ValueChanged, this,
                                           &CVehicleSetupGui::vAntHeightChanged));
    bOkay = connect(this, &CVehicleSetupGui::SetAntennaHeight, &OrvaneConfigData::clCfg(),
                    &CValues::vSetTiltAntennaHeight) &&
            bOkay;
    assert(bOkay);
    (void)bOkay;
}

void CVehicleSetupGui::vCreateWizardControls()
{
    m_pclStepWidget = WizardSteps::pclCreateWizardControls(this);
}

// Runs at construction and on each change of units as well as for a new language, so it must be
// repeatable: the lists are cleared before they are filled, and the selection is restored from the
// store.
void CVehicleSetupGui::vRetranslate()
{
    const COrvaneConfigData& rclCfg = OrvaneConfigData::clCfg();
    vUpdateHomePage();
    const QIcon clWheeled = WizardSteps::clGetIcon(PC_WHEELED_ICON, I_PAGE_ICON);
    const QIcon clTracked = WizardSteps::clGetIcon(PC_TRACKED_ICON, I_PAGE_ICON);
    const QIcon clArticulated = WizardSteps::clGetIcon(PC_ARTICULATED_ICON, I_PAGE_ICON);
    // A cleared list has no active entry: setting one emits ItemChanged, so
    // the store and the model hear the stored values again (no change there).
    m_pclVehicleTypePage->vClearItems();
    // The last field is the item's id, which ItemChanged reports back and vVehicleTypeChanged
    // casts to EVehicleTypes, so it must be one of that type's enumerators.
    m_pclVehicleTypePage->vAddItem({tr("Vehicle Type"), clTracked, tr("Tracked"), VehicleTracked}, true);
    m_pclVehicleTypePage->vAddItem({tr("Vehicle Type"), clWheeled, tr("FrontWheel"), VehicleFrontWheelSteer}, true);
    m_pclVehicleTypePage->vAddItem({tr("Vehicle Type"), clArticulated, tr("Articulated"), VehicleArticulated}, true);
    m_pclVehicleTypePage->vSetActiveValue(rclCfg.eGetAutosteerVehicleType());

    m_pclDirToBoomPage->vClearItems();
    m_pclDirToBoomPage->vAddItem(
        {tr("Direction to Boom"), WizardSteps::clGetIcon(PC_FORWARD_ICON, I_PAGE_ICON), tr("Forward"), I_BOOM_FORWARD},
        true);
    m_pclDirToBoomPage->vAddItem({tr("Direction to Boom"), WizardSteps::clGetIcon(PC_BACKWARD_ICON, I_PAGE_ICON),
                                  tr("Backward"), I_BOOM_BACKWARD},
                                 true);
    // The stored flag tells where the antenna is, the list where the boom is: an antenna behind
    // the boom means the boom lies forward.
    m_pclDirToBoomPage->vSetActiveValue(rclCfg.bGetAntennaBehind() ? I_BOOM_FORWARD : I_BOOM_BACKWARD);

    m_pclAntHeightPage->vSetTitle(tr("Antenna Height"));
    m_pclAntHeightPage->vSetUnitText(0, tr("m"));
    m_pclAntHeightPage->vSetUnitText(1, tr("ft"));
    m_pclDistToBoomPage->vSetTitle(tr("Boom Distance"));
    m_pclDistToBoomPage->vSetUnitText(0, tr("m"));
    m_pclDistToBoomPage->vSetUnitText(1, tr("ft"));
}

void CVehicleSetupGui::vUpdateHomePage()
{
    const COrvaneConfigData& rclCfg = OrvaneConfigData::clCfg();
    const double dFactor = m_bUseMetric ? DisplayFactors::D_METRES : DisplayFactors::D_FEET_PER_METRE;
    const QString clUnit = m_bUseMetric ? tr("m") : tr("ft");
    // Converts stored metres to the display unit with one decimal and the locale's separator. In
    // feet, 3 m becomes 3 x 3.28 = 9.84 and shows as 9.8 followed by the unit.
    const auto clLength = [&](float fMetres) {
        return QStringLiteral("%L1 ").arg(static_cast<double>(fMetres) * dFactor, 0, 'f', 1) + clUnit;
    };

    switch (rclCfg.eGetAutosteerVehicleType()) {
    case VehicleTracked:
        m_pclHomeButtons->vSetButtonDetail(VehicleType, tr("Tracked"));
        m_pclHomeButtons->vSetButtonIcon(VehicleType, WizardSteps::clGetIcon(PC_TRACKED_ICON, I_HOME_ICON));
        break;
    case VehicleFrontWheelSteer:
        m_pclHomeButtons->vSetButtonDetail(VehicleType, tr("FrontWheel"));
        m_pclHomeButtons->vSetButtonIcon(VehicleType, WizardSteps::clGetIcon(PC_WHEELED_ICON, I_HOME_ICON));
        break;
    // Takes VehicleArticulated and any value without a case of its own, so the entry always has a
    // text and an icon.
    default:
        m_pclHomeButtons->vSetButtonDetail(VehicleType, tr("Articulated"));
        m_pclHomeButtons->vSetButtonIcon(VehicleType, WizardSteps::clGetIcon(PC_ARTICULATED_ICON, I_HOME_ICON));
        break;
    }
    m_pclHomeButtons->vSetButtonDetail(AntHeight, clLength(rclCfg.fGetTiltAntennaHeight()));
    // The same mapping as on the direction page; the two must agree, or the home entry would show
    // the opposite of the selected item.
    const bool bForward = rclCfg.bGetAntennaBehind();
    m_pclHomeButtons->vSetButtonDetail(DirToBoom, bForward ? tr("Forward") : tr("Back"));
    m_pclHomeButtons->vSetButtonIcon(
        DirToBoom, WizardSteps::clGetIcon(bForward ? PC_FORWARD_ICON : PC_BACKWARD_ICON, I_HOME_ICON));
    m_pclHomeButtons->vSetButtonDetail(DistToBoom, clLength(rclCfg.fGetAntennaOffset()));
}

// ---- steps ------------------------------------------------------------------------

void CVehicleSetupGui::vSetStep(int iStep)
{
    assert(iStep < int(EndOfSteps));
    // Without the cast the call would pick this int overload again and recurse without end.
    vSetStep(static_cast<ESteps>(iStep));
}

void CVehicleSetupGui::vSetStep(ESteps eStep)
{
    // Only a real step changes m_eStep. EndOfSteps trips the assert in a debug build; where
    // asserts are off, it and unknown values leave the step alone, and the calls after the switch
    // just redraw the current one.
    switch (eStep) {
    case Home:
        // The pages may have changed the store since the home details were last written.
        vUpdateHomePage();
        m_eStep = Home;
        break;
    case VehicleType:
    case AntHeight:
    case DirToBoom:
    case DistToBoom:
        m_eStep = eStep;
        break;
    case EndOfSteps:
        assert(1 == 0);
        break;
    default:
        break;
    }
    // From here on m_eStep is used, not eStep, so the switch must have settled it first.
    WizardSteps::vShowFooter(*m_pclStepWidget, m_eStep == Home);
    vUpdateStepWidget();
    WizardSteps::vShowPage(*m_pclStack, m_eStep, EndOfSteps);
}

void CVehicleSetupGui::vNextStep()
{
    vProcessInput(Next);
}

void CVehicleSetupGui::vPrevStep()
{
    vProcessInput(Prev);
}

void CVehicleSetupGui::vProcessInput(ESymbols eSymbol)
{
    s_clMachine.vPerform(eSymbol, m_eStep, [this](ESteps eStep) { vSetStep(eStep); });
}

void CVehicleSetupGui::vUpdateStepWidget()
{
    // EndOfSteps - 1 is 4, the number of pages without Home, which matches the steps 1 to 4. The
    // last argument is true only on DistToBoom, where Next returns to Home.
    WizardSteps::vUpdateStepWidget(*m_pclStepWidget, m_eStep, EndOfSteps - 1, m_eStep == DistToBoom);
}

// ---- changes ----------------------------------------------------------------------

void CVehicleSetupGui::vVehicleTypeChanged(int iItemId)
{
    emit SetVehicleType(static_cast<EVehicleTypes>(iItemId));
}

void CVehicleSetupGui::vAntHeightChanged(float fValue)
{
    emit SetAntennaHeight(fValue);
}

void CVehicleSetupGui::vDirToBoomChanged(int iItemId)
{
    // Any id other than I_BOOM_BACKWARD counts as forward. The next line relies on this emit
    // having already run the store's setter, as a direct connection does; a queued one would send
    // the backset with the old direction. With 3 m stored, choosing Backward clears the flag and
    // the backset goes from -3 to 3.
    emit SetAntennaBehind(iItemId != I_BOOM_BACKWARD);
    emit SetBoomBackset(dStoredBoomBackset()); // the store holds the new direction
}

void CVehicleSetupGui::vDistToBoomChanged(float fValue)
{
    // Stored first, for the same reason as in vDirToBoomChanged: with the boom forward, a new
    // distance of 4 is sent as a backset of -4.
    emit SetAntennaOffset(fValue);
    emit SetBoomBackset(dStoredBoomBackset());
}

void CVehicleSetupGui::vSetUseMetric(bool bUseMetric)
{
    // Set before vRetranslate, whose home page update reads it to choose factor and unit. Through
    // vRetranslate, a change of units also activates the stored vehicle type and direction again,
    // which re-sends both.
    m_bUseMetric = bUseMetric;
    m_pclAntHeightPage->vSetUseMetric(bUseMetric);
    m_pclDistToBoomPage->vSetUseMetric(bUseMetric);
    vRetranslate();
}

// ---- help -------------------------------------------------------------------------

QString CVehicleSetupGui::clHelpTitle() const
{
    switch (m_eStep) {
    case VehicleType:
        // The title names the stored vehicle type, so it follows the selection while the page is
        // open. A stored value without a case gives an empty title, unlike the home page, which
        // shows Articulated.
        switch (OrvaneConfigData::clCfg().eGetAutosteerVehicleType()) {
        case VehicleFrontWheelSteer: return tr("Vehicle Type - FrontWheel");
        case VehicleTracked: return tr("Vehicle Type - Tracked");
        case VehicleArticulated: return tr("Vehicle Type - Articulated");
        default: return QString();
        }
    case AntHeight: return tr("GPS Antenna Height");
    case DirToBoom: return tr("Boom Offset Direction");
    case DistToBoom: return tr("Boom Offset Distance");
    default: return QString();
    }
}

QString CVehicleSetupGui::clHelpText() const
{
    switch (m_eStep) {
    case VehicleType:
        return tr("Select the type of vehicle that most closely represents your vehicle.  Options include FrontWheel, "
                  "Articulated, and Tracked.");
    case AntHeight:
        // The sentence is joined from separately translated pieces in a fixed order, so a
        // translation cannot move the unit within it.
        return tr("Measure the height of the antenna from the ground.  Enter the antenna height in ") +
               (m_bUseMetric ? tr("meters") : tr("feet and tenths of feet")) + tr(".");
    case DirToBoom:
        return tr("A backward selection indicates the boom is behind the GPS antenna as the vehicle moves in a forward "
                  "direction. A forward selection indicates the boom is located in front of the GPS antenna as the "
                  "vehicle moves in a forward direction.");
    case DistToBoom:
        // The range is written into the text, 50 m being 50 x 3.28 = 164 ft. The entry takes its
        // limits from I_ANTENNA_OFFSET, so a change of those limits needs a change here too.
        return tr("Defines the distance from the GPS antenna to the boom in ") +
               (m_bUseMetric ? tr("decimal meters") : tr("decimal feet")) + tr(".  The range is ") +
               (m_bUseMetric ? tr("0-50 decimal meters.") : tr("0-164 decimal feet."));
    default: return QString();
    }
}

void CVehicleSetupGui::vShowHelp()
{
    // The blank line is added on every step, the note below it only for antenna height and boom
    // direction.
    QString clText = clHelpText() + QStringLiteral("\n\n");
    if (m_eStep == AntHeight || m_eStep == DirToBoom)
        clText += tr("This setting is required for Rowkeeper and Tilt Sensor operation.");
    CPopupMessage::pclShowHelp(clHelpTitle(), clText);
}

} // namespace VehicleSetupGui
