/*
 * Builds CTxt texts from literals, numeric ids and null, then checks what pcGetText returns after
 * slicing, trimming, searching and joining. Each test makes its own texts, but the last one works
 * on static members of CTxt, which the whole process shares, and clears the language table again
 * through vResetLanguages. The recurring rule is that an unknown id, a null pointer or an index
 * out of range ends in an empty text or -1.
 */
#include "core/Txt.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

// Packs a small number into a pointer value, the form in which the CTxt constructor also takes a
// text id; 200 gives "- Note". The result points at no real text, so nothing may read through it.
const char* pcId(uintptr_t uiId)
{
    return reinterpret_cast<const char*>(uiId);
}

} // namespace

TEST(Txt, TextIdsAndCopies)
{
    CTxt clUnknown;
    clUnknown.vSetText(16000);
    ASSERT_NE(clUnknown.pcGetText(), nullptr);
    EXPECT_STREQ(clUnknown.pcGetText(), "");
    EXPECT_EQ(clUnknown.iGetLength(), 0);

    EXPECT_STREQ(CTxt(pcId(200)).pcGetText(), "- Note");
    EXPECT_STREQ(CTxt("Harvest").pcGetText(), "Harvest");
    EXPECT_STREQ(CTxt(static_cast<const char*>(nullptr)).pcGetText(), "");
    EXPECT_STREQ(CTxt("").pcGetText(), "");

    CTxt clText("wheat");
    clText.vSetText(15);
    EXPECT_STREQ(clText.pcGetText(), "Febuary");
    clText.vSetText(-5);
    EXPECT_STREQ(clText.pcGetText(), "");
}

TEST(Txt, SubTexts)
{
    const CTxt clText("Harvest");
    // The count is clipped to what remains: from index 2 of seven characters five are left, so
    // asking for 10 gives "rvest".
    EXPECT_STREQ(clText.clMid(2, 10).pcGetText(), "rvest");
    EXPECT_STREQ(clText.clMid(9, 2).pcGetText(), "");
    EXPECT_STREQ(clText.clMid(7, 2).pcGetText(), "");
    // A negative start moves to 0 while the count stays whole, so -3 with 2 gives the first two
    // characters instead of none.
    EXPECT_STREQ(clText.clMid(-3, 2).pcGetText(), "Ha");
    EXPECT_STREQ(clText.clMid(1, -2).pcGetText(), "");
    EXPECT_STREQ(clText.clLeft(3).pcGetText(), "Har");
    EXPECT_STREQ(clText.clLeft(30).pcGetText(), "Harvest");
    EXPECT_STREQ(clText.clRight(3).pcGetText(), "est");
    EXPECT_STREQ(clText.clRight(-1).pcGetText(), "");
    EXPECT_STREQ(clText.clRight(30).pcGetText(), "Harvest");
}

TEST(Txt, Trimming)
{
    CTxt clBlanks("   ");
    clBlanks.vTrimRight();
    EXPECT_STREQ(clBlanks.pcGetText(), "");
    CTxt clLeft("  ab");
    clLeft.vTrimLeft();
    EXPECT_STREQ(clLeft.pcGetText(), "ab");
    CTxt clBoth(" \t a b \n");
    clBoth.vTrimLeft();
    clBoth.vTrimRight();
    EXPECT_STREQ(clBoth.pcGetText(), "a b");
    CTxt clPlain("ab");
    clPlain.vTrimLeft();
    clPlain.vTrimRight();
    EXPECT_STREQ(clPlain.pcGetText(), "ab");
    CTxt clInner("a  b  ");
    clInner.vTrimRight();
    EXPECT_STREQ(clInner.pcGetText(), "a  b");
    // A text trimmed to nothing is an ordinary empty text again.
    clBlanks += "x";
    EXPECT_STREQ(clBlanks.pcGetText(), "x");
}

