/*
 * Translates between numeric file types and their extensions, titles and versions through two
 * constant tables. Lookups by type index one table directly and copy the text into the caller's
 * buffer, while lookups by extension scan the other, which also knows "rpt", so type 10 is
 * recognised although its own extension reads back empty. No state changes between calls.
 */
#include "core/Keyword.h"

#include <cassert>
#include <cstring>

namespace {

struct SFileType {
    const char* pcExtension;
    const char* pcTitle;
};

// Indexed by type; types 10 and 11 have no extension or title.
const SFileType AST_TYPES[CKeyword::I_FT_END] = {
    {"", ""},
    {"gmf", "Harrowdale GMF File"},
    {"bnd", "Harrowdale BND File"},
    {"rcd", "Harrowdale RCD File"},
    {"gln", "Harrowdale GLN File"},
    {"arm", "Harrowdale ARM File"},
    {"spt", "Harrowdale SPT File"},
    {"yld", "Harrowdale YLD File"},
    {"job", "Harrowdale JOB File"},
    {"evp", "Vel-Tara EVP File"},
    {"", ""},
    {"", ""},
};

// The order in which extensions are matched.
const struct {
    const char* pcExtension;
    int iType;
} AST_MATCH_ORDER[] = {
    {"gmf", CKeyword::I_FT_GMF}, {"rcd", CKeyword::I_FT_RCD}, {"gln", CKeyword::I_FT_GLN},
    {"arm", CKeyword::I_FT_ARM}, {"spt", CKeyword::I_FT_SPT}, {"yld", CKeyword::I_FT_YLD},
    {"bnd", CKeyword::I_FT_BND}, {"job", CKeyword::I_FT_JOB}, {"evp", CKeyword::I_FT_EVP},
    {"rpt", CKeyword::I_FT_RPT},
};

void vCopy(char* pcBuffer, size_t uiSize, const char* pcText)
{
    // Without this exit uiSize - 1 would wrap around to a huge length.
    if (uiSize == 0)
        return;
    size_t uiLength = std::strlen(pcText);
    // Longer text is cut to leave room for the terminator: "gmf" needs a size of 4, and a size of
    // 3 yields "gm".
    if (uiLength > uiSize - 1)
        uiLength = uiSize - 1;
    std::memcpy(pcBuffer, pcText, uiLength);
    pcBuffer[uiLength] = '\0';
}

char cLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

float CKeyword::fGetFileVersion(int iType)
{
    assert(iType > I_FT_START);
    assert(iType < I_FT_END);
    return iType <= I_FT_EVP ? 1.4f : 0.0f;
}

void CKeyword::vGetFileExt(int iType, char* pcBuffer, size_t uiSize)
{
    assert(iType > I_FT_START);
    assert(iType < I_FT_END);
    vCopy(pcBuffer, uiSize, AST_TYPES[iType].pcExtension);
}

void CKeyword::vGetFileType(int iType, char* pcBuffer, size_t uiSize)
{
    assert(iType > I_FT_START);
    assert(iType < I_FT_END);
    vCopy(pcBuffer, uiSize, AST_TYPES[iType].pcTitle);
}

int CKeyword::iGetTypeFromExtension(const char* pcText)
{
    if (pcText == nullptr)
        return 0;
    for (const auto& stEntry : AST_MATCH_ORDER) {
        int i = 0;
        // The test for the terminator keeps short text from being read past its end: "gm" stops at
        // i = 2 and matches nothing, while "GLNX" reaches 3 and gives I_FT_GLN.
        while (i < 3 && pcText[i] != '\0' && cLower(pcText[i]) == stEntry.pcExtension[i])
            ++i;
        if (i == 3)
            return stEntry.iType;
    }
    return 0;
}
