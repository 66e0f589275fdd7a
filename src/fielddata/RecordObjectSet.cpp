/*
 * Loads an applied file into a set of geographic objects and derives from it the product, the
 * totals and the extents. The base class reads the objects first, then the product line is picked
 * out of the same file, and the totals come last because they depend on the product type and the
 * per-hectare flag. Totals come from intervals when the set holds some, otherwise from polyline
 * records. Summing moves the set's shared cursor, while the const methods follow the node list and
 * leave it alone. A product line once read is kept so that a rewrite can put it out again.
 */
#include "fielddata/RecordObjectSet.h"

#include "core/AgFile.h"
#include "core/Keyword.h"
#include "core/TStringOps.h"
#include "core/UOM.h"
#include "fielddata/PolylineInterval.h"
#include "fielddata/PolylineRecord.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace {

// Default product name.
constexpr int I_TEXT_UNKNOWN_PRODUCT = 16272;
constexpr size_t I_UNIT_CODE_TAKEN = 24;
constexpr double D_FAR = 1000000000.0; // start of the extents

constexpr const char* AC_LITERS = "liters";
constexpr const char* AC_KILOGRAMS = "kilograms";

struct SUnitText {
    const char* pcCode;
    const char* pcText;
};

// Consulted only when CUnitsCalculator has no text for a code. The part before the slash matters
// too, since vGetQuantityUnit cuts the quantity name out of it.
constexpr SUnitText AST_UNIT_TEXTS[] = {
    {"U_LBS_AC", "lbs/ac"},        {"U_UST_AC", "tons/ac"},      {"U_MET_HA", "metric tons/ha"},
    {"U_KG_HA", "kg/ha"},          {"U_USG_AC", "gal/ac"},       {"U_OZ_AC", "oz/ac"},
    {"U_DRYOZ_AC", "oz/ac"},       {"U_DRYOZ_1000FT", "oz/1000 ft"}, {"U_PNT_AC", "pint/ac"},
    {"U_IMG_AC", "imp gal/ac"},    {"U_LITER_HA", "l/ha"},       {"U_MILLT_HA", "millt/ha"},
    {"U_SEEDS_AC", "seeds/ac"},    {"U_KSEED_AC", "kseed/ac"},   {"U_DSEED_AC", "dseed/ac"},
    {"U_COUNT_AC", "count/ac"},    {"U_COUNT_HA", "count/ha"},   {"U_SEEDS_HA", "seeds/ha"},
    {"U_KSEED_HA", "kseed/ha"},    {"U_DSEED_HA", "dseed/ha"},   {"U_%", "u %"},
};

struct STypeCode {
    const char* pcCode;
    int iType;
};

// The product types of the implement's rate control.
constexpr STypeCode AST_TYPE_CODES[] = {{"T_DRY", 1}, {"T_LIQ", 2}, {"T_ANH", 3}, {"T_CNT", 4}};
// Stands for any code outside the table; pcTypeCode turns it into T_UNK, which reads back as 7
// again.
constexpr int I_TYPE_OTHER = 7;

// Copies the shortest of the text, uiMax and uiSize - 1 characters and always terminates the
// result. uiSize must be at least 1, as 0 would wrap around in the subtraction. The text itself
// must be terminated even when uiMax is shorter, because its full length is measured first.
void vCopyBounded(char* pcOut, size_t uiSize, const char* pcText, size_t uiMax)
{
    size_t uiLength = std::strlen(pcText);
    if (uiLength > uiMax)
        uiLength = uiMax;
    if (uiLength > uiSize - 1)
        uiLength = uiSize - 1;
    std::memcpy(pcOut, pcText, uiLength);
    pcOut[uiLength] = '\0';
}

bool bIsRecord(const CGeoData* pclObject)
{
    return pclObject->ucClass == CGeoData::I_CLASS_POLYLINE_RCD;
}

} // namespace

