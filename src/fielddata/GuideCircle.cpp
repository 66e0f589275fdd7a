/*
 * Holds a guidance circle and the number of the pass driven around it; a pass's radius is the
 * circle's radius plus pass number times boom width. The circle comes from vSetCircle, from a fit
 * through recorded points or from a file record, and each way ends in vMarkCircleSet; until then
 * the extents are empty and passes do not switch. bUpdatePass derives the pass from a position's
 * distance to the centre, and vSetPass widens the range of passes to include it. Points A and B
 * are kept apart from the circle: they supply the altitude, and both are needed to write a record.
 */
#include "fielddata/GuideCircle.h"

#include "core/AgFile.h"
#include "core/NumericLocale.h"
#include "core/TStringOps.h"
#include "core/UnitsCalculator.h"
#include "fielddata/GeoObjectSet.h"
#include "fielddata/GuidelineBase.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <vector>

namespace {

constexpr const char* I_KEYWORD = "$GC___";
// Room for the 26 characters that the scan format in iGetFromFile allows, plus the terminator; the
// two must change together.
constexpr int I_KEYWORD_FIELD = 27;
// Keyword, object number, six coordinates, radius, width, three pass numbers and the active flag.
constexpr int I_FIELDS = 14;
constexpr int I_LENGTH_FIELD = 50;
// Triples whose determinant is below this are taken as collinear.
constexpr double I_COLLINEAR = 1e-8;
// Upper limit on the circles averaged in one fit.
constexpr int I_MAX_TRIPLES = 100;
// Larger than any UTM coordinate in metres, so it can stand for an extent not yet set.
constexpr double I_NO_EXTENT = 1e9;

CGeoData* pclCreateCircle() { return new CGuideCircle(); }

// Initialising this constant registers the kind during static initialisation; nothing needs to
// read it.
[[maybe_unused]] const bool s_bCircleKind = CGuideCircle::bRegisterKind();

// Circle through three points: false for a (nearly) collinear triple. Worked
// relative to p3, so that UTM-sized coordinates keep their precision.
bool bCircleThrough(const xy& p1, const xy& p2, const xy& p3, xy* pstCenter, double* pdRadius)
{
    const xy a = p1 - p3;
    const xy b = p2 - p3;
    // Twice the signed area of the triangle, in square metres; near zero the division below would
    // blow up.
    const double dD = a.x * b.y - b.x * a.y;
    if (std::fabs(dD) < I_COLLINEAR)
        return false;
    const double dA2 = a.x * a.x + a.y * a.y;
    const double dB2 = b.x * b.x + b.y * b.y;
    // The centre c is as far from p3 as from p1 and p2, which gives c·a = |a|²/2 and c·b = |b|²/2,
    // solved here by Cramer's rule. For p1 = (2, 0), p2 = (0, 2), p3 = (0, 0): dD = 4, both
    // squares are 4, so c = (1, 1) and the radius is √2.
    const xy c((dA2 * b.y - dB2 * a.y) / (2.0 * dD), (dB2 * a.x - dA2 * b.x) / (2.0 * dD));
    *pstCenter = p3 + c;
    *pdRadius = std::hypot(c.x, c.y);
    return true;
}

} // namespace

CGuideCircle::CGuideCircle() { ucClass = I_CLASS_GUIDECIRCLE; }

CGuideCircle::~CGuideCircle() = default;

bool CGuideCircle::bRegisterKind()
{
    CGeoObjectSet::SKind stKind;
    stKind.pfCreate = &pclCreateCircle;
    return CGeoObjectSet::bRegisterKind(I_CLASS_GUIDECIRCLE, stKind);
}

