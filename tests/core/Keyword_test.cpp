/*
 * Checks the table that ties numeric file types to an extension, a title and a version, the lookup
 * back from extension to type, and the form of the keyword list. The text getters write into a
 * buffer of the caller, so one array serves both in turn.
 */
#include "core/Keyword.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(Keyword, TypesTitlesAndVersions)
{
    struct SCase {
        int iType;
        const char* pcExtension;
        const char* pcTitle;
    };
    const SCase astCases[] = {
        {1, "gmf", "Harrowdale GMF File"}, {2, "bnd", "Harrowdale BND File"}, {3, "rcd", "Harrowdale RCD File"},
        {4, "gln", "Harrowdale GLN File"}, {5, "arm", "Harrowdale ARM File"}, {6, "spt", "Harrowdale SPT File"},
        {7, "yld", "Harrowdale YLD File"}, {8, "job", "Harrowdale JOB File"}, {9, "evp", "Vel-Tara EVP File"},
        {10, "", ""}, {11, "", ""},
    };
    for (const SCase& stCase : astCases) {
        char acText[32];
        CKeyword::vGetFileExt(stCase.iType, acText, sizeof acText);
        EXPECT_STREQ(acText, stCase.pcExtension);
        CKeyword::vGetFileType(stCase.iType, acText, sizeof acText);
        EXPECT_STREQ(acText, stCase.pcTitle);
        // Types 10 and 11 have empty texts and version 0 instead of 1.4.
        EXPECT_FLOAT_EQ(CKeyword::fGetFileVersion(stCase.iType), stCase.iType <= 9 ? 1.4f : 0.0f);
        if (stCase.iType <= 9) {
            EXPECT_EQ(CKeyword::iGetTypeFromExtension(stCase.pcExtension), stCase.iType);
        }
    }
    char acShort[5];
    // Five bytes hold four characters and the terminating zero, so the title is cut to fit.
    CKeyword::vGetFileType(4, acShort, sizeof acShort);
    EXPECT_STREQ(acShort, "Harr");
}

TEST(Keyword, TypeFromExtension)
{
    EXPECT_EQ(CKeyword::iGetTypeFromExtension("BND"), 2);
    EXPECT_EQ(CKeyword::iGetTypeFromExtension("Gln~"), 4);
    // "rpt" is found as type 10 although the getter gives that type an empty extension: the two
    // are not exact inverses.
    EXPECT_EQ(CKeyword::iGetTypeFromExtension("rpt"), 10);
    EXPECT_EQ(CKeyword::iGetTypeFromExtension("txt"), 0);
    EXPECT_EQ(CKeyword::iGetTypeFromExtension("gl"), 0);
    EXPECT_EQ(CKeyword::iGetTypeFromExtension(""), 0);
}

TEST(Keyword, KeywordListIsWellFormed)
{
    EXPECT_STREQ(CKeyword::AS_KEYWORDS[0], CKeyword::FILE_HEADER);
    EXPECT_STREQ(CKeyword::AS_KEYWORDS[CKeyword::I_KEYWORD_COUNT - 1], "$MRCLR");
    for (const char* pcKeyword : CKeyword::AS_KEYWORDS) {
        // A wrong length must end the test here, because the loop below reads characters 1 to 5.
        ASSERT_EQ(std::strlen(pcKeyword), 6u) << pcKeyword;
        EXPECT_EQ(pcKeyword[0], '$');
        for (int i = 1; i < 6; ++i) {
            const char c = pcKeyword[i];
            EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') << pcKeyword;
        }
    }
}
