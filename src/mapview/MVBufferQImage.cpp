/*
 * Draws the scene with QPainter into one image shared by the software buffers, and the widget's
 * paint event copies that image to the screen. The whole frame is completed in the render step, so
 * the finish step only counts it. Sizing replaces the image, which is why the image is looked up
 * afresh at each use instead of being kept.
 */
#include "mapview/MVBufferQImage.h"

#include "mapview/MVBaseView.h"
#include "mapview/MVRendererQt.h"
#include "mapview/MVScene.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QWidget>

namespace {

// The frame image and the fill colour of the software buffers; made by the
// first constructor and kept for the life of the process.
struct SFrame {
    QImage* pclImage = new QImage(320, 180, QImage::Format_RGB32);
    QRgb uiFill = QColor::fromRgbF(0.0, 0.5, 0.2).rgb();
};

SFrame& rstFrame()
{
    static SFrame* s_pst = new SFrame;
    return *s_pst;
}

} // namespace

CMVBufferBase::SKindState& CMVBufferQImage::rstKind()
{
    static SKindState* s_pst = new SKindState;
    return *s_pst;
}

CMVBufferQImage::CMVBufferQImage(QWidget* widget) : CMVBufferBase(widget, "Using QImage Buffer")
{
    rstKind();
    rstFrame();
    CMVRendererQt::pclGetInstance();
    widget->setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage* CMVBufferQImage::pclGetFrameImage() { return rstFrame().pclImage; }

void CMVBufferQImage::vRepaintClean() { m_pclWidget->update(); }

void CMVBufferQImage::vRenderStep()
{
    TimeStuff::CStopWatch clWatch;
    QImage& rclImage = *rstFrame().pclImage;
    // The image still holds the last frame, so it is filled before the scene is drawn over it.
    rclImage.fill(rstFrame().uiFill);
    QPainter clPainter(&rclImage);
    m_pclScene->GetView()->Update();
    m_pclScene->PrepareDraw();
    CMVRendererQt* pclRenderer = CMVRendererQt::pclGetInstance();
    pclRenderer->PrepareForUpdate(&clPainter, static_cast<float>(rclImage.width()), static_cast<float>(rclImage.height()));
    m_pclScene->SetRenderer(pclRenderer);
    m_pclScene->Draw();
    m_pclScene->SetRenderer(nullptr);
    pclRenderer->CheckForErrors();
    pclRenderer->EndUpdate();
    // The painter is closed while the image surely exists; a later resize may delete the image.
    clPainter.end();
    m_pclWidget->update();
    rstKind().dRenderTime += clWatch.dElapsed();
}

// There is no flush in this kind of buffer, so the flush time is published as 0.
void CMVBufferQImage::vFinishStep() { vStatisticsStep(rstKind(), 3, false); }

void CMVBufferQImage::vSizeTarget(int width, int height, bool)
{
    SFrame& rst = rstFrame();
    // An unchanged size keeps the image and the frame in it. A new image has undefined pixels
    // until the next render step fills it.
    if (rst.pclImage != nullptr && !rst.pclImage->isNull() && rst.pclImage->size() == QSize(width, height))
        return;
    delete rst.pclImage;
    rst.pclImage = new QImage(width, height, QImage::Format_RGB32);
}

void CMVBufferQImage::Paint()
{
    QPainter clPainter(m_pclWidget);
    const QImage* pclImage = rstFrame().pclImage;
    // A widget of zero width or height gives a null image, which is painted as black.
    if (pclImage != nullptr && !pclImage->isNull())
        clPainter.drawImage(0, 0, *pclImage);
    else
        clPainter.fillRect(clPainter.viewport(), Qt::black);
}
