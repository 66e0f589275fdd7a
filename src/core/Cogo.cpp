/*
 * Provides plane geometry on grid coordinates, a parser for angles in text, and zeroed array
 * storage. Bearings run clockwise from north, while atan2 runs counter-clockwise from east, so
 * dBearing converts between the two and stPointAt uses sine for x and cosine for y.
 */
#include "core/Cogo.h"

#include "core/Define.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

double CCogo::dBearing(double dX1, double dY1, double dX2, double dY2)
{
    // Without this test atan2(0, 0) = 0 would turn into a bearing of pi/2, due east.
    if (dX1 == dX2 && dY1 == dY2)
        return 0.0;
    // The sum lies between 1.5 pi and 3.5 pi, so one subtraction of 2 pi is enough. Due east gives
    // 2.5 pi and ends as pi/2; due west gives 1.5 pi and stays.
    double dBearing = CDefine::TWOPI - std::atan2(dY2 - dY1, dX2 - dX1) + CDefine::HALFPI;
    if (dBearing < 0.0)
        dBearing += CDefine::TWOPI;
    if (dBearing >= CDefine::TWOPI)
        dBearing -= CDefine::TWOPI;
    return dBearing;
}

double CCogo::dDistance(double dX1, double dY1, double dX2, double dY2)
{
    const double dx = dX2 - dX1;
    const double dy = dY2 - dY1;
    return std::sqrt(dx * dx + dy * dy);
}

int CCogo::iBearingDistance(double dX1, double dY1, double dX2, double dY2, double* pdDistance, double* pdBearing)
{
    *pdDistance = dDistance(dX1, dY1, dX2, dY2);
    *pdBearing = dBearing(dX1, dY1, dX2, dY2);
    return 0;
}

xy CCogo::stPointAt(const xy& p, double dBearing, double dDistance)
{
    return xy(p.x - dDistance * std::sin(dBearing), p.y - dDistance * std::cos(dBearing));
}

xy CCogo::stMidPoint(const xy& a, const xy& b)
{
    return xy(a.x + (b.x - a.x) * 0.5, a.y + (b.y - a.y) * 0.5);
}

double CCogo::dNormalizeAngle(double dAngle)
{
    // Exactly pi and -pi are kept, and an input beyond 3 pi stays out of range: 5 pi gives 3 pi.
    if (dAngle > CDefine::PI)
        return dAngle - CDefine::TWOPI;
    if (dAngle < -CDefine::PI)
        return dAngle + CDefine::TWOPI;
    return dAngle;
}

double CCogo::dMax(double a, double b) { return a >= b ? a : b; }

double CCogo::dMin(double a, double b) { return a <= b ? a : b; }

int CCogo::iParseDMS(const char* pcText, double* pdDegrees)
{
    double dDeg = 0.0, dMin = 0.0, dSec = 0.0;
    if (pcText == nullptr || std::sscanf(pcText, "%lf %lf %lf", &dDeg, &dMin, &dSec) != 3)
        return 1;
    // The %lf conversion also accepts "nan" and "inf", and a NaN would pass the comparisons with
    // 60 below.
    if (!std::isfinite(dDeg) || !std::isfinite(dMin) || !std::isfinite(dSec))
        return 1;
    if (dMin > 60.0 || dSec > 60.0)
        return 1;
    *pdDegrees = dDeg + dMin / 60.0 + dSec / 3600.0;
    return 0;
}

void* CCogo::pvAllocate(int iRows, int iColumns, std::size_t uiSize)
{
    if (iRows <= 0 || iColumns < 0 || uiSize == 0)
        return nullptr;
    const std::size_t uiRows = static_cast<std::size_t>(iRows);
    const std::size_t uiMax = SIZE_MAX / 2;
    // Here iRows counts elements and the result is a flat array with no row pointers in front.
    if (iColumns == 0)
        return uiRows > uiMax / uiSize ? nullptr : std::calloc(uiRows, uiSize);

    const std::size_t uiColumns = static_cast<std::size_t>(iColumns);
    // The limits are tested by division before anything is multiplied, so no product can wrap to a
    // small size.
    if (uiColumns > uiMax / uiSize || uiRows > uiMax / (uiColumns * uiSize + sizeof(void*)))
        return nullptr;
    // Row pointers first, then the rows; the row size is rounded up so that
    // every row starts aligned for any element type.
    const std::size_t uiAlign = alignof(std::max_align_t);
    // With 8-byte pointers and 16-byte alignment, 3 rows of 5 four-byte columns need 24 bytes of
    // pointers, rounded to 32, and rows of 20, also rounded to 32. The rows start at 32, 64 and 96
    // in a block of 128 bytes.
    const std::size_t uiHead = (uiRows * sizeof(void*) + uiAlign - 1) / uiAlign * uiAlign;
    const std::size_t uiRow = (uiColumns * uiSize + uiAlign - 1) / uiAlign * uiAlign;
    // Rounding made the rows larger than the earlier test assumed, so the total is checked again.
    if (uiRows > (uiMax - uiHead) / uiRow)
        return nullptr;
    auto* pucBlock = static_cast<unsigned char*>(std::calloc(1, uiHead + uiRows * uiRow));
    if (pucBlock == nullptr)
        return nullptr;
    auto** ppvRows = reinterpret_cast<void**>(pucBlock);
    for (std::size_t i = 0; i < uiRows; ++i)
        ppvRows[i] = pucBlock + uiHead + i * uiRow;
    return pucBlock;
}

// Goes through the row pointers, so the pointer table at the head of a pvAllocate block is left
// intact.
void CCogo::vZeroMatrix(int** ppiRows, int iRows, int iColumns)
{
    for (int r = 0; r < iRows; ++r)
        for (int c = 0; c < iColumns; ++c)
            ppiRows[r][c] = 0;
}

void CCogo::vZeroArray(int* piValues, int iCount)
{
    for (int i = 0; i < iCount; ++i)
        piValues[i] = 0;
}
