// Writes the coverage trees to the coverage file ("quadtree.dat").
//
// Format: a format byte 0x01; a kind byte (0 no trees and nothing follows,
// 1 the primary tree, 2 primary and secondary trees); then six numbers, each
// a length byte and that many characters of "%f" text in the C locale: the
// origin easting and northing (metres, the map position of tree coordinate
// (0, 0)) and the primary tree's box (min x, min y, max x, max y); then the
// node stream. Each node is one nibble, 0 for a packed node and otherwise
// its child bits, in depth-first pre-order (children 00, 01, 10, 11); the
// secondary tree follows the primary one in the same stream. Two nibbles to
// a byte, the first in the high half; an odd count leaves the last low half 0.
#pragma once

#include "mapview/MVQuadTree.h"

#include <cstdio>

class CMVQuadSave {
public:
    // 0 when written; -1 the file does not open (a line on standard
    // output); -2 a write failed or a number does not fit its length byte.
    // secondaryTree may be null.
    int Save(const char* fileName, double originX, double originY, const CMVQuadTree* primaryTree,
             const CMVQuadTree* secondaryTree);

private:
    void WriteNibble(quadByte nibble);
    void WriteNumber(double value);
    void WriteNode(const CMVQuadNode* node);
    void WriteBytes(const unsigned char* bytes, size_t count);

    std::FILE* m_pstFile = nullptr; // open only during Save
    unsigned char m_aucBuffer[16] = {};
    int m_iBytes = 0;      // complete bytes in the buffer
    bool m_bHigh = true;   // the next nibble goes into a high half
    bool m_bFailed = false;
};
