// What the boom layers share: their colours (RGB 0..1), the bar's
// thickness and one section's rectangle.
#pragma once

#include <cmath>
#include <cstddef>

namespace MVBoomShapes {

inline constexpr float G_AFSPRAYING[3] = {1.0f, 1.0f, 1.0f};
inline constexpr float G_AFEDGE[3] = {0.0f, 0.0f, 0.0f};

// Bit k of a section mask; sections from the 33rd on never spray.
inline bool bSectionOn(int iMask, size_t k) { return k < 32 && (static_cast<unsigned>(iMask) >> k & 1u) != 0; }

// Metres across the boom for a swath width w (m).
inline float fBarThickness(float w) { return 0.025f * w + 2.0f; }

// The rectangle of thickness h around the section from s to e (x, y each):
// s + o, s - o, e - o, e + o with o perpendicular to the section, as
// iStride floats per vertex (2, or 3 with z = 0). False for a section of
// zero length.
inline bool bSectionRectangle(const float* s, const float* e, float h, int iStride, float* pfOut)
{
    const float dx = e[0] - s[0], dy = e[1] - s[1];
    const float L = std::sqrt(dx * dx + dy * dy);
    if (L == 0.0f)
        return false;
    const float k = h / (2.0f * L), ox = -dy * k, oy = dx * k;
    const float af[4][2] = {{s[0] + ox, s[1] + oy}, {s[0] - ox, s[1] - oy}, {e[0] - ox, e[1] - oy}, {e[0] + ox, e[1] + oy}};
    for (int i = 0; i < 4; ++i) {
        pfOut[iStride * i] = af[i][0];
        pfOut[iStride * i + 1] = af[i][1];
        if (iStride == 3)
            pfOut[iStride * i + 2] = 0.0f;
    }
    return true;
}

} // namespace MVBoomShapes
