/*
 * Derives the boom's distance, direction and bearing from the vehicle on every call and caches
 * nothing, so the answers follow the vehicle's current motion.
 */
#include "guidance/VehicleBoomOffsetProvider.h"

#include <cassert>

#include "geometry/Primitives.h"
#include "modules/Vehicle.h"

namespace Guidance {

CVehicleBoomOffsetProvider::CVehicleBoomOffsetProvider(const CVehicle* pclVehicle)
    : m_pclVehicle(pclVehicle)
{
    assert(m_pclVehicle != nullptr);
}

double CVehicleBoomOffsetProvider::dGetBoomDistance() const
{
    return m_pclVehicle->dBoomOffset;
}

double CVehicleBoomOffsetProvider::dGetBoomBearing() const
{
    // Turns a counter-clockwise angle from east into a clockwise bearing from north: west, pi,
    // gives -pi/2 and so 3*pi/2. One added turn is enough because the direction is already
    // normalized.
    const double dBearing = CompGeom::I_HALF_PI - dGetBoomDirection();
    return dBearing < 0.0 ? dBearing + CompGeom::I_TWO_PI : dBearing;
}

double CVehicleBoomOffsetProvider::dGetBoomDirection() const
{
    // Rearwards along the direction of travel; straight west while unknown.
    const double dTravel = bHaveDirection() ? m_pclVehicle->stGetVelocity().dHeading : 0.0;
    return CompGeom::Primitives::dNormalizeAngle(dTravel + CompGeom::I_PI);
}

double CVehicleBoomOffsetProvider::dGetBoomSideAngle() const
{
    // An offset of exactly zero gives pi, as a negative one does.
    return m_pclVehicle->dBoomOffset > 0.0 ? 0.0 : CompGeom::I_PI;
}

bool CVehicleBoomOffsetProvider::bHaveDirection() const
{
    return m_pclVehicle->iKnowVelocity != 0;
}

} // namespace Guidance
