// The boom tab's two wizards against real components in one process:
// canmuxd, modulesim playing a 6-section cable, the real cable provider and
// the console's boom-section controller (the model learns of the cable in
// HaveDeviceRxd), the wizards made in the settings view's order. After the probe the model
// drives the stored sections, not the guidance wizard's single one.
#include "console/BoomSectionController.h"
#include "setup/GuidanceSetupGui.h"
#include "setup/SwmSetupGui.h"

#include "SetupRig.h"
#include "StandIns.h"

#include <string>
#include <vector>

using namespace SetupTest;

namespace {

// The probe runs for real here, once, inside the test.
const bool s_bEnvironment = bRegisterEnvironment(false);

class BoomScenario : public CWizardTest {};

} // namespace

TEST_F(BoomScenario, CableFoundByTheRealProviderTheModelDrivesTheStoredSections)
{
    TestSupport::CCanMuxd clMux;
    ASSERT_TRUE(clMux.bReady());
    TestSupport::CModuleSim clCable({"-c", "6"});
    ASSERT_TRUE(clCable.bReady());

    COrvaneConfigData& rclStore = rclCfg();
    rclStore.vSetSwmBoomSections(4);
    rclStore.vSetSwmWidthSection1(3.0f);
    rclStore.vSetSwmWidthSection2(3.0f);
    rclStore.vSetSwmWidthSection3(3.0f);
    rclStore.vSetSwmWidthSection4(2.5f);
    rclStore.vSetSwmOverlap(CSwathManager::I_OVERLAP_100);
    rclStore.vSetSwmDelayOnTime(2.5f);
    rclStore.vSetSwmDelayOffTime(0.5f);
    rclStore.vSetProtectValves(true);
    rclStore.vSetValveProtectionDelay(0.8f);
    rclStore.vSetAbscTestPointMultiplier(0.3);
    rclStore.vSetSwathWidth(12.0f);

    // main's order: the glue's controller after the model, the settings view later.
    CBoomSectionController clController;
    std::vector<std::string> astrReports;
    QObject clReports;
    SwmProvider::CSwmProvider& rclProvider = SwmProvider::clSwmProvider();
    QObject::connect(&rclProvider, &SwmProvider::CSwmProvider::HaveDeviceRxd, &clReports,
                     [&](bool bFound, int iSections) {
                         astrReports.push_back(std::string(bFound ? "found " : "none ") + std::to_string(iSections));
                     });
    QObject::connect(&rclProvider, &SwmProvider::CSwmProvider::FinishedPolling, &clReports,
                     [&] { astrReports.push_back("finished"); });

    SwmSetupGui::CSwmSetupGui clSwm(pclHost());
    GuidanceSetupGui::CGuidanceSetupGui clGuidance(pclHost());
    ASSERT_EQ(rclModel().iGetNumSections(), 1);
    EXPECT_EQ(rclModel().dGetSectionWidth(0), 12.0);

    ASSERT_TRUE(TestSupport::bRunEventsUntil([&] { return !astrReports.empty() && astrReports.back() == "finished"; }));
    EXPECT_EQ(astrReports, (std::vector<std::string>{"found 6", "finished"}));

    EXPECT_TRUE(rclModel().bHaveBoomControl());
    ASSERT_EQ(rclModel().iGetNumSections(), 4);
    EXPECT_EQ(rclModel().clGetSectionWidths(), (CSwathManager::CSpanWidths{3.0f, 3.0f, 3.0f, 2.5f}));
    EXPECT_EQ(rclModel().dGetBoomWidth(), 11.5);
    EXPECT_EQ(rclModel().eGetOverlapMode(), CSwathManager::I_OVERLAP_100);
    EXPECT_EQ(rclModel().dGetDelayOnTime(), 2.5);
    EXPECT_EQ(rclModel().dGetDelayOffTime(), 0.5);
    EXPECT_EQ(rclModel().fGetSwathManagerHeatDelay(), 0.8f);
    EXPECT_EQ(rclModel().dGetEdgeInsetRatio(), static_cast<double>(0.3f));

    // The pages were filled for the cable.
    EXPECT_EQ(clSwm.pclGetNumSectionsList()->iGetCount(), 6);
    EXPECT_EQ(clSwm.pclGetNumSectionsList()->pclGetDetailDisplay()->clGetDetailText(), "4");
    EXPECT_EQ(clSwm.pclGetOverlapList()->pclGetDetailDisplay()->clGetDetailText(), "100%");
    EXPECT_EQ(rclStore.iGetSwmBoomSections(), 4);
}