CRecordObjectSet::CRecordObjectSet(int iZone, int iHemisphere) : CGeoObjectSet(iZone, iHemisphere)
{
    // The kinds of the applied file register themselves when their code is
    // linked in; asking here makes sure it is.
    CPolylineRecord::bRegisterKind();
    CPolylineInterval::bRegisterKind();
    // Both names start from the same default text, each cut to its own limit, and stay so until
    // iReadHeader accepts a product line.
    const CTString clDefault = CTStringOps::clLoadText(I_TEXT_UNKNOWN_PRODUCT);
    vCopyBounded(acProductName, sizeof acProductName, clDefault.c_str(), I_PRODUCT_NAME);
    vCopyBounded(acProductShort, sizeof acProductShort, clDefault.c_str(), I_PRODUCT_SHORT);
}

CRecordObjectSet::~CRecordObjectSet() = default;

void CRecordObjectSet::vReserved() {}

const char* CRecordObjectSet::pcFallbackUnitText(const char* pcCode)
{
    for (const SUnitText& st : AST_UNIT_TEXTS)
        if (std::strcmp(pcCode, st.pcCode) == 0)
            return st.pcText;
    return "quant/ac";
}

// Compares five characters only, because the caller passes a pointer into the whole line: in
// "T_LIQ,U_USG_AC" the code is followed by a comma, not by a terminator.
int CRecordObjectSet::iTypeFromCode(const char* pcCode)
{
    for (const STypeCode& st : AST_TYPE_CODES)
        if (std::strncmp(pcCode, st.pcCode, 5) == 0)
            return st.iType;
    return I_TYPE_OTHER;
}

const char* CRecordObjectSet::pcTypeCode(int iType)
{
    for (const STypeCode& st : AST_TYPE_CODES)
        if (st.iType == iType)
            return st.pcCode;
    return "T_UNK";
}

// Takes the rate text up to the slash: "gal/ac" gives "gal", "oz/1000 ft" gives "oz". A text
// without a slash is taken whole. iSize must be at least 1.
void CRecordObjectSet::vGetQuantityUnit(char* pcText, int iSize) const
{
    const char* pcSlash = std::strchr(acRateUnitText, '/');
    const size_t uiLength = pcSlash != nullptr ? static_cast<size_t>(pcSlash - acRateUnitText) : std::strlen(acRateUnitText);
    vCopyBounded(pcText, static_cast<size_t>(iSize), acRateUnitText, uiLength);
}

int CRecordObjectSet::iGetMaterialKind() const
{
    return iProductType == 2 || iProductType == 5 ? I_MATERIAL_LITRES : I_MATERIAL_KILOGRAMS;
}

// Only a failure of the base read is returned. A missing or malformed product line still counts as
// success; it merely leaves bHaveProduct as it was.
int CRecordObjectSet::iReadFromFile(CAgFile* pclFile, int iMode, SFileErrorInfo* pstError)
{
    const int iRead = CGeoObjectSet::iReadFromFile(pclFile, iMode, pstError);
    if (iRead != I_RES_SUCCESS)
        return iRead;
    vReportCutLastLine(pclFile);
    if (iReadHeader(pclFile) == I_RES_SUCCESS)
        bHaveProduct = 1;
    // Must follow iReadHeader, which sets bPerHectare and the product type that dGetTotals relies
    // on.
    if (!bKeepLoadedTotals) {
        dLoadedArea = dGetTotals(&dLoadedMaterial, nullptr, 0, nullptr);
        dLoadedMaterial *= bPerHectare ? D_HECTARES_PER_SQUARE_METER : D_ACRES_PER_SQUARE_METER;
    }
    return I_RES_SUCCESS;
}

// Only a diagnostic: it tests whether the file ends in carriage return and line feed and never
// fails the load. It leaves the file position at the end, which iReadHeader undoes by rewinding a
// file that is still open.
void CRecordObjectSet::vReportCutLastLine(CAgFile* pclFile)
{
    unsigned long ulSize = 0;
    if (!pclFile->bIsOpen() || pclFile->iGetFileSize(&ulSize) != CAgFile::I_RES_SUCCESS || ulSize < 2)
        return;
    char acEnd[2] = {};
    size_t uiRead = 0;
    if (pclFile->iSetPosition(static_cast<long>(ulSize) - 2, 0) == CAgFile::I_RES_SUCCESS &&
        pclFile->iRead(acEnd, 1, 2, &uiRead) == CAgFile::I_RES_SUCCESS && !(acEnd[0] == '\r' && acEnd[1] == '\n'))
        std::cerr << "$PVLT,DBG,applied file: last line cut short (power cut while writing?), read as far as it goes"
                  << std::endl;
}

