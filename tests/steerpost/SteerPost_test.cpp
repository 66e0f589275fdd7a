// steerpost's pass rules on a fake clock: records stored in memory at chosen
// rates, one pass after each (as the driver's notice wakes the daemon), the
// commands recorded by a fake steering-module transport.
#include "SteerPost.h"

#include "DriverRecords.h"
#include "FakeClock.h"
#include "FakeTransport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

using TestSupport::CFakeClock;
using TestSupport::CHeldRecords;
using TestSupport::CRecordFeed;
using TestSupport::SDrive;

namespace {

using CFakeModule = TestSupport::CFakeTransport<SkardenProtocol::CTransport, SkardenProtocol::SMessage>;

// One set of three commands as the module decodes it.
struct SSet {
    double dHeading;
    double dSpeed;
    double dAcceleration;
};

double dValueOf(const std::vector<uint8_t>& auc)
{
    const uint32_t ul = (static_cast<uint32_t>(auc[1]) << 24) | (static_cast<uint32_t>(auc[2]) << 16) |
                        (static_cast<uint32_t>(auc[3]) << 8) | auc[4];
    return SkardenProtocol::dDecodeValue(ul);
}

// The daemon on in-memory records and a fake module.
struct SRig {
    CHeldRecords clRecords;
    CFakeModule clModule;
    SkardenProtocol::CSkarden clProtocol{&clModule};
    CSteerPost clPost{clRecords, clProtocol};
    std::string strTrace;

    // A pass after every stored record; the outcome of each goes into the
    // trace: "G"/"V" when the pass after a GGA/VTG sent a set, "g"/"v" when
    // it sent nothing.
    void vRun(CRecordFeed& rclFeed, int iMs)
    {
        int iGga = rclFeed.iGgaStored;
        rclFeed.vRun(iMs, [&] {
            const bool bGga = rclFeed.iGgaStored != iGga;
            iGga = rclFeed.iGgaStored;
            const bool bSent = clPost.bRunPass();
            strTrace += bGga ? (bSent ? 'G' : 'g') : (bSent ? 'V' : 'v');
        });
    }

    // The sets sent so far; every one is SetHeading, SetVelocity,
    // SetAcceleration in this order, five bytes each.
    std::vector<SSet> astSets() const
    {
        std::vector<SSet> ast;
        const auto& rcl = clModule.m_clSent;
        EXPECT_EQ(rcl.size() % 3, 0u);
        for (size_t ui = 0; ui + 2 < rcl.size(); ui += 3) {
            EXPECT_EQ(rcl[ui].clBytes[0], SkardenProtocol::SetHeading);
            EXPECT_EQ(rcl[ui + 1].clBytes[0], SkardenProtocol::SetVelocity);
            EXPECT_EQ(rcl[ui + 2].clBytes[0], SkardenProtocol::SetAcceleration);
            for (size_t uiCmd = ui; uiCmd < ui + 3; ++uiCmd)
                EXPECT_EQ(rcl[uiCmd].iLength, 5);
            ast.push_back({dValueOf(rcl[ui].clBytes), dValueOf(rcl[ui + 1].clBytes), dValueOf(rcl[ui + 2].clBytes)});
        }
        return ast;
    }

    // The sets of the passes after a VTG (the "V"s of the trace).
    std::vector<SSet> astVtgSets() const
    {
        const std::vector<SSet> astAll = astSets();
        std::vector<SSet> ast;
        size_t uiSet = 0;
        for (char c : strTrace) {
            if (c == 'V' && uiSet < astAll.size())
                ast.push_back(astAll[uiSet]);
            if (c == 'G' || c == 'V')
                ++uiSet;
        }
        return ast;
    }
};

class SteerPostTest : public ::testing::Test {
protected:
    CFakeClock m_clClock;
    SRig m_st;
};

constexpr double D_CODE_STEP = 1.0 / 128; // resolution of the module's values

} // namespace

