// The modules' reports as the providers' signals, with all three modules on
// modulesim: switch, tilt, status, turn-rate, disengage and input reports;
// then frames of every length with random bytes from the modules' addresses,
// after which the providers still decode good reports.
#include "providers/AutoSteerProvider.h"
#include "providers/CameraSelector.h"
#include "providers/SwmProvider.h"

#include "ModuleRig.h"

#include <algorithm>
#include <random>

using namespace TestSupport;
using AStrings = std::vector<std::string>;

namespace {

// The providers' report signals as lines.
struct SReports {
    AStrings astr;
    void vConnect()
    {
        auto& rclSteer = AutoSteerProvider::clAutoSteer();
        using AutoSteerProvider::CAutoSteerProvider;
        QObject::connect(&rclSteer, &CAutoSteerProvider::StatusRxd,
                         [this](SkardenProtocol::ULStatusMask ul) { vAdd("Status " + std::to_string(ul)); });
        QObject::connect(&rclSteer, &CAutoSteerProvider::TiltRxd, [this](double dE, double dN) {
            vAdd("Tilt " + std::to_string(dE) + " " + std::to_string(dN));
        });
        QObject::connect(&rclSteer, &CAutoSteerProvider::TurnRateRxd,
                         [this](double d) { vAdd("TurnRate " + std::to_string(d)); });
        QObject::connect(&rclSteer, &CAutoSteerProvider::DisengageInfoRxd, [this](SkardenProtocol::SDisengageInfo st) {
            vAdd("Disengage " + std::to_string(st.sKind) + " " + std::to_string(st.ulCause) + " " +
                 std::to_string(st.cDetail));
        });
        auto& rclSwm = SwmProvider::clSwmProvider();
        QObject::connect(&rclSwm, &SwmProvider::CSwmProvider::BoomStatusRxd,
                         [this](SwitchleadProtocol::UISectionsMask ui) { vAdd("Boom " + std::to_string(ui)); });
        QObject::connect(&rclSwm, &SwmProvider::CSwmProvider::SwitchStatusRxd, [this](bool b0, bool b1) {
            vAdd(std::string("Switch ") + (b0 ? "true " : "false ") + (b1 ? "true" : "false"));
        });
        auto* pclCam = CameraSelector::CCameraSelector::pclGetInstance();
        using CameraSelector::CCameraSelector;
        QObject::connect(pclCam, &CCameraSelector::MaxInputsRxd, [this](int i) { vAdd("MaxInputs " + std::to_string(i)); });
        QObject::connect(pclCam, &CCameraSelector::ActiveInputsRxd,
                         [this](VideoSelectorProtocol::UIActiveInputsMask ui) { vAdd("Active " + std::to_string(ui)); });
        QObject::connect(pclCam, &CCameraSelector::CamerasDetectedRxd,
                         [this](VideoSelectorProtocol::UICamerasDetectedMask ui) { vAdd("Cameras " + std::to_string(ui)); });
    }
    void vAdd(const std::string& str) { astr.push_back(str); }
};

// Makes the three providers and runs the loop until all three probes ended.
bool bAllProbed(int& riProbesEnded)
{
    QObject::connect(&AutoSteerProvider::clAutoSteer(), &AutoSteerProvider::CAutoSteerProvider::HaveDeviceRxd,
                     [&] { ++riProbesEnded; });
    QObject::connect(&SwmProvider::clSwmProvider(), &SwmProvider::CSwmProvider::FinishedPolling,
                     [&] { ++riProbesEnded; });
    QObject::connect(CameraSelector::CCameraSelector::pclGetInstance(),
                     &CameraSelector::CCameraSelector::HaveCameraSelectorRxd, [&] { ++riProbesEnded; });
    return bRunEventsUntil([&] { return riProbesEnded == 3; }, 6000);
}

// Sends a report from a module and runs the loop until n more lines came.
AStrings astrAfter(SReports& rst, const std::string& strCommand, size_t uiLines)
{
    rst.astr.clear();
    EXPECT_EQ(CModuleSim::strCommand(strCommand), "ok") << strCommand;
    bRunEventsUntil([&] { return rst.astr.size() >= uiLines; }, 3000);
    bRunEventsUntil([] { return false; }, uiLines == 0 ? 200 : 30); // nothing more follows
    return rst.astr;
}

} // namespace

