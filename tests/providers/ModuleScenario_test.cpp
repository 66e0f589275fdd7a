// The three providers in one console process with all three modules on
// modulesim and canmuxd between them: every module is found while the probes
// run inside one another's event turns; then the commands' frames on the wire,
// compared with canmuxd's record line for line, and the modules' answers as
// signals. A restarted multiplexer brings the reports back.
#include "model/OrvaneConfigData.h"
#include "providers/AutoSteerProvider.h"
#include "providers/CameraSelector.h"
#include "providers/SwmProvider.h"

#include "ModuleRig.h"

#include <cstdio>

using namespace TestSupport;
using AStrings = std::vector<std::string>;

namespace {

// A console frame to the steering module carrying a coded value.
std::string strValueFrame(int iCode, float fValue)
{
    // The value goes out as the four bytes of ulEncodeValue, highest byte first. The 05 in front
    // counts the bytes that carry data, the code and these four, and three 30 bytes fill the rest
    // up to eight.
    const uint32_t ul = SkardenProtocol::ulEncodeValue(fValue);
    char ac[64];
    std::snprintf(ac, sizeof ac, "01 02 18 EF D0 C0 05 %02X %02X %02X %02X %02X 30 30 30", iCode, ul >> 24,
                  (ul >> 16) & 0xFF, (ul >> 8) & 0xFF, ul & 0xFF);
    return ac;
}

// The short form for settings of one byte: 02 counts the code and the value, and six 30 bytes fill
// up. Both arguments must lie in 0 to 255, since %02X sets a least width and cuts nothing off; a
// larger value would shift the text and match no recorded line.
std::string strByteFrame(int iCode, int iValue)
{
    char ac[64];
    std::snprintf(ac, sizeof ac, "01 02 18 EF D0 C0 02 %02X %02X 30 30 30 30 30 30", iCode, iValue);
    return ac;
}

// A command expected in the record as two equal lines, one after the other.
AStrings astrTwice(const std::string& str) { return {str, str}; }

void vAppend(AStrings& rastr, const AStrings& astrMore) { rastr.insert(rastr.end(), astrMore.begin(), astrMore.end()); }

// Stored settings as a console finds them at start-up.
void vStoreTuning()
{
    // A separate store object, so only what bSave writes reaches the shared clCfg, through the
    // bLoad in the test. The values come back in the frames vSendConfig causes, so a change here
    // needs the same change in the wanted list below.
    COrvaneConfigData clStore;
    clStore.vSetAutosteerAggressiveness(40.0f);
    clStore.vSetAutosteerLookahead(2.5f);
    clStore.vSetAutosteerValveGain(30.0f);
    clStore.vSetAutosteerSensitivity(5);
    clStore.vSetAutosteerVehicleType(VehicleTracked);
    clStore.vSetTiltAntennaHeight(2.0f);
    // 200 is 0x00C8 and is expected on the wire as 00 C8 after code 67.
    clStore.vSetAutosteerValveFrequency(200);
    clStore.vSetAutosteerMaxDuty(90.0f);
    clStore.vSetAutosteerMinDutyLeft(10.0f);
    clStore.vSetAutosteerMinDutyRight(12.5f);
    EXPECT_TRUE(clStore.bSave());
}

// Collects each provider's found signal as one line of text, so that three signals with different
// arguments can be counted and compared in one list. The connected lambdas hold this object's
// address, so it has to stay in place while events run.
struct SProbes {
    AStrings astr;
    void vConnect()
    {
        QObject::connect(&AutoSteerProvider::clAutoSteer(), &AutoSteerProvider::CAutoSteerProvider::HaveDeviceRxd,
                         [this](bool b, EDeviceId e) { vAdd("AutoSteer", b, static_cast<int>(e)); });
        QObject::connect(&SwmProvider::clSwmProvider(), &SwmProvider::CSwmProvider::HaveDeviceRxd,
                         [this](bool b, int i) { vAdd("Swm", b, i); });
        // This signal carries no number, so 0 stands in its place and the three texts are left
        // unused.
        QObject::connect(CameraSelector::CCameraSelector::pclGetInstance(),
                         &CameraSelector::CCameraSelector::HaveCameraSelectorRxd,
                         [this](bool b, CTString&, CTString&, CTString&) { vAdd("Camera", b, 0); });
    }
    void vAdd(const char* pc, bool b, int i) { astr.push_back(std::string(pc) + (b ? " true " : " false ") + std::to_string(i)); }
};

// The condition never holds, so events are run for the whole time given.
void vSettle(int iMs) { bRunEventsUntil([] { return false; }, iMs); }

} // namespace

