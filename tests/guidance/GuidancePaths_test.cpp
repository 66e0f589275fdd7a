// The engine's guide paths and segments for drawing, per pattern, driven
// through the engine's public operations only.
#include "guidance/Guidance.h"

#include "LocalPlane.h"

#include "core/Keyword.h"
#include "fielddata/GeoObjectSet.h"
#include "fielddata/GuideAdaptiveCurve.h"
#include "fielddata/GuideCircle.h"
#include "fielddata/GuideCurvedAB.h"
#include "fielddata/GuidePolygon.h"
#include "fielddata/GuidePolygonSet.h"
#include "fielddata/PolygonBoundary.h"
#include "fielddata/RecordObjectSet.h"
#include "geometry/Constants.h"
#include "geometry/Primitives.h"
#include "modules/Vehicle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using Guidance::CPointList;
using Guidance::CSegmentList;
using Guidance::CWindow;
using TestSupport::clAt;
using TestSupport::stLocal;

namespace {

[[maybe_unused]] ::testing::Environment* const s_pclFrame =
    ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

constexpr double D_WIDTH = 10.0;

xy stAt(double x, double y)
{
    const CPosition cl = clAt(x, y);
    return xy(cl.dEasting, cl.dNorthing);
}

xy stLocalXY(const xy& p) { return xy(p.x - TestSupport::I_ORIGIN_EAST, p.y - TestSupport::I_ORIGIN_NORTH); }

// The axis-aligned window x0..x1, y0..y1 (local metres); its first corner is (x0, y1).
CWindow clWindow(double x0, double y0, double x1, double y1)
{
    return CWindow(line(stAt(x0, y1), stAt(x1, y1)), y1 - y0, false);
}

void vExpectLocal(const xy& stExpected, const xy& stActual, double dTol = 1e-6)
{
    const xy p = stLocalXY(stActual);
    EXPECT_NEAR(stExpected.x, p.x, dTol);
    EXPECT_NEAR(stExpected.y, p.y, dTol);
}

// Owns the engine's data sets the way the application model does.
class CGuidancePaths : public ::testing::Test {
protected:
    CGuidancePaths()
        : m_pclGuidelines(new CGeoObjectSet(0, 0))
        , m_pclCircles(new CGeoObjectSet(0, 0))
    {
        m_pclGuidelines->vSetFileType(CKeyword::I_FT_GLN);
        m_pclCircles->vSetFileType(CKeyword::I_FT_GLN);
        m_pclEngine = std::make_unique<CGuidance>(true, D_WIDTH, m_pclGuidelines, m_pclRecords, m_pclCircles, nullptr,
                                                  nullptr, nullptr, nullptr, 1u, 0u, m_pclNecklace, nullptr,
                                                  nullptr);
        m_clVehicle.iKnowHeading = 1;
        m_clVehicle.dCompassHeading = 0.0;
        m_clVehicle.stVelocity.dSpeed = 0.0;
    }

    ~CGuidancePaths() override
    {
        m_pclEngine.reset(); // deletes the applied records
        delete m_pclGuidelines;
        delete m_pclCircles;
        delete m_pclNecklace;
    }

    // One fix at (x, y) heading dHeading, then the directions.
    bool bDirectionsAt(double x, double y, double dHeading = 0.0)
    {
        m_clVehicle.dCompassHeading = dHeading;
        m_pclEngine->vNewPosition(clAt(x, y), false, false);
        double dParallel = 0.0, dDistance = 0.0;
        CGuidelineBase::EDirection eDirection = CGuidelineBase::OnLine;
        bool bFlag = false;
        return m_pclEngine->bGetDirections(dParallel, dDistance, eDirection, m_clPoints, bFlag, m_clVehicle);
    }

    // The straight line A -> B of pass 0, made current.
    void vMakeLine(double xa, double ya, double xb, double yb)
    {
        m_pclEngine->vSetPattern(Guidance::I_PATTERN_AB);
        m_pclEngine->vMakeABLine(clAt(xa, ya), clAt(xb, yb));
        ASSERT_TRUE(m_pclEngine->bHaveABLine());
    }

