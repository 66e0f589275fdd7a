// Table-driven 32-bit CRC of the polynomial 0x04C11DB7.
//
// Both table types run the same update, most significant bit first, with
// register 0 at the start, no reflection and a final XOR of 0xFFFFFFFF.
// Standard is the POSIX cksum CRC (without cksum's length suffix); Reflected
// runs that update over the reflected table and matches no catalogued CRC.
#pragma once

#include <cstdint>

class CCRC32 {
public:
    enum ETypeOfCRC {
        Standard = 0,  // MSB-first table, entry 1 = 0x04C11DB7
        Reflected = 1, // table of 0xEDB88320, entry 1 = 0x77073096
    };

    explicit CCRC32(ETypeOfCRC eType);

    void vReset();
    void vAddByte(unsigned char ucByte);
    void vAddBytes(const unsigned char* pucBytes, int iCount);
    uint32_t ulGetCRC() const;
    ETypeOfCRC eGetType() const { return m_eType; }

    static uint32_t ulCalculate(const unsigned char* pucBytes, int iCount, ETypeOfCRC eType);

private:
    uint32_t m_ulRegister;
    ETypeOfCRC m_eType;
    const uint32_t* paulCRCTable;
};
