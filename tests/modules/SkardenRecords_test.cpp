/*
 * Checks that a disengage record starts zeroed, that comparison notices a change in kind, cause or
 * detail, and that the status mask width and device ids stay fixed.
 */
#include "modules/SkardenRecords.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

TEST(SkardenRecords, DisengageInfoDefaultsAndComparison)
{
    const SkardenProtocol::SDisengageInfo stZero;
    EXPECT_EQ(0, stZero.sKind);
    EXPECT_EQ(0u, stZero.ulCause);
    EXPECT_EQ(0, stZero.cDetail);

    SkardenProtocol::SDisengageInfo st;
    const unsigned char ucByte7 = 0xFF;
    st.cDetail = static_cast<int8_t>(ucByte7);
    EXPECT_EQ(-1, st.cDetail); // a signed byte
    EXPECT_NE(stZero, st);
    // Going back to the zero record first leaves one field different per comparison.
    st = stZero;
    st.ulCause = 0x20;
    EXPECT_NE(stZero, st);
    st = stZero;
    st.sKind = 3;
    EXPECT_NE(stZero, st);
    st.sKind = 0;
    EXPECT_EQ(stZero, st);

    static_assert(std::is_same<SkardenProtocol::ULStatusMask, uint32_t>::value, "32-bit status word");
    static_assert(I_DEVICE_NONE == 0 && I_DEVICE_STEERING == 1 && I_DEVICE_TILT == 2, "version reply ids");
}

} // namespace
