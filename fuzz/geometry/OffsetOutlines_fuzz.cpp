// Offset outlines of any polyline (self-crossing, doubling back, repeated or
// non-finite points) must end their walks: no crash, no endless loop.
#include "geometry/CompGeom_Offsets.h"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    if (uiSize < 2)
        return 0;
    const bool bSmallInts = (pucData[0] & 1) != 0;
    const double dDistance = ((pucData[0] >> 1) % 16) * 0.25;
    ++pucData;
    --uiSize;
    std::vector<xy> clPoints;
    if (bSmallInts) {
        for (size_t i = 0; i + 1 < uiSize && clPoints.size() < 128; i += 2)
            clPoints.emplace_back(static_cast<int8_t>(pucData[i]) * 0.5, static_cast<int8_t>(pucData[i + 1]) * 0.5);
    } else {
        for (size_t i = 0; i + 2 * sizeof(double) <= uiSize && clPoints.size() < 128; i += 2 * sizeof(double)) {
            xy p;
            std::memcpy(&p.x, pucData + i, sizeof(double));
            std::memcpy(&p.y, pucData + i + sizeof(double), sizeof(double));
            clPoints.push_back(p);
        }
    }
    std::vector<line> clPath;
    for (size_t i = 1; i < clPoints.size(); ++i)
        clPath.emplace_back(clPoints[i - 1], clPoints[i]);
    CompGeom::Offsets::CSegmentRangeInputIterator clLeft(clPath.data(), clPath.data() + clPath.size());
    CompGeom::Offsets::CSegmentRangeInputIterator clRight(clPath.data(), clPath.data() + clPath.size());
    CompGeom::Offsets::CSimpleSegmentOffsetsHelper clHelper(&clLeft, &clRight, dDistance);
    std::pair<std::vector<xy>, std::vector<xy>> clOutlines;
    clHelper.vGetOutlines(clOutlines);
    return 0;
}
