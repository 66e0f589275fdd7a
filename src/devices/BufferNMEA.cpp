/*
 * Collects serial bytes from a "$" onwards and, at a CR or LF, hands out the collected text if its
 * checksum test passes. While the buffer is empty, bytes other than "$" are skipped. When a text
 * fails or the buffer fills up, the discard methods move the next "$" to the front, so a good
 * sentence behind a broken one is kept. Held characters survive between calls, which lets a
 * sentence span several chunks.
 */
#include "devices/BufferNMEA.h"

#include "core/NMEAStuff.h"

#include <cassert>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// Written to the duplicate port with its terminating zero, 26 bytes.
const char PC_GARBLED_NOTICE[] = "$PVLT,Garbled GPS input\r\n";
static_assert(sizeof PC_GARBLED_NOTICE == 26, "garbled-input notice");

} // namespace

CBufferNMEA::CBufferNMEA()
    : m_iLast(-1)
{
    m_acBuffer[0] = '\0';
    vSanityCheck();
}

void CBufferNMEA::vSanityCheck() const
{
    const bool bSane = m_iLast >= -1 && m_iLast <= m_iBufferSize;
    // Printed before the assert, so the message also appears in builds where NDEBUG removes the
    // assert.
    if (!bSane)
        std::printf("Insane\n");
    assert(bSane);
}

std::vector<CTString> CBufferNMEA::clAddNewData(const char* pcData, int iCount, int iDupFd)
{
    vSanityCheck();
    std::vector<CTString> aclSentences;
    for (int i = 0; i < iCount; ++i) {
        // Unsigned, so that bytes from 0x80 up compare above 0x7E and not as negative values.
        const unsigned char ucByte = static_cast<unsigned char>(pcData[i]);
        // Dropping at least one character here guarantees room for the append below.
        if (bBufferIsFull())
            vDiscardToNextStartCharacter();
        if (!bBufferIsEmpty()) {
            // The CR of a CR LF pair ends the sentence and empties the buffer; the LF then meets
            // an empty buffer and is ignored.
            if (ucByte == '\r' || ucByte == '\n') {
                // A failed candidate may hold the start of the next sentence.
                while (!bBufferIsEmpty()) {
                    CTString clCandidate(m_acBuffer, static_cast<size_t>(iCharacterCount()));
                    if (bVerifyChecksum(clCandidate)) {
                        aclSentences.push_back(std::move(clCandidate));
                        vClearBuffer();
                        break;
                    }
                    vDiscardToNextStartCharacter();
                }
            } else if ((ucByte < 0x20 || ucByte > 0x7E) && ucByte != '\t') {
                vClearBuffer();
                if (iDupFd >= 0) {
                    [[maybe_unused]] const ssize_t iWritten = ::write(iDupFd, PC_GARBLED_NOTICE, sizeof PC_GARBLED_NOTICE);
                }
            } else {
                m_acBuffer[++m_iLast] = static_cast<char>(ucByte);
            }
        } else if (ucByte == '$') {
            m_acBuffer[++m_iLast] = '$';
        }
    }
    vSanityCheck();
    return aclSentences;
}

bool CBufferNMEA::bVerifyChecksum(const CTString& clText)
{
    const size_t uiStar = clText.rfind('*');
    if (uiStar == CTString::npos)
        return true;
    // The length is tested first, so both digit positions exist when they are read.
    if (clText.size() != uiStar + 3 || !NMEAStuff::bIsHexDigit(clText[uiStar + 1]) ||
        !NMEAStuff::bIsHexDigit(clText[uiStar + 2]))
        return false;
    const unsigned uiGiven = uiToNumber(clText[uiStar + 1]) * 16 + uiToNumber(clText[uiStar + 2]);
    unsigned char ucSum = 0;
    // Starts at 1 to leave out the "$". For "$AB*03" the sum is 0x41 ^ 0x42 = 0x03, which matches.
    for (size_t i = 1; i < uiStar; ++i)
        ucSum = static_cast<unsigned char>(ucSum ^ static_cast<unsigned char>(clText[i]));
    return uiGiven == ucSum;
}

unsigned CBufferNMEA::uiToNumber(char cDigit)
{
    if (cDigit >= '0' && cDigit <= '9')
        return static_cast<unsigned>(cDigit - '0');
    if (cDigit >= 'a' && cDigit <= 'f')
        return static_cast<unsigned>(cDigit - 'a' + 10);
    if (cDigit >= 'A' && cDigit <= 'F')
        return static_cast<unsigned>(cDigit - 'A' + 10);
    return 0;
}

void CBufferNMEA::vDiscardOldest(int iCount)
{
    vSanityCheck();
    const int iDrop = iCount < 0 ? 0 : (iCount > iCharacterCount() ? iCharacterCount() : iCount);
    const int iKeep = iCharacterCount() - iDrop;
    // memmove, because the kept part may overlap its new place.
    if (iDrop > 0 && iKeep > 0)
        std::memmove(m_acBuffer, m_acBuffer + iDrop, static_cast<size_t>(iKeep));
    m_iLast = iKeep - 1;
    vSanityCheck();
}

void CBufferNMEA::vDiscardToNextStartCharacter()
{
    vSanityCheck();
    // Starting at 1 skips the "$" already tried, so each call shrinks a filled buffer and the
    // retry loop in clAddNewData ends.
    int iNext = 1;
    while (iNext < iCharacterCount() && m_acBuffer[iNext] != '$')
        ++iNext;
    vDiscardOldest(iNext);
}
