// The EGL display, window surface and context of the framebuffer map view:
// the map plane that CMVBufferQGL draws into. Process-wide; initialised and
// released once by the console's start-up and shut-down.
//
// Off the board the "window surface" is a pbuffer of the largest screen
// variant (800 x 600) standing for the map plane; swap keeps its pixels
// (plane below) so tests can read them. The planes are not composed here.
#pragma once

#include <EGL/egl.h>

#include <cstdint>
#include <vector>

namespace EglHelper {

// The one place that picks the display: eglGetDisplay(EGL_DEFAULT_DISPLAY) on
// the board, Mesa's surfaceless platform on the host (no display server).
// Not initialised; EGL_NO_DISPLAY when the platform is missing.
EGLDisplay dpyPickDisplay();

// 1 on success (colour and depth cleared, swapped once, context current);
// 0 when an EGL call failed, -1 when the context could not be made current.
// Initialising twice stops the program.
int init();
// 1 on success; -1 when the surface cannot be made current (all kept),
// 0 when destroying a handle failed.
int release();
// The EGL results (1 success, 0 failure); each asserts an initialised display.
int makeCurrent();
int doneCurrent();
int swap();

// Off the board: size of the map plane, and its pixels as of the last swap
// (BGRA bytes, rows bottom-up as GL reads them; empty before the first).
constexpr int I_PLANE_WIDTH = 800;
constexpr int I_PLANE_HEIGHT = 600;
const std::vector<uint8_t>& aucPlane();

} // namespace EglHelper
