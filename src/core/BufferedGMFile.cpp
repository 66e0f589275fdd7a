/*
 * Gathers text lines in one string and passes them to the base file in large blocks. Both line
 * writers go through iHold, which calls iFlush once I_BLOCK bytes are held; closing and
 * destruction flush the rest. The first write failure is kept, and every later flush returns it
 * even if its own write succeeds.
 */
#include "core/BufferedGMFile.h"

#include "core/Define.h"

#include <cstring>

CBufferedGMFile::CBufferedGMFile(const char* pcFileName, int iType) : CGMFile(pcFileName, iType)
{
    // At most I_BLOCK - 1 held bytes meet a line of up to 349 bytes plus CR LF, so appending never
    // has to reallocate.
    m_strHeld.reserve(I_BLOCK + 2 * CDefine::I_MAXLENGTH);
}

// The flush has to run here, while m_strHeld still exists; the base destructor could no longer
// reach it.
CBufferedGMFile::~CBufferedGMFile()
{
    (void)iFlush();
}

int CBufferedGMFile::iPutString(const char* pcText, bool bNewLine)
{
    return iHold(pcText, std::strlen(pcText), bNewLine);
}

int CBufferedGMFile::iPutLine(const char* pcText, size_t uiLength)
{
    return iHold(pcText, uiLength, true);
}

int CBufferedGMFile::iHold(const char* pcText, size_t uiLength, bool bNewLine)
{
    // What the line writer refuses or asserts on goes to it unchanged.
    if (!bIsOpen() || m_eAccess == Read || uiLength >= static_cast<size_t>(CDefine::I_MAXLENGTH))
        return CGMFile::iPutString(pcText, bNewLine);
    m_strHeld.append(pcText, uiLength);
    if (bNewLine)
        m_strHeld.append("\r\n", 2);
    if (m_strHeld.size() >= I_BLOCK)
        return iFlush();
    return I_RES_SUCCESS;
}

int CBufferedGMFile::iFlush()
{
    if (!m_strHeld.empty() && bIsOpen()) {
        size_t uiWritten = 0;
        if (iWrite(m_strHeld.data(), 1, m_strHeld.size(), &uiWritten) != I_RES_SUCCESS ||
            uiWritten != m_strHeld.size()) {
            if (m_iFailure == I_RES_SUCCESS)
                m_iFailure = I_RES_WRITE_FAILED;
        }
        // The block is dropped after a failed write too, so a later flush cannot write part of it
        // twice.
        m_strHeld.clear();
    }
    return m_iFailure;
}

int CBufferedGMFile::iClose()
{
    const int iFlushed = iFlush();
    const int iClosed = CGMFile::iClose();
    return iFlushed != I_RES_SUCCESS ? iFlushed : iClosed;
}
