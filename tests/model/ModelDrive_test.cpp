// A whole drive through CModel::vNewPosition under automatic section control
// (mode 1): 8 sections of 3 m, switched on 1 s and off 0.5 s after their
// command, 2 m behind the antenna, on a field whose far edge crosses the
// passes at an angle (a real boundary set). The model's own first pass lays a
// strip across the field; the passes that follow cross it.
//
// At every fix each section's decision is judged against independent
// geometry: its test point (the section's centre on the boom, moved ahead by
// the section's switching time) at the fix and 0.25 s ahead, over the strip
// or outside the field (or clearly not). No section may be on where both
// points lie clearly over applied ground or outside; a section comes on only
// where neither point clearly does, and goes off only where neither point is
// clearly free. Position fires once per fix, and the section lines lie end to
// end on the boom line. The area sprayed twice is reported.
#include "GuidanceDrive.h"
#include "ModelRig.h"
#include "UtmFrame.h"

#include "fielddata/BoundaryObjectSet.h"
#include "fielddata/PolygonBoundary.h"
#include "fielddata/PolylineRecord.h"
#include "fielddata/RecordObjectSet.h"
#include "geometry/CompGeom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <vector>

namespace {

using namespace TestSupport;

::testing::Environment* const s_pclFrame = ::testing::AddGlobalTestEnvironment(new CUtmFrame(50.0, 8.5));

constexpr int I_SECTIONS = 8;
constexpr double D_SECTION = 3.0; // m
constexpr double D_BOOM = I_SECTIONS * D_SECTION;
constexpr double D_BACKSET = 2.0;  // m
constexpr double D_ON = 1.0;       // s
constexpr double D_OFF = 0.5;      // s
constexpr double D_SPEED = 3.0;    // m/s
constexpr double D_RATE = 10.0;    // Hz
constexpr double D_BEARING = 1.2217304763960306; // of the passes: 70 degrees
constexpr int I_PASSES = 5;
constexpr double D_STRIP_U = 72.0; // the first pass's line across the field
constexpr double D_MARGIN = 0.75;  // m; nearer an edge a point is not judged
constexpr int I_START_MS = 10 * 3600 * 1000;

// The field in its own frame (u along the passes, v to their right): the
// near edge at u = 0, the sides at v = -12 and 108, the far edge from
// (150, -12) to (210, 108), 26.6 degrees off square to the passes.
const xy AST_FIELD[4] = {xy(0.0, -12.0), xy(150.0, -12.0), xy(210.0, 108.0), xy(0.0, 108.0)};

// Signed distance (m) of a field point inside the field (negative outside).
double dInsideField(const xy& p)
{
    double dMin = 1e9;
    for (int i = 0; i < 4; ++i) {
        const xy& a = AST_FIELD[i];
        const xy& b = AST_FIELD[(i + 1) % 4];
        const xy e = b - a;
        const double dLength = std::hypot(e.x, e.y);
        // The corners run counter-clockwise in (u, v): inside is on the left.
        const double d = (e.x * (p.y - a.y) - e.y * (p.x - a.x)) / dLength;
        dMin = std::min(dMin, d);
    }
    return dMin;
}

enum EJudged { I_FREE, I_UNSURE, I_TAKEN }; // clearly wanted, near an edge, clearly not

struct SCounts {
    long lFixes = 0, lJudged = 0, lOffOverStrip = 0, lOffOutside = 0, lSwitchedOn = 0, lSwitchedOff = 0;
};

class ModelDrive : public ::testing::Test {
protected:
    void SetUp() override
    {
        vResetCycleMemory();
        m_stPlan.stOrigin = xy(464000.0, 5539000.0);
        m_stPlan.dBearing = D_BEARING;
        auto* pclField = new CPolygonBoundary;
        pclField->iRingType = 1;
        for (const xy& st : AST_FIELD) {
            const xy p = m_stPlan.stToUtm(st.x, st.y);
            CPosition cl(p.x, p.y, -1, -1);
            pclField->vAddElement(&cl);
        }
        pclField->vClose();
        m_clRig.rclSets().pclBoundaries->vAddElement(pclField);

        CModel& rcl = m_clRig.rclModel();
        CModel::CDeferUpdate clDefer(&rcl, CModel::I_NOTIFY_APPLICATION);
        rcl.vSetHaveBoomControl(true);
        for (int i = 0; i < I_SECTIONS; ++i)
            rcl.vSetSectionWidth(i, D_SECTION);
        rcl.vSetNumSections(I_SECTIONS);
        rcl.vSetDelayOnTime(D_ON);
        rcl.vSetDelayOffTime(D_OFF);
        rcl.vSetBoomBackset(D_BACKSET);
        rcl.vSetSwmMode(CModel::I_SWM_MODE_AUTO);
    }

