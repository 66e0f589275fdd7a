/*
 * Routes shapelib's file access through a stick folder and counts what fails. A CHookScope makes
 * itself the active scope; pOpen takes the folder and the failure state from it and wraps the
 * descriptor in an SFile, which the other file hooks use without asking the scope again. A file
 * can therefore be written or closed in a later scope without a folder, and its failures still
 * reach the state it was opened with.
 */
#include "jobs/ShapeHooks.h"

#include "devices/DebugOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace SowvanShape {

namespace {

// One pointer for the whole program, not one for each thread, so scopes on different threads must
// not overlap.
const CHookScope* s_pclScope = nullptr;

// One open file: stdio over the descriptor the folder gave.
struct SFile {
    FILE* pstFile;
    std::string strName;
    // Not owned: the state has to live until the file is closed.
    CIoState* pclState;
};

SFile* pstFileOf(SAFile pFile) { return reinterpret_cast<SFile*>(pFile); }

void vFailure(SFile* pst, const char* pcWhat)
{
    // Read first, because building the message may change errno. A value of 0 means no reason is
    // known and leaves it out.
    const int iErrno = errno;
    pst->pclState->vFailed(pst->strName + ": " + pcWhat + (iErrno != 0 ? std::string(": ") + std::strerror(iErrno) : ""));
}

SAFile pOpen(const char* pcName, const char* pcAccess)
{
    const CHookScope* pclScope = CHookScope::pclActive();
    if (pclScope == nullptr || pclScope->pclFolder() == nullptr)
        return nullptr;
    // Looks for single characters, so "r+b" and "rb+" both mean update, wherever the plus stands.
    const bool bCreate = std::strchr(pcAccess, 'w') != nullptr;
    const bool bUpdate = std::strchr(pcAccess, '+') != nullptr;
    const StickFolder::CStickFolder& rclFolder = *pclScope->pclFolder();
    const int iFd = bCreate ? rclFolder.iCreateFile(pcName) : rclFolder.iOpenFile(pcName, bUpdate ? O_RDWR : O_RDONLY);
    if (iFd < 0) {
        if (bCreate)
            DebugOutput::clConsoleStream() << "$PVLT,DBG,Shapefile " << pcName << " not created: " << std::strerror(errno)
                                           << std::endl;
        return nullptr;
    }
    FILE* pstFile = ::fdopen(iFd, bCreate ? "w" : (bUpdate ? "r+" : "r"));
    if (pstFile == nullptr) {
        ::close(iFd);
        return nullptr;
    }
    // shapelib holds this pointer as its file handle, and iClose deletes it.
    return reinterpret_cast<SAFile>(new SFile{pstFile, pcName, &pclScope->rclState()});
}

SAOffset uiRead(void* p, SAOffset uiSize, SAOffset uiCount, SAFile pFile)
{
    return std::fread(p, uiSize, uiCount, pstFileOf(pFile)->pstFile);
}

SAOffset uiWrite(void* p, SAOffset uiSize, SAOffset uiCount, SAFile pFile)
{
    SFile* pst = pstFileOf(pFile);
    // Cleared so that a short write which sets no errno is not reported with the reason of an
    // older error.
    errno = 0;
    const size_t uiDone = std::fwrite(p, uiSize, uiCount, pst->pstFile);
    if (uiDone < uiCount)
        vFailure(pst, "write failed");
    return uiDone;
}

SAOffset uiSeek(SAFile pFile, SAOffset uiOffset, int iWhence)
{
    return ::fseeko(pstFileOf(pFile)->pstFile, static_cast<off_t>(uiOffset), iWhence) == 0 ? 0 : static_cast<SAOffset>(-1);
}

SAOffset uiTell(SAFile pFile) { return static_cast<SAOffset>(::ftello(pstFileOf(pFile)->pstFile)); }

int iFlush(SAFile pFile)
{
    SFile* pst = pstFileOf(pFile);
    errno = 0;
    const int iResult = std::fflush(pst->pstFile);
    if (iResult != 0)
        vFailure(pst, "flush failed");
    return iResult;
}

int iClose(SAFile pFile)
{
    SFile* pst = pstFileOf(pFile);
    errno = 0;
    // Closing writes out what stdio still buffers, so a full disk may show only here. The stream
    // is gone even on failure, so the SFile is deleted in both cases.
    const int iResult = std::fclose(pst->pstFile);
    if (iResult != 0)
        vFailure(pst, "close failed");
    delete pst;
    return iResult;
}

int iRemove(const char* pcName)
{
    const CHookScope* pclScope = CHookScope::pclActive();
    if (pclScope == nullptr || pclScope->pclFolder() == nullptr || !pclScope->bMayRemove())
        return -1;
    return pclScope->pclFolder()->bRemove(pcName) ? 0 : -1;
}

void vError(const char* pcMessage)
{
    // Inside a scope the message counts as a failure of that layer; outside there is no layer to
    // charge, so it is only printed.
    if (CHookScope::pclActive() != nullptr)
        CHookScope::pclActive()->rclState().vFailed(std::string("shapelib: ") + pcMessage);
    else
        DebugOutput::clConsoleStream() << "$PVLT,DBG,shapelib: " << pcMessage << std::endl;
}

// strtod in the C locale (the scope holds it).
double dAtof(const char* pcText) { return std::strtod(pcText, nullptr); }

} // namespace

std::string strLayerFileName(const std::string& strBaseName, const char* pcExtension)
{
    const bool bDot = !strBaseName.empty() && strBaseName.back() == '.';
    return strBaseName + (bDot ? "" : ".") + pcExtension;
}

void CIoState::vFailed(const std::string& strWhat)
{
    ++m_iFailures;
    DebugOutput::clConsoleStream() << "$PVLT,DBG,Shapefile " << strWhat << std::endl;
}

SAHooks* pstHooks()
{
    static SAHooks s_stHooks = [] {
        SAHooks st;
        // Fills in shapelib's defaults first, so that hooks not replaced below remain usable.
        SASetupDefaultHooks(&st);
        st.FOpen = pOpen;
        st.FRead = uiRead;
        st.FWrite = uiWrite;
        st.FSeek = uiSeek;
        st.FTell = uiTell;
        st.FFlush = iFlush;
        st.FClose = iClose;
        st.Remove = iRemove;
        st.Error = vError;
        st.Atof = dAtof;
        return st;
    }();
    return &s_stHooks;
}

// Remembers the scope active until now before the body replaces it. Scopes can thus nest, and must
// end in reverse order, as local variables do.
CHookScope::CHookScope(CIoState& rclState, const StickFolder::CStickFolder* pclFolder, bool bMayRemove)
    : m_rclState(rclState), m_pclFolder(pclFolder), m_bMayRemove(bMayRemove), m_pclPrevious(s_pclScope)
{
    s_pclScope = this;
}

CHookScope::~CHookScope() { s_pclScope = m_pclPrevious; }

const CHookScope* CHookScope::pclActive() { return s_pclScope; }

} // namespace SowvanShape
