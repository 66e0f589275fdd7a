/*
 * Writes the header and then streams the trees through a 16-byte buffer that WriteNibble fills and
 * Save flushes at the end. Write errors only set a flag while the walk goes on, and Save reports
 * them once after closing. The number text and the node order must match what CMVQuadLoad reads
 * back.
 */
#include "mapview/MVQuadSave.h"

#include "core/NumericLocale.h"

#include <cassert>

int CMVQuadSave::Save(const char* fileName, double originX, double originY, const CMVQuadTree* primaryTree,
                      const CMVQuadTree* secondaryTree)
{
    assert(fileName != nullptr);
    assert(primaryTree != nullptr);
    m_pstFile = std::fopen(fileName, "wb");
    if (m_pstFile == nullptr) {
        std::printf("File wouldn't open (%s)\n", fileName);
        return -1;
    }
    m_bFailed = false;
    const CMVQuadNode* pclSecondary = secondaryTree != nullptr ? secondaryTree->GetRoot() : nullptr;
    // A secondary tree without a primary one still gives kind 0.
    const unsigned char aucHead[2] = {0x01, static_cast<unsigned char>(
                                                primaryTree->GetRoot() == nullptr ? 0 : (pclSecondary == nullptr ? 1 : 2))};
    WriteBytes(aucHead, 2);
    if (aucHead[1] != 0) {
        const CMVQuadAABB* pclBox = primaryTree->GetAABB();
        WriteNumber(originX);
        WriteNumber(originY);
        WriteNumber(pclBox->m_fMinX);
        WriteNumber(pclBox->m_fMinY);
        WriteNumber(pclBox->m_fMaxX);
        WriteNumber(pclBox->m_fMaxY);
        m_iBytes = 0;
        m_bHigh = true;
        WriteNode(primaryTree->GetRoot());
        if (pclSecondary != nullptr)
            WriteNode(pclSecondary);
        // After an odd count the last byte is not yet included in m_iBytes, so one more goes out;
        // the shift in WriteNibble has already left its low half 0.
        WriteBytes(m_aucBuffer, static_cast<size_t>(m_iBytes + (m_bHigh ? 0 : 1)));
    }
    // fclose flushes buffered data, so a full disk may show up only here.
    if (std::fclose(m_pstFile) != 0)
        m_bFailed = true;
    m_pstFile = nullptr;
    return m_bFailed ? -2 : 0;
}

void CMVQuadSave::WriteBytes(const unsigned char* bytes, size_t count)
{
    if (count > 0 && std::fwrite(bytes, 1, count, m_pstFile) != count)
        m_bFailed = true;
}

void CMVQuadSave::WriteNibble(quadByte nibble)
{
    if (m_bHigh) {
        m_aucBuffer[m_iBytes] = static_cast<unsigned char>(nibble << 4);
        m_bHigh = false;
        return;
    }
    m_aucBuffer[m_iBytes] = static_cast<unsigned char>(m_aucBuffer[m_iBytes] | nibble);
    m_bHigh = true;
    if (++m_iBytes == 16) {
        WriteBytes(m_aucBuffer, 16);
        m_iBytes = 0;
    }
}

void CMVQuadSave::WriteNumber(double value)
{
    char acText[512];
    int iLength;
    {
        CNumericLocale clLocale;
        iLength = std::snprintf(acText, sizeof acText, "%f", value);
    }
    // 2e240 takes 248 characters and fits; 2e300 takes 308 and is refused.
    if (iLength < 0 || iLength > 255) {
        m_bFailed = true; // the length byte cannot hold it
        return;
    }
    const unsigned char ucLength = static_cast<unsigned char>(iLength);
    WriteBytes(&ucLength, 1);
    WriteBytes(reinterpret_cast<const unsigned char*>(acText), static_cast<size_t>(iLength));
}

// A packed node (0x10) gives nibble 0 and ends the branch; 0x13 gives nibble 3, followed by
// children 00 and 01.
void CMVQuadSave::WriteNode(const CMVQuadNode* node)
{
    assert(node != nullptr);
    assert(!node->Undecided());
    const quadByte state = node->bState();
    WriteNibble(state & 0x0F);
    const CMVQuadNode* apcl[4] = {node->pclChild00(), node->pclChild01(), node->pclChild10(), node->pclChild11()};
    for (int i = 0; i < 4; ++i) {
        assert(((state & (1 << i)) != 0) == (apcl[i] != nullptr));
        if (apcl[i] != nullptr)
            WriteNode(apcl[i]);
    }
}
