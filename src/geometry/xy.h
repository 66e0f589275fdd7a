// Plane point or vector: metres in the job's UTM zone (x easting, y northing)
// when used as a position. Angles are radians counter-clockwise from +x (east).
#pragma once

#include "geometry/Constants.h"

#include <cmath>

struct xy {
    double x = 0.0;
    double y = 0.0;

    xy() = default;
    xy(double dX, double dY) : x(dX), y(dY) {}

    // (r cos a, r sin a).
    static xy clFromPolar(double dAngle, double dLength)
    {
        return xy(dLength * std::cos(dAngle), dLength * std::sin(dAngle));
    }

    void vNegate()
    {
        x = -x;
        y = -y;
    }

    // Mirrors y about v / 2: y becomes v - y (flips a screen row into a northing).
    void vReflectY(double dV) { y = dV - y; }

    // Counter-clockwise rotation about the origin.
    void vRotate(double dAngle)
    {
        const double dCos = std::cos(dAngle);
        const double dSin = std::sin(dAngle);
        const double dX = x * dCos - y * dSin;
        y = x * dSin + y * dCos;
        x = dX;
    }

    double dLength() const { return std::sqrt(x * x + y * y); }

    // Unit vector in place; a zero vector becomes (0, 1) rather than NaN, as the
    // free normalisation of CompGeom::Primitives does.
    void vNormalize()
    {
        const double dLen = dLength();
        if (dLen == 0.0) {
            x = 0.0;
            y = 1.0;
            return;
        }
        x /= dLen;
        y /= dLen;
    }

    // Both coordinates within 1e-5 m of the other point's.
    bool bNearlyEqual(const xy& o) const
    {
        return std::fabs(x - o.x) < I_TOLERANCE && std::fabs(y - o.y) < I_TOLERANCE;
    }

    // 2: x < 0 < y, 3: x < 0 and y < 0, 4: y < 0 < x, otherwise 1 (axes included).
    int iQuadrant() const
    {
        if (x < 0.0 && y > 0.0)
            return 2;
        if (x < 0.0 && y < 0.0)
            return 3;
        if (x > 0.0 && y < 0.0)
            return 4;
        return 1;
    }

    // Direction in [0, 2 pi); a vector with |x| < 1e-5 points straight up
    // (pi/2) when y > 0 and straight down (3 pi/2) otherwise, (0, 0) included.
    double dAngle() const
    {
        if (std::fabs(x) < I_TOLERANCE)
            return y > 0.0 ? CompGeom::I_HALF_PI : 3.0 * CompGeom::I_HALF_PI;
        double dA = std::atan(y / x);
        if (x < 0.0)
            dA += CompGeom::I_PI;
        else if (y < 0.0)
            dA += CompGeom::I_TWO_PI;
        return dA;
    }

    static constexpr double I_TOLERANCE = 0.00001;
};

// Exact equality of both coordinates.
inline bool operator==(const xy& a, const xy& b) { return a.x == b.x && a.y == b.y; }
// Tolerant inequality: points differ unless both coordinates are within 1e-5 m.
// Deliberately not the negation of the exact operator==: the window clipping
// uses it to drop points that repeat the last one.
inline bool operator!=(const xy& a, const xy& b) { return !a.bNearlyEqual(b); }

inline xy operator-(const xy& a) { return xy(-a.x, -a.y); }
inline xy operator+(const xy& a, const xy& b) { return xy(a.x + b.x, a.y + b.y); }
inline xy operator-(const xy& a, const xy& b) { return xy(a.x - b.x, a.y - b.y); }
inline xy operator*(const xy& a, double s) { return xy(s * a.x, s * a.y); }
inline xy operator*(double s, const xy& a) { return xy(s * a.x, s * a.y); }
inline xy operator/(const xy& a, double s) { return xy(a.x / s, a.y / s); }

inline xy& operator+=(xy& a, const xy& b)
{
    a.x += b.x;
    a.y += b.y;
    return a;
}
inline xy& operator-=(xy& a, const xy& b)
{
    a.x -= b.x;
    a.y -= b.y;
    return a;
}
inline xy& operator*=(xy& a, double s)
{
    a.x *= s;
    a.y *= s;
    return a;
}
inline xy& operator/=(xy& a, double s)
{
    a.x /= s;
    a.y /= s;
    return a;
}
