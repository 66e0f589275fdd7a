#include "guidance/BoomLine.h"

#include <cmath>

namespace Guidance {

SLineSeg clGetBoomLine(const xy& stPoint, double dDirection, double dWidth, double dBackset)
{
    const double dPi = 3.141592653589793;
    const xy stBack(std::cos(dDirection + dPi), std::sin(dDirection + dPi));
    const xy stRight(std::cos(dDirection + 3.0 * dPi / 2.0), std::sin(dDirection + 3.0 * dPi / 2.0));
    const xy stCentre(stPoint.x + dBackset * stBack.x, stPoint.y + dBackset * stBack.y);
    const double dHalf = dWidth / 2.0;
    return SLineSeg(xy(stCentre.x - dHalf * stRight.x, stCentre.y - dHalf * stRight.y),
                    xy(stCentre.x + dHalf * stRight.x, stCentre.y + dHalf * stRight.y));
}

} // namespace Guidance