// Bounds the pass being driven, not the stored circle: radius 100, width 10 and pass 2 give 120 on
// each side of the centre. Without a circle the extents come back inverted, top below bottom, so
// that merging them by minimum and maximum changes nothing.
void CGuideCircle::vGetExtents(SExtents* pstExtents, int iMode) const
{
    if (m_bCircleSet == 0) {
        pstExtents->dTop = -I_NO_EXTENT;
        pstExtents->dRight = -I_NO_EXTENT;
        pstExtents->dBottom = I_NO_EXTENT;
        pstExtents->dLeft = I_NO_EXTENT;
        return;
    }
    const double dR = m_dRadius + static_cast<double>(m_lPass) * m_dBoomWidth;
    pstExtents->dTop = m_dCenterY + dR;
    pstExtents->dBottom = m_dCenterY - dR;
    pstExtents->dLeft = m_dCenterX - dR;
    pstExtents->dRight = m_dCenterX + dR;
    if (iMode != I_EXTENTS_LATLON)
        return;
    // The grid square's corners in degrees; grid and graticule are not parallel.
    const double adX[2] = {pstExtents->dLeft, pstExtents->dRight};
    const double adY[2] = {pstExtents->dBottom, pstExtents->dTop};
    // Each side starts at the far opposite extreme, so the first corner replaces all four.
    SExtents st{-I_NO_EXTENT, I_NO_EXTENT, I_NO_EXTENT, -I_NO_EXTENT};
    for (double dX : adX)
        for (double dY : adY) {
            CPosition::SLatLonPos stLL;
            CPosition(dX, dY, -1, -1).iGetLatLonPos(&stLL);
            st.dTop = std::max(st.dTop, stLL.dLatitude);
            st.dBottom = std::min(st.dBottom, stLL.dLatitude);
            st.dLeft = std::min(st.dLeft, stLL.dLongitude);
            st.dRight = std::max(st.dRight, stLL.dLongitude);
        }
    *pstExtents = st;
}

int CGuideCircle::iGetAltitudeRange(double* /*pdRange*/) { return I_RES_NO_ALTITUDE; }

unsigned int CGuideCircle::uiGetID() const { return m_uiID; }

unsigned int CGuideCircle::uiGetCount() const { return 1; }

void CGuideCircle::vGetCircle(double* pdCenterX, double* pdCenterY, double* pdRadius) const
{
    *pdCenterX = m_dCenterX;
    *pdCenterY = m_dCenterY;
    *pdRadius = m_dRadius;
}

xy CGuideCircle::clGetCenter() const { return xy(m_dCenterX, m_dCenterY); }

void CGuideCircle::vSetID(unsigned int uiNewID) { m_uiID = uiNewID; }

bool CGuideCircle::bIsCircleSet() const { return m_bCircleSet != 0; }

bool CGuideCircle::bIsActive() const { return m_bActive != 0; }

void CGuideCircle::vSetActive(int iActive) { m_bActive = iActive; }

void CGuideCircle::vSetBoomWidth(double dWidth) { m_dBoomWidth = dWidth; }

double CGuideCircle::dGetBoomWidth() const { return m_dBoomWidth; }

long CGuideCircle::lGetPass() const { return m_lPass; }

long CGuideCircle::lGetMinPass() const { return m_lMinPass; }

long CGuideCircle::lGetMaxPass() const { return m_lMaxPass; }

// Both limits belong to the range.
bool CGuideCircle::bIsPassInRange(long lPass) const { return m_lMinPass <= lPass && lPass <= m_lMaxPass; }

// The range only grows here; going back to an earlier pass leaves the limits where they were.
// vSetPosLimits is the way to narrow it.
void CGuideCircle::vSetPass(long lPass)
{
    m_lPass = lPass;
    m_lMinPass = std::min(m_lMinPass, lPass);
    m_lMaxPass = std::max(m_lMaxPass, lPass);
}

void CGuideCircle::vSetPosLimits(long lIn, long lOut)
{
    // The range has to contain pass 0, the circle itself, and at least one more pass. The current
    // pass is not adjusted to the new limits.
    assert((lOut > lIn) && (lOut >= 0) && (lIn <= 0));
    m_lMinPass = lIn;
    m_lMaxPass = lOut;
}

// Keeps its own copy and brings the copy's UTM coordinates up to date; null clears the point. Any
// iWhich other than I_POINT_A means point B.
void CGuideCircle::vSetPoint(const CPosition* pclPosition, int iWhich)
{
    std::unique_ptr<CPosition>& rpclPoint = iWhich == I_POINT_A ? m_pclPointA : m_pclPointB;
    rpclPoint.reset();
    if (pclPosition == nullptr)
        return;
    rpclPoint = std::make_unique<CPosition>(*pclPosition);
    iUpdateUTM(rpclPoint.get());
}

