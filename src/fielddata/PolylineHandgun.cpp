/*
 * Holds one spraying path as two counter readings, start and end, plus the vertices between them,
 * and answers volume and distance as the difference of the readings. A reader feeds it the start
 * record first, because that sets the GPS mode by which the vertex lines are then judged; the end
 * record supplies the second reading. Live use sets the same two readings through vSetData, start
 * before end. In mode 0 the vertices stay in the list and can be written, but the counting,
 * walking and drawing overrides report none. The info text turns the difference into display
 * units, with product amounts when the set has a product.
 */
#include "fielddata/PolylineHandgun.h"

#include "core/NumericLocale.h"
#include "core/UOM.h"
#include "core/UnitsCalculator.h"
#include "fielddata/RecordObjectSet.h"

#include <cassert>
#include <cstdio>
#include <cstring>

namespace {

// Legacy text ids of the descriptions.
constexpr int I_TEXT_LABEL_FORMAT = 16528;
constexpr int I_TEXT_KIND = 16529;
constexpr int I_TEXT_UNCORRECTED = 16530;
constexpr int I_TEXT_MATERIAL_FORMAT = 16531;
constexpr int I_TEXT_GALLONS_FORMAT = 16533;
constexpr int I_TEXT_LITERS_FORMAT = 16534;
constexpr int I_TEXT_INFO_FORMAT = 16535;
constexpr int I_TEXT_PRODUCT_INFO_FORMAT = 16536;

constexpr const char* AC_LITERS = "liters";
constexpr const char* AC_KILOGRAMS = "kilograms";
constexpr const char* AC_GALLONS = "gallons";

// Square metres per acre turned around: an amount per acre over the area in acres.
constexpr double D_PER_ACRE = 2.47104;

CGeoData* pclCreateHandgun()
{
    // The mode passed here is only a placeholder while reading, since iInitObject overwrites it
    // with the mode of the start record.
    return new CPolylineHandgun(CPolylineHandgun::I_DEFAULT_GPS_MODE);
}

// Exists for its side effect: the initialiser registers the kind during static initialisation, and
// nobody reads the value.
[[maybe_unused]] const bool s_bHandgunKind = CPolylineHandgun::bRegisterKind();

// Volume and distance after one separator each.
bool bReadData(const char*& pcCursor, CPolylineHandgun::SHandgunData* pstData)
{
    // Both numbers go into a local first, so a line with a volume but no distance leaves the
    // caller's data as it was.
    CPolylineHandgun::SHandgunData stRead;
    if (!RecordLine::bTakeNumber(pcCursor, &stRead.dVolume) || !RecordLine::bTakeNumber(pcCursor, &stRead.dDistance))
        return false;
    *pstData = stRead;
    return true;
}

// The stored amount has no unit of its own: the requested unit decides whether it counts as litres
// or kilograms. A unit that fits neither, or null, gives the number back unconverted.
double dConverted(double dValue, const char* pcUnit)
{
    if (pcUnit == nullptr)
        return dValue;
    if (CUOM::iCompatible(AC_LITERS, pcUnit))
        return CUOM::dConvert(dValue, AC_LITERS, pcUnit);
    if (CUOM::iCompatible(AC_KILOGRAMS, pcUnit))
        return CUOM::dConvert(dValue, AC_KILOGRAMS, pcUnit);
    return dValue;
}

} // namespace

CPolylineHandgun::CPolylineHandgun(unsigned char ucGpsMode)
{
    ucClass = I_CLASS_POLYLINE_HGN;
    eMethod = I_METHOD_STREAM;
    ucFormat = ucGpsMode;
    pcStartKeyword = START_HANDGUN;
    pcEndKeyword = END_HANDGUN;
}

CPolylineHandgun::~CPolylineHandgun() = default;

bool CPolylineHandgun::bRegisterKind()
{
    CGeoObjectSet::SKind stKind;
    stKind.pfCreate = &pclCreateHandgun;
    return CGeoObjectSet::bRegisterKind(I_CLASS_POLYLINE_HGN, stKind);
}

unsigned int CPolylineHandgun::uiGetCount() const
{
    return bWithoutGps() ? 0u : uiCount;
}

