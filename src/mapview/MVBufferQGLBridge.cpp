/*
 * Renders off screen through one CQGLBridge shared by the bridge buffers, then shows the image
 * read back from it. A frame gains the context, draws and flushes, and on finishing reads back,
 * releases the context and schedules a repaint. Since the source is shared, its size is the one
 * set by the buffer sized last.
 */
#include "mapview/MVBufferQGLBridge.h"

#include "mapview/MVBaseView.h"
#include "mapview/MVRendererGL.h"
#include "mapview/MVScene.h"
#include "mapview/QGLBridge.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

namespace {

CQGLBridge* g_pclSource = nullptr; // made by the first constructor, kept
bool g_bSkipReadBack = false;

const float AF_CLEAR[3] = {0.0f, 0.5f, 0.2f};

} // namespace

CMVBufferBase::SKindState& CMVBufferQGLBridge::rstKind()
{
    static SKindState* s_pst = new SKindState;
    return *s_pst;
}

CMVBufferQGLBridge::CMVBufferQGLBridge(QWidget* widget, bool skipReadBack)
    : CMVBufferBase(widget, "Using QGLBridge")
{
    rstKind();
    if (g_pclSource == nullptr)
        g_pclSource = new CQGLBridge(320, 180, false, false);
    CMVRendererGL::pclGetInstance();
    g_bSkipReadBack = skipReadBack;
    // Qt no longer erases the widget before a paint event, so Paint has to cover the area itself.
    widget->setAttribute(Qt::WA_OpaquePaintEvent);
}

CQGLBridge* CMVBufferQGLBridge::pclGetImageSource() { return g_pclSource; }

void CMVBufferQGLBridge::vRepaintClean() { m_pclWidget->update(); }

// A false answer makes the base drop the request before anything is drawn.
bool CMVBufferQGLBridge::bGainContext() { return g_pclSource->GainContext(); }

void CMVBufferQGLBridge::vRenderStep()
{
    TimeStuff::CStopWatch clWatch;
    m_pclScene->GetView()->Update();
    m_pclScene->PrepareDraw();
    CMVRendererGL* pclRenderer = CMVRendererGL::pclGetInstance();
    pclRenderer->PrepareForUpdate(AF_CLEAR);
    m_pclScene->SetRenderer(pclRenderer);
    m_pclScene->Draw();
    // Unbound already here, since the finish step no longer needs the scene's renderer.
    m_pclScene->SetRenderer(nullptr);
    pclRenderer->Flush();
    rstKind().dRenderTime += clWatch.dElapsed();
}

void CMVBufferQGLBridge::vFinishStep()
{
    TimeStuff::CStopWatch clWatch;
    CMVRendererGL::pclGetInstance()->CheckForErrors();
    if (!g_bSkipReadBack)
        g_pclSource->CreateImage();
    // Released only after the error check and the read-back, which both work on the current
    // context.
    g_pclSource->ReleaseContext();
    rstKind().dFlushTime += clWatch.dElapsed();
    vStatisticsStep(rstKind(), 2, true);
    m_pclWidget->update();
}

void CMVBufferQGLBridge::vSizeTarget(int width, int height, bool) { g_pclSource->Resize(width, height); }

void CMVBufferQGLBridge::Paint()
{
    QPainter clPainter(m_pclWidget);
    const QImage* pclImage = g_pclSource->GetImage();
    // Without an image the widget is filled black, as nothing else has painted its background.
    if (pclImage != nullptr)
        clPainter.drawImage(0, 0, *pclImage);
    else
        clPainter.fillRect(clPainter.viewport(), Qt::black);
}
