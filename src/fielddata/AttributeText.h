// The owned name text of a field object (new[]; null for none): handing it
// out into a caller's buffer and making a new copy.
#pragma once

#include <cassert>
#include <cstring>

namespace AttributeText {

// The output becomes empty; then at most iSize - 1 characters of the name, terminated.
inline void vCopyOut(const char* pcAttribute, char* pcText, int iSize)
{
    if (pcText == nullptr || iSize <= 0)
        return;
    pcText[0] = '\0';
    if (pcAttribute == nullptr)
        return;
    std::strncpy(pcText, pcAttribute, static_cast<size_t>(iSize - 1));
    pcText[iSize - 1] = '\0';
}

// A heap copy of a text shorter than iBufferSize; null for an empty or null text.
inline char* pcNewCopy(const char* pcText, size_t iBufferSize)
{
    if (pcText == nullptr || pcText[0] == '\0')
        return nullptr;
    const size_t iSize = std::strlen(pcText);
    assert(iBufferSize > iSize);
    char* pc = new char[iSize + 1];
    std::memcpy(pc, pcText, iSize + 1);
    return pc;
}

} // namespace AttributeText
