/*
 * Keeps a straight A-B line of two points and works out where a vehicle stands relative to one of
 * its parallel passes. The second point closes the line and triggers the derived values: heading,
 * offset vector per pass and slope. Each position update then leaves distance, bearing, steering
 * direction and side in members, and the pass-changing methods read these, choose another pass and
 * calculate again. The line is stored as a single text record, so loading fills the same members
 * and derives the rest in the same way.
 */
#include "fielddata/Guideline.h"

#include "core/AgFile.h"
#include "core/Cogo.h"
#include "core/NumericLocale.h"
#include "core/TStringOps.h"
#include "core/UnitsCalculator.h"
#include "fielddata/GeoObjectSet.h"
#include "geometry/Primitives.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace {

constexpr const char* I_KEYWORD = "$GL___";
// The %26 in the sscanf format must stay one below this, leaving a byte for the terminator.
constexpr int I_KEYWORD_FIELD = 27; // the first field is read into this many bytes
// Must equal the number of conversions in the sscanf format, since a record with fewer is refused.
constexpr int I_FIELDS = 11;
constexpr int I_LENGTH_FIELD = 50;
// |cos| of the line's direction at or below this: the line runs north-south.
constexpr double I_VERTICAL_COS = 1e-10;

CGeoData* pclCreateGuideline() { return new CGuideline(); }

// Goes through the numbering constructor, which keeps the source's switch distance; the plain copy
// constructor derives it anew from the boom width.
CGeoData* pclCopyGuideline(const CGeoData* pclSource, unsigned int uiNumber)
{
    return new CGuideline(*static_cast<const CGuideline*>(pclSource), uiNumber);
}

[[maybe_unused]] const bool s_bGuidelineKind = CGuideline::bRegisterKind();

// A name as it can stand between the record's double quotes: no quote and no
// line end inside.
std::string strRecordName(const std::string& strName)
{
    // The reader takes the name up to the next double quote, so a quote inside would cut it short,
    // and a line end would split the record.
    std::string strOut;
    for (char c : strName)
        if (c != '"' && c != '\r' && c != '\n')
            strOut += c;
    return strOut;
}

} // namespace

CGuideline::CGuideline()
{
    ucClass = I_CLASS_GUIDELINE;
    m_dDistance = 0.0;
    m_eDirection = MoveToRight;
    m_eSide = Right;
    m_dBearingToLine = 0.0;
}

// Zone and hemisphere are checked here but not stored in the line; 0 is accepted for either.
CGuideline::CGuideline(int iZone, int iHemisphere) : CGuideline()
{
    assert(iZone >= 0 && iZone <= 60);
    assert(iHemisphere == CDefine::NORTH || iHemisphere == CDefine::SOUTH || iHemisphere == 0);
}

CGuideline::CGuideline(const CGuideline& clSource, unsigned int uiNumber) : CGuideline()
{
    vCopyFrom(clSource);
    vSetID(uiNumber);
}

CGuideline::CGuideline(const CGuideline& clSource) : CGuideline()
{
    vCopyFrom(clSource);
    m_dSwitchDistance = I_SWITCH_FRACTION * clSource.m_dBoomWidth;
}

CGuideline::~CGuideline() = default;

// Widths and passes are copied before the points, because adding the second point runs
// vInitializeLineSet, which derives values from them. The target must still be empty: vAddElement
// asserts that fewer than two points are present. A source with one point gives a copy that is
// still open.
void CGuideline::vCopyFrom(const CGuideline& clSource)
{
    m_bActive = clSource.m_bActive;
    m_dBoomWidth = clSource.m_dBoomWidth;
    m_dTwoThirdsWidth = clSource.m_dTwoThirdsWidth;
    m_dSwitchDistance = clSource.m_dSwitchDistance;
    m_lPass = clSource.m_lPass;
    m_lMinPass = clSource.m_lMinPass;
    m_lMaxPass = clSource.m_lMaxPass;
    m_dHeading = clSource.m_dHeading;
    m_dDistance = clSource.m_dDistance;
    m_eDirection = clSource.m_eDirection;
    m_eSide = clSource.m_eSide;
    m_dBearingToLine = clSource.m_dBearingToLine;
    ucFormat = clSource.ucFormat;
    if (clSource.pstFirst != nullptr) {
        CPosition clA = clSource.pstFirst->clPosition;
        vAddElement(&clA, true);
    }
    if (clSource.pstFirst != nullptr && clSource.pstFirst->pstNext != nullptr) {
        CPosition clB = clSource.pstFirst->pstNext->clPosition;
        vAddElement(&clB, true);
    }
}

