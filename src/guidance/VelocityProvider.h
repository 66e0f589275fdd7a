// Which way and how fast is the vehicle moving? Implemented by the
// application model from the vehicle motion model.
#pragma once

namespace Guidance {

class CVelocityProvider {
public:
    virtual ~CVelocityProvider() = default;

    // Bearing in radians, clockwise from north, 0 <= h < 2*pi.
    virtual double dGetHeading() const = 0;
    // Direction of travel in radians, counter-clockwise from the easting axis.
    virtual double dGetDirection() const = 0;
    // Ground speed, metres per second.
    virtual double dGetSpeed() const = 0;
    virtual bool bHaveVelocity() const = 0;
};

} // namespace Guidance
