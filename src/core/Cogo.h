// Plane coordinate geometry: bearings, distances and points at a bearing.
// Points are x east, y north (metres); bearings radians clockwise from grid
// north in [0, 2 pi).
#pragma once

#include "geometry/xy.h"

#include <cstddef>

class CCogo {
public:
    virtual ~CCogo() = default;

    // A plane point marked valid, with the tolerance of the comparisons made on it.
    struct SCogoPoint {
        xy clPoint;
        int iValid = 1;
        double dTolerance = 1e-10;
        explicit SCogoPoint(const xy& p) : clPoint(p) {}
    };

    // Bearing from point 1 to point 2 in [0, 2 pi); 0 for identical points.
    static double dBearing(double dX1, double dY1, double dX2, double dY2);
    static double dDistance(double dX1, double dY1, double dX2, double dY2);
    // Both of the above; returns 0.
    static int iBearingDistance(double dX1, double dY1, double dX2, double dY2, double* pdDistance,
                                double* pdBearing);
    // The point from which travelling d along bearing b reaches p: (p.x - d sin b, p.y - d cos b).
    // A negative d therefore moves forwards from p.
    static xy stPointAt(const xy& p, double dBearing, double dDistance);
    static xy stMidPoint(const xy& a, const xy& b);
    // One step towards -pi..pi: minus 2 pi above pi, plus 2 pi below -pi.
    static double dNormalizeAngle(double dAngle);
    // The larger / smaller value; the first on a tie.
    static double dMax(double a, double b);
    static double dMin(double a, double b);
    // "degrees minutes seconds" -> decimal degrees; returns 0, or 1 (result
    // untouched) when the text is not three numbers, a value is not finite, or
    // minutes or seconds exceed 60.
    static int iParseDMS(const char* pcText, double* pdDegrees);
    // With iColumns 0: one zeroed block of iRows x uiSize bytes. Otherwise an
    // array of iRows row pointers, each to iColumns x uiSize zeroed bytes. Both
    // forms are a single allocation, released with std::free; null when the
    // sizes are not positive or too large.
    static void* pvAllocate(int iRows, int iColumns, std::size_t uiSize);
    static void vZeroMatrix(int** ppiRows, int iRows, int iColumns);
    static void vZeroArray(int* piValues, int iCount);
};