    // A guide circle of the given centre and radius (local metres) switched in.
    void vUseCircle(double x, double y, double dRadius)
    {
        CGeoObjectSet* pclSet = new CGeoObjectSet(0, 0);
        pclSet->vSetFileType(CKeyword::I_FT_GLN);
        CGuideCircle* pclCircle = new CGuideCircle();
        pclCircle->vSetID(1);
        pclCircle->vSetCircle(stAt(x, y), dRadius);
        pclSet->vAddElement(pclCircle);
        m_pclEngine->vSetCircleData(pclSet, false); // deletes the old set, the variable holds the new one
        ASSERT_EQ(pclSet, m_pclCircles);
        ASSERT_TRUE(m_pclEngine->bHaveCircle());
        m_pclEngine->vSetPattern(Guidance::I_PATTERN_CIRCLE);
    }

    CGeoObjectSet* m_pclGuidelines;
    CRecordObjectSet* m_pclRecords = nullptr;
    CGeoObjectSet* m_pclCircles;
    CGuidePolygonSet* m_pclNecklace = nullptr;
    std::unique_ptr<CGuidance> m_pclEngine;
    CVehicle m_clVehicle;
    CPointList m_clPoints;
};

} // namespace

TEST_F(CGuidancePaths, NothingWithoutValidDirections)
{
    const CWindow clView = clWindow(-50, 20, 50, 80);
    // No directions yet, whatever the pattern.
    for (Guidance::EGuidePattern e : {Guidance::I_PATTERN_NONE, Guidance::I_PATTERN_AB, Guidance::I_PATTERN_CONTOUR,
                                      Guidance::I_PATTERN_CIRCLE, Guidance::I_PATTERN_CURVE_AB,
                                      Guidance::I_PATTERN_NECKLACE, Guidance::I_PATTERN_ADAPTIVECURVE}) {
        SCOPED_TRACE(e);
        m_pclEngine->vSetPattern(e);
        EXPECT_TRUE(m_pclEngine->clGuidePath(clView, 0).empty());
        EXPECT_TRUE(m_pclEngine->clGuideSegments(clView, 0).empty());
    }
    vMakeLine(0, 0, 0, 100);
    ASSERT_TRUE(bDirectionsAt(1, 50));
    EXPECT_EQ(2u, m_pclEngine->clGuidePath(clView, 0).size());
    EXPECT_EQ(1u, m_pclEngine->clGuideSegments(clView, 0).size());
    // Directions that fail (no curved line) leave nothing to draw, also once
    // the pattern whose line exists is back.
    m_pclEngine->vSetPattern(Guidance::I_PATTERN_CURVE_AB);
    ASSERT_FALSE(bDirectionsAt(1, 50));
    m_pclEngine->vSetPattern(Guidance::I_PATTERN_AB);
    EXPECT_TRUE(m_pclEngine->clGuidePath(clView, 0).empty());
    EXPECT_TRUE(m_pclEngine->clGuideSegments(clView, 0).empty());
}

TEST_F(CGuidancePaths, StraightLineShiftedByPassesCrossesTheWholeWindow)
{
    // A short line heading north: its passes still cross the window from edge to edge.
    vMakeLine(0, 45, 0, 55);
    ASSERT_TRUE(bDirectionsAt(1, 50));
    const CWindow clView = clWindow(-50, 20, 50, 80);
    // +1 is the neighbour on the left of A -> B (west), -1 on its right.
    for (int k : {0, 1, -1, 3}) {
        SCOPED_TRACE(k);
        const double x = -k * D_WIDTH;
        const CSegmentList clSegments = m_pclEngine->clGuideSegments(clView, k);
        ASSERT_EQ(1u, clSegments.size());
        vExpectLocal(xy(x, 20), clSegments[0].p0);
        vExpectLocal(xy(x, 80), clSegments[0].p1);
        const CPointList clPath = m_pclEngine->clGuidePath(clView, k);
        ASSERT_EQ(2u, clPath.size());
        vExpectLocal(xy(x, 20), clPath[0]);
        vExpectLocal(xy(x, 80), clPath[1]);
    }
    // A pass beside the window is not drawn.
    EXPECT_TRUE(m_pclEngine->clGuideSegments(clView, 6).empty());
    EXPECT_TRUE(m_pclEngine->clGuidePath(clView, -6).empty());
}