// Checks the channel, type and unit fields before it touches a member, so a rejected line leaves
// the earlier product values intact.
int CRecordObjectSet::iReadHeader(CAgFile* pclFile)
{
    // A file the reader is still holding is read from its start again.
    const bool bWasOpen = pclFile->bIsOpen();
    if (bWasOpen)
        pclFile->vFullRewind();
    else if (pclFile->iOpen(CAgFile::Read) != CAgFile::I_RES_SUCCESS)
        return I_RES_CANT_OPEN_HEADER;
    char acLine[CDefine::I_MAXLENGTH + 1];
    int iResult = I_RES_SUCCESS;
    if (pclFile->iGetKeyedString(PRODUCT_HEADER, acLine, CDefine::I_MAXLENGTH, false, nullptr) != CAgFile::I_RES_SUCCESS)
        iResult = I_RES_NO_HEADER;
    // Closes only what was opened here; a file the caller held open stays open.
    if (!bWasOpen)
        pclFile->iClose();
    if (iResult != I_RES_SUCCESS)
        return iResult;

    // The length test comes first so that the character after the key can be read; it must be a
    // comma.
    const size_t uiKey = CDefine::I_KEY_SIZE - 1;
    if (std::strlen(acLine) <= uiKey || acLine[uiKey] != ',')
        return I_RES_BAD_HEADER;
    char* pcEnd = nullptr;
    // An empty or non-numeric field gives 0 and is rejected like a negative channel, and the upper
    // bound keeps the later cast to int in range.
    const long lChannel = std::strtol(acLine + uiKey + 1, &pcEnd, 10);
    if (lChannel <= 0 || lChannel > 0x7FFFFFFFL || *pcEnd != ',')
        return I_RES_BAD_HEADER;
    const char* pcType = pcEnd + 1;
    if (*pcType != 'T')
        return I_RES_BAD_HEADER;
    // Five characters of type code and a comma, then the unit code.
    if (std::strlen(pcType) < 7 || pcType[6] != 'U')
        return I_RES_BAD_HEADER;
    const char* pcUnit = pcType + 6;
    const char* pcUnitEnd = std::strchr(pcUnit, ',');
    if (pcUnitEnd == nullptr)
        pcUnitEnd = pcUnit + std::strlen(pcUnit);

    // Nothing below returns an error, so the product members are replaced together.
    iChannel = static_cast<int>(lChannel);
    iProductType = iTypeFromCode(pcType);
    char acCode[I_UNIT_CODE_TAKEN + 1];
    vCopyBounded(acCode, sizeof acCode, pcUnit, static_cast<size_t>(pcUnitEnd - pcUnit));
    CUnitsCalculator::vGetCode(eRateUnit, acCode);
    CUnitsCalculator::vGetUnitsText(acRateUnitText, eRateUnit, I_RATE_UNIT_USED);
    // The fallback looks up the code as written in the file, cut to 24 characters, not the unit
    // derived from it.
    if (acRateUnitText[0] == '\0')
        vCopyBounded(acRateUnitText, sizeof acRateUnitText, pcFallbackUnitText(acCode), I_RATE_UNIT_USED);
    bPerHectare = CUnitsCalculator::eGetDenominatorUnit(eRateUnit) == CUnitsCalculator::I_HECTARE;

    char acName[CDefine::I_MAXLENGTH + 1];
    // Without a comma after the unit the cursor stays on the terminator instead of stepping past
    // the end of the line.
    const char* pcCursor = *pcUnitEnd == ',' ? pcUnitEnd + 1 : pcUnitEnd;
    CAgFile::iGetQuotedString(acName, &pcCursor);
    vCopyBounded(acProductName, sizeof acProductName, acName, I_PRODUCT_NAME);
    vCopyBounded(acProductShort, sizeof acProductShort, acName, I_PRODUCT_SHORT);
    return I_RES_SUCCESS;
}