TEST(ModuleScenario, AllModulesFoundThenCommandsOnTheWireAndAnswersAsSignals)
{
    CModuleRig clRig({"-c", "6", "-s", "steering", "-v"});
    ASSERT_TRUE(clRig.bReady());
    // The providers run in a process of their own, while the rig and its record stay with the
    // parent. Variables changed in the child do not come back; only its exit status and its
    // printed text do.
    const SChildResult stChild = stRunInChild([&] {
        // An ASSERT leaves its function with a plain return, which a lambda returning int does not
        // allow. The inner lambda returns nothing, so a failed ASSERT ends the scenario there and
        // the outer one still turns it into exit status 1.
        [&] {
        rclCoreApp();
        vStoreTuning();
        // Loaded before vConnect first reaches the providers, so they find the stored settings
        // from their start.
        ASSERT_TRUE(OrvaneConfigData::clCfg().bLoad());
        SProbes stProbes;
        stProbes.vConnect();
        ASSERT_TRUE(bRunEventsUntil([&] { return stProbes.astr.size() == 3; }, 6000));
        // The modules answer in no fixed order, so the lines are sorted before they are compared.
        std::sort(stProbes.astr.begin(), stProbes.astr.end());
        EXPECT_EQ(stProbes.astr, (AStrings{"AutoSteer true 1", "Camera true 0", "Swm true 6"}));
        vSettle(300); // answers to the probes' last requests
        // Tells the parent how many recorded lines belong to the probes. An answer arriving after
        // this count would stand in front of the commands and shift the whole comparison.
        std::printf("mark %zu\n", CModuleRig::astrLines(clRig.strBusRecord()).size());

        AutoSteerProvider::CAutoSteerProvider& rclSteer = AutoSteerProvider::clAutoSteer();
        rclSteer.vSendEngageOkay(true);
        rclSteer.vSendXtrack(1.5f);
        // 70000 does not fit in 16 bits. The frame expected below carries the low 16 bits: 70000 -
        // 65536 = 4464 = 0x1170, sent as 11 70.
        rclSteer.vSendValveFrequency(70000);
        // Sends the stored tuning in the order of the wanted list: codes 41, 40, 42, 45, 46, 47,
        // 67, 68, 6A and 6B, each frame twice.
        rclSteer.vSendConfig();

        SwmProvider::CSwmProvider& rclSwm = SwmProvider::clSwmProvider();
        AStrings astrBoom;
        // Connected before the mask is sent, so the answer cannot be missed.
        QObject::connect(&rclSwm, &SwmProvider::CSwmProvider::BoomStatusRxd,
                         [&](SwitchleadProtocol::UISectionsMask ui) { astrBoom.push_back(std::to_string(ui)); });
        // 0x15 has bits 0, 2 and 4 set; the signal and the cable's property give it in decimal, as
        // 21.
        rclSwm.m_clSwitchlead.vSetBoomSections(0x15);
        ASSERT_TRUE(bRunEventsUntil([&] { return !astrBoom.empty(); }, 3000));
        EXPECT_EQ(astrBoom, (AStrings{"21"}));

        CameraSelector::CCameraSelector* pclCam = CameraSelector::CCameraSelector::pclGetInstance();
        AStrings astrActive;
        QObject::connect(pclCam, &CameraSelector::CCameraSelector::ActiveInputsRxd,
                         [&](VideoSelectorProtocol::UIActiveInputsMask ui) { astrActive.push_back(std::to_string(ui)); });
        // The simulated selector reports its input status; the third byte, 01, comes out of the
        // provider as the mask "1". After the next input is chosen the same place holds 02.
        EXPECT_EQ(CModuleSim::strCommand("send selector 03 07 01 04"), "ok");
        ASSERT_TRUE(bRunEventsUntil([&] { return astrActive.size() == 1; }, 3000));
        // Called by its name through the meta object; the result is false if no such method is
        // found.
        ASSERT_TRUE(QMetaObject::invokeMethod(pclCam, "vSelectNextInput"));
        ASSERT_TRUE(bRunEventsUntil([&] { return astrActive.size() == 2; }, 3000));
        EXPECT_EQ(astrActive, (AStrings{"1", "2"}));
        // The last wanted line is the acknowledgement of the second status, which needs time to
        // reach the record before the child ends.
        vSettle(200);
        }();
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    // This check has to come before the search for the mark: status 0 means that no ASSERT ended
    // the scenario early, so the mark was printed.
    ASSERT_EQ(stChild.iExitStatus, 0) << stChild.strOut << stChild.strErr;
    size_t uiMark = 0; // the record's lines before the commands, as the child saw them
    ASSERT_EQ(std::sscanf(stChild.strOut.c_str() + stChild.strOut.find("mark "), "mark %zu", &uiMark), 1);
    AStrings astrWant = astrTwice("01 02 18 EF D0 C0 02 14 01 30 30 30 30 30 30");
    // The cross-track value is the one steering command here that is sent once and not twice.
    astrWant.push_back(strValueFrame(0x13, 1.5f));
    vAppend(astrWant, astrTwice("01 02 18 EF D0 C0 03 67 11 70 30 30 30 30 30"));
    vAppend(astrWant, astrTwice(strValueFrame(0x41, 40.0f)));
    vAppend(astrWant, astrTwice(strValueFrame(0x40, 2.5f)));
    vAppend(astrWant, astrTwice(strValueFrame(0x42, 30.0f)));
    vAppend(astrWant, astrTwice(strByteFrame(0x45, 5)));
    vAppend(astrWant, astrTwice(strByteFrame(0x46, 2)));
    vAppend(astrWant, astrTwice(strValueFrame(0x47, 2.0f)));
    vAppend(astrWant, astrTwice("01 02 18 EF D0 C0 03 67 00 C8 30 30 30 30 30"));
    vAppend(astrWant, astrTwice(strValueFrame(0x68, 90.0f)));
    vAppend(astrWant, astrTwice(strValueFrame(0x6A, 10.0f)));
    vAppend(astrWant, astrTwice(strValueFrame(0x6B, 12.5f)));
    // Cable and selector frames from both directions, each once. Their order is fixed because the
    // child waits for every answer before it gives the next command.
    vAppend(astrWant, {
                          "01 02 18 EF FF C0 04 00 15 00 00 30 30 30 30", // the section mask
                          "01 02 18 EF C0 B0 07 00 15 00 00 00 00 00 30", // applied and reported
                          "01 02 18 EF C0 B5 04 03 07 01 04 30 30 30 30", // input status
                          "01 02 18 EF B5 C0 03 FE 03 00 30 30 30 30 30", // acknowledged
                          "01 02 18 EF B5 C0 06 04 02 00 00 00 00 30 30", // the next input
                          "01 02 18 EF C0 B5 03 FE 04 00 30 30 30 30 30", // acknowledged
                          "01 02 18 EF C0 B5 04 03 07 02 04 30 30 30 30", // the new input status
                          "01 02 18 EF B5 C0 03 FE 03 00 30 30 30 30 30", // acknowledged
                      });
    const AStrings astrAll = CModuleRig::astrLines(clRig.strBusRecord());
    ASSERT_GT(uiMark, 0u);
    // Keeps the iterator below inside the list; a mark beyond the end would make the range
    // invalid.
    ASSERT_LE(uiMark, astrAll.size());
    EXPECT_EQ(AStrings(astrAll.begin() + static_cast<long>(uiMark), astrAll.end()), astrWant);
    // The cable applied the mask it was sent.
    EXPECT_EQ(CModuleSim::strCommand("get cable.sections"), "ok 21");
}

// Parent and child take turns: the child reports that the module is found and stops at the gate,
// the parent restarts the multiplexer and opens the gate, and only then does the child wait for
// reports. The child's exit status names the step that failed: 2 for no module, 3 for no report, 4
// for a wrong value.
TEST(ModuleScenario, ReportsReachTheProvidersAgainAfterTheMultiplexerRestarts)
{
    CModuleRig clRig({"-s", "steering"});
    ASSERT_TRUE(clRig.bReady());
    CGate clRestarted;
    CChild clChild([&] {
        rclCoreApp();
        AutoSteerProvider::CAutoSteerProvider& rcl = AutoSteerProvider::clAutoSteer();
        bool bFound = false;
        AStrings astr;
        QObject::connect(&rcl, &AutoSteerProvider::CAutoSteerProvider::HaveDeviceRxd, [&](bool b) { bFound = b; });
        QObject::connect(&rcl, &AutoSteerProvider::CAutoSteerProvider::StatusRxd,
                         [&](SkardenProtocol::ULStatusMask ul) { astr.push_back(std::to_string(ul)); });
        if (!bRunEventsUntil([&] { return bFound; }, 3000))
            return 2;
        std::printf("found\n");
        // Output to a pipe is buffered in full, so without the flush the parent would wait for
        // "found" while the child waits at the gate.
        std::fflush(stdout);
        clRestarted.bWait();
        // Reports are sent every 100 ms from now on; within 2 s they arrive again.
        if (!bRunEventsUntil([&] { return !astr.empty(); }, 2000))
            return 3;
        return astr.front() == "9" ? 0 : 4;
    });
    ASSERT_TRUE(clChild.bWaitForOutput("found"));
    ASSERT_TRUE(clRig.bRestartMux());
    clRestarted.bOpen();
    // The sending goes on for 2.5 s, longer than the 2 s the child waits, so the reports do not
    // stop while it still listens.
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
    while (std::chrono::steady_clock::now() < tEnd && ::waitpid(-1, nullptr, WNOHANG) >= 0) {
        // Sent again in every round, so a report that finds the child not yet connected is
        // followed by another. The mask 9 is what the child compares with.
        CModuleSim::strCommand("send steer 20 00000009");
        ::usleep(100000);
    }
    const SChildResult st = clChild.stWait();
    EXPECT_EQ(st.iExitStatus, 0) << st.strOut << st.strErr;
}
