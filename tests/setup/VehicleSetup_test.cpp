// The vehicle wizard walked with taps on the offscreen platform: the home
// details in either unit system, the boom backset the model gets, the
// vehicle type list, what settingctl reads back, the steering module
// (modulesim on canmuxd) hearing the type and the antenna height through the
// autosteer viewer, a unit switch, the help texts and the pictures.
#include "setup/VehicleSetupGui.h"

#include "console/AutoSteerViewer.h"
#include "guikit/DetailDisplayWidget.h"
#include "guikit/HomeButtonsWidget.h"

#include "ModuleLog.h"
#include "SetupRig.h"

#include <QSignalSpy>

#include <cstdio>

#include <string>
#include <vector>

using namespace SetupTest;
using VehicleSetupGui::CVehicleSetupGui;

namespace {

// Walks the wizard by taps and checks each choice in up to four places: the page, the stored
// configuration, the model's backset and the frames the steering module hears. Settings are put in
// place before a wizard is made, because it reads them when it is constructed; later changes have
// to reach it while it lives. Both constants here are defined for their initializers, which run
// top to bottom before the tests, so this registration precedes the one that starts the module.
// GoogleTest sets environments up in the order they were registered.
const bool s_bEnvironment = bRegisterEnvironment(false);
::testing::Environment* const s_pclModules =
    ::testing::AddGlobalTestEnvironment(new CModuleEnvironment({"-s", "steering"}));

class VehicleSetup : public CWizardTest {
protected:
    static std::string strHome(const CVehicleSetupGui& rcl, int iEntry)
    {
        return rcl.pclGetHomeButtons()->pclGetEntry(iEntry)->clGetDetailText().toStdString();
    }
    static bool bHomeIcon(const CVehicleSetupGui& rcl, int iEntry, const char* pcName)
    {
        return bSameImage(rcl.pclGetHomeButtons()->pclGetButton(iEntry)->icon(), pcName, 8);
    }
    static std::string strList(const CPickListWidget* pcl)
    {
        return pcl->pclGetDetailDisplay()->clGetDetailText().toStdString();
    }
    static std::string strEntry(const CNumericEntryWidget* pcl)
    {
        return pcl->pclGetDetailDisplay()->clGetDetailText().toStdString();
    }
    // Taps the step widget's forward button, as a user would. From home the first tap leads to the
    // vehicle type, and from the last page a tap leads home again.
    static void vForward(CVehicleSetupGui& rcl, int iTimes = 1)
    {
        for (int i = 0; i < iTimes; ++i)
            vTap(rcl.pclGetStepWidget()->pclGetForwardButton());
    }
};

} // namespace

// Both rows describe the same stored defaults: 12.5 ft is 3.81 m, shown as 3.8 m.
TEST_F(VehicleSetup, HomeDetailsOfTheDefaultsInEitherUnitSystem)
{
    // The four details stand in the order of the wizard's steps: vehicle type, antenna height,
    // direction to the boom, distance to the boom.
    struct SRow {
        bool bMetric;
        const char* apcDetails[4];
    };
    const SRow astRows[] = {
        {false, {"FrontWheel", "12.5 ft", "Back", "0.0 ft"}},
        {true, {"FrontWheel", "3.8 m", "Back", "0.0 m"}},
    };
    for (const SRow& st : astRows) {
        SCOPED_TRACE(st.bMetric ? "metric" : "US");
        // Set before the wizard is made, so this covers the unit read at construction. The switch
        // under a living wizard has its own test.
        rclCfg().vSetMetric(st.bMetric);
        CVehicleSetupGui clWizard(pclHost());
        // Home entries count from 1, like the steps, hence the minus one for the array.
        for (int iEntry = 1; iEntry <= 4; ++iEntry)
            EXPECT_EQ(strHome(clWizard, iEntry), st.apcDetails[iEntry - 1]) << iEntry;
        EXPECT_TRUE(bHomeIcon(clWizard, VehicleSetupGui::VehicleType, ":/images/vehicle_wheeled.svg"));
        EXPECT_TRUE(bHomeIcon(clWizard, VehicleSetupGui::AntHeight, ":/images/antenna_height.svg"));
        EXPECT_TRUE(bHomeIcon(clWizard, VehicleSetupGui::DirToBoom, ":/images/direction_backward.svg"));
        EXPECT_TRUE(bHomeIcon(clWizard, VehicleSetupGui::DistToBoom, ":/images/boom_distance.svg"));
    }
}

