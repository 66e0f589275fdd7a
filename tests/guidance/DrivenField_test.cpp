// A simulated vehicle sprays parallel passes over a rectangle through the
// guidance engine, the straight A-B line marked along the first pass. On the
// passes that follow, each driven at its own lateral offset from the pass
// centre, the cross-track distance and the current pass must follow the
// simulation; afterwards the applied-area test must answer true exactly over
// the strips that were sprayed (square ends, nothing between the strips).
#include "guidance/Guidance.h"

#include "GuidanceDrive.h"
#include "LocalPlane.h"
#include "UtmFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace TestSupport;

::testing::Environment* const s_pclFrame = ::testing::AddGlobalTestEnvironment(new CUtmFrame(50.0, 8.5));

constexpr double D_WIDTH = 12.0;   // m, swath and boom
constexpr double D_LENGTH = 150.0; // m, pass inside the field
constexpr double D_RUN_OUT = 12.0; // m, straight beyond each end
constexpr double D_SPEED = 3.0;    // m/s
constexpr double D_RATE = 10.0;    // Hz
constexpr double D_BEARING = 1.2217304763960306; // 70 degrees: not along a grid axis
constexpr int I_START_MS = 10 * 3600 * 1000;
constexpr int I_TAG_LEAVE = -2;    // the run off the field after the last pass

// Lateral offset of each pass from its centre, right of A -> B (m). Pass 0
// defines the line. Neighbouring strips leave gaps of 0.3 and 0.7 m and
// overlap by 0.55 m.
const std::vector<double> D_OFFSETS = {0.0, 0.30, -0.25, 0.45, -0.10};

struct SRecording {
    const char* pcName;
    double dTolerance; // of the spray-line simplifier (m)
    double dSpacing;   // greatest distance between recorded points (m)
    // No simplifier: every point taken is recorded, so the drive knows when
    // each segment end was laid.
    bool bEveryPoint;
};

void PrintTo(const SRecording& st, std::ostream* pclOut) { *pclOut << st.pcName; }

class DrivenField : public ::testing::TestWithParam<SRecording> {
protected:
    DrivenField() : m_clRig(D_WIDTH), m_clDrive(m_clRig.rclGuidance(), m_clRig.rclVehicle(), D_RATE, I_START_MS)
    {
        m_stPlan.stOrigin = xy(I_ORIGIN_EAST, I_ORIGIN_NORTH);
        m_stPlan.dBearing = D_BEARING;
        m_stPlan.dLength = D_LENGTH;
        m_stPlan.dRunOut = D_RUN_OUT;
        for (size_t k = 0; k < D_OFFSETS.size(); ++k)
            m_stPlan.clV.push_back(static_cast<double>(k) * D_WIDTH + D_OFFSETS[k]);
    }

    CGuidance& rclEngine() { return m_clRig.rclGuidance(); }

    SPassPlan m_stPlan;
    CGuidanceRig m_clRig;
    CGuidanceDrive m_clDrive;
};

// A sprayed strip in the field frame: u from the first to the last recorded
// point of its pass, v one width around the driven line.
struct SStrip {
    double u0 = 1e9, u1 = -1e9, v0 = 0.0, v1 = 0.0;
    bool bContains(double u, double v, double dGrow) const
    {
        return u > u0 - dGrow && u < u1 + dGrow && v > v0 - dGrow && v < v1 + dGrow;
    }
};

// Recorded points of the current pass: field u and time of day.
struct SLaid {
    double u;
    int iMs;
};

