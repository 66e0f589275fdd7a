#include "core/NMEAStuff.h"

#include <cstdio>

namespace NMEAStuff {

bool bIsHexDigit(char cCharacter)
{
    return (cCharacter >= '0' && cCharacter <= '9') || (cCharacter >= 'a' && cCharacter <= 'f') ||
        (cCharacter >= 'A' && cCharacter <= 'F');
}

unsigned char ucChecksum(const std::string& clSentence)
{
    if (clSentence.empty())
        return 0;
    const size_t uiLength = clSentence.size();
    const size_t uiFirst = (clSentence[0] == '$') ? 1 : 0;
    // One past the last character included.
    size_t uiEnd = uiLength;
    if (uiLength > 1 && clSentence[uiEnd - 2] == '\r' && clSentence[uiEnd - 1] == '\n')
        uiEnd -= 2;
    if (uiLength > 2 && uiEnd >= 3 && clSentence[uiEnd - 3] == '*' && bIsHexDigit(clSentence[uiEnd - 2]) &&
        bIsHexDigit(clSentence[uiEnd - 1]))
        uiEnd -= 3;
    if (uiLength > 1 && uiEnd >= 1 && clSentence[uiEnd - 1] == '*')
        uiEnd -= 1;
    unsigned char ucSum = 0;
    for (size_t i = uiFirst; i < uiEnd; ++i)
        ucSum = static_cast<unsigned char>(ucSum ^ static_cast<unsigned char>(clSentence[i]));
    return ucSum;
}

std::string clChecksumText(const std::string& clSentence)
{
    char acText[4];
    std::snprintf(acText, sizeof acText, "%02X", static_cast<unsigned>(ucChecksum(clSentence)));
    return acText;
}

} // namespace NMEAStuff
