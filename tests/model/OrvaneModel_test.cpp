// The console's model object: the GPS slots, the data-set operations with
// their signals, and its place in the signaller. Each case runs in a forked
// child (the signaller and the GPS notifier are process-wide).
#include "ConsoleModelRig.h"

#include "core/BoardPath.h"
#include "fielddata/BoundaryObjectSet.h"
#include "fielddata/GeoObjectSet.h"
#include "fielddata/GuidePolygonSet.h"
#include "fielddata/RecordObjectSet.h"

#include "BoardRoot.h"
#include "ChildTest.h"
#include "SignalRecorder.h"
#include "TextFile.h"
#include "UtmFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

using namespace TestSupport;

namespace {

::testing::Environment* const s_pclFrame = ::testing::AddGlobalTestEnvironment(new CUtmFrame(50.0, 8.5));

// The filter goes by the bare name: it picks out "PositionHandled" from the model's recorder and
// "PositionHandled(CModel&)" from the signaller's.
const QStringList ACL_HANDLED = {"PositionHandled"};

// The directory is made in the parent before a test body forks its child, so the console file has
// a place to be written when the model starts to log.
class OrvaneModelTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(m_clRoot.strPath("/dev")); }
    CBoardRoot m_clRoot; // the console stream's file and a GPS driver that is not there
};

// Reads the whole text again on each call, so a line logged by any earlier step of the same test
// is still found.
std::string strConsole() { return strReadFile(BoardPath::strHostPath("/dev/console")); }

} // namespace

TEST_F(OrvaneModelTest, EveryGgaIsOnePositionHandledAlsoWhenRefused)
{
    vExpectInChild([] {
        // Differential only: a quality-1 fix is refused.
        CConsoleModelRig clRig(true, false, true);
        COrvaneModel& rclModel = clRig.rclModel();
        CSignalRecorder clModelRec(&rclModel);
        CSignalRecorder clSignallerRec(&clSignaller());
        // The wanted quality equals the one sent even for the refused fix: refusing a quality-1
        // fix does not hide its quality from the model's reader.
        const struct {
            int iQuality;
            int iWantQuality;
        } astCases[] = {{2, 2}, {1, 1}, {0, 0}, {4, 4}};
        // The time is raised before it is used, so the four fixes carry 36000.1 to 36000.4 s, that
        // is 10:00:00.1 and on.
        double dTime = 36000.0;
        for (const auto& st : astCases) {
            clModelRec.vClear();
            clSignallerRec.vClear();
            rclModel.vHandleNewGGA(stGGA(50.0, 8.5, st.iQuality, dTime += 0.1));
            // Both recorders are checked because the signal passes twice: once from the model
            // without an argument, once from the signaller with the model as argument.
            EXPECT_EQ(clModelRec.clNames(ACL_HANDLED), QStringList{"PositionHandled"}) << st.iQuality;
            EXPECT_EQ(clSignallerRec.clNames(ACL_HANDLED), QStringList{"PositionHandled(CModel&)"}) << st.iQuality;
            EXPECT_EQ(rclModel.iGetGpsQuality(), st.iWantQuality);
            // The handled fix comes after everything the fix itself notified.
            EXPECT_EQ(clSignallerRec.clNames().last(), "PositionHandled(CModel&)");
        }
        EXPECT_EQ(rclModel.iGetDiffStationId(), 7);
        // The record times are 0.1 s apart, the refused fix included, which gives 100 ms.
        EXPECT_EQ(rclModel.iGetGpsIntervalMs(), 100);
    });
}

