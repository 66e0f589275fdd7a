// Bit-field helpers for section masks (bit i = section i).
#pragma once

#include <cassert>

namespace BitOps {

// Replaces the bits of rValue selected by uiMask with those of uiNewValue.
// uiNewValue must not carry bits outside the mask.
template <typename T>
inline void vChangeBits(T& rValue, T uiMask, T uiNewValue)
{
    assert(((~uiMask) & uiNewValue) == 0);
    rValue = static_cast<T>((rValue & static_cast<T>(~uiMask)) | (uiNewValue & uiMask));
}

} // namespace BitOps
