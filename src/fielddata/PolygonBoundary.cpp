/*
 * Records a field outline vertex by vertex, with a second, thinned polygon filled alongside it.
 * Each add goes into the full chain, then into the thinned one, and last into the auto-close
 * check, which may end the recording through vClose. Closing completes both chains, after which
 * iInside picks the thinned one for streamed outlines and the full one for marked outlines. The
 * position last dropped by thinning is held in clPending, because a later add or the close may
 * still need it.
 */
#include "fielddata/PolygonBoundary.h"

#include "core/TStringOps.h"
#include "core/UnitsCalculator.h"
#include "fielddata/BoundaryObjectSet.h"

#include <cassert>
#include <cstring>

namespace {

constexpr int I_TEXT_RING_SUMMARY = 16256;
constexpr int I_TEXT_KIND = 16480;
constexpr int I_TEXT_MARKED = 16481;
constexpr int I_TEXT_STREAMED = 16482;
constexpr int I_TEXT_EXTERIOR = 16483;
constexpr int I_TEXT_INTERIOR = 16484;
constexpr int I_TEXT_NO_NAME = 16485;
constexpr int I_TEXT_INFO_FORMAT = 16486;

CGeoData* pclCreateBoundary()
{
    return new CPolygonBoundary;
}

CGeoData* pclCopyBoundary(const CGeoData* pclSource, unsigned int uiNumber)
{
    // The cast is unchecked: the source must really be a boundary, since its arming and tolerance
    // fields are read.
    return new CPolygonBoundary(static_cast<const CPolygonBoundary*>(pclSource), uiNumber);
}

bool bSameBoundary(const CGeoData* pclA, const CGeoData* pclB)
{
    // Only the polygon comparison counts; auto-close settings, tolerance and the thinned copy play
    // no part in equality.
    return static_cast<const CPolygon*>(pclA)->bIsIdentical(static_cast<const CPolygon*>(pclB));
}

[[maybe_unused]] const bool s_bBoundaryKind = CPolygonBoundary::bRegisterKind();

} // namespace

CPolygonBoundary::CPolygonBoundary()
{
    vSetBoundaryKeywords();
    vSetThinTolerance(0.5f);
}

CPolygonBoundary::CPolygonBoundary(const CPolygon* pclSource) : CPolygon(pclSource)
{
    vSetBoundaryKeywords();
    uiID = 0;
    dArmDistance = 0.0;
    fThinTolerance = 0.0f;
}

// The thinned polygon itself is not copied. While pclThinned is null, iInside on the copy walks
// the full chain.
CPolygonBoundary::CPolygonBoundary(const CPolygonBoundary* pclSource) : CPolygon(pclSource)
{
    vSetBoundaryKeywords();
    uiID = 0;
    dArmDistance = pclSource->dArmDistance;
    dCloseDistance = pclSource->dCloseDistance;
    fThinTolerance = pclSource->fThinTolerance;
    iAutoClose = pclSource->iAutoClose;
    iArmed = pclSource->iArmed;
}

CPolygonBoundary::CPolygonBoundary(const CPolygonBoundary* pclSource, unsigned int uiNumber)
    : CPolygonBoundary(pclSource)
{
    bPending = pclSource->bPending;
    clPending = pclSource->clPending;
    uiID = uiNumber;
}

CPolygonBoundary::~CPolygonBoundary()
{
    delete pclThinned;
}

void CPolygonBoundary::vSetBoundaryKeywords()
{
    ucClass = I_CLASS_POLYGON_BND;
    std::memcpy(acStartKeyword, "$SPGB_", sizeof acStartKeyword);
    std::memcpy(acEndKeyword, "$EPGB_", sizeof acEndKeyword);
}