// The backset is the stored distance with a sign from the direction: 5 m backward gives 5.0, 5 m
// forward gives -5.0. Forward is stored as the antenna being behind the boom.
TEST_F(VehicleSetup, TheModelsBacksetFollowsTheStoredDirectionAndDistance)
{
    rclCfg().vSetMetric(true);
    rclCfg().vSetAntennaOffset(5.0f);
    // Starts the model from a value that differs from the setting, so that the 5.0 below has to
    // come from the wizard.
    rclModel().vSetBoomBackset(0.0);
    auto pclWizard = pclShowWizard<CVehicleSetupGui>();
    EXPECT_EQ(rclModel().dGetBoomBackset(), 5.0) << "from construction on";

    // An entry on the home page jumps straight to its step, here the third, without passing the
    // first two.
    vTap(pclWizard->pclGetHomeButtons()->pclGetButton(VehicleSetupGui::DirToBoom));
    CPickListWidget* pclDirection = pclWizard->pclGetDirToBoomPage();
    // The page spells out Backward where the home entry says Back.
    EXPECT_EQ(strList(pclDirection), "Backward");
    EXPECT_EQ(strFooter(*pclWizard->pclGetStepWidget()), "3/4 back counter arrow");
    // The steps build on each other and must keep their order. The direction stays Forward from
    // the third step on, which is why the last two backsets are negative.
    struct SStep {
        const char* pcName;
        std::function<void()> fnDo;
        bool bBehind;
        double dBackset;
    };
    // The direction list has two entries and wraps, so either arrow switches to the other one:
    // button 1 leaves Backward, button 0 returns to it, and button 0 once more goes round to
    // Forward.
    const SStep astSteps[] = {
        {"Forward", [&] { vTap(pclDirection->pclGetButton(1)); }, true, -5.0},
        {"Backward", [&] { vTap(pclDirection->pclGetButton(0)); }, false, 5.0},
        {"Forward again", [&] { vTap(pclDirection->pclGetButton(0)); }, true, -5.0},
        {"7.5 m forward", [&] { vForward(*pclWizard); vType(pclWizard->pclGetDistToBoomPage(), "C7.5"); }, true, -7.5},
        // Each value in range is taken as it is typed: 5, then 51 is out of range.
        {"51 m", [&] { vType(pclWizard->pclGetDistToBoomPage(), "C51"); }, true, -5.0},
    };
    for (const SStep& st : astSteps) {
        SCOPED_TRACE(st.pcName);
        st.fnDo();
        EXPECT_EQ(rclCfg().bGetAntennaBehind(), st.bBehind);
        // The comparison is exact. 5.0 and 7.5 have exact float and double forms, so storing the
        // distance as a float loses nothing.
        EXPECT_EQ(rclModel().dGetBoomBackset(), st.dBackset);
    }
    EXPECT_EQ(strFooter(*pclWizard->pclGetStepWidget()), "4/4 back counter flag");
    vForward(*pclWizard);
    EXPECT_TRUE(pclWizard->bAtHomeStep());
    // Back at home, the entries have to show the new choices without the wizard being made again.
    // The 5.0 m is what remained when 51 was refused.
    EXPECT_EQ(strHome(*pclWizard, VehicleSetupGui::DirToBoom), "Forward");
    EXPECT_TRUE(bHomeIcon(*pclWizard, VehicleSetupGui::DirToBoom, ":/images/direction_forward.svg"));
    EXPECT_EQ(strHome(*pclWizard, VehicleSetupGui::DistToBoom), "5.0 m");
}

