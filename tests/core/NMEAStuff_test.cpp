/*
 * Checks the XOR checksum over the part of an NMEA sentence between the dollar sign and the star,
 * and its form as two hexadecimal digits.
 */
#include "core/NMEAStuff.h"

#include <gtest/gtest.h>

TEST(NMEAStuff, ChecksumIgnoresFrameAndTrailer)
{
    EXPECT_EQ(NMEAStuff::ucChecksum("$GPGGA,1*5A\r\n"), NMEAStuff::ucChecksum("GPGGA,1"));
    EXPECT_EQ(NMEAStuff::ucChecksum("$GPGGA,1\r\n"), NMEAStuff::ucChecksum("GPGGA,1"));
    // A star that ends the sentence is left out too, but the lone star further down, with nothing
    // before it, counts.
    EXPECT_EQ(NMEAStuff::ucChecksum("$A*"), NMEAStuff::ucChecksum("A"));
    EXPECT_EQ(NMEAStuff::ucChecksum("$A"), 'A');
    // "*" followed by one digit is no trailer: both stay in the sum.
    EXPECT_EQ(NMEAStuff::ucChecksum("$A*5"), 'A' ^ '*' ^ '5');
    EXPECT_EQ(NMEAStuff::ucChecksum("\r\n"), 0);
    EXPECT_EQ(NMEAStuff::ucChecksum(""), 0);
    EXPECT_EQ(NMEAStuff::ucChecksum("$"), 0);
    EXPECT_EQ(NMEAStuff::ucChecksum("*"), '*');
}

TEST(NMEAStuff, ChecksumTextHasTwoUpperCaseDigits)
{
    // 'A' ^ 'K' = 0x0A
    EXPECT_EQ(NMEAStuff::clChecksumText("$AK"), "0A");
    // A sum of zero keeps both digits.
    EXPECT_EQ(NMEAStuff::clChecksumText(""), "00");
    // A known receiver sentence.
    EXPECT_EQ(NMEAStuff::clChecksumText("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47"), "47");
    EXPECT_TRUE(NMEAStuff::bIsHexDigit('f'));
    EXPECT_TRUE(NMEAStuff::bIsHexDigit('F'));
    EXPECT_FALSE(NMEAStuff::bIsHexDigit('g'));
}
