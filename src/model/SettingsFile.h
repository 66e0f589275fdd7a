// The settings files: one 36-byte file "S%04d" per setting in "share/config"
// of the data directory, holding the setting's 32-character storage key and
// then its value, 4 bytes little-endian (the float's bits for a FLOATING
// setting, else the signed 32-bit integer). Files are written in place and
// never truncated: bytes after the first 36 are kept and ignored.
#pragma once

#include "core/TStringOps.h"

#include <cstddef>
#include <cstdint>

class CSettingsFile {
public:
    // Result codes of the settings tables' load and save operations. Only 1,
    // 2, 6 and 16 are produced.
    static constexpr int I_RES_SUCCESS = 1;
    static constexpr int I_RES_WRONG_VERSION = 2;
    static constexpr int I_RES_BAD_DATA = 3;
    static constexpr int I_RES_NO_SETUP = 4;
    static constexpr int I_RES_CANT_OPEN_SETUP = 5;
    static constexpr int I_RES_CANT_READ_SETUP = 6;
    static constexpr int I_RES_INVALID_HEADER = 7;
    static constexpr int I_RES_MISSING_REQ_SETTING = 8;
    static constexpr int I_RES_TYPE_MISMATCH = 9;
    static constexpr int I_RES_CANT_WRITE_SETUP = 10;
    static constexpr int I_RES_NO_LAST = 11;
    static constexpr int I_RES_CANT_OPEN_LAST = 12;
    static constexpr int I_RES_CANT_READ_LAST = 13;
    static constexpr int I_RES_CANT_WRITE_LAST = 14;
    static constexpr int I_RES_EOF_REACHED = 15;
    static constexpr int I_RES_CANT_WRITE = 16;

    static constexpr int I_KEY_SIZE = 32;
    static constexpr int I_RECORD_SIZE = I_KEY_SIZE + 4;

    // Why a stored value was not taken (for diagnostics).
    enum EFault {
        FAULT_NONE,
        FAULT_MISSING,     // no file, or it cannot be opened
        FAULT_TRUNCATED,   // shorter than key and value
        FAULT_WRONG_KEY,   // written for another setting or key table
        FAULT_OUT_OF_RANGE // outside the setting's range, or NaN
    };

    // "I_RES_SUCCESS" .. "I_RES_CANT_WRITE"; any other code "Unknown%d" in a
    // static buffer that the next such call overwrites.
    static const char* pcResultName(int iCode);
    static const char* pcFaultText(EFault eFault);

    // The settings directory and the file of one setting ("<dir>/S0007").
    static CTString clGetConfigDirectory();
    static CTString clGetConfigFileName(int iIndex);
    // Is the settings directory a directory (links followed)?
    static bool bConfigDirectoryExists();
    // Creates the settings directory with every missing parent (mode 0755);
    // true when it is a directory afterwards.
    static bool bMakeConfigDirectory();

    // Splits a file's first bytes into key check and value: I_RES_SUCCESS with
    // the value's bits, I_RES_WRONG_VERSION for another key, or
    // I_RES_CANT_READ_SETUP when fewer than 36 bytes are given.
    static int iDecodeRecord(const unsigned char* pucBytes, size_t uiSize, const char* pcKey,
                             uint32_t& ruiBits, EFault& reFault);
    // Reads the file of a setting: as iDecodeRecord, and I_RES_CANT_READ_SETUP
    // when the file cannot be opened.
    static int iReadRecord(int iIndex, const char* pcKey, uint32_t& ruiBits, EFault& reFault);
    // Writes key and value into the file of a setting (O_SYNC, mode 0744):
    // I_RES_SUCCESS, or I_RES_CANT_WRITE when the open or a write fails.
    static int iWriteRecord(int iIndex, const char* pcKey, uint32_t uiBits);

    static uint32_t uiFloatBits(float fValue);
    static float fFromBits(uint32_t uiBits);
};
