// The settings table (SettingsTable.def) as data: per index the name, ID name,
// stored type, default, range, choices and storage key. Stateless lookups that
// every settings table of the system shares; none of them touches a file.
#pragma once

#include "model/SettingTexts.h"
#include "model/SettingValue.h"

#include <cstdint>

class CSettingsTable : public CSettingType {
public:
    static constexpr int I_COUNT = 140;
    // speedcast holds only the settings 0 .. 102.
    static constexpr int I_REDUCED_COUNT = 103;

    // What the getter of a setting returns.
    enum EKind {
        KIND_INT,    // INTEGER, the number itself
        KIND_FLOAT,  // FLOATING
        KIND_DOUBLE, // FLOATING, widened to double
        KIND_BOOL,   // INTEGER value id, choices true/false
        KIND_ENUM,   // INTEGER value id, choices of an enumeration
        KIND_TEXT    // INTEGER value id, an entry of a text table
    };

    // One choice of a BOOL or ENUM setting.
    struct SItem {
        int iIndex;             // the setting
        int32_t iId;            // the stored value id
        int32_t iValue;         // the application value (0/1 for bool)
        const char* pcValueName;
    };

    struct SRow {
        const char* pcName;     // "Metric", "reserved_01", ...
        const char* pcIdName;   // "ID_UNIT", ...
        EKind eKind;
        EType eType;            // INTEGER or FLOATING
        // FLOATING rows: the bounds in single precision; integer fields 0.
        float fDefault, fMinimum, fMaximum;
        // INTEGER rows: the bounds (value ids for choices); float fields 0.
        int32_t iDefault, iMinimum, iMaximum;
        int iFirstItem, iItemCount; // choices of BOOL/ENUM rows
        CSettingTexts::ETable eTexts; // table of TEXT rows
    };

    // The id of the n-th choice (from 1) of a setting.
    static constexpr int32_t iValueId(int iIndex, int iItem) { return 1000000 + 10000 * iIndex + iItem; }

    // The row of an index; null outside 0 .. 139.
    static const SRow* pstGetRow(int iIndex);
    // 32 lower-case hexadecimal characters; the empty text outside 0 .. 139.
    static const char* pcGetStorageKey(int iIndex);

    // Choices of a BOOL/ENUM setting, in table order (0 for other settings).
    static int iGetItemCount(int iIndex);
    static const SItem& rstGetItem(int iIndex, int iItem); // iItem 0 .. count-1

    // Value id -> application value: the value of the first choice with that
    // id, else of the first choice. 0 for a setting without choices.
    static int32_t iChoiceValue(int iIndex, int32_t iId);
    // Application value -> value id: the id of the first choice with that
    // value, else the first choice's id. 0 for a setting without choices.
    static int32_t iChoiceId(int iIndex, int32_t iValue);
};
