// The language, country and time-zone tables of the settings 103, 104 and 105
// and the conversions between their texts and value ids.
//
// Entry n (from 1) of a table has the value id 1000000 + 10000 * index + n of
// its setting. The order is part of the stored format.
#pragma once

#include "core/TStringOps.h"

#include <cstdint>

class CSettingTexts {
public:
    enum ETable { TEXTS_NONE, TEXTS_LANGUAGE, TEXTS_COUNTRY, TEXTS_TIMEZONE };

    static constexpr int I_LANGUAGE_COUNT = 136;
    static constexpr int I_COUNTRY_COUNT = 241;
    static constexpr int I_TIMEZONE_COUNT = 397;

    // Setting index of a table (103, 104, 105), its size, entry n (1 .. size;
    // null outside).
    static constexpr int iGetSetting(ETable eTable) { return eTable == TEXTS_NONE ? -1 : 102 + eTable; }
    static constexpr int iGetCount(ETable eTable)
    {
        return eTable == TEXTS_LANGUAGE  ? I_LANGUAGE_COUNT
               : eTable == TEXTS_COUNTRY ? I_COUNTRY_COUNT
               : eTable == TEXTS_TIMEZONE ? I_TIMEZONE_COUNT
                                          : 0;
    }
    static const char* pcGetText(ETable eTable, int iEntry);

    // The text of a value id; an id that names no entry gives the first entry.
    static CTString clTextOf(ETable eTable, int32_t iId);
    // The id of the first entry whose text equals clText exactly (no case
    // folding, no trimming); none gives the first entry's id.
    static int32_t iIdOf(ETable eTable, const CTString& clText);

    static CTString clLanguageName(int32_t iId) { return clTextOf(TEXTS_LANGUAGE, iId); }
    static CTString clCountryName(int32_t iId) { return clTextOf(TEXTS_COUNTRY, iId); }
    static CTString clTimezoneName(int32_t iId) { return clTextOf(TEXTS_TIMEZONE, iId); }
    static int32_t iLanguageId(const CTString& clText) { return iIdOf(TEXTS_LANGUAGE, clText); }
    static int32_t iCountryId(const CTString& clText) { return iIdOf(TEXTS_COUNTRY, clText); }
    static int32_t iTimezoneId(const CTString& clText) { return iIdOf(TEXTS_TIMEZONE, clText); }

    // The shell name of an entry's id ("ID_NLS_LANG_EN", "ID_NLS_COUNTRY_NONE",
    // "ID_TZ_AMERICA_PORT_AU_PRINCE"); null when the id names no entry.
    static const char* pcValueName(ETable eTable, int32_t iId);

private:
    // Entry number of an id, 0 when the id names no entry.
    static int iEntryOf(ETable eTable, int32_t iId);
};
