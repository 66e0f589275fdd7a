// Splitting, slicing and stripping of received texts (NMEA sentences and the like).
#include "core/TStringOps.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    // The first eight bytes supply the numbers and the rest is the text, so an input of exactly
    // eight bytes tests the empty text.
    if (uiSize < 8)
        return 0;
    uint32_t uiFirst, uiLast;
    std::memcpy(&uiFirst, pucData, 4);
    std::memcpy(&uiLast, pucData + 4, 4);
    const CTString clText(reinterpret_cast<const char*>(pucData + 8), uiSize - 8);
    std::vector<CTString> aclFields = CTStringOps::clSplit(clText, ",*");
    CTString clJoined = CTStringOps::clJoin(aclFields, ",");
    // Only lengths can be compared, as a '*' comes back as a comma: "a,b*c" gives three fields and
    // joins to "a,b,c", five characters both times.
    if (clJoined.size() != clText.size())
        __builtin_trap(); // splitting at one delimiter loses nothing
    CTStringOps::clSlice(clText, uiFirst, uiLast);
    CTStringOps::clStrip(clText);
    CTStringOps::bStartsWith(clText, "$GP");
    float fValue;
    std::memcpy(&fValue, pucData, 4);
    // The remainders keep the three arguments within -4 to 43, -1 to 10 and -2 to 11.
    CTStringOps::clFloatToCleanString(fValue, static_cast<int>(pucData[4] % 48) - 4, pucData[5] % 12 - 1, pucData[6] % 14 - 2);
    return 0;
}
