/*
 * Records one application interval as a start and an end state of volume, area and distance, and
 * reports the differences once the end is known. The states come either whole through
 * vSetApplicationState or piecemeal through the three setters, where vSetVolume decides when the
 * interval starts and ends. The interval's type is stored as its name, which the start record
 * carries and reading maps back to the type. A position without a real location sets bNoGps, after
 * which counting, walking and drawing report no vertices although the list keeps them. An end
 * record that was cut short leaves the interval without quantities.
 */
#include "fielddata/PolylineInterval.h"

#include "core/GPSPosition.h"
#include "core/Keyword.h"
#include "core/NumericLocale.h"
#include "core/UOM.h"
#include "core/UnitsCalculator.h"
#include "fielddata/GeoObjectSet.h"

#include <cassert>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* AC_LITERS = "liters";
constexpr const char* AC_KILOGRAMS = "kilograms";
constexpr const char* AC_GALLONS = "gallons";

// Names of the types 1 to 3.
constexpr const char* APC_TYPE_NAMES[] = {nullptr, "SESSION", "NO GPS", "HANDGUN"};

CGeoData* pclCreateInterval()
{
    return new CPolylineInterval;
}

[[maybe_unused]] const bool s_bIntervalKind = CPolylineInterval::bRegisterKind();

} // namespace

// A new interval has no name yet; vSetType or iInitObject has to supply one before vWriteStart may
// run.
CPolylineInterval::CPolylineInterval()
{
    ucClass = I_CLASS_POLYLINE_ITV;
    eMethod = I_METHOD_MARK;
    pcStartKeyword = CKeyword::START_POLYLINE_ITV;
    pcEndKeyword = END_INTERVAL;
}

CPolylineInterval::~CPolylineInterval() = default;

bool CPolylineInterval::bRegisterKind()
{
    CGeoObjectSet::SKind stKind;
    stKind.pfCreate = &pclCreateInterval;
    return CGeoObjectSet::bRegisterKind(I_CLASS_POLYLINE_ITV, stKind);
}

// One vertex without a location is enough to hide them all, because bNoGps is raised for the whole
// interval.
unsigned int CPolylineInterval::uiGetCount() const
{
    return bNoGps ? 0u : uiCount;
}

// Ignores bNoGps, so hidden time-only vertices are still counted for writing.
unsigned int CPolylineInterval::uiGetCountToWrite() const
{
    return uiCount;
}

unsigned int CPolylineInterval::uiGetNextPosition(CPosition** ppclPosition)
{
    return bNoGps ? 0u : CPolyline::uiGetNextPosition(ppclPosition);
}

unsigned int CPolylineInterval::uiGetNextPosition(CPosition* pclPosition)
{
    return bNoGps ? 0u : CPolyline::uiGetNextPosition(pclPosition);
}

unsigned int CPolylineInterval::uiGetNextPosToDraw(CPosition** ppclPosition)
{
    return bNoGps ? 0u : CPolyline::uiGetNextPosToDraw(ppclPosition);
}

// Without GPS the coordinates are left as the caller passed them, so the result has to be tested
// before they are used.
unsigned int CPolylineInterval::uiGetNextPosToDraw(double& rdEasting, double& rdNorthing)
{
    return bNoGps ? 0u : CPolyline::uiGetNextPosToDraw(rdEasting, rdNorthing);
}

unsigned int CPolylineInterval::uiGetNextPosToDraw(double* pdPoint)
{
    return bNoGps ? 0u : CPolyline::uiGetNextPosToDraw(pdPoint);
}

// Can be called once, while there is no name. The name is what gets saved: type 2 is stored as "NO
// GPS" and recognised by that text when read.
void CPolylineInterval::vSetType(int iNewType)
{
    assert(nullptr == pcAttribute);
    assert(iNewType >= I_TYPE_SESSION && iNewType <= I_TYPE_HANDGUN);
    iType = iNewType;
    vSetAttribute(APC_TYPE_NAMES[iNewType]);
}