TEST_F(CGuidancePaths, CirclePassRadiusLimits)
{
    // Pass 0 of radius 995 m; the fix lies on it.
    vUseCircle(0, 0, 995);
    ASSERT_TRUE(bDirectionsAt(995, 0, 0.0));
    const CWindow clView = clWindow(950, -50, 1050, 50);
    const xy stCentre = stAt(0, 0);

    const CPointList clPath0 = m_pclEngine->clGuidePath(clView, 0);
    ASSERT_FALSE(clPath0.empty());
    for (const xy& p : clPath0)
        EXPECT_NEAR(995.0, CompGeom::Primitives::dDistance(p, stCentre), 1e-6);

    // 1005 m: segments, but no path.
    EXPECT_TRUE(m_pclEngine->clGuidePath(clView, 1).empty());
    const CSegmentList clSegments = m_pclEngine->clGuideSegments(clView, 1);
    ASSERT_FALSE(clSegments.empty());
    for (const SLineSeg& s : clSegments) {
        EXPECT_NEAR(1005.0, CompGeom::Primitives::dDistance(s.p0, stCentre), 1e-6);
        EXPECT_NEAR(1005.0, CompGeom::Primitives::dDistance(s.p1, stCentre), 1e-6);
    }
    // Beyond 10000 m, and below 0, neither.
    const CWindow clFar = clWindow(9950, -50, 10050, 50);
    EXPECT_FALSE(m_pclEngine->clGuideSegments(clFar, 900).empty());
    EXPECT_TRUE(m_pclEngine->clGuideSegments(clFar, 901).empty());
    EXPECT_TRUE(m_pclEngine->clGuidePath(clView, -100).empty());
    EXPECT_TRUE(m_pclEngine->clGuideSegments(clView, -100).empty());
}

TEST_F(CGuidancePaths, CircleInsideTheWindowIsDrawnWhole)
{
    vUseCircle(0, 0, 20);
    ASSERT_TRUE(bDirectionsAt(20, 0, 0.0));
    const xy stCentre = stAt(0, 0);
    const CWindow clView = clWindow(-100, -100, 100, 100);
    const CSegmentList clSegments = m_pclEngine->clGuideSegments(clView, 0);
    ASSERT_EQ(83u, clSegments.size());
    for (const SLineSeg& s : clSegments)
        EXPECT_NEAR(20.0, CompGeom::Primitives::dDistance(s.p0, stCentre), 1e-9);
    // The path's ring of 80 points drops the repeated point at the west.
    const CPointList clPath = m_pclEngine->clGuidePath(clView, 0);
    EXPECT_EQ(79u, clPath.size());
    // A window inside the circle: no crossing, and its first corner inside the circle.
    EXPECT_TRUE(m_pclEngine->clGuideSegments(clWindow(-5, -5, 5, 5), 0).empty());
    EXPECT_TRUE(m_pclEngine->clGuidePath(clWindow(-5, -5, 5, 5), 0).empty());
}

