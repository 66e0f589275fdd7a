/*
 * Keeps the latest bytes of a stream in a ring: vAddByte writes at iRXHead, and reads take from
 * iRXTail, the oldest byte. Equal indices mean empty, so one slot stays unused and a size of 10
 * holds 9 bytes. The peek, search and sample methods leave the tail alone, while iGetByte, iSkipTo
 * and the iGetUntil pair consume what they pass.
 */
#include "core/Buffer.h"

#include <cassert>
#include <cstring>
#include <new>
#include <vector>

CBuffer::CBuffer(int iSizeOfBuffer)
    : aucBuffer(nullptr), iMaxPointerVal(iSizeOfBuffer), iRXHead(0), iRXTail(0)
{
    assert(iSizeOfBuffer > 0);
    assert(iSizeOfBuffer < 30000);
    aucBuffer = new (std::nothrow) unsigned char[iSizeOfBuffer + 2]();
    assert(aucBuffer);
}

CBuffer::~CBuffer()
{
    vRelease();
}

// Adding bytes after this trips the assert in vAddByte, as the storage is not allocated again.
void CBuffer::vRelease()
{
    iRXHead = 0;
    iRXTail = 0;
    delete[] aucBuffer;
    aucBuffer = nullptr;
}

void CBuffer::vCheck() const
{
    assert(iRXHead >= 0);
    assert(iRXHead < iMaxPointerVal);
    assert(iRXTail >= 0);
    assert(iRXTail < iMaxPointerVal);
}

void CBuffer::vClear()
{
    iRXHead = 0;
    iRXTail = 0;
    if (aucBuffer != nullptr)
        aucBuffer[0] = 0;
}

int CBuffer::iGetCount() const
{
    vCheck();
    // Negative once the head has wrapped: with size 10, head 2 and tail 8, -6 + 10 gives 4 bytes
    // held.
    const int iCount = iRXHead - iRXTail;
    return iCount < 0 ? iCount + iMaxPointerVal : iCount;
}

bool CBuffer::bIsEmpty() const
{
    return iGetCount() == 0;
}

bool CBuffer::bIsFull() const
{
    return iGetCount() == iMaxPointerVal - 1;
}

void CBuffer::vAddByte(unsigned char ucByte)
{
    vCheck();
    assert(aucBuffer);
    aucBuffer[iRXHead] = ucByte;
    iRXHead = iAdvance(iRXHead);
    // The ring was full, so the oldest byte is given up for the new one.
    if (iRXHead == iRXTail)
        iRXTail = iAdvance(iRXTail);
}

// Does not check for an empty ring; callers must do so first.
unsigned char CBuffer::ucTake()
{
    const unsigned char ucByte = aucBuffer[iRXTail];
    iRXTail = iAdvance(iRXTail);
    return ucByte;
}

int CBuffer::iGetByte(unsigned char* pucByte)
{
    if (bIsEmpty())
        return 1;
    *pucByte = ucTake();
    return 0;
}

int CBuffer::iContains(unsigned char ucByte) const
{
    vCheck();
    for (int i = iRXTail; i != iRXHead; i = iAdvance(i)) {
        if (aucBuffer[i] == ucByte)
            return 1;
    }
    return 0;
}

int CBuffer::iContainsSequence(const unsigned char* pucBytes, int iCount) const
{
    const int iHeld = iGetCount();
    if (iCount <= 0 || iCount > iHeld)
        return 0;
    for (int iStart = 0; iStart + iCount <= iHeld; ++iStart) {
        int iMatched = 0;
        unsigned char ucByte = 0;
        while (iMatched < iCount && iPeekAt(iStart + iMatched, &ucByte) == 0 && ucByte == pucBytes[iMatched])
            ++iMatched;
        if (iMatched == iCount)
            return 1;
    }
    return 0;
}

int CBuffer::iPeekAt(int iOffset, unsigned char* pucByte) const
{
    if (iOffset < 0 || iOffset >= iGetCount())
        return 1;
    int iIndex = iRXTail + iOffset;
    // One subtraction is enough, since both the tail and the offset are below iMaxPointerVal.
    if (iIndex >= iMaxPointerVal)
        iIndex -= iMaxPointerVal;
    *pucByte = aucBuffer[iIndex];
    return 0;
}

int CBuffer::iPeekAtIndex(int iIndex, unsigned char* pucByte) const
{
    vCheck();
    if (iIndex >= iMaxPointerVal)
        iIndex -= iMaxPointerVal;
    if (iIndex < 0 || iIndex >= iMaxPointerVal)
        return 1;
    // Turns a slot index into a distance from the tail, so slots holding no current data answer 1.
    // With size 10, tail 8 and head 2, index 11 wraps to 1 and gives offset 3, the newest byte.
    int iOffset = iIndex - iRXTail;
    if (iOffset < 0)
        iOffset += iMaxPointerVal;
    return iPeekAt(iOffset, pucByte);
}

// Zero bytes are skipped and not counted. pcText needs room for iCount characters and the
// terminator.
void CBuffer::vGetSample(char* pcText, int iCount) const
{
    vCheck();
    int iCopied = 0;
    for (int i = iRXTail; i != iRXHead && iCopied < iCount; i = iAdvance(i)) {
        if (aucBuffer[i] != 0)
            pcText[iCopied++] = static_cast<char>(aucBuffer[i]);
    }
    pcText[iCopied] = '\0';
}

// 0 for an empty ring, 1 for printable ASCII with CR and LF, 2 once any other byte occurs, a tab
// included.
int CBuffer::iGetDataType() const
{
    if (bIsEmpty())
        return 0;
    for (int i = iRXTail; i != iRXHead; i = iAdvance(i)) {
        const unsigned char ucByte = aucBuffer[i];
        if ((ucByte < 0x20 || ucByte > 0x7E) && ucByte != '\r' && ucByte != '\n')
            return 2;
    }
    return 1;
}

// The byte found stays in the ring as the next to be read; if it is absent, the ring ends up
// empty.
int CBuffer::iSkipTo(unsigned char ucByte)
{
    while (!bIsEmpty()) {
        if (aucBuffer[iRXTail] == ucByte)
            return 0;
        iRXTail = iAdvance(iRXTail);
    }
    return 1;
}

// iMax includes the terminator, so 5 takes at most 4 bytes. ucTerm is stored too unless it is 0.
// On a result of 1 the bytes taken are gone from the ring but stand in pcText.
int CBuffer::iGetUntil(char* pcText, unsigned char ucTerm, int iMax)
{
    if (bIsEmpty() || iMax < 1)
        return 1;
    int iTaken = 0;
    int iResult = 1;
    while (iTaken < iMax - 1 && !bIsEmpty()) {
        const unsigned char ucByte = ucTake();
        if (ucByte == ucTerm) {
            if (ucTerm != 0)
                pcText[iTaken++] = static_cast<char>(ucByte);
            iResult = 0;
            break;
        }
        pcText[iTaken++] = static_cast<char>(ucByte);
    }
    pcText[iTaken] = '\0';
    return iResult;
}

// Leaves pcText untouched on failure, though the bytes are still consumed. The copy ends at the
// first zero byte.
int CBuffer::iGetUntilCopy(char* pcText, unsigned char ucTerm, int iMax)
{
    if (bIsEmpty() || iMax < 1)
        return 1;
    std::vector<char> clTemp(static_cast<size_t>(iMax) + 1);
    if (iGetUntil(clTemp.data(), ucTerm, iMax) != 0)
        return 1;
    std::memcpy(pcText, clTemp.data(), std::strlen(clTemp.data()) + 1);
    return 0;
}
