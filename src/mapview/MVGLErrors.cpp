/*
 * Turns numeric GL error codes into text and a fatal-or-not verdict, both from one table lookup.
 * Draining the queue prints each text and merges the verdicts into one report; the read-back check
 * puts the caller's place in front and ends the program on a fatal report.
 */
#include "mapview/MVGLErrors.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>

namespace MVGLErrors {

namespace {

struct SErrorRow {
    unsigned uiCode;
    const char* pcText;
    bool bFatal;
};

// GL_INVALID_ENUM .. GL_OUT_OF_MEMORY
const SErrorRow G_ASTERRORS[] = {
    {0x0500, "An unacceptable value is specified for an enumerated argument.", false},
    {0x0501, "A numeric argument is out of range.", false},
    {0x0502, "The specified operation is not allowed in the current state.", false},
    {0x0503, "This command would cause a stack overflow.", false},
    {0x0504, "This command would cause a stack underflow.", false},
    {0x0505, "There is not enough memory left to execute the command.", true},
};

const SErrorRow* pstFind(unsigned uiCode)
{
    for (const SErrorRow& st : G_ASTERRORS)
        if (st.uiCode == uiCode)
            return &st;
    return nullptr;
}

} // namespace

std::string strErrorText(unsigned uiCode)
{
    if (const SErrorRow* pst = pstFind(uiCode))
        return pst->pcText;
    char ac[48];
    // Code 1286 (0x0506) has no row and gives "Unknown Error (ErrNo. 1286)"; the longest int needs
    // 35 bytes with the terminator, so 48 suffice.
    std::snprintf(ac, sizeof ac, "Unknown Error (ErrNo. %d)", static_cast<int>(uiCode));
    return ac;
}

bool bIsFatal(unsigned uiCode)
{
    const SErrorRow* pst = pstFind(uiCode);
    // A missing row counts as fatal, so a code is tolerated only through a row with false.
    return pst == nullptr || pst->bFatal;
}

SReport stReportQueued(PFNGetError pfnGetError, const char* pcHeader)
{
    SReport stReport;
    for (unsigned uiCode = pfnGetError(); uiCode != 0; uiCode = pfnGetError()) {
        if (stReport.iLines == 0 && pcHeader != nullptr)
            std::fputs(pcHeader, stdout);
        std::printf("%s\r\n", strErrorText(uiCode).c_str());
        ++stReport.iLines;
        // Once set, the flag stays set, while later codes are still read and printed.
        stReport.bFatal = stReport.bFatal || bIsFatal(uiCode);
    }
    if (stReport.iLines > 0)
        std::fflush(stdout);
    return stReport;
}

void vCheckReadBack(PFNGetError pfnGetError, const char* pcFile, int iLine)
{
    char acHeader[256];
    std::snprintf(acHeader, sizeof acHeader, "Error(s) in (or before) %s (%d):\r\n", pcFile, iLine);
    if (stReportQueued(pfnGetError, acHeader).bFatal) {
        assert(0==1);
        // Under NDEBUG the assertion vanishes, and this call alone stops the program.
        std::abort();
    }
}

} // namespace MVGLErrors
