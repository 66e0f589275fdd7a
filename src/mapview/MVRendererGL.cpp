// The only file of the map view that includes the GL ES headers; it includes
// no Qt header (Qt's own GL headers would clash with them).
#include "mapview/MVRendererGL.h"

#include <GLES/gl.h>

#include <cassert>

namespace {

unsigned uiGLGetError() { return glGetError(); }

MVGLErrors::PFNGetError g_pfnGetError = &uiGLGetError;

} // namespace

CMVRendererGL* CMVRendererGL::pclGetInstance()
{
    static CMVRendererGL* s_pclInstance = nullptr;
    if (s_pclInstance == nullptr)
        s_pclInstance = new CMVRendererGL;
    return s_pclInstance;
}

void CMVRendererGL::SetErrorSource(MVGLErrors::PFNGetError pfnGetError)
{
    g_pfnGetError = pfnGetError != nullptr ? pfnGetError : &uiGLGetError;
}

void CMVRendererGL::LoadWorldMatrix(const float* mat)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(mat);
}

void CMVRendererGL::LoadWorldIdentity()
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void CMVRendererGL::LoadProjectionMatrix(const float* mat)
{
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(mat);
}

void CMVRendererGL::LoadProjectionIdentity()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
}

void CMVRendererGL::SetColor(const float* clr) { glColor4f(clr[0], clr[1], clr[2], 1.0f); }

void CMVRendererGL::SetLineWidth(float lineWidth) { glLineWidth(lineWidth); }

void CMVRendererGL::TranslateWorld(float x, float y)
{
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(x, y, 0.0f);
}

void CMVRendererGL::TranslateWorld(float x, float y, float z)
{
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(x, y, z);
}

void CMVRendererGL::ZRotateWorld(float degrees)
{
    glMatrixMode(GL_MODELVIEW);
    glRotatef(degrees, 0.0f, 0.0f, 1.0f);
}

void CMVRendererGL::SetXYVertexPointer(const float* vertices) { glVertexPointer(2, GL_FLOAT, 0, vertices); }

void CMVRendererGL::SetXYZVertexPointer(const float* vertices) { glVertexPointer(3, GL_FLOAT, 0, vertices); }

void CMVRendererGL::DrawTriangleFan(int start, int count) { glDrawArrays(GL_TRIANGLE_FAN, start, count); }

void CMVRendererGL::DrawTriangles(int start, int count) { glDrawArrays(GL_TRIANGLES, start, count); }

void CMVRendererGL::DrawTriangles(const uint8_t* indices, int count)
{
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_BYTE, indices);
}

void CMVRendererGL::DrawLineLoop(int start, int count) { glDrawArrays(GL_LINE_LOOP, start, count); }

void CMVRendererGL::DrawLineStrip(int start, int count) { glDrawArrays(GL_LINE_STRIP, start, count); }

void CMVRendererGL::DrawLines(int start, int count) { glDrawArrays(GL_LINES, start, count); }

bool CMVRendererGL::CheckForErrors()
{
    const MVGLErrors::SReport stReport = MVGLErrors::stReportQueued(g_pfnGetError);
    // Named so that a failed check reads "!assertion".
    const bool assertion = stReport.bFatal;
    assert(!assertion);
    (void)assertion;
    return stReport.iLines > 0;
}

void CMVRendererGL::PrepareForUpdate(const float* clearColour)
{
    glClearColor(clearColour[0], clearColour[1], clearColour[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glShadeModel(GL_FLAT);
    glDisable(GL_CULL_FACE);
    glEnableClientState(GL_VERTEX_ARRAY);
}

void CMVRendererGL::Flush() { glFlush(); }
