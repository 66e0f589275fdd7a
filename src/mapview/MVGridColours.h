// The line colours both grid layers share (RGB 0..1).
#pragma once

namespace MVGridColours {

inline constexpr float G_AFFINE[3] = {0.1f, 0.4f, 0.15f};
inline constexpr float G_AFSTRONG[3] = {0.1f, 0.3f, 0.1f};

} // namespace MVGridColours
