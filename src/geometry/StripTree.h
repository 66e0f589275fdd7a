// Strip tree of a polyline of plane points (metres): every node covers a run
// of consecutive points with a rectangle aligned to the chord from the run's
// first to its last point, wide enough on each side to hold every point of
// the run. A node thinner than the build tolerance is a leaf standing for its
// chord; a thicker one splits its run at a point touching one of the long
// sides. Read front before back, the leaves give the polyline's chords in
// order. Signed distances are positive left of a chord (looking from its
// first point to its last).
//
// Only the plane-point form with owned children exists.
#pragma once

#include "geometry/line.h"
#include "geometry/xy.h"

#include <deque>
#include <iosfwd>
#include <memory>

namespace CompGeom {
namespace StripTree {

template <class TPoint, bool BOwnsChildren>
class StripTree;

template <>
class StripTree<xy, true> {
public:
    // A node with every number 0 and no children.
    StripTree() = default;
    // The tree over the points [pclFirst, pclEnd); at least two points.
    StripTree(const xy* pclFirst, const xy* pclEnd, double dTolerance);
    virtual ~StripTree();

    StripTree(const StripTree&) = delete;
    StripTree& operator=(const StripTree&) = delete;

    // Builds this node's subtree over pclPoints[0..iLast]: a node whose total
    // width exceeds the tolerance (strictly) splits.
    void vBuild(const xy* pclPoints, int iLast, double dTolerance);
    // This node's strip over pclPoints[iFirst..iLast]; *piSplit receives the
    // index to split at, -1 when no interior point lies off the chord.
    void vComputeStrip(const xy* pclPoints, int iFirst, int iLast, int* piSplit);

    unsigned uiLeafCount() const;
    unsigned uiDepth() const;
    // Moves every chord and short edge of the subtree by the vector.
    void vShift(const xy& clVector);
    // One line per node, front child before back child, each child indented
    // by two more spaces; to the standard output or to a stream.
    void vDump(int iIndent) const;
    void vDump(std::ostream& os, int iIndent) const;

    // Distance from p to this node's strip rectangle; 0 inside or on it.
    double dDistanceToStrip(const xy& p) const;
    // Branch-and-bound search of the subtree for the chord nearest to p.
    // dBest is an upper bound that the search lowers and prunes with;
    // stSegment and clFoot receive the nearest chord visited and its foot
    // (among equally near chords the one latest along the polyline). Returns
    // the distance of that chord, or the lowered bound when none was visited.
    // dLower receives the larger of the two children's strip distances.
    double dNearestSegment(const xy& p, double& dLower, double& dBest, line& stSegment, xy& clFoot) const;
    // Distance from p to the polyline with the nearest chord and the foot on
    // it; negative right of that chord unless bAbsolute.
    double dDistanceTo(const xy& p, line& stSegment, xy& clFoot, bool bAbsolute) const;

    // Signed distance from the infinite line through l, positive on its left,
    // from coordinate differences: the products of whole UTM coordinates lose
    // micrometres, enough for a strip to miss its own points. A line of two
    // equal points gives the plain distance.
    static double dSignedDistanceToLine(const xy& p, const line& l);

    bool bIsLeaf() const { return !m_pclFront; }
    // m_fWl + m_fWr
    double dWidth() const { return static_cast<double>(m_fWl) + static_cast<double>(m_fWr); }
    float fWidthRight() const { return m_fWr; }
    float fWidthLeft() const { return m_fWl; }
    float fLength() const { return m_fLength; }
    const line& stChord() const { return m_stChord; }
    const line& stStartEdge() const { return m_stStartEdge; }
    const line& stEndEdge() const { return m_stEndEdge; }
    const StripTree* pclFront() const { return m_pclFront.get(); }
    const StripTree* pclBack() const { return m_pclBack.get(); }

protected:
    float m_fWr = 0.0f;     // width right of the chord (negative signed distance)
    float m_fWl = 0.0f;     // width left of the chord
    float m_fLength = 0.0f; // along the chord, with the extensions behind its start and beyond its end
    line m_stChord;         // first point of the run, last point of the run
    line m_stStartEdge;     // short edge at the start: right corner to left corner
    line m_stEndEdge;       // short edge at the end: right corner to left corner
    std::unique_ptr<StripTree> m_pclFront; // points from the run's first point to the split point
    std::unique_ptr<StripTree> m_pclBack;  // points from the split point to the run's last point

private:
    // The search of dNearestSegment; true when a chord was set.
    bool bSearch(const xy& p, double& dLower, double& dBest, line& stSegment, xy& clFoot) const;
};

using CStripTree = StripTree<xy, true>;

// Walk over the leaves of a tree, forward (front before back) or in reverse.
// With a resolution above 0 a node thinner than it counts as a leaf; with a
// query rectangle only the nodes whose strips' bounding boxes overlap it are
// visited. Holds raw node pointers: it must not outlive the tree.
class CLeafIterator {
public:
    // The end of every walk.
    CLeafIterator() = default;
    CLeafIterator(const CStripTree* pclRoot, double dResolution, bool bReverse = false);
    // stRectangle: minimum corner p0, maximum corner p1.
    CLeafIterator(const CStripTree* pclRoot, double dResolution, const line& stRectangle, bool bReverse = false);

    const CStripTree& operator*() const { return *m_clStack.back(); }
    const CStripTree* operator->() const { return m_clStack.back(); }
    CLeafIterator& operator++();

    bool bAtEnd() const { return m_clStack.empty(); }
    // Walks compare equal when both are at the end or stand on the same node.
    bool operator==(const CLeafIterator& o) const;
    bool operator!=(const CLeafIterator& o) const { return !(*this == o); }

    // The one shared end iterator.
    static const CLeafIterator& clEnd();

private:
    bool bAccepts(const CStripTree* pclNode) const;
    bool bIsWalkLeaf(const CStripTree* pclNode) const;
    const CStripTree* pclFirstChild(const CStripTree* pclNode) const;
    const CStripTree* pclSecondChild(const CStripTree* pclNode) const;
    // Pushes the path to the first walk leaf under the node; leaves the stack
    // as it was and answers false when the subtree yields none.
    bool bDescend(const CStripTree* pclNode);

    const CStripTree* m_pclRoot = nullptr;
    std::deque<const CStripTree*> m_clStack;
    double m_dResolution = 0.0;
    bool m_bReverse = false;
    bool m_bFilter = false;
    double m_dMinX = 0.0, m_dMinY = 0.0, m_dMaxX = 0.0, m_dMaxY = 0.0;
};

} // namespace StripTree
} // namespace CompGeom
