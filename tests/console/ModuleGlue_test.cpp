// The glue between the model and the modules, with the real providers on
// canmuxd and modulesim: the cab switch's rules on the kit's time source, the
// cable, the implement input and the steering module's reports into the
// model, and what goes out on the wire (section masks, switch status, engage
// permission, curvature, settings), read in modulesim's record. Every case
// runs in a forked child, since the providers probe once per process.
#include "console/AutoSteerController.h"
#include "console/AutoSteerViewer.h"
#include "console/BoomSectionController.h"
#include "console/BoomSectionViewer.h"
#include "console/ImplementStatusController.h"
#include "guikit/Countdown.h"
#include "guikit/FormWidget.h"
#include "guikit/ManualTimeSource.h"
#include "guikit/PopupMessage.h"
#include "model/OrvaneConfigData.h"
#include "model/SpeedMinima.h"
#include "notifiers/PowerNotifier.h"

#include "ConsoleModelRig.h"
#include "GlueRig.h"
#include "GuidanceDrive.h"
#include "UtmFrame.h"

#include <cstdio>
#include <functional>

using namespace TestSupport;
using namespace GlueTest;
using AStrings = std::vector<std::string>;

namespace {

::testing::Environment* const s_pclStandIns = ::testing::AddGlobalTestEnvironment(new CGlueStandIns(false));
::testing::Environment* const s_pclFrame = ::testing::AddGlobalTestEnvironment(new CUtmFrame(50.0, 8.5));

constexpr double E0 = 464000.0, N0 = 5539000.0;
constexpr int I_START_MS = 9 * 3600 * 1000;
constexpr double D_DEGREES_PER_RADIAN = 57.29577951308232;

const CSwathManager::CSpanWidths CL_SIX_SECTIONS{3.0f, 3.0f, 3.0f, 3.0f, 3.0f, 3.0f};

// The cable's section mask frame: message 0, then the mask's low three bytes.
std::string strValueFrame(int iCode, float fValue)
{
    char ac[16];
    std::snprintf(ac, sizeof ac, "%02X%08X", iCode, SkardenProtocol::ulEncodeValue(fValue));
    return ac;
}

// The curvature frame (1/km): 0.25 per step from -8032, big-endian.
std::string strCurvatureFrame(double dCurvature)
{
    char ac[16];
    std::snprintf(ac, sizeof ac, "66%04X",
                  static_cast<unsigned>((static_cast<float>(dCurvature) + 8032.0f) * 4.0f + 0.5f) & 0xFFFFu);
    return ac;
}

// The engage permissions ("1400" / "1401", each sent twice) as F and T per
// pair; "?" where a pair does not match.
std::string strEngage(const AStrings& astrFrames)
{
    std::string str;
    for (size_t i = 0; i < astrFrames.size(); i += 2) {
        if (i + 1 >= astrFrames.size() || astrFrames[i] != astrFrames[i + 1])
            str += '?';
        else
            str += astrFrames[i] == "1401" ? 'T' : astrFrames[i] == "1400" ? 'F' : '?';
    }
    return str;
}

// Lets the loop run a while, so that a frame that should not come can.
void vSettle(int iMs = 150) { bRunEventsUntil([] { return false; }, iMs); }

// Fixes eastwards along y = 0 at a steady speed, each one a handled fix.
class CHandledFixes {
public:
    explicit CHandledFixes(COrvaneModel& rclModel, double dSpeed = 2.0)
        : m_rclModel(rclModel), m_clDrive(rclModel, 10.0, I_START_MS), m_dSpeed(dSpeed)
    {
    }
    // iFixes fixes into the model; bHandled: each also as the console's handled fix.
    void vRun(int iFixes, bool bHandled = true)
    {
        for (int i = 0; i < iFixes; ++i) {
            m_rclModel.vNewVelocity(m_dSpeed, 0.1);
            m_clDrive.vFixOnly(xy(E0 + m_dX, N0));
            m_dX += m_dSpeed * 0.1;
            if (bHandled)
                emit m_rclModel.PositionHandled();
        }
    }
    // An A-B line along the drive, marked over 30 m.
    void vMarkLine()
    {
        vRun(5, false);
        m_rclModel.vStartAB();
        vRun(150, false);
        m_rclModel.vFinishAB();
    }

private:
    COrvaneModel& m_rclModel;
    CModelDrive m_clDrive;
    double m_dSpeed;
    double m_dX = 0.0;
};

} // namespace

