// The signaller: category signals for every notification, detailed signals
// only for values that changed since it last emitted them, and its slots.
// Its caches live as long as the process, so each case runs in a forked child.
#include "ConsoleModelRig.h"

#include "BoardRoot.h"
#include "ChildTest.h"
#include "FakeClock.h"
#include "GuidanceDrive.h"
#include "ModelRig.h"
#include "SignalRecorder.h"
#include "UtmFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <type_traits>

using namespace TestSupport;
using OrvaneSignaller::CSignaller;

namespace {

::testing::Environment* const s_pclFrame = ::testing::AddGlobalTestEnvironment(new CUtmFrame(50.0, 8.5));

// The boom's signal carries the model by const reference, never a copy.
static_assert(std::is_same_v<decltype(&CSignaller::BoomSectionsMoved),
                             void (CSignaller::*)(const CModel&, const std::vector<line>&, uint32_t, uint32_t,
                                                  uint32_t)>,
              "BoomSectionsMoved(const CModel&, ...)");

// Converts the same latitude and longitude that the global frame is built with into plane metres,
// so that drives start at a point that fits the frame.
xy stOrigin()
{
    CPosition::SLatLonPos st;
    st.dLatitude = 50.0;
    st.dLongitude = 8.5;
    const CPosition cl(&st);
    return xy(cl.dEasting, cl.dNorthing);
}

// Fixes at 10 Hz, quality 2, moving by the step each fix (m).
class CFixes {
public:
    // Only stores the start point; no fix reaches the model until vDrive() is called.
    explicit CFixes(CModel& rclModel) : m_clDrive(rclModel, 10.0, 10 * 3600 * 1000), m_stAt(stOrigin()) {}
    // The step is added before the fix is sent, so ten steps of 0.3 m give fixes from 0.3 m to 3.0
    // m from the start. The position is kept between calls: a second drive goes on where the first
    // ended, which lets a case turn without a jump.
    void vDrive(int iFixes, const xy& stStep)
    {
        for (int i = 0; i < iFixes; ++i) {
            m_stAt = m_stAt + stStep;
            m_clDrive.vFix(m_stAt);
        }
    }

private:
    CModelDrive m_clDrive;
    xy m_stAt;
};

// The board root is built by the fixture before the test body forks, so the child finds it ready.
class SignallerTest : public ::testing::Test {
protected:
    CBoardRoot m_clRoot; // no GPS driver: the notifier watches nothing
};

} // namespace

// Each kind is notified twice in the same child. The first pass finds empty caches and must emit
// everything for that kind; the second finds them filled and must emit the category signal at
// most.
TEST_F(SignallerTest, FirstNotificationOfEachKindEmitsEveryDetailedSignalOnce)
{
    vExpectInChild([] {
        CConsoleModelRig clRig(false);
        COrvaneModel& rclModel = clRig.rclModel();
        CFixes clFixes(rclModel);
        clFixes.vDrive(10, xy(0.3, 0.0));
        // These preconditions matter for the expected lists: without a vehicle position there is
        // no Velocity and no BoomSectionsMoved, and without sections the boom and section signals
        // are missing.
        ASSERT_TRUE(rclModel.bHaveAcceptableGps());
        ASSERT_TRUE(rclModel.bHaveVehiclePosition());
        ASSERT_EQ(rclModel.iGetNumSections(), 1);
        // The model is handed over only after the drive. Had the signaller followed the fixes, its
        // caches would already hold these values and the first pass would be short of signals.
        clSignaller().vSetCurrentModel(&rclModel);
        CSignalRecorder clRec(&clSignaller());

        // Indexed by notification kind. The lists are compared in order, so the category signal
        // must come first and the detailed ones in this sequence. Kind 5, the tilt sensor, has no
        // category signal.
        const QStringList aaclWant[6] = {
            {"SpeedCategory", "Velocity"},
            {"PositionCategory", "Position", "GpsQuality"},
            {"GuidanceCategory", "SwathWidth", "NewPattern", "GuidelinePointsChanged", "LookAhead", "SectionsWidths",
             "BoundaryCollection"},
            {"ApplicationCategory", "Area", "BoomSectionsMoved", "SectionStatusChanged", "HaveBoomControlChanged",
             "SwmMode"},
            {"AutosteerCategory", "HaveAutoSteerChanged", "AutoSteerStatusChanged", "AutoSteerDisengageInfoChanged",
             "AutoSteerTurnRateChanged"},
            {"HaveTiltSensorChanged"},
        };
        const char* const apcCategory[6] = {"SpeedCategory",       "PositionCategory",  "GuidanceCategory",
                                            "ApplicationCategory", "AutosteerCategory", nullptr};
        for (int iKind = 0; iKind < 6; ++iKind) {
            clRec.vClear();
            rclModel.vNotify(iKind);
            EXPECT_EQ(clBareNames(clRec.clNames()), aaclWant[iKind]) << "kind " << iKind;
            if (iKind == 2) {
                // Bare names hide the arguments, so the full text is checked once: no line has
                // been marked, hence both validity flags are false.
                EXPECT_TRUE(clRec.clNames().contains("GuidelinePointsChanged(false,CPosition,false,CPosition)"));
            }
            // Again, nothing changed: the category signal only.
            clRec.vClear();
            rclModel.vNotify(iKind);
            // For kind 5 the null category name turns into an empty list: an unchanged tilt flag
            // emits nothing at all.
            EXPECT_EQ(clRec.clNames(), apcCategory[iKind] ? QStringList{QString(apcCategory[iKind]) + "(CModel&)"}
                                                          : QStringList{})
                << "kind " << iKind;
        }
    });
}

