// Numbers in the fields of receiver and sensor sentences, read strictly (the
// whole field, no exponent) and independent of the process locale.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace SentenceFields {

// Optional sign, digits, optional "." and digits: 1 and the value; 0 when the
// text is empty or a lone sign (a number may still follow); -1 otherwise.
int iScanDecimal(const char* pcText, size_t uiLength, double* pdValue);
inline bool bParseDecimal(const std::string& clText, double* pdValue)
{
    return iScanDecimal(clText.data(), clText.size(), pdValue) == 1;
}
// Optional sign and digits filling the whole text, within the int range.
bool bParseInt(const std::string& clText, int* piValue);
// The comma-separated fields of a sentence from its start up to the "*" of
// its checksum or its line end; field 0 is the sentence name.
std::vector<std::string> clFields(const char* pcSentence);

} // namespace SentenceFields
