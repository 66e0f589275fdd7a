/*
 * Keeps one process-wide table of measurement units, sorted into groups such as Length and Mass,
 * and uses it to check, convert and rewrite unit texts like "pounds/acre". The table is a linked
 * list of groups, each with its own list of units, which iParseTable fills line by line through
 * iAddGroup and iAddUnit. Lookups by name or index first call vEnsureLoaded, so the built-in table
 * is parsed on first use. Compound texts are split at the slashes and each part is resolved to its
 * unit and group before any arithmetic. Pointers handed out refer into the table and end with
 * vFreeTable, which iLoadTable and the destructor also run.
 */
#include "core/UOM.h"

#include "core/TStringOps.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The built-in table: a "$UNITP" line opens each group with its primary unit, every "$UNITX"
// line adds a unit with its factor to that primary.
const char s_acBuiltInTable[] =
    "$UNITP,Length,meters,meter,m\n"
    "$UNITX,Length,millimeters,millimeter,mm,0.001\n"
    "$UNITX,Length,centimeters,centimeter,cm,0.01\n"
    "$UNITX,Length,decimeters,decimeter,dm,0.1\n"
    "$UNITX,Length,decameters,decameter,dam,10.0\n"
    "$UNITX,Length,hectometers,hectometer,hm,100.0\n"
    "$UNITX,Length,kilometers,kilometer,km,1000.0\n"
    "$UNITX,Length,inches,inch,in,0.0254\n"
    "$UNITX,Length,feet,foot,ft,0.3048\n"
    "$UNITX,Length,yards,yard,yd,0.9144\n"
    "$UNITX,Length,miles,mile,mi,1609.344\n"
    "$UNITP,Area,hectares,hectare,Ha\n"
    "$UNITX,Area,sq millimeters,sq millimeter,sqmm,0.0000000001\n"
    "$UNITX,Area,sq centimeters,sq centimeter,sqcm,0.00000001\n"
    "$UNITX,Area,sq decimeters,sq decimeter,sqdm,0.000001\n"
    "$UNITX,Area,sq meters,sq meter,sqm,0.0001\n"
    "$UNITX,Area,sq decameters,sq decameter,sqdam,0.01\n"
    "$UNITX,Area,sq kilometers,sq kilometer,sqkm,100.0\n"
    "$UNITX,Area,sq inches,sq inch,sqin,0.0000000645\n"
    "$UNITX,Area,sq feet,sq foot,sqft,0.00000929\n"
    "$UNITX,Area,sq yards,sq yard,sqyd,0.000083613\n"
    "$UNITX,Area,acres,acre,Ac,0.404687\n"
    "$UNITX,Area,sq miles,sq mile,sqmi,258.999\n"
    "$UNITP,Mass,kilograms,kilogram,kg\n"
    "$UNITX,Mass,milligrams,milligram,mg,0.000001\n"
    "$UNITX,Mass,centigrams,centigram,cg,0.00001\n"
    "$UNITX,Mass,decigrams,decigram,dg,0.0001\n"
    "$UNITX,Mass,grams,gram,g,0.001\n"
    "$UNITX,Mass,decagrams,decagram,dag,0.01\n"
    "$UNITX,Mass,hectograms,hectogram,hg,0.1\n"
    "$UNITX,Mass,tons(metric),ton(metric),tm,1000.0\n"
    "$UNITX,Mass,ounces(dry),ounce(dry),oz,0.02834952313\n"
    "$UNITX,Mass,pounds,pound,lb,0.45359237\n"
    "$UNITX,Mass,sacks,sack,sack,45.359237\n"
    "$UNITX,Mass,tons,ton,t,907.18474\n"
    "$UNITP,Volume,liters,liter,l\n"
    "$UNITX,Volume,milliliters,milliliter,ml,0.001\n"
    "$UNITX,Volume,centiliters,centiliter,cl,0.01\n"
    "$UNITX,Volume,deciliters,deciliter,dl,0.1\n"
    "$UNITX,Volume,decaliters,decaliter,dal,10.0\n"
    "$UNITX,Volume,hectoliters,hectoliter,hl,100.0\n"
    "$UNITX,Volume,kiloliters,kiloliter,kl,1000.0\n"
    "$UNITX,Volume,ounces(US flu),ounce(US flu),oz,0.0295735\n"
    "$UNITX,Volume,gallons,gallon,gal,3.78541\n"
    "$UNITX,Volume,gallons(imp),gallon(imp),gal,4.546\n"
    "$UNITX,Volume,bushels,bushel,bsh,35.23907\n"
    "$UNITX,Volume,pints,pint,pnt,0.473176\n"
    "$UNITX,Volume,quarts,quart,qt,0.94635\n"
    "$UNITX,Volume,cubic feet,cubic foot,cuft,28.31687\n"
    "$UNITP,Time,seconds,second,s\n"
    "$UNITX,Time,minutes,minute,min,60.0\n"
    "$UNITX,Time,hours,hour,hr,3600.0\n"
    "$UNITX,Time,days,day,day,86400.0\n"
    "$UNITP,Count,count,count,cnt\n"
    "$UNITX,Count,10 count,10 count,10 cnt,10.0\n"
    "$UNITX,Count,100 count,100 count,100 cnt,100.0\n"
    "$UNITX,Count,1000 count,1000 count,1000 cnt,1000.0\n"
    "$UNITX,Count,1000000 count,1000000 count,1000000 cnt,1000000.0\n"
    "$UNITX,Count,seeds,seed,sd,1.0\n"
    "$UNITX,Count,1000 seeds,1000 seeds,1000 sd,1000.0\n"
    "$UNITP,Pressure,bar,bar,bar\n"
    "$UNITX,Pressure,psi,psi,psi,0.068948\n";