TEST_F(CGuidancePaths, NecklacePathShowsTheBoundaryAndSegmentsTheGuidePolygon)
{
    m_pclNecklace = new CGuidePolygonSet(0, 0);
    CPolygonBoundary* pclBoundary = new CPolygonBoundary();
    CGuidePolygon* pclGuide = new CGuidePolygon();
    const std::vector<std::pair<double, double>> astOuter = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    const std::vector<std::pair<double, double>> astInner = {{10, 10}, {90, 10}, {90, 90}, {10, 90}};
    for (const auto& st : astOuter) {
        CPosition cl = clAt(st.first, st.second);
        pclBoundary->vAddElement(&cl);
    }
    pclBoundary->vClose();
    for (const auto& st : astInner) {
        CPosition cl = clAt(st.first, st.second);
        pclGuide->vAddElement(&cl);
    }
    pclGuide->vClose();
    m_pclNecklace->vAddElement(pclBoundary);
    m_pclNecklace->vAddElement(pclGuide);
    m_pclEngine->vSetPattern(Guidance::I_PATTERN_NECKLACE);
    ASSERT_TRUE(bDirectionsAt(12, 50));

    const auto vExpectVertices = [](const CGeoDataSet& clPolygon, const CPointList& clPath) {
        ASSERT_EQ(clPolygon.uiCount, clPath.size());
        size_t i = 0;
        for (const CGeoDataSet::SListElement& st : clPolygon)
            EXPECT_EQ(xy(st.clPosition.dEasting, st.clPosition.dNorthing), clPath[i++]);
    };
    const auto vExpectEdges = [](const CGeoDataSet& clPolygon, const CSegmentList& clSegments) {
        ASSERT_EQ(clPolygon.uiCount - 1, clSegments.size());
        size_t i = 0;
        for (const CGeoDataSet::SListElement* pst = clPolygon.pstFirst; pst->pstNext != nullptr; pst = pst->pstNext) {
            EXPECT_EQ(xy(pst->clPosition.dEasting, pst->clPosition.dNorthing), clSegments[i].p0);
            EXPECT_EQ(xy(pst->pstNext->clPosition.dEasting, pst->pstNext->clPosition.dNorthing), clSegments[i].p1);
            ++i;
        }
    };
    const CWindow clAll = clWindow(-10, -10, 110, 110);
    vExpectVertices(*pclBoundary, m_pclEngine->clGuidePath(clAll, 0));
    vExpectEdges(*pclGuide, m_pclEngine->clGuideSegments(clAll, 0));
    vExpectVertices(*pclGuide, m_pclEngine->clGuidePath(clAll, 1));
    vExpectEdges(*pclBoundary, m_pclEngine->clGuideSegments(clAll, -1));

    // Only the vertices inside the window; edges clipped to it.
    const CWindow clCorner = clWindow(-10, -10, 50, 50);
    const CPointList clPath = m_pclEngine->clGuidePath(clCorner, 0);
    ASSERT_FALSE(clPath.empty());
    for (const xy& p : clPath)
        EXPECT_TRUE(clCorner.bIsInside(p));
    for (const SLineSeg& s : m_pclEngine->clGuideSegments(clCorner, 0)) {
        EXPECT_TRUE(clCorner.bIsInside(s.p0));
        EXPECT_TRUE(clCorner.bIsInside(s.p1));
    }
}

TEST_F(CGuidancePaths, CurvedPassesAreTheCurveMovedSideways)
{
    // A curve recorded northwards along x = 0 with a bend to x = 4 in the middle.
    m_pclEngine->vSetPattern(Guidance::I_PATTERN_CURVE_AB);
    m_pclEngine->vStartMarkCurvedAB(1.0);
    for (int y = 0; y <= 100; y += 5) {
        const double x = y > 30 && y < 70 ? 4.0 : 0.0;
        m_pclEngine->vNewPosition(clAt(x, y), false, false);
    }
    m_pclEngine->vFinishMarkCurvedAB();
    ASSERT_TRUE(m_pclEngine->bHaveCurvedAB());
    ASSERT_TRUE(bDirectionsAt(1, 50));

    const CWindow clView = clWindow(-50, -50, 50, 150);
    for (int k : {0, 1, -1}) {
        SCOPED_TRACE(k);
        // Pass +1 lies one width to the right of A -> B (east).
        const double dShift = k * D_WIDTH;
        const CSegmentList clSegments = m_pclEngine->clGuideSegments(clView, k);
        const CPointList clPath = m_pclEngine->clGuidePath(clView, k);
        ASSERT_GE(clSegments.size(), 3u);
        ASSERT_EQ(clSegments.size() + 1, clPath.size());
        // From the window's bottom edge to its top edge, through the shifted curve.
        vExpectLocal(xy(dShift, -50), clPath.front(), 1e-3);
        vExpectLocal(xy(dShift, 150), clPath.back(), 1e-3);
        bool bBend = false;
        for (const xy& p : clPath) {
            const xy q = stLocalXY(p);
            EXPECT_TRUE(std::fabs(q.x - dShift) < 1e-3 || std::fabs(q.x - dShift - 4.0) < 1e-3) << q.x << " " << q.y;
            bBend = bBend || std::fabs(q.x - dShift - 4.0) < 1e-3;
        }
        EXPECT_TRUE(bBend);
    }
}