// pclOut may be null to ask only whether the point is set; it is left untouched when the point is
// missing.
bool CGuideCircle::bGetPoint(int iWhich, CPosition* pclOut) const
{
    const CPosition* pclPoint = iWhich == I_POINT_A ? m_pclPointA.get() : m_pclPointB.get();
    if (pclPoint == nullptr)
        return false;
    if (pclOut != nullptr)
        *pclOut = *pclPoint;
    return true;
}

// Mean of both points, or A's altitude alone while B is missing: 100 and 110 give 105. Point A
// decides: without it the result code is 1 and the altitude 0, even if B is set.
double CGuideCircle::dGetAltitude(int* piResult) const
{
    if (piResult != nullptr)
        *piResult = m_pclPointA != nullptr ? 0 : 1;
    if (m_pclPointA == nullptr)
        return 0.0;
    if (m_pclPointB == nullptr)
        return m_pclPointA->fAltitude;
    return (static_cast<double>(m_pclPointA->fAltitude) + static_cast<double>(m_pclPointB->fAltitude)) * 0.5;
}

void CGuideCircle::vGetIDText(char* pcText, int iSize) const
{
    if (pcText != nullptr && iSize > 0)
        std::snprintf(pcText, static_cast<size_t>(iSize), "%d", static_cast<int>(m_uiID));
}

// The common last step of setting and reading a circle; the centre and radius must be in place
// before it, since the flag makes the other methods use them.
void CGuideCircle::vMarkCircleSet()
{
    m_bCircleSet = 1;
    ucFormat = 1;
    eMethod = I_METHOD_STREAM;
    eState = I_DATA_CLOSED;
}

void CGuideCircle::vSetCircle(double dCenterX, double dCenterY, double dRadius)
{
    m_dCenterX = dCenterX;
    m_dCenterY = dCenterY;
    m_dRadius = dRadius;
    vMarkCircleSet();
}

void CGuideCircle::vSetCircle(const xy& clCenter, double dRadius) { vSetCircle(clCenter.x, clCenter.y, dRadius); }

// Averages the circles through many point triples; returns 0 on success and 1 when fewer than
// three points or only collinear triples are found. With bTestOnly the first usable triple answers
// the question and the circle stays as it was. Points A and B are not touched.
int CGuideCircle::iFitCircle(CGeoDataSet* pclPoints, bool bTestOnly)
{
    std::vector<xy> clPoints;
    for (auto it = pclPoints->begin(); it != pclPoints->end(); ++it)
        clPoints.emplace_back(it->clPosition.dEasting, it->clPosition.dNorthing);
    const size_t n = clPoints.size();
    if (n < 3)
        return 1;

    xy stSum;
    double dRadiusSum = 0.0;
    int iAccepted = 0;
    // Triples take one point from each third of the track, which keeps the three far apart: 10
    // points give m = 9, k = 3 and the triples 0-3-6, 1-4-7, 2-5-8. Only if all of them are
    // collinear is the track shortened by three and regrouped, here to 0-2-4 and 1-3-5. As m stays
    // a multiple of three, the unsigned value ends at 0 and never wraps.
    for (size_t m = n - n % 3; m >= 3 && iAccepted == 0; m -= 3) {
        const size_t k = m / 3;
        for (size_t i = 0; i < k; ++i) {
            xy stCenter;
            double dRadius = 0.0;
            if (!bCircleThrough(clPoints[i], clPoints[i + k], clPoints[i + 2 * k], &stCenter, &dRadius))
                continue;
            stSum += stCenter;
            dRadiusSum += dRadius;
            ++iAccepted;
            if (iAccepted >= I_MAX_TRIPLES || bTestOnly)
                break;
        }
    }
    if (iAccepted == 0)
        return 1;
    if (bTestOnly)
        return 0;
    // Centre and radius are averaged separately, each triple counting the same.
    vSetCircle(stSum.x / iAccepted, stSum.y / iAccepted, dRadiusSum / iAccepted);
    return 0;
}

