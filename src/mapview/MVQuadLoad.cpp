/*
 * Loads a coverage file in three stages: the whole file goes into memory, the header numbers are
 * checked, and the node stream is built into new nodes that stay detached until they pass the
 * validity checks. Only then are the caller's trees cleared and given the new roots, so a refusal
 * costs no more than the new nodes. The readers share one cursor, a byte position plus a half-byte
 * flag, and must run in file order because each starts where the last one stopped.
 */
#include "mapview/MVQuadLoad.h"

#include "core/NumericLocale.h"
#include "mapview/MVQuadDebugger.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

constexpr int CMVQuadLoad::I_NOT_OPENED;
constexpr int CMVQuadLoad::I_EMPTY;
constexpr int CMVQuadLoad::I_BAD_PRIMARY;
constexpr int CMVQuadLoad::I_BAD_SECONDARY;
constexpr int CMVQuadLoad::I_BAD_FORMAT;
constexpr int CMVQuadLoad::I_BAD_HEADER;

int CMVQuadLoad::Load(const char* fileName, double& originX, double& originY, CMVQuadTree* primaryTree,
                      CMVQuadTree* secondaryTree)
{
    assert(fileName != nullptr);
    assert(primaryTree != nullptr);
    int iResult = 0;
    if (ReadFile(fileName, iResult))
        iResult = Parse(originX, originY, primaryTree, secondaryTree);
    // Swapping with a temporary releases the memory, which clear() would keep as capacity.
    std::vector<unsigned char>().swap(m_pbaMemblock);
    m_uiSize = 0;
    return iResult;
}

bool CMVQuadLoad::ReadFile(const char* fileName, int& result)
{
    std::FILE* pstFile = std::fopen(fileName, "rb");
    struct stat stInfo;
    // A directory can open for reading on some systems, so the file type is checked as well.
    if (pstFile == nullptr || ::fstat(::fileno(pstFile), &stInfo) != 0 || !S_ISREG(stInfo.st_mode)) {
        if (pstFile != nullptr)
            std::fclose(pstFile);
        result = I_NOT_OPENED;
        return false;
    }
    if (stInfo.st_size <= 0) {
        std::fclose(pstFile);
        result = I_EMPTY;
        return false;
    }
    m_uiSize = static_cast<size_t>(stInfo.st_size);
    m_pbaMemblock.resize(m_uiSize);
    const size_t uiRead = std::fread(m_pbaMemblock.data(), 1, m_uiSize, pstFile);
    std::fclose(pstFile);
    if (uiRead != m_uiSize) {
        result = I_NOT_OPENED;
        return false;
    }
    return true;
}

int CMVQuadLoad::Parse(double& originX, double& originY, CMVQuadTree* primaryTree, CMVQuadTree* secondaryTree)
{
    if ((m_pbaMemblock[0] & 0x01) == 0)
        return I_BAD_FORMAT;
    if (m_uiSize < 2)
        return I_BAD_HEADER;
    const unsigned char ucKind = m_pbaMemblock[1];
    if (ucKind == 0) {
        primaryTree->Clear();
        if (secondaryTree != nullptr)
            secondaryTree->Clear();
        return 0;
    }
    // Resetting the cursor lets one object load several files. The six numbers take whole bytes,
    // so the node stream begins on a high half.
    m_uiPos = 2;
    m_bHigh = true;
    double adValue[6];
    for (double& d : adValue)
        if (!ReadNumber(d))
            return I_BAD_HEADER;
    float afBox[4];
    for (int i = 0; i < 4; ++i) {
        afBox[i] = static_cast<float>(adValue[i + 2]);
        if (!(std::fabs(afBox[i]) <= CMVQuadTree::COORD_LIMIT))
            return I_BAD_HEADER;
    }
    if (!(afBox[0] <= afBox[2]) || !(afBox[1] <= afBox[3]))
        return I_BAD_HEADER;

    CMVQuadNode* pclPrimary = ReadTree();
    int iCount = 0;
    if (pclPrimary == nullptr || !CMVQuadDebugger::ValidSubtree(pclPrimary, CMVQuadTree::HEAD_BIT, iCount)) {
        delete pclPrimary;
        return I_BAD_PRIMARY;
    }
    CMVQuadNode* pclSecondary = nullptr;
    // Kinds above 2 are read like kind 2. The cursor is not reset between the trees: a primary
    // tree of 3 nibbles ends in a high half, and the secondary one starts in the low half of that
    // same byte.
    if (ucKind >= 2 && secondaryTree != nullptr) {
        pclSecondary = ReadTree();
        if (pclSecondary == nullptr || !CMVQuadDebugger::ValidSubtree(pclSecondary, CMVQuadTree::HEAD_BIT, iCount) ||
            !CMVQuadDebugger::Covers(pclPrimary, pclSecondary)) {
            delete pclSecondary;
            delete pclPrimary;
            return I_BAD_SECONDARY;
        }
    }
    // Clear must come first: SetRoot asserts an empty tree, and Clear zeroes the box that is set
    // afterwards.
    primaryTree->Clear();
    primaryTree->SetRoot(pclPrimary);
    primaryTree->GetAABB()->Set(afBox[0], afBox[1], afBox[2], afBox[3]);
    if (secondaryTree != nullptr) {
        secondaryTree->Clear();
        if (pclSecondary != nullptr)
            secondaryTree->SetRoot(pclSecondary);
        secondaryTree->GetAABB()->Set(afBox[0], afBox[1], afBox[2], afBox[3]);
    }
    originX = adValue[0];
    originY = adValue[1];
    return 0;
}

