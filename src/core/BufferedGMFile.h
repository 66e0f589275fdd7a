// A keyed file written whole in one go (a job file's save): its lines
// collect in memory and reach the file in large writes, instead of one
// write() per line. Only for files that are created, written from start to
// end and closed; position and size queries see the bytes written so far,
// not the ones still held. A failed write is reported all the same: by the
// line whose buffering wrote the block, by vFlush, and by iClose.
#pragma once

#include "core/GMFile.h"

#include <string>

class CBufferedGMFile : public CGMFile {
public:
    // Bytes held before they are written.
    static constexpr size_t I_BLOCK = 1 << 20;

    CBufferedGMFile(const char* pcFileName, int iType);
    ~CBufferedGMFile() override;

    // 0, or 110 when a block could not be written (this line may be in it);
    // 113 on a file opened for reading, as unbuffered.
    int iPutString(const char* pcText, bool bNewLine) override;
    int iPutLine(const char* pcText, size_t uiLength) override;
    // Writes what is held, then closes; 110 when the write failed, else iClose's own result.
    int iClose() override;
    // Writes what is held; 0 or the first failed write's result.
    int iFlush();

private:
    int iHold(const char* pcText, size_t uiLength, bool bNewLine);

    std::string m_strHeld;
    int m_iFailure = I_RES_SUCCESS; // first failed block write
};
