/*
 * Looks up fixed texts by row id, with an optional translator in between. The row enum and the
 * table expand from the same row list, so an id is directly an index and the two stay in step. A
 * caller holding a text id turns it into a row with iRowOfTextId, then asks pcGetSourceText for
 * the raw text or pcGetString for a heap copy that went through the translator. The translator is
 * one process-wide pointer, read without a lock on each pcGetString call that finds its row.
 */
#include "core/ResourceStringTable.h"

#include <cstdlib>
#include <cstring>

namespace ResourceStringTable {

namespace {

struct SRow {
    const char* pcName;
    const char* pcText;
};

constexpr SRow s_astRows[] = {
#define ORVANE_RESOURCE_ROW(name, text) {#name, text},
#include "core/ResourceStringRows.inc"
#undef ORVANE_RESOURCE_ROW
};
static_assert(sizeof(s_astRows) / sizeof(s_astRows[0]) == I_ROWS, "one row per id");

// Resource numbers of the unit formatters and the rows named after what they hold.
struct SPair {
    int iTextId;
    ERow eRow;
};

// Searched front to back, so the order is free, but a text id listed twice would only reach its
// first row. Two ids may share a row, as 16299 and 16308 do.
constexpr SPair s_astPairs[] = {
    // Rate-unit labels.
    {16288, IDS_LBS_AC_S_CUNITSCALCULATOR},
    {16289, IDS_TONS_AC_S_CUNITSCALCULATOR},
    {16290, IDS_TONS_HA_S_CUNITSCALCULATOR}, // metric tons per hectare
    {16291, IDS_GAL_AC_S_CUNITSCALCULATOR},
    {16292, IDS_OZ_AC_S_CUNITSCALCULATOR},
    {16293, IDS_DRYOZ_AC_S_CUNITSCALCULATOR},
    {16294, IDS_IMPG_AC_S_CUNITSCALCULATOR},
    {16295, IDS_SEED_AC_S_CUNITSCALCULATOR},
    {16296, IDS_K_AC_S_CUNITSCALCULATOR},
    {16297, IDS_NUM_AC_S_CUNITSCALCULATOR},
    {16298, IDS_NUM_HA_S_CUNITSCALCULATOR},
    {16299, IDS_AMT_AC_S_CUNITSCALCULATOR},
    {16300, IDS_SEED_HA_S_CUNITSCALCULATOR},
    {16301, IDS_K_HA_S_CUNITSCALCULATOR},
    {16302, IDS_L_HA_S_CUNITSCALCULATOR},
    {16303, IDS_ML_HA_S_CUNITSCALCULATOR},
    {16304, IDS_KG_HA_S_CUNITSCALCULATOR},
    {16305, IDS_UNITS_S_CUNITSCALCULATOR},
    {16306, IDS_L_MIN_S_CUNITSCALCULATOR},
    {16307, IDS_GAL_MIN_S_CUNITSCALCULATOR},
    {16308, IDS_AMT_AC_S_CUNITSCALCULATOR}, // any other amount per acre
    {16352, IDS_DRYOZ_1000FT_CUNITSCALCULATOR},
    // Length labels and value formats.
    {16309, IDS_MI_S_CUNITSCALCULATOR},
    {16310, IDS_FT_S_CUNITSCALCULATOR},
    {16311, IDS_KM_S_CUNITSCALCULATOR},
    {16312, IDS_M_S_CUNITSCALCULATOR},
    {16313, IDSF_LENGTH_CUNITSCALCULATOR},
    {16314, IDSF_AREAAC_CUNITSCALCULATOR},
    {16315, IDSF_AREAHA_CUNITSCALCULATOR},
    {16316, IDSF_WEIGHTLBS_CUNITSCALCULATOR},
    {16317, IDSF_WEIGHTKG_CUNITSCALCULATOR},
    {16318, IDSF_WPAENG_CUNITSCALCULATOR},
    {16319, IDSF_WPAMET_CUNITSCALCULATOR},
    {16320, IDS_IN_CUNITSCALCULATOR},
    {16321, IDSF_DIAMETER_CUNITSCALCULATOR},
    {16322, IDSF_AREAAC_HOUR_CUNITSCALCULATOR},
    {16323, IDSF_AREAHA_HOUR_CUNITSCALCULATOR},
    // Month names, January to December.
    {16324, IDSF_JANUARY_CUNITSCALCULATOR},
    {16325, IDSF_FEBUARY_CUNITSCALCULATOR},
    {16326, IDSF_MARCH_CUNITSCALCULATOR},
    {16327, IDSF_APRIL_CUNITSCALCULATOR},
    {16328, IDSF_MAY_CUNITSCALCULATOR},
    {16329, IDSF_JUNE_CUNITSCALCULATOR},
    {16330, IDSF_JULY_CUNITSCALCULATOR},
    {16331, IDSF_AUGUST_CUNITSCALCULATOR},
    {16332, IDSF_SEPTEMBER_CUNITSCALCULATOR},
    {16333, IDSF_OCTOBER_CUNITSCALCULATOR},
    {16334, IDSF_NOVEMBER_CUNITSCALCULATOR},
    {16335, IDSF_DECEMBER_CUNITSCALCULATOR},
    // Temperature and speed formats.
    {17088, IDSF_TEMPF_CUNITSCALCULATOR},
    {17089, IDSF_TEMPC_CUNITSCALCULATOR},
    {17090, IDSF_SPEEDMIPERH_CUNITSCALCULATOR},
    {17091, IDSF_SPEEDKMPERH_CUNITSCALCULATOR},
};

FTranslate s_pfTranslate = nullptr;

// I_ROWS counts the rows and is no row itself; this test guards each index into s_astRows.
bool bInTable(int iId)
{
    return iId >= 0 && iId < I_ROWS;
}

} // namespace

const char* pcGetName(int iId)
{
    return bInTable(iId) ? s_astRows[iId].pcName : nullptr;
}

const char* pcGetSourceText(int iId)
{
    return bInTable(iId) ? s_astRows[iId].pcText : nullptr;
}

// An empty translation is replaced by the source text; an empty source ends in null, as does a
// failed allocation. Callers therefore test for null, and they free each result, since every
// successful call makes a new copy.
char* pcGetString(int iId)
{
    if (!bInTable(iId))
        return nullptr;
    std::string strText;
    if (s_pfTranslate != nullptr)
        strText = s_pfTranslate(s_astRows[iId].pcText, s_astRows[iId].pcName);
    if (strText.empty())
        strText = s_astRows[iId].pcText;
    if (strText.empty())
        return nullptr;
    char* pcCopy = static_cast<char*>(std::malloc(strText.size() + 2));
    if (pcCopy == nullptr)
        return nullptr;
    std::memcpy(pcCopy, strText.data(), strText.size());
    pcCopy[strText.size()] = '\0';
    return pcCopy;
}

void vSetTranslator(FTranslate pfTranslate)
{
    s_pfTranslate = pfTranslate;
}

// Row ids come back unchanged. 16324 is found in the pairs and gives the January row; 16336 is in
// neither table and gives -1, for which the lookup functions above return null.
int iRowOfTextId(int iTextId)
{
    if (bInTable(iTextId))
        return iTextId;
    for (const SPair& stPair : s_astPairs)
        if (stPair.iTextId == iTextId)
            return stPair.eRow;
    return -1;
}

} // namespace ResourceStringTable
