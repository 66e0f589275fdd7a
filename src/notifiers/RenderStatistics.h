// The map view's render statistics: one process-wide record that the render
// buffer in use overwrites when it closes a measuring period (about every
// 10 s), and that the GPS notifier's statistics line reads. All 0 until the
// map view publishes them.
#pragma once

struct SRenderStatistics {
    int iBufferKind = 0;      // 0 none, 1 Varrow framebuffer, 2 OpenGL framebuffer, 3 Qt framebuffer
    int iFrames = 0;          // frames finished in the period
    double dPeriod = 0.0;     // length of the period, seconds
    double dRenderTime = 0.0; // mean seconds per frame drawing the scene
    double dFlushTime = 0.0;  // mean seconds per frame swapping or reading back
};

inline SRenderStatistics& rstRenderStatistics()
{
    static SRenderStatistics s_st;
    return s_st;
}