bool CGuideline::bRegisterKind()
{
    CGeoObjectSet::SKind stKind;
    stKind.pfCreate = &pclCreateGuideline;
    stKind.pfCopy = &pclCopyGuideline;
    return CGeoObjectSet::bRegisterKind(I_CLASS_GUIDELINE, stKind);
}

CPosition CGuideline::clGetPointA() const { return pstFirst != nullptr ? pstFirst->clPosition : CPosition(); }

// With one point pstLast is A, so the count is tested to keep A from being answered as B. Without
// a B the answer is a default position.
CPosition CGuideline::clGetPointB() const { return uiCount == 2 ? pstLast->clPosition : CPosition(); }

CPosition* CGuideline::pclPointA() { return pstFirst != nullptr ? &pstFirst->clPosition : nullptr; }

CPosition* CGuideline::pclPointB() { return uiCount == 2 ? &pstLast->clPosition : nullptr; }

void CGuideline::vAddElement(CPosition* pclPosition, bool bUpdate)
{
    // iUpdateUTM works on a local copy, which leaves the caller's position unchanged.
    CPosition clTmpPoint = *pclPosition;
    assert(clTmpPoint.iFlagState(CPosition::BIT_HAVE_DATA));
    assert(2 > uiCount);
    iUpdateUTM(&clTmpPoint);
    CGeoDataSet::vAddElement(&clTmpPoint, bUpdate);
    if (uiCount < 2)
        return;
    // The state is set first because vInitializeLineSet asserts iInitialized(). The default name
    // is given only where none has been set.
    eState = I_DATA_CLOSED;
    vInitializeLineSet();
    if (m_strName.empty())
        vGiveDefaultName();
}

// The two element hooks are empty because iWriteToFile puts the whole line, both points included,
// into one record.
void CGuideline::vWriteStart(CAgFile* /*pclTarget*/) {}

void CGuideline::vWriteElement(CAgFile* /*pclTarget*/, CPosition* /*pclPosition*/) {}

int CGuideline::iGetAltitudeRange(double* /*pdRange*/) { return I_RES_NO_ALTITUDE; }

void CGuideline::vGiveDefaultName()
{
    // Sixteen bytes are enough for a 32-bit number: at most eleven characters with the sign, and
    // the terminator.
    char acName[16];
    std::snprintf(acName, sizeof acName, "%d", static_cast<int>(uiID));
    m_strName = acName;
}

void CGuideline::vInitializeLineSet()
{
    assert(iInitialized());
    // The order matters: the widths come first, then the heading from A to B, then the pass offset
    // vector that builds on them.
    vUpdateDerivedWidths();
    const CPosition& clA = pstFirst->clPosition;
    const CPosition& clB = pstLast->clPosition;
    m_dHeading = CCogo::dBearing(clA.dEasting, clA.dNorthing, clB.dEasting, clB.dNorthing);
    vUpdatePassOffset();
    // Turns the bearing into an angle counter-clockwise from east, as the slope needs. A line
    // running north-east has bearing pi/4, direction pi/4 and slope 1.
    const double dDirection = CompGeom::I_HALF_PI - m_dHeading;
    if (std::fabs(std::cos(dDirection)) <= I_VERTICAL_COS) {
        m_bVertical = 1;
    } else {
        // The slope is set only here. For a north-south line the tangent would be huge, so
        // m_bVertical makes vDoCalculations leave the slope alone.
        m_bVertical = 0;
        m_dSlope = std::tan(dDirection);
        m_dSlopeSquared = m_dSlope * m_dSlope;
    }
}

// Pass 0 is the recorded line itself; other passes shift the chosen end by lPass offset vectors,
// negative passes to the opposite side. Any iEnd other than I_END_A means B.
void CGuideline::vGetLineRefPoint(long lPass, double* pdEasting, double* pdNorthing, int iEnd) const
{
    assert(iInitialized());
    const CPosition& clEnd = iEnd == I_END_A ? pstFirst->clPosition : pstLast->clPosition;
    *pdEasting = clEnd.dEasting + static_cast<double>(lPass) * m_dPassOffsetX;
    *pdNorthing = clEnd.dNorthing + static_cast<double>(lPass) * m_dPassOffsetY;
}