// Set by iLoadTable alone; a table filled directly through iParseTable leaves it false, which is
// why vEnsureLoaded looks at the group count too.
bool s_bLoaded = false;
int s_iGroups = 0;
// New groups go to the tail, so a group's index follows the order in which the groups were added.
CUOM::SGroup* s_pstFirstGroup = nullptr;
CUOM::SGroup* s_pstLastGroup = nullptr;

// An entry's position plus one is the index callers pass, so inserting or reordering entries
// changes what existing indexes mean. The 18 entries include the closing "< Unknown >".
const char* const s_apacChanUOM[] = {
    "count/acre", "count/hectare", "ounces(dry)/acre", "gallons(imp)/acre", "kilograms/hectare",
    "1000 seeds/acre", "1000 seeds/hectare", "pounds/acre", "liters/hectare", "tons(metric)/hectare",
    "milliliters/hectare", "ounces(US flu)/acre", "pints/acre", "seeds/acre", "seeds/hectare",
    "gallons/acre", "tons/acre", "< Unknown >",
};
const int I_CHAN_UOM_COUNT = sizeof(s_apacChanUOM) / sizeof(s_apacChanUOM[0]);

// Continues the numbering of s_apacChanUOM: after its 18 entries, "< None >" is index 19 and
// "meters" is index 20.
const char* const s_apacStandExtraUOM[] = {
    "< None >", "meters", "centimeters", "feet", "inches", "kilometers", "miles", "hectares",
    "sq meters", "acres", "kilograms", "tons", "pounds", "ounces(dry)", "liters", "pints",
    "quarts", "ounces(US flu)", "gallons", "seconds", "minutes", "hours", "bar", "psi", "count",
};
// Comes to 18 + 25 = 43 with the present tables.
const int I_STAND_UOM_COUNT = I_CHAN_UOM_COUNT + sizeof(s_apacStandExtraUOM) / sizeof(s_apacStandExtraUOM[0]);

struct SCommonUOM {
    int iCode;
    const char* pacUOM;
};
// The codes have gaps, for instance from 5 to 8, so entries are found by searching for the code
// and not by position. Each code and each text appears once, which makes the mapping unambiguous
// both ways.
const SCommonUOM s_astCommonUOM[] = {
    {0, "pounds/acre"},        {1, "tons/acre"},           {2, "tons(metric)/hectare"},
    {3, "kilograms/hectare"},  {4, "gallons/acre"},        {5, "ounces(US flu)/acre"},
    {8, "ounces(dry)/acre"},   {9, "gallons(imp)/acre"},   {10, "pints/acre"},
    {11, "liters/hectare"},    {12, "milliliters/hectare"}, {13, "seeds/acre"},
    {14, "count/acre"},        {15, "seeds/hectare"},      {16, "count/hectare"},
    {23, "1000 seeds/acre"},   {24, "1000 seeds/hectare"}, {25, "100 seeds/acre"},
    {26, "100 seeds/hectare"},
};
// Reported for texts that have no code. It has no entry above, so passing it to vGetCommonUOM
// gives AC_UNKNOWN.
const int I_CODE_UNKNOWN = 18;

const char* pcOrEmpty(const char* pcText)
{
    return pcText != nullptr ? pcText : "";
}

// These two marker texts stand in for a unit without being one. Null is not a marker.
bool bIsPseudoUnit(const char* pacUOM)
{
    return pacUOM != nullptr && (std::strcmp(pacUOM, CUOM::AC_NONE) == 0 || std::strcmp(pacUOM, CUOM::AC_UNKNOWN) == 0);
}

// Searches without loading the built-in table (the table building uses these).
CUOM::SGroup* pstGroupNamed(const std::string& strGroup)
{
    for (CUOM::SGroup* pstGroup = s_pstFirstGroup; pstGroup != nullptr; pstGroup = pstGroup->pstNext)
        if (pstGroup->strName == strGroup)
            return pstGroup;
    return nullptr;
}