bool CGuideCircle::bUpdatePass(const CPosition& clPosition)
{
    // Without a positive width there are no passes to switch between.
    if (m_bCircleSet == 0 || !(m_dBoomWidth > 0.0))
        return false;
    const double dR = m_dRadius + static_cast<double>(m_lPass) * m_dBoomWidth;
    const double dr = std::hypot(clPosition.dEasting - m_dCenterX, clPosition.dNorthing - m_dCenterY);
    // The vehicle must be at least half a width off the current pass. When that pass's radius is
    // no more than one width, only a move outwards counts. Written as a negation so that a
    // distance that is not a number also leaves the pass alone.
    if (!((m_dBoomWidth < dR || dr > dR) && std::fabs(dr - dR) >= 0.5 * m_dBoomWidth))
        return false;
    const double dQ = (dr - m_dRadius) / m_dBoomWidth;
    // Must precede the conversion to long, which is undefined for values out of range; the negated
    // test catches not-a-number as well.
    if (!(std::fabs(dQ) < static_cast<double>(CGuidelineBase::I_MAX_PASS)))
        return false;
    // Rounds to the nearest pass, a tie going to the one nearer the circle. With radius 100 and
    // width 10, a distance of 116 gives 1.6, so 1 and then 2; a distance of 84 gives -1.6, so -1
    // and then -2; 105 gives exactly 0.5 and stays at 0.
    const double dWhole = std::trunc(dQ);
    const double dFraction = dQ - dWhole;
    long lPass = static_cast<long>(dWhole);
    if (dFraction > 0.5)
        ++lPass;
    else if (dFraction < -0.5)
        --lPass;
    vSetPass(lPass);
    return true;
}

// Kind 0 gives the name, 1 the kind of object, any other value the full line with number, pass,
// radius and width. Lengths are metric unless the unit system is I_FEET; a null pointer means
// metric.
void CGuideCircle::vGetDescription(char* pcText, int iSize, const int* piUnitSystem, int iKind) const
{
    CTString clText;
    if (iKind == 0) {
        clText = CTStringOps::clLoadText(I_TEXT_NAME);
    } else if (iKind == 1) {
        clText = CTStringOps::clLoadText(I_TEXT_KIND);
    } else {
        const bool bMetric = piUnitSystem == nullptr || *piUnitSystem != CDefine::I_FEET;
        char acRadius[I_LENGTH_FIELD];
        char acWidth[I_LENGTH_FIELD];
        // The radius shown is that of the current pass, so it changes as the vehicle moves from
        // pass to pass.
        CUnitsCalculator::pacFormatLength(m_dRadius + static_cast<double>(m_lPass) * m_dBoomWidth, acRadius,
                                          I_LENGTH_FIELD, bMetric, true);
        CUnitsCalculator::pacFormatLength(m_dBoomWidth, acWidth, I_LENGTH_FIELD, bMetric, true);
        clText = CTStringOps::clFormatText(I_TEXT_FORMAT, static_cast<int>(m_uiID), m_lPass, acRadius, acWidth);
    }
    vCopyText(pcText, iSize, clText.c_str());
}

void CGuideCircle::vGetInfoText(char* pcText, int iSize, const SDisplaySettings* pstDisplay,
                                const CGeoObjectSet* /*pclSet*/)
{
    const int iUnits = pstDisplay != nullptr ? pstDisplay->iUnitSystem : CDefine::I_METERS;
    vGetDescription(pcText, iSize, &iUnits, 2);
}

int CGuideCircle::iWriteToFile(CAgFile* pclFile)
{
    assert(pclFile);
    assert(CFileBase::I_RES_ALREADY_OPEN == pclFile->CBasicFile::iOpen(CFileBase::Write));
    // The record has fixed places for both points, so a circle that was only fitted or set by
    // centre and radius is not written until A and B are set as well.
    if (m_bCircleSet == 0 || m_pclPointA == nullptr || m_pclPointB == nullptr)
        return I_RES_NO_ELEMENT;
    CPosition::SLatLonPos stA, stB, stC;
    m_pclPointA->iGetLatLonPos(&stA);
    m_pclPointB->iGetLatLonPos(&stB);
    // The centre is kept in plane coordinates but stored in degrees, like the points; seven
    // decimals are about a centimetre of latitude.
    CPosition(m_dCenterX, m_dCenterY, -1, -1).iGetLatLonPos(&stC);
    char acLine[CDefine::I_MAXLENGTH];
    int iLength = 0;
    {
        // The decimal separator has to be a point, since the comma separates the fields.
        CNumericLocale clLocale;
        iLength = std::snprintf(acLine, sizeof acLine,
                                "%s,%d,%9.7f,%9.7f,%9.7f,%9.7f,%9.7f,%9.7f,%9.7f,%9.7f,%ld,%ld,%ld,%d", I_KEYWORD,
                                static_cast<int>(m_uiID), stA.dLatitude, stA.dLongitude, stB.dLatitude,
                                stB.dLongitude, stC.dLatitude, stC.dLongitude, m_dRadius, m_dBoomWidth, m_lMinPass,
                                m_lMaxPass, m_lPass, m_bActive);
    }
    // snprintf returns the length the full text would have had, so this also refuses a cut-off
    // record instead of writing it.
    if (iLength < 0 || iLength >= static_cast<int>(sizeof acLine))
        return CFileBase::I_RES_WRITE_FAILED;
    return pclFile->iPutString(acLine, true) == CFileBase::I_RES_SUCCESS ? I_RES_SUCCESS
                                                                           : CFileBase::I_RES_WRITE_FAILED;
}

