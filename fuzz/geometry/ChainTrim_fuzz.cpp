// Chains of recorded passes may hold any coordinates (repeated points, huge
// or non-finite values): trimming must end, never grow the chain, and never
// read outside it.
#include "geometry/ChainTrim.h"
#include "geometry/SegmentIntersection.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <list>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    // One flag byte and eight distance bytes must be there before anything is read; an input of
    // exactly nine bytes passes and leaves the chain empty.
    if (uiSize < 1 + sizeof(double))
        return 0;
    const bool bLeft = (pucData[0] & 1) != 0;
    const bool bSmallInts = (pucData[0] & 2) != 0; // bytes as small coordinates find more bends
    ++pucData;
    --uiSize;
    double d = 0.0;
    std::memcpy(&d, pucData, sizeof(double));
    // Takes the distance from the first of the eight bytes, in half steps from 0 to 3.5: byte 13
    // gives 5 * 0.5 = 2.5. All eight bytes are skipped either way.
    if (bSmallInts)
        d = (pucData[0] % 8) * 0.5;
    pucData += sizeof(double);
    uiSize -= sizeof(double);

    std::list<line> clChain;
    xy clLast(0.0, 0.0);
    if (bSmallInts) {
        // An odd last byte is dropped, and the cap of 64 segments bounds the work per input.
        for (size_t i = 0; i + 1 < uiSize && clChain.size() < 64; i += 2) {
            const xy p(static_cast<int8_t>(pucData[i]) * 0.25, static_cast<int8_t>(pucData[i + 1]) * 0.25);
            // Each segment starts where the one before ended, so the chain is connected from the
            // origin on, and a repeated point gives a segment of zero length.
            clChain.emplace_back(clLast, p);
            clLast = p;
        }
    } else {
        for (size_t i = 0; i + 2 * sizeof(double) <= uiSize && clChain.size() < 64; i += 2 * sizeof(double)) {
            xy p;
            std::memcpy(&p.x, pucData + i, sizeof(double));
            std::memcpy(&p.y, pucData + i + sizeof(double), sizeof(double));
            clChain.emplace_back(clLast, p);
            clLast = p;
        }
    }
    const size_t uiBefore = clChain.size();
    CompGeom::vTrimChainForOffset(clChain, d, bLeft ? CompGeom::Primitives::Left : CompGeom::Primitives::Right);
    if (clChain.size() > uiBefore)
        std::abort();
    // Trimming may leave the list empty, where front() and back() are undefined; with one segment
    // both would name the same one.
    if (clChain.size() >= 2) {
        xy clPoint;
        CompGeom::eIntersectSegments(clChain.front(), clChain.back(), clPoint, false);
    }
    return 0;
}
