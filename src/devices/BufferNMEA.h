// Cuts a serial byte stream, arriving in arbitrary chunks, into NMEA 0183
// sentences whose checksum (when they carry one) is right. A sentence leaves
// the buffer as "$...*hh" without its CR and LF.
#pragma once

#include "core/TStringOps.h"

#include <vector>

class CBufferNMEA {
public:
    static constexpr int m_iBufferSize = 200; // characters of one sentence, "$" included

    CBufferNMEA();

    // Takes the bytes in order and returns the sentences they completed, in
    // order. A control byte or a byte with its top bit set inside a sentence
    // drops the sentence and, when iDupFd >= 0, writes the garbled-input
    // notice to that descriptor.
    std::vector<CTString> clAddNewData(const char* pcData, int iCount, int iDupFd);

    // Lenient test used while cutting: a text without "*" passes; otherwise
    // the last "*" must be followed by exactly two hexadecimal digits (either
    // case) that end the text and equal the exclusive or of the characters
    // between the first one and that "*".
    static bool bVerifyChecksum(const CTString& clText);
    // Value of a hexadecimal digit; 0 for any other character.
    static unsigned uiToNumber(char cDigit);

    int iCharacterCount() const { return m_iLast + 1; }
    bool bBufferIsFull() const { return iCharacterCount() >= m_iBufferSize; }
    bool bBufferIsEmpty() const { return m_iLast < 0; }
    // Drops the first n characters (n clamped to 0 .. the count).
    void vDiscardOldest(int iCount);
    // Drops everything before the next "$" after the first character, or
    // everything when there is none.
    void vDiscardToNextStartCharacter();
    void vClearBuffer() { m_iLast = -1; }

private:
    void vSanityCheck() const;

    char m_acBuffer[m_iBufferSize + 1]; // room for a terminating zero
    int m_iLast;                        // index of the last character held, -1 when empty
};
