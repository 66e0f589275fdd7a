/*
 * Turns a closed field boundary into a guide ring one width inside it, then tells a vehicle how
 * far off that ring is and to which side. Building walks the source's vertices in threes, moves
 * the middle vertex of a regular triple inwards, passes it through the adding filter and closes
 * the ring. Guidance is a separate step: the vehicle's place and angle are stored first, and the
 * steering answer is worked out from them and the closed ring.
 */
#include "fielddata/GuidePolygon.h"

#include "core/Cogo.h"
#include "core/Keyword.h"
#include "core/TStringOps.h"
#include "fielddata/GeoObjectSet.h"
#include "geometry/CompGeom.h"

#include <cassert>
#include <cmath>
#include <cstring>

namespace {

constexpr double D_MIN_EDGE = 0.1;  // metres
constexpr double D_MAX_EDGE = 20.0; // metres
constexpr double D_MAX_RATIO = 2.5;
constexpr double D_MIN_RATIO = 0.4;
constexpr double D_CORNER = 0.85;        // |ac| below this share of the two edges: a sharp corner
constexpr double D_NEAR_MARGIN = 0.25;   // metres less than the width that a source vertex may come
constexpr double D_ON_LINE = 0.01;       // metres

CGeoData* pclCreateGuidePolygon()
{
    return new CGuidePolygon;
}

// Vertices go in through CPolygon::vAddElement, past the filter, which could drop or move them.
// The last vertex of a closed source is left out and vClose closes the copy itself. The copy has
// no source and a width of 0; guidance needs neither.
CGeoData* pclCopyGuidePolygon(const CGeoData* pclSource, unsigned int uiNumber)
{
    CGuidePolygon* pcl = new CGuidePolygon;
    const CPolygon* pclFrom = static_cast<const CPolygon*>(pclSource);
    for (const CGeoDataSet::SListElement* pst = pclFrom->pstFirst; pst != nullptr; pst = pst->pstNext) {
        if (pclFrom->eState == CGeoData::I_DATA_CLOSED && pst == pclFrom->pstLast)
            break;
        CPosition cl = pst->clPosition;
        pcl->CPolygon::vAddElement(&cl);
    }
    pcl->eMethod = pclFrom->eMethod;
    pcl->iRingType = pclFrom->iRingType;
    pcl->vClose();
    pcl->uiID = uiNumber;
    return pcl;
}

[[maybe_unused]] const bool s_bGuidePolygonKind = CGuidePolygon::bRegisterKind();

xy clOf(const CPosition& cl)
{
    return xy(cl.dEasting, cl.dNorthing);
}

} // namespace

CGuidePolygon::CGuidePolygon()
{
    ucClass = I_CLASS_POLYGON_GUIDE;
    eMethod = I_METHOD_MARK;
    std::memcpy(acStartKeyword, "$SPGG_", sizeof acStartKeyword);
    std::memcpy(acEndKeyword, "$EPGG_", sizeof acEndKeyword);
}

CGuidePolygon::CGuidePolygon(CPolygon* pclSource, double dWidth) : CGuidePolygon()
{
    m_pclSource = pclSource;
    m_dGuidanceWidth = dWidth;
    assert(bReasonableGuideWidth(m_dGuidanceWidth));
}

bool CGuidePolygon::bRegisterKind()
{
    CGeoObjectSet::SKind stKind;
    stKind.pfCreate = &pclCreateGuidePolygon;
    stKind.pfCopy = &pclCopyGuidePolygon;
    return CGeoObjectSet::bRegisterKind(I_CLASS_POLYGON_GUIDE, stKind);
}

int CGuidePolygon::iGetFromFile(CAgFile* pclSourceFile)
{
    m_bLoading = true;
    const int iResult = CPolygon::iGetFromFile(pclSourceFile);
    m_bLoading = false;
    return iResult;
}