    // The first pass down across the field at u = 72 (against v), round to
    // the near edge, then the passes along u, each 24 m to the right of the
    // one before, with U-turns beyond both ends.
    CDrivePath clPath() const
    {
        CDrivePath cl(m_stPlan.stToUtm(D_STRIP_U, 150.0), D_BEARING - CompGeom::I_HALF_PI);
        cl.vStraight(190.0, 100);
        cl.vTurn(10.0, -CompGeom::I_HALF_PI, -1);
        cl.vStraight(D_STRIP_U - 10.0 + 40.0, -1);
        cl.vTurn(25.0, -CompGeom::I_PI, -1);
        for (int k = 0; k < I_PASSES; ++k) {
            cl.vStraight(290.0, k);
            if (k + 1 < I_PASSES)
                cl.vTurn(D_BOOM / 2.0, k % 2 == 0 ? CompGeom::I_PI : -CompGeom::I_PI, -1);
        }
        return cl;
    }

    // A test point: clearly over the first pass's strip or outside the field,
    // clearly neither, or too near an edge to tell.
    EJudged eJudge(const xy& stUtm) const
    {
        const xy p = m_stPlan.stToField(stUtm);
        const double dInside = dInsideField(p);
        if (dInside < -D_MARGIN)
            return I_TAKEN;
        // The strip: 24 m around u = 72; its ends lie at the field's sides,
        // 1.5 m beyond the outer sections of the passes (judged 2 m short).
        const double du = std::fabs(p.x - D_STRIP_U);
        const bool bAlongStrip = m_bStripLaid && p.y > -12.0 + 2.0 && p.y < 108.0 - 2.0;
        if (bAlongStrip && du < D_BOOM / 2.0 - D_MARGIN && dInside > D_MARGIN)
            return I_TAKEN;
        const bool bNearStripEnd = m_bStripLaid && du < D_BOOM / 2.0 + D_MARGIN && !bAlongStrip;
        if (dInside > D_MARGIN && !bNearStripEnd && (du > D_BOOM / 2.0 + D_MARGIN || !bAlongStrip))
            return I_FREE;
        return I_UNSURE;
    }

    void vCheckFix(SCounts& rst, uint32_t uiBefore);
    void vCheckSectionLines();

