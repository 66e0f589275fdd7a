// A position used as a plane vector, ordered by a key.
#pragma once

#include "core/Position.h"

class CDynamicPosition : public CPosition {
public:
    float fKey = 6.28f;

    CDynamicPosition() = default;
    explicit CDynamicPosition(const CPosition& clPosition) : CPosition(clPosition) {}
    ~CDynamicPosition() override = default;

    // Metres east and north added to a located position.
    void vAdd(double dEast, double dNorth);
    CDynamicPosition& operator+=(const CPosition& clPosition);
    CDynamicPosition& operator-=(const CPosition& clPosition);
    // Rotates the point about the grid origin, counter-clockwise; a point
    // within 0.01 m of the origin stays.
    void vRotate(double dAngle);
    // Math angle (counter-clockwise from grid east) of the vector from the
    // other position to this one; an easting difference below 0.01 m is taken
    // as +-0.01 m.
    double dGetAngleTo(const CPosition& clOther) const;

    bool operator<(const CDynamicPosition& o) const { return fKey < o.fKey; }
    bool operator>(const CDynamicPosition& o) const { return fKey > o.fKey; }
    bool operator<=(const CDynamicPosition& o) const { return fKey < o.fKey || bNearlyEqual(fKey, o.fKey); }
    bool operator>=(const CDynamicPosition& o) const { return fKey > o.fKey || bNearlyEqual(fKey, o.fKey); }
};