// Each round starts from a good fix, so that the loss is seen as a change from quality 2 and not
// as a state left by the round before.
TEST_F(OrvaneModelTest, ABadRecordIsALostGga)
{
    vExpectInChild([] {
        CConsoleModelRig clRig;
        COrvaneModel& rclModel = clRig.rclModel();
        CSignalRecorder clRec(&clSignaller());
        // NaN compares false with every number, so a check that only asks whether the value lies
        // outside the limits would let it through.
        const double dNaN = std::numeric_limits<double>::quiet_NaN();
        struct SCase {
            const char* pcName;
            // Spoils a single field of an otherwise good record, so that a refusal can be put down
            // to that field alone.
            std::function<void(KSFamily::GPS::SGGA&)> fnSpoil;
        };
        // The valid byte must be exactly 1: a 2 is refused like a 0.
        const SCase astCases[] = {
            {"valid byte 0", [](KSFamily::GPS::SGGA& st) { st.ucValid = 0; }},
            {"valid byte 2", [](KSFamily::GPS::SGGA& st) { st.ucValid = 2; }},
            {"latitude 95", [](KSFamily::GPS::SGGA& st) { st.dLatitude = 95.0; }},
            {"latitude -90.05", [](KSFamily::GPS::SGGA& st) { st.dLatitude = -90.05; }},
            {"longitude 200", [](KSFamily::GPS::SGGA& st) { st.dLongitude = 200.0; }},
            {"longitude NaN", [dNaN](KSFamily::GPS::SGGA& st) { st.dLongitude = dNaN; }},
        };
        double dTime = 36000.0;
        for (const SCase& st : astCases) {
            rclModel.vHandleNewGGA(stGGA(50.0, 8.5, 2, dTime += 0.1));
            ASSERT_EQ(rclModel.iGetGpsQuality(), 2);
            const CPosition clGood = rclModel.clGetPosition();
            // Cleared after the good fix, whose own signals would otherwise stand in the list
            // compared below.
            clRec.vClear();
            // The bad record lies 0.001 degrees, about 111 m, north of the good one. Had its
            // position been taken over, the comparison with clGood would fail.
            KSFamily::GPS::SGGA stBad = stGGA(50.001, 8.5, 2, dTime += 0.1);
            st.fnSpoil(stBad);
            rclModel.vHandleNewGGA(stBad);
            // Lost: quality 0, the position kept, Position and Speed told once.
            EXPECT_EQ(rclModel.iGetGpsQuality(), 0) << st.pcName;
            EXPECT_TRUE(rclModel.clGetPosition() == clGood) << st.pcName;
            // The full list is compared, so an extra, missing or reordered signal fails too.
            // PositionHandled closes the list although the record was refused.
            EXPECT_EQ(clBareNames(clRec.clNames()),
                      (QStringList{"PositionCategory", "GpsQuality", "SpeedCategory", "PositionHandled"}))
                << st.pcName << ": " << clRec.clNames().join(' ').toStdString();
        }
        const std::string strLines = strConsole();
        EXPECT_NE(strLines.find("$PVLT,DBG,GGA record refused (valid 0,"), std::string::npos) << strLines;
        EXPECT_NE(strLines.find("$PVLT,DBG,GGA record refused (valid 1, lat 95,"), std::string::npos) << strLines;
    });
}

TEST_F(OrvaneModelTest, TenHertzFixesLateInTheDayKeepTheirMillisecond)
{
    // The float time of day is as exact as 1/64 s after 13:00; the fix keeps
    // the record's millisecond, so the vehicle sees steady 100 ms intervals.
    vExpectInChild([] {
        CConsoleModelRig clRig;
        COrvaneModel& rclModel = clRig.rclModel();
        // One model takes both runs. The second starts almost eleven hours later and back at
        // latitude 50.0, and must again end up moving. It runs from 86390.05 to 86394.95 s, so the
        // day's millisecond count does not wrap at midnight.
        for (const double dStart : {13.0 * 3600.0 + 0.05, 23.0 * 3600.0 + 59.0 * 60.0 + 50.05}) {
            bool bMovedOnce = false;
            for (int i = 0; i < 50; ++i) {
                // Computed from the index and not summed up, so rounding errors do not grow. Each
                // step of 0.3 m, at 111200 m per degree, in 0.1 s makes the 3 m/s.
                const double dSecond = dStart + 0.1 * i;
                // 3 m/s north.
                rclModel.vHandleNewGGA(stGGA(50.0 + 0.3 * i / 111200.0, 8.5, 4, dSecond));
                // Rounded, because the product can land just below the whole number and a plain
                // cast would then lose a millisecond. For i = 1 of the first run the result is
                // 46800150.
                const int iWant = static_cast<int>(std::llround(dSecond * 1000.0));
                ASSERT_EQ(rclModel.clGetPosition().iMsOfDay, iWant) << dSecond;
                bMovedOnce = bMovedOnce || rclModel.bVehicleMoving();
            }
            // Tells a vehicle that never started to move from one that moved and had stopped by
            // the last fix, which the next check catches.
            EXPECT_TRUE(bMovedOnce) << dStart;
            EXPECT_TRUE(rclModel.bVehicleMoving()) << dStart;
        }
    });
}

