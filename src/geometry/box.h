// Axis-aligned rectangle held as its four edges: left (smallest x), right
// (largest x), then the two y bounds. Built with the orientation flag false,
// `top` holds the larger y and `bottom` the smaller; with the flag true the two
// are stored the other way round (rows growing downwards). The tests below read
// the first layout, so boxes meant for them are built with the flag false.
//
// This is the box of the guidance patterns and the strip tree. The exact
// box tests of CompGeom::Primitives (bBoxesOverlap, bInsideBox) take a `line`
// holding the minimum and maximum corner instead; clBox() builds that form.
#pragma once

#include "geometry/line.h"
#include "geometry/xy.h"

struct box {
    double left = 0.0;
    double right = 0.0;
    double top = 0.0;
    double bottom = 0.0;

    static constexpr double I_TOLERANCE = 0.00001;

    box() = default;
    box(const xy& a, const xy& b, bool bYDown = false);

    // Overlap of the intervals; boxes that touch overlap. With bTolerant an
    // edge comparison that fails by less than 1e-5 still counts as overlapping.
    bool bOverlaps(const box& o, bool bTolerant = false) const;

    // o lies inside this box (shared edges allowed).
    bool bContains(const box& o) const;

    // p strictly inside the edges; with bTolerant a point within 1e-5 of an
    // edge (inside or outside it) counts as inside.
    bool bContains(const xy& p, bool bTolerant) const;

    // How many of the four edges (0..4) the segment crosses or touches.
    int iEdgesCrossed(const line& clSegment) const;
};
