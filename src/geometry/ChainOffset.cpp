/*
 * Turns a driven chain into its parallel in two steps: a private copy is trimmed at the bends,
 * then each remaining segment is moved sideways and linked to the one before it.
 */
#include "geometry/ChainOffset.h"

#include "geometry/CompGeom.h"

namespace CompGeom {

void vOffsetLines(const line* pclFirst, const line* pclEnd, double dDistance, int iSide, std::list<line>& clOut)
{
    // vPrepareOffset cuts and erases in place, so it works on a copy, and the earlier content of
    // clOut stays out of the trimming.
    std::list<line> clWork(pclFirst, pclEnd);
    vPrepareOffset(clWork, dDistance, iSide);
    clOut.splice(clOut.end(), clWork);
}

void vOffsetAndJoin(std::list<line>::const_iterator itFirst, std::list<line>::const_iterator itEnd, double dDistance,
                    int iSide, std::list<line>& clOut, double dTolerance)
{
    bool bFirst = true;
    xy clLastEnd;
    for (auto it = itFirst; it != itEnd; ++it) {
        line stMoved = *it + clOffsetVector(*it, dDistance, iSide);
        // The first piece has no predecessor in this call, so it is never bridged to what clOut
        // already held.
        if (!bFirst) {
            if (bWithinDistance(clLastEnd, stMoved.p0, dTolerance))
                stMoved.p0 = clLastEnd;
            else
                clOut.emplace_back(clLastEnd, stMoved.p0);
        }
        clOut.push_back(stMoved);
        clLastEnd = stMoved.p1;
        bFirst = false;
    }
}

void vOffsetChain(const line* pclFirst, const line* pclEnd, double dDistance, int iSide, std::list<line>& clOut,
                  double dTolerance)
{
    std::list<line> clPrepared;
    vOffsetLines(pclFirst, pclEnd, dDistance, iSide, clPrepared);
    vOffsetAndJoin(clPrepared.begin(), clPrepared.end(), dDistance, iSide, clOut, dTolerance);
}

} // namespace CompGeom