// Gives the list's real count in every mode, so the time-only vertices that uiGetCount hides can
// still be counted for writing.
unsigned int CPolylineHandgun::uiGetCountToWrite() const
{
    return uiCount;
}

// In mode 0 the 0 comes back without touching the list's cursor or the caller's pointer.
unsigned int CPolylineHandgun::uiGetNextPosition(CPosition** ppclPosition)
{
    return bWithoutGps() ? 0u : CPolyline::uiGetNextPosition(ppclPosition);
}

unsigned int CPolylineHandgun::uiGetNextPosition(CPosition* pclPosition)
{
    return bWithoutGps() ? 0u : CPolyline::uiGetNextPosition(pclPosition);
}

unsigned int CPolylineHandgun::uiGetNextPosToDraw(CPosition** ppclPosition)
{
    return bWithoutGps() ? 0u : CPolyline::uiGetNextPosToDraw(ppclPosition);
}

unsigned int CPolylineHandgun::uiGetNextPositionUnfiltered(CPosition* pclPosition)
{
    // The copying reader of the list asks the (filtered) virtual one: walk the list's own.
    CPosition* pclAt = nullptr;
    // The qualified call bypasses virtual dispatch and so the mode 0 filter; it moves the same
    // cursor as the filtered readers.
    const unsigned int uiIndex = CPolyline::uiGetNextPosition(&pclAt);
    // Index 0 means that there was no further position; pclAt may then be null and the caller's
    // position is left alone.
    if (uiIndex != 0)
        *pclPosition = *pclAt;
    return uiIndex;
}

void CPolylineHandgun::vSetData(const SHandgunData* pstData, bool bStart)
{
    if (bStart) {
        stStart = *pstData;
        bStartSet = true;
    } else {
        stEnd = *pstData;
        // An end that arrives before the start is stored but does not count, and a later start
        // does not make it count: the end has to be set again after it.
        bEndSet = bStartSet;
    }
}

void CPolylineHandgun::vGetData(SHandgunData* pstData, bool bStart) const
{
    *pstData = bStart ? stStart : stEnd;
}

// With a start distance of 1000.0 and an end distance of 1250.5 the path is 250.5 metres. The unit
// has to be a length, which only the assert checks.
double CPolylineHandgun::dGetPathDistance(const char* pacUnit) const
{
    if (!bEndSet)
        return 0.0;
    const double dDistance = stEnd.dDistance - stStart.dDistance;
    if (pacUnit == nullptr)
        return dDistance;
    assert(CUOM::iCompatible(CUOM::AC_METERS, pacUnit));
    return CUOM::dConvert(dDistance, CUOM::AC_METERS, pacUnit);
}

double CPolylineHandgun::dGetVolume(const char* pcUnit) const
{
    return bEndSet ? dConverted(stEnd.dVolume - stStart.dVolume, pcUnit) : 0.0;
}

void CPolylineHandgun::vWriteStart(CAgFile* pclTarget)
{
    // The %f output follows the numeric locale, and a decimal comma would split one value into two
    // fields, so clLocale has to exist before the line is formatted.
    CNumericLocale clLocale;
    char acLine[CDefine::I_MAXLENGTH];
    // Counters are rounded on the way out: a volume of 12.34567 becomes 12.3457 and a distance of
    // 100.26 becomes 100.3. A start that was never set goes out as D_UNKNOWN.
    std::snprintf(acLine, sizeof acLine, "%s,%u,%d,%5.4f,%2.1f", START_HANDGUN, uiID, static_cast<int>(ucFormat),
                  stStart.dVolume, stStart.dDistance);
    RecordLine::iPutLine(pclTarget, acLine, &m_stWrite);
}

void CPolylineHandgun::vWriteAfterStart(CAgFile* /*pclTarget*/) {}

void CPolylineHandgun::vWriteEnd(CAgFile* pclTarget)
{
    CNumericLocale clLocale;
    char acLine[CDefine::I_MAXLENGTH];
    std::snprintf(acLine, sizeof acLine, "%s,%u,%5.4f,%2.1f", END_HANDGUN, uiID, stEnd.dVolume, stEnd.dDistance);
    RecordLine::iPutLine(pclTarget, acLine, &m_stWrite);
}

