/*
 * Splits a sentence into text fields and turns single fields into numbers. No state is kept, and a
 * parser that fails leaves the caller's value untouched.
 */
#include "modules/SentenceFields.h"

#include <charconv>
#include <cmath>

#include "core/TStringOps.h"

namespace SentenceFields {

int iScanDecimal(const char* pcText, size_t uiLength, double* pdValue)
{
    const bool bSign = uiLength > 0 && (pcText[0] == '-' || pcText[0] == '+');
    int iDigits = 0;
    bool bPoint = false;
    // Checking the characters first keeps out forms that from_chars would accept, such as 1e5, inf
    // and nan.
    for (size_t i = bSign ? 1 : 0; i < uiLength; ++i) {
        if (pcText[i] >= '0' && pcText[i] <= '9')
            ++iDigits;
        else if (pcText[i] == '.' && !bPoint)
            bPoint = true;
        else
            return -1;
    }
    // A lone "-" gives 0 but "." gives -1. Returning here also keeps the code below from reading
    // the first character of an empty text.
    if (iDigits == 0)
        return bPoint ? -1 : 0;
    // from_chars takes a minus sign but no plus sign.
    const char* pcBegin = pcText + (pcText[0] == '+' ? 1 : 0);
    const char* pcEnd = pcText + uiLength;
    double dValue = 0.0;
    const auto st = std::from_chars(pcBegin, pcEnd, dValue);
    if (st.ec != std::errc() || st.ptr != pcEnd || !std::isfinite(dValue))
        return -1;
    *pdValue = dValue;
    return 1;
}

bool bParseInt(const std::string& clText, int* piValue)
{
    if (clText.empty())
        return false;
    const char* pcBegin = clText.data() + (clText[0] == '+' ? 1 : 0);
    const char* pcEnd = clText.data() + clText.size();
    if (pcBegin == pcEnd)
        return false;
    int iValue = 0;
    const auto st = std::from_chars(pcBegin, pcEnd, iValue);
    // "12.5" stops at the point and "99999999999" overflows a 32-bit int, so both are refused.
    if (st.ec != std::errc() || st.ptr != pcEnd)
        return false;
    *piValue = iValue;
    return true;
}

std::vector<std::string> clFields(const char* pcSentence)
{
    // The text must be zero-terminated, as that ends the scan when there is no "*" or line end.
    size_t uiEnd = 0;
    while (pcSentence[uiEnd] != 0 && pcSentence[uiEnd] != '*' && pcSentence[uiEnd] != '\r' &&
           pcSentence[uiEnd] != '\n')
        ++uiEnd;
    return CTStringOps::clSplit(CTString(pcSentence, uiEnd), ",");
}

} // namespace SentenceFields
