// The image source on Qt's pixel buffer (QGLPixelBuffer): an off-screen GL
// target with its own context, whose picture QGLPixelBuffer::toImage
// fetches upright. No render buffer of the console creates it; it needs a
// GL-capable Qt platform (an X server here).
//
// This header includes no Qt OpenGL header, so files that include the GL ES
// headers can include it.
#pragma once

#include "mapview/QGLImageBuffer.h"

class QGLFormat;
class QGLPixelBuffer;

class CQGLPixelBuffer : public IQGLImageBuffer {
public:
    // trueColour: 8/8/8/8 instead of 5/6/5/0; depth: a 24-bit depth buffer
    // instead of none (the opposite sense of CQGLBridge's last argument).
    CQGLPixelBuffer(int width, int height, bool trueColour, bool depth);
    ~CQGLPixelBuffer() override;
    CQGLPixelBuffer(const CQGLPixelBuffer&) = delete;
    CQGLPixelBuffer& operator=(const CQGLPixelBuffer&) = delete;

    // Nothing when a pixel buffer of the size exists; otherwise a new one
    // (the image goes with the old one), made current.
    void Resize(int width, int height) override;
    // The pixel buffer's size; 0 without one.
    int GetWidth() override;
    int GetHeight() override;
    QImage* CreateImage() override;
    QImage* GetImage() override { return m_pclImage; }
    // False without a pixel buffer or when Qt could not make a valid one.
    bool GainContext() override;
    void ReleaseContext() override;

    // The format asked for.
    static QGLFormat clFormat(bool trueColour, bool depth);
    QGLPixelBuffer* GetPixelBuffer() const { return m_pclPixelBuffer; }

private:
    QGLPixelBuffer* m_pclPixelBuffer = nullptr; // owned
    QImage* m_pclImage = nullptr;               // owned
    bool m_bTrueColour;
    bool m_bDepth;
};