void CGuidePolygon::vAddElement(CPosition* pclPosition)
{
    if (m_bClosing || m_bLoading || uiCount == 0) {
        CPolygon::vAddElement(pclPosition);
        return;
    }
    const CPosition& clLast = pstLast->clPosition;
    if (dGetPlaneDistance(*pclPosition, clLast) < D_MIN_VERTEX_SPACING)
        return;
    if (uiCount >= 2) {
        const xy u1 = stGetDirection(clLast, pstLast->pstPrev->clPosition, true, nullptr);
        const xy u2 = stGetDirection(*pclPosition, clLast, true, nullptr);
        const xy s = u1 + u2;
        // For unit vectors the squared length of the sum is 2 + 2 cos(turn). A right angle gives 2
        // and adds a vertex; a turn of 150 degrees gives 0.27 and replaces the last one.
        if (s.x * s.x + s.y * s.y < 1.0) {
            pstLast->clPosition = *pclPosition;
            // The vertex is overwritten in place, without the base class's adding, so the extents
            // and the length are renewed here.
            iUpdateUTM(&pstLast->clPosition);
            vUpdateExtents();
            vRecomputeLength();
            return;
        }
    }
    CPolygon::vAddElement(pclPosition);
}

void CGuidePolygon::vWriteStart(CAgFile* pclTarget)
{
    const char* pcRing = iRingType == I_RING_EXTERIOR ? "ext" : iRingType == I_RING_INTERIOR ? "int" : "unk";
    const CTString clLine = CTStringOps::clFormatString(
        "%s,%d,%s,%s,\"\"", acStartKeyword, static_cast<int>(uiID),
        eMethod != I_METHOD_MARK ? CKeyword::METHOD_STREAM : CKeyword::METHOD_MARK, pcRing);
    vWriteLine(pclTarget, clLine.c_str());
}

bool CGuidePolygon::bIsUsableSource(CPolygon* pclSource)
{
    if (pclSource == nullptr)
        return false;
    const int iZone = CPosition::iUTMZONE;
    const int iHemisphere = CPosition::iHEMISPHERE;
    if (iZone < 1 || iZone > 60 || (iHemisphere != 1 && iHemisphere != 2))
        return false;
    if (pclSource->uiCount == 0 || pclSource->eState != I_DATA_CLOSED)
        return false;
    // For a width of 10 m the limit is 400 square metres, a square of 20 m by 20 m.
    // bBuildFromSource applies the same limit to the finished ring.
    return pclSource->dGetArea() >= 4.0 * m_dGuidanceWidth * m_dGuidanceWidth;
}

bool CGuidePolygon::bBuildFromSource()
{
    if (!bIsUsableSource(m_pclSource))
        return false;
    if (!bOffsetVertices())
        return false;
    CPolygon::vClose();
    return bIsUsableSource(this);
}

bool CGuidePolygon::bIsRegularVertex(const CPosition& a, const CPosition& b, const CPosition& c) const
{
    const double l1 = dGetPlaneDistance(a, b);
    const double l2 = dGetPlaneDistance(b, c);
    if (l1 < D_MIN_EDGE || l1 > D_MAX_EDGE || l2 < D_MIN_EDGE || l2 > D_MAX_EDGE)
        return false;
    const double dRatio = l1 / l2;
    if (dRatio > D_MAX_RATIO || dRatio < D_MIN_RATIO)
        return false;
    // With equal edges this admits turns up to about 63 degrees. A right angle between two 5 m
    // edges has |ac| = 7.07 m against 8.5 m and is skipped.
    return dGetPlaneDistance(a, c) >= D_CORNER * (l1 + l2);
}