// The first call starts the interval and needs a position; later calls set the end. An end with a
// position also closes the interval, while one without leaves it partial, so a newer end state can
// still replace it.
void CPolylineInterval::vSetApplicationState(SApplicationState* pstState, CPosition* pclPosition)
{
    if (pclPosition != nullptr) {
        CPosition::SLatLonPos stLatLon;
        // Without a location only the time is fetched, and the check below then decides whether
        // the position counts as unreal.
        if (pclPosition->iGetLatLonPos(&stLatLon) != CPosition::I_RES_SUCCESS)
            pclPosition->iGetTime(&stLatLon);
        if (CGPSPosition::bIsUnreal(&stLatLon))
            bNoGps = true;
    }
    if (!bStarted) {
        assert(eState == I_DATA_NONE);
        assert(nullptr != pclPosition);
        stStart = *pstState;
        bStarted = true;
        CGeoDataSet::vAddElement(pclPosition, !bNoGps);
    } else {
        assert(eState == I_DATA_PARTIAL);
        // The end state has to be stored before vClose, which can write the end record from it.
        stEnd = *pstState;
        bEndSet = true;
        if (pclPosition != nullptr) {
            CGeoDataSet::vAddElement(pclPosition, !bNoGps);
            vClose();
        }
    }
    bStateSet = true;
}

// The start can be asked for once there is a vertex, the end only after closing. The position
// handed out points into the interval's own list and must not outlive it.
void CPolylineInterval::vGetApplicationState(EEvent eEvent, SApplicationState* pstState, CPosition** ppclPosition)
{
    const SListElement* pstElement = nullptr;
    if (eEvent == I_EVENT_START) {
        assert(eState != I_DATA_NONE);
        *pstState = stStart;
        pstElement = pstFirst;
    } else {
        assert(eEvent == I_EVENT_END);
        assert(eState == I_DATA_CLOSED);
        *pstState = stEnd;
        // The end position is taken from the second list element, as the start and the closing
        // call add one vertex each.
        pstElement = pstFirst != nullptr ? pstFirst->pstNext : nullptr;
    }
    if (ppclPosition != nullptr)
        *ppclPosition = pstElement != nullptr ? const_cast<CPosition*>(&pstElement->clPosition) : nullptr;
}

// The only one of the three setters that moves the interval on, so distance and area have to be
// set before the volume of the same reading.
void CPolylineInterval::vSetVolume(double dVolume, CPosition* pclPosition)
{
    if (!bStarted) {
        stStart.dVolume = dVolume;
        // The interval starts only when all three values are zero or more, and then needs a
        // position; until that point the volume is just kept.
        if (stStart.dVolume >= 0.0 && stStart.dDistance >= 0.0 && stStart.dArea >= 0.0)
            vSetApplicationState(&stStart, pclPosition);
        return;
    }
    stEnd.dVolume = dVolume;
    // The end needs a volume above the start: from 100.0, a reading of 100.0 sets no end, while
    // 100.5 does and gives 0.5 applied. The null position keeps the interval open for further
    // readings.
    if (dVolume > stStart.dVolume && stEnd.dDistance >= 0.0 && stEnd.dArea >= 0.0)
        vSetApplicationState(&stEnd, nullptr);
}

// Stores the value only; it takes part in starting or ending at the next vSetVolume.
void CPolylineInterval::vSetDistance(double dDistance)
{
    rstCurrent().dDistance = dDistance;
}

void CPolylineInterval::vSetArea(double dArea)
{
    rstCurrent().dArea = dArea;
}

// The counter may mean litres or kilograms, and the requested unit picks which. A null unit or one
// that fits neither returns the plain difference.
double CPolylineInterval::dGetVolume(const char* pcUnit) const
{
    if (!bEndSet)
        return 0.0;
    const double dVolume = stEnd.dVolume - stStart.dVolume;
    if (pcUnit == nullptr)
        return dVolume;
    if (CUOM::iCompatible(AC_LITERS, pcUnit))
        return CUOM::dConvert(dVolume, AC_LITERS, pcUnit);
    if (CUOM::iCompatible(AC_KILOGRAMS, pcUnit))
        return CUOM::dConvert(dVolume, AC_KILOGRAMS, pcUnit);
    return dVolume;
}

