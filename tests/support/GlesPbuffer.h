// A test-only OpenGL ES 1.1 context on an EGL pixel buffer, on the program's
// display (Mesa's surfaceless platform here, no display server). The context
// is current after construction; clReadImage reads the pixels back into a
// QImage.
//
// The buffer is 8 bits per channel, so colours compare exactly with the
// QPainter renderer's RGB32 pictures. Read-back rows arrive bottom-up: a view
// drawn with its vertical flip on gives an upright picture.
//
// This header includes the GL ES headers; include no header of Qt's OpenGL
// classes beside it (QImage and QPainter are fine).
#pragma once

#include "mapview/EglHelper.h"

#include <EGL/egl.h>
#include <GLES/gl.h>

#include <QImage>

#include <string>

namespace TestSupport {

class CGlesPbuffer {
public:
    CGlesPbuffer(int iWidth, int iHeight)
    {
        m_display = dpyGetDisplay();
        if (m_display == EGL_NO_DISPLAY) {
            m_strError = "no surfaceless EGL display";
            return;
        }
        const EGLint aiConfig[] = {EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                   EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT,
                                   EGL_NONE};
        EGLint iCount = 0;
        if (!eglChooseConfig(m_display, aiConfig, &m_config, 1, &iCount) || iCount != 1) {
            m_strError = "no ES 1 pbuffer config";
            return;
        }
        eglBindAPI(EGL_OPENGL_ES_API);
        const EGLint aiContext[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
        m_context = eglCreateContext(m_display, m_config, EGL_NO_CONTEXT, aiContext);
        if (m_context == EGL_NO_CONTEXT) {
            m_strError = "no ES 1 context";
            return;
        }
        vResize(iWidth, iHeight);
    }
    ~CGlesPbuffer()
    {
        if (m_display == EGL_NO_DISPLAY)
            return;
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (m_surface != EGL_NO_SURFACE)
            eglDestroySurface(m_display, m_surface);
        if (m_context != EGL_NO_CONTEXT)
            eglDestroyContext(m_display, m_context);
    }
    CGlesPbuffer(const CGlesPbuffer&) = delete;
    CGlesPbuffer& operator=(const CGlesPbuffer&) = delete;

    // Empty when the context is usable and current.
    const std::string& strError() const { return m_strError; }
    bool bValid() const { return m_strError.empty(); }
    int iWidth() const { return m_iWidth; }
    int iHeight() const { return m_iHeight; }

    // A new surface of the size (the context stays), made current with the
    // viewport over all of it.
    void vResize(int iWidth, int iHeight)
    {
        if (m_context == EGL_NO_CONTEXT)
            return;
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (m_surface != EGL_NO_SURFACE)
            eglDestroySurface(m_display, m_surface);
        const EGLint aiSurface[] = {EGL_WIDTH, iWidth, EGL_HEIGHT, iHeight, EGL_NONE};
        m_surface = eglCreatePbufferSurface(m_display, m_config, aiSurface);
        if (m_surface == EGL_NO_SURFACE) {
            m_strError = "no pbuffer surface";
            return;
        }
        m_iWidth = iWidth;
        m_iHeight = iHeight;
        if (!bMakeCurrent())
            return;
        glViewport(0, 0, iWidth, iHeight);
    }

    bool bMakeCurrent()
    {
        if (!eglMakeCurrent(m_display, m_surface, m_surface, m_context)) {
            m_strError = "eglMakeCurrent failed";
            return false;
        }
        return true;
    }

    // "OpenGL ES-CM 1.1 Mesa ..." on this machine.
    static std::string strGLString(GLenum eName)
    {
        const GLubyte* puc = glGetString(eName);
        return puc != nullptr ? reinterpret_cast<const char*>(puc) : "";
    }

    // glFinish, then the pixels as BGRA bytes (GL_BGRA, 0x80E1) straight into
    // an RGB32 image, rows bottom-up as GL gives them.
    QImage clReadImage() const
    {
        QImage clImage(m_iWidth, m_iHeight, QImage::Format_RGB32);
        glFinish();
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, m_iWidth, m_iHeight, I_GL_BGRA, GL_UNSIGNED_BYTE, clImage.bits());
        return clImage;
    }

    static constexpr GLenum I_GL_BGRA = 0x80E1;

private:
    // The program's display, initialised again for every buffer: an image
    // source of the program may have terminated it meanwhile.
    static EGLDisplay dpyGetDisplay()
    {
        const EGLDisplay display = EglHelper::dpyPickDisplay();
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
            return EGL_NO_DISPLAY;
        return display;
    }

    EGLDisplay m_display = EGL_NO_DISPLAY;
    EGLConfig m_config = nullptr;
    EGLContext m_context = EGL_NO_CONTEXT;
    EGLSurface m_surface = EGL_NO_SURFACE;
    int m_iWidth = 0, m_iHeight = 0;
    std::string m_strError;
};

} // namespace TestSupport
