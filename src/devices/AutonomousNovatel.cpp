/*
 * Sets up the NMEA outputs with one checksummed text sentence, and the differential source and
 * SBAS satellites with binary frames. Text goes out through vWrite, frames through strFrame and
 * vWriteFrame. vSetDifferential first runs the whole of vSetDifferentialMode, with its own reset
 * and commit, then resets again, sends both satellite masks and commits them.
 */
#include "devices/AutonomousNovatel.h"

#include "core/ComPort.h"
#include "core/NMEAStuff.h"
#include "modules/Packing.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr unsigned char UC_FRAME_START = 0x01;
constexpr unsigned char UC_ID_DIFFERENTIAL_SOURCE = 63;
constexpr unsigned char UC_ID_DIFFERENTIAL_MODE = 83;
constexpr unsigned char UC_ID_SBAS_MASK = 90;
constexpr unsigned char UC_ID_COMMIT = 110;

// Rate code of one output: "000" off. An output that is on is never "000"
// (which would switch it off): 999 (as fast as it goes) for 2 Hz and more,
// else 001 (once a second), also below 1 Hz.
const char* pcRateCode(bool bOn, float fHz)
{
    if (!bOn)
        return "000";
    return fHz >= 2.0f ? "999" : "001";
}

} // namespace

CAutonomousNovatel::CAutonomousNovatel(CComPort& rclPort) : m_rclPort(rclPort) {}

std::string CAutonomousNovatel::strSentence(const std::string& strBody)
{
    return "$" + strBody + "*" + NMEAStuff::clChecksumText("$" + strBody) + "\r\n";
}

std::string CAutonomousNovatel::strConfiguration() const
{
    std::string strBody = "PMCAG,005,0";
    for (int i = I_GGA; i < I_SENTENCES; ++i) {
        const ESentence eSentence = static_cast<ESentence>(i);
        // The + 2 skips the first two characters of the name, so GPGGA is sent as GGA; switched on
        // at 5 Hz, its part reads ",GGA,999".
        strBody += std::string(",") + (pcSentenceName(eSentence) + 2) + "," +
            pcRateCode(bOutput(eSentence), fRate(eSentence));
    }
    return strSentence(strBody);
}

// Example: id 110 with the single payload byte 0x40 gives 01 6E 91 01 40, whose sum is 321
// (0x0141), so the frame ends in 41 01.
std::string CAutonomousNovatel::strFrame(unsigned char ucId, const unsigned char* pucPayload, unsigned uiLength)
{
    // The length field is one byte, so a longer payload is cut to its first 255 bytes.
    if (uiLength > 255)
        uiLength = 255;
    std::string strFrame(uiLength + 6, '\0');
    // Without a payload, pucPayload is not used and may be null.
    if (uiLength == 0) {
        Packing::bPack(&strFrame[0], "<BBBB", UC_FRAME_START, ucId, 255 - ucId, 0);
    } else {
        char acFormat[16];
        std::snprintf(acFormat, sizeof acFormat, "<BBBB%us", uiLength);
        Packing::bPack(&strFrame[0], acFormat, UC_FRAME_START, ucId, 255 - ucId, uiLength, pucPayload);
    }
    unsigned uiSum = 0;
    // The cast matters: where char is signed, bytes from 0x80 up would be added as negative
    // numbers.
    for (unsigned ui = 0; ui < uiLength + 4; ++ui)
        uiSum += static_cast<unsigned char>(strFrame[ui]);
    // The sum can exceed 16 bits: 255 payload bytes of 0xFF bring it to 65536, which is sent as 0.
    Packing::bPack(&strFrame[uiLength + 4], "<H", uiSum & 0xFFFFu);
    return strFrame;
}

void CAutonomousNovatel::vWrite(const std::string& str)
{
    unsigned long ulWritten = 0;
    m_rclPort.iWriteString(str.c_str(), &ulWritten);
}

