/*
 * Checks the two CRC types of CCRC32 against fixed values, the Standard type also against a
 * bitwise calculation, and a sum built up in pieces against the one-shot result.
 */
#include "core/CRC32.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Bit by bit, independent of the tables: MSB-first over the polynomial.
uint32_t ulBitwiseStandard(const char* pcText)
{
    // The register starts at zero and only the result is inverted, so empty text gives 0xFFFFFFFF,
    // as the table below expects.
    uint32_t ulRegister = 0;
    for (const char* p = pcText; *p != '\0'; ++p) {
        // The byte enters at the top because bits are taken from the high end; the cast through
        // unsigned char keeps characters above 0x7F from being sign-extended.
        ulRegister ^= static_cast<uint32_t>(static_cast<unsigned char>(*p)) << 24;
        // Each step looks at the bit about to be shifted out and folds in the polynomial if it is
        // set.
        for (int i = 0; i < 8; ++i)
            ulRegister = (ulRegister & 0x80000000u) ? (ulRegister << 1) ^ 0x04C11DB7u : ulRegister << 1;
    }
    return ulRegister ^ 0xFFFFFFFFu;
}

uint32_t ulOf(const char* pcText, CCRC32::ETypeOfCRC eType)
{
    return CCRC32::ulCalculate(reinterpret_cast<const unsigned char*>(pcText), static_cast<int>(std::strlen(pcText)),
                               eType);
}

} // namespace

TEST(CRC32, KnownValuesOfBothTables)
{
    struct SCase {
        const char* pcText;
        CCRC32::ETypeOfCRC eType;
        uint32_t ulExpected;
    };
    const SCase astCases[] = {
        {"123456789", CCRC32::Standard, 0x765E7680u}, // CRC-32/CKSUM check value
        {"abc", CCRC32::Standard, 0xD3E8C673u},
        {"123456789", CCRC32::Reflected, 0x0361B23Eu},
        {"abc", CCRC32::Reflected, 0x4C80DBC9u},
        {"", CCRC32::Standard, 0xFFFFFFFFu},
        {"", CCRC32::Reflected, 0xFFFFFFFFu},
    };
    for (const SCase& stCase : astCases)
        EXPECT_EQ(ulOf(stCase.pcText, stCase.eType), stCase.ulExpected) << stCase.pcText << " type " << stCase.eType;
    EXPECT_EQ(ulOf("123456789", CCRC32::Standard), ulBitwiseStandard("123456789"));
    EXPECT_EQ(ulOf("The quick brown fox", CCRC32::Standard), ulBitwiseStandard("The quick brown fox"));
}

TEST(CRC32, IncrementalEqualsOneShotAndResets)
{
    CCRC32 clCRC(CCRC32::Reflected);
    clCRC.vAddBytes(reinterpret_cast<const unsigned char*>("12345"), 5);
    // Zero and negative lengths must add nothing; the rest then amounts to "123456789" and has to
    // match its one-shot value.
    clCRC.vAddBytes(reinterpret_cast<const unsigned char*>("xyz"), 0);
    clCRC.vAddBytes(reinterpret_cast<const unsigned char*>("xyz"), -3);
    clCRC.vAddByte('6');
    clCRC.vAddBytes(reinterpret_cast<const unsigned char*>("789"), 3);
    EXPECT_EQ(clCRC.ulGetCRC(), 0x0361B23Eu);
    clCRC.vReset();
    EXPECT_EQ(clCRC.ulGetCRC(), 0xFFFFFFFFu);
}