TEST(ModuleGlue, CabSwitchRulesOnTheKitsTimeSource)
{
    vExpectInChild([] {
        rclWidgetApp();
        CManualTimeSource clTime;
        ASSERT_TRUE(bProbeModules());
        vHoldGpsLossCheck();
        // Steps: P press, R release, A<ms> time passes, =<mode> the mode now,
        // B the cable becomes known (boom control), L the GGA stream is lost.
        struct SCase {
            const char* pcName;
            int iStartMode;
            bool bBoomControl;
            const char* pcSteps;
        };
        const SCase astCases[] = {
            {"a short press toggles automatic control", 0, true, "P A999 R =1 P A10 R =0"},
            {"held 1000 ms all on until the release", 1, true, "P A999 =1 A1 =2 A5000 =2 R =1"},
            {"a short press in mode 2 keeps it", 2, true, "P A100 R =2"},
            {"repeated reports change nothing", 1, true, "P A600 P A400 =2 R =1 R =1"},
            {"reports before the cable is known are not remembered", 0, false, "P A1000 =0 B R =0 P R =1"},
            // The loss voids the press: neither its timer nor its release acts.
            {"GGA lost while held", 1, true, "P A500 L =0 A1000 =0 R =0 P A100 R =1"},
            {"GGA lost without a cable", 1, false, "L =1"},
        };
        for (const SCase& st : astCases) {
            SCOPED_TRACE(st.pcName);
            CConsoleModelRig clRig;
            COrvaneModel& rclModel = clRig.rclModel();
            rclModel.vSetSwmMode(static_cast<CModel::ESWMMode>(st.iStartMode));
            if (st.bBoomControl)
                rclModel.vSetHaveBoomControl(true);
            CBoomSectionController clController;
            std::istringstream clSteps(st.pcSteps);
            for (std::string strStep; clSteps >> strStep;) {
                SCOPED_TRACE(strStep);
                const int iArg = strStep.size() > 1 ? std::stoi(strStep.substr(1)) : 0;
                switch (strStep[0]) {
                case 'P': clController.vHandleSwitchStatusRxd(true, false); break;
                case 'R': clController.vHandleSwitchStatusRxd(false, true); break;
                case 'A': clTime.vAdvanceMs(iArg); break;
                case 'B': rclModel.vSetHaveBoomControl(true); break;
                case 'L': emit GPSNotifier::clGPSNotifier().LostGGA(); break;
                case '=': EXPECT_EQ(rclModel.eGetSwmMode(), iArg); break;
                default: ADD_FAILURE() << "bad step";
                }
            }
            EXPECT_FALSE(clController.clAllOnTimer().bIsActive());
        }
    });
}

TEST(ModuleGlue, CableAndImplementReportsReachTheModel)
{
    vExpectInChild([] {
        rclWidgetApp();
        ASSERT_TRUE(bProbeModules());
        CConsoleModelRig clRig;
        COrvaneModel& rclModel = clRig.rclModel();
        clSignaller().vSetBoomSections(CL_SIX_SECTIONS);
        CBoomSectionController clController;
        CImplementStatusController clImplement;

        // Without a cable the implement input is the spray status of section 1.
        using Orvane::ImplementStatus::I_IMPLEMENT_ACTIVE;
        using Orvane::ImplementStatus::I_IMPLEMENT_INACTIVE;
        clImplement.vHandleStateRxd(I_IMPLEMENT_ACTIVE);
        EXPECT_EQ(rclModel.uiGetCurrentSprayStatus(), 1u);
        clImplement.vHandleStateRxd(I_IMPLEMENT_INACTIVE);
        EXPECT_EQ(rclModel.uiGetCurrentSprayStatus(), 0u);
        clController.vHandleBoomStatusRxd(0x3F); // no cable yet: ignored
        EXPECT_EQ(rclModel.uiGetCurrentSprayStatus(), 0u);

        // A cable not found changes nothing; a found one sets boom control and its count.
        clController.vHandleHaveDeviceRxd(false, 15);
        EXPECT_FALSE(rclModel.bHaveBoomControl());
        EXPECT_EQ(rclModel.iGetMaxSections(), 1);
        for (int iSections : {15, 6}) {
            clController.vHandleHaveDeviceRxd(true, iSections);
            EXPECT_TRUE(rclModel.bHaveBoomControl());
            EXPECT_EQ(rclModel.iGetMaxSections(), iSections);
        }
        clController.vHandleBoomStatusRxd(0xFF); // only the real sections count
        EXPECT_EQ(rclModel.uiGetCurrentSprayStatus(), 0x3Fu);
        clImplement.vHandleStateRxd(I_IMPLEMENT_INACTIVE); // with a cable the input is ignored
        EXPECT_EQ(rclModel.uiGetCurrentSprayStatus(), 0x3Fu);
    });
}

