/*
 * Packs values into bytes, unpacks bytes into variables and computes payload sizes, all driven by
 * a format string. ePack, eUnpack and iCalcSize each walk the format with CFieldReader: bStart
 * must succeed first, then bNext yields one letter and count per field until it returns false. The
 * two transfer functions move a byte pointer through the payload and an index through the
 * arguments in step with the fields. Numbers are split and joined by shifts, so the payload does
 * not depend on the host's byte order, and no alignment padding is added.
 */
#include "modules/Packing.h"

#include <cctype>
#include <cstring>

namespace Packing {
namespace Engine {

namespace {

// Larger counts cannot describe a payload and would overflow the size sum.
constexpr long I_MAX_COUNT = 1L << 24;

bool bIsByteOrder(char c) { return c == '!' || c == '>' || c == '<'; }

// Walks the fields of a format; shared by pack, unpack and size.
class CFieldReader {
public:
    explicit CFieldReader(const char* pcFormat) : m_pc(pcFormat) {}

    // False without a byte-order character; else sets the byte order.
    bool bStart()
    {
        if (m_pc == nullptr || !bIsByteOrder(*m_pc))
            return false;
        m_bBigEndian = *m_pc != '<';
        ++m_pc;
        return true;
    }

    bool bBigEndian() const { return m_bBigEndian; }