std::unique_ptr<CPosition> CGuideCircle::pclFromLatLon(double dLatitude, double dLongitude)
{
    CPosition::SLatLonPos st;
    st.dLatitude = dLatitude;
    st.dLongitude = dLongitude;
    auto pcl = std::make_unique<CPosition>(&st);
    iUpdateUTM(pcl.get());
    return pcl;
}

// Another kind of record, or none, gives I_RES_NO_ELEMENT, while a circle record with unusable
// contents gives I_RES_BAD_START. The circle counts as set only once every check has passed.
int CGuideCircle::iGetFromFile(CAgFile* pclFile)
{
    assert(pclFile);
    assert(CFileBase::I_RES_ALREADY_OPEN == pclFile->CBasicFile::iOpen(CFileBase::Read));
    char acLine[CDefine::I_MAXLENGTH];
    if (pclFile->iGetString(acLine, CDefine::I_MAXLENGTH) != CFileBase::I_RES_SUCCESS)
        return I_RES_NO_ELEMENT;
    if (std::strncmp(acLine, I_KEYWORD, CDefine::I_KEY_SIZE - 1) != 0)
        return I_RES_NO_ELEMENT;

    char acKeyword[I_KEYWORD_FIELD];
    int iID = 0;
    // Latitude and longitude of point A, point B and the centre, in that order.
    double adLatLon[6] = {};
    int iFields = 0;
    {
        CNumericLocale clLocale;
        iFields = std::sscanf(acLine, "%26[^,],%d,%lf,%lf,%lf,%lf,%lf,%lf,%lf,%lf,%ld,%ld,%ld,%d", acKeyword, &iID,
                              &adLatLon[0], &adLatLon[1], &adLatLon[2], &adLatLon[3], &adLatLon[4], &adLatLon[5],
                              &m_dRadius, &m_dBoomWidth, &m_lMinPass, &m_lMaxPass, &m_lPass, &m_bActive);
    }
    m_uiID = static_cast<unsigned int>(iID);
    // Number 0 is not accepted as an object number. The width test is negated so that not-a-number
    // fails it too, which matters because bUpdatePass divides by the width.
    if (iFields < I_FIELDS || iID == 0 || !(m_dBoomWidth >= CDefine::SMALL) ||
        !CGuidelineBase::bPassesUsable(m_lMinPass, m_lMaxPass, m_lPass)) {
        std::cerr << "$PVLT,DBG,guide circle: record refused: " << acLine << std::endl;
        return I_RES_BAD_START;
    }
    // All three pairs are checked before any of them is converted, so a bad one cannot leave the
    // centre and points half replaced.
    for (int i = 0; i < 6; i += 2) {
        CPosition::SLatLonPos st;
        st.dLatitude = adLatLon[i];
        st.dLongitude = adLatLon[i + 1];
        if (!CPosition::bLatLonUsable(st) || !CPosition::bNearFrame(st.dLongitude)) {
            std::cerr << "$PVLT,DBG,guide circle: unusable coordinates: " << acLine << std::endl;
            return I_RES_BAD_START;
        }
    }
    const std::unique_ptr<CPosition> pclCenter = pclFromLatLon(adLatLon[4], adLatLon[5]);
    m_dCenterX = pclCenter->dEasting;
    m_dCenterY = pclCenter->dNorthing;
    m_pclPointA = pclFromLatLon(adLatLon[0], adLatLon[1]);
    m_pclPointB = pclFromLatLon(adLatLon[2], adLatLon[3]);
    vMarkCircleSet();
    return I_RES_SUCCESS;
}
