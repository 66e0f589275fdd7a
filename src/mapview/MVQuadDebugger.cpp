/*
 * Checks and prints a pair of quadtrees, a primary one and a secondary one that must lie inside
 * it. CheckValidity first tests the structure of each tree, then the containment, and last
 * compares the nodes it counted with the number alive. The count is a static member reset at the
 * start of each check, so two checks must not run at once. Print walks both trees in step and
 * writes one line per pair of nodes.
 */
#include "mapview/MVQuadDebugger.h"

#include <cassert>
#include <cstdio>

int CMVQuadDebugger::s_iNodeCount = 0;

bool CMVQuadDebugger::ValidSubtree(const CMVQuadNode* node, quadUint high, int& count)
{
    if (node == nullptr)
        return true;
    ++count;
    const quadByte state = node->bState();
    // Bit 4 must be set and bits 5 to 7 clear; the low four bits tell which children exist.
    if ((state & 0x10) == 0 || (state & 0xE0) != 0)
        return false;
    const CMVQuadNode* apcl[4] = {node->pclChild00(), node->pclChild01(), node->pclChild10(), node->pclChild11()};
    // Bit i belongs to entry i of the array: state 0x15 requires children 00 and 10 and forbids
    // the other two.
    for (int i = 0; i < 4; ++i)
        if (((state & (1 << i)) != 0) != (apcl[i] != nullptr))
            return false;
    if (node->Packed())
        return true;
    if (high == 0)
        return false; // a single cell is always packed
    // The bit moves down one place per level, so a node reached with high at 0 has no level below
    // it.
    for (const CMVQuadNode* pcl : apcl)
        if (!ValidSubtree(pcl, high >> 1, count))
            return false;
    return true;
}

bool CMVQuadDebugger::Covers(const CMVQuadNode* primary, const CMVQuadNode* secondary)
{
    // The order of the tests matters: an absent secondary node is covered by anything, and a
    // packed primary node covers whatever lies below it. After this line the secondary node
    // exists, so its Packed can be called.
    if (secondary == nullptr || (primary != nullptr && primary->Packed()))
        return true;
    if (primary == nullptr || secondary->Packed())
        return false;
    return Covers(primary->pclChild00(), secondary->pclChild00()) &&
           Covers(primary->pclChild01(), secondary->pclChild01()) &&
           Covers(primary->pclChild10(), secondary->pclChild10()) &&
           Covers(primary->pclChild11(), secondary->pclChild11());
}

bool CMVQuadDebugger::CheckValidity(const CMVQuadTree* primaryTree, const CMVQuadTree* secondaryTree)
{
    assert(primaryTree != nullptr);
    const CMVQuadNode* pclSecondary = secondaryTree != nullptr ? secondaryTree->GetRoot() : nullptr;
    s_iNodeCount = 0;
    if (!ValidSubtree(primaryTree->GetRoot(), CMVQuadTree::HEAD_BIT, s_iNodeCount)) {
        std::printf("Invalid primary tree\n");
        return false;
    }
    if (!ValidSubtree(pclSecondary, CMVQuadTree::HEAD_BIT, s_iNodeCount)) {
        std::printf("Invalid secondary tree\n");
        return false;
    }
    if (!Covers(primaryTree->GetRoot(), pclSecondary)) {
        std::printf("Secondary tree not inside the primary tree\n");
        return false;
    }
    // The count runs on through both trees, so the check also fails while nodes of a third tree
    // are alive, or when a node is no longer reachable from either root.
    if (s_iNodeCount != CMVQuadNode::TotalNodeCount()) {
        std::printf("%d nodes in the trees, %d alive\n", s_iNodeCount, CMVQuadNode::TotalNodeCount());
        return false;
    }
    return true;
}

void CMVQuadDebugger::Print(const CMVQuadTree* primaryTree, const CMVQuadTree* secondaryTree,
                            const CMVQuadNode* mark)
{
    assert(primaryTree != nullptr);
    assert(secondaryTree != nullptr);
    PrintPair(primaryTree->GetRoot(), secondaryTree->GetRoot(), 0, mark);
}

void CMVQuadDebugger::PrintPair(const CMVQuadNode* node1, const CMVQuadNode* node2, int depth,
                                const CMVQuadNode* mark)
{
    for (int i = 0; i < depth; ++i)
        std::printf("  ");
    const bool bMark1 = mark != nullptr && node1 == mark, bMark2 = mark != nullptr && node2 == mark;
    if (node1 != nullptr)
        std::printf(bMark1 ? "%d:[0x%02X*]" : "%d:[0x%02X]", depth, node1->bState());
    else
        std::printf("%d:[NULL]", depth);
    if (node2 != nullptr)
        std::printf(bMark2 ? "[0x%02X*]" : "[0x%02X]", node2->bState());
    else
        std::printf("[NULL]");
    std::printf(bMark1 || bMark2 ? " <<====\n" : "\n");
    for (int i = 0; i < 4; ++i) {
        // The high bit of i is x and the low bit y, which visits the children in the order 00, 01,
        // 10, 11.
        const bool x = (i & 2) != 0, y = (i & 1) != 0;
        const CMVQuadNode* pcl1 = node1 != nullptr ? node1->GetChild(x, y) : nullptr;
        const CMVQuadNode* pcl2 = node2 != nullptr ? node2->GetChild(x, y) : nullptr;
        // A branch is followed as long as either tree has it; the missing side is printed as NULL,
        // for example "1:[0x1F][NULL]" after the indent.
        if (pcl1 != nullptr || pcl2 != nullptr)
            PrintPair(pcl1, pcl2, depth + 1, nullptr); // marks only at the top pair
    }
}
