// The pbuffer image source of CMVBufferQGLBridge: an EGL pbuffer with its own
// context, read back with glReadPixels into a pixel store that an RGB32
// QImage wraps (BGRA bytes, so no conversion). Rows arrive bottom-up; the
// view flips its projection to get an upright picture.
//
// EGL failures are fatal: the failed condition and the EGL error are
// written, then the program stops.
#pragma once

#include "mapview/QGLImageBuffer.h"

#include <EGL/egl.h>

#include <vector>

class CQGLBridge : public IQGLImageBuffer {
public:
    // trueColour: 8/8/8/8 instead of 5/6/5/0; noDepth: no depth buffer
    // instead of 24 bits.
    CQGLBridge(int width, int height, bool trueColour, bool noDepth);
    ~CQGLBridge() override;
    CQGLBridge(const CQGLBridge&) = delete;
    CQGLBridge& operator=(const CQGLBridge&) = delete;

    // Nothing when the size is unchanged; otherwise a new zeroed pixel store,
    // context and pbuffer of the size, made current.
    void Resize(int width, int height) override;
    int GetWidth() override { return m_iWidth; }
    int GetHeight() override { return m_iHeight; }
    QImage* CreateImage() override;
    QImage* GetImage() override { return m_pclImage; }
    bool GainContext() override;
    void ReleaseContext() override;

    // The config attributes asked for (EGL_NONE-terminated).
    static std::vector<EGLint> aiConfigAttributes(bool trueColour, bool noDepth);
    EGLContext GetContext() const { return m_eglContext; }
    EGLSurface GetSurface() const { return m_eglSurface; }

private:
    void vCreateContext();

    EGLDisplay m_eglDisplay = EGL_NO_DISPLAY;
    EGLContext m_eglContext = EGL_NO_CONTEXT;
    EGLSurface m_eglSurface = EGL_NO_SURFACE;
    EGLConfig m_eglConfig = nullptr;
    int m_iWidth = 0;
    int m_iHeight = 0;
    unsigned char* m_pucPixels = nullptr; // owned, width x height x 4
    QImage* m_pclImage = nullptr;         // owned, wraps m_pucPixels
    bool m_bTrueColour;
    bool m_bNoDepth;
};
