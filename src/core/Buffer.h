// Byte ring buffer between a serial port and a protocol reader.
#pragma once

class CBuffer {
public:
    // Holds at most iSizeOfBuffer - 1 bytes; 0 < iSizeOfBuffer < 30000.
    explicit CBuffer(int iSizeOfBuffer);
    ~CBuffer();
    CBuffer(const CBuffer&) = delete;
    CBuffer& operator=(const CBuffer&) = delete;

    // Empties the buffer and frees the storage.
    void vRelease();
    void vClear();

    int iGetCount() const;
    bool bIsEmpty() const;
    bool bIsFull() const;

    // Appends a byte; when the buffer is full the oldest byte is dropped.
    void vAddByte(unsigned char ucByte);
    // 0 and the oldest byte (consumed), 1 when empty.
    int iGetByte(unsigned char* pucByte);

    // 1 when found among the bytes held, else 0.
    int iContains(unsigned char ucByte) const;
    int iContainsSequence(const unsigned char* pucBytes, int iCount) const;

    // 0 and the byte at that offset from the oldest (or at that storage index),
    // 1 when the position holds no byte. Nothing is consumed.
    int iPeekAt(int iOffset, unsigned char* pucByte) const;
    int iPeekAtIndex(int iIndex, unsigned char* pucByte) const;

    // Copies up to iCount bytes from the oldest on, without consuming them and
    // skipping zero bytes; pcText needs iCount + 1 bytes.
    void vGetSample(char* pcText, int iCount) const;

    // 0 empty, 1 only printable bytes, CR and LF, 2 anything else.
    int iGetDataType() const;

    // Drops bytes until ucByte is the next one: 0; 1 when the buffer ran empty.
    int iSkipTo(unsigned char ucByte);

    // Consumes bytes into pcText up to and including cTerm (a zero terminator
    // is not stored): 0. Stops after iMax - 1 bytes or when the buffer runs
    // empty: 1. The text is always terminated, except that an empty buffer
    // leaves it untouched.
    int iGetUntil(char* pcText, unsigned char ucTerm, int iMax);
    // As iGetUntil, but the text is handed out only when the terminator was
    // found; otherwise the bytes taken are dropped and the answer is 1.
    int iGetUntilCopy(char* pcText, unsigned char ucTerm, int iMax);

private:
    void vCheck() const;
    int iAdvance(int iIndex) const { return (iIndex + 1 == iMaxPointerVal) ? 0 : iIndex + 1; }
    unsigned char ucTake();

    unsigned char* aucBuffer;
    int iMaxPointerVal;
    int iRXHead;
    int iRXTail;
};
