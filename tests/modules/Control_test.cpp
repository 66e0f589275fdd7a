/*
 * Checks the type codes, product channel masks and reset of CControl. The two code functions are
 * static and need no object, while the other tests build their own, so no state passes between
 * tests. A product's mask is set first and then walked with iGetNextChan, where 0 ends the walk.
 */
#include "modules/Control.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(Control, TypeFromCode)
{
    // "T_LIQUID, 2" gives 2, so text after T_LIQ is ignored, while the shorter "T_LI" and the
    // lower-case "t_liq" fall to 7, as null does.
    struct {
        const char* pcCode;
        int iType;
    } astCases[] = {{"T_LIQ", 2},       {"T_LIQUID, 2", 2}, {"T_DRY", 1}, {"T_ANH", 3}, {"T_CNT", 4},
                    {"T_UNK", 7},       {"T_LI", 7},        {"", 7},      {"t_liq", 7}, {nullptr, 7}};
    for (const auto& c : astCases) {
        int iType = -1;
        CControl::vGetTypeFromCode(&iType, c.pcCode);
        EXPECT_EQ(c.iType, iType) << (c.pcCode ? c.pcCode : "(null)");
    }
}

TEST(Control, TypeCodeWritesSixBytes)
{
    const char* apcExpect[] = {nullptr, "T_DRY", "T_LIQ", "T_ANH", "T_CNT", "T_UNK", "T_UNK", "T_UNK"};
    for (int iType = 1; iType <= 7; ++iType) {
        char ac[8];
        std::memset(ac, 'x', sizeof ac);
        CControl::vGetTypeCode(ac, iType);
        EXPECT_STREQ(apcExpect[iType], ac);
        // Five characters and the terminator fill ac[0] to ac[5], so ac[6] must keep its 'x'.
        EXPECT_EQ('x', ac[6]);
    }
}

TEST(Control, NextChannelOfAProduct)
{
    CControl cl;
    cl.vSetProductChannels(1, (1u << 1) | (1u << 4) | (1u << 8)); // channels 2, 5 and 9
    // Bit i stands for channel i + 1 and the search starts after iFrom: from 2 it gives 5, from 9
    // it gives 0.
    struct {
        int iFrom, iNext;
    } astCases[] = {{0, 2}, {1, 2}, {2, 5}, {5, 9}, {9, 0}, {16, 0}, {-4, 2}};
    for (const auto& c : astCases)
        EXPECT_EQ(c.iNext, cl.iGetNextChan(1, c.iFrom)) << c.iFrom;
    EXPECT_EQ(0, cl.iGetNextChan(2, 0));
    cl.vSetProductChannels(2, 0x8000);
    EXPECT_EQ(16, cl.iGetNextChan(2, 0));
}

TEST(Control, ResetNumbersTheSpansAndClearsTheProducts)
{
    CControl cl;
    cl.vSetProductChannels(1, 0x0003);
    cl.pclGetSpan(4)->vSetName("old");
    cl.vReset(17);
    EXPECT_EQ(17, cl.iGetControllerId());
    EXPECT_EQ(0, cl.iGetNextChan(1, 0));
    for (int i = 1; i <= 8; ++i) {
        EXPECT_EQ(i, cl.pclGetSpan(i)->iGetSpanNumber());
        EXPECT_EQ(0, cl.pclGetSpan(i)->uiGetSwathCount());
    }
    char ac[4];
    cl.pclGetSpan(4)->vGetName(ac, sizeof ac);
    EXPECT_STREQ("", ac);
}

TEST(ControlDeathTest, PreconditionsStopTheProgram)
{
    char ac[8];
    EXPECT_DEATH(CControl::vGetTypeCode(ac, 0), "iType > I_NOT_CONFIGURED");
    EXPECT_DEATH(CControl::vGetTypeCode(ac, 8), "iType <= I_NOT_DEFINED");
    CControl cl;
    EXPECT_DEATH(cl.iGetNextChan(0, 0), "iProductOrder");
}

} // namespace