bool CMVQuadLoad::ReadNumber(double& value)
{
    if (m_uiPos >= m_uiSize)
        return false;
    const size_t uiLength = m_pbaMemblock[m_uiPos];
    if (uiLength == 0 || uiLength > m_uiSize - m_uiPos - 1)
        return false;
    // A bounded, terminated copy: strtod never reads past the L characters.
    char acText[256];
    std::memcpy(acText, &m_pbaMemblock[m_uiPos + 1], uiLength);
    acText[uiLength] = '\0';
    m_uiPos += 1 + uiLength;
    char* pcEnd = nullptr;
    {
        CNumericLocale clLocale;
        // Text that strtod stops inside is refused below: "12x" with length 3 ends the parse after
        // 2 characters.
        value = std::strtod(acText, &pcEnd);
    }
    // Finite, and small enough that "%f" writes it back within a length byte.
    return pcEnd == acText + uiLength && std::fabs(value) < 1e240;
}

// Has no bounds check of its own, so ReadNode tests the position before the call. Byte 0x35 gives
// 3, then 5, and only the second call moves on.
int CMVQuadLoad::ReadNibble()
{
    const unsigned char uc = m_pbaMemblock[m_uiPos];
    if (m_bHigh) {
        m_bHigh = false;
        return uc >> 4;
    }
    m_bHigh = true;
    ++m_uiPos;
    return uc & 0x0F;
}

CMVQuadNode* CMVQuadLoad::ReadTree()
{
    CMVQuadNode* pclNode = new CMVQuadNode;
    if (ReadNode(pclNode, CMVQuadTree::HEAD_BIT))
        return pclNode;
    delete pclNode;
    return nullptr;
}

// Nibbles 3, 0, 0 build a node with packed children 00 and 01. Halving high at each level bounds
// the recursion, however long the input is.
bool CMVQuadLoad::ReadNode(CMVQuadNode* node, quadUint high)
{
    if (m_uiPos >= m_uiSize)
        return false;
    const int n = ReadNibble();
    if (n == 0) {
        node->SetFull();
        return true;
    }
    if (high == 0)
        return false; // a single cell has no children
    for (int i = 0; i < 4; ++i) {
        if ((n & (1 << i)) == 0)
            continue;
        CMVQuadNode* pclChild = new CMVQuadNode;
        const bool bRead = ReadNode(pclChild, high >> 1);
        if (!bRead || pclChild->Undecided()) {
            delete pclChild; // the nodes read so far hang from node: its owner frees them
            return false;
        }
        node->SetChild((i & 2) != 0, (i & 1) != 0, pclChild);
    }
    assert(!node->Undecided());
    return true;
}
