// A square outline of job positions, for the boundaries and circles that the
// job data controller's tests record.
#pragma once

#include "JobData.h"

#include <vector>

namespace JobData {

// The outline of a dSide metre square whose south-west corner is dX east and
// dY north of the origin: anticlockwise from that corner, a point every dStep
// metres along each side (the corners included, each once).
inline std::vector<CPosition> astSquare(double dX, double dY, double dSide, double dStep)
{
    std::vector<CPosition> ast;
    const double adCorners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        const double* a = adCorners[i];
        const double* b = adCorners[(i + 1) % 4];
        for (double s = 0; s < dSide; s += dStep)
            ast.push_back(clAt(dX + dSide * a[0] + (b[0] - a[0]) * s, dY + dSide * a[1] + (b[1] - a[1]) * s));
    }
    return ast;
}

} // namespace JobData