// Which passes send, for the receiver rates of the pass rules.
TEST_F(SteerPostTest, PassRules)
{
    struct SPhase {
        int iGgaMs, iVtgMs, iRunMs; // periods (0: not sent) and the time they run
    };
    struct SCase {
        const char* pcName;
        std::vector<SPhase> astPhases;
        const char* pcTrace;
    };
    const SCase astCases[] = {
        // The first fix sends the model; the first VTG only sets the
        // reference, then every VTG sends and the fixes send nothing.
        {"VTG 5 Hz, GGA 1 Hz", {{1000, 200, 2100}}, "Gv" "VVVV" "gV" "VVVV" "gV"},
        // Fixes stop after the one at 2 s: the VTG sets go on until that fix
        // is 2 s old.
        {"VTG 5 Hz, fixes stop", {{1000, 200, 2100}, {0, 200, 2200}},
         "Gv" "VVVV" "gV" "VVVV" "gV" "VVVVVVVVV" "v" "v"},
        // A 1 s interval is not fast: each fix sends the model, no VTG sends.
        {"VTG 1 Hz", {{1000, 1000, 3100}}, "Gv" "Gv" "Gv" "Gv"},
        // VTG at 0.5 s is not fast either; at 0.4 s it is.
        {"VTG 2 Hz", {{1000, 500, 2100}}, "Gv" "v" "Gv" "v" "Gv"},
        {"VTG 2.5 Hz", {{1000, 400, 2100}}, "Gv" "VV" "g" "VV" "gV"},
        // Only fixes: the model at the fix rate.
        {"GGA 5 Hz without VTG", {{200, 0, 1000}}, "GGGGG"},
        // Only course records: no fix, nothing is sent.
        {"VTG 5 Hz without GGA", {{0, 200, 1000}}, "vvvvv"},
        // Both at 5 Hz, GGA stored first: until the second VTG the fixes
        // send the model, then only the VTG passes send.
        {"both 5 Hz", {{200, 200, 1000}}, "Gv" "GV" "gV" "gV" "gV"},
        // VTG stops: its interval still counts as fast until the last one is
        // 2 s old, then the fixes drive the module; after the gap the first
        // VTG is the reference again.
        {"VTG gap", {{1000, 200, 1000}, {1000, 0, 3000}, {1000, 200, 600}},
         "Gv" "VVVV" "ggG" "Gv" "VV"},
    };
    for (const SCase& rst : astCases) {
        SCOPED_TRACE(rst.pcName);
        SRig stRig;
        CRecordFeed clFeed(stRig.clRecords, SDrive{}, 0, 0);
        for (const SPhase& rstPhase : rst.astPhases) {
            clFeed.vSetPeriods(rstPhase.iGgaMs, rstPhase.iVtgMs);
            stRig.vRun(clFeed, rstPhase.iRunMs);
        }
        EXPECT_EQ(stRig.strTrace, rst.pcTrace);
        const auto lSent = std::count_if(stRig.strTrace.begin(), stRig.strTrace.end(), ::isupper);
        EXPECT_EQ(stRig.astSets().size(), static_cast<size_t>(lSent));
    }
}

