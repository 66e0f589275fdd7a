/*
 * Builds the settings table as constant arrays while compiling and answers lookups by setting
 * index. The raw entries and the flat list of choices are merged into rows, and the storage keys
 * are derived from the finished rows, so the definitions must stay in this order. Static
 * assertions stop the build when entries, choices, ranges or keys do not fit together. At run time
 * the member functions only read these arrays.
 */
#include "model/SettingsTable.h"

#include "model/StorageKey.h"

#include <array>
#include <cassert>

namespace {

using EKind = CSettingsTable::EKind;
using EType = CSettingType::EType;
using ETable = CSettingTexts::ETable;

// An entry as the table file writes it.
struct SEntry {
    int iIndex;
    const char* pcName;
    const char* pcIdName;
    EKind eKind;
    float fDefault, fMinimum, fMaximum;
    int32_t iDefault, iMinimum, iMaximum;
    int iDefaultItem;
    ETable eTexts;
};

// An entry's position in the table file becomes its array index; the written iIndex serves only to
// check that. A reserved entry still takes its place, as an INT with range 0 to 1 and default 0.
constexpr SEntry kastEntries[] = {
#define ORVANE_INT(i, Name, IdName, def, min, max) \
    {i, #Name, #IdName, CSettingsTable::KIND_INT, 0, 0, 0, def, min, max, 0, CSettingTexts::TEXTS_NONE},
#define ORVANE_RESERVED(i, name, GetName, IdName) \
    {i, #name, #IdName, CSettingsTable::KIND_INT, 0, 0, 0, 0, 0, 1, 0, CSettingTexts::TEXTS_NONE},
#define ORVANE_FLOAT(i, Name, IdName, def, min, max) \
    {i, #Name, #IdName, CSettingsTable::KIND_FLOAT, def, min, max, 0, 0, 0, 0, CSettingTexts::TEXTS_NONE},
#define ORVANE_DOUBLE(i, Name, IdName, def, min, max) \
    {i, #Name, #IdName, CSettingsTable::KIND_DOUBLE, def, min, max, 0, 0, 0, 0, CSettingTexts::TEXTS_NONE},
#define ORVANE_BOOL(i, Name, IdName, defItem) \
    {i, #Name, #IdName, CSettingsTable::KIND_BOOL, 0, 0, 0, 0, 0, 0, defItem, CSettingTexts::TEXTS_NONE},
#define ORVANE_ENUM(i, Name, IdName, Type, defItem) \
    {i, #Name, #IdName, CSettingsTable::KIND_ENUM, 0, 0, 0, 0, 0, 0, defItem, CSettingTexts::TEXTS_NONE},
#define ORVANE_TEXT(i, Name, IdName, Table, defEntry) \
    {i, #Name, #IdName, CSettingsTable::KIND_TEXT, 0, 0, 0, 0, 0, 0, defEntry, CSettingTexts::Table},
#include "model/SettingsTable.def"
};

// One flat list for all settings. The value id comes from idIndex, an argument separate from the
// owning setting i: idIndex 3 with n 2 gives 1030002.
constexpr CSettingsTable::SItem kastItems[] = {
#define ORVANE_ITEM(i, idIndex, n, value, ValueName) \
    {i, CSettingsTable::iValueId(idIndex, n), static_cast<int32_t>(value), #ValueName},
#include "model/SettingsTable.def"
};

constexpr int I_ITEMS = sizeof(kastItems) / sizeof(kastItems[0]);
static_assert(sizeof(kastEntries) / sizeof(kastEntries[0]) == CSettingsTable::I_COUNT,
              "the table holds every setting");

constexpr bool bIsChoice(EKind eKind)
{
    return eKind == CSettingsTable::KIND_BOOL || eKind == CSettingsTable::KIND_ENUM;
}

// The rows, with the ranges and defaults of the choice and text settings
// worked out from their choices.
constexpr std::array<CSettingsTable::SRow, CSettingsTable::I_COUNT> kastBuildRows()
{
    // Value-initialised, so rows without choices keep an iItemCount of 0, which the lookups rely
    // on.
    std::array<CSettingsTable::SRow, CSettingsTable::I_COUNT> ast{};
    // Runs through the choice list once and is never set back, so choices must stand in the order
    // of their settings, each setting's together.
    int iItem = 0;
    for (int i = 0; i < CSettingsTable::I_COUNT; ++i) {
        const SEntry& st = kastEntries[i];
        CSettingsTable::SRow& row = ast[i];
        row.pcName = st.pcName;
        row.pcIdName = st.pcIdName;
        row.eKind = st.eKind;
        row.eTexts = st.eTexts;
        const bool bFloat = st.eKind == CSettingsTable::KIND_FLOAT || st.eKind == CSettingsTable::KIND_DOUBLE;
        row.eType = bFloat ? CSettingType::FLOATING : CSettingType::INTEGER;
        row.fDefault = st.fDefault;
        row.fMinimum = st.fMinimum;
        row.fMaximum = st.fMaximum;
        row.iDefault = st.iDefault;
        row.iMinimum = st.iMinimum;
        row.iMaximum = st.iMaximum;
        if (bIsChoice(st.eKind)) {
            row.iFirstItem = iItem;
            while (iItem < I_ITEMS && kastItems[iItem].iIndex == i)
                ++iItem;
            row.iItemCount = iItem - row.iFirstItem;
            // The first id is only a start; the loop looks at the others because ids need not
            // ascend.
            row.iMinimum = kastItems[row.iFirstItem].iId;
            row.iMaximum = row.iMinimum;
            for (int k = row.iFirstItem; k < iItem; ++k) {
                if (kastItems[k].iId < row.iMinimum)
                    row.iMinimum = kastItems[k].iId;
                if (kastItems[k].iId > row.iMaximum)
                    row.iMaximum = kastItems[k].iId;
            }
            // The default item counts from 1: with iFirstItem 4 and default item 2 the id is that
            // of kastItems[5].
            row.iDefault = kastItems[row.iFirstItem + st.iDefaultItem - 1].iId;
        } else if (st.eKind == CSettingsTable::KIND_TEXT) {
            // Setting 5 with a table of three texts gets the range 1050001 to 1050003. An empty
            // table would put the maximum below the minimum, which bTableIsSound refuses.
            row.iMinimum = CSettingsTable::iValueId(i, 1);
            row.iMaximum = CSettingsTable::iValueId(i, CSettingTexts::iGetCount(st.eTexts));
            row.iDefault = CSettingsTable::iValueId(i, st.iDefaultItem);
        }
    }
    return ast;
}

constexpr std::array<CSettingsTable::SRow, CSettingsTable::I_COUNT> kastRows = kastBuildRows();

constexpr std::array<SStorageKey, CSettingsTable::I_COUNT> kastBuildKeys()
{
    std::array<SStorageKey, CSettingsTable::I_COUNT> ast{};
    // The key depends on index, ID name and stored type but not on the kind, so turning a FLOAT
    // into a DOUBLE keeps the key.
    for (int i = 0; i < CSettingsTable::I_COUNT; ++i)
        ast[i] = CStorageKey::stDerive(i, kastRows[i].pcIdName, kastRows[i].eType);
    return ast;
}

constexpr std::array<SStorageKey, CSettingsTable::I_COUNT> kastKeys = kastBuildKeys();

// The table file's own consistency, checked when it is compiled.
constexpr bool bTableIsSound()
{
    int iItems = 0;
    for (int i = 0; i < CSettingsTable::I_COUNT; ++i) {
        const SEntry& st = kastEntries[i];
        const CSettingsTable::SRow& row = kastRows[i];
        if (st.iIndex != i)
            return false; // entries out of index order
        if (bIsChoice(st.eKind)) {
            if (row.iItemCount < 2 || st.iDefaultItem < 1 || st.iDefaultItem > row.iItemCount)
                return false;
            iItems += row.iItemCount;
        }
        // The negated form also refuses a NaN, for which every <= is false.
        if (row.eType == CSettingType::FLOATING
            && !(row.fMinimum <= row.fDefault && row.fDefault <= row.fMaximum))
            return false;
        if (row.eType == CSettingType::INTEGER
            && !(row.iMinimum <= row.iDefault && row.iDefault <= row.iMaximum))
            return false;
    }
    // With choices listed for settings 3, 3, 5, 5, 3 the last one is passed over by kastBuildRows,
    // so the sum is 4 instead of 5 and the build stops.
    return iItems == I_ITEMS; // every choice follows its own setting
}
static_assert(bTableIsSound(), "SettingsTable.def: index order, choices or a default out of range");

constexpr bool bKeysAreUnique()
{
    for (int i = 0; i < CSettingsTable::I_COUNT; ++i)
        for (int j = i + 1; j < CSettingsTable::I_COUNT; ++j)
            if (kastKeys[i].uiHigh == kastKeys[j].uiHigh && kastKeys[i].uiLow == kastKeys[j].uiLow)
                return false;
    return true;
}
static_assert(bKeysAreUnique(), "two settings derive the same storage key");

} // namespace

const CSettingsTable::SRow* CSettingsTable::pstGetRow(int iIndex)
{
    if (iIndex < 0 || iIndex >= I_COUNT)
        return nullptr;
    return &kastRows[iIndex];
}

// A bad index gives an empty string, not null. The text is static data that the caller must not
// free.
const char* CSettingsTable::pcGetStorageKey(int iIndex)
{
    if (iIndex < 0 || iIndex >= I_COUNT)
        return "";
    return kastKeys[iIndex].acText;
}

int CSettingsTable::iGetItemCount(int iIndex)
{
    const SRow* pst = pstGetRow(iIndex);
    return pst != nullptr ? pst->iItemCount : 0;
}

const CSettingsTable::SItem& CSettingsTable::rstGetItem(int iIndex, int iItem)
{
    // An unknown index has a count of 0, so this catches a wrong iIndex as well.
    assert(iItem >= 0 && iItem < iGetItemCount(iIndex));
    return kastItems[kastRows[iIndex].iFirstItem + iItem];
}

// An unmatched id falls back to the first choice, which need not be the row's default.
int32_t CSettingsTable::iChoiceValue(int iIndex, int32_t iId)
{
    const int iCount = iGetItemCount(iIndex);
    for (int k = 0; k < iCount; ++k)
        if (rstGetItem(iIndex, k).iId == iId)
            return rstGetItem(iIndex, k).iValue;
    return iCount > 0 ? rstGetItem(iIndex, 0).iValue : 0;
}

// Where choices share a value the first one wins: with values 0, 1, 1 the third id turns into 1
// and comes back as the second id.
int32_t CSettingsTable::iChoiceId(int iIndex, int32_t iValue)
{
    const int iCount = iGetItemCount(iIndex);
    for (int k = 0; k < iCount; ++k)
        if (rstGetItem(iIndex, k).iValue == iValue)
            return rstGetItem(iIndex, k).iId;
    return iCount > 0 ? rstGetItem(iIndex, 0).iId : 0;
}