    SPassPlan m_stPlan;
    CModelRig m_clRig;
    bool m_bStripLaid = false; // the first pass is over
};

void ModelDrive::vCheckFix(SCounts& rst, uint32_t uiBefore)
{
    CModel& rcl = m_clRig.rclModel();
    const uint32_t uiDesired = rcl.uiGetDesiredSectionStatus();
    if (!rcl.bVehicleMoving()) {
        EXPECT_EQ(uiDesired, 0u) << "standing, fix " << rst.lFixes;
        return;
    }
    // What section control was told: the valves' state (each section's
    // switching time), the direction and the speed.
    const uint32_t uiOpen = rcl.uiGetSectionStates();
    const double dDirection = rcl.dGetDirection();
    const double dSpeed = rcl.dGetSpeed();
    const xy d(std::cos(dDirection), std::sin(dDirection));
    const xy stLeft(-d.y, d.x);
    const xy stFix(rcl.clGetPosition().dEasting, rcl.clGetPosition().dNorthing);
    for (int i = 0; i < I_SECTIONS; ++i) {
        const uint32_t uiBit = 1u << i;
        const double dAhead = dSpeed * ((uiOpen & uiBit) != 0 ? D_OFF : D_ON);
        const double dLeftOfCentre = D_BOOM / 2.0 - (i + 0.5) * D_SECTION;
        const xy stPoint = stFix + (dAhead - D_BACKSET) * d + dLeftOfCentre * stLeft;
        const EJudged eNow = eJudge(stPoint);
        const EJudged eAhead = eJudge(stPoint + 0.25 * dSpeed * d);
        const bool bOn = (uiDesired & uiBit) != 0;
        const bool bWasOn = (uiBefore & uiBit) != 0;
        rst.lJudged += eNow != I_UNSURE && eAhead != I_UNSURE ? 1 : 0;
        EXPECT_FALSE(bOn && eNow == I_TAKEN && eAhead == I_TAKEN) << "section " << i << ", fix " << rst.lFixes;
        if (bOn && !bWasOn) {
            EXPECT_TRUE(eNow != I_TAKEN && eAhead != I_TAKEN) << "came on, section " << i << ", fix " << rst.lFixes;
            ++rst.lSwitchedOn;
        }
        if (!bOn && bWasOn) {
            EXPECT_TRUE(eNow != I_FREE && eAhead != I_FREE) << "went off, section " << i << ", fix " << rst.lFixes;
            ++rst.lSwitchedOff;
        }
        if (!bOn && eNow == I_TAKEN && eAhead == I_TAKEN) {
            const xy p = m_stPlan.stToField(stPoint);
            ++(dInsideField(p) > 0.0 ? rst.lOffOverStrip : rst.lOffOutside);
        }
    }
}

void ModelDrive::vCheckSectionLines()
{
    CModel& rcl = m_clRig.rclModel();
    const std::vector<line>& clLines = rcl.clGetSectionLines();
    ASSERT_EQ(clLines.size(), static_cast<size_t>(I_SECTIONS));
    const double dDirection = rcl.dGetDirection();
    const xy d(std::cos(dDirection), std::sin(dDirection));
    const xy stLeft(-d.y, d.x);
    const xy stFix(rcl.clGetPosition().dEasting, rcl.clGetPosition().dNorthing);
    const xy stLeftEnd = stFix - D_BACKSET * d + (D_BOOM / 2.0) * stLeft;
    for (int i = 0; i < I_SECTIONS; ++i) {
        const xy a = stLeftEnd - (i * D_SECTION) * stLeft, b = stLeftEnd - ((i + 1) * D_SECTION) * stLeft;
        EXPECT_NEAR(clLines[i].p0.x, a.x, 1e-6);
        EXPECT_NEAR(clLines[i].p0.y, a.y, 1e-6);
        EXPECT_NEAR(clLines[i].p1.x, b.x, 1e-6);
        EXPECT_NEAR(clLines[i].p1.y, b.y, 1e-6);
        if (i > 0) {
            EXPECT_EQ(clLines[i].p0, clLines[i - 1].p1) << "section " << i;
        }
    }
}

// How many records cover a point. A record covers its line with the
// record's width, square at both ends: a point beside a segment, or in the
// wedge outside a bend where the ends of both segments reach it.
int iCoverCount(const CRecordObjectSet& rclSet, const xy& q)
{
    int n = 0;
    CRecordObjectSet& rcl = const_cast<CRecordObjectSet&>(rclSet);
    for (auto it = rcl.begin(CGeoData::I_CLASS_POLYLINE_RCD); it != rcl.end(); ++it) {
        const auto* pclRecord = static_cast<const CPolylineRecord*>(*it);
        const double h = pclRecord->fWidth / 2.0;
        bool bCovered = false;
        bool bReachedPastEnd = false; // the segment before reached q past its end
        for (const CPolylineRecord::SListElement* p = pclRecord->pstHead; p != nullptr && p->pstNext != nullptr;
             p = p->pstNext) {
            const xy a = p->stPoint(), b = p->pstNext->stPoint();
            const xy e = b - a;
            const double dLengthSq = e.x * e.x + e.y * e.y;
            if (dLengthSq <= 0.0)
                continue;
            const double t = ((q.x - a.x) * e.x + (q.y - a.y) * e.y) / dLengthSq;
            const xy f = a + std::max(0.0, std::min(1.0, t)) * e;
            const bool bNear = std::hypot(q.x - f.x, q.y - f.y) <= h;
            if (bNear && ((t >= 0.0 && t <= 1.0) || (t < 0.0 && bReachedPastEnd))) {
                bCovered = true;
                break;
            }
            bReachedPastEnd = bNear && t > 1.0;
        }
        n += bCovered ? 1 : 0;
    }
    return n;
}

TEST_F(ModelDrive, SectionsFollowTheStripAndTheSlantedEdge)
{
    CModel& rcl = m_clRig.rclModel();
    CKindLog clPositions;
    rcl.vAddViewer(&clPositions, CModel::I_NOTIFY_POSITION);
    const CDrivePath clDrivePath = clPath();
    CModelDrive clDrive(rcl, D_RATE, I_START_MS);
    SCounts st;
    for (CPathWalk clWalk(clDrivePath, D_SPEED, D_RATE); !clWalk.bDone();) {
        const SDrivePose stPose = clWalk.stNext();
        m_bStripLaid = m_bStripLaid || stPose.iTag != 100;
        const uint32_t uiBefore = rcl.uiGetDesiredSectionStatus();
        clDrive.vFixOnly(stPose.stPoint);
        ++st.lFixes;
        ASSERT_EQ(clPositions.iCount(CModel::I_NOTIFY_POSITION), st.lFixes);
        vCheckFix(st, uiBefore);
        if (rcl.bVehicleMoving())
            vCheckSectionLines();
        clDrive.vReportSprayStatus();
        if (HasFailure())
            break;
    }
    EXPECT_GT(st.lJudged, 30000);
    EXPECT_GT(st.lOffOverStrip, 500);
    EXPECT_GT(st.lOffOutside, 5000);
    EXPECT_GT(st.lSwitchedOn, 40);
    EXPECT_GT(st.lSwitchedOff, 40);

    // The area sprayed twice (or more), on a 0.5 m grid over the field and
    // its surroundings.
    const CRecordObjectSet* pclRecords = rcl.pclGetRecordObjectSet();
    ASSERT_NE(pclRecords, nullptr);
    const double dCell = 0.5;
    long lOnce = 0, lTwice = 0;
    for (double u = -20.0; u < 230.0; u += dCell)
        for (double v = -30.0; v < 126.0; v += dCell) {
            const int n = iCoverCount(*pclRecords, m_stPlan.stToUtm(u + dCell / 2.0, v + dCell / 2.0));
            lOnce += n >= 1 ? 1 : 0;
            lTwice += n >= 2 ? 1 : 0;
        }
    const double dApplied = lOnce * dCell * dCell, dTwice = lTwice * dCell * dCell;
    const double dField = 210.0 * 120.0 - 0.5 * 60.0 * 120.0;
    std::cout << "fixes " << st.lFixes << ", judged section decisions " << st.lJudged << ", applied " << dApplied
              << " m2 of a " << dField << " m2 field, sprayed twice " << dTwice << " m2 ("
              << 100.0 * dTwice / dApplied << " %), records "
              << pclRecords->uiGetObjCount(CGeoData::I_CLASS_POLYLINE_RCD) << "\n";
    EXPECT_GT(dApplied, 0.95 * dField);
    EXPECT_LT(dApplied, 1.05 * dField);
    EXPECT_LT(dTwice, 0.02 * dApplied);
}

} // namespace
