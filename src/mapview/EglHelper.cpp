/*
 * Owns the one EGL display, context and surface that the map plane is drawn with, as state shared
 * by all functions here. init has to succeed before the others are used, and release undoes it so
 * that init can run again. Board builds draw to a window surface; other builds use an off-screen
 * pbuffer, whose pixels swap copies into a buffer that aucPlane exposes.
 */
#include "mapview/EglHelper.h"

#include <EGL/eglext.h>
#include <GLES/gl.h>

#include <cassert>
#include <cstdio>

namespace EglHelper {

namespace {

EGLDisplay m_disp = EGL_NO_DISPLAY;
EGLSurface m_surface = EGL_NO_SURFACE;
EGLContext m_context = EGL_NO_CONTEXT;
std::vector<uint8_t> g_aucPlane;

void vError(const char* pcWhat, int iLine)
{
    // eglGetError also resets the stored error, so this has to run before any further EGL call.
    std::printf("%s:%d (%s) egl error 0x%x\n", pcWhat, iLine, __FILE__, static_cast<unsigned>(eglGetError()));
    std::fflush(stdout);
}

void vClearAndSwap()
{
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    swap();
}

EGLSurface surfCreatePlane(EGLConfig config)
{
#ifdef ORVANE_BOARD
    return eglCreateWindowSurface(m_disp, config, static_cast<EGLNativeWindowType>(0), nullptr);
#else
    const EGLint aiSurface[] = {EGL_WIDTH, I_PLANE_WIDTH, EGL_HEIGHT, I_PLANE_HEIGHT, EGL_NONE};
    return eglCreatePbufferSurface(m_disp, config, aiSurface);
#endif
}

} // namespace

EGLDisplay dpyPickDisplay()
{
#ifdef ORVANE_BOARD
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
#else
    // The extension's entry point has to be looked up at run time; without it the caller gets
    // EGL_NO_DISPLAY, which init reports as a failure.
    auto pfnGetPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (pfnGetPlatformDisplay == nullptr)
        return EGL_NO_DISPLAY;
    return pfnGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
#endif
}

// Returns 1 on success, 0 on failure and -1 when the context cannot be made current, so compare
// with 1: -1 also counts as true.
int init()
{
    assert(m_disp==((EGLDisplay)0));
    EGLDisplay disp = dpyPickDisplay();
    if (disp == EGL_NO_DISPLAY || !eglInitialize(disp, nullptr, nullptr)) {
        vError("init", __LINE__);
        return 0;
    }
    m_disp = disp;
    // The sizes are minimums. The surface type is named only for the pbuffer, because EGL asks for
    // window support by default.
    const EGLint aiConfig[] = {EGL_RED_SIZE, 5, EGL_GREEN_SIZE, 6, EGL_BLUE_SIZE, 5, EGL_ALPHA_SIZE, 0,
                               EGL_DEPTH_SIZE, 24,
#ifndef ORVANE_BOARD
                               EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
#endif
                               EGL_NONE};
    EGLConfig config = nullptr;
    EGLint iCount = 0;
    // The call can succeed with no matching configuration, hence the separate count check.
    if (!eglChooseConfig(m_disp, aiConfig, &config, 1, &iCount) || iCount != 1) {
        vError("init", __LINE__);
        return 0;
    }
    m_context = eglCreateContext(m_disp, config, EGL_NO_CONTEXT, nullptr);
    if (m_context == EGL_NO_CONTEXT) {
        vError("init", __LINE__);
        return 0;
    }
    m_surface = surfCreatePlane(config);
    if (m_surface == EGL_NO_SURFACE) {
        vError("init", __LINE__);
        return 0;
    }
    if (!makeCurrent()) {
        vError("init", __LINE__);
        return -1;
    }
#ifdef ORVANE_BOARD
    // A pbuffer has no swap interval; only the board's window surface paces.
    if (!eglSwapInterval(m_disp, 1)) {
        vError("init", __LINE__);
        return 0;
    }
#endif
    vClearAndSwap();
    return 1;
}

int release()
{
    assert(m_disp!=((EGLDisplay)0));
    std::printf("%s:%d (%s)\n", "release", __LINE__, __FILE__);
    // Clearing the plane needs the context current on this thread.
    if (!makeCurrent()) {
        vError("release", __LINE__);
        return -1;
    }
    vClearAndSwap(); // leaves the map plane empty
    // EGL puts off destroying a context or surface that is still current, so both are unbound
    // first.
    eglMakeCurrent(m_disp, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (!eglDestroyContext(m_disp, m_context)) {
        vError("release", __LINE__);
        return 0;
    }
    m_context = EGL_NO_CONTEXT;
    if (!eglDestroySurface(m_disp, m_surface)) {
        vError("release", __LINE__);
        return 0;
    }
    m_surface = EGL_NO_SURFACE;
    if (!eglTerminate(m_disp)) {
        vError("release", __LINE__);
        return 0;
    }
    // Reset last; init asserts that no display is held.
    m_disp = EGL_NO_DISPLAY;
    return 1;
}

int makeCurrent()
{
    assert(m_disp!=((EGLDisplay)0));
    return eglMakeCurrent(m_disp, m_surface, m_surface, m_context) ? 1 : 0;
}

int doneCurrent()
{
    assert(m_disp!=((EGLDisplay)0));
    // A context can be current on only one thread at a time, so this lets another thread take it.
    return eglMakeCurrent(m_disp, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT) ? 1 : 0;
}

int swap()
{
    assert(m_disp!=((EGLDisplay)0));
#ifndef ORVANE_BOARD
    // The plane's pixels as the display controller would scan them out.
    if (eglGetCurrentSurface(EGL_DRAW) == m_surface) {
        g_aucPlane.resize(static_cast<size_t>(I_PLANE_WIDTH) * I_PLANE_HEIGHT * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, I_PLANE_WIDTH, I_PLANE_HEIGHT, 0x80E1 /* GL_BGRA */, GL_UNSIGNED_BYTE, g_aucPlane.data());
    }
#endif
    return eglSwapBuffers(m_disp, m_surface) ? 1 : 0;
}

// Refers to the shared buffer, which the next copying swap overwrites; it stays empty in board
// builds.
const std::vector<uint8_t>& aucPlane() { return g_aucPlane; }

} // namespace EglHelper