TEST_F(OrvaneModelTest, DataOperationsEmitTheirSignalThenDataChanged)
{
    vExpectInChild([] {
        CConsoleModelRig clRig;
        COrvaneModel& rclModel = clRig.rclModel();
        CSignalRecorder clRec(&rclModel);
        const struct {
            // The rows run in order on one model, so each depends on those before it. The last row
            // clears applied data that an earlier row has already cleared, and the signals must
            // come all the same.
            std::function<void()> fnDo;
            const char* pcSignal;
        } astCases[] = {
            {[&] { rclModel.vSetR2P(CPosition(1000.0, 2000.0, -1, -1)); }, "R2PSet"},
            {[&] { rclModel.vClearR2P(); }, "R2PCleared"},
            {[&] { rclModel.vSwitchAppliedData(new CRecordObjectSet(0, 0), false); }, "AppliedDataSwitched"},
            {[&] { rclModel.vClearAppliedData(); }, "AppliedDataCleared"},
            {[&] { rclModel.vSwitchGuidelineData(new CGeoObjectSet(0, 0), false); }, "GuidelineDataSwitched"},
            {[&] { rclModel.vClearGuidelineData(); }, "GuidelineDataCleared"},
            {[&] { rclModel.vSwitchGuideCircleData(new CGeoObjectSet(0, 0), false); }, "GuideCircleDataSwitched"},
            {[&] { rclModel.vClearGuideCircleData(); }, "GuideCircleDataCleared"},
            {[&] { rclModel.vSwitchNecklaceData(new CGuidePolygonSet(0, 0), false); }, "NecklaceDataSwitched"},
            {[&] { rclModel.vClearNecklaceData(); }, "NecklaceDataCleared"},
            {[&] { rclModel.vSwitchBoundaryData(new CBoundaryObjectSet(0, 0)); }, "BoundaryDataSwitched"},
            {[&] { rclModel.vClearBoundaryData(); }, "BoundaryDataCleared"},
            // Through the data controller's view of the model.
            {[&] { static_cast<IJobDataModel&>(rclModel).vSwitchBoundaryData(new CBoundaryObjectSet(0, 0), false); },
             "BoundaryDataSwitched"},
            {[&] { static_cast<IJobDataModel&>(rclModel).vClearAppliedData(); }, "AppliedDataCleared"},
        };
        for (const auto& st : astCases) {
            clRec.vClear();
            st.fnDo();
            // Comparing the whole list also proves that DataChanged comes second and only once.
            EXPECT_EQ(clRec.clNames(), (QStringList{st.pcSignal, "DataChanged"})) << clRec.clNames().join(' ').toStdString();
        }
        EXPECT_FALSE(rclModel.bHaveR2P());
    });
}

TEST_F(OrvaneModelTest, VtgIntervalsAndTheFirstOneSince1970)
{
    vExpectInChild([] {
        CConsoleModelRig clRig;
        COrvaneModel& rclModel = clRig.rclModel();
        KSFamily::GPS::SVTG st{};
        st.ucValid = 1;
        st.dSpeed = 2.5;
        st.stReceiveTime = {1777507200, 250000};
        rclModel.vHandleNewVTG(st);
        // There is no earlier record, so the interval counts from time 0 and is the whole receive
        // time. The fraction .25 is exact in binary.
        EXPECT_DOUBLE_EQ(rclModel.dGetVtgInterval(), 1777507200.25);
        st.stReceiveTime = {1777507200, 350000};
        rclModel.vHandleNewVTG(st);
        // A double near 1.8e9 has steps of about 2.4e-7, so subtracting two complete times would
        // miss this tolerance. Seconds and microseconds have to be subtracted separately before
        // they are joined.
        EXPECT_NEAR(rclModel.dGetVtgInterval(), 0.1, 1e-9);
        // Fast VTG: the model's speed is the record's.
        EXPECT_EQ(rclModel.dGetSpeed(), 2.5);
        rclModel.vHandleLostVTG();
        EXPECT_EQ(rclModel.dGetSpeed(), 0.0);
    });
}

TEST_F(OrvaneModelTest, DestroyingTheCurrentModelLeavesTheSignallerWithout)
{
    vExpectInChild([] {
        // Held by pointer so that the model can be destroyed in the middle of the test while the
        // signaller lives on.
        auto pclRig = std::make_unique<CConsoleModelRig>();
        EXPECT_EQ(clSignaller().pclCurrentModel(), &pclRig->rclModel());
        pclRig.reset();
        EXPECT_EQ(clSignaller().pclCurrentModel(), nullptr);
        // Another model that is not current leaves the current one alone.
        CConsoleModelRig clCurrent;
        { CConsoleModelRig clOther(false); }
        // The inner rig is already gone here, so neither its building nor its destruction may have
        // changed the current model.
        EXPECT_EQ(clSignaller().pclCurrentModel(), &clCurrent.rclModel());
    });
}
