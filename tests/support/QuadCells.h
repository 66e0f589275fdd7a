// Test helpers for the coverage quad trees: nodes built by hand, and the
// cells a tree covers, as unbiased (x, y) cell indices (cell (0, 0) spans
// 0..0.3 m on both axes).
//
//   const TestSupport::CellSet set = TestSupport::setCells(clTree.GetRoot());
//   EXPECT_EQ(set, (TestSupport::CellSet{{0, 0}}));
#pragma once

#include "mapview/MVQuadTree.h"

#include <cstdint>
#include <set>
#include <utility>

namespace TestSupport {

using Cell = std::pair<int64_t, int64_t>;
using CellSet = std::set<Cell>;

// A new packed node (the caller owns it).
inline CMVQuadNode* pclPackedNode()
{
    CMVQuadNode* pcl = new CMVQuadNode;
    pcl->SetFull();
    return pcl;
}

// Adds the cells of the subtree of node, a node of level bit high whose
// lowest cell is (px, py) (biased indices). A packed node adds all its
// 2 high x 2 high cells, so keep packed nodes small.
inline void vAddCells(const CMVQuadNode* node, quadUint px, quadUint py, quadUint high, CellSet& set)
{
    if (node == nullptr)
        return;
    if (node->Packed()) {
        const int64_t iSide = high == 0 ? 1 : 2 * static_cast<int64_t>(high);
        const int64_t x0 = static_cast<int64_t>(px) - (int64_t(1) << 31);
        const int64_t y0 = static_cast<int64_t>(py) - (int64_t(1) << 31);
        for (int64_t x = x0; x < x0 + iSide; ++x)
            for (int64_t y = y0; y < y0 + iSide; ++y)
                set.insert({x, y});
        return;
    }
    const quadUint child = high >> 1;
    vAddCells(node->pclChild00(), px, py, child, set);
    vAddCells(node->pclChild01(), px, py | high, child, set);
    vAddCells(node->pclChild10(), px | high, py, child, set);
    vAddCells(node->pclChild11(), px | high, py | high, child, set);
}

// The cells of a whole tree from its root.
inline CellSet setCells(const CMVQuadNode* root)
{
    CellSet set;
    vAddCells(root, 0, 0, CMVQuadTree::HEAD_BIT, set);
    return set;
}

} // namespace TestSupport
