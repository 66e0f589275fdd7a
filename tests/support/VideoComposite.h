// Test helper: the screen a driver sees on the board, composed from a grab
// of the console's graphics plane and what the console asked of the video
// front end (boardsim's properties). Inside the overlay window, while the
// overlay is on, a pixel of the graphics that equals the colour key exactly
// shows the camera picture: here a test pattern of its own (colour bars, a
// grid and one marked top-left corner, so that a flip or a mirror shows).
// Everywhere else the graphics show at the recorded global alpha over the
// picture (or over black outside the window).
//
//   TestSupport::SVideoState st = TestSupport::stVideoState();   // boardsim's
//   QImage cl = TestSupport::clComposite(pclView->grab().toImage(), st);
#pragma once

#include "BoardRecord.h"

#include <QColor>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <sstream>
#include <string>

namespace TestSupport {

struct SVideoState {
    bool bOverlayOn = false;
    QRect clWindow;      // screen pixels the picture covers
    int iAlpha = 255;    // of the graphics plane, 0..255
    int iKey = -1;       // 0xRRGGBB, -1: no key
    bool bMirror = false; // left-right (the capture's horizontal flip)
    bool bFlip = false;   // upside down
};

inline int iSimInt(const std::string& strName, int iDefault)
{
    try {
        return std::stoi(strSimProperty(strName));
    } catch (...) {
        return iDefault;
    }
}

// What boardsim holds now. In processor mode (vidproc.status bit 0) the
// processor keys with its own key over the screen width it was given; else
// the capture overlay's window, the framebuffer's alpha and key.
inline SVideoState stVideoState()
{
    SVideoState st;
    st.bMirror = iSimInt("video.hflip", 0) != 0;
    st.bFlip = iSimInt("video.vflip", 0) != 0;
    if ((iSimInt("vidproc.status", 0) & 1) != 0) {
        const int iWidth = iSimInt("vidproc.overlay", 0);
        st.bOverlayOn = iWidth > 0;
        st.clWindow = QRect(0, 0, iWidth, iWidth * 3 / 4);
        st.iKey = iSimInt("vidproc.key", -1);
        return st;
    }
    st.bOverlayOn = iSimInt("video.overlay", 0) != 0;
    std::istringstream clIn(strSimProperty("video.window"));
    int x = 0, y = 0, w = 0, h = 0;
    clIn >> x >> y >> w >> h;
    st.clWindow = QRect(x, y, w, h);
    st.iAlpha = iSimInt("fb.alpha", 255);
    st.iKey = iSimInt("fb.key", -1);
    return st;
}

// The camera's test pattern at (u, v) of a w x h picture, before any flip:
// eight colour bars, a black grid every eighth of the picture and a
// magenta block in the top-left corner.
inline QRgb uiTestPattern(int u, int v, int w, int h)
{
    static const QRgb AUI_BARS[8] = {0xFFFFFFFF, 0xFFFFFF00, 0xFF00FFFF, 0xFF00FF00,
                                     0xFFFF00FF, 0xFFFF0000, 0xFF0000FF, 0xFF202020};
    if (u < w / 6 && v < h / 6)
        return 0xFFFF00FF;
    if ((w >= 8 && u % (w / 8) == 0) || (h >= 8 && v % (h / 8) == 0))
        return 0xFF000000;
    return AUI_BARS[std::min(7, u * 8 / std::max(1, w))];
}

inline QImage clComposite(const QImage& clGraphics, const SVideoState& st)
{
    QImage cl = clGraphics.convertToFormat(QImage::Format_RGB32);
    const QRgb uiKey = st.iKey < 0 ? 0 : (0xFF000000u | static_cast<QRgb>(st.iKey));
    for (int y = 0; y < cl.height(); ++y) {
        QRgb* puiRow = reinterpret_cast<QRgb*>(cl.scanLine(y));
        for (int x = 0; x < cl.width(); ++x) {
            QRgb uiVideo = 0xFF000000;
            const bool bInWindow = st.bOverlayOn && st.clWindow.contains(x, y);
            if (bInWindow) {
                int u = x - st.clWindow.x(), v = y - st.clWindow.y();
                if (st.bMirror)
                    u = st.clWindow.width() - 1 - u;
                if (st.bFlip)
                    v = st.clWindow.height() - 1 - v;
                uiVideo = uiTestPattern(u, v, st.clWindow.width(), st.clWindow.height());
            }
            const QRgb uiGraphics = puiRow[x] | 0xFF000000u;
            if (bInWindow && st.iKey >= 0 && uiGraphics == uiKey) {
                puiRow[x] = uiVideo;
                continue;
            }
            const int a = std::clamp(st.iAlpha, 0, 255);
            auto iMix = [a](int g, int v) { return (g * a + v * (255 - a)) / 255; };
            puiRow[x] = qRgb(iMix(qRed(uiGraphics), qRed(uiVideo)), iMix(qGreen(uiGraphics), qGreen(uiVideo)),
                             iMix(qBlue(uiGraphics), qBlue(uiVideo)));
        }
    }
    return cl;
}

// Pixels of the graphics that show the picture (the key colour inside the window).
inline long lKeyedPixels(const QImage& clGraphics, const SVideoState& st)
{
    const QImage cl = clGraphics.convertToFormat(QImage::Format_RGB32);
    const QRgb uiKey = 0xFF000000u | static_cast<QRgb>(st.iKey);
    long l = 0;
    for (int y = 0; y < cl.height(); ++y)
        for (int x = 0; x < cl.width(); ++x)
            if (st.bOverlayOn && st.iKey >= 0 && st.clWindow.contains(x, y) && (cl.pixel(x, y) | 0xFF000000u) == uiKey)
                ++l;
    return l;
}

} // namespace TestSupport
