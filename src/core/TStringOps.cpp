/*
 * Formats, cuts, splits and copies byte strings without keeping state between calls. The
 * printf-style functions end in clVFormatString, which finds the needed buffer size by trying.
 * clStrip and bStartsWith rest on clSlice and its wrapping count. The text-id functions turn the
 * id into a row of ResourceStringTable and give an empty text when that row yields none.
 */
#include "core/TStringOps.h"

#include "core/ResourceStringTable.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

CTempAlloc::CTempAlloc(size_t uiBytes)
    : m_pcBuffer(static_cast<char*>(std::malloc(uiBytes)))
{
}

CTempAlloc::~CTempAlloc()
{
    std::free(m_pcBuffer);
}

namespace CTStringOps {

namespace {

// A formatter that keeps failing (an encoding error) must not grow the buffer for ever.
constexpr size_t I_MAX_FORMAT_SIZE = 64u * 1024u * 1024u;

} // namespace

// Formats into a scratch buffer and, when the text does not fit, tries again with a size taken
// from the reported length. A text of 300 characters fails at 128 and fits in the second pass at
// 304. An empty text comes back for a null format, a failed allocation or a size beyond
// I_MAX_FORMAT_SIZE.
CTString clVFormatString(const char* pcFormat, va_list vaArgs)
{
    if (pcFormat == nullptr)
        return CTString();
    size_t uiSize = 128;
    while (uiSize <= I_MAX_FORMAT_SIZE) {
        CTempAlloc clBuffer(uiSize + 2);
        if (clBuffer == nullptr)
            return CTString();
        // vsnprintf uses up the list it is given, so each pass needs its own copy; a second pass
        // over vaArgs itself would be undefined.
        va_list vaCopy;
        va_copy(vaCopy, vaArgs);
        int iLength = std::vsnprintf(clBuffer, uiSize, pcFormat, vaCopy);
        va_end(vaCopy);
        // A negative result tells no length, so the size is only doubled. Otherwise the length
        // excludes the terminating zero, which is why a length equal to the size counts as too
        // small.
        if (iLength < 0)
            uiSize *= 2;
        else if (static_cast<size_t>(iLength) >= uiSize)
            uiSize = static_cast<size_t>(iLength) + 4;
        else
            return CTString(clBuffer, static_cast<size_t>(iLength));
    }
    return CTString();
}

CTString clFormatString(const char* pcFormat, ...)
{
    va_list vaArgs;
    va_start(vaArgs, pcFormat);
    CTString clResult = clVFormatString(pcFormat, vaArgs);
    va_end(vaArgs);
    return clResult;
}

CTString clDoubleToString(double dValue, int iPrecision, int iWidth)
{
    return clFormatString("%*.*f", iWidth, iPrecision, dValue);
}

CTString clFloatToString(float fValue, int iPrecision, int iWidth)
{
    return clFormatString("%*.*f", iWidth, iPrecision, static_cast<double>(fValue));
}

CTString clFloatToCleanString(float fValue, int iMaxLength, int iSignificant, int iDecimals)
{
    const double dMagnitude = std::fabs(static_cast<double>(fValue));
    CTString clText;
    // With 4 significant digits, 12345.6 has a truncated logarithm of 4 and prints as 12346, while
    // 1234.6 has 3 and takes the other branch. Infinities and NaN go there too.
    if (std::isfinite(fValue) && dMagnitude > 1.0 && std::trunc(std::log10(dMagnitude)) >= iSignificant) {
        // More integer digits than significant digits: a whole number. "%.0f" of the truncated
        // value equals "%d" wherever an int holds it and stays defined beyond.
        clText = clFormatString("%.0f", std::trunc(static_cast<double>(fValue + 0.49f)));
    } else {
        // Round to the significant digits through the exponent form, then print that value.
        CTString clExpFormat = clFormatString("%%1.%de", iSignificant > 1 ? iSignificant - 1 : 0);
        // With 3 significant digits, 0.0123456 becomes "1.23e-02" and reads back as 0.0123; two
        // decimals then print "0.01", a negative iDecimals "0.0123".
        CTString clRounded = clFormatString(clExpFormat.c_str(), static_cast<double>(fValue));
        double dRounded = std::strtod(clRounded.c_str(), nullptr);
        if (iDecimals < 0)
            clText = clFormatString("%g", dRounded);
        else
            clText = clFormatString(clFormatString("%%1.%df", iDecimals).c_str(), dRounded);
    }
    const size_t uiMax = iMaxLength > 0 ? static_cast<size_t>(iMaxLength) : 0;
    // Too long for the field: above 1 the exponent form keeps the magnitude, so 1234567 in 5
    // characters gives "1e+06". Smaller values just lose trailing digits. The cut comes last
    // because the exponent form may be too long as well.
    if (clText.size() > uiMax) {
        if (dMagnitude > 1.0)
            clText = clFormatString("%1.0e", static_cast<double>(fValue));
        clText.resize(std::min(clText.size(), uiMax));
    }
    return clText;
}

CTString clToString(int32_t iValue, int iBase, bool bUpperCase)
{
    assert(iBase >= 2 && iBase <= 36);
    // The digit loop below would produce no digit at all for zero.
    if (iValue == 0)
        return "0";
    const char* pcDigits = bUpperCase ? "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ" : "0123456789abcdefghijklmnopqrstuvwxyz";
    // Unsigned negation so that the most negative value works too.
    uint32_t uiMagnitude = iValue < 0 ? 0u - static_cast<uint32_t>(iValue) : static_cast<uint32_t>(iValue);
    CTString clDigits;
    // Digits come out lowest first, hence the insertion at the front: 26 in base 16 gives "a",
    // then "1a".
    while (uiMagnitude != 0) {
        clDigits.insert(clDigits.begin(), pcDigits[uiMagnitude % static_cast<uint32_t>(iBase)]);
        uiMagnitude /= static_cast<uint32_t>(iBase);
    }
    if (iValue < 0)
        clDigits.insert(clDigits.begin(), '-');
    return clDigits;
}

CTString clSlice(const CTString& clText, uint32_t uiFirst, uint32_t uiLast)
{
    // substr throws for a start beyond the end. A count that runs past the end is merely clamped,
    // so "abc" from 1 to 9 gives "bc".
    if (uiFirst >= clText.size())
        return CTString();
    uint32_t uiCount = uiLast - uiFirst + 1u;
    return clText.substr(uiFirst, uiCount);
}

CTString clStrip(const CTString& clText)
{
    static const char acWhite[] = " \t\n\r\f";
    size_t uiFirst = clText.find_first_not_of(acWhite);
    if (uiFirst == CTString::npos)
        return CTString();
    size_t uiLast = clText.find_last_not_of(acWhite);
    return clSlice(clText, static_cast<uint32_t>(uiFirst), static_cast<uint32_t>(uiLast));
}

bool bStartsWith(const CTString& clText, const CTString& clPrefix)
{
    // An empty prefix makes uiLast wrap to 0xFFFFFFFF and the count to 0, so the empty slice
    // matches and the answer is true.
    return clSlice(clText, 0, static_cast<uint32_t>(clPrefix.size()) - 1u) == clPrefix;
}

std::vector<CTString> clSplit(const CTString& clText, const CTString& clDelimiters)
{
    std::vector<CTString> aclFields;
    if (clText.empty())
        return aclFields;
    size_t uiStart = 0;
    for (;;) {
        size_t uiPos = clText.find_first_of(clDelimiters, uiStart);
        if (uiPos == CTString::npos) {
            // A text that ends in a delimiter still gets its last, empty field: "a,,b," gives "a",
            // "", "b" and "".
            aclFields.push_back(uiStart < clText.size() ? clText.substr(uiStart) : CTString());
            return aclFields;
        }
        aclFields.push_back(clText.substr(uiStart, uiPos - uiStart));
        uiStart = uiPos + 1;
    }
}

CTString clJoin(const std::vector<CTString>& aclTexts, const CTString& clSeparator)
{
    CTString clResult;
    for (size_t i = 0; i < aclTexts.size(); ++i) {
        if (i > 0)
            clResult += clSeparator;
        clResult += aclTexts[i];
    }
    return clResult;
}

CTString clToUTF8(const CTString& clText)
{
    return clText;
}

CTString clCvtUTF8(const char* pcText, int iLength)
{
    if (pcText == nullptr)
        return CTString();
    if (iLength < 0)
        return CTString(pcText);
    return CTString(pcText, static_cast<size_t>(iLength));
}

CTString clCvtANSI(const char* pcText, int iLength)
{
    return clCvtUTF8(pcText, iLength);
}

char* pcNewString(const char* pcText, size_t uiSpare)
{
    if (pcText == nullptr)
        pcText = "";
    size_t uiLength = std::strlen(pcText);
    // The caller owns the copy and releases it with delete[]. The spare bytes lie behind the
    // terminating zero and are not initialised.
    char* pcCopy = new (std::nothrow) char[uiLength + 1 + uiSpare];
    if (pcCopy != nullptr)
        std::memcpy(pcCopy, pcText, uiLength + 1);
    return pcCopy;
}

bool bSetLanguage(const CTString& /*clLanguage*/)
{
    assert(0==1);
    return false;
}

CTString clLoadText(int iTextId)
{
    char* pcText = ResourceStringTable::pcGetString(ResourceStringTable::iRowOfTextId(iTextId));
    if (pcText == nullptr)
        return CTString();
    CTString clText(pcText);
    // The table hands over a malloc buffer that belongs to this function, so it is freed once the
    // text is copied.
    std::free(pcText);
    return clText;
}

CTString clFormatText(int iTextId, ...)
{
    const char* pcFormat = ResourceStringTable::pcGetSourceText(ResourceStringTable::iRowOfTextId(iTextId));
    if (pcFormat == nullptr)
        return CTString();
    va_list vaArgs;
    va_start(vaArgs, iTextId);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // The format is known only at run time, so the compiler cannot check the arguments; the caller
    // must match the conversions in the text of that id.
    CTString clResult = clVFormatString(pcFormat, vaArgs);
#pragma GCC diagnostic pop
    va_end(vaArgs);
    return clResult;
}

} // namespace CTStringOps