TEST(ModuleGlue, TheProbeBringsTheCablesLastReportsAndATiltModuleOnlyItsSensor)
{
    // The cable's reports came before its probe ended: the detection takes them over.
    vExpectInChild([] {
        rclWidgetApp();
        CManualTimeSource clTime;
        CConsoleModelRig clRig;
        COrvaneModel& rclModel = clRig.rclModel();
        clSignaller().vSetBoomSections(CL_SIX_SECTIONS);
        rclModel.vSetSwmMode(CModel::I_SWM_MODE_AUTO);
        CBoomSectionController clController;
        ASSERT_EQ(CModuleSim::strCommand("send cable 00 050000 000000"), "ok");
        ASSERT_EQ(CModuleSim::strCommand("send cable 02 01"), "ok");
        bool bCable = false;
        ASSERT_TRUE(bProbeModules(&bCable));
        ASSERT_TRUE(bCable);
        EXPECT_TRUE(rclModel.bHaveBoomControl());
        EXPECT_EQ(rclModel.iGetMaxSections(), 6);
        EXPECT_EQ(rclModel.uiGetCurrentSprayStatus(), 5u);
        // The switch was reported held: all on after 1000 ms, back at the release.
        EXPECT_TRUE(clController.clAllOnTimer().bIsActive());
        clTime.vAdvanceMs(1000);
        EXPECT_EQ(rclModel.eGetSwmMode(), CModel::I_SWM_MODE_ON);
        ASSERT_EQ(CModuleSim::strCommand("send cable 02 00"), "ok");
        ASSERT_TRUE(bRunEventsUntil([&] { return rclModel.eGetSwmMode() == CModel::I_SWM_MODE_AUTO; }));
    });

    ASSERT_EQ(CModuleSim::strCommand("set steer.id 2"), "ok");
    vExpectInChild([] {
        rclWidgetApp();
        CConsoleModelRig clRig;
        COrvaneModel& rclModel = clRig.rclModel();
        rclModel.vNewVelocity(1.0, 0.1);
        CAutoSteerController clController;
        ASSERT_EQ(CModuleSim::strCommand("send steer 21 003EC0C0"), "ok"); // 1.5 m east
        bool bSteering = false;
        ASSERT_TRUE(bProbeModules(nullptr, &bSteering));
        ASSERT_TRUE(bSteering);
        EXPECT_EQ(AutoSteerProvider::clAutoSteer().eGetDeviceId(), I_DEVICE_TILT);
        EXPECT_FALSE(rclModel.bHaveAutoSteer());
        EXPECT_TRUE(rclModel.bHaveTiltSensor());
        double dEast = 0.0, dNorth = 0.0;
        rclModel.vGetTilt(&dEast, &dNorth);
        EXPECT_EQ(dEast, 1.5);
        EXPECT_EQ(dNorth, 0.0);
    });
    ASSERT_EQ(CModuleSim::strCommand("set steer.id 1"), "ok");
}

