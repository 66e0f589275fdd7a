/*
 * Forwards a widget's events and slots to a map control that exists only if a buffer could be
 * made. The constructor settles this once, and the other methods test the pointer before using it.
 */
#include "console/MapView.h"

#include "console/MapBuffer.h"

#include "mapview/MVBufferBase.h"
#include "mapview/MVControlRTP.h"
#include "mapview/MVDriver.h"

CMapView::CMapView(QWidget* pclParent) : QWidget(pclParent)
{
    bool bFlip = false;
    // The call also fills bFlip, which the control needs at construction.
    if (CMVBufferBase* pclBuffer = MapBuffer::pclMakeMapBuffer(this, bFlip))
        m_pclControl = std::make_unique<CMVControlRTP>(CMVDriver::pclGetInstance(), pclBuffer, bFlip);
}

// Defined here because unique_ptr needs the complete CMVControlRTP to delete it, and the header
// only declares it.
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
    // Reports the level read back from the control, which need not equal fLevel.
    emit ZoomLevelChanged(m_pclControl->fGetZoomLevel());
}

void CMapView::setVisible(bool bVisible)
{
    // The widget's own visibility changes first, then the control is activated or deactivated to
    // match.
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