TEST(Txt, Searching)
{
    const CTxt clText("banana");
    EXPECT_EQ(clText.iFind('a', 2), 3);
    EXPECT_EQ(clText.iFind('a'), 1);
    EXPECT_EQ(clText.iFind('a', 6), -1);
    EXPECT_EQ(clText.iFind('x'), -1);
    EXPECT_EQ(clText.iReverseFind('a'), 5);
    EXPECT_EQ(clText.iReverseFind('x'), -1);
    EXPECT_EQ(clText.iFind("na", 5), -1);
    EXPECT_EQ(clText.iFind("na", 3), 4);
    EXPECT_EQ(clText.iFind("na", 7), -1);
    EXPECT_EQ(clText.cGetAt(2), 'n');
    EXPECT_EQ(clText[0], 'b');
}

TEST(Txt, ConcatenationAndAssignment)
{
    CTxt clText("ab");
    // Source and target are one object here, so the old characters must stay readable until they
    // have been copied into the longer text.
    clText += clText;
    EXPECT_STREQ(clText.pcGetText(), "abab");
    clText += "";
    clText += static_cast<const char*>(nullptr);
    EXPECT_STREQ(clText.pcGetText(), "abab");
    const CTxt& clSame = clText;
    clText = clSame;
    EXPECT_STREQ(clText.pcGetText(), "abab");
    clText = clText.pcGetText() + 2; // a text inside its own copy
    EXPECT_STREQ(clText.pcGetText(), "ab");
    EXPECT_STREQ((clText + "c").pcGetText(), "abc");
    EXPECT_STREQ(("x" + clText).pcGetText(), "xab");
    EXPECT_STREQ((clText + clText).pcGetText(), "abab");
    EXPECT_STREQ((CTxt() + "").pcGetText(), "");
    CTxt clCopy(clText);
    clCopy.vSetAt(0, 'z');
    EXPECT_STREQ(clCopy.pcGetText(), "zb");
    EXPECT_STREQ(clText.pcGetText(), "ab");
    clCopy.vMakeUpper();
    EXPECT_STREQ(clCopy.pcGetText(), "ZB");
    clCopy.vEmpty();
    EXPECT_STREQ(clCopy.pcGetText(), "");
    // The buffer has to hold four characters and the closing zero, because the strcpy below writes
    // five bytes.
    char* pcBuffer = clCopy.pcAllocBuffer(4);
    ASSERT_NE(pcBuffer, nullptr);
    std::strcpy(pcBuffer, "wxyz");
    EXPECT_STREQ(clCopy.pcGetText(), "wxyz");
    EXPECT_EQ(CTxt().pcAllocBuffer(0), nullptr);
}

TEST(Txt, Comparisons)
{
    const CTxt clA("apple");
    const CTxt clB("banana");
    EXPECT_TRUE(clA < clB && clA <= clB && clB > clA && clB >= clA && clA != clB);
    EXPECT_TRUE(clA == "apple" && "apple" == clA && clA <= "apple" && "apple" >= clA);
    EXPECT_TRUE("Apple" < clA); // byte order: upper case first
    // Null compares like an empty text: unequal to "apple", equal to a default CTxt.
    EXPECT_FALSE(clA == static_cast<const char*>(nullptr));
    EXPECT_TRUE(CTxt() == static_cast<const char*>(nullptr));
    EXPECT_EQ(clA.iCompareNoCase("APPLE"), 0);
    EXPECT_GT(clA.iCompare("APPLE"), 0);
    EXPECT_EQ(CTxt::iTextLength(nullptr), 0);
    EXPECT_EQ(CTxt::iTextLength("abc"), 3);
}

TEST(Txt, LanguageState)
{
    EXPECT_STREQ(CTxt::s_clLanguage.pcGetText(), "english");
    EXPECT_STREQ(CTxt::s_clPathComponent.pcGetText(), "\\swath\\");
    EXPECT_EQ(CTxt::s_clPathComponent.iGetLength(), 7);
    // Fills a name and a value in one slot first, so that the reset is seen to clear both rather
    // than finding them empty already.
    CTxt::s_astLanguages[2].clName = "german";
    CTxt::s_astLanguages[2].aiValue[1] = 7;
    CTxt::vResetLanguages();
    EXPECT_STREQ(CTxt::s_astLanguages[2].clName.pcGetText(), "");
    EXPECT_EQ(CTxt::s_astLanguages[2].aiValue[1], 0);
}
