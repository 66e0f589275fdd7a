// Plane circle: radius r (metres) and centre c; the radius is stored first.
#pragma once

#include "geometry/xy.h"

struct circle {
    double r;
    xy c;

    circle(const xy& clCentre, double dRadius) : r(dRadius), c(clCentre) {}
    circle(double dRadius, const xy& clCentre) : r(dRadius), c(clCentre) {}
};
