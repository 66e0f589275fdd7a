// Test helpers for the guidance engine: fixes at metres from a grid origin
// inside the test frame (zone 32 north for 50 N, 8.5 E), and a boom-offset
// provider with fixed answers.
#pragma once

#include "core/Position.h"
#include "guidance/BoomOffsetProvider.h"

namespace EngineFixes {

constexpr double D_E0 = 500000.0;
constexpr double D_N0 = 5540000.0;

// A fix dX east and dY north of the origin at iMs milliseconds of the day.
inline CPosition clFix(double dX, double dY, int iMs)
{
    CPosition cl(D_E0 + dX, D_N0 + dY, -1, -1);
    cl.vSetMsOfDay(iMs);
    return cl;
}

class CFixedBoomOffset : public Guidance::CBoomOffsetProvider {
public:
    CFixedBoomOffset(double dDistance, double dBearing, double dSideAngle)
        : m_dDistance(dDistance), m_dBearing(dBearing), m_dSideAngle(dSideAngle)
    {
    }
    double dGetBoomDistance() const override { return m_dDistance; }
    double dGetBoomBearing() const override { return m_dBearing; }
    double dGetBoomDirection() const override { return 0.0; }
    double dGetBoomSideAngle() const override { return m_dSideAngle; }
    bool bHaveDirection() const override { return true; }

private:
    double m_dDistance, m_dBearing, m_dSideAngle;
};

} // namespace EngineFixes