// Matches the plural or the singular name exactly, including case, and the first hit in table
// order wins. Abbreviations are not searched, as they are not unique: "oz" belongs to both a Mass
// and a Volume unit. The group pointer, when asked for, is written on failure too, so callers need
// not preset it.
const CUOM::SUnit* pstUnitNamed(const std::string& strName, const CUOM::SGroup** ppstGroup)
{
    for (const CUOM::SGroup* pstGroup = s_pstFirstGroup; pstGroup != nullptr; pstGroup = pstGroup->pstNext)
        for (const CUOM::SUnit* pstUnit = pstGroup->pstFirst; pstUnit != nullptr; pstUnit = pstUnit->pstNext)
            if (pstUnit->strName == strName || pstUnit->strSingleName == strName) {
                if (ppstGroup != nullptr)
                    *ppstGroup = pstGroup;
                return pstUnit;
            }
    if (ppstGroup != nullptr)
        *ppstGroup = nullptr;
    return nullptr;
}

// Names must be unique across all groups, since pstUnitNamed searches without knowing the group.
// Singular names count as well: once "feet" is in, "foot" is refused as a name for another unit.
bool bIsTakenName(const std::string& strName)
{
    return strName == CUOM::AC_NONE || strName == CUOM::AC_UNKNOWN || pstUnitNamed(strName, nullptr) != nullptr;
}

// Gives the number of primary units in one of this unit, 0.3048 for "feet" against "meters". A
// primary unit has no factor text and counts as 1.0, as does a text that does not start with a
// number.
double dFactor(const CUOM::SUnit* pstUnit)
{
    if (pstUnit->strTo.empty())
        return 1.0;
    double dValue = 1.0;
    if (std::sscanf(pstUnit->strTo.c_str(), "%lf", &dValue) != 1)
        return 1.0;
    return dValue;
}

// Both pointers are borrowed from the table, so a part must not outlive a call to vFreeTable.
struct SPart {
    const CUOM::SUnit* pstUnit;
    const CUOM::SGroup* pstGroup;
};

// The units of the parts of a unit text; empty when any part is no unit name.
std::vector<SPart> astParts(const char* pacUOM)
{
    std::vector<SPart> astResult;
    // ppcSplitUOM loads the table and returns nothing unless every part is known, so the lookup
    // below finds each part. "pounds/acre" becomes "pounds" in Mass and "acres" in Area.
    for (const std::string& strPart : CUOM::ppcSplitUOM(pacUOM)) {
        SPart stPart;
        stPart.pstUnit = pstUnitNamed(strPart, &stPart.pstGroup);
        astResult.push_back(stPart);
    }
    return astResult;
}

// iMaxLen counts the terminator, and a longer text is cut without notice: "lb/Ac" in a buffer of 4
// becomes "lb/". The result is the caller's own buffer, or null when there is no room at all.
char* pacCopyOut(const std::string& strText, char* pacBuffer, int iMaxLen)
{
    if (pacBuffer == nullptr || iMaxLen <= 0)
        return nullptr;
    size_t uiCopy = std::min(strText.size(), static_cast<size_t>(iMaxLen) - 1);
    std::memcpy(pacBuffer, strText.data(), uiCopy);
    pacBuffer[uiCopy] = '\0';
    return pacBuffer;
}

// One line of a unit-table text: its comma-separated fields (at most seven; the seventh keeps
// any further commas) and whether every field holds something besides blanks.
bool bSplitLine(const std::string& strLine, std::vector<std::string>& astrFields)
{
    astrFields.clear();
    size_t uiStart = 0;
    while (astrFields.size() < 6) {
        size_t uiComma = strLine.find(',', uiStart);
        if (uiComma == std::string::npos)
            break;
        astrFields.push_back(strLine.substr(uiStart, uiComma - uiStart));
        uiStart = uiComma + 1;
    }
    // The rest after the last comma is added even when empty, so a line ending in a comma yields a
    // blank field and is refused.
    astrFields.push_back(strLine.substr(uiStart));
    for (const std::string& strField : astrFields)
        if (strField.find_first_not_of(' ') == std::string::npos)
            return false;
    return true;
}

} // namespace

// The table is static, so the end of any CUOM object empties it for the whole process. The next
// lookup then loads the built-in table.
CUOM::~CUOM()
{
    vFreeTable();
}

int CUOM::iLoadTable()
{
    // The old groups must go first, or the built-in names would clash with those already present.
    vFreeTable();
    // The size less one leaves out the terminating zero, which would otherwise be parsed as a line
    // of its own.
    iParseTable(s_acBuiltInTable, static_cast<int>(sizeof(s_acBuiltInTable) - 1));
    // Set last because vFreeTable clears it.
    s_bLoaded = true;
    return 0;
}

