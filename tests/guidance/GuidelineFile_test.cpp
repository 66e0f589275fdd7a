// A straight line, a curve and a circle saved to a guideline file and loaded
// back give the same guidance for the same positions.
#include "guidance/CircleGuidance.h"
#include "guidance/ParallelGuidance.h"

#include "BoardRoot.h"
#include "LocalPlane.h"

#include "core/GMFile.h"
#include "core/Keyword.h"
#include "fielddata/GeoObjectSet.h"
#include "fielddata/GuidanceUtil.h"
#include "fielddata/GuideCircle.h"
#include "fielddata/GuideCurvedAB.h"
#include "fielddata/Guideline.h"
#include "geometry/CompGeom.h"
#include "modules/Vehicle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using TestSupport::clAt;

namespace {

// The pointer is never read; it exists so that the registration runs before main. GoogleTest takes
// ownership of the environment and sets it up before the first test.
[[maybe_unused]] ::testing::Environment* const s_pclFrame =
    ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

constexpr double PI = CompGeom::I_PI;
// Points are stored as degrees with 7 decimals: about a centimetre.
constexpr double I_STORED = 0.03;

struct SSample {
    double x, y, dHeading;
};

// Positions around each pattern, away from pass boundaries and with headings
// well off the steering thresholds.
std::vector<SSample> clSamples(double dAlongX, double dAlongY, double dAcrossX, double dAcrossY, double dHeading,
                               double w)
{
    // Three distances along the line, five passes and four offsets give 60 samples.
    std::vector<SSample> cl;
    for (double s : {10.0, 45.0, 80.0})
        for (int n = -2; n <= 2; ++n)
            for (double e : {-3.3, -1.1, 0.9, 3.6}) {
                // The offsets are written for a 10 m width and scaled to w. For w = 10, n = 1 and
                // e = -3.3 the position is 6.7 m across, 3.3 m short of pass 1 and clear of the
                // boundary at 5 m.
                const double dOff = n * w + e * w / 10.0;
                // Odd passes are driven the other way. For n = -1 the remainder is -1, which is
                // also not 0, so negative odd passes are turned round too.
                cl.push_back({s * dAlongX + dOff * dAcrossX, s * dAlongY + dOff * dAcrossY,
                              dHeading + (n % 2 == 0 ? 0.3 : PI - 0.3)});
            }
    return cl;
}

// Distance and direction come from the caller; side and pass are read from the line afterwards.
struct SLineResult {
    double dDistance;
    CGuidelineBase::EDirection eDirection;
    CGuidelineBase::ESide eSide;
    long lPass;
};

// Reads the state left by the last position update, so it has to be called before the line gets
// another position. The distance and direction fetched here are discarded and only the side is
// kept.
SLineResult stOf(CGuidelineBase& cl, double dDistance, CGuidelineBase::EDirection eDirection)
{
    CGuidelineBase::ESide eSide = CGuidelineBase::Same;
    double d = 0;
    CGuidelineBase::EDirection e = CGuidelineBase::OnLine;
    cl.vGetDirectionsToLine(&d, &e, &eSide, nullptr);
    return {dDistance, eDirection, eSide, cl.lGetCurrentPass()};
}

// Only the distance has a tolerance. Direction, side and pass must match exactly, which works
// because the samples keep away from the points where these change.
void vExpectSame(const SLineResult& a, const SLineResult& b, const SSample& st)
{
    EXPECT_NEAR(a.dDistance, b.dDistance, I_STORED) << st.x << " " << st.y;
    EXPECT_EQ(a.eDirection, b.eDirection) << st.x << " " << st.y;
    EXPECT_EQ(a.eSide, b.eSide) << st.x << " " << st.y;
    EXPECT_EQ(a.lPass, b.lPass) << st.x << " " << st.y;
}

// The cursor is reset first, so the result does not depend on earlier searches in the set. The
// cast is unchecked: iClass must be the class of T.
template <typename T> T* pclFind(CGeoObjectSet& clSet, int iClass)
{
    clSet.vResetCursor();
    return static_cast<T*>(clSet.pclGetNextObject(iClass));
}

} // namespace

