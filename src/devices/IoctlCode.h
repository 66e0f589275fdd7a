// Linux ioctl request numbers: direction (bits 30-31), argument size
// (bits 16-29), type (bits 8-15) and number (bits 0-7). Board drivers and
// their stand-ins share these numbers.
#pragma once

#include <cstdint>

namespace IoctlCode {

constexpr uint32_t I_DIR_NONE = 0;  // no data; an argument, if any, by value
constexpr uint32_t I_DIR_WRITE = 1; // the caller hands a record to the driver
constexpr uint32_t I_DIR_READ = 2;  // the driver fills the caller's record

constexpr uint32_t uiEncode(uint32_t uiDir, uint32_t uiType, uint32_t uiNr, uint32_t uiSize)
{
    return (uiDir << 30) | ((uiSize & 0x3FFF) << 16) | ((uiType & 0xFF) << 8) | (uiNr & 0xFF);
}
constexpr uint32_t uiIo(uint32_t uiType, uint32_t uiNr) { return uiEncode(I_DIR_NONE, uiType, uiNr, 0); }
constexpr uint32_t uiIor(uint32_t uiType, uint32_t uiNr, uint32_t uiSize) { return uiEncode(I_DIR_READ, uiType, uiNr, uiSize); }
constexpr uint32_t uiIow(uint32_t uiType, uint32_t uiNr, uint32_t uiSize) { return uiEncode(I_DIR_WRITE, uiType, uiNr, uiSize); }

constexpr uint32_t uiDirection(uint32_t uiRequest) { return uiRequest >> 30; }
constexpr uint32_t uiSize(uint32_t uiRequest) { return (uiRequest >> 16) & 0x3FFF; }

} // namespace IoctlCode
