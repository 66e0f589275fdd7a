/*
 * Computes the exclusive-or checksum of a sentence by first narrowing the string to the range that
 * counts, then renders the sum as text for clChecksumText.
 */
#include "core/NMEAStuff.h"

namespace NMEAStuff {

bool bIsHexDigit(char cCharacter)
{
    return (cCharacter >= '0' && cCharacter <= '9') || (cCharacter >= 'a' && cCharacter <= 'f') ||
        (cCharacter >= 'A' && cCharacter <= 'F');
}

unsigned char ucChecksum(const CTString& clSentence)
{
    if (clSentence.empty())
        return 0;
    const size_t uiLength = clSentence.size();
    const size_t uiFirst = (clSentence[0] == '$') ? 1 : 0;
    // One past the last character included.
    size_t uiEnd = uiLength;
    // The line end has to go first, because the next tests look at fixed offsets from the end.
    // "$AB*03" plus CR LF shrinks to "$AB", and 0x41 ^ 0x42 gives 0x03.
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

CTString clChecksumText(const CTString& clSentence)
{
    const unsigned char ucSum = ucChecksum(clSentence);
    const CTString clDigits = CTStringOps::clToString(ucSum, 16, true);
    // Below 16 one digit is enough, so a zero goes in front: 3 becomes "03".
    return ucSum < 16 ? "0" + clDigits : clDigits;
}

} // namespace NMEAStuff