// Takes "$SHG__,7,3,12.5000,100.0" apart as number 7, mode 3, volume 12.5 and distance 100. On
// refusal the number and mode may already have changed, but the start counters and bStartSet have
// not.
int CPolylineHandgun::iInitObject(char* pcLine)
{
    assert(0 == strncmp((pcLine), (START_HANDGUN), (CDefine::I_KEY_SIZE - 1)));
    const char* pcCursor = nullptr;
    uiID = RecordLine::uiRecordNumber(pcLine, &pcCursor);
    if (uiID == 0 || *pcCursor != ',')
        return I_RES_BAD_START;
    unsigned int uiMode = 0;
    const char* pcAfterMode = RecordLine::pcReadNumber(pcCursor + 1, &uiMode);
    // An unmoved cursor means that the mode field has no digits. The range is checked on the full
    // integer, because after the cast below a mode of 259 would pass as 3.
    if (pcAfterMode == pcCursor + 1 || uiMode > I_MAX_GPS_MODE || *pcAfterMode != ',')
        return I_RES_BAD_START;
    ucFormat = static_cast<unsigned char>(uiMode);
    // The volume follows the mode's comma directly.
    pcCursor = pcAfterMode;
    if (!bReadData(pcCursor, &stStart))
        return I_RES_BAD_START;
    bStartSet = true;
    return I_RES_SUCCESS;
}

// The base decides first whether this is the path's own complete end record; its other results
// pass through and leave the end counters alone.
int CPolylineHandgun::iCheckEnd(char* pcLine)
{
    const int iEnd = CPolyline::iCheckEnd(pcLine);
    if (iEnd != I_RES_SUCCESS)
        return iEnd;
    const char* pcCursor = nullptr;
    // Called again only to place the cursor behind the number, where the volume's comma is
    // expected.
    RecordLine::uiRecordNumber(pcLine, &pcCursor);
    if (!bReadData(pcCursor, &stEnd))
        return I_RES_FOREIGN_RECORD;
    bEndSet = true;
    return I_RES_SUCCESS;
}

// Depends on the mode from the start record, so iInitObject has to run first. A time-only line in
// modes 1 to 4 is refused just like a located one in mode 0.
int CPolylineHandgun::iParseVertex(char* pcLine, SPolylineVertex* pstVertex)
{
    const int iParsed = RecordLine::iParsePositionLine(pcLine, true, pstVertex->acKeyword, &pstVertex->clPosition,
                                                       &pstVertex->uiPolyline);
    // Without GPS every vertex is a time, with GPS every vertex a location.
    const int iExpected = bWithoutGps() ? CAgFile::I_RES_TIME_ONLY : CAgFile::I_RES_SUCCESS;
    return iParsed == iExpected ? I_RES_SUCCESS : I_RES_BAD_ELEMENT;
}

bool CPolylineHandgun::bGetLabelText(char* pcText, int iSize, const SDisplaySettings* /*pstDisplay*/)
{
    vCopyText(pcText, iSize, CTStringOps::clFormatText(I_TEXT_LABEL_FORMAT, static_cast<int>(uiID)).c_str());
    return false;
}