// A U recorded as a curved A-B line: 100 m north along x = 0, a half turn
// of radius 20 m to the right (centre (20, 100)), back south along x = 40 to
// B 2 m north of A, so that the chord A -> B runs across the legs. The table
// holds A, the turn up to its last point still ahead of B along the chord,
// and B: a pass beyond either end runs along the chord's line, and from the
// turn to B straight to B.
namespace {

xy stOnU(double s)
{
    const double dLeg = 100.0, dRadius = 20.0, dTurn = CompGeom::I_PI * dRadius;
    if (s <= dLeg)
        return xy(0.0, s);
    if (s <= dLeg + dTurn) {
        const double a = (s - dLeg) / dRadius;
        return xy(dRadius - dRadius * std::cos(a), dLeg + dRadius * std::sin(a));
    }
    return xy(2.0 * dRadius, dLeg - (s - dLeg - dTurn));
}
constexpr double D_U_LENGTH = 198.0 + CompGeom::I_PI * 20.0;
constexpr double D_U_TURN_TOP = 100.0 + CompGeom::I_PI * 10.0; // along the U from A

} // namespace

TEST_F(CGuidancePaths, UTurnPassesAreTheGuidanceLinesMovedAtRightAnglesToTheChord)
{
    using namespace CompGeom::Primitives;
    m_pclEngine->vSetPattern(Guidance::I_PATTERN_CURVE_AB);
    m_pclEngine->vStartMarkCurvedAB(1.0);
    const int iFixes = 400;
    for (int i = 0; i <= iFixes; ++i) {
        const xy p = stOnU(D_U_LENGTH * i / iFixes);
        m_pclEngine->vNewPosition(clAt(p.x, p.y), false, false);
    }
    m_pclEngine->vFinishMarkCurvedAB();
    ASSERT_TRUE(m_pclEngine->bHaveCurvedAB());
    CGuideCurvedAB& rclCurve = *m_pclEngine->pclGetCurvedAB();
    const xy stA = stLocal(rclCurve.clGetStartPos()), stB = stLocal(rclCurve.clGetEndPos());
    ASSERT_LT(dDistance(stB, xy(40, 2)), 3.0);
    const xy u = clNormalize(stB - stA);
    const xy stRight(u.y, -u.x); // pass +1 lies one width this way

    // West of A, two widths right of the chord's line: the current pass is 2,
    // and pass k is drawn as pass 2 + k.
    ASSERT_TRUE(bDirectionsAt(-20, -20, 0.5 * CompGeom::I_PI));
    ASSERT_EQ(2, m_pclEngine->iGetCurrentPass());

    const struct {
        const char* pcName;
        double x0, y0, x1, y1;
        size_t uiPieces;
    } astWindows[] = {
        {"the whole U", -60, -60, 100, 150, 1},
        {"both legs, not the turn", -30, -50, 70, 60, 2},
        {"the second leg", 25, -50, 70, 60, 1},
        {"the first leg", -30, -50, 15, 60, 1},
    };
    for (const auto& rst : astWindows) {
        const auto bOnBorder = [&rst](const xy& q) {
            return std::fabs(q.x - rst.x0) < 1e-3 || std::fabs(q.x - rst.x1) < 1e-3 || std::fabs(q.y - rst.y0) < 1e-3 ||
                   std::fabs(q.y - rst.y1) < 1e-3;
        };
        for (int k : {0, 1, -1}) {
            SCOPED_TRACE(std::string(rst.pcName) + ", pass " + std::to_string(k));
            const int iPass = 2 + k;
            const CSegmentList clSegments = m_pclEngine->clGuideSegments(clWindow(rst.x0, rst.y0, rst.x1, rst.y1), k);
            ASSERT_FALSE(clSegments.empty());
            size_t uiPieces = 1;
            double dFromB = 1e300;
            for (size_t i = 0; i < clSegments.size(); ++i) {
                const xy p0 = stLocalXY(clSegments[i].p0), p1 = stLocalXY(clSegments[i].p1);
                if (i > 0 && !(clSegments[i].p0 == clSegments[i - 1].p1)) {
                    // A break only where the pass leaves the window and comes back.
                    EXPECT_TRUE(bOnBorder(stLocalXY(clSegments[i - 1].p1)));
                    EXPECT_TRUE(bOnBorder(p0)) << p0.x << " " << p0.y;
                    ++uiPieces;
                }
                for (const xy& q : {p0, (p0 + p1) * 0.5, p1}) {
                    // On the line the engine guides along for that pass ...
                    EXPECT_NEAR(-iPass * D_WIDTH, rclCurve.dCrossTrackToCurve(clAt(q.x, q.y)), 1e-6)
                        << q.x << " " << q.y;
                    // ... in order from A's end to B's ...
                    const double d = dDot(q - stB, stA - stB) / dDistance(stA, stB);
                    EXPECT_LE(d, dFromB + 1e-6) << q.x << " " << q.y;
                    dFromB = d;
                    // ... and on the first leg and the first half of the turn
                    // within the recording corridor of the moved U.
                    const xy p = q - stRight * (iPass * D_WIDTH);
                    double dNearest = 1e300, dAlong = 0.0;
                    for (int j = 0; j <= 4000; ++j) {
                        const double dj = dDistance(p, stOnU(D_U_LENGTH * j / 4000));
                        if (dj < dNearest) {
                            dNearest = dj;
                            dAlong = D_U_LENGTH * j / 4000;
                        }
                    }
                    if (dNearest < 5.0 && dAlong <= D_U_TURN_TOP) {
                        EXPECT_LT(dNearest, 0.6) << q.x << " " << q.y;
                    }
                }
            }
            EXPECT_TRUE(bOnBorder(stLocalXY(clSegments.front().p0)));
            EXPECT_TRUE(bOnBorder(stLocalXY(clSegments.back().p1)));
            EXPECT_EQ(rst.uiPieces, uiPieces);
        }
    }
}