TEST(ModuleGlue, SectionMasksAndSwitchStatusOnTheWire)
{
    vExpectInChild([] {
        rclWidgetApp();
        ASSERT_TRUE(bProbeModules());
        vHoldGpsLossCheck();
        CConsoleModelRig clRig;
        COrvaneModel& rclModel = clRig.rclModel();
        clSignaller().vSetBoomSections(CL_SIX_SECTIONS);
        CBoomSectionController clController;
        CBoomSectionViewer clViewer;
        CModuleLog clLog;
        const std::vector<std::string> astrCable{"00", "02"};

        // The cable appears: the switch status of the mode, then the desired mask.
        clController.vHandleHaveDeviceRxd(true, 6);
        // Each mode change: the switch status.
        for (CModel::ESWMMode e : {CModel::I_SWM_MODE_ON, CModel::I_SWM_MODE_AUTO})
            rclModel.vSetSwmMode(e);
        ASSERT_TRUE(clLog.bWaitFor("cable", astrCable, 4));
        EXPECT_EQ(clLog.astrPayloads("cable", astrCable), (AStrings{"0200", "00000000", "0201", "0201"}));

        // Every handled fix sends the desired mask, changed or not.
        clLog.vMark();
        CHandledFixes clFixes(rclModel, 3.0);
        AStrings astrWant;
        const QMetaObject::Connection clWatch =
            QObject::connect(&clSignaller(), &OrvaneSignaller::CSignaller::PositionHandled, [&](CModel& rcl) {
                astrWant.push_back(strMaskFrame(rcl.uiGetDesiredSectionStatus()));
            });
        clFixes.vRun(40);
        ASSERT_TRUE(clLog.bWaitFor("cable", astrCable, 40));
        EXPECT_EQ(clLog.astrPayloads("cable", astrCable), astrWant);
        EXPECT_EQ(astrWant.back(), "003F0000");
        QObject::disconnect(clWatch);

        // Below the ABSC speed minimum the mask is 0, all on or not.
        clLog.vMark();
        rclModel.vSetSwmMode(CModel::I_SWM_MODE_ON);
        vSetAbscSpeedMin(3.5);
        clFixes.vRun(3);
        vSetAbscSpeedMin(3.0); // at the minimum it is the desired mask again
        clFixes.vRun(1);
        ASSERT_TRUE(clLog.bWaitFor("cable", astrCable, 5));
        EXPECT_EQ(clLog.astrPayloads("cable", astrCable),
                  (AStrings{"0201", "00000000", "00000000", "00000000", "003F0000"}));

        // The GGA stream lost: mode 0, then switch status 0 before the mask 0.
        clLog.vMark();
        emit GPSNotifier::clGPSNotifier().LostGGA();
        EXPECT_EQ(rclModel.eGetSwmMode(), CModel::I_SWM_MODE_OFF);
        ASSERT_TRUE(clLog.bWaitFor("cable", astrCable, 3));
        vSettle();
        // The first is the mode change's own.
        EXPECT_EQ(clLog.astrPayloads("cable", astrCable), (AStrings{"0200", "0200", "00000000"}));
    });
}