// Works out everything about the vehicle relative to pass lPass and leaves it in the members. It
// does not change the current pass, so a caller that switches passes must run it again for the
// members to describe the new one.
void CGuideline::vDoCalculations(long lPass, const CPosition* pclPosition, double dHeading)
{
    assert(iInitialized());
    double dRx = 0.0, dRy = 0.0;
    vGetLineRefPoint(lPass, &dRx, &dRy, I_END_A);
    // The foot of the perpendicular in slope form, taken relative to the
    // reference point: the same foot, without the cancellation of UTM-sized
    // coordinates multiplied by a steep slope.
    const double dPx = pclPosition->dEasting - dRx;
    const double dPy = pclPosition->dNorthing - dRy;
    // These are already the foot's coordinates for a north-south line: straight across from the
    // vehicle, at the line's own easting.
    double dFx = 0.0, dFy = dPy;
    if (m_bVertical == 0) {
        const double dD = m_dSlopeSquared + 1.0;
        // With slope 1 and the vehicle at (2, 0) from the reference point, the foot is (1, 1) and
        // the distance is the square root of 2, about 1.41.
        dFx = (dPx + m_dSlope * dPy) / dD;
        dFy = (m_dSlope * dPx + m_dSlopeSquared * dPy) / dD;
    }
    m_dDistance = std::hypot(dFx - dPx, dFy - dPy);
    m_dBearingToLine = CCogo::dBearing(dPx, dPy, dFx, dFy);
    m_eDirection = eSteeringDirection(m_dDistance, dHeading, m_dBearingToLine);
    // The side is where the vehicle stands, seen along A to B, whichever way it is heading. On a
    // line running north, a vehicle 3 m to the west has the line at bearing pi/2; the difference
    // is positive, so it is Left.
    m_eSide = CCogo::dNormalizeAngle(m_dBearingToLine - m_dHeading) > 0.0 ? Left : Right;
}

void CGuideline::vUpdatePositionOnPass(const CPosition& clPosition, double dHeading)
{
    vDoCalculations(lGetCurrentPass(), &clPosition, dHeading);
}

// bAllowSwitch has no effect for a straight line: this stays on the current pass, and
// bUpdatePositionSwitchPass is the call that changes it.
void CGuideline::vUpdatePosition(const CPosition& clPosition, double dHeading, bool /*bAllowSwitch*/)
{
    vDoCalculations(lGetCurrentPass(), &clPosition, dHeading);
}

// Jumps to the pass that suits the vehicle once it is farther from the current one than the switch
// distance, and answers whether it did. An answer of false on an initialised line still leaves
// fresh results for the current pass.
bool CGuideline::bUpdatePositionSwitchPass(const CPosition& clPosition, double dHeading)
{
    if (!iInitialized())
        return false;
    const long lPass = lGetCurrentPass();
    vDoCalculations(lPass, &clPosition, dHeading);
    const double dD = m_dDistance;
    if (dD <= m_dSwitchDistance)
        return false;
    const double dWidths = dD / m_dBoomWidth;
    // Written as a negation so that a value that is not a number is refused too. It also keeps the
    // cast to long below within range.
    if (!(dWidths < static_cast<double>(I_MAX_PASS)))
        return false;
    // Whole widths are counted, and one more is added if the rest still exceeds the switch
    // distance. With a width of 10 m and a switch distance of 6 m, 25 m gives 2 steps (rest 5), 27
    // m gives 3 (rest 7), and 7 m gives 1 through the zero case.
    long lSteps = static_cast<long>(dWidths);
    if (lSteps == 0)
        lSteps = 1;
    else if (dD - static_cast<double>(lSteps) * m_dBoomWidth > m_dSwitchDistance)
        ++lSteps;
    // Pass numbers grow to the right of A to B, so a vehicle on the left goes to lower numbers.
    vSetCurrentPass(m_eSide == Left ? lPass - lSteps : lPass + lSteps);
    // Repeated so that distance, direction and side belong to the new pass.
    vDoCalculations(lGetCurrentPass(), &clPosition, dHeading);
    return true;
}

// Moves exactly one pass towards the vehicle's side, however near or far it is. The first
// calculation is needed to know that side, the second to describe the new pass.
bool CGuideline::bMoveToNextPass(const CPosition& clPosition, double dHeading)
{
    if (!iInitialized())
        return false;
    vDoCalculations(lGetCurrentPass(), &clPosition, dHeading);
    vSetCurrentPass(m_eSide == Right ? lGetCurrentPass() + 1 : lGetCurrentPass() - 1);
    vDoCalculations(lGetCurrentPass(), &clPosition, dHeading);
    return true;
}

int CGuideline::iGetPassEndPoint(long lPass, SPassEndPoint* pstPoint, int iEnd) const
{
    vGetLineRefPoint(lPass, &pstPoint->dEasting, &pstPoint->dNorthing, iEnd == I_END_A ? I_END_A : I_END_B);
    // The passes are parallel, so one heading serves them all.
    pstPoint->dHeading = m_dHeading;
    return 0;
}

