// Offset outlines of any polyline (self-crossing, doubling back, repeated or
// non-finite points) must end their walks: no crash, no endless loop.
#include "geometry/CompGeom_Offsets.h"

#include "FuzzPoints.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    if (uiSize < 2)
        return 0;
    const bool bSmallInts = (pucData[0] & 1) != 0;
    const double dDistance = ((pucData[0] >> 1) % 16) * 0.25;
    ++pucData;
    --uiSize;
    const std::vector<xy> clPoints = clFuzzPoints(pucData, uiSize, bSmallInts, 128);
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