TEST_F(VehicleSetup, TypeListWrapsAndTheModuleHearsTypeAndHeightReadBackBySettingctl)
{
    rclCfg().vSetMetric(true);
    // Stored before the wizard is made, so that the list opens on its first entry and the first
    // tap down tests the wrap.
    rclCfg().vSetAutosteerVehicleType(VehicleTracked);
    CAutoSteerViewer clViewer;
    // The log is opened before the first tap, so that no type frame is missed.
    TestSupport::CModuleLog clLog;
    auto pclWizard = pclShowWizard<CVehicleSetupGui>();
    vForward(*pclWizard);
    ASSERT_EQ(pclWizard->eGetStep(), VehicleSetupGui::VehicleType);
    EXPECT_EQ(strFooter(*pclWizard->pclGetStepWidget()), "1/4 back counter arrow");
    CPickListWidget* pclTypes = pclWizard->pclGetVehicleTypePage();
    EXPECT_EQ(strList(pclTypes), "Tracked");
    // The list reads Tracked, FrontWheel, Articulated; up is the next entry.
    struct SMove {
        int iArrow; // 0 up, 1 down
        const char* pcShown;
        EVehicleTypes eStored;
    };
    // Each move starts from the entry the previous one left. Between them they cover both wraps
    // and one plain move each way.
    const SMove astMoves[] = {
        {1, "Articulated", VehicleArticulated}, // down from the first wraps to the last
        {0, "Tracked", VehicleTracked},         // up from the last wraps to the first
        {0, "FrontWheel", VehicleFrontWheelSteer},
        {1, "Tracked", VehicleTracked},
    };
    for (const SMove& st : astMoves) {
        SCOPED_TRACE(st.pcShown);
        vTap(pclTypes->pclGetButton(st.iArrow));
        EXPECT_EQ(strList(pclTypes), st.pcShown);
        EXPECT_EQ(rclCfg().eGetAutosteerVehicleType(), st.eStored);
    }
    // Four moves with two frames each make eight. The payload is 46 followed by the type: 03 for
    // Articulated, 02 for Tracked, 01 for FrontWheel.
    ASSERT_TRUE(clLog.bWaitFor("steer", {"46"}, 8));
    EXPECT_EQ(clLog.astrPayloads("steer", {"46"}),
              (std::vector<std::string>{"4603", "4603", "4602", "4602", "4601", "4601", "4602", "4602"}));

    clLog.vMark();
    vForward(*pclWizard);
    EXPECT_EQ(strFooter(*pclWizard->pclGetStepWidget()), "2/4 back counter arrow");
    // C clears the entry to 0, then 2, the point and 5 are typed. The point alone changes no
    // value, so three heights go out.
    vType(pclWizard->pclGetAntHeightPage(), "C2.5");
    EXPECT_EQ(rclCfg().fGetTiltAntennaHeight(), 2.5f);
    // Each height the keypad passed on as it was typed (cleared, 2, 2.5), twice.
    ASSERT_TRUE(clLog.bWaitFor("steer", {"47"}, 6));
    // Builds the expected frames from the same encoder the protocol uses: three heights, each
    // entered twice, give the six waited for above.
    std::vector<std::string> astrHeights;
    for (float fMetres : {0.0f, 2.0f, 2.5f}) {
        // Two characters for 47, eight hex digits and the terminating zero take 11 of the 16
        // bytes.
        char ac[16];
        std::snprintf(ac, sizeof ac, "47%08X", SkardenProtocol::ulEncodeValue(fMetres));
        astrHeights.insert(astrHeights.end(), 2, ac);
    }
    EXPECT_EQ(clLog.astrPayloads("steer", {"47"}), astrHeights);

    vForward(*pclWizard);
    vTap(pclWizard->pclGetDirToBoomPage()->pclGetButton(1)); // Forward
    vForward(*pclWizard);
    vType(pclWizard->pclGetDistToBoomPage(), "C7.5");
    // The listing below is read back from the saved settings, so the save has to succeed first.
    ASSERT_TRUE(rclCfg().bSave());
    auto astListed = astListedSettings();
    EXPECT_EQ(astListed["ID_AUTOSTEER_STEER_TYPE"], "ID_TRACKED");
    EXPECT_EQ(astListed["ID_ANTENNA_POS"], "ID_ANTENNA_POS_BEHIND");
    // The lengths are listed in metres with six decimals, as they were typed under the metric
    // setting.
    EXPECT_EQ(astListed["ID_ANTENNA_OFFSET"], "7.500000");
    EXPECT_EQ(astListed["ID_TILT_ANTENNA_HEIGHT"], "2.500000");

    // Four taps undo the four steps: distance, direction, height, type, home.
    vTap(pclWizard->pclGetStepWidget()->pclGetBackButton());
    vTap(pclWizard->pclGetStepWidget()->pclGetBackButton());
    vTap(pclWizard->pclGetStepWidget()->pclGetBackButton());
    vTap(pclWizard->pclGetStepWidget()->pclGetBackButton());
    EXPECT_TRUE(pclWizard->bAtHomeStep()) << "Prev on the vehicle type page goes home";
    EXPECT_EQ(strFooter(*pclWizard->pclGetStepWidget()), "0/4 - - arrow");
}

// A unit switch changes the display but not the stored metres: 5.0 m reads 16.4 ft (5 / 0.3048 =
// 16.40), and the backset sent again is still 5.0.
TEST_F(VehicleSetup, AUnitSwitchChangesBothEntriesAndHomeAndSendsTheStoredValuesAgain)
{
    rclCfg().vSetMetric(true);
    rclCfg().vSetAntennaOffset(5.0f);
    auto pclWizard = pclShowWizard<CVehicleSetupGui>();
    EXPECT_EQ(strEntry(pclWizard->pclGetAntHeightPage()), "3.8 m");
    EXPECT_EQ(strEntry(pclWizard->pclGetDistToBoomPage()), "5.0 m");
    // The spies are attached after construction, so the counts belong to the unit switch alone.
    QSignalSpy clTypes(pclWizard.get(), &CVehicleSetupGui::SetVehicleType);
    QSignalSpy clBehind(pclWizard.get(), &CVehicleSetupGui::SetAntennaBehind);
    QSignalSpy clBacksets(pclWizard.get(), &CVehicleSetupGui::SetBoomBackset);

    rclCfg().vSetMetric(false);
    EXPECT_EQ(strEntry(pclWizard->pclGetAntHeightPage()), "12.5 ft");
    EXPECT_EQ(strEntry(pclWizard->pclGetDistToBoomPage()), "16.4 ft");
    EXPECT_EQ(strHome(*pclWizard, VehicleSetupGui::AntHeight), "12.5 ft");
    EXPECT_EQ(strHome(*pclWizard, VehicleSetupGui::DistToBoom), "16.4 ft");
    EXPECT_EQ(clTypes.count(), 1);
    EXPECT_EQ(clBehind.count(), 1);
    // An assertion, because the next line indexes the first emission.
    ASSERT_EQ(clBacksets.count(), 1);
    EXPECT_EQ(clBacksets.at(0).at(0).toDouble(), 5.0);
    EXPECT_EQ(rclModel().dGetBoomBackset(), 5.0);
}

