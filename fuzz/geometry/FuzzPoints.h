// Fuzz input as plane points: either pairs of signed bytes as half metres
// (repeated, collinear and closed runs come up often) or raw pairs of doubles
// (huge and non-finite values).
#pragma once

#include "geometry/xy.h"

#include <cstdint>
#include <cstring>
#include <vector>

inline std::vector<xy> clFuzzPoints(const uint8_t* pucData, size_t uiSize, bool bSmallInts, size_t uiMax)
{
    std::vector<xy> cl;
    if (bSmallInts) {
        for (size_t i = 0; i + 1 < uiSize && cl.size() < uiMax; i += 2)
            cl.emplace_back(static_cast<int8_t>(pucData[i]) * 0.5, static_cast<int8_t>(pucData[i + 1]) * 0.5);
        return cl;
    }
    for (size_t i = 0; i + 2 * sizeof(double) <= uiSize && cl.size() < uiMax; i += 2 * sizeof(double)) {
        xy p;
        std::memcpy(&p.x, pucData + i, sizeof(double));
        std::memcpy(&p.y, pucData + i + sizeof(double), sizeof(double));
        cl.push_back(p);
    }
    return cl;
}
