/*
 * Draws through the GL renderer on the EglHelper context and shows the result by swapping. The
 * render step leaves the context current and the renderer bound to the scene; the finish step
 * swaps, unbinds both and counts the frame. The timing state is one object for all buffers of this
 * kind.
 */
#include "mapview/MVBufferQGL.h"

#include "mapview/EglHelper.h"
#include "mapview/MVBaseView.h"
#include "mapview/MVRendererGL.h"
#include "mapview/MVScene.h"

#include <GLES/gl.h>

#include <QPalette>
#include <QWidget>

namespace {

const float AF_CLEAR[3] = {0.0f, 0.5f, 0.2f};

// 16.16 fixed point.
GLfixed xFixed(int i) { return static_cast<GLfixed>(i * 65536); }

} // namespace

CMVBufferBase::SKindState& CMVBufferQGL::rstKind()
{
    static SKindState* s_pst = new SKindState;
    return *s_pst;
}

CMVBufferQGL::CMVBufferQGL(QWidget* widget) : CMVBufferBase(widget, "Using VarrowFb")
{
    // Called for its side effect: the first call creates the state and so starts its stopwatch.
    rstKind();
    CMVRendererGL::pclGetInstance();
    QPalette clPalette = widget->palette();
    clPalette.setBrush(QPalette::All, QPalette::Window, QBrush(QColor(8, 4, 8)));
    widget->setPalette(clPalette);
    widget->setAutoFillBackground(true);
    widget->setBackgroundRole(QPalette::Window);
}

void CMVBufferQGL::vRenderStep()
{
    TimeStuff::CStopWatch clWatch;
    EglHelper::makeCurrent();
    m_pclScene->GetView()->Update();
    m_pclScene->PrepareDraw();
    CMVRendererGL* pclRenderer = CMVRendererGL::pclGetInstance();
    pclRenderer->PrepareForUpdate(AF_CLEAR);
    m_pclScene->SetRenderer(pclRenderer);
    m_pclScene->Draw(); // the renderer stays bound until the frame is finished
    rstKind().dRenderTime += clWatch.dElapsed();
}

void CMVBufferQGL::vFinishStep()
{
    TimeStuff::CStopWatch clWatch;
    EglHelper::swap();
    // Only the swap counts as flush time; the error check and the unbinding come after the
    // reading.
    rstKind().dFlushTime += clWatch.dElapsed();
    m_pclScene->SetRenderer(nullptr);
    CMVRendererGL::pclGetInstance()->CheckForErrors();
    EglHelper::doneCurrent();
    vStatisticsStep(rstKind(), 1, true);
}

// Also on a resize: a GL viewport kept from the first bind would leave a
// larger widget partly undrawn.
void CMVBufferQGL::vSizeTarget(int width, int height, bool)
{
    EglHelper::makeCurrent();
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel with y = 0 at the bottom edge. A width of 320 is passed as 320 * 65536
    // = 20971520.
    glOrthox(0, xFixed(width), 0, xFixed(height), xFixed(-1), xFixed(1));
    EglHelper::doneCurrent();
}