// The two edge normals are added and scaled to the guide width, so the result lies one width from
// b along the bisector. In a bend it is nearer to the edges' lines: 12 m and a turn of 20 degrees
// give 12 * cos(10) = 11.82 m.
CPosition CGuidePolygon::clOffsetVertex(const CPosition& a, const CPosition& b, const CPosition& c, bool bRight) const
{
    const xy u1 = stGetDirection(b, a, true, nullptr);
    const xy u2 = stGetDirection(c, b, true, nullptr);
    xy n = stGetPerpendicular(u1, bRight) + stGetPerpendicular(u2, bRight);
    const double dLength = std::sqrt(n.x * n.x + n.y * n.y);
    if (dLength > 0.0)
        n = n * (m_dGuidanceWidth / dLength);
    CPosition cl = b;
    cl.vOffset(n.x, n.y);
    return cl;
}

bool CGuidePolygon::bOffsetVertices()
{
    bool bAdded = false;
    m_pclSource->vResetSpareCursor();
    CPosition* pclA = nullptr;
    CPosition* pclB = nullptr;
    CPosition* pclC = nullptr;
    while (m_pclSource->uiGetNextThreePositions(&pclA, &pclB, &pclC) != 0) {
        if (!bIsRegularVertex(*pclA, *pclB, *pclC))
            continue;
        // Which side is inwards depends on the ring's winding, so both are tried. The first
        // candidate that is inside and clear of the path wins; a triple with none adds nothing.
        for (const bool bRight : {true, false}) {
            CPosition clCandidate = clOffsetVertex(*pclA, *pclB, *pclC, bRight);
            if (m_pclSource->iInside(&clCandidate) != 0 &&
                !m_pclSource->bIsNearPath(clCandidate, m_dGuidanceWidth - D_NEAR_MARGIN)) {
                vAddElement(&clCandidate);
                bAdded = true;
                break;
            }
        }
    }
    return bAdded;
}

void CGuidePolygon::vSetVehicle(const CPosition& clPosition, double dHeading)
{
    m_clVehiclePos = clPosition;
    // A bearing runs clockwise from north, the stored angle counter-clockwise from east: east
    // (pi/2) becomes 0, south (pi) becomes -pi/2.
    m_dVehicleAngle = CCogo::dNormalizeAngle(CompGeom::I_HALF_PI - dHeading);
}

bool CGuidePolygon::bHaveVehicle() const
{
    return m_clVehiclePos.bTestFlag(CPosition::BIT_HAVE_DATA);
}

double CGuidePolygon::dDistanceToPolygon(const CPosition& clPosition, xy* pclNearest) const
{
    // Squared distances are compared and the root is taken once at the end. Without vertices the
    // answer is 100000 m and *pclNearest stays as it was.
    double dBest = 1e10;
    const xy p = clOf(clPosition);
    for (const SListElement* pst = pstFirst; pst != nullptr; pst = pst->pstNext) {
        const SListElement* pstNext = pst->pstNext != nullptr ? pst->pstNext : pstFirst;
        xy clNear;
        const double d = CompGeom::dSqDistToSegment(line(clOf(pst->clPosition), clOf(pstNext->clPosition)), p, &clNear);
        if (d < dBest) {
            dBest = d;
            if (pclNearest != nullptr)
                *pclNearest = clNear;
        }
    }
    return std::sqrt(dBest);
}

void CGuidePolygon::vGetGuidance(double* pdDistance, EDirection* peDirection) const
{
    // Both outputs stay untouched here, so the caller must preset them.
    if (eState != I_DATA_CLOSED || !bHaveVehicle())
        return;
    xy clNearest;
    *pdDistance = dDistanceToPolygon(m_clVehiclePos, &clNearest);
    if (*pdDistance < D_ON_LINE) {
        *peDirection = OnLine;
        return;
    }
    const xy v = clNearest - clOf(m_clVehiclePos);
    const double dTurn = -m_dVehicleAngle;
    // Turning v by minus the vehicle's angle puts the heading on the x axis, which makes this
    // component positive to the left. Heading north with the nearest point 5 m to the west, it is
    // +5: MoveToLeft.
    const double dSecond = v.x * std::sin(dTurn) + v.y * std::cos(dTurn);
    *peDirection = dSecond > 0.0 ? MoveToLeft : MoveToRight;
}