TEST_F(CGuidancePaths, ExtendedCurvedPath)
{
    m_pclEngine->vSetPattern(Guidance::I_PATTERN_CURVE_AB);
    m_pclEngine->vStartMarkCurvedAB(1.0);
    for (int y = 0; y <= 100; y += 5)
        m_pclEngine->vNewPosition(clAt(0, y), false, false);
    m_pclEngine->vFinishMarkCurvedAB();
    ASSERT_TRUE(m_pclEngine->bHaveCurvedAB());

    CPointList clPoints;
    // Across the whole curve: from the start piece through every point to the end piece.
    m_pclEngine->clGuidePathExtended(clWindow(-50, -50, 50, 150), clPoints, 1);
    ASSERT_GE(clPoints.size(), 3u);
    vExpectLocal(xy(D_WIDTH, -50), clPoints.front(), 1e-3);
    vExpectLocal(xy(D_WIDTH, 150), clPoints.back(), 1e-3);
    // Far beyond B (out of the end piece's reach) only the pass's straight
    // line is visible, crossing the window.
    const CWindow clFar = clWindow(-50, 1000, 50, 1050);
    m_pclEngine->clGuidePathExtended(clFar, clPoints, 0);
    ASSERT_EQ(2u, clPoints.size());
    vExpectLocal(xy(0, 1000), clPoints[0], 1e-3);
    vExpectLocal(xy(0, 1050), clPoints[1], 1e-3);
    m_pclEngine->clGuidePathExtended(clFar, clPoints, -1);
    ASSERT_EQ(2u, clPoints.size());
    vExpectLocal(xy(-D_WIDTH, 1000), clPoints[0], 1e-3);
    // Beside the curve nothing.
    m_pclEngine->clGuidePathExtended(clWindow(50, 0, 150, 100), clPoints, 0);
    EXPECT_TRUE(clPoints.empty());
}