TEST(ModuleGlue, SteeringModuleReportsIntoTheModel)
{
    vExpectInChild([] {
        rclWidgetApp();
        CPopupScreen clScreen;
        ASSERT_TRUE(bProbeModules());
        vHoldGpsLossCheck();
        CAutoSteerController clController;
        CAutoSteerViewer clViewer;
        COrvaneConfigData& rclCfg = OrvaneConfigData::clCfg();
        rclCfg.vSetLookAhead(3.5f);

        {
            SCOPED_TRACE("which module answered");
            struct SCase {
                bool bDetected;
                EDeviceId eDevice;
                bool bAutoSteer, bTilt;
            };
            const SCase astCases[] = {{true, I_DEVICE_STEERING, true, true},
                                      {true, I_DEVICE_TILT, false, true},
                                      {true, I_DEVICE_NONE, false, false},
                                      {false, I_DEVICE_STEERING, false, false}};
            for (const SCase& st : astCases) {
                CConsoleModelRig clRig;
                clController.vHaveDeviceChanged(st.bDetected, st.eDevice);
                EXPECT_EQ(clRig.rclModel().bHaveAutoSteer(), st.bAutoSteer) << st.eDevice;
                EXPECT_EQ(clRig.rclModel().bHaveTiltSensor(), st.bTilt) << st.eDevice;
            }
        }
        {
            SCOPED_TRACE("a tilt module: only tilt at speed counts");
            CConsoleModelRig clRig;
            COrvaneModel& rclModel = clRig.rclModel();
            clController.vHaveDeviceChanged(true, I_DEVICE_TILT);
            rclModel.vNewVelocity(0.4, 0.1);
            clController.vHandleTiltRxd(1.0, 2.0); // below one mile per hour
            clController.vHandleStatusRxd(0x01);
            SkardenProtocol::SDisengageInfo stInfo;
            stInfo.sKind = 3;
            stInfo.ulCause = 1;
            clController.vHandleDisengageInfoRxd(stInfo);
            vSettle(); // the frames of the cases before
            CModuleLog clLog;
            clViewer.vSendPeriodicInfo();
            double dEast = -1.0, dNorth = -1.0;
            rclModel.vGetTilt(&dEast, &dNorth);
            EXPECT_EQ(dEast, 0.0);
            EXPECT_EQ(dNorth, 0.0);
            rclModel.vNewVelocity(0.45, 0.1);
            clController.vHandleTiltRxd(1.0, 2.0);
            rclModel.vGetTilt(&dEast, &dNorth);
            EXPECT_EQ(dEast, 1.0);
            EXPECT_EQ(dNorth, 2.0);
            EXPECT_EQ(rclModel.ulGetAutoSteerStatus(), 0u);
            EXPECT_EQ(rclModel.stGetAutoSteerDisengageInfo().sKind, 0);
            vSettle();
            EXPECT_EQ(clLog.astrPayloads("steer"), AStrings{});
        }
        {
            SCOPED_TRACE("status, look-ahead, disengage records and turn rate");
            CConsoleModelRig clRig;
            COrvaneModel& rclModel = clRig.rclModel();
            clController.vHaveDeviceChanged(true, I_DEVICE_STEERING);
            clController.vHandleStatusRxd(0x21); // engaged, reversing
            EXPECT_EQ(rclModel.ulGetAutoSteerStatus(), 0x01u);
            EXPECT_EQ(rclModel.dGetLookAhead(), 0.0);
            clController.vHandleStatusRxd(0x02);
            EXPECT_EQ(rclModel.dGetLookAhead(), 3.5);
            SkardenProtocol::SDisengageInfo stInfo;
            stInfo.sKind = 4;
            stInfo.ulCause = 0x0C;
            clController.vHandleDisengageInfoRxd(stInfo);
            EXPECT_TRUE(rclModel.stGetAutoSteerDisengageInfo() == stInfo);
            clController.vHandleTurnRateRxd(10.0);
            EXPECT_EQ(rclModel.dGetAutoSteerTurnRate(), 0.17453292519943295);
        }
        {
            SCOPED_TRACE("an unsafe turn rate while engaged");
            CConsoleModelRig clRig;
            COrvaneModel& rclModel = clRig.rclModel();
            clController.vHaveDeviceChanged(true, I_DEVICE_STEERING);
            rclModel.vNewVelocity(5.0, 0.1);
            vSettle(); // the configuration the module's appearance sent
            CModuleLog clLog;
            clController.vHandleTurnRateRxd(0.5 * D_DEGREES_PER_RADIAN); // not engaged: no check
            clController.vHandleStatusRxd(0x01);
            clController.vHandleTurnRateRxd(0.29 * D_DEGREES_PER_RADIAN); // 0.148 g
            vSettle();
            EXPECT_EQ(clLog.astrPayloads("steer"), AStrings{});
            EXPECT_EQ(CPopupScreen::pclShown(), nullptr);
            clController.vHandleTurnRateRxd(0.3 * D_DEGREES_PER_RADIAN); // 0.153 g
            auto* pclPopup = dynamic_cast<CPopupMessage*>(CPopupScreen::pclShown());
            ASSERT_NE(pclPopup, nullptr);
            EXPECT_EQ(pclPopup->pclGetFormWidget()->clGetTitle(), QString("Row Keeper Disengage"));
            EXPECT_EQ(pclPopup->pclGetFormWidget()->clGetText(), QString("Unsafe Turn-Rate Caused Disengage"));
            EXPECT_EQ(pclPopup->fGetShowTime(), 2.5f);
            EXPECT_EQ(pclPopup->fGetShowTimeOthersWaiting(), 1.0f);
            EXPECT_EQ(pclPopup->fGetQueueTime(), 8.0f);
            EXPECT_EQ(pclPopup->iGetPriority(), 0);
            ASSERT_TRUE(clLog.bWaitFor("steer", {"14"}, 2));
            EXPECT_EQ(clLog.astrPayloads("steer"), (AStrings{"1400", "1400"}));
            COverlayManager::pclGetInstance()->vCloseOverlayNow(pclPopup);
        }
    });
}

