/*
 * Holds the state common to the file classes, and deletes a file by name once it is closed.
 */
#include "core/FileBase.h"

#include <cstring>

CFileBase::CFileBase()
    : m_lLineStart(0), m_ulOpenSize(0), m_lMarkedPosition(0), m_iDescriptor(-1), m_eAccess(Read),
      m_bOverwrite(false)
{
    std::memset(m_acLineBuffer, 0, sizeof m_acLineBuffer);
}

CFileBase::~CFileBase() = default;

int CFileBase::iDelete()
{
    const int iClosed = iClose();
    // When closing fails, its code is returned and the file is left in place.
    if (iClosed != I_RES_SUCCESS)
        return iClosed;
    if (m_strFileName.empty() || Shims::DeleteFile(m_strFileName.c_str()) == 0)
        return I_RES_CANT_DELETE;
    return I_RES_SUCCESS;
}

// Clears only positions, size and line buffer; the name, descriptor and access mode keep their
// values.
void CFileBase::vResetState()
{
    m_lLineStart = 0;
    m_ulOpenSize = 0;
    m_lMarkedPosition = 0;
    std::memset(m_acLineBuffer, 0, sizeof m_acLineBuffer);
}

void CFileBase::vGetLocalTime(Shims::SYSTEMTIME* pstTime)
{
    Shims::GetLocalTime(pstTime);
}
