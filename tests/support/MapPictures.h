// Pictures of a map scene drawn twice, through the GL renderer into a GL ES
// pbuffer and through the QPainter renderer into a QImage, the way the render
// buffers do it (the view's update, PrepareDraw, the frame start with the
// field colour, the draw pass), and their comparison.
//
//   TestSupport::CGlesPbuffer clPbuffer(640, 480);
//   const QImage clGL = TestSupport::clDrawWithGL(clPbuffer, clScene, clView, 640, 480);
//   const QImage clQt = TestSupport::clDrawWithQt(clScene, clView, 640, 480);
//   QImage clDiff;
//   const auto st = TestSupport::stComparePictures(clGL, clQt, 2, &clDiff);
//   TestSupport::bWritePictures("running-640x480", clGL, clQt, clDiff);
//
// GL draws with the view's vertical flip on (the read-back arrives bottom-up),
// QPainter without it, so both pictures come out upright.
#pragma once

#include "GlesPbuffer.h"

#include "mapview/MVBaseView.h"
#include "mapview/MVRendererGL.h"
#include "mapview/MVRendererQt.h"
#include "mapview/MVScene.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace TestSupport {

// The colour the render buffers clear to.
inline const float* pfFieldColour()
{
    static const float s_af[3] = {0.0f, 0.5f, 0.2f};
    return s_af;
}

// The draw pass of a render, with the renderer bound around it.
inline void vRenderScene(CMVScene& clScene, CMVBaseView& clView, IMVBaseRenderer* pclRenderer)
{
    clView.Update();
    clScene.PrepareDraw();
    clScene.SetRenderer(pclRenderer);
    clScene.Draw();
    clScene.SetRenderer(nullptr);
}

// Binds the view (when it is not yet), sizes the viewport, sets the flip
// flag and recomputes every matrix.
inline void vPrepareView(CMVScene& clScene, CMVBaseView& clView, int iWidth, int iHeight, bool bFlipY)
{
    clScene.vSetView(&clView);
    clScene.SetViewportSize(iWidth, iHeight);
    clView.SetFlipY(bFlipY);
    clView.InvalidateAll();
}

inline QImage clDrawWithQt(CMVScene& clScene, CMVBaseView& clView, int iWidth, int iHeight)
{
    vPrepareView(clScene, clView, iWidth, iHeight, false);
    QImage clImage(iWidth, iHeight, QImage::Format_RGB32);
    const float* pf = pfFieldColour();
    clImage.fill(QColor::fromRgbF(pf[0], pf[1], pf[2]));
    QPainter clPainter(&clImage);
    CMVRendererQt* pclRenderer = CMVRendererQt::pclGetInstance();
    pclRenderer->PrepareForUpdate(&clPainter, static_cast<float>(iWidth), static_cast<float>(iHeight));
    vRenderScene(clScene, clView, pclRenderer);
    pclRenderer->CheckForErrors();
    pclRenderer->EndUpdate();
    return clImage;
}

inline QImage clDrawWithGL(CGlesPbuffer& clPbuffer, CMVScene& clScene, CMVBaseView& clView, int iWidth,
                           int iHeight)
{
    if (clPbuffer.iWidth() != iWidth || clPbuffer.iHeight() != iHeight)
        clPbuffer.vResize(iWidth, iHeight);
    clPbuffer.bMakeCurrent();
    vPrepareView(clScene, clView, iWidth, iHeight, true);
    CMVRendererGL* pclRenderer = CMVRendererGL::pclGetInstance();
    pclRenderer->PrepareForUpdate(pfFieldColour());
    vRenderScene(clScene, clView, pclRenderer);
    pclRenderer->Flush();
    pclRenderer->CheckForErrors();
    return clPbuffer.clReadImage();
}

// The upright picture's pixel of a scene point, through the view's current
// view-projection matrix; false behind the eye.
inline bool bScenePixel(const CMVBaseView& clView, float x, float y, float z, int* piX, int* piY)
{
    const float* M = clView.GetViewProjectionMatrix();
    const double cx = M[0] * x + M[4] * y + M[8] * z + M[12];
    const double cy = M[1] * x + M[5] * y + M[9] * z + M[13];
    const double cw = M[3] * x + M[7] * y + M[11] * z + M[15];
    if (!(cw > 0.0))
        return false;
    // A flipped projection is drawn upside down and read back bottom-up.
    const double Y = clView.GetFlipY() ? -cy / cw : cy / cw;
    *piX = static_cast<int>(std::floor((cx / cw + 1.0) * 0.5 * clView.GetWidth()));
    *piY = static_cast<int>(std::floor((1.0 - Y) * 0.5 * clView.GetHeight()));
    return true;
}

struct SPictureDiff {
    int iDiffering = 0;
    int iTotal = 0;
    double dShare() const { return iTotal > 0 ? static_cast<double>(iDiffering) / iTotal : 1.0; }
};

// Pixels differ where a channel differs by more than iTolerance. The
// difference image shows the first picture faded to grey, with every
// differing pixel in magenta.
inline SPictureDiff stComparePictures(const QImage& clA, const QImage& clB, int iTolerance, QImage* pclDiff)
{
    SPictureDiff st;
    if (clA.size() != clB.size())
        return st;
    const QImage a = clA.convertToFormat(QImage::Format_RGB32), b = clB.convertToFormat(QImage::Format_RGB32);
    if (pclDiff != nullptr)
        *pclDiff = QImage(a.size(), QImage::Format_RGB32);
    st.iTotal = a.width() * a.height();
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int iDelta = std::max({std::abs(qRed(pa[x]) - qRed(pb[x])), std::abs(qGreen(pa[x]) - qGreen(pb[x])),
                                         std::abs(qBlue(pa[x]) - qBlue(pb[x]))});
            const bool bDiffers = iDelta > iTolerance;
            st.iDiffering += bDiffers;
            if (pclDiff != nullptr) {
                const int iGrey = 64 + qGray(pa[x]) / 4;
                pclDiff->setPixel(x, y, bDiffers ? qRgb(255, 0, 255) : qRgb(iGrey, iGrey, iGrey));
            }
        }
    }
    return st;
}

// The folder of the map pictures under the build tree, created on demand.
inline std::string strPictureFolder()
{
    const char* pc = std::getenv("ORVANE_BINARY_DIR");
    const std::string str = std::string(pc != nullptr ? pc : ".") + "/tests/mapview/shots";
    QDir().mkpath(QString::fromStdString(str));
    return str;
}

// <folder>/<name>-gl.png, -qt.png and -diff.png; false when one could not be written.
inline bool bWritePictures(const std::string& strName, const QImage& clGL, const QImage& clQt,
                           const QImage& clDiff)
{
    const std::string strBase = strPictureFolder() + "/" + strName;
    return clGL.save(QString::fromStdString(strBase + "-gl.png")) &&
           clQt.save(QString::fromStdString(strBase + "-qt.png")) &&
           clDiff.save(QString::fromStdString(strBase + "-diff.png"));
}

} // namespace TestSupport
