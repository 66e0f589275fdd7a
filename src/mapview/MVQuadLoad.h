// Reads the coverage file written by CMVQuadSave (format there) back into
// the coverage trees. The file is read into memory in one piece and parsed
// there; nothing of it is trusted: a refused file leaves both trees as they
// were, frees every node read and never changes the file.
#pragma once

#include "mapview/MVQuadTree.h"

#include <cstddef>
#include <vector>

class CMVQuadLoad {
public:
    static constexpr int I_NOT_OPENED = -1;
    static constexpr int I_EMPTY = -2;
    static constexpr int I_BAD_PRIMARY = -3;   // primary node stream cut short or corrupt
    static constexpr int I_BAD_SECONDARY = -4; // secondary node stream cut short or corrupt
    static constexpr int I_BAD_FORMAT = -5;    // first byte without bit 0
    static constexpr int I_BAD_HEADER = -6;    // kind or numbers cut short, a bad number or box

    // 0 on success; a kind 0 file empties both trees and leaves the origin
    // alone. secondaryTree may be null: that part of the file is skipped.
    // On success the secondary tree's box is the primary tree's box.
    int Load(const char* fileName, double& originX, double& originY, CMVQuadTree* primaryTree,
             CMVQuadTree* secondaryTree);

private:
    bool ReadFile(const char* fileName, int& result);
    int Parse(double& originX, double& originY, CMVQuadTree* primaryTree, CMVQuadTree* secondaryTree);
    int ReadNibble();
    bool ReadNumber(double& value);
    // Reads the subtree of a node at level bit high into node.
    bool ReadNode(CMVQuadNode* node, quadUint high);
    // A new tree read from the stream, or null when it is cut short or corrupt.
    CMVQuadNode* ReadTree();

    size_t m_uiSize = 0;
    std::vector<unsigned char> m_pbaMemblock; // the file image, only during Load
    size_t m_uiPos = 0;
    bool m_bHigh = true;
};