bool CPolygonBoundary::bRegisterKind()
{
    CGeoObjectSet::SKind stKind;
    stKind.pfCreate = &pclCreateBoundary;
    stKind.pfCopy = &pclCopyBoundary;
    stKind.pfEqual = &bSameBoundary;
    return CGeoObjectSet::bRegisterKind(I_CLASS_POLYGON_BND, stKind);
}

void CPolygonBoundary::vSetAutoClose(int iOn, double dArm, double dClose)
{
    assert(dClose > 0.00001);
    iAutoClose = iOn;
    dArmDistance = dArm;
    dCloseDistance = dClose;
}

// A tolerance above one centimetre starts a new, empty thinned polygon. Positions already in the
// chain are not replayed into it, so set the tolerance before the first add.
void CPolygonBoundary::vSetThinTolerance(float fTolerance)
{
    fThinTolerance = fTolerance;
    if (fTolerance > 0.01f) {
        delete pclThinned;
        pclThinned = new CPolygon;
    }
}

void CPolygonBoundary::vAddElement(const CPosition& clPosition)
{
    CPosition clCopy = clPosition;
    vAddElement(&clCopy);
}

void CPolygonBoundary::vAddElement(CPosition* pclPosition)
{
    CPolygon::vAddElement(pclPosition);
    if (pclThinned != nullptr) {
        const bool bKept = pclThinned->bAddThinned(pclPosition, fThinTolerance);
        if (bKept && bPending && pclThinned->uiCount >= 2) {
            // The last dropped position is where the outline left the kept
            // line (a corner driven into along a straight side): without it
            // the thinned outline cuts the corner by metres, not by the tolerance.
            pclThinned->vRemoveLast();
            // The newest position was taken off so that the pending one can go in before it, which
            // keeps the driven order; tolerance 0 is passed for both.
            pclThinned->bAddThinned(&clPending, 0.0f);
            pclThinned->bAddThinned(pclPosition, 0.0f);
        }
        bPending = !bKept;
        if (!bKept)
            clPending = *pclPosition;
    }
    if (bShouldAutoClose(pclPosition)) {
        // Switched off before closing, so one setting closes the outline at most once.
        iAutoClose = 0;
        vClose();
    }
}

// Works in two stages, on a count that already includes the new position. With distances of 1000
// and 5, adds at 400, 1001, 600 and 4 metres from the first vertex do nothing, arm, do nothing and
// close. The add that arms never closes, and the default close distance of -1 can't be undercut by
// any distance.
bool CPolygonBoundary::bShouldAutoClose(CPosition* pclPosition)
{
    if (iAutoClose == 0 || uiCount < 3 || eState == I_DATA_CLOSED)
        return false;
    const double d = dGetPlaneDistance(*pclPosition, pstFirst->clPosition);
    if (iArmed == 1)
        return d < dCloseDistance;
    iArmed = d > dArmDistance ? 1 : 0;
    return false;
}

void CPolygonBoundary::vClose()
{
    // The slab index describes the chain before the closing vertex and must not outlive it.
    vDropIndex();
    if (pstFirst != nullptr) {
        CPosition clFirst = pstFirst->clPosition;
        // The base's adder: neither thinning nor the auto-close act on the closing vertex.
        CGeoDataSet::vAddElement(&clFirst);
        // Set before the area is computed, because vComputeArea implies a closing edge while the
        // polygon is open.
        eState = I_DATA_CLOSED;
        vComputeArea();
        // Mode 1 needs just the end record here, while mode 2 writes the whole polygon now that it
        // is closed.
        if (iFileMode == 1) {
            assert(pclFile);
            vWriteEnd(pclFile);
        } else if (iFileMode == 2) {
            assert(pclFile);
            iWriteToFile(pclFile);
        }
    }
    vFindLowest();
    if (pclThinned != nullptr) {
        // Without this, a last position dropped by thinning would be missing and the closing edge
        // would start at an earlier vertex.
        if (bPending) {
            pclThinned->bAddThinned(&clPending, 0.0f);
            bPending = false;
        }
        if (pclThinned->eState != I_DATA_CLOSED)
            pclThinned->CPolygon::vClose();
    }
    CGeoDataSet::vClose();
}

