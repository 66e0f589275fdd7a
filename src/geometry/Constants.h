// Angle constants of the plane geometry (radians).
#pragma once

namespace CompGeom {

constexpr double I_PI = 3.141592653589793;
constexpr double I_HALF_PI = 1.5707963267948966;
constexpr double I_TWO_PI = 6.283185307179586;

} // namespace CompGeom