TEST_P(DrivenField, GuidanceFollowsTheOffsetsAndCoverageMatchesTheStrips)
{
    const SRecording& stRec = GetParam();
    rclEngine().vSetAppliedDataTolerance(stRec.dTolerance);
    rclEngine().vSetSprayOffset(stRec.dSpacing);
    ASSERT_EQ(Guidance::I_PATTERN_AB, rclEngine().eGetPattern());

    CDrivePath clPath = m_stPlan.clPath();
    clPath.vStraight(30.0, I_TAG_LEAVE); // 10 s unsprayed: every segment end ends up older than 3 s
    const int iPasses = static_cast<int>(D_OFFSETS.size());
    std::vector<SStrip> clStrips(iPasses);
    std::vector<int> clPassSeen(iPasses, 2147483647);
    std::vector<int> clChecked(iPasses, 0);
    std::vector<SLaid> clLaid;
    CPosition clA;
    bool bMarking = false, bMarked = false;
    int iTimeChecks = 0;

    for (CPathWalk clWalk(clPath, D_SPEED, D_RATE); !clWalk.bDone();) {
        const SDrivePose stPose = clWalk.stNext();
        const xy stField = m_stPlan.stToField(stPose.stPoint);
        const double u = stField.x;
        const int k = stPose.iTag;
        SSpray stSpray;
        stSpray.bOn = k >= 0 && u >= 0.0 && u <= D_LENGTH;
        stSpray.fWidth = static_cast<float>(D_WIDTH);
        const SDriveStep& stStep = m_clDrive.stFix(stPose.stPoint, stSpray);
        // The vehicle model holds a fix once it has tested one against its track.
        if (m_clDrive.lFixes() > 5) {
            ASSERT_TRUE(stStep.bUsable) << "u " << u << " pass " << k;
        }

        // A point asked for is taken when it is the line's first, lies more
        // than 1 m from the last one, or (with a simplifier) goes to the
        // simplifier, whose last point closes the line.
        const bool bTaken = stStep.bSpraying && stStep.bRecordPoint &&
                            (clLaid.empty() || std::fabs(u - clLaid.back().u) > 1.0 ||
                             (stRec.dTolerance > 0.0001 && clLaid.size() > 2));
        if (bTaken) {
            SStrip& stStrip = clStrips[k];
            stStrip.u0 = std::min(stStrip.u0, u);
            stStrip.u1 = std::max(stStrip.u1, u);
            stStrip.v0 = m_stPlan.clV[k] - D_WIDTH / 2.0;
            stStrip.v1 = m_stPlan.clV[k] + D_WIDTH / 2.0;
            clLaid.push_back(SLaid{u, stStep.clFix.iMsOfDay});
        }
        if (!stStep.bSpraying)
            clLaid.clear();

        // The operator marks A where spraying starts on the first pass and B
        // where it ends.
        if (k == 0 && !bMarked && stSpray.bOn && !bMarking) {
            rclEngine().vStartMarkCurvedAB(1.0);
            clA = stStep.clFix;
            bMarking = true;
        } else if (k == 0 && bMarking && u >= D_LENGTH) {
            rclEngine().vMakeABLine(clA, stStep.clFix);
            rclEngine().vFinishMarkCurvedAB();
            bMarking = false;
            bMarked = true;
            ASSERT_TRUE(rclEngine().bHaveABLine());
        }

        // A segment counts once its end is 3000 ms old: just behind the
        // oldest such end the strip is applied, just ahead of it not yet.
        if (stRec.bEveryPoint && stStep.bSpraying && clLaid.size() >= 3) {
            const int iNow = stStep.clFix.iMsOfDay;
            size_t m = clLaid.size();
            while (m > 0 && iNow - clLaid[m - 1].iMs < 3000)
                --m;
            if (m >= 2 && m < clLaid.size()) {
                const double dSign = k % 2 == 0 ? 1.0 : -1.0; // travel along u
                const double uEnd = clLaid[m - 1].u;
                const double v = m_stPlan.clV[k];
                EXPECT_TRUE(rclEngine().bIsApplied(m_stPlan.stToUtm(uEnd - 0.3 * dSign, v)))
                    << "pass " << k << " u " << uEnd << " laid " << iNow - clLaid[m - 1].iMs << " ms ago";
                EXPECT_FALSE(rclEngine().bIsApplied(m_stPlan.stToUtm(uEnd + 0.3 * dSign, v)))
                    << "pass " << k << " u " << uEnd << " next laid " << iNow - clLaid[m].iMs << " ms ago";
                ++iTimeChecks;
            }
        }

        // Guidance on the later passes, once the heading has settled after the turn.
        if (k >= 1 && u > 10.0 && u < D_LENGTH - 10.0) {
            // Offset of the vehicle to the left of its travel: the passes
            // driven back along A -> B see the offset from the other side.
            const double dLeft = k % 2 == 0 ? -D_OFFSETS[k] : D_OFFSETS[k];
            const CPosition& clFix = stStep.clFix;
            EXPECT_TRUE(stStep.bDirections);
            EXPECT_NEAR(dLeft, rclEngine().dCalculateCrossTrack(clFix, m_clRig.rclVehicle().dGetHeading()), 0.01)
                << "pass " << k << " u " << u;
            const double dLast = rclEngine().dGetLastDistanceToLine();
            const bool bRight = rclEngine().eGetLastDirection() == CGuidelineBase::MoveToRight;
            EXPECT_NEAR(dLeft, bRight ? std::fabs(dLast) : -std::fabs(dLast), 0.01) << "pass " << k << " u " << u;
            EXPECT_TRUE(rclEngine().bHaveCurrentPass());
            const int iPass = rclEngine().iGetCurrentPass();
            if (clChecked[k] == 0)
                clPassSeen[k] = iPass;
            EXPECT_EQ(clPassSeen[k], iPass) << "pass changed along pass " << k << " at u " << u;
            ++clChecked[k];
        }
    }
    ASSERT_TRUE(bMarked);
    for (int k = 1; k < iPasses; ++k) {
        EXPECT_GT(clChecked[k], 400) << "pass " << k;
        EXPECT_EQ(k, clPassSeen[k]) << "pass numbers step by one from the marked pass";
    }
    if (stRec.bEveryPoint) {
        EXPECT_GT(iTimeChecks, 1000);
    }
    for (const SStrip& stStrip : clStrips) {
        ASSERT_LT(stStrip.u0, 2.0);
        ASSERT_GT(stStrip.u1, D_LENGTH - 2.0);
    }

    // The grid: block by block of one width square, each block asked right
    // after a fix at its centre (the engine takes its candidates around the
    // first point asked after a fix). Points within 5 cm of a strip edge are
    // not judged.
    const double dMargin = 0.05;
    const int iProbeMs = m_clDrive.iNextMs();
    int iApplied = 0, iFree = 0, iInGaps = 0;
    for (double uBlock = -18.0; uBlock < D_LENGTH + 18.0; uBlock += D_WIDTH) {
        for (double vBlock = -12.0; vBlock < m_stPlan.clV.back() + 12.0; vBlock += D_WIDTH) {
            const xy stCentre = m_stPlan.stToUtm(uBlock + D_WIDTH / 2.0, vBlock + D_WIDTH / 2.0);
            CPosition clProbe(stCentre.x, stCentre.y, -1, -1);
            clProbe.vSetMsOfDay(iProbeMs);
            rclEngine().vNewPosition(clProbe, false, false);
            (void)rclEngine().bIsApplied(clProbe);
            for (double u = uBlock + 0.17; u < uBlock + D_WIDTH; u += 0.61) {
                for (double v = vBlock + 0.03; v < vBlock + D_WIDTH; v += 0.1) {
                    bool bInside = false, bNearEdge = false;
                    for (const SStrip& s : clStrips) {
                        bInside = bInside || s.bContains(u, v, 0.0);
                        bNearEdge = bNearEdge || (s.bContains(u, v, dMargin) && !s.bContains(u, v, -dMargin));
                    }
                    if (bNearEdge)
                        continue;
                    const xy p = m_stPlan.stToUtm(u, v);
                    ASSERT_EQ(bInside, rclEngine().bIsApplied(CPosition(p.x, p.y, -1, -1)))
                        << "u " << u << " v " << v;
                    ++(bInside ? iApplied : iFree);
                    const bool bBetweenStrips = u > 0.0 && u < D_LENGTH && v > 0.0 && v < m_stPlan.clV.back();
                    iInGaps += !bInside && bBetweenStrips ? 1 : 0;
                }
            }
        }
    }
    EXPECT_GT(iApplied, 50000);
    EXPECT_GT(iFree, 20000);
    EXPECT_GT(iInGaps, 200); // the 0.3 m and 0.7 m gaps were sampled
}

INSTANTIATE_TEST_SUITE_P(Recording, DrivenField,
                         ::testing::Values(SRecording{"EveryPoint", 0.0, -1.0, true},
                                           SRecording{"AsTheConsoleSetsIt", 0.2, 10.0, false}),
                         [](const ::testing::TestParamInfo<SRecording>& st) { return std::string(st.param.pcName); });

} // namespace
