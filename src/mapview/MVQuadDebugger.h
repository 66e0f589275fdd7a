// Diagnostics of the coverage trees: the validity check of their invariants
// (also what the tree file's reader checks before it installs a tree) and a
// printout of both trees side by side.
#pragma once

#include "mapview/MVQuadTree.h"

class CMVQuadDebugger {
public:
    // True when both trees hold their invariants and exactly their nodes are
    // alive (so no other tree may exist meanwhile); otherwise prints the
    // broken rule to standard output. The secondary tree may be null.
    static bool CheckValidity(const CMVQuadTree* primaryTree, const CMVQuadTree* secondaryTree);
    // Prints both trees in pairs, one line per pair; mark: a root to flag.
    static void Print(const CMVQuadTree* primaryTree, const CMVQuadTree* secondaryTree, const CMVQuadNode* mark);

    // The subtree of a node at level bit high (HEAD_BIT for a root; null is
    // an empty tree): every node decided, bits 5-7 clear, child bits
    // matching the children, single cells packed and nothing deeper. Adds
    // the nodes met to count.
    static bool ValidSubtree(const CMVQuadNode* node, quadUint high, int& count);
    // Every place the secondary subtree covers is covered by the primary
    // one, and no secondary node is packed under a primary one that is not.
    static bool Covers(const CMVQuadNode* primary, const CMVQuadNode* secondary);

private:
    static void PrintPair(const CMVQuadNode* node1, const CMVQuadNode* node2, int depth, const CMVQuadNode* mark);

    static int s_iNodeCount;
};