TEST(GuidelineFile, SavedPatternsGuideAlike)
{
    TestSupport::CBoardRoot clRoot;
    const std::string strPath = clRoot.strRoot() + "/guidelines.gln";

    // Zone 32 north fits the test frame at 50° north, 8.5° east.
    CGeoObjectSet clSaved(32, CDefine::NORTH);
    auto* pclLine = new CGuideline();
    pclLine->vSetID(1);
    pclLine->vSetBoomWidth(10.0);
    CPosition clA = clAt(0, 0), clB = clAt(80, 60); // heading along (0.8, 0.6)
    pclLine->vAddElement(&clA, true);
    pclLine->vAddElement(&clB, true);
    // The pass is set so that the loaded line can be checked for it: it belongs to the stored
    // record, unlike the curve's continuation.
    pclLine->vSetCurrentPass(-1);
    clSaved.vAddElement(pclLine);

    auto* pclCurve = new CGuideCurvedAB();
    pclCurve->vSetID(2);
    pclCurve->vSetBoomWidth(8.0);
    pclCurve->vClearCurve();
    pclCurve->vSetRecordWidth(0.2);
    pclCurve->m_eContinuation = CGuideCurvedAB::I_CONTINUE_HEADING;
    // Adds 51 points, from y = 0 to y = 100, on a gentle bend of up to 6 m, so the saved curve
    // differs clearly from its chord.
    for (double y = 0; y <= 100.0; y += 2.0) {
        CPosition cl = clAt(200.0 + 6.0 * std::sin(y / 30.0), y);
        pclCurve->vAddElement(&cl, true);
    }
    pclCurve->vEndCurve();
    clSaved.vAddElement(pclCurve);

    auto* pclCircle = new CGuideCircle();
    pclCircle->vSetID(3);
    pclCircle->vSetCircle(clAt(-300, 0).dEasting, clAt(-300, 0).dNorthing, 60.0);
    pclCircle->vSetBoomWidth(12.0);
    // The start point lies exactly on the circle, 60 m east of its centre at (-300, 0).
    CPosition clStart = clAt(-240, 0), clEnd = clAt(-241, -5);
    pclCircle->vSetPoint(&clStart, CGuideCircle::I_POINT_A);
    pclCircle->vSetPoint(&clEnd, CGuideCircle::I_POINT_B);
    clSaved.vAddElement(pclCircle);
    {
        // The scope ends the writing before the same path is opened for loading. The object data
        // has to stand between the start and end marks.
        CGMFile clFile(strPath.c_str(), CKeyword::I_FT_GLN);
        ASSERT_EQ(clFile.iCreate(), 0);
        ASSERT_EQ(clFile.iOpen(CFileBase::Write), 0); // writes the header
        clFile.iPutStartData();
        ASSERT_EQ(clSaved.iWriteToFile(&clFile, 0, nullptr, nullptr), 0);
        clFile.iPutEndData();
        ASSERT_EQ(clFile.iClose(), 0);
    }

    CGeoObjectSet clLoaded(32, CDefine::NORTH);
    clLoaded.vSetFileType(CKeyword::I_FT_GLN);
    CGMFile clFile(strPath.c_str(), CKeyword::I_FT_GLN);
    ASSERT_EQ(Guidance::iLoadObjectSet(&clFile, &clLoaded, nullptr), Guidance::I_LOAD_SUCCESS);
    ASSERT_EQ(clLoaded.uiGetObjCount(), 3u);
    auto* pclLine2 = pclFind<CGuideline>(clLoaded, CGeoData::I_CLASS_GUIDELINE);
    auto* pclCurve2 = pclFind<CGuideCurvedAB>(clLoaded, CGeoData::I_CLASS_GUIDETURN);
    auto* pclCircle2 = pclFind<CGuideCircle>(clLoaded, CGeoData::I_CLASS_GUIDECIRCLE);
    ASSERT_TRUE(pclLine2 && pclCurve2 && pclCircle2);
    EXPECT_EQ(pclLine2->lGetCurrentPass(), -1);
    EXPECT_EQ(pclCurve2->uiGetCount(), pclCurve->uiGetCount());
    EXPECT_EQ(pclCurve2->iGetOffsetCount(), pclCurve->iGetOffsetCount());
    // The continuation is the engine's setting, not part of the record.
    pclCurve2->m_eContinuation = pclCurve->m_eContinuation;

    CVehicle clVehicle;
    clVehicle.iKnowHeading = 1;
    clVehicle.stVelocity.dSpeed = 2.0;
    // A bearing is measured clockwise from north, so the east part comes first in atan2: about
    // 0.927 rad, or 53 degrees.
    const double dLineHeading = std::atan2(0.8, 0.6); // bearing of (0.8, 0.6)
    for (const SSample& st : clSamples(0.8, 0.6, 0.6, -0.8, dLineHeading, 10.0)) {
        clVehicle.dCompassHeading = st.dHeading;
        SLineResult astResult[2];
        CGuideline* apcl[2] = {pclLine, pclLine2};
        // Both lines get the same positions in the same order, so whatever pass state they carry
        // from one sample to the next can differ only through the saving and loading.
        for (int i = 0; i < 2; ++i) {
            double d = 0, dBearing = 0;
            CGuidelineBase::EDirection e = CGuidelineBase::OnLine;
            Guidance::vComputeParallelStuff(apcl[i], clAt(st.x, st.y), 32, CDefine::NORTH, &clVehicle, 0.0, nullptr,
                                            d, e, dBearing);
            astResult[i] = stOf(*apcl[i], d, e);
        }
        vExpectSame(astResult[0], astResult[1], st);
    }

    // The curve, between and beyond its ends: each position is placed at a
    // known cross-track from the saved curve, along the chord's normal.
    const Guidance::SDistPrecomputes& stChord = pclCurve->m_stChord;
    const xy stLeft = xy(stChord.dA, stChord.dB) / stChord.dLength;
    // Turns the left normal clockwise by a right angle: a normal pointing west, (-1, 0), gives the
    // direction north, (0, 1).
    const xy stAlong(stLeft.y, -stLeft.x);
    const xy stA = TestSupport::stLocal(pclCurve->clGetStartPos());
    for (double dAlong : {-30.0, 10.0, 45.0, 80.0, 130.0})
        for (int n = -2; n <= 2; ++n)
            for (double e : {-2.6, -0.9, 0.7, 2.9}) {
                const xy p0 = stA + stAlong * dAlong;
                const double dOff = pclCurve->dCrossTrackToCurve(clAt(p0.x, p0.y));
                // Cancels the cross-track that p0 already has, then moves to the wanted one. For n
                // = 1, e = -0.9 and dOff = 2 the target is -7.1 and the move is -9.1 along the
                // left normal, so positive passes lie to the right.
                const xy p = p0 + stLeft * (-(n * 8.0 + e) - dOff);
                const SSample st{p.x, p.y, n % 2 == 0 ? 0.3 : PI - 0.3};
                SLineResult astResult[2];
                CGuideCurvedAB* apcl[2] = {pclCurve, pclCurve2};
                for (int i = 0; i < 2; ++i) {
                    double d = 0;
                    CGuidelineBase::EDirection e2 = CGuidelineBase::OnLine;
                    // The update chooses the pass and must come first; the directions read next
                    // belong to this position.
                    apcl[i]->bUpdatePositionSwitchPass(clAt(st.x, st.y), st.dHeading);
                    apcl[i]->vGetDirectionsToLine(&d, &e2, nullptr, nullptr);
                    astResult[i] = stOf(*apcl[i], d, e2);
                }
                EXPECT_EQ(astResult[0].lPass, n);
                // The position was constructed from the saved curve itself, so its distance is
                // known almost exactly. Only the comparison with the loaded curve needs the
                // tolerance for stored points.
                EXPECT_NEAR(astResult[0].dDistance, std::fabs(e), 1e-6);
                vExpectSame(astResult[0], astResult[1], st);
            }

    // The circle, around its passes in both directions of travel.
    for (double dAngle = 0.1; dAngle < 2 * PI; dAngle += 0.7)
        for (double dRadius : {47.0, 58.5, 64.0, 81.0}) {
            // The radii lie -13, -1.5, 4 and 21 m from the circle's 60 m. That is at most 4 m from
            // a multiple of the 12 m width, short of the 6 m boundary between passes.
            const double x = -300.0 + dRadius * std::cos(dAngle);
            const double y = dRadius * std::sin(dAngle);
            const double dRadial = CompGeom::dAngleToBearing(dAngle);
            for (double dTurn : {PI / 2 - 0.2, -PI / 2 + 0.2}) {
                // The heading is 0.2 rad off the tangent, once clockwise and once counterclockwise
                // around the centre. Normalizing is needed because the sum can leave the range of
                // one turn.
                clVehicle.dCompassHeading = Guidance::dNormalizeAngle(dRadial + dTurn);
                SLineResult astResult[2];
                std::vector<xy> aclPoints[2];
                CGuideCircle* apcl[2] = {pclCircle, pclCircle2};
                for (int i = 0; i < 2; ++i) {
                    CGuideline* pclTangent = nullptr;
                    Guidance::vComputeCircleStuff(aclPoints[i], pclTangent, apcl[i], &clVehicle, clAt(x, y), nullptr,
                                                  32, CDefine::NORTH, 12.0);
                    ASSERT_NE(pclTangent, nullptr);
                    double d = 0;
                    CGuidelineBase::EDirection e = CGuidelineBase::OnLine;
                    pclTangent->vGetDirectionsToLine(&d, &e, nullptr, nullptr);
                    astResult[i] = stOf(*pclTangent, d, e);
                    // The pass comes from the circle, replacing the one stOf read from the
                    // tangent.
                    astResult[i].lPass = apcl[i]->lGetPass();
                    // The tangent is handed over through the reference argument and belongs to the
                    // caller, so each round deletes its own.
                    delete pclTangent;
                }
                const SSample stAt{x, y, clVehicle.dCompassHeading};
                vExpectSame(astResult[0], astResult[1], stAt);
                for (size_t k = 0; k < 4; ++k) {
                    EXPECT_NEAR(aclPoints[0][k].x, aclPoints[1][k].x, I_STORED);
                    EXPECT_NEAR(aclPoints[0][k].y, aclPoints[1][k].y, I_STORED);
                }
            }
        }
}