// Velocity carries speed and direction together, so a change in either must emit it and a repeat
// of both must not. The case holds the speed constant through VTG records and alters only the
// course.
TEST_F(SignallerTest, VelocityOnlyWhenSpeedOrDirectionChanged)
{
    vExpectInChild([] {
        CConsoleModelRig clRig;
        COrvaneModel& rclModel = clRig.rclModel();
        std::vector<std::pair<double, double>> astVelocities;
        QObject::connect(&clSignaller(), &CSignaller::Velocity,
                         [&](double dSpeed, double dDirection) { astVelocities.emplace_back(dSpeed, dDirection); });
        CFixes clFixes(rclModel);
        // Fast VTG at a constant 2 m/s: the model's speed is the record's.
        KSFamily::GPS::SVTG stVtg{};
        stVtg.ucValid = 1;
        stVtg.dSpeed = 2.0;
        // Sends one VTG record before each fix, both 100 ms apart, so the speed record is already
        // there when the fix is handled.
        auto vDrive = [&](int iFixes, const xy& stStep) {
            for (int i = 0; i < iFixes; ++i) {
                // Microseconds wrap first and the next line tests the wrapped value: 900000
                // becomes 0 and the second goes up by one. Swapping the two lines would carry one
                // record late.
                stVtg.stReceiveTime.iUsec = (stVtg.stReceiveTime.iUsec + 100000) % 1000000;
                stVtg.stReceiveTime.iSec += stVtg.stReceiveTime.iUsec == 0 ? 1 : 0;
                rclModel.vHandleNewVTG(stVtg);
                clFixes.vDrive(1, stStep);
            }
        };
        stVtg.stReceiveTime = {1777507200, 0};
        // 0.2 m per fix at 10 Hz is 2 m/s, so the positions agree with the speed in the records.
        vDrive(15, xy(0.2, 0.0));
        ASSERT_FALSE(astVelocities.empty());
        const double dEastward = astVelocities.back().second;

        // A notification with the very same speed and direction.
        CSignalRecorder clRec(&clSignaller());
        // Emptied so that what follows can only come from the single notification below.
        astVelocities.clear();
        rclModel.vNotify(CModel::I_NOTIFY_SPEED);
        EXPECT_EQ(clRec.clNames(), QStringList{"SpeedCategory(CModel&)"});
        EXPECT_TRUE(astVelocities.empty());

        // Turning north at the same speed: the direction alone changes.
        vDrive(15, xy(0.0, 0.2));
        ASSERT_FALSE(astVelocities.empty());
        // Every signal during the turn still reports exactly 2.0, so it was the direction that
        // caused it.
        for (const auto& st : astVelocities)
            EXPECT_EQ(st.first, 2.0);
        EXPECT_NE(astVelocities.back().second, dEastward);
    });
}

