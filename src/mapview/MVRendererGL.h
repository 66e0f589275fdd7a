// The OpenGL ES 1.x renderer: each operation is one or two calls of the
// fixed-function GL on the current context (float entry points, client-side
// vertex arrays). Its one state is the colour: SetColor keeps it, and every
// draw hands it to the GL as a colour array of the vertices drawn. It is
// usable only while a render buffer has made its GL context current, on the
// GUI thread.
#pragma once

#include "mapview/MVBaseRenderer.h"
#include "mapview/MVGLErrors.h"

class CMVRendererGL : public IMVBaseRenderer {
public:
    // The one renderer of the process, shared by the GL render buffers;
    // created on first use and never deleted.
    static CMVRendererGL* pclGetInstance();

    // Every world operation selects GL_MODELVIEW and every projection
    // operation GL_PROJECTION itself, so they mix in any order.
    void LoadWorldMatrix(const float* mat) override;
    void LoadWorldIdentity() override;
    void LoadProjectionMatrix(const float* mat) override;
    void LoadProjectionIdentity() override;
    void SetColor(const float* clr) override;
    void SetLineWidth(float lineWidth) override;
    void TranslateWorld(float x, float y) override;
    void TranslateWorld(float x, float y, float z) override;
    void ZRotateWorld(float degrees) override;
    void SetXYVertexPointer(const float* vertices) override;
    void SetXYZVertexPointer(const float* vertices) override;
    void DrawTriangleFan(int start, int count) override;
    void DrawTriangles(int start, int count) override;
    void DrawTriangles(const uint8_t* indices, int count) override;
    void DrawLineLoop(int start, int count) override;
    void DrawLineStrip(int start, int count) override;
    void DrawLines(int start, int count) override;
    // Drains the GL error queue, one line per code on the standard output.
    // Stops the program after the lines when one was out of memory or
    // unrecognised; otherwise true when it wrote a line.
    bool CheckForErrors() override;

    // Start of a frame on the current context: clears the colour buffer to
    // the opaque RGB clear colour, flat shading, no culling, vertex arrays on.
    // No depth test: later primitives paint over earlier ones.
    void PrepareForUpdate(const float* clearColour);
    // glFlush, before the pixels are read back.
    void Flush();

    // The queue CheckForErrors reads: glGetError unless a test sets another
    // (null restores glGetError).
    static void SetErrorSource(MVGLErrors::PFNGetError pfnGetError);
};
