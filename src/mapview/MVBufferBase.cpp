/*
 * Splits each frame into a draw step and a finish step, with the render delay in between. A
 * request draws at once and starts the timer; the timeout finishes the frame and, if more requests
 * came meanwhile, asks once more. Derived buffers supply both steps and the sizing of the target.
 * The scene's viewport is set before the target is sized.
 */
#include "mapview/MVBufferBase.h"

#include "mapview/MVScene.h"

#include "notifiers/RenderStatistics.h"

#include <QWidget>

#include <cassert>
#include <cstdio>

CMVBufferBase::CMVBufferBase(QWidget* widget, const char* pcAnnouncement) : m_pclWidget(widget)
{
    assert(widget!=__null);
    m_clTimer.setSingleShot(true);
    m_clTimer.setInterval(m_iRenderDelay);
    const bool bOk = static_cast<bool>(connect(&m_clTimer, &QTimer::timeout, this, &CMVBufferBase::DelayInRenderTimeout));
    assert(bOk);
    (void)bOk;
    std::printf("%s\n", pcAnnouncement);
    std::fflush(stdout);
}

// A negative delay makes RequestRender finish the frame within the same call. The timer is then
// not used, and its interval is held at 0.
void CMVBufferBase::SetRenderDelay(int milliseconds)
{
    m_iRenderDelay = milliseconds;
    m_clTimer.setInterval(milliseconds < 0 ? 0 : milliseconds);
}

void CMVBufferBase::SetScene(CMVScene* scene)
{
    if (scene == m_pclScene)
        return;
    m_pclScene = scene;
    if (scene == nullptr) {
        // An unfinished frame is abandoned here, since the finish step needs a scene.
        m_bPending = false;
        m_clTimer.stop();
        return;
    }
    scene->SetViewportSize(m_pclWidget->width(), m_pclWidget->height());
    vSizeTarget(m_pclWidget->width(), m_pclWidget->height(), true);
}

void CMVBufferBase::Resize()
{
    if (m_pclScene == nullptr)
        return;
    m_pclScene->SetViewportSize(m_pclWidget->width(), m_pclWidget->height());
    vSizeTarget(m_pclWidget->width(), m_pclWidget->height(), false);
}

void CMVBufferBase::RequestRender()
{
    if (m_bPending) {
        m_bAgain = true;
        return;
    }
    if (!m_pclWidget->isVisible() || m_pclScene == nullptr)
        return;
    if (!m_pclScene->IsDirty()) {
        vRepaintClean();
        return;
    }
    // The context is asked for last, so a scene that is not ready leaves none taken.
    if (!m_pclScene->IsReady() || !bGainContext())
        return;
    vRenderStep();
    if (m_iRenderDelay < 0) {
        vFinishStep();
        return;
    }
    m_bPending = true;
    m_clTimer.start();
}

void CMVBufferBase::DelayInRenderTimeout()
{
    if (!m_bPending)
        return;
    // Cleared before the repeat below, which would otherwise only fold into m_bAgain again.
    m_bPending = false;
    vFinishStep();
    if (m_bAgain) {
        m_bAgain = false;
        static_cast<IMVBaseBuffer*>(this)->RequestRender();
    }
}

void CMVBufferBase::vStatisticsStep(SKindState& rstKind, int iKind, bool bHasFlush)
{
    ++rstKind.iFrames;
    const double dPeriod = rstKind.clPeriod.dElapsed();
    if (dPeriod < 10.0)
        return;
    SRenderStatistics& rst = rstRenderStatistics();
    rst.iBufferKind = iKind;
    rst.iFrames = rstKind.iFrames;
    rst.dPeriod = dPeriod;
    // A mean per frame: 2.0 s over 50 frames gives 0.04 s. The count was raised above, so the
    // divisor is at least 1.
    rst.dRenderTime = rstKind.dRenderTime / rstKind.iFrames;
    rst.dFlushTime = bHasFlush ? rstKind.dFlushTime / rstKind.iFrames : 0.0;
    rstKind.dRenderTime = 0.0;
    rstKind.dFlushTime = 0.0;
    rstKind.iFrames = 0;
    rstKind.clPeriod.vStart();
}