// Title and body are compared as one string, joined by a bar. The distance ranges agree between
// the units: 50 m is 164.04 ft, given as 164.
TEST_F(VehicleSetup, HelpTexts)
{
    struct SRow {
        bool bMetric;
        VehicleSetupGui::ESteps eStep;
        const char* pcHelp;
    };
    const SRow astRows[] = {
        {true, VehicleSetupGui::AntHeight,
         "GPS Antenna Height|Measure the height of the antenna from the ground.  Enter the antenna height in meters."
         "\n\nThis setting is required for Rowkeeper and Tilt Sensor operation."},
        {false, VehicleSetupGui::AntHeight,
         "GPS Antenna Height|Measure the height of the antenna from the ground.  Enter the antenna height in feet and "
         "tenths of feet.\n\nThis setting is required for Rowkeeper and Tilt Sensor operation."},
        {false, VehicleSetupGui::DistToBoom,
         "Boom Offset Distance|Defines the distance from the GPS antenna to the boom in decimal feet.  The range is "
         "0-164 decimal feet.\n\n"},
        {true, VehicleSetupGui::DistToBoom,
         "Boom Offset Distance|Defines the distance from the GPS antenna to the boom in decimal meters.  The range is "
         "0-50 decimal meters.\n\n"},
        {true, VehicleSetupGui::DirToBoom,
         "Boom Offset Direction|A backward selection indicates the boom is behind the GPS antenna as the vehicle moves "
         "in a forward direction. A forward selection indicates the boom is located in front of the GPS antenna as the "
         "vehicle moves in a forward direction.\n\nThis setting is required for Rowkeeper and Tilt Sensor operation."},
        {true, VehicleSetupGui::VehicleType,
         "Vehicle Type - FrontWheel|Select the type of vehicle that most closely represents your vehicle.  Options "
         "include FrontWheel, Articulated, and Tracked.\n\n"},
    };
    // One wizard serves all rows, so the help has to follow the unit set later, not the one at
    // construction.
    auto pclWizard = pclShowWizard<CVehicleSetupGui>();
    for (const SRow& st : astRows) {
        SCOPED_TRACE(std::to_string(st.eStep) + (st.bMetric ? " metric" : " US"));
        rclCfg().vSetMetric(st.bMetric);
        vTap(pclWizard->pclGetHomeButtons()->pclGetButton(st.eStep));
        // The help opens from the button of the detail display on the current page, found by type
        // because the page classes differ.
        vTap(pclWizard->pclGetStack()->currentWidget()->findChild<CDetailDisplayWidget*>()->pclGetButton());
        EXPECT_EQ(strShownHelp(), st.pcHelp);
        if (st.eStep == VehicleSetupGui::DistToBoom && st.bMetric)
            vKeepScreenPicture("vehicle_boom_distance_help");
        // The overlay has to be gone before the next row taps a home button. Failing here stops
        // the test instead of letting later rows compare a stale text.
        ASSERT_TRUE(COverlayManager::pclGetInstance()->bCloseShownOverlay());
        pclWizard->vResetToHomeStep();
    }
}

TEST_F(VehicleSetup, PicturesOfEveryPage)
{
    for (GuiHelpers::EScreenType eType : {GuiHelpers::QVga, GuiHelpers::SVga}) {
        // The variant is chosen before the wizard is made, and each variant gets a wizard of its
        // own.
        vUseVariant(eType);
        auto pclWizard = pclShowWizard<CVehicleSetupGui>();
        vKeepPicture(*pclWizard, "vehicle_home");
        // The names follow the steps, since each picture is taken after one more tap forward.
        const char* const apcPages[] = {"vehicle_type", "vehicle_antenna_height", "vehicle_boom_direction",
                                        "vehicle_boom_distance"};
        for (const char* pcPage : apcPages) {
            vForward(*pclWizard);
            vKeepPicture(*pclWizard, pcPage);
        }
    }
}