void CRecordObjectSet::vWriteHeader(CAgFile* pclFile)
{
    // The product control of this system carries no product records, so the
    // header written is the one the file brought: a rewrite must not lose it.
    if (!bHaveProduct)
        return;
    char acCode[CUnitsCalculator::I_CODE_TEXT_SIZE];
    CUnitsCalculator::vGetCodeText(acCode, eRateUnit);
    char acLine[CDefine::I_MAXLENGTH];
    // Same field order as iReadHeader expects: key, channel, type, unit, then the rest with the
    // quoted name. A type code that was not recognised on reading goes out as T_UNK.
    std::snprintf(acLine, sizeof acLine, "%s,%d,%s,%s,%d,\"%s\"", PRODUCT_HEADER, iChannel, pcTypeCode(iProductType),
                  acCode, 1, acProductName);
    if (pclFile->iPutString(acLine, true) != CAgFile::I_RES_SUCCESS)
        std::cerr << "$PVLT,DBG,record set: product header not written" << std::endl;
}

// Returns the area; each output pointer may be null. A nonzero iIgnoreIntervals forces the sum
// over records, and a set with neither kind answers 0 throughout.
double CRecordObjectSet::dGetTotals(double* pdMaterial, double* pdLength, int iIgnoreIntervals, bool* pbFromIntervals)
{
    double dArea = 0.0;
    double dMaterial = 0.0;
    double dLength = 0.0;
    bool bFromIntervals = false;
    CGeoData* pclObject = nullptr;
    if (uiGetObjCount(CGeoData::I_CLASS_POLYLINE_ITV) > 0 && iIgnoreIntervals == 0) {
        bFromIntervals = true;
        // The sums are added onto the stored totals, so whoever clears bTotalsValid must zero
        // those totals as well, or the intervals count twice.
        if (!bTotalsValid) {
            bTotalsValid = true;
            iMaterialKind = iGetMaterialKind();
            const char* pcMaterialUnit = iMaterialKind == I_MATERIAL_LITRES ? AC_LITERS : AC_KILOGRAMS;
            // The cursor belongs to the set: a caller in the middle of its own walk with
            // pclGetNextObject loses its place here.
            vResetCursor();
            while ((pclObject = pclGetNextObject(CGeoData::I_CLASS_POLYLINE_ITV)) != nullptr) {
                const CPolylineInterval* pclInterval = static_cast<const CPolylineInterval*>(pclObject);
                // The current interval is left out of the stored sums, since its values at this
                // moment would be frozen in them; it is added anew on each call below.
                if (pclInterval == pclCurrentInterval || pclInterval->iGetType() != CPolylineInterval::I_TYPE_SESSION)
                    continue;
                dTotalArea += pclInterval->dGetArea(CUOM::AC_SQUARE_METERS);
                dTotalLength += pclInterval->dGetDistance(CUOM::AC_METERS);
                dTotalMaterial += pclInterval->dGetVolume(pcMaterialUnit);
            }
            vResetCursor();
        }
        dArea = dTotalArea;
        dMaterial = dTotalMaterial;
        dLength = dTotalLength;
        if (pclCurrentInterval != nullptr) {
            dArea += pclCurrentInterval->dGetArea(CUOM::AC_SQUARE_METERS);
            dLength += pclCurrentInterval->dGetDistance(CUOM::AC_METERS);
            // Uses the stored material kind, not a fresh one, so that this volume has the same
            // unit as the stored sum it joins.
            dMaterial += pclCurrentInterval->dGetVolume(iMaterialKind == I_MATERIAL_LITRES ? AC_LITERS : AC_KILOGRAMS);
        }
    } else if (uiGetObjCount(CGeoData::I_CLASS_POLYLINE_RCD) > 0) {
        vResetCursor();
        while ((pclObject = pclGetNextObject(CGeoData::I_CLASS_POLYLINE_RCD)) != nullptr) {
            const CPolylineRecord* pclRecord = static_cast<const CPolylineRecord*>(pclObject);
            // Written as a negated comparison so that a rate that is not a number is skipped too
            // and cannot spoil the sums.
            if (!(pclRecord->fActualRate > 0.0001f))
                continue;
            dArea += pclRecord->dGetArea();
            // Square metres times a rate per acre or hectare, so this sum still needs the area
            // factor: 20000 square metres at 100 per hectare add 2000000, which times 0.0001 is
            // 200.
            dMaterial += pclRecord->dGetArea() * static_cast<double>(pclRecord->fActualRate);
            dLength += static_cast<double>(pclRecord->fLength);
        }
        vResetCursor();
    }
    if (pdMaterial != nullptr)
        *pdMaterial = dMaterial;
    if (pdLength != nullptr)
        *pdLength = dLength;
    if (pbFromIntervals != nullptr)
        *pbFromIntervals = bFromIntervals;
    return dArea;
}

