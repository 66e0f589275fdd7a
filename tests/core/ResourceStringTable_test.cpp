/*
 * Checks the string table: row names, texts, the pairing of text ids with rows, and the translator
 * hook. Texts are mostly fetched through strGet, which copies the C string into a std::string and
 * turns null into "<null>", so a row outside the table can be compared like a normal one. The
 * translator is process-wide state, so the test that installs one removes it again before it ends.
 */
#include "core/ResourceStringTable.h"
#include "core/TStringOps.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace RST = ResourceStringTable;

namespace {

struct SFree {
    // Buffers from pcGetString are released with free; the default deleter of unique_ptr would
    // call delete on them instead.
    void operator()(char* pc) const { std::free(pc); }
};
using CHeapText = std::unique_ptr<char, SFree>;

std::string strGet(int iId)
{
    CHeapText pcText(RST::pcGetString(iId));
    return pcText ? std::string(pcText.get()) : std::string("<null>");
}

} // namespace

TEST(ResourceStringTable, IdsAreTheNamesInAsciiOrder)
{
    ASSERT_EQ(RST::I_ROWS, 254);
    // Strictly ascending order also rules out duplicate names. 'F' (70) sorts before '_' (95),
    // which puts the "IDSF_" names in front of the "IDS_" names and makes the groups meet at rows
    // 79 and 80.
    for (int i = 1; i < RST::I_ROWS; ++i)
        EXPECT_LT(std::strcmp(RST::pcGetName(i - 1), RST::pcGetName(i)), 0) << i;
    EXPECT_STREQ(RST::pcGetName(79), "IDSF_WRITING_CGUIDEREALTIMEDIALOG");
    EXPECT_STREQ(RST::pcGetName(80), "IDS_AMT_AC_S_CUNITSCALCULATOR");
    EXPECT_EQ(RST::IDS_XTRACKMSG_DN_CGUIDEREALTIMEDIALOG, 253);
    for (int i = 0; i < RST::I_ROWS; ++i)
        EXPECT_EQ(std::strncmp(RST::pcGetName(i), i < 80 ? "IDSF_" : "IDS_", i < 80 ? 5 : 4), 0) << i;
}

TEST(ResourceStringTable, Texts)
{
    EXPECT_EQ(strGet(15), "Febuary");
    EXPECT_EQ(strGet(79), "Errors occured reading or writing\n%s.  Lost data may be found in\n");
    EXPECT_EQ(strGet(120), "File name cannot contain any of the following characters:\n / : * ? \"\"\"\"\"\"\"\" < > |");
    for (int i = 189; i <= 197; ++i)
        EXPECT_EQ(strGet(i), "(No Name)") << i;
    // Rows 87 to 97 repeat as rows 98 to 108, so row 87 pairs with 98 and row 97 with 108.
    for (int i = 87; i <= 97; ++i)
        EXPECT_EQ(strGet(i), strGet(i + 11)) << i;
    EXPECT_EQ(strGet(93), "m");
    EXPECT_EQ(strGet(254), "<null>");
    EXPECT_EQ(strGet(-1), "<null>");
    EXPECT_EQ(RST::pcGetSourceText(254), nullptr);
    EXPECT_EQ(RST::pcGetName(-1), nullptr);
}

TEST(ResourceStringTable, EveryCallGivesAFreshBuffer)
{
    CHeapText pcA(RST::pcGetString(0));
    CHeapText pcB(RST::pcGetString(0));
    ASSERT_TRUE(pcA && pcB);
    EXPECT_NE(pcA.get(), pcB.get());
    EXPECT_STREQ(pcA.get(), pcB.get());
}

TEST(ResourceStringTable, UnitFormatterIdsReachTheirRows)
{
    struct {
        int iTextId;
        const char* pcText;
    } astCases[] = {
        {16288, "lbs/Ac"}, {16290, "tons/Ha"}, {16304, "kg/Ha"}, {16308, "amt/Ac"}, {16313, "%.2lf %s"},
        {16315, "%.2lf Ha"}, {16323, "%.2lf Ha/Hour"}, {16324, "January"}, {16325, "Febuary"}, {16335, "December"},
        {16352, "oz/1000ft"}, {17088, "%.2lf F"}, {17091, "%.2lf km/h"}, {200, "- Note"},
    };
    // The entry 200 is a plain row number while the others are resource ids; clLoadText takes
    // both.
    for (const auto& stCase : astCases)
        EXPECT_EQ(CTStringOps::clLoadText(stCase.iTextId), stCase.pcText) << stCase.iTextId;
    // Resource numbers of other classes are not paired.
    for (int iTextId : {16208, 16272, 16336, 17087, 17092, 65535})
        EXPECT_EQ(RST::iRowOfTextId(iTextId), -1) << iTextId;
}

namespace {

std::string strTranslate(const char* pcSource, const char* pcName)
{
    if (std::strcmp(pcName, "IDSF_LENGTH_CUNITSCALCULATOR") == 0)
        return "%s %s %s %n"; // a hostile translation of a format
    if (std::strcmp(pcSource, "Febuary") == 0)
        return "Februar";
    return std::string(); // no translation: keep the source text
}

} // namespace

TEST(ResourceStringTable, TranslatorChangesTextsButNeverFormats)
{
    RST::vSetTranslator(&strTranslate);
    EXPECT_EQ(strGet(15), "Februar");
    EXPECT_EQ(strGet(93), "m");
    EXPECT_EQ(strGet(35), "%s %s %s %n");
    EXPECT_EQ(CTStringOps::clLoadText(16325), "Februar");
    EXPECT_STREQ(RST::pcGetSourceText(35), "%.2lf %s");
    // strGet already returns the translation of row 35, but formatting keeps the source "%.2lf
    // %s". A translated format could ask for arguments that were not passed.
    EXPECT_EQ(CTStringOps::clFormatText(35, 12.5, "m"), "12.50 m");
    // Left installed, the translator would change the texts that later tests in this process
    // compare.
    RST::vSetTranslator(nullptr);
    EXPECT_EQ(strGet(15), "Febuary");
}