// Unlike dGetVolume this has no fallback for a null unit: the caller has to name a length.
double CPolylineInterval::dGetDistance(const char* pacUnit) const
{
    if (!bEndSet)
        return 0.0;
    assert(CUOM::iCompatible(CUOM::AC_METERS, pacUnit));
    return CUOM::dConvert(stEnd.dDistance - stStart.dDistance, CUOM::AC_METERS, pacUnit);
}

double CPolylineInterval::dGetArea(const char* pacUnit) const
{
    if (!bEndSet)
        return 0.0;
    assert(CUOM::iCompatible(CUOM::AC_SQUARE_METERS, pacUnit));
    return CUOM::dConvert(stEnd.dArea - stStart.dArea, CUOM::AC_SQUARE_METERS, pacUnit);
}

void CPolylineInterval::vWriteStart(CAgFile* pclTarget)
{
    // A nameless record would be refused by iInitObject, so the type has to be set before writing
    // starts.
    assert(pcAttribute);
    assert(std::strlen((pcAttribute)));
    char acKeyword[CDefine::I_KEY_SIZE];
    vStartKeyword(acKeyword);
    // Formatting depends on the numeric locale, and a decimal comma would look like a field
    // separator, so clLocale comes first.
    CNumericLocale clLocale;
    char acLine[CDefine::I_MAXLENGTH];
    // Volume, area, distance is the order bReadState expects; both writers and the reader have to
    // change together.
    std::snprintf(acLine, sizeof acLine, "%s,%u,%s,%5.4f,%3.2f,%2.1f,\"%s\"", acKeyword, uiID, CKeyword::METHOD_MARK,
                  stStart.dVolume, stStart.dArea, stStart.dDistance, pcAttribute);
    RecordLine::iPutLine(pclTarget, acLine, &m_stWrite);
}

void CPolylineInterval::vWriteAfterStart(CAgFile* /*pclTarget*/) {}

void CPolylineInterval::vWriteEnd(CAgFile* pclTarget)
{
    CNumericLocale clLocale;
    char acLine[CDefine::I_MAXLENGTH];
    std::snprintf(acLine, sizeof acLine, "%s,%u,%5.4f,%3.2f,%2.1f", pcEndKeyword, uiID, stEnd.dVolume, stEnd.dArea,
                  stEnd.dDistance);
    RecordLine::iPutLine(pclTarget, acLine, &m_stWrite);
}

bool CPolylineInterval::bReadState(const char*& pcCursor, SApplicationState* pstState)
{
    // All three values are collected before the caller's state is replaced, so a short line cannot
    // leave it half new.
    SApplicationState stRead;
    if (!RecordLine::bTakeNumber(pcCursor, &stRead.dVolume) || !RecordLine::bTakeNumber(pcCursor, &stRead.dArea) ||
        !RecordLine::bTakeNumber(pcCursor, &stRead.dDistance))
        return false;
    *pstState = stRead;
    return true;
}

int CPolylineInterval::iInitObject(char* pcLine)
{
    // Compares one character less than the whole keyword, because the sixth may be the "U" that
    // vTakeFormat looks at.
    assert(0 == strncmp((pcLine), (CKeyword::START_POLYLINE_ITV), (CDefine::I_KEY_SIZE - 2)));
    vTakeFormat(pcLine);
    const char* pcCursor = nullptr;
    if (iParseNumberAndMethod(pcLine, &pcCursor) != I_RES_SUCCESS || !bReadState(pcCursor, &stStart))
        return I_RES_BAD_START;
    char acName[CDefine::I_MAXLENGTH + 1];
    CAgFile::iGetQuotedString(acName, &pcCursor);
    int iNamed = I_TYPE_NONE;
    // The match is exact, including case. A "NO GPS" name sets the type only; bNoGps comes from
    // the vertex lines.
    for (int i = I_TYPE_SESSION; i <= I_TYPE_HANDGUN; ++i)
        if (std::strcmp(acName, APC_TYPE_NAMES[i]) == 0)
            iNamed = i;
    if (iNamed == I_TYPE_NONE)
        return I_RES_BAD_START;
    // Name, type and bStarted are set only after every check has passed, so a refused line leaves
    // them unchanged.
    vSetAttribute(acName);
    iType = iNamed;
    bStarted = true;
    return I_RES_SUCCESS;
}

