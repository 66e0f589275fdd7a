// The report of queued OpenGL ES errors: one fixed text per code, written to
// the standard output. Shared by the GL renderer's error check and the
// off-screen image buffers' read-back. Codes are plain numbers here, so this
// header needs no GL header.
#pragma once

#include <string>

namespace MVGLErrors {

// Source of the queued codes, glGetError in the program; 0 is GL_NO_ERROR.
using PFNGetError = unsigned (*)();

struct SReport {
    int iLines = 0;      // lines written
    bool bFatal = false; // an out-of-memory or unrecognised code was among them
};

// The line's text without its line end: "Unknown Error (ErrNo. <code>)" for
// a code outside the table.
std::string strErrorText(unsigned uiCode);
// Out of memory and unrecognised codes end the program; the others are tolerated.
bool bIsFatal(unsigned uiCode);

// Reads codes until the queue is empty and writes one line (text, CR, LF) per
// code, preceded by pcHeader (written as it stands) when there is at least
// one. The output is flushed, so the lines survive a following abort.
SReport stReportQueued(PFNGetError pfnGetError, const char* pcHeader = nullptr);

// The check of an image buffer's read-back: the report under the header
// "Error(s) in (or before) <file> (<line>):" of the caller; a fatal code
// stops the program with the assertion "0==1".
void vCheckReadBack(PFNGetError pfnGetError, const char* pcFile, int iLine);

} // namespace MVGLErrors