// Adds to whatever the table already holds. The first bad line ends the parse with I_RES_PARSE,
// but the groups and units added before it stay. A text with blank lines only is an error too. The
// input needs no terminator, as iLength bounds it.
int CUOM::iParseTable(const char* pacText, int iLength)
{
    if (pacText == nullptr || iLength <= 0)
        return I_RES_PARSE;
    bool bAdded = false;
    std::vector<std::string> astrFields;
    const char* pcEnd = pacText + iLength;
    const char* pcLine = pacText;
    while (pcLine < pcEnd) {
        const char* pcStop = pcLine;
        // Either character ends a line, so "\r\n" produces an extra empty line, which is skipped
        // below.
        while (pcStop < pcEnd && *pcStop != '\n' && *pcStop != '\r')
            ++pcStop;
        std::string strLine(pcLine, pcStop);
        pcLine = pcStop + 1;
        size_t uiFirst = strLine.find_first_not_of(' ');
        if (uiFirst == std::string::npos)
            continue; // empty or blank line
        strLine.erase(0, uiFirst);

        if (!bSplitLine(strLine, astrFields))
            return I_RES_PARSE;
        const std::string& strKind = astrFields[0];
        // The kind and the number of commas must agree: 4 for "$UNITP", 5 for "$UNITX" and 6 for
        // "$UNITV".
        const size_t uiCommas = astrFields.size() - 1;
        int iResult;
        if (strKind == "$UNITP" && uiCommas == 4) {
            iResult = iAddGroup(astrFields[1].c_str(), astrFields[2].c_str(), astrFields[3].c_str(), astrFields[4].c_str(), 0);
        } else if ((strKind == "$UNITX" && uiCommas == 5) || (strKind == "$UNITV" && uiCommas == 6)) {
            // iAddUnit requires the group to exist, so it is checked here, where bad input can
            // still be refused. A group's "$UNITP" line must therefore come before its other
            // units.
            if (pstGroupNamed(astrFields[1]) == nullptr) {
                std::fprintf(stderr, "CUOM: unit \"%s\" names no known group \"%s\"\n", astrFields[2].c_str(), astrFields[1].c_str());
                return I_RES_PARSE;
            }
            const char* pacFrom = uiCommas == 6 ? astrFields[6].c_str() : nullptr;
            iResult = iAddUnit(astrFields[1].c_str(), astrFields[2].c_str(), astrFields[3].c_str(), astrFields[4].c_str(),
                               astrFields[5].c_str(), pacFrom, 0);
        } else {
            return I_RES_PARSE;
        }
        // A duplicate name also ends the parse, and the caller sees it as I_RES_PARSE.
        if (iResult != 0)
            return I_RES_PARSE;
        bAdded = true;
    }
    return bAdded ? 0 : I_RES_PARSE;
}

int CUOM::iAddGroup(const char* pacGroup, const char* pacName, const char* pacSingleName, const char* pacAbbrev, int iEdit)
{
    // A clash of the primary unit's name refuses the whole group, so that no group is left
    // without its primary unit.
    if (pstGroupNamed(pcOrEmpty(pacGroup)) != nullptr || bIsTakenName(pcOrEmpty(pacName)))
        return I_RES_DUPLICATE;
    SGroup* pstGroup = new SGroup{pcOrEmpty(pacGroup), pcOrEmpty(pacName), 0, iEdit, nullptr, nullptr, nullptr};
    if (s_pstLastGroup != nullptr)
        s_pstLastGroup->pstNext = pstGroup;
    else
        s_pstFirstGroup = pstGroup;
    // The group is linked before its primary unit is added because iAddUnit looks the group up by
    // name.
    s_pstLastGroup = pstGroup;
    ++s_iGroups;
    // The null factor is stored as an empty text, which dFactor reads as 1.0. Being added first,
    // the primary is unit 1 of its group.
    return iAddUnit(pacGroup, pacName, pacSingleName, pacAbbrev, nullptr, nullptr, iEdit);
}

// Precondition: the group exists. A taken name is refused before anything is allocated, so a
// failed call leaves the table as it was.
int CUOM::iAddUnit(const char* pacGroup, const char* pacName, const char* pacSingleName, const char* pacAbbrev,
                   const char* pacTo, const char* pacFrom, int iEdit)
{
    SGroup* pstGroup = pstGroupNamed(pcOrEmpty(pacGroup));
    assert(pstGroup);
    if (bIsTakenName(pcOrEmpty(pacName)))
        return I_RES_DUPLICATE;
    // The old last unit becomes the new one's back link; it must be read before pstLast moves on.
    SUnit* pstUnit = new SUnit{pcOrEmpty(pacName), pcOrEmpty(pacSingleName), pcOrEmpty(pacAbbrev), pcOrEmpty(pacTo),
                               pcOrEmpty(pacFrom), iEdit, pstGroup->pstLast, nullptr};
    if (pstGroup->pstLast != nullptr)
        pstGroup->pstLast->pstNext = pstUnit;
    else
        pstGroup->pstFirst = pstUnit;
    pstGroup->pstLast = pstUnit;
    // pstGetUnit checks its index against this count, so it must change together with the list.
    ++pstGroup->iUnits;
    return 0;
}

