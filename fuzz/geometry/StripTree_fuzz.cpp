// Strip trees are built from recorded passes and from vertices read back
// from job files: any coordinates (repeated points, closed runs, huge or
// non-finite values) must build, answer and walk without crashing or looping.
#include "geometry/StripTree.h"

#include "FuzzPoints.h"

#include <cstdint>
#include <sstream>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    if (uiSize < 2)
        return 0;
    const bool bSmallInts = (pucData[0] & 1) != 0; // small coordinates give collinear and repeated points
    const double dTolerance = (pucData[0] >> 1) * 0.01;
    ++pucData;
    --uiSize;
    const std::vector<xy> clPoints = clFuzzPoints(pucData, uiSize, bSmallInts, 512);
    if (clPoints.size() < 2)
        return 0;
    CompGeom::StripTree::CStripTree clTree(clPoints.data(), clPoints.data() + clPoints.size(), dTolerance);
    line s;
    xy f;
    for (const xy& q : {clPoints.front(), clPoints.back(), xy(0.0, 0.0), xy(3.25, -7.5)})
        clTree.dDistanceTo(q, s, f, false);
    size_t uiLeaves = 0;
    for (CompGeom::StripTree::CLeafIterator it(&clTree, 0.0, line(-10, -10, 10, 10));
         it != CompGeom::StripTree::CLeafIterator::clEnd(); ++it)
        ++uiLeaves;
    std::ostringstream os;
    clTree.vDump(os, 0);
    clTree.vShift(xy(1.0, -1.0));
    return 0;
}