int CPolygonBoundary::iInside(CPosition* pclPosition)
{
    return iInside(pclPosition->dEasting, pclPosition->dNorthing);
}

// Returns a winding number, so a clockwise outline gives -1 inside: test against 0, not for a
// positive value. The boundary must be closed. An outline without a closed thinned copy falls back
// to the full chain.
int CPolygonBoundary::iInside(double dEasting, double dNorthing)
{
    assert(eState == I_DATA_CLOSED);
    if (eMethod != I_METHOD_MARK && pclThinned != nullptr && pclThinned->eState == I_DATA_CLOSED)
        return pclThinned->iInsideWN(dEasting, dNorthing);
    return iInsideWN(dEasting, dNorthing);
}

void CPolygonBoundary::vGetInfoText(char* pcText, int iSize, const SDisplaySettings* pstDisplay,
                                    const CGeoObjectSet* pclSet)
{
    if (pcText == nullptr || iSize <= 0)
        return;
    const bool bMetric = pstDisplay == nullptr || pstDisplay->iUnitSystem != CDefine::I_FEET;
    const CTString clKind = CTStringOps::clLoadText(I_TEXT_KIND) +
                            CTStringOps::clLoadText(eMethod != I_METHOD_MARK ? I_TEXT_STREAMED : I_TEXT_MARKED);
    const CTString clType = CTStringOps::clLoadText(iRingType == I_RING_INTERIOR ? I_TEXT_INTERIOR : I_TEXT_EXTERIOR);
    const CTString clName = pcAttribute != nullptr ? CTString(pcAttribute) : CTStringOps::clLoadText(I_TEXT_NO_NAME);
    char acArea[40];
    char acPerimeter[40];
    CUnitsCalculator::pacFormatArea(eState == I_DATA_CLOSED ? dArea : 0.0, acArea, sizeof acArea, bMetric);
    CUnitsCalculator::pacFormatLength(dGetPathLength(), acPerimeter, sizeof acPerimeter, bMetric, true);
    CTString clText = CTStringOps::clFormatText(I_TEXT_INFO_FORMAT, clKind.c_str(), clType.c_str(),
                                                static_cast<int>(uiID), clName.c_str(), acArea, acPerimeter);
    // A null set or one of another kind gives null here, and the text then ends without the ring
    // summary.
    const CBoundaryObjectSet* pclBoundaries = dynamic_cast<const CBoundaryObjectSet*>(pclSet);
    if (pclBoundaries != nullptr) {
        int iInterior = 0, iExterior = 0;
        double dInterior = 0.0, dExterior = 0.0;
        pclBoundaries->vGetRingSummary(&iInterior, &iExterior, &dInterior, &dExterior);
        char acExterior[30], acInterior[30], acNet[30];
        CUnitsCalculator::pacFormatArea(dExterior, acExterior, sizeof acExterior, bMetric);
        CUnitsCalculator::pacFormatArea(dInterior, acInterior, sizeof acInterior, bMetric);
        // Holes are taken off the exterior rings: 120,000 square metres outside and 20,000 inside
        // leave 100,000 net.
        CUnitsCalculator::pacFormatArea(dExterior - dInterior, acNet, sizeof acNet, bMetric);
        clText += CTStringOps::clFormatText(I_TEXT_RING_SUMMARY, iExterior, acExterior, iInterior, acInterior,
                                            iInterior + iExterior, acNet);
        // Asking for the text has a side effect: the set is moved to this polygon if it is a
        // member, which is why the const is cast away.
        if (pclBoundaries->bIsAMember(this))
            const_cast<CBoundaryObjectSet*>(pclBoundaries)->vMoveToObject(this);
    }
    vCopyText(pcText, iSize, clText.c_str());
}