void CUOM::vFreeTable()
{
    SGroup* pstGroup = s_pstFirstGroup;
    while (pstGroup != nullptr) {
        SUnit* pstUnit = pstGroup->pstFirst;
        while (pstUnit != nullptr) {
            // The successor is read before the delete, since the node is gone afterwards.
            SUnit* pstNext = pstUnit->pstNext;
            delete pstUnit;
            pstUnit = pstNext;
        }
        SGroup* pstNext = pstGroup->pstNext;
        delete pstGroup;
        pstGroup = pstNext;
    }
    // Lists, count and flag are reset together, so that vEnsureLoaded sees an empty table and
    // loads it again.
    s_pstFirstGroup = s_pstLastGroup = nullptr;
    s_iGroups = 0;
    s_bLoaded = false;
}

bool CUOM::bIsLoaded()
{
    return s_bLoaded;
}

// Reports the count as it stands and, unlike pstGetGroup, does not load the table. Before the
// first load or lookup it is 0, so a loop over the groups needs the table loaded first.
int CUOM::iGetGroups()
{
    return s_iGroups;
}

// The parsing and adding code never calls this, so loading cannot recurse, and groups added before
// the first lookup keep the built-in table out.
void CUOM::vEnsureLoaded()
{
    // A table built from other texts (no groups loaded from the built-in one) stays as it is.
    if (!s_bLoaded && s_iGroups == 0)
        iLoadTable();
}

// Indexes start at 1, and the walk takes iIndex - 1 steps: index 3 moves twice and reaches "Mass"
// in the built-in table. The count is read after loading because it may be 0 before.
const CUOM::SGroup* CUOM::pstGetGroup(int iIndex)
{
    vEnsureLoaded();
    const int iGroups = s_iGroups;
    assert(iIndex > 0);
    assert(iIndex <= iGroups);
    const SGroup* pstGroup = s_pstFirstGroup;
    while (--iIndex > 0)
        pstGroup = pstGroup->pstNext;
    return pstGroup;
}

// Both indexes start at 1. In the built-in table (1, 9) is "feet", while (1, 1) is the primary
// "meters".
const CUOM::SUnit* CUOM::pstGetUnit(int iIndex, int iUnitIndex)
{
    const SGroup* pstGroup = pstGetGroup(iIndex);
    assert(iUnitIndex > 0);
    assert(iUnitIndex <= pstGroup->iUnits);
    const SUnit* pstUnit = pstGroup->pstFirst;
    while (--iUnitIndex > 0)
        pstUnit = pstUnit->pstNext;
    return pstUnit;
}

int CUOM::iGetGroupUnits(int iIndex)
{
    return pstGetGroup(iIndex)->iUnits;
}

// The text belongs to the table, so callers must copy it if they need it after vFreeTable.
const char* CUOM::pacGetGroupName(int iIndex)
{
    return pstGetGroup(iIndex)->strName.c_str();
}

const char* CUOM::pacGetGroupPrimary(int iIndex)
{
    return pstGetGroup(iIndex)->strPrimary.c_str();
}

int CUOM::iGetGroupEdit(int iIndex)
{
    return pstGetGroup(iIndex)->iEdit;
}

const char* CUOM::pacGetUnitName(int iIndex, int iUnitIndex)
{
    return pstGetUnit(iIndex, iUnitIndex)->strName.c_str();
}

const char* CUOM::pacGetUnitSingleName(int iIndex, int iUnitIndex)
{
    return pstGetUnit(iIndex, iUnitIndex)->strSingleName.c_str();
}

const char* CUOM::pacGetUnitAbbrev(int iIndex, int iUnitIndex)
{
    return pstGetUnit(iIndex, iUnitIndex)->strAbbrev.c_str();
}

// Null marks a unit without a factor text, as every primary unit is.
const char* CUOM::pacGetUnitTo(int iIndex, int iUnitIndex)
{
    const SUnit* pstUnit = pstGetUnit(iIndex, iUnitIndex);
    return pstUnit->strTo.empty() ? nullptr : pstUnit->strTo.c_str();
}

// Null unless the unit was given a seventh field, which only a "$UNITV" line has.
const char* CUOM::pacGetUnitFrom(int iIndex, int iUnitIndex)
{
    const SUnit* pstUnit = pstGetUnit(iIndex, iUnitIndex);
    return pstUnit->strFrom.empty() ? nullptr : pstUnit->strFrom.c_str();
}