TEST_F(CGuidancePaths, ContourHasSegmentsForPassZeroOnlyAndNeverAPath)
{
    // One sprayed strip northwards along x = 0, then back southwards beside it.
    m_pclEngine->vSetPattern(Guidance::I_PATTERN_CONTOUR);
    const int iStart = 10 * 3600 * 1000;
    for (int y = 0; y <= 100; y += 2) {
        CPosition cl = clAt(0, y);
        cl.iMsOfDay = iStart + y * 500;
        m_clVehicle.dCompassHeading = 0.0;
        const bool bChanged = m_pclEngine->bSetNewActiveState(static_cast<float>(D_WIDTH), 0.0f, 0.0);
        m_pclEngine->vNewPosition(cl, true, bChanged || y % 10 == 0);
    }
    m_pclEngine->vFinishSprayLine();
    bool bResult = false;
    for (int y = 100; y >= 60 && !bResult; y -= 2) {
        CPosition cl = clAt(D_WIDTH + 1.0, y);
        cl.iMsOfDay = iStart + 200000 + (100 - y) * 500;
        m_clVehicle.dCompassHeading = CompGeom::I_PI;
        m_pclEngine->vNewPosition(cl, false, false);
        double dParallel = 0.0, dDistance = 0.0;
        CGuidelineBase::EDirection eDirection = CGuidelineBase::OnLine;
        bool bFlag = false;
        bResult = m_pclEngine->bGetDirections(dParallel, dDistance, eDirection, m_clPoints, bFlag, m_clVehicle);
    }
    ASSERT_TRUE(bResult);
    const CWindow clView = clWindow(-100, -100, 200, 200);
    EXPECT_FALSE(m_pclEngine->clGuideSegments(clView, 0).empty());
    for (int k : {0, 1, -1}) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(m_pclEngine->clGuidePath(clView, k).empty());
        if (k != 0) {
            EXPECT_TRUE(m_pclEngine->clGuideSegments(clView, k).empty());
        }
    }
}

TEST_F(CGuidancePaths, AdaptiveCurvePathJoinsItsSegments)
{
    m_pclEngine->vSetPattern(Guidance::I_PATTERN_ADAPTIVECURVE);
    m_pclEngine->vStartAdaptiveCurve();
    for (int y = 0; y <= 60; y += 4) {
        CPosition cl = clAt(0.1 * y, y);
        cl.iMsOfDay = 36000000 + y * 1000;
        m_pclEngine->vNewPosition(cl, false, false);
    }
    ASSERT_TRUE(m_pclEngine->bHaveEnoughToDefineAdaptiveCurve());
    m_pclEngine->vFinishAdaptiveCurve();
    ASSERT_TRUE(m_pclEngine->bHaveAdaptiveCurve());
    // Back along the guide line one width to the east.
    bool bResult = false;
    for (int y = 50; y >= 30 && !bResult; y -= 2)
        bResult = bDirectionsAt(D_WIDTH + 0.1 * y, y, CompGeom::I_PI);
    ASSERT_TRUE(bResult);

    const CWindow clView = clWindow(-50, -20, 70, 80);
    CSegmentList clExpected;
    m_pclEngine->pclGetAdaptiveCurve()->vGuideSegments(clView, clExpected);
    ASSERT_GE(clExpected.size(), 2u);
    for (int k : {0, 1}) {
        SCOPED_TRACE(k);
        const CSegmentList clSegments = m_pclEngine->clGuideSegments(clView, k);
        ASSERT_EQ(clExpected.size(), clSegments.size());
        const CPointList clPath = m_pclEngine->clGuidePath(clView, k);
        ASSERT_EQ(clExpected.size() + 1, clPath.size());
        EXPECT_EQ(clExpected[0].p0, clPath[0]);
        for (size_t i = 0; i < clExpected.size(); ++i) {
            EXPECT_EQ(clExpected[i], clSegments[i]);
            EXPECT_EQ(clExpected[i].p1, clPath[i + 1]);
        }
    }
}