void CPolylineHandgun::vGetInfoText(char* pcText, int iSize, const SDisplaySettings* pstDisplay,
                                    const CGeoObjectSet* pclSet)
{
    using CTStringOps::clFormatText;
    const bool bMetricUnits = bMetric(pstDisplay);
    CTString clKind = CTStringOps::clLoadText(I_TEXT_KIND);
    if (ucFormat <= 2)
        clKind += CTStringOps::clLoadText(I_TEXT_UNCORRECTED);
    char acLength[40];
    char acPath[40];
    vGetLengthText(acLength, sizeof acLength, pstDisplay);
    // This is the counter difference, shown beside the length from vGetLengthText, so the two can
    // differ.
    CUnitsCalculator::pacFormatLength(dGetPathDistance(CUOM::AC_METERS), acPath, sizeof acPath, bMetricUnits, true);
    const double dVolume = bEndSet ? stEnd.dVolume - stStart.dVolume : 0.0; // litres

    // The totals walk the set with its cursor; the set is the caller's.
    CRecordObjectSet* pclRecords = dynamic_cast<CRecordObjectSet*>(const_cast<CGeoObjectSet*>(pclSet));
    CTString clText;
    // Without a product there is no rate unit to convert to, so the bare volume is shown in litres
    // or gallons.
    if (pclRecords == nullptr || !pclRecords->bHaveProduct) {
        const CTString clVolume = bMetricUnits
                                      ? clFormatText(I_TEXT_LITERS_FORMAT, dVolume)
                                      : clFormatText(I_TEXT_GALLONS_FORMAT, CUOM::dConvert(dVolume, AC_LITERS, AC_GALLONS));
        clText = clFormatText(I_TEXT_INFO_FORMAT, clKind.c_str(), static_cast<int>(uiID), acLength, acPath,
                              clVolume.c_str());
    } else {
        char acQuantity[CRecordObjectSet::I_RATE_UNIT_TEXT + 1];
        pclRecords->vGetQuantityUnit(acQuantity, sizeof acQuantity);
        // The product's rate unit chooses the conversion; a type or unit the
        // calculator cannot pair leaves the amounts as they are.
        CUnitsCalculator clCalculator;
        bool bConverts = false;
        if (pclRecords->iProductType == 1)
            bConverts = clCalculator.iSetCommonUnits(CUnitsCalculator::U_KG_HA, pclRecords->eRateUnit) == 0;
        else if (pclRecords->iProductType == 2)
            bConverts = clCalculator.iSetCommonUnits(CUnitsCalculator::U_LITER_HA, pclRecords->eRateUnit) == 0;
        // The calculator converts rates, so the amount is passed as if it were spread over one
        // hectare.
        const double dAmount = bConverts ? clCalculator.dConvert(dVolume) : dVolume;
        double dTotal = 0.0;
        bool bFromIntervals = false;
        pclRecords->dGetTotals(&dTotal, nullptr, 0, &bFromIntervals);
        // A total summed from intervals is in the same raw unit as the volume and needs the same
        // conversion; the other kind is only scaled by area below.
        if (bFromIntervals && bConverts)
            dTotal = clCalculator.dConvert(dTotal);
        // Both texts stay empty when the rate unit is neither per acre nor per hectare.
        CTString clMaterial;
        CTString clTotalMaterial;
        const CUnitsCalculator::EFundamentalUnit ePer = CUnitsCalculator::eGetDenominatorUnit(pclRecords->eRateUnit);
        if (ePer == CUnitsCalculator::I_ACRE) {
            // Undoes the per-acre division of the rate conversion. For pounds per acre, 10 kg
            // counts as 10 kg/ha, about 8.92 lb/acre, and times 2.47104 that is about 22.05 lb.
            clMaterial = clFormatText(I_TEXT_MATERIAL_FORMAT, dAmount * D_PER_ACRE, acQuantity);
            clTotalMaterial = clFormatText(I_TEXT_MATERIAL_FORMAT,
                                           bFromIntervals ? dTotal * D_PER_ACRE
                                                          : dTotal * CRecordObjectSet::D_ACRES_PER_SQUARE_METER,
                                           acQuantity);
        } else if (ePer == CUnitsCalculator::I_HECTARE) {
            // The amount was taken as that of one hectare, so a per-hectare rate already equals
            // the amount and needs no factor.
            clMaterial = clFormatText(I_TEXT_MATERIAL_FORMAT, dAmount, acQuantity);
            clTotalMaterial = clFormatText(
                I_TEXT_MATERIAL_FORMAT, bFromIntervals ? dTotal : dTotal * CRecordObjectSet::D_HECTARES_PER_SQUARE_METER,
                acQuantity);
        }
        clText = clFormatText(I_TEXT_PRODUCT_INFO_FORMAT, clKind.c_str(), static_cast<int>(uiID), acLength, acPath,
                              pclRecords->acProductShort, clMaterial.c_str(), clTotalMaterial.c_str());
    }
    vCopyText(pcText, iSize, clText.c_str());
}