// The ends are shifted in plane coordinates and converted afterwards, since the pass offset is a
// vector in easting and northing.
bool CGuideline::bGetPassEndsLatLon(CPosition::SLatLonPos* pstA, CPosition::SLatLonPos* pstB, long lPass) const
{
    double dE = 0.0, dN = 0.0;
    vGetLineRefPoint(lPass, &dE, &dN, I_END_A);
    CPosition(dE, dN, -1, -1).iGetLatLonPos(pstA);
    vGetLineRefPoint(lPass, &dE, &dN, I_END_B);
    CPosition(dE, dN, -1, -1).iGetLatLonPos(pstB);
    return true;
}

long CGuideline::lGetLowestPass() const { return uiCount > 0 ? m_lMinPass : 0; }

long CGuideline::lGetHighestPass() const { return iInitialized() ? m_lMaxPass : 0; }

bool CGuideline::bIsPassInRange(long lPass) const
{
    // Both limits belong to the range; a line that is not initialised has no pass in range.
    return iInitialized() && m_lMinPass <= lPass && lPass <= m_lMaxPass;
}

// Measures to the line through the recorded A and B, that is pass 0, whatever the current pass is.
// Both points are read, so they must be present.
double CGuideline::dDistanceToPoint(const CPosition& clPosition) const
{
    const line clAB(pstFirst->clPosition.dEasting, pstFirst->clPosition.dNorthing, pstLast->clPosition.dEasting,
                    pstLast->clPosition.dNorthing);
    return CompGeom::Primitives::dDistanceToLine(xy(clPosition.dEasting, clPosition.dNorthing), clAB);
}

void CGuideline::vGetDescription(char* pcText, int iSize, const int* piUnitSystem, int iKind) const
{
    CTString clText;
    if (iKind == 2) {
        clText = CTStringOps::clLoadText(I_TEXT_NAME);
    } else if (iKind == 3) {
        clText = CTStringOps::clLoadText(I_TEXT_KIND);
    } else {
        // Without a unit system the width is given in metric units.
        const bool bMetric = piUnitSystem == nullptr || *piUnitSystem != CDefine::I_FEET;
        char acWidth[I_LENGTH_FIELD];
        CUnitsCalculator::pacFormatLength(m_dBoomWidth, acWidth, I_LENGTH_FIELD, bMetric, true);
        clText = CTStringOps::clFormatText(I_TEXT_FORMAT, lGetCurrentPass(), acWidth);
    }
    vCopyText(pcText, iSize, clText.c_str());
}

void CGuideline::vGetInfoText(char* pcText, int iSize, const SDisplaySettings* pstDisplay,
                              const CGeoObjectSet* /*pclSet*/)
{
    const int iUnits = pstDisplay != nullptr ? pstDisplay->iUnitSystem : CDefine::I_METERS;
    vGetDescription(pcText, iSize, &iUnits, 0);
}

int CGuideline::iWriteToFile(CAgFile* pclFile)
{
    assert(pclFile);
    assert(CFileBase::I_RES_ALREADY_OPEN == pclFile->CBasicFile::iOpen(CFileBase::Write));
    // An unfinished line writes nothing and is reported as no element, apart from a failed write.
    if (eState != I_DATA_CLOSED || uiCount != 2)
        return I_RES_NO_ELEMENT;
    if (m_strName.empty())
        vGiveDefaultName();

    CPosition::SLatLonPos stA, stB;
    pstFirst->clPosition.iGetLatLonPos(&stA);
    pstLast->clPosition.iGetLatLonPos(&stB);
    char acLine[CDefine::I_MAXLENGTH];
    int iLength = 0;
    {
        // A decimal comma would be taken for a field separator, so the numbers are formatted under
        // this locale object, whose scope ends with the block. Seven decimals of a degree keep a
        // latitude to about 1 cm.
        CNumericLocale clLocale;
        iLength = std::snprintf(acLine, sizeof acLine, "%s,%d,%9.7f,%9.7f,%9.7f,%9.7f,%6.5f,%ld,%ld,%ld,%d,",
                                I_KEYWORD, static_cast<int>(uiID), stA.dLatitude, stA.dLongitude, stB.dLatitude,
                                stB.dLongitude, m_dBoomWidth, m_lMinPass, m_lMaxPass, m_lPass, m_bActive ? 1 : 0);
    }
    // Two quotes and the terminator must still fit behind the numbers; this also keeps uiRoom
    // below from wrapping around.
    if (iLength < 0 || iLength + 2 >= static_cast<int>(sizeof acLine))
        return CFileBase::I_RES_WRITE_FAILED;
    // A record is at most I_MAXLENGTH - 1 characters: a long name is cut to fit.
    std::string strName = strRecordName(m_strName);
    if (strName.empty()) // nothing of the name can stand in the record: what the reader then gives it
        strName = std::to_string(static_cast<int>(uiID));
    // What is left after the terminator, the numbers and the two quotes. A 256-byte buffer with
    // 120 characters used would leave 256 - 1 - 120 - 2 = 133 for the name.
    const size_t uiRoom = sizeof acLine - 1 - static_cast<size_t>(iLength) - 2;
    if (strName.size() > uiRoom)
        strName.resize(uiRoom);
    std::snprintf(acLine + iLength, sizeof acLine - static_cast<size_t>(iLength), "\"%s\"", strName.c_str());
    return pclFile->iPutString(acLine, true) == CFileBase::I_RES_SUCCESS ? I_RES_SUCCESS
                                                                           : CFileBase::I_RES_WRITE_FAILED;
}