void CAutonomousNovatel::vWriteFrame(unsigned char ucId, const unsigned char* pucPayload, unsigned uiLength)
{
    const std::string strBytes = strFrame(ucId, pucPayload, uiLength);
    unsigned long ulWritten = 0;
    // The length is passed along because a frame may contain zero bytes, which would end a string
    // early.
    m_rclPort.iWriteBuffer(strBytes.data(), strBytes.size(), &ulWritten, 0);
}

void CAutonomousNovatel::vSendOutput(ESentence)
{
    vWrite(strConfiguration());
}

void CAutonomousNovatel::vReset()
{
    vWrite("$PMCAG,000,0*58\r\n");
    vPause(10);
    vWrite("$PMCAG,000,0*58\r\n");
}

void CAutonomousNovatel::vCommit()
{
    const unsigned char aucCommit[] = {0x40};
    vWriteFrame(UC_ID_COMMIT, aucCommit, sizeof aucCommit);
    vPause(10);
    vWriteFrame(UC_ID_COMMIT, aucCommit, sizeof aucCommit);
    vPause(10);
}

void CAutonomousNovatel::vSetDifferentialMode(bool bCorrections, bool bAllowType0)
{
    vWriteFrame(UC_ID_DIFFERENTIAL_SOURCE, reinterpret_cast<const unsigned char*>("UGPS-100"), 8);
    vPause(10);
    vReset();
    unsigned char aucMode[21] = {};
    aucMode[0] = 2;
    aucMode[1] = 120;
    aucMode[3] = 64;
    // bAllowType0 counts only together with bCorrections; alone it gives the same record as no
    // corrections.
    if (bCorrections && bAllowType0) {
        aucMode[0] = 140;
        aucMode[2] = 120;
        aucMode[12] = 5;
    } else {
        aucMode[12] = bCorrections ? 3 : 0;
    }
    vPause(10);
    vWriteFrame(UC_ID_DIFFERENTIAL_MODE, aucMode, sizeof aucMode);
    vPause(10);
    vCommit();
}

// Two mask frames, each naming the PRNs that are not wanted: "UGPS-0G5" for
// 129-135, 137 and 138, "UGPS-0G4" for 120-127. PRNs 128 and 136 have no bit;
// an automatic mask leaves every bit clear.
void CAutonomousNovatel::vSetDifferential(const SPRNMask& rstPRNs, bool bCorrections, bool bAllowType0)
{
    vSetDifferentialMode(bCorrections, bAllowType0);
    vReset();
    const bool bAutomatic = rstPRNs.bAutomatic();
    const auto bOff = [&](int iPRN) { return !bAutomatic && !rstPRNs.bSelected(iPRN); };

    unsigned char aucHigh[12] = {};
    std::memcpy(aucHigh, "UGPS-0G5", 8);
    // Bit 0 of byte 8 stands for 129 and bit 6 for 135. With only 133 and 138 selected, byte 8
    // becomes 0x6F (bit 4 clear) and byte 9 becomes 0x01 for the unwanted 137.
    for (int iBit = 0; iBit < 7; ++iBit)
        if (bOff(129 + iBit))
            aucHigh[8] |= static_cast<unsigned char>(1u << iBit);
    if (bOff(137))
        aucHigh[9] |= 0x01;
    if (bOff(138))
        aucHigh[9] |= 0x80;
    vWriteFrame(UC_ID_SBAS_MASK, aucHigh, sizeof aucHigh);

    unsigned char aucLow[12] = {};
    std::memcpy(aucLow, "UGPS-0G4", 8);
    // PRN 120 is alone in the top bit of byte 10; 121-127 follow in bits 0-6 of byte 11.
    if (bOff(120))
        aucLow[10] |= 0x80;
    for (int iBit = 0; iBit < 7; ++iBit)
        if (bOff(121 + iBit))
            aucLow[11] |= static_cast<unsigned char>(1u << iBit);
    vWriteFrame(UC_ID_SBAS_MASK, aucLow, sizeof aucLow);
    vCommit();
}