// The first VTG after start or after a gap only sets the reference; the
// second goes out with the acceleration held from before (0 after start);
// from the third on it is the change of speed per second.
TEST_F(SteerPostTest, AccelerationNeedsTwoTakenRecords)
{
    CRecordFeed clFeed(m_st.clRecords, SDrive{}, 200, 200);
    auto vStep = [&](double dSpeed) {
        clFeed.rstDrive().dSpeed = dSpeed;
        m_st.vRun(clFeed, 200);
    };
    vStep(5.0); // reference
    vStep(5.2); // sent, acceleration 0
    vStep(5.6); // (5.6 - 5.2) / 0.2
    vStep(5.5);
    clFeed.vSetPeriods(200, 0);
    m_st.vRun(clFeed, 2000);
    clFeed.vSetPeriods(200, 200);
    vStep(3.0); // reference again
    vStep(3.1); // sent with the acceleration from before the gap
    vStep(3.2);

    EXPECT_EQ(m_st.strTrace, "Gv" "GV" "gV" "gV" "gggggggggG" "Gv" "gV" "gV");
    const std::vector<SSet> ast = m_st.astVtgSets();
    ASSERT_EQ(ast.size(), 5u);
    const double adSpeed[] = {5.2, 5.6, 5.5, 3.1, 3.2};
    const double adAccel[] = {0.0, 2.0, -0.5, -0.5, 0.5};
    for (size_t ui = 0; ui < ast.size(); ++ui) {
        SCOPED_TRACE(ui);
        EXPECT_NEAR(ast[ui].dHeading, M_PI / 2, D_CODE_STEP); // the drive goes due east
        EXPECT_NEAR(ast[ui].dSpeed, adSpeed[ui], D_CODE_STEP);
        EXPECT_NEAR(ast[ui].dAcceleration, adAccel[ui], D_CODE_STEP);
    }
}

// A fix 2 s old is not fed and sends nothing; one just younger is.
TEST_F(SteerPostTest, StaleFixIsNotFed)
{
    CRecordFeed clFeed(m_st.clRecords, SDrive{}, 0, 0);
    ASSERT_TRUE(m_st.clRecords.bStoreGGA(clFeed.stGGA(2.0)));
    EXPECT_FALSE(m_st.clPost.bRunPass());
    EXPECT_TRUE(m_st.clModule.m_clSent.empty());

    ASSERT_TRUE(m_st.clRecords.bStoreGGA(clFeed.stGGA(1.999)));
    EXPECT_TRUE(m_st.clPost.bRunPass());
    // The same record again is no new fix.
    EXPECT_FALSE(m_st.clPost.bRunPass());
    EXPECT_EQ(m_st.clModule.m_clSent.size(), 3u);
}

// A receiver that lost its fix repeats its coordinates with quality 0: they
// are not fed, and the VTG sets stop once the last real fix is 2 s old.
TEST_F(SteerPostTest, QualityZeroIsNoFix)
{
    CRecordFeed clFeed(m_st.clRecords, SDrive{}, 200, 200);
    m_st.vRun(clFeed, 1000);
    clFeed.rstDrive().iQuality = 0;
    clFeed.rstDrive().dSpeed = 0.0;
    const double dKnownSpeed = m_st.clPost.rclVehicle().dGetSpeed();
    m_st.vRun(clFeed, 2400);
    EXPECT_EQ(m_st.strTrace, "GvGVgVgVgV" "gVgVgVgVgVgVgVgVgV" "gvgvgv");
    EXPECT_EQ(m_st.clPost.rclVehicle().dGetSpeed(), dKnownSpeed);
}

// While VTG is fast a pass that finds a new fix and a new VTG sends the
// VTG's values; the heading is the course clockwise from north, not the
// widened record's heading from east.
TEST_F(SteerPostTest, HeadingIsTheCourseFromNorth)
{
    const double adCourse[] = {90.0, 180.0, 0.0, 300.0};
    for (double dCourse : adCourse) {
        SCOPED_TRACE(dCourse);
        SRig stRig;
        SDrive stDrive;
        stDrive.dCourse = dCourse;
        CRecordFeed clFeed(stRig.clRecords, stDrive, 200, 200);
        stRig.vRun(clFeed, 400);
        ASSERT_EQ(stRig.strTrace, "GvGV");
        stRig.clModule.m_clSent.clear();
        clFeed.vRun(200); // both stored, then one pass
        EXPECT_TRUE(stRig.clPost.bRunPass());
        const std::vector<SSet> ast = stRig.astSets();
        ASSERT_EQ(ast.size(), 1u);
        EXPECT_NEAR(ast[0].dHeading, dCourse * M_PI / 180, D_CODE_STEP);
        EXPECT_NEAR(ast[0].dSpeed, 5.0, D_CODE_STEP);
    }
}