// The line must contain a comma, which holds here because iCheckEnd calls this only after
// bReadState has succeeded.
bool CPolylineInterval::bDistanceWhole(const char* pcLine)
{
    // The distance is written last, with one decimal.
    const char* pcPoint = std::strchr(std::strrchr(pcLine, ','), '.');
    return pcPoint != nullptr && std::isdigit(static_cast<unsigned char>(pcPoint[1])) != 0;
}

int CPolylineInterval::iCheckEnd(char* pcLine)
{
    const int iEnd = CPolyline::iCheckEnd(pcLine);
    if (iEnd != I_RES_SUCCESS)
        return iEnd;
    const char* pcCursor = nullptr;
    RecordLine::uiRecordNumber(pcLine, &pcCursor);
    // An end record cut short by a power cut (a later append may have put a
    // line end after its remains) is no end: without all three values, or
    // with a distance that lost its decimal, the interval ends there without
    // its end state and reports no quantities.
    SApplicationState stRead;
    // An end of "12.5000,30.00,250.5" cut to "12.5000,30.00,25" still reads as three numbers, and
    // only the missing decimal shows that 25 is not the distance. "250." is refused too, as no
    // digit follows the point.
    if (!bReadState(pcCursor, &stRead) || !bDistanceWhole(pcLine))
        return I_RES_NO_MORE_LINES;
    stEnd = stRead;
    bEndSet = true;
    return I_RES_SUCCESS;
}

// Accepts located and time-only lines alike, whatever the type.
int CPolylineInterval::iParseVertex(char* pcLine, SPolylineVertex* pstVertex)
{
    const int iParsed = RecordLine::iParsePositionLine(pcLine, true, pstVertex->acKeyword, &pstVertex->clPosition,
                                                       &pstVertex->uiPolyline);
    // Set while reading, so an interval loaded from a file hides its vertices just as one recorded
    // live does.
    if (iParsed == CAgFile::I_RES_TIME_ONLY)
        bNoGps = true;
    return iParsed == CAgFile::I_RES_SUCCESS || iParsed == CAgFile::I_RES_TIME_ONLY ? I_RES_SUCCESS
                                                                                      : I_RES_BAD_ELEMENT;
}

void CPolylineInterval::vGetInfoText(char* pcText, int iSize, const SDisplaySettings* pstDisplay,
                                     const CGeoObjectSet* /*pclSet*/)
{
    const bool bMetricUnits = bMetric(pstDisplay);
    CTString clKind = "Interval";
    if (ucFormat <= 2)
        clKind += " (Uncorrected)";
    char acLength[40];
    char acPathLength[40];
    vGetLengthText(acLength, sizeof acLength, pstDisplay);
    CUnitsCalculator::pacFormatLength(dGetDistance(CUOM::AC_METERS), acPathLength, sizeof acPathLength, bMetricUnits,
                                      true);
    // Asking for litres or gallons makes dGetVolume treat the counter as litres; without an end
    // state the text shows 0.000.
    const CTString clVolume = bMetricUnits ? CTStringOps::clFormatString("%.3f Liters", dGetVolume(AC_LITERS))
                                           : CTStringOps::clFormatString("%.3f Gallons", dGetVolume(AC_GALLONS));
    const CTString clText = CTStringOps::clFormatString(
        "Object: %s\nID: %d\nType: %s\nLength: %s\nPath Length: %s\nApplied Volume: %s", clKind.c_str(),
        static_cast<int>(uiID), pcAttribute != nullptr ? pcAttribute : "(None)", acLength, acPathLength,
        clVolume.c_str());
    vCopyText(pcText, iSize, clText.c_str());
}
