// Format-string packer for CAN and multiplexer payloads.
//
// A format is a byte-order character ("!" or ">" big-endian, "<" little-endian)
// followed by fields: an optional decimal count and one letter.
//   B, c  1 byte     x  pad byte (packed 0x00, skipped on unpack, no argument)
//   H, h  16 bits    L, l  32 bits      Ns  a raw string of exactly N bytes
// A count repeats B/c/x/H/h/L/l (one argument each); before s it is the length
// (one argument). A count of 0 skips the letter after it. White space between
// fields and further byte-order characters are skipped.
//
// Arguments are checked at run time: pack takes integers (low bits used) for
// the numeric fields and a pointer for s; unpack takes a pointer to an
// integer of the field's width (1, 2 or 4 bytes) or any pointer for s. A
// missing, surplus or wrongly typed argument is a programming error (assert).
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Packing {

// One value handed to a pack: an integer or the source of an s field.
struct SInArg {
    SInArg() = default;
    template <class T, std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>, int> = 0>
    SInArg(T tValue) : m_uiValue(static_cast<uint64_t>(tValue)), m_bPointer(false) {}
    SInArg(const void* pvBytes) : m_pvBytes(pvBytes), m_bPointer(true) {}

    uint64_t m_uiValue = 0;
    const void* m_pvBytes = nullptr;
    bool m_bPointer = false;
};

// One destination handed to an unpack, with the width of what it points to.
struct SOutArg {
    SOutArg() = default;
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_const_v<T>, int> = 0>
    SOutArg(T* ptValue) : m_pvDst(ptValue), m_uiWidth(sizeof(T)) {}
    SOutArg(void* pvBytes) : m_pvDst(pvBytes), m_uiWidth(1) {}

    void* m_pvDst = nullptr;
    size_t m_uiWidth = 0;
};

// The one implementation behind every entry point of the packer (also behind
// the multiplexer client's KSCanMux::Packing).
namespace Engine {

enum EResult {
    I_RES_DONE,          // the whole format was consumed
    I_RES_NO_BYTE_ORDER, // the first character is not "!", ">" or "<"
    I_RES_BAD_LETTER     // an unrecognised type letter; earlier fields were handled
};

EResult ePack(void* pvDst, const char* pcFormat, const SInArg* pclArgs, size_t uiArgs);
EResult eUnpack(const void* pvSrc, const char* pcFormat, const SOutArg* pclArgs, size_t uiArgs);
// Payload bytes of a format: 0 without a byte-order character, -1 for an
// unrecognised type letter.
int iCalcSize(const char* pcFormat);

} // namespace Engine

// Packs the values into pvDst, which has room for iCalcSize(pcFormat) bytes.
// A format without a byte-order character is a broken precondition.
template <class... TArgs>
bool bPack(void* pvDst, const char* pcFormat, TArgs... tArgs)
{
    const SInArg aclArgs[] = {SInArg(tArgs)..., SInArg()};
    const Engine::EResult eResult = Engine::ePack(pvDst, pcFormat, aclArgs, sizeof...(TArgs));
    const bool bOkay = eResult != Engine::I_RES_NO_BYTE_ORDER;
    assert(bOkay);
    return eResult == Engine::I_RES_DONE;
}

// Unpacks the payload at pvSrc through the pointers; false (nothing stored)
// without a byte-order character, false at an unrecognised letter.
template <class... TArgs>
bool bUnpack(const void* pvSrc, const char* pcFormat, TArgs... tArgs)
{
    const SOutArg aclArgs[] = {SOutArg(tArgs)..., SOutArg()};
    return Engine::eUnpack(pvSrc, pcFormat, aclArgs, sizeof...(TArgs)) == Engine::I_RES_DONE;
}

inline int iCalcSize(const char* pcFormat) { return Engine::iCalcSize(pcFormat); }

} // namespace Packing