int CUOM::iGetUnitEdit(int iIndex, int iUnitIndex)
{
    return pstGetUnit(iIndex, iUnitIndex)->iEdit;
}

const CUOM::SGroup* CUOM::pstFindGroup(const char* pacGroup)
{
    vEnsureLoaded();
    // Null must be caught here, because pstGroupNamed takes a std::string and building one from
    // null is undefined.
    return pacGroup != nullptr ? pstGroupNamed(pacGroup) : nullptr;
}

bool CUOM::bIsGroup(const char* pacGroup)
{
    return pstFindGroup(pacGroup) != nullptr;
}

const CUOM::SUnit* CUOM::pstFindUnit(const char* pacName, const SGroup** ppstGroup)
{
    vEnsureLoaded();
    if (pacName == nullptr) {
        if (ppstGroup != nullptr)
            *ppstGroup = nullptr;
        return nullptr;
    }
    return pstUnitNamed(pacName, ppstGroup);
}

// Confines the search to one group: "feet" is found in "Length" but gives null in "Area". A null
// or unknown group also gives null.
const CUOM::SUnit* CUOM::pstFindGroupUnit(const char* pacGroup, const char* pacName)
{
    const SGroup* pstGroup = pstFindGroup(pacGroup);
    if (pstGroup == nullptr || pacName == nullptr)
        return nullptr;
    for (const SUnit* pstUnit = pstGroup->pstFirst; pstUnit != nullptr; pstUnit = pstUnit->pstNext)
        if (pstUnit->strName == pacName || pstUnit->strSingleName == pacName)
            return pstUnit;
    return nullptr;
}

// Accepts a single unit or a marker text. A compound such as "pounds/acre" fails here and needs
// bIsValidUOM.
bool CUOM::bIsUnit(const char* pacName)
{
    return bIsPseudoUnit(pacName) || pstFindUnit(pacName) != nullptr;
}

// Turns either form into the plural, so "foot" and "feet" both give "feet". Null means the name is
// not in the table.
const char* CUOM::pacFindName(const char* pacName)
{
    const SUnit* pstUnit = pstFindUnit(pacName);
    return pstUnit != nullptr ? pstUnit->strName.c_str() : nullptr;
}

const char* CUOM::pacFindSingleName(const char* pacName)
{
    const SUnit* pstUnit = pstFindUnit(pacName);
    return pstUnit != nullptr ? pstUnit->strSingleName.c_str() : nullptr;
}

const char* CUOM::pacFindAbbrev(const char* pacName)
{
    const SUnit* pstUnit = pstFindUnit(pacName);
    return pstUnit != nullptr ? pstUnit->strAbbrev.c_str() : nullptr;
}

// All or nothing: one unknown part makes the result empty. The parts come back as written, so a
// singular stays singular. The count is set to 0 first and changed only on success, so it agrees
// with the result on every exit.
std::vector<std::string> CUOM::ppcSplitUOM(const char* pacUOM, int* piCount)
{
    vEnsureLoaded();
    std::vector<std::string> astrParts;
    if (piCount != nullptr)
        *piCount = 0;
    if (pacUOM == nullptr || *pacUOM == '\0')
        return astrParts;
    const std::string strUOM(pacUOM);
    size_t uiStart = 0;
    for (;;) {
        size_t uiSlash = strUOM.find('/', uiStart);
        std::string strPart = strUOM.substr(uiStart, uiSlash == std::string::npos ? std::string::npos : uiSlash - uiStart);
        // Parts are not trimmed, so "pounds/ acre" fails on the leading space. An empty part, as
        // in "pounds//acre" or after a trailing slash, fails as well.
        if (strPart.find_first_not_of(' ') == std::string::npos || pstUnitNamed(strPart, nullptr) == nullptr)
            return std::vector<std::string>();
        astrParts.push_back(strPart);
        if (uiSlash == std::string::npos)
            break;
        uiStart = uiSlash + 1;
    }
    if (piCount != nullptr)
        *piCount = static_cast<int>(astrParts.size());
    return astrParts;
}

// Null and the empty text split into no parts and are therefore invalid.
bool CUOM::bIsValidUOM(const char* pacUOM)
{
    return bIsPseudoUnit(pacUOM) || !ppcSplitUOM(pacUOM).empty();
}

// Compares group by group in the order written: "pounds/acre" and "kilograms/hectare" match as
// Mass over Area, while "pounds" against "pounds/acre" fails on the number of parts. A marker text
// is compatible with anything.
int CUOM::iCompatible(const char* pacUOMA, const char* pacUOMB)
{
    if (bIsPseudoUnit(pacUOMA) || bIsPseudoUnit(pacUOMB))
        return 1;
    std::vector<SPart> astA = astParts(pacUOMA);
    std::vector<SPart> astB = astParts(pacUOMB);
    // An invalid second text has no parts, so the size comparison catches it.
    if (astA.empty() || astA.size() != astB.size())
        return 0;
    for (size_t i = 0; i < astA.size(); ++i)
        if (astA[i].pstGroup != astB[i].pstGroup)
            return 0;
    return 1;
}