    // Next field: true with its letter and count, false at the end of the
    // format. An unrecognised letter is reported as letter '\0'.
    bool bNext(char& rcLetter, long& rlCount)
    {
        // Later byte-order characters are stepped over without effect: in ">H<H" both fields are
        // big-endian.
        while (*m_pc != '\0' && (std::isspace(static_cast<unsigned char>(*m_pc)) || bIsByteOrder(*m_pc)))
            ++m_pc;
        if (*m_pc == '\0')
            return false;
        bool bHaveCount = false;
        long lCount = 0;
        while (std::isdigit(static_cast<unsigned char>(*m_pc))) {
            bHaveCount = true;
            // Digits are still consumed once the limit is passed, but no longer added: the count
            // peaks at 167772169, which fits a 32-bit long.
            if (lCount <= I_MAX_COUNT)
                lCount = lCount * 10 + (*m_pc - '0');
            ++m_pc;
        }
        const char cLetter = *m_pc;
        // strchr also matches the terminator of its string, hence the separate test for '\0'. A
        // count at the end of the format, as in "!4", therefore yields letter '\0', and m_pc stays
        // on the terminator.
        const bool bKnown = cLetter != '\0' && std::strchr("BcxHhLls", cLetter) != nullptr;
        if (cLetter != '\0')
            ++m_pc;
        rlCount = bHaveCount ? lCount : 1;
        // An unknown letter is refused even with a count of 0, since this test comes first.
        if (!bKnown || lCount > I_MAX_COUNT)
            rcLetter = '\0';
        else if (rlCount == 0)
            rcLetter = 'x'; // a count of 0 skips the letter: no bytes, no argument
        else
            rcLetter = cLetter;
        return true;
    }

private:
    const char* m_pc;
    bool m_bBigEndian = true;
};

int iWidth(char cLetter)
{
    switch (cLetter) {
    case 'H':
    case 'h':
        return 2;
    case 'L':
    case 'l':
        return 4;
    default:
        return 1;
    }
}

// Writes the low iBytes bytes of the value. 0x1234 in two big-endian bytes uses shifts 8 and 0,
// giving 0x12 0x34; little-endian uses 0 and 8, giving 0x34 0x12.
void vPut(uint8_t* puc, uint32_t uiValue, int iBytes, bool bBigEndian)
{
    for (int i = 0; i < iBytes; ++i) {
        const int iShift = 8 * (bBigEndian ? iBytes - 1 - i : i);
        puc[i] = static_cast<uint8_t>(uiValue >> iShift);
    }
}

uint32_t uiGet(const uint8_t* puc, int iBytes, bool bBigEndian)
{
    uint32_t uiValue = 0;
    for (int i = 0; i < iBytes; ++i) {
        const int iShift = 8 * (bBigEndian ? iBytes - 1 - i : i);
        uiValue |= static_cast<uint32_t>(puc[i]) << iShift;
    }
    return uiValue;
}

} // namespace

EResult ePack(void* pvDst, const char* pcFormat, const SInArg* pclArgs, size_t uiArgs)
{
    CFieldReader clReader(pcFormat);
    if (!clReader.bStart())
        return I_RES_NO_BYTE_ORDER;
    uint8_t* puc = static_cast<uint8_t*>(pvDst);
    size_t uiNext = 0;
    char cLetter;
    long lCount;
    while (clReader.bNext(cLetter, lCount)) {
        if (cLetter == '\0')
            return I_RES_BAD_LETTER;
        if (cLetter == 'x') {
            std::memset(puc, 0, static_cast<size_t>(lCount));
            puc += lCount;
            continue;
        }
        if (cLetter == 's') {
            assert(uiNext < uiArgs && pclArgs[uiNext].m_bPointer);
            // Exactly lCount bytes are read from the source; a terminator does not end the copy,
            // so the source must be that long.
            std::memcpy(puc, pclArgs[uiNext].m_pvBytes, static_cast<size_t>(lCount));
            ++uiNext;
            puc += lCount;
            continue;
        }
        const int iBytes = iWidth(cLetter);
        for (long i = 0; i < lCount; ++i) {
            assert(uiNext < uiArgs && !pclArgs[uiNext].m_bPointer);
            // The cast drops high bits: -2 for h becomes 0xFFFFFFFE here, and vPut stores 0xFFFE.
            vPut(puc, static_cast<uint32_t>(pclArgs[uiNext].m_uiValue), iBytes, clReader.bBigEndian());
            ++uiNext;
            puc += iBytes;
        }
    }
    assert(uiNext == uiArgs);
    return I_RES_DONE;
}

EResult eUnpack(const void* pvSrc, const char* pcFormat, const SOutArg* pclArgs, size_t uiArgs)
{
    CFieldReader clReader(pcFormat);
    if (!clReader.bStart())
        return I_RES_NO_BYTE_ORDER;
    const uint8_t* puc = static_cast<const uint8_t*>(pvSrc);
    size_t uiNext = 0;
    char cLetter;
    long lCount;
    while (clReader.bNext(cLetter, lCount)) {
        if (cLetter == '\0')
            return I_RES_BAD_LETTER;
        if (cLetter == 'x') {
            puc += lCount;
            continue;
        }
        if (cLetter == 's') {
            assert(uiNext < uiArgs && pclArgs[uiNext].m_pvDst != nullptr);
            std::memcpy(pclArgs[uiNext].m_pvDst, puc, static_cast<size_t>(lCount));
            ++uiNext;
            puc += lCount;
            continue;
        }
        const int iBytes = iWidth(cLetter);
        for (long i = 0; i < lCount; ++i) {
            assert(uiNext < uiArgs && pclArgs[uiNext].m_pvDst != nullptr);
            assert(pclArgs[uiNext].m_uiWidth == static_cast<size_t>(iBytes));
            const uint32_t uiValue = uiGet(puc, iBytes, clReader.bBigEndian());
            // Raw bits into the field-sized destination: a signed destination
            // reads the signed value.
            if (iBytes == 1) {
                // Narrowing to a variable of the field's size before the copy picks the low byte
                // on hosts of either byte order.
                const uint8_t uc = static_cast<uint8_t>(uiValue);
                std::memcpy(pclArgs[uiNext].m_pvDst, &uc, 1);
            } else if (iBytes == 2) {
                const uint16_t us = static_cast<uint16_t>(uiValue);
                std::memcpy(pclArgs[uiNext].m_pvDst, &us, 2);
            } else {
                std::memcpy(pclArgs[uiNext].m_pvDst, &uiValue, 4);
            }
            ++uiNext;
            puc += iBytes;
        }
    }
    assert(uiNext == uiArgs);
    return I_RES_DONE;
}

int iCalcSize(const char* pcFormat)
{
    CFieldReader clReader(pcFormat);
    if (!clReader.bStart())
        return 0;
    long lSize = 0;
    char cLetter;
    long lCount;
    while (clReader.bNext(cLetter, lCount)) {
        if (cLetter == '\0')
            return -1;
        // lSize is at most 2^24 before this line and a field adds at most 4 * 2^24, so the sum
        // fits a 32-bit long. "!BH2x" gives 1 + 2 + 2 = 5.
        lSize += (cLetter == 's') ? lCount : lCount * iWidth(cLetter);
        if (lSize > I_MAX_COUNT)
            return -1;
    }
    return static_cast<int>(lSize);
}

} // namespace Engine
} // namespace Packing
