/*
 * Draws off screen through EGL and hands the pixels out as a QImage. The constructor opens the
 * display, picks a config and leaves surface, pixel store and image to Resize, which rebuilds them
 * together with the context for each new size. Drawing and CreateImage need the context to be
 * current: Resize makes it so after a rebuild, GainContext at other times. The image is only a
 * view of the pixel store, so the two are replaced together.
 */
#include "mapview/QGLBridge.h"

#include "mapview/EglHelper.h"
#include "mapview/MVGLErrors.h"

#include <GLES/gl.h>

#include <QImage>

#include <cassert>
#include <cstdio>
#include <cstring>

namespace {

// Returns string literals, so there is nothing to free, and an unlisted code still yields a text
// for the printf in vFail.
const char* pcEglErrorText(EGLint iCode)
{
    switch (iCode) {
    case EGL_SUCCESS: return "The last function succeeded without error.";
    case EGL_NOT_INITIALIZED: return "EGL is not initialized, or could not be initialized, for the specified EGL display connection.";
    case EGL_BAD_ACCESS: return "EGL cannot access a requested resource (for example a context is bound in another thread).";
    case EGL_BAD_ALLOC: return "EGL failed to allocate resources for the requested operation.";
    case EGL_BAD_ATTRIBUTE: return "An unrecognized attribute or attribute value was passed in the attribute list.";
    case EGL_BAD_CONFIG: return "An EGLConfig argument does not name a valid EGL frame buffer configuration.";
    case EGL_BAD_CONTEXT: return "An EGLContext argument does not name a valid EGL rendering context.";
    case EGL_BAD_CURRENT_SURFACE: return "The current surface of the calling thread is a window, pixel buffer or pixmap that is no longer valid.";
    case EGL_BAD_DISPLAY: return "An EGLDisplay argument does not name a valid EGL display connection.";
    case EGL_BAD_MATCH: return "Arguments are inconsistent (for example, a valid context requires buffers not supplied by a valid surface).";
    case EGL_BAD_NATIVE_PIXMAP: return "A NativePixmapType argument does not refer to a valid native pixmap.";
    case EGL_BAD_NATIVE_WINDOW: return "A NativeWindowType argument does not refer to a valid native window.";
    case EGL_BAD_PARAMETER: return "One or more argument values are invalid.";
    case EGL_BAD_SURFACE: return "An EGLSurface argument does not name a valid surface (window, pixel buffer or pixmap) configured for GL rendering.";
    case EGL_CONTEXT_LOST: return "A power management event has occurred. The application must destroy all contexts and reinitialise OpenGL ES state and objects to continue rendering.";
    default: return "Unknown error.";
    }
}

// Writes the failed condition and the EGL error, then stops.
[[noreturn]] void vFail(int iLine, const char* pcCondition)
{
    // Read once and before anything else, because eglGetError resets the stored error.
    const EGLint iCode = eglGetError();
    std::printf("Error in %s (%d): Failed(%s)\r\n", __FILE__, iLine, pcCondition);
    std::printf("(0x%04X) %s\r\n", static_cast<unsigned>(iCode), pcEglErrorText(iCode));
    // std::abort does not flush stdio buffers, so the message could be lost without this.
    std::fflush(stdout);
    // Stops here in builds with assertions; with NDEBUG the abort below ends the program, so the
    // function never returns in either case.
    assert(0==1);
    std::abort();
}

// A macro rather than a function, so that __LINE__ names the line of the failed check; the
// do-while makes it a single statement, also after an if without braces.
#define QGLB_CHECK(cond, text) \
    do {                       \
        if (!(cond))           \
            vFail(__LINE__, text); \
    } while (0)

unsigned uiGLGetError() { return glGetError(); }

} // namespace

std::vector<EGLint> CQGLBridge::aiConfigAttributes(bool trueColour, bool noDepth)
{
    // EGL treats these sizes as minimums, so a 5/6/5 request may be answered with a deeper config.
    const EGLint iRed = trueColour ? 8 : 5, iGreen = trueColour ? 8 : 6, iBlue = trueColour ? 8 : 5;
    const EGLint iAlpha = trueColour ? 8 : 0;
    return {EGL_RED_SIZE,   iRed,   EGL_GREEN_SIZE,   iGreen,          EGL_BLUE_SIZE, iBlue, EGL_ALPHA_SIZE, iAlpha,
            EGL_DEPTH_SIZE, noDepth ? 0 : 24, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_NONE};
}