// Expects two texts that iCompatible accepts, since the asserts stop on anything else. A marker on
// either side returns the value unchanged. Example: 100 "pounds/acre" to "kilograms/hectare" is
// 100 * 0.45359237 = 45.359237, then divided by 0.404687, about 112.08.
double CUOM::dConvert(double dValue, const char* pacFrom, const char* pacTo)
{
    if (bIsPseudoUnit(pacFrom) || bIsPseudoUnit(pacTo))
        return dValue;
    std::vector<SPart> astIn = astParts(pacFrom);
    std::vector<SPart> astOut = astParts(pacTo);
    const size_t iInElements = astIn.size();
    const size_t iOutElements = astOut.size();
    assert(iInElements && (iInElements == iOutElements));
    for (size_t i = 0; i < iInElements; ++i) {
        const SGroup* pstInGroup = astIn[i].pstGroup;
        const SGroup* pstOutGroup = astOut[i].pstGroup;
        assert(pstInGroup == pstOutGroup);
        // The ratio makes sense only because both factors refer to the same primary unit. From
        // "feet" to "inches" it is 0.3048 / 0.0254 = 12.
        const double dRatio = dFactor(astIn[i].pstUnit) / dFactor(astOut[i].pstUnit);
        if (i == 0)
            dValue = dValue * dRatio;
        else
            dValue = dValue / dRatio; // a denominator
    }
    return dValue;
}

// Works like dConvert with each target factor at 1.0. For 10 "gallons/acre" it computes 10 *
// 3.78541 / 0.404687, about 93.54 liters per hectare. The text must be a marker or valid, as the
// assert demands.
double CUOM::dConvertToPrimary(double dValue, const char* pacUOM)
{
    if (bIsPseudoUnit(pacUOM))
        return dValue;
    std::vector<SPart> astIn = astParts(pacUOM);
    const size_t iInElements = astIn.size();
    assert(iInElements);
    for (size_t i = 0; i < iInElements; ++i) {
        if (i == 0)
            dValue *= dFactor(astIn[i].pstUnit);
        else
            dValue /= dFactor(astIn[i].pstUnit);
    }
    return dValue;
}

// Joins the abbreviations with slashes, so "pounds/acre" gives "lb/Ac". An unknown part gives null
// and leaves the buffer untouched.
char* CUOM::pacUOMAbbrev(const char* pacUOM, char* pacBuffer, int iMaxLen)
{
    std::vector<SPart> astIn = astParts(pacUOM);
    if (astIn.empty())
        return nullptr;
    std::string strText;
    for (size_t i = 0; i < astIn.size(); ++i)
        strText += (i > 0 ? "/" : "") + astIn[i].pstUnit->strAbbrev;
    return pacCopyOut(strText, pacBuffer, iMaxLen);
}

char* CUOM::pacUOMName(const char* pacUOM, char* pacBuffer, int iMaxLen)
{
    std::vector<SPart> astIn = astParts(pacUOM);
    if (astIn.empty())
        return nullptr;
    // The first part takes the plural and the later ones the singular, whatever form came in:
    // "pound/acres" becomes "pounds/acre".
    std::string strText = astIn[0].pstUnit->strName;
    for (size_t i = 1; i < astIn.size(); ++i)
        strText += "/" + astIn[i].pstUnit->strSingleName;
    return pacCopyOut(strText, pacBuffer, iMaxLen);
}

char* CUOM::pacPer(char* pacBuffer, int iMaxLen, const char* pacTop, const char* pacBottom)
{
    // The 1 stands for the slash, and the strict comparison leaves room for the terminator:
    // "pounds" and "acre" add up to 11 and need a buffer of 12. Both texts must be non-null;
    // neither is looked up in the table.
    assert((1 + strlen((pacTop)) + strlen((pacBottom))) < (unsigned)iMaxLen);
    std::snprintf(pacBuffer, static_cast<size_t>(iMaxLen), "%s/%s", pacTop, pacBottom);
    return pacBuffer;
}

