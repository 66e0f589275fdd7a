// The only file of the map view that includes the GL ES headers; it includes
// no Qt header (Qt's own GL headers would clash with them).
#include "mapview/MVRendererGL.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cassert>
#include <vector>

namespace {

unsigned uiGLGetError() { return glGetError(); }

MVGLErrors::PFNGetError g_pfnGetError = &uiGLGetError;

// The colour goes to the GL as a colour array, not as the current colour:
// Mesa's software rasteriser finishes the whole queued frame at every change
// of the current colour (about 0.3 ms each here), and the coverage recall
// changes it between neighbouring cells.
struct SColours {
    float afColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<float> afArray; // four per vertex
};

SColours& rstColours()
{
    static SColours* s_pst = new SColours;
    return *s_pst;
}

// Vertices [start, end) of the next draw get the current colour.
void vColourVertices(int start, int end)
{
    SColours& rst = rstColours();
    if (start < 0 || end <= start)
        return;
    const size_t uiEnd = 4 * static_cast<size_t>(end);
    if (rst.afArray.size() < uiEnd)
        rst.afArray.resize(uiEnd);
    for (size_t i = 4 * static_cast<size_t>(start); i < uiEnd; i += 4)
        std::copy(rst.afColour, rst.afColour + 4, rst.afArray.begin() + static_cast<long>(i));
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_FLOAT, 0, rst.afArray.data());
}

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

void CMVRendererGL::SetColor(const float* clr)
{
    float* af = rstColours().afColour;
    af[0] = clr[0];
    af[1] = clr[1];
    af[2] = clr[2];
    af[3] = 1.0f;
}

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

void CMVRendererGL::DrawTriangleFan(int start, int count)
{
    vColourVertices(start, start + count);
    glDrawArrays(GL_TRIANGLE_FAN, start, count);
}

void CMVRendererGL::DrawTriangles(int start, int count)
{
    vColourVertices(start, start + count);
    glDrawArrays(GL_TRIANGLES, start, count);
}

void CMVRendererGL::DrawTriangles(const uint8_t* indices, int count)
{
    if (count > 0)
        vColourVertices(0, 1 + *std::max_element(indices, indices + count));
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_BYTE, indices);
}

void CMVRendererGL::DrawLineLoop(int start, int count)
{
    vColourVertices(start, start + count);
    glDrawArrays(GL_LINE_LOOP, start, count);
}

void CMVRendererGL::DrawLineStrip(int start, int count)
{
    vColourVertices(start, start + count);
    glDrawArrays(GL_LINE_STRIP, start, count);
}

void CMVRendererGL::DrawLines(int start, int count)
{
    vColourVertices(start, start + count);
    glDrawArrays(GL_LINES, start, count);
}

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