CQGLBridge::CQGLBridge(int width, int height, bool trueColour, bool noDepth)
    : m_bTrueColour(trueColour), m_bNoDepth(noDepth)
{
    const std::vector<EGLint> aiConfig = aiConfigAttributes(m_bTrueColour, m_bNoDepth);
    m_eglDisplay = EglHelper::dpyPickDisplay();
    QGLB_CHECK(m_eglDisplay != EGL_NO_DISPLAY, "m_eglDisplay!=EGL_NO_DISPLAY");
    bool isOk = eglInitialize(m_eglDisplay, nullptr, nullptr) == EGL_TRUE;
    QGLB_CHECK(isOk, "isOk");
    EGLint num_configs = 0;
    isOk = eglChooseConfig(m_eglDisplay, aiConfig.data(), &m_eglConfig, 1, &num_configs) == EGL_TRUE;
    QGLB_CHECK(isOk, "isOk");
    // The call above also succeeds when no config matches; only the count tells.
    assert(num_configs==1);
    vCreateContext();
    Resize(width, height);
}

CQGLBridge::~CQGLBridge()
{
    // Unbound first, because EGL puts off destroying a context or surface that is still current.
    ReleaseContext();
    bool isOk = eglDestroyContext(m_eglDisplay, m_eglContext) == EGL_TRUE;
    QGLB_CHECK(isOk, "isOk");
    isOk = eglDestroySurface(m_eglDisplay, m_eglSurface) == EGL_TRUE;
    QGLB_CHECK(isOk, "isOk");
    isOk = eglTerminate(m_eglDisplay) == EGL_TRUE;
    QGLB_CHECK(isOk, "isOk");
    delete m_pclImage;
    delete[] m_pucPixels;
}

void CQGLBridge::vCreateContext()
{
    m_eglContext = eglCreateContext(m_eglDisplay, m_eglConfig, EGL_NO_CONTEXT, nullptr);
    QGLB_CHECK(m_eglContext != EGL_NO_CONTEXT, "m_eglContext!=EGL_NO_CONTEXT");
}

void CQGLBridge::Resize(int width, int height)
{
    // This return does not make the context current; a caller that needs it calls GainContext.
    if (width == m_iWidth && height == m_iHeight)
        return;
    assert(width>0);
    assert(height>0);
    m_iWidth = width;
    m_iHeight = height;
    // The image goes before the pixel store it points into. Pointers from earlier CreateImage or
    // GetImage calls are invalid from here on.
    delete m_pclImage;
    m_pclImage = nullptr;
    delete[] m_pucPixels;
    // Widened before multiplying so that the product is not computed in int; 800 x 480 takes
    // 1,536,000 bytes.
    const size_t uiBytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    m_pucPixels = new unsigned char[uiBytes];
    std::memset(m_pucPixels, 0, uiBytes);
    // On the call from the constructor there is a context but no surface yet, so each is tested on
    // its own.
    if (m_eglSurface != EGL_NO_SURFACE || m_eglContext != EGL_NO_CONTEXT) {
        ReleaseContext();
        if (m_eglSurface != EGL_NO_SURFACE)
            eglDestroySurface(m_eglDisplay, m_eglSurface);
        if (m_eglContext != EGL_NO_CONTEXT)
            eglDestroyContext(m_eglDisplay, m_eglContext);
        // m_eglContext needs no reset, as vCreateContext overwrites it next.
        m_eglSurface = EGL_NO_SURFACE;
    }
    vCreateContext();
    const EGLint aiSurface[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    m_eglSurface = eglCreatePbufferSurface(m_eglDisplay, m_eglConfig, aiSurface);
    QGLB_CHECK(m_eglSurface != EGL_NO_SURFACE, "m_eglSurface!=EGL_NO_SURFACE");
    GainContext();
    // QImage uses the store without copying it. A row of width * 4 bytes already meets the 32-bit
    // line alignment that this constructor expects.
    m_pclImage = new QImage(m_pucPixels, width, height, QImage::Format_RGB32);
}

// Refills the same store on each call and returns the same image until the next resize, so a
// picture to be kept needs a deep copy. The bridge keeps ownership of the image.
QImage* CQGLBridge::CreateImage()
{
    glFlush();
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, m_iWidth, m_iHeight, 0x80E1 /* GL_BGRA */, GL_UNSIGNED_BYTE, m_pucPixels);
    MVGLErrors::vCheckReadBack(&uiGLGetError, __FILE__, __LINE__);
    return m_pclImage;
}

bool CQGLBridge::GainContext()
{
    // One surface serves for drawing and reading, so glReadPixels fetches what was just drawn. A
    // failure ends the program, so the result is always true.
    const bool isOk = eglMakeCurrent(m_eglDisplay, m_eglSurface, m_eglSurface, m_eglContext) == EGL_TRUE;
    QGLB_CHECK(isOk, "isOk");
    return true;
}

void CQGLBridge::ReleaseContext()
{
    // Unbinds whichever context is current on the calling thread, even one that belongs to another
    // bridge.
    const bool isOk = eglMakeCurrent(m_eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT) == EGL_TRUE;
    QGLB_CHECK(isOk, "isOk");
}