// Detailed signals are held back when the model has nothing to describe, while the category signal
// still goes out so that its listeners can refresh.
TEST_F(SignallerTest, WithoutVehiclePositionOrSections)
{
    vExpectInChild([] {
        CConsoleModelRig clRig;
        COrvaneModel& rclModel = clRig.rclModel();
        ASSERT_FALSE(rclModel.bHaveVehiclePosition());
        CSignalRecorder clRec(&clSignaller());
        rclModel.vNotify(CModel::I_NOTIFY_SPEED);
        EXPECT_EQ(clRec.clNames(), QStringList{"SpeedCategory(CModel&)"});
        clRec.vClear();
        // Compared with the full list of the first case only BoomSectionsMoved is absent, since
        // the boom can't be placed without a position.
        rclModel.vNotify(CModel::I_NOTIFY_APPLICATION);
        EXPECT_EQ(clBareNames(clRec.clNames()), (QStringList{"ApplicationCategory", "Area", "SectionStatusChanged",
                                                             "HaveBoomControlChanged", "SwmMode"}));

        // With a position but no sections: neither the boom nor the spray status.
        CFixes clFixes(rclModel);
        clFixes.vDrive(10, xy(0.3, 0.0));
        rclModel.vSetNumSections(0);
        // Changing the spray status gives SectionStatusChanged a reason to fire, so its absence
        // below is due to the section count of 0.
        rclModel.vSetCurrentSprayStatus(1);
        clRec.vClear();
        rclModel.vNotify(CModel::I_NOTIFY_APPLICATION);
        const QStringList aclNames = clBareNames(clRec.clNames());
        // Only absence is checked here: which other signals appear depends on what the drive and
        // the setters have already emitted.
        EXPECT_FALSE(aclNames.contains("BoomSectionsMoved")) << aclNames.join(' ').toStdString();
        EXPECT_FALSE(aclNames.contains("SectionStatusChanged")) << aclNames.join(' ').toStdString();
    });
}

TEST_F(SignallerTest, DisengageInfoAndTilt)
{
    vExpectInChild([] {
        CConsoleModelRig clRig;
        COrvaneModel& rclModel = clRig.rclModel();
        std::vector<SkardenProtocol::SDisengageInfo> astInfos;
        QObject::connect(&clSignaller(), &CSignaller::AutoSteerDisengageInfoChanged,
                         [&](const SkardenProtocol::SDisengageInfo& st) { astInfos.push_back(st); });
        SkardenProtocol::SDisengageInfo st;
        st.sKind = 3;
        st.ulCause = 0x12345;
        st.cDetail = 1;
        rclModel.vSetAutoSteerDisengageInfo(st);
        // One differing field is enough to count as a change. The recorded infos are copies, so
        // reusing st doesn't alter the first one.
        st.cDetail = -2;
        rclModel.vSetAutoSteerDisengageInfo(st);
        ASSERT_EQ(astInfos.size(), 2u);
        EXPECT_TRUE(astInfos[1] == st);

        CSignalRecorder clRec(&clSignaller());
        rclModel.vNotify(CModel::I_NOTIFY_TILT); // first: the flag is new
        rclModel.vNotify(CModel::I_NOTIFY_TILT);
        // The cached flag is already false, so this call is silent; the next one changes it to
        // true and the last repeats it. Five steps give two signals.
        rclModel.vSetHaveTiltSensor(false);
        rclModel.vSetHaveTiltSensor(true);
        rclModel.vSetHaveTiltSensor(true);
        EXPECT_EQ(clRec.clNames(), (QStringList{"HaveTiltSensorChanged(false)", "HaveTiltSensorChanged(true)"}));
    });
}

