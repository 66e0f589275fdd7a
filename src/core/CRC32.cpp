/*
 * Computes a 32-bit CRC byte by byte from one of two 256-entry tables built at compile time. The
 * constructor picks the table, vAddByte folds each byte into the register, and ulGetCRC applies
 * the final XOR to a copy, so more bytes may follow a reading. vReset starts a new sum with the
 * same table.
 */
#include "core/CRC32.h"

#include <array>
#include <cassert>

namespace {

typedef std::array<uint32_t, 256> TTable;

// Entry i is what remains after byte i, placed in the top 8 bits, is shifted out; each 1 leaving
// at the top XORs the polynomial in. For i = 1 only the eighth shift does so, giving 0x04C11DB7.
constexpr TTable stMakeMsbFirstTable()
{
    TTable aulTable{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t ulValue = i << 24;
        for (int iBit = 0; iBit < 8; ++iBit)
            ulValue = (ulValue & 0x80000000u) ? (ulValue << 1) ^ 0x04C11DB7u : ulValue << 1;
        aulTable[i] = ulValue;
    }
    return aulTable;
}

constexpr TTable stMakeReflectedTable()
{
    TTable aulTable{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t ulValue = i;
        for (int iBit = 0; iBit < 8; ++iBit)
            ulValue = (ulValue & 1u) ? (ulValue >> 1) ^ 0xEDB88320u : ulValue >> 1;
        aulTable[i] = ulValue;
    }
    return aulTable;
}

constexpr TTable S_MSB_FIRST_TABLE = stMakeMsbFirstTable();
constexpr TTable S_REFLECTED_TABLE = stMakeReflectedTable();

static_assert(S_MSB_FIRST_TABLE[1] == 0x04C11DB7u && S_MSB_FIRST_TABLE[128] == 0x690CE0EEu, "MSB-first table");
static_assert(S_REFLECTED_TABLE[1] == 0x77073096u && S_REFLECTED_TABLE[128] == 0xEDB88320u, "reflected table");

const uint32_t* paulTableOf(CCRC32::ETypeOfCRC eType)
{
    switch (eType) {
    case CCRC32::Standard:
        return S_MSB_FIRST_TABLE.data();
    case CCRC32::Reflected:
        return S_REFLECTED_TABLE.data();
    }
    return nullptr;
}

} // namespace

CCRC32::CCRC32(ETypeOfCRC eType)
    : m_ulRegister(0), m_eType(eType), paulCRCTable(paulTableOf(eType))
{
    assert(paulCRCTable != nullptr);
}

void CCRC32::vReset()
{
    assert(paulCRCTable != nullptr);
    m_ulRegister = 0;
}

void CCRC32::vAddByte(unsigned char ucByte)
{
    assert(paulCRCTable != nullptr);
    // The top register byte and the new byte choose the entry while the other 24 bits move up.
    // From register 0, byte 0x01 with Standard gives 0x04C11DB7, which ulGetCRC returns as
    // 0xFB3EE248.
    m_ulRegister = paulCRCTable[(ucByte ^ (m_ulRegister >> 24)) & 0xFFu] ^ (m_ulRegister << 8);
}

void CCRC32::vAddBytes(const unsigned char* pucBytes, int iCount)
{
    for (int i = 0; i < iCount; ++i)
        vAddByte(pucBytes[i]);
}

uint32_t CCRC32::ulGetCRC() const
{
    return m_ulRegister ^ 0xFFFFFFFFu;
}

uint32_t CCRC32::ulCalculate(const unsigned char* pucBytes, int iCount, ETypeOfCRC eType)
{
    CCRC32 clCRC(eType);
    clCRC.vAddBytes(pucBytes, iCount);
    return clCRC.ulGetCRC();
}