// Fills a fresh line from one record. Width and pass fields are read straight into the members
// before they are checked, so after any result but I_RES_SUCCESS the object holds partial values
// and is not to be used as a line.
int CGuideline::iGetFromFile(CAgFile* pclFile)
{
    assert(pclFile);
    assert(CFileBase::I_RES_ALREADY_OPEN == pclFile->CBasicFile::iOpen(CFileBase::Read));
    assert(eState == I_DATA_NONE);
    char acLine[CDefine::I_MAXLENGTH];
    if (pclFile->iGetString(acLine, CDefine::I_MAXLENGTH) != CFileBase::I_RES_SUCCESS)
        return I_RES_NO_ELEMENT;
    if (std::strncmp(acLine, I_KEYWORD, CDefine::I_KEY_SIZE - 1) != 0)
        return I_RES_NO_ELEMENT;

    char acKeyword[I_KEYWORD_FIELD];
    int iID = 0;
    int iActive = m_bActive ? 1 : 0;
    CPosition::SLatLonPos stA, stB;
    int iFields = 0;
    {
        CNumericLocale clLocale;
        iFields = std::sscanf(acLine, "%26[^,],%d,%lf,%lf,%lf,%lf,%lf,%ld,%ld,%ld,%d", acKeyword, &iID,
                              &stA.dLatitude, &stA.dLongitude, &stB.dLatitude, &stB.dLongitude, &m_dBoomWidth,
                              &m_lMinPass, &m_lMaxPass, &m_lPass, &iActive);
    }
    uiID = static_cast<unsigned int>(iID);
    m_bActive = iActive != 0;
    // Number 0 is refused, and the negated comparison also catches a width that is not a number.
    if (iFields < I_FIELDS || iID == 0 || !(m_dBoomWidth >= CDefine::SMALL) ||
        !bPassesUsable(m_lMinPass, m_lMaxPass, m_lPass)) {
        std::cerr << "$PVLT,DBG,guideline: record refused: " << acLine << std::endl;
        return I_RES_BAD_START;
    }
    // Coordinates that cannot be converted would leave A or B without a fix,
    // and ones far from the frame would not come back the same from a save
    // (B's frame is the one A chooses when there is none yet).
    if (!CPosition::bLatLonUsable(stA) || !CPosition::bLatLonUsable(stB) || !CPosition::bNearFrame(stA.dLongitude) ||
        !CPosition::bNearFrame(stB.dLongitude, stA.dLongitude)) {
        std::cerr << "$PVLT,DBG,guideline: unusable coordinates: " << acLine << std::endl;
        return I_RES_BAD_START;
    }

    CPosition clA(&stA);
    CPosition clB(&stB);
    iUpdateUTM(&clA);
    iUpdateUTM(&clB);
    // The base class's adding is called on purpose: this class's own would give a default name at
    // the second point, before the record's name has been read.
    CGeoDataSet::vAddElement(&clA, true);
    CGeoDataSet::vAddElement(&clB, true);
    eState = I_DATA_CLOSED;

    const char* pcOpen = std::strchr(acLine, '"');
    const char* pcClose = pcOpen != nullptr ? std::strchr(pcOpen + 1, '"') : nullptr;
    assert(m_strName.empty());
    // The name is the text between the first two double quotes. If a quote is missing or nothing
    // stands between them, the line is named after its number.
    if (pcClose != nullptr && pcClose > pcOpen + 1)
        m_strName.assign(pcOpen + 1, static_cast<size_t>(pcClose - pcOpen - 1));
    else
        vGiveDefaultName();
    // Comes last because it needs both points and the width from the record.
    vInitializeLineSet();
    return I_RES_SUCCESS;
}
