// Offset of a connected chain of segments (a driven pass, in driving order)
// to its left (side 0) or right (side 1, or any other value) at a distance in
// metres: the chain is first reshaped around the bends toward that side so
// that the moved segments meet instead of crossing, then every segment is
// moved sideways and the pieces are joined into one continuous chain.
#pragma once

#include "geometry/line.h"

#include <list>

namespace CompGeom {

// The chain [pclFirst, pclEnd) reshaped for the offset (not yet moved),
// appended to clOut in order.
void vOffsetLines(const line* pclFirst, const line* pclEnd, double dDistance, int iSide, std::list<line>& clOut);

// Every segment of [itFirst, itEnd) moved sideways by the distance; a piece
// that starts within the tolerance of the previous piece's end is snapped to
// it, a wider gap is bridged by a connecting segment. Appended to clOut.
void vOffsetAndJoin(std::list<line>::const_iterator itFirst, std::list<line>::const_iterator itEnd, double dDistance,
                    int iSide, std::list<line>& clOut, double dTolerance);

// vOffsetLines, then vOffsetAndJoin.
void vOffsetChain(const line* pclFirst, const line* pclEnd, double dDistance, int iSide, std::list<line>& clOut,
                  double dTolerance);

} // namespace CompGeom