TEST(ModuleGlue, EngagePermissionCurvatureAndSettingsOnTheWire)
{
    vExpectInChild([] {
        rclWidgetApp();
        CPopupScreen clScreen;
        CConsoleModelRig clRig;
        COrvaneModel& rclModel = clRig.rclModel();
        CAutoSteerController clController;
        CAutoSteerViewer clViewer;
        COrvaneConfigData& rclCfg = OrvaneConfigData::clCfg();
        // The steering module appears: every stored steering setting, twice each.
        CModuleLog clLog;
        ASSERT_TRUE(bProbeModules());
        ASSERT_TRUE(rclModel.bHaveAutoSteer());
        const std::vector<std::string> astrConfig{"41", "40", "42", "45", "46", "47", "67", "68", "6A", "6B"};
        ASSERT_TRUE(clLog.bWaitFor("steer", astrConfig, 20));
        vSettle();
        const AStrings astrSent = clLog.astrPayloads("steer", astrConfig);
        ASSERT_EQ(astrSent.size(), 20u);
        for (size_t i = 0; i < astrConfig.size(); ++i) {
            EXPECT_EQ(astrSent[2 * i].substr(0, 2), astrConfig[i]);
            EXPECT_EQ(astrSent[2 * i + 1], astrSent[2 * i]);
        }
        EXPECT_EQ(astrSent[2], strValueFrame(0x40, rclCfg.fGetAutosteerLookahead()));

        vHoldGpsLossCheck();
        CHandledFixes clFixes(rclModel);
        clFixes.vMarkLine();
        ASSERT_TRUE(rclModel.clGetGuidance().bHaveABLine());
        auto strEngageAfter = [&](const std::function<void()>& fnEvent, int iFixes) {
            clLog.vMark();
            fnEvent();
            clFixes.vRun(iFixes);
            EXPECT_TRUE(clLog.bWaitFor("steer", {"14"}, 2));
            vSettle(50);
            return strEngage(clLog.astrPayloads("steer", {"14"}));
        };
        auto fnNothing = [] {};
        // Not enabled: false on every fix (the first fix's quality change
        // adds its own), no curvature.
        EXPECT_EQ(strEngageAfter(fnNothing, 3), "FFFF");
        EXPECT_EQ(clLog.astrPayloads("steer", {"66"}), AStrings{});
        // Enabled: the refusal the quality change left comes first.
        EXPECT_EQ(strEngageAfter([&] { rclModel.vSetAutoSteerEnabled(true); }, 3), "FTT");
        EXPECT_EQ(clLog.astrPayloads("steer", {"66"}), AStrings{}); // not engaged

        // A pattern change: false at once and at the next fix, then true.
        EXPECT_EQ(strEngageAfter([] { emit clSignaller().NewPattern(Guidance::I_PATTERN_CURVE_AB); }, 2), "FFT");
        EXPECT_EQ(strEngageAfter([] { emit clSignaller().NewPattern(Guidance::I_PATTERN_CURVE_AB); }, 1), "T");
        // The other disengage events, each followed by two fixes.
        struct SEvent {
            const char* pcName;
            std::function<void()> fnEvent;
            const char* pcWant;
        };
        const SEvent astEvents[] = {
            {"pattern back", [] { emit clSignaller().NewPattern(Guidance::I_PATTERN_AB); }, "FFT"},
            {"GGA lost", [] { emit GPSNotifier::clGPSNotifier().LostGGA(); }, "FFT"},
            {"swath width", [] { emit clSignaller().SwathWidth(12.0); }, "FFT"},
            {"line moved", [] { clSignaller().vLineMoved(); }, "FFT"},
            {"power-down stage 10", [] { emit PowerNotifier::clPowerNotifier().PowerDown(10); }, "FFT"},
            {"power-down stage 9", [] { emit PowerNotifier::clPowerNotifier().PowerDown(9); }, "TT"},
        };
        for (const SEvent& st : astEvents)
            EXPECT_EQ(strEngageAfter(st.fnEvent, 2), st.pcWant) << st.pcName;

        // Engaged (the module's status): the curvature follows every permission.
        ASSERT_EQ(CModuleSim::strCommand("send steer 20 00000001"), "ok");
        ASSERT_TRUE(bRunEventsUntil([&] { return rclModel.ulGetAutoSteerStatus() == 1u; }));
        clLog.vMark();
        clFixes.vRun(1);
        const std::string strCurvature = strCurvatureFrame(rclModel.dGetSteeringCurvature());
        ASSERT_TRUE(clLog.bWaitFor("steer", {"14", "66"}, 3));
        vSettle(50);
        EXPECT_EQ(clLog.astrPayloads("steer", {"14", "66"}), (AStrings{"1401", "1401", strCurvature}));
        {
            // A screen that holds engaging off turns the permission false.
            AutoSteerProvider::CAutoSteerProvider::CPreventEngage clHold;
            EXPECT_TRUE(AutoSteerProvider::clAutoSteer().bEngagePrevented());
            clLog.vMark();
            clFixes.vRun(1);
            ASSERT_TRUE(clLog.bWaitFor("steer", {"14"}, 2));
            vSettle(50);
            EXPECT_EQ(clLog.astrPayloads("steer", {"14", "66"}), (AStrings{"1400", "1400"}));
        }
        EXPECT_FALSE(AutoSteerProvider::clAutoSteer().bEngagePrevented());

        // The eight steering settings go to the module when they change; the
        // minimum duties only with the whole configuration.
        struct SSetting {
            std::function<void()> fnChange;
            const char* pcCode;
        };
        const SSetting astSettings[] = {
            {[&] { rclCfg.vSetAutosteerLookahead(2.25f); }, "40"},
            {[&] { rclCfg.vSetAutosteerAggressiveness(55.0f); }, "41"},
            {[&] { rclCfg.vSetAutosteerSensitivity(3); }, "45"},
            {[&] { rclCfg.vSetAutosteerValveGain(33.0f); }, "42"},
            {[&] { rclCfg.vSetAutosteerVehicleType(VehicleTracked); }, "46"},
            {[&] { rclCfg.vSetTiltAntennaHeight(2.5f); }, "47"},
            {[&] { rclCfg.vSetAutosteerValveFrequency(250); }, "67"},
            {[&] { rclCfg.vSetAutosteerMaxDuty(80.0f); }, "68"},
            {[&] { rclCfg.vSetAutosteerMinDutyLeft(5.0f); }, nullptr},
            {[&] { rclCfg.vSetAutosteerMinDutyRight(6.0f); }, nullptr},
        };
        clLog.vMark();
        AStrings astrWant;
        for (const SSetting& st : astSettings) {
            st.fnChange();
            if (st.pcCode != nullptr)
                astrWant.insert(astrWant.end(), 2, st.pcCode);
        }
        ASSERT_TRUE(clLog.bWaitFor("steer", {""}, astrWant.size()));
        vSettle();
        AStrings astrCodes;
        for (const std::string& str : clLog.astrPayloads("steer"))
            astrCodes.push_back(str.substr(0, 2));
        EXPECT_EQ(astrCodes, astrWant);
        EXPECT_EQ(clLog.astrPayloads("steer", {"67"}), (AStrings{"6700FA", "6700FA"}));
    });
}