// Follows the validity flags through marking: neither point, then A alone while driving, then both
// once the line is finished.
TEST_F(SignallerTest, GuidelinePointsWhileMarkingAndWithALine)
{
    vExpectInChild([] {
        CConsoleModelRig clRig;
        COrvaneModel& rclModel = clRig.rclModel();
        std::vector<std::pair<bool, bool>> astValid;
        std::vector<CPosition> aclB;
        QObject::connect(&clSignaller(), &CSignaller::GuidelinePointsChanged,
                         [&](bool bA, const CPosition&, bool bB, const CPosition& clB) {
                             astValid.emplace_back(bA, bB);
                             aclB.push_back(clB);
                         });
        CFixes clFixes(rclModel);
        clFixes.vDrive(10, xy(0.3, 0.0));
        rclModel.vNotify(CModel::I_NOTIFY_GUIDANCE);
        rclModel.vStartAB();
        // 100 steps of 0.3 m put B 30 m beyond A.
        clFixes.vDrive(100, xy(0.3, 0.0));
        rclModel.vFinishAB();
        ASSERT_TRUE(rclModel.bHaveGuideline());
        // Guards front() and back() below, which are undefined on an empty vector.
        ASSERT_GE(astValid.size(), 2u);
        EXPECT_EQ(astValid.front(), std::make_pair(false, false));
        // Searched for rather than indexed, because the number of signals during the drive isn't
        // fixed by this case.
        EXPECT_TRUE(std::find(astValid.begin(), astValid.end(), std::make_pair(true, false)) != astValid.end());
        EXPECT_EQ(astValid.back(), std::make_pair(true, true));
        EXPECT_TRUE(aclB.back() == rclModel.clEndOfLine());
    });
}

TEST_F(SignallerTest, SlotsForwardToTheCurrentModel)
{
    vExpectInChild([] {
        rclCoreApp();
        // No model yet: the slots do nothing.
        clSignaller().vSetBoomSections({1.0f, 2.0f});
        clSignaller().vSetSwathWidth(7.0);
        clSignaller().vSetVehicleType(static_cast<EVehicleTypes>(1)); // not supported: a debug line only

        CConsoleModelRig clRig;
        COrvaneModel& rclModel = clRig.rclModel();
        // Each step as the model's application viewers see it: the count, widths 0-2.
        CKindLog clLog;
        std::vector<std::vector<double>> aadSteps;
        clLog.m_fnOnUpdate = [&](int) {
            aadSteps.push_back({double(rclModel.iGetNumSections()), rclModel.dGetSectionWidth(0),
                                rclModel.dGetSectionWidth(1), rclModel.dGetSectionWidth(2)});
        };
        rclModel.vAddViewer(&clLog, CModel::I_NOTIFY_APPLICATION);
        clSignaller().vSetBoomSections({3.0f, 4.0f, 5.0f});
        // The widths are written one by one while the count is still 1, and the count is raised
        // last. A viewer thus never sees three sections of which some have no width yet.
        const std::vector<std::vector<double>> aadWant = {
            {1, 3, 0, 0}, {1, 3, 4, 0}, {1, 3, 4, 5}, {3, 3, 4, 5}};
        EXPECT_EQ(aadSteps, aadWant);
        // Taken off before the setters below, and before the log goes out of scope ahead of the
        // rig.
        rclModel.vRemoveViewer(&clLog);

        // On and off times differ so that swapped arguments would show in the checks below.
        clSignaller().vSetDelayTime(1.5, 0.5);
        clSignaller().vSetBoomBackset(2.5);
        clSignaller().vSetOverlapMode(CSwathManager::I_OVERLAP_0);
        clSignaller().vSetTiltCorrectionsEnabled(true);
        clSignaller().vSetPattern(Guidance::I_PATTERN_CIRCLE);
        EXPECT_EQ(rclModel.dGetDelayOnTime(), 1.5);
        EXPECT_EQ(rclModel.dGetDelayOffTime(), 0.5);
        EXPECT_EQ(rclModel.dGetBoomBackset(), 2.5);
        EXPECT_EQ(rclModel.eGetOverlapMode(), CSwathManager::I_OVERLAP_0);
        EXPECT_TRUE(rclModel.bTiltCorrectionsEnabled());
        EXPECT_EQ(rclModel.eCurrentGuidancePattern(), Guidance::I_PATTERN_CIRCLE);

        CSignalRecorder clRec(&clSignaller());
        // These slots emit their own signal and nothing else, in the order of the calls.
        clSignaller().vSaveAppliedQuadtree();
        clSignaller().vLoadAppliedQuadtree();
        clSignaller().vLineMoved();
        EXPECT_EQ(clRec.clNames(), (QStringList{"SaveAppliedQuadtree", "LoadAppliedQuadtree", "LineMoved"}));
    });
}