// Counts records by the same rate threshold as dGetTotals but ignores intervals, and walks the
// nodes directly, so it is usable during a cursor walk.
double CRecordObjectSet::dGetAppliedLength() const
{
    double dLength = 0.0;
    for (SObjectNode* pst = pstFirstObj; pst != nullptr; pst = pst->pstNext) {
        if (!bIsRecord(pst->pclObject))
            continue;
        const CPolylineRecord* pclRecord = static_cast<const CPolylineRecord*>(pst->pclObject);
        if (pclRecord->fActualRate > 0.0001f)
            dLength += static_cast<double>(pclRecord->fLength);
    }
    return dLength;
}

void CRecordObjectSet::vGetExtents(CGeoData::SExtents* pstExtents, int iLatLon) const
{
    vGetExtents(pstExtents, iLatLon, 0);
}

void CRecordObjectSet::vGetExtents(CGeoData::SExtents* pstExtents, int iLatLon, int /*iUnused*/) const
{
    assert(uiGetNumElements());
    // Starts inside out so that the first object replaces every edge. If every object is skipped,
    // the result stays that way, with the top below the bottom.
    pstExtents->dTop = -D_FAR;
    pstExtents->dRight = -D_FAR;
    pstExtents->dBottom = D_FAR;
    pstExtents->dLeft = D_FAR;
    for (SObjectNode* pst = pstFirstObj; pst != nullptr; pst = pst->pstNext) {
        const CGeoData* pclObject = pst->pclObject;
        if (pclObject->uiGetCount() == 0)
            continue;
        double dMargin = 0.0;
        if (bIsRecord(pclObject)) {
            const CPolylineRecord* pclRecord = static_cast<const CPolylineRecord*>(pclObject);
            // A higher threshold than in the totals: a record at rate 0.005 adds to the area but
            // not to the extents.
            if (pclRecord->fActualRate < 0.01f)
                continue;
            // Points run along the middle of the swath, so half the width is added on each side: a
            // width of 24 moves a top of 5000 to 5012. Latitude and longitude get no margin, as a
            // width is a length, not an angle.
            if (iLatLon == 0)
                dMargin = static_cast<double>(pclRecord->fWidth) / 2.0;
        }
        // An object whose positions carry no location leaves these untouched.
        CGeoData::SExtents stObject;
        stObject.dTop = -D_FAR;
        stObject.dRight = -D_FAR;
        stObject.dBottom = D_FAR;
        stObject.dLeft = D_FAR;
        pclObject->vGetExtents(&stObject, iLatLon);
        // True for an untouched box, -1e9 against 1e9. A single point has equal edges and is kept.
        if (stObject.dTop < stObject.dBottom)
            continue;
        pstExtents->dTop = std::fmax(pstExtents->dTop, stObject.dTop + dMargin);
        pstExtents->dBottom = std::fmin(pstExtents->dBottom, stObject.dBottom - dMargin);
        pstExtents->dLeft = std::fmin(pstExtents->dLeft, stObject.dLeft - dMargin);
        pstExtents->dRight = std::fmax(pstExtents->dRight, stObject.dRight + dMargin);
    }
}
