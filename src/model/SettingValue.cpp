/*
 * Maps a setting's type number to its enumerator's name and formats a substitute for unlisted
 * numbers.
 */
#include "model/SettingValue.h"

#include <cstdio>

const char* CSettingType::pcTypeName(int iType)
{
    switch (iType) {
    case NOTFOUND:
        return "NOTFOUND";
    case INTEGER:
        return "INTEGER";
    case FLOATING:
        return "FLOATING";
    case VALUELIST:
        return "VALUELIST";
    case STRING:
        return "STRING";
    case FILENAME:
        return "FILENAME";
    default:
        break;
    }
    // The longest text, Unknown-2147483648, takes 19 bytes with its terminator.
    static char s_acUnknown[24];
    std::snprintf(s_acUnknown, sizeof(s_acUnknown), "Unknown%d", iType);
    return s_acUnknown;
}