// The model's heading is a compass heading too: a drive due east gives pi/2,
// due south pi; pi goes out as the module's code 003EC192.
TEST_F(SteerPostTest, ModelHeadingAndItsBytes)
{
    for (double dCourse : {90.0, 180.0}) {
        SCOPED_TRACE(dCourse);
        SRig stRig;
        SDrive stDrive;
        stDrive.dCourse = dCourse;
        CRecordFeed clFeed(stRig.clRecords, stDrive, 1000, 0);
        stRig.vRun(clFeed, 5000);
        EXPECT_EQ(stRig.strTrace, "GGGGG");
        const std::vector<SSet> ast = stRig.astSets();
        ASSERT_EQ(ast.size(), 5u);
        EXPECT_NEAR(ast.back().dHeading, dCourse * M_PI / 180, 0.01);
        EXPECT_NEAR(ast.back().dSpeed, 5.0, 0.05);
        EXPECT_NEAR(ast.back().dAcceleration, 0.0, 0.05);
    }
    m_st.clProtocol.vSetHeading(static_cast<float>(M_PI));
    EXPECT_EQ(m_st.clModule.clSentBytes(0), (std::vector<uint8_t>{0x11, 0x00, 0x3E, 0xC1, 0x92}));
}

// A failed fetch counts as no record.
TEST_F(SteerPostTest, FailedFetchSendsNothing)
{
    CRecordFeed clFeed(m_st.clRecords, SDrive{}, 200, 200);
    m_st.clRecords.bFail = true;
    m_st.vRun(clFeed, 1000);
    EXPECT_EQ(m_st.strTrace, "gvgvgvgvgv");
    EXPECT_TRUE(m_st.clModule.m_clSent.empty());
}

// Far north beside a zone edge the UTM grid is turned by about 2.7 degrees
// against true north. The model's heading goes out turned to true north, so
// it agrees with the course record's, and the module's heading does not jump
// when the course records slow down and the model takes over.
TEST_F(SteerPostTest, ModelAndCourseRecordSendTheSameTrueHeading)
{
    const double dDegree = M_PI / 180.0;
    for (double dLongitude : {11.95, 12.05}) { // inside zone 32's east edge, and beyond it
        SCOPED_TRACE(dLongitude);
        SRig stRig;
        SDrive stDrive;
        stDrive.dLatitude = 65.0;
        stDrive.dLongitude = dLongitude;
        stDrive.dCourse = 30.0;
        CRecordFeed clFeed(stRig.clRecords, stDrive, 200, 1000); // course records at 1 Hz: the model sends
        stRig.vRun(clFeed, 3000);
        const double dCourse = stDrive.dCourse * dDegree;
        EXPECT_NEAR(stRig.clPost.dModelHeading(), dCourse, 0.1 * dDegree);
        EXPECT_GT(std::fabs(stRig.clPost.rclVehicle().dGetHeading() - dCourse), 2.0 * dDegree); // the grid's own

        clFeed.vSetPeriods(200, 200); // fast course records drive the module
        stRig.vRun(clFeed, 2000);
        clFeed.vSetPeriods(200, 1000); // slow again: the model takes over
        stRig.vRun(clFeed, 3000);
        EXPECT_NE(stRig.strTrace.find('V'), std::string::npos);
        EXPECT_EQ(stRig.strTrace.back(), 'G');
        // The model knows a heading once the vehicle has moved 2 m: the sets
        // of the first second (five fixes) are passed over.
        const std::vector<SSet> ast = stRig.astSets();
        ASSERT_GT(ast.size(), 10u);
        for (size_t ui = 5; ui < ast.size(); ++ui)
            EXPECT_NEAR(ast[ui].dHeading, dCourse, D_CODE_STEP) << "set " << ui;
    }
}
