// Plane segment from p0 to p1 (metres). The same type serves as an
// axis-aligned box: p0 the minimum corner, p1 the maximum corner.
#pragma once

#include "geometry/xy.h"

struct line {
    xy p0;
    xy p1;

    line() = default;
    line(const xy& a, const xy& b) : p0(a), p1(b) {}
    line(double dX0, double dY0, double dX1, double dY1) : p0(dX0, dY0), p1(dX1, dY1) {}
};

// Exact equality of all four coordinates.
inline bool operator==(const line& a, const line& b) { return a.p0 == b.p0 && a.p1 == b.p1; }

// The segment moved by a vector (both end points).
inline line operator+(const line& l, const xy& v) { return line(l.p0 + v, l.p1 + v); }
inline line operator+(const xy& v, const line& l) { return line(l.p0 + v, l.p1 + v); }