CUOM::SValue CUOM::stStr2Value(const char* pacText)
{
    SValue stValue;
    stValue.dValue = 0.0;
    // Set beforehand, so that every early exit and every text that does not split leaves the unit
    // unknown.
    std::snprintf(stValue.acUnit, sizeof(stValue.acUnit), "%s", AC_UNKNOWN);
    if (pacText == nullptr)
        return stValue;
    char* pcRest = nullptr;
    // Without a leading number strtod gives 0 and leaves pcRest at the start, so "feet" reads as 0
    // "feet". Digits that begin a unit name count as the number if none precedes them: "1000
    // seeds/acre" is 1000 "seeds/acre", whereas "5 1000 seeds/acre" is 5 "1000 seeds/acre".
    stValue.dValue = std::strtod(pacText, &pcRest);
    // Blanks must go because ppcSplitUOM would take them as part of the first name.
    while (*pcRest == ' ' || *pcRest == '\t')
        ++pcRest;
    int iNum = 0;
    std::vector<std::string> astrParts = ppcSplitUOM(pcRest, &iNum);
    // The number already read is kept; only the unit stays unknown.
    if (iNum >= 3) {
        // A text is outside input: too many parts make the unit unknown, not a stop.
        std::fprintf(stderr, "CUOM: unit text \"%s\" has more than two parts\n", pcRest);
        return stValue;
    }
    if (iNum > 0)
        std::snprintf(stValue.acUnit, sizeof(stValue.acUnit), "%s", CTStringOps::clJoin(astrParts, "/").c_str());
    return stValue;
}

const char* CUOM::pacBaseUnitName(const char* pacText)
{
    static const char* const apacBase[][2] = {
        {"meters", "meters"}, {"feet", "feet"}, {"inches", "inches"}, {"centimeters", "centimeters"},
        {"kilometers", "kilometers"}, {"miles", "miles"}, {"hectares", "hectares"}, {"sq meters", "sq meters"},
        {"acres", "acres"}, {"kilograms", "kilograms"}, {"grams", "grams"}, {"tons", "tons"},
        {"pounds", "pounds"}, {"ounces(dry)", "ounces(dry)"}, {"liters", "liters"},
        {"ounces(US flu)", "ounces(US flu)"}, {"gallons", "gallons"}, {"pints", "pints"}, {"quarts", "quarts"},
        {"seconds", "seconds"}, {"minutes", "seconds"}, {"hours", "hours"}, {"bar", "bar"}, {"psi", "psi"},
        {"count", "count"},
    };
    if (pacText == nullptr || *pacText == '\0')
        return nullptr;
    for (const auto& apacPair : apacBase)
        if (std::strstr(pacText, apacPair[0]) != nullptr)
            return apacPair[1];
    return nullptr;
}

int CUOM::iGetChanUOMCount()
{
    return I_CHAN_UOM_COUNT;
}

// Indexes start at 1, so 8 gives "pounds/acre". Zero and below mean unknown, while an index above
// the count stops at the assert.
const char* CUOM::pacGetChanUOM(int iIndex)
{
    assert(iIndex <= iGetChanUOMCount());
    if (iIndex <= 0)
        return AC_UNKNOWN;
    return s_apacChanUOM[iIndex - 1];
}

int CUOM::iGetStandUOMCount()
{
    return I_STAND_UOM_COUNT;
}

const char* CUOM::pacGetStandUOM(int iIndex)
{
    assert(iIndex <= iGetStandUOMCount());
    if (iIndex <= 0)
        return AC_UNKNOWN;
    if (iIndex <= I_CHAN_UOM_COUNT)
        return s_apacChanUOM[iIndex - 1];
    // Takes off the channel entries and the 1-based offset: index 20 becomes 20 - 1 - 18 = 1,
    // which is "meters". Indexes 1 to 18 mean the same here as in pacGetChanUOM.
    return s_apacStandExtraUOM[iIndex - 1 - I_CHAN_UOM_COUNT];
}

// The buffer must hold I_COMMON_UOM_SIZE bytes, as no size is passed in. An unlisted code writes
// AC_UNKNOWN, while code 4 writes "gallons/acre".
void CUOM::vGetCommonUOM(int iCode, char* pacBuffer)
{
    const char* pacUOM = AC_UNKNOWN;
    for (const SCommonUOM& stEntry : s_astCommonUOM)
        if (stEntry.iCode == iCode)
            pacUOM = stEntry.pacUOM;
    std::snprintf(pacBuffer, I_COMMON_UOM_SIZE, "%s", pacUOM);
}

// The reverse of vGetCommonUOM: returns 0 when found and 1 when not. The text must match an entry
// exactly, so "pound/acre" is not recognised although bIsValidUOM accepts it with the built-in
// table. Null takes the not-found path.
int CUOM::iGetCommonUnitCode(const char* pacUOM, int* piCode)
{
    for (const SCommonUOM& stEntry : s_astCommonUOM)
        if (pacUOM != nullptr && std::strcmp(stEntry.pacUOM, pacUOM) == 0) {
            if (piCode != nullptr)
                *piCode = stEntry.iCode;
            return 0;
        }
    if (piCode != nullptr)
        *piCode = I_CODE_UNKNOWN;
    return 1;
}
