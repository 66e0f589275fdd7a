// The display factors of the numeric entries: a length held in metres is
// shown multiplied by one of them, chosen by the Metric setting.
#pragma once

namespace DisplayFactors {

constexpr double D_METRES = 1.0;
constexpr double D_FEET_PER_METRE = 3.280839895;
constexpr double D_INCHES_PER_METRE = 39.37007874;

} // namespace DisplayFactors
