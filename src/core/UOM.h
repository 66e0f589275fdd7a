// The program-wide table of units of measure and the conversions between unit texts.
//
// A unit text names one unit or a ratio of units separated by "/" ("pounds/acre", "sq meters"),
// each part by a unit's plural or singular name exactly as the table holds it (blanks count).
// Units are grouped by quantity; every group has a primary unit and every other unit its factor
// to the primary. "< None >" and "< Unknown >" are accepted wherever a unit text is expected and
// mean that nothing is converted. All state is static and shared without a lock: the table is
// built before use (the first lookup loads the built-in table) and only read afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CUOM {
public:
    struct SUnit {
        std::string strName;       // plural name
        std::string strSingleName;
        std::string strAbbrev;
        std::string strTo;         // factor to the group's primary unit as text; empty for the primary
        std::string strFrom;       // optional second text, not used by any conversion
        int32_t iEdit;
        SUnit* pstPrev;
        SUnit* pstNext;
    };

    struct SGroup {
        std::string strName;       // e.g. "Length"
        std::string strPrimary;    // plural name of the group's first unit
        int32_t iUnits;
        int32_t iEdit;
        SUnit* pstFirst;
        SUnit* pstLast;
        SGroup* pstNext;
    };

    static constexpr int I_VALUE_UNIT_SIZE = 64;
    struct SValue {
        double dValue;
        char acUnit[I_VALUE_UNIT_SIZE]; // zero-terminated unit text
    };

    static constexpr const char* AC_METERS = "meters";
    static constexpr const char* AC_SQUARE_METERS = "sq meters";
    static constexpr const char* AC_NONE = "< None >";
    static constexpr const char* AC_UNKNOWN = "< Unknown >";

    // Result codes of the table building.
    static constexpr int I_RES_PARSE = 1;
    static constexpr int I_RES_DUPLICATE = 2;

    virtual ~CUOM(); // releases the static table

    // Table building.
    static int iLoadTable();
    // Adds the groups and units of keyed lines ("$UNITP", "$UNITX", "$UNITV"); 0 when at least
    // one line was added and none failed, I_RES_PARSE otherwise (stops at the first bad line,
    // keeping what came before it).
    static int iParseTable(const char* pacText, int iLength);
    static int iAddGroup(const char* pacGroup, const char* pacName, const char* pacSingleName, const char* pacAbbrev, int iEdit);
    // The group must exist.
    static int iAddUnit(const char* pacGroup, const char* pacName, const char* pacSingleName, const char* pacAbbrev,
                        const char* pacTo, const char* pacFrom, int iEdit);
    static void vFreeTable();
    static bool bIsLoaded();
    static int iGetGroups();

    // Lookups by 1-based index; an index out of range is a programming error.
    static const SGroup* pstGetGroup(int iIndex);
    static const SUnit* pstGetUnit(int iIndex, int iUnitIndex);
    static int iGetGroupUnits(int iIndex);
    static const char* pacGetGroupName(int iIndex);
    static const char* pacGetGroupPrimary(int iIndex);
    static int iGetGroupEdit(int iIndex);
    static const char* pacGetUnitName(int iIndex, int iUnitIndex);
    static const char* pacGetUnitSingleName(int iIndex, int iUnitIndex);
    static const char* pacGetUnitAbbrev(int iIndex, int iUnitIndex);
    static const char* pacGetUnitTo(int iIndex, int iUnitIndex);   // null for the primary unit
    static const char* pacGetUnitFrom(int iIndex, int iUnitIndex); // null when not given
    static int iGetUnitEdit(int iIndex, int iUnitIndex);

    // Lookups by name; null or false when not found.
    static const SGroup* pstFindGroup(const char* pacGroup);
    static bool bIsGroup(const char* pacGroup);
    // First unit in table order whose plural or singular name is the name.
    static const SUnit* pstFindUnit(const char* pacName, const SGroup** ppstGroup = nullptr);
    static const SUnit* pstFindGroupUnit(const char* pacGroup, const char* pacName);
    static bool bIsUnit(const char* pacName);
    static const char* pacFindName(const char* pacName);
    static const char* pacFindSingleName(const char* pacName);
    static const char* pacFindAbbrev(const char* pacName);

    // Unit texts. The parts of a unit text, or none (count 0) when the text is empty or a part
    // is empty, blank or not a unit name.
    static std::vector<std::string> ppcSplitUOM(const char* pacUOM, int* piCount = nullptr);
    static bool bIsValidUOM(const char* pacUOM);
    // Nonzero when either text is a pseudo-unit, or both have the same number of parts and
    // each pair of parts lies in one group.
    static int iCompatible(const char* pacUOMA, const char* pacUOMB);
    // The texts must be compatible (a programming error otherwise).
    static double dConvert(double dValue, const char* pacFrom, const char* pacTo);
    static double dConvertToPrimary(double dValue, const char* pacUOM);
    // "pounds/acre" gives "lb/Ac"; cut to iMaxLen - 1 characters; null when the text does not split.
    static char* pacUOMAbbrev(const char* pacUOM, char* pacBuffer, int iMaxLen);
    // "pounds/acres" gives "pounds/acre": first part plural, further parts singular.
    static char* pacUOMName(const char* pacUOM, char* pacBuffer, int iMaxLen);
    // top + "/" + bottom; the text and its zero must fit (a programming error otherwise).
    static char* pacPer(char* pacBuffer, int iMaxLen, const char* pacTop, const char* pacBottom);
    // The number at the start of the text and the unit text after it ("< Unknown >" unless
    // every part, at most two, is a unit name).
    static SValue stStr2Value(const char* pacText);
    // The first base unit name found anywhere in the text ("sq meters" gives "meters",
    // "minutes" gives "seconds"); null when none is.
    static const char* pacBaseUnitName(const char* pacText);

    // Fixed rate-unit lists, 1-based; an index of 0 or below gives "< Unknown >".
    static int iGetChanUOMCount();
    static const char* pacGetChanUOM(int iIndex);
    static int iGetStandUOMCount();
    static const char* pacGetStandUOM(int iIndex);
    // Unit text of a common rate code into a buffer of at least I_COMMON_UOM_SIZE bytes.
    static constexpr int I_COMMON_UOM_SIZE = 21;
    static void vGetCommonUOM(int iCode, char* pacBuffer);
    // Code of a listed unit text, or 18; 0 when the text was listed, nonzero otherwise.
    static int iGetCommonUnitCode(const char* pacUOM, int* piCode);

private:
    static void vEnsureLoaded();
};
