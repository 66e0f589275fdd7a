// Test helpers for the settings files: their paths under the board root and
// their bytes.
#pragma once

#include "TextFile.h" // strReadFile

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace TestSupport {

// "<root>/usr/local/orvane/share/config"
inline std::string strConfigDir(const std::string& strRoot)
{
    return strRoot + "/usr/local/orvane/share/config";
}

inline std::string strSettingFile(const std::string& strRoot, int iIndex)
{
    char ac[16];
    std::snprintf(ac, sizeof(ac), "/S%04d", iIndex);
    return strConfigDir(strRoot) + ac;
}

inline bool bWriteFile(const std::string& strPath, const std::string& strBytes)
{
    std::ofstream os(strPath, std::ios::binary | std::ios::trunc);
    os.write(strBytes.data(), static_cast<std::streamsize>(strBytes.size()));
    return static_cast<bool>(os);
}

// A record: the key text, then the value's 4 bytes little-endian.
inline std::string strRecord(const std::string& strKey, uint32_t uiBits)
{
    std::string str = strKey;
    for (int i = 0; i < 4; ++i)
        str += static_cast<char>((uiBits >> (8 * i)) & 0xff);
    return str;
}

inline uint32_t uiBitsOf(float f)
{
    uint32_t ui;
    static_assert(sizeof(ui) == sizeof(f), "IEEE single");
    __builtin_memcpy(&ui, &f, sizeof(ui));
    return ui;
}

// Bytes from hexadecimal digits, spaces ignored ("d3 4d 92 41").
inline std::string strFromHex(const std::string& strHex)
{
    std::string str;
    int iNibbles = 0, iByte = 0;
    for (char c : strHex) {
        int i = -1;
        if (c >= '0' && c <= '9')
            i = c - '0';
        else if (c >= 'a' && c <= 'f')
            i = c - 'a' + 10;
        if (i < 0)
            continue;
        iByte = iByte * 16 + i;
        if (++iNibbles == 2) {
            str += static_cast<char>(iByte);
            iNibbles = iByte = 0;
        }
    }
    return str;
}

} // namespace TestSupport