TEST(ModuleReports, ReportsBecomeSignalsAndOnlyTheRightOnes)
{
    CModuleRig clRig({"-c", "6", "-s", "steering", "-v"});
    ASSERT_TRUE(clRig.bReady());
    vExpectInChild([&] {
        rclCoreApp();
        int iProbes = 0;
        ASSERT_TRUE(bAllProbed(iProbes));
        bRunEventsUntil([] { return false; }, 200); // late replies of the probes
        SReports st;
        st.vConnect();
        EXPECT_EQ(astrAfter(st, "send cable 0202", 1), (AStrings{"Switch false true"}));
        EXPECT_EQ(astrAfter(st, "send cable 01 0001 63", 0), AStrings{}); // a version: no signal
        EXPECT_EQ(astrAfter(st, "send steer 20 00000102", 1), (AStrings{"Status 258"}));
        // 1.5 m east, then -0.5 m north: the first signal still has the old northing.
        EXPECT_EQ(astrAfter(st, "send steer 21 003EC0C0", 1), (AStrings{"Tilt 1.500000 0.000000"}));
        EXPECT_EQ(astrAfter(st, "send steer 22 003EBFC0", 1), (AStrings{"Tilt 1.500000 -0.500000"}));
        EXPECT_EQ(astrAfter(st, "send steer 27 003EC0C0", 1), (AStrings{"TurnRate 1.500000"}));
        EXPECT_EQ(astrAfter(st, "send steer 39 0001 00000005 FF", 1), (AStrings{"Disengage 1 5 -1"}));
        EXPECT_EQ(astrAfter(st, "send steer 31 003EC0C0", 0), AStrings{}); // a configuration reply
        EXPECT_EQ(astrAfter(st, "send selector 03 05 01 04", 3),
                  (AStrings{"MaxInputs 4", "Active 1", "Cameras 5"}));
        EXPECT_EQ(astrAfter(st, "send selector 01 00 69 62", 0), AStrings{});
        EXPECT_EQ(astrAfter(st, "send selector FD 00 0A", 0), AStrings{});

        // One object and one probe, however often the accessor is called.
        EXPECT_EQ(&SwmProvider::clSwmProvider(), &SwmProvider::clSwmProvider());
        EXPECT_EQ(&AutoSteerProvider::clAutoSteer(), &AutoSteerProvider::clAutoSteer());
        EXPECT_EQ(CameraSelector::CCameraSelector::pclGetInstance(), CameraSelector::CCameraSelector::pclGetInstance());
        bRunEventsUntil([] { return false; }, 100);
        EXPECT_EQ(iProbes, 3);
    });
    const std::string strConsole = clRig.strConsole();
    for (const char* pc : {"Probe for switch lead\n", "Probe for steering control module\n",
                           "Probe for video selector module\n"})
        EXPECT_EQ(strConsole.find(pc), strConsole.rfind(pc)) << pc;
}

TEST(ModuleReports, GarbageFromTheModulesChangesNothingAndTheProvidersKeepWorking)
{
    CModuleRig clRig({"-c", "15", "-s", "tilt", "-v"});
    ASSERT_TRUE(clRig.bReady());
    vExpectInChild([&] {
        rclCoreApp();
        int iProbes = 0;
        ASSERT_TRUE(bAllProbed(iProbes));
        bRunEventsUntil([] { return false; }, 200);
        SReports st;
        st.vConnect();
        CCanTap clTap;
        ASSERT_TRUE(clTap.bConnected());
        std::mt19937 clRandom(27);
        const uint8_t aucSources[] = {0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xD0};
        // Short frames of every code the modules use, then random bytes of every length.
        for (int iCode : {0x00, 0x01, 0x02, 0x03, 0x20, 0x21, 0x22, 0x27, 0x39, 0xFD, 0xFE, 0x31, 0x36, 0x99, 0xFF})
            for (uint8_t ucSource : aucSources)
                ASSERT_TRUE(clTap.bSendFrame(CanIds::uiProprietaryA(0xC0, ucSource), {static_cast<uint8_t>(iCode)}));
        for (int i = 0; i < 300; ++i) {
            std::vector<uint8_t> auc(clRandom() % 9);
            for (uint8_t& uc : auc)
                uc = static_cast<uint8_t>(clRandom());
            if (!auc.empty() && (auc[0] == 0x00 || auc[0] == 0x02 || auc[0] == 0x03 || auc[0] == 0x20))
                auc[0] = 0x99; // only the short frames above carry these codes
            ASSERT_TRUE(clTap.bSendFrame(CanIds::uiProprietaryA(0xC0, aucSources[clRandom() % 7]), auc));
            if (i % 50 == 0)
                bRunEventsUntil([] { return false; }, 20);
        }
        bRunEventsUntil([] { return false; }, 300);
        // A frame too short for its value leaves the value as it was.
        const AStrings astrUnchanged{"Switch false false", "Status 0", "Boom 0", "MaxInputs 1", "Active 0", "Cameras 0"};
        int iUnchanged = 0;
        for (const std::string& str : st.astr) {
            const std::string strName = str.substr(0, str.find(' '));
            if (strName == "Tilt" || strName == "TurnRate" || strName == "Disengage")
                continue; // random frames of these codes carry values
            ++iUnchanged;
            EXPECT_NE(std::find(astrUnchanged.begin(), astrUnchanged.end(), str), astrUnchanged.end()) << str;
        }
        EXPECT_GT(iUnchanged, 0);
        st.astr.clear();
        EXPECT_EQ(astrAfter(st, "send steer 20 00000007", 1), (AStrings{"Status 7"}));
        EXPECT_EQ(astrAfter(st, "send cable 00 050000 000000", 1), (AStrings{"Boom 5"}));
        EXPECT_EQ(astrAfter(st, "send selector 03 03 02 04", 3), (AStrings{"MaxInputs 4", "Active 2", "Cameras 3"}));
    });
}
