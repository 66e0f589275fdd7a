#include "console/MapView.h"

#include "console/OrvaneArgumentParser.h"

#include "devices/OrvanePower.h"
#include "mapview/MVBufferQGL.h"
#include "mapview/MVBufferQGLBridge.h"
#include "mapview/MVBufferQImage.h"
#include "mapview/MVControlRTP.h"
#include "mapview/MVDriver.h"

CMapView::CMapView(QWidget* pclParent) : QWidget(pclParent)
{
    const OrvaneArgumentParser::COrvaneArgumentParser& rclOptions =
        *OrvaneArgumentParser::COrvaneArgumentParser::pclGetInstance();
    if (!rclOptions.m_bUseMapView)
        return;
    CMVBufferBase* pclBuffer = nullptr;
    bool bFlip = false;
    if (rclOptions.m_bUseQtMapView) {
        pclBuffer = new CMVBufferQImage(this);
    } else if (rclOptions.m_bUseFbMapView) {
        pclBuffer = new CMVBufferQGL(this);
    } else {
        pclBuffer = new CMVBufferQGLBridge(this, false);
        bFlip = Orvane::bIsEmbedded(); // the pbuffer's rows arrive bottom-up
    }
    pclBuffer->setParent(this);
    m_pclControl = std::make_unique<CMVControlRTP>(CMVDriver::pclGetInstance(), pclBuffer, bFlip);
}

CMapView::~CMapView() = default;

void CMapView::SetDelayInRenderLoopHigh()
{
    if (m_pclControl)
        m_pclControl->vSetDelayInRenderLoopHigh();
}

void CMapView::SetDelayInRenderLoopNormal()
{
    if (m_pclControl)
        m_pclControl->vSetDelayInRenderLoopNormal();
}

void CMapView::SetDelayInRenderLoopSlow()
{
    if (m_pclControl)
        m_pclControl->vSetDelayInRenderLoopSlow();
}

void CMapView::SetDelayInRenderLoopVerySlow()
{
    if (m_pclControl)
        m_pclControl->vSetDelayInRenderLoopVerySlow();
}

void CMapView::vZoomIn()
{
    if (m_pclControl && m_pclControl->bZoomIn())
        emit ZoomLevelChanged(m_pclControl->fGetZoomLevel());
}

void CMapView::vZoomOut()
{
    if (m_pclControl && m_pclControl->bZoomOut())
        emit ZoomLevelChanged(m_pclControl->fGetZoomLevel());
}

void CMapView::vSetZoomLevel(float fLevel)
{
    if (!m_pclControl)
        return;
    (void)m_pclControl->bSetZoomLevel(fLevel);
    emit ZoomLevelChanged(m_pclControl->fGetZoomLevel());
}

void CMapView::setVisible(bool bVisible)
{
    QWidget::setVisible(bVisible);
    if (!m_pclControl)
        return;
    if (bVisible)
        m_pclControl->vActivate();
    else
        m_pclControl->vDeactivate();
}

void CMapView::paintEvent(QPaintEvent*)
{
    if (m_pclControl)
        m_pclControl->vPaint();
}

void CMapView::resizeEvent(QResizeEvent*)
{
    if (m_pclControl)
        m_pclControl->vResize();
}
