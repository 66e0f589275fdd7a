/*
 * Requests pass straight through to one map control, which the constructor makes only when
 * MapBuffer supplies a buffer. The widget keeps no view state of its own: the zoom level is read
 * from the control, and a zoom is announced with ZoomLevelChanged only after the control has
 * returned true for it. Pans have no such signal, so their results are dropped.
 */
#include "console/FieldView.h"

#include "console/MapBuffer.h"

#include "mapview/MVBufferBase.h"
#include "mapview/MVControlFRP.h"
#include "mapview/MVDriver.h"

CFieldView::CFieldView(QWidget* pclParent) : QWidget(pclParent)
{
    bool bFlip = false;
    // A null buffer leaves m_pclControl empty, which is why the methods below test it before they
    // use it.
    if (CMVBufferBase* pclBuffer = MapBuffer::pclMakeMapBuffer(this, bFlip))
        m_pclControl = std::make_unique<CMVControlFRP>(CMVDriver::pclGetInstance(), pclBuffer, bFlip);
}

// Defined here, where CMVControlFRP is a complete type; the header only forward-declares it, and
// the unique_ptr could not delete it there.
CFieldView::~CFieldView() = default;

float CFieldView::fGetZoomLevel() const
{
    return m_pclControl ? m_pclControl->fGetZoomLevel() : 1.0f;
}

void CFieldView::SetDelayInRenderLoopHigh()
{
    if (m_pclControl)
        m_pclControl->vSetDelayInRenderLoopHigh();
}

void CFieldView::SetDelayInRenderLoopNormal()
{
    if (m_pclControl)
        m_pclControl->vSetDelayInRenderLoopNormal();
}

void CFieldView::SetDelayInRenderLoopSlow()
{
    if (m_pclControl)
        m_pclControl->vSetDelayInRenderLoopSlow();
}

void CFieldView::SetDelayInRenderLoopVerySlow()
{
    if (m_pclControl)
        m_pclControl->vSetDelayInRenderLoopVerySlow();
}

void CFieldView::vZoomIn()
{
    if (m_pclControl && m_pclControl->bZoomIn())
        emit ZoomLevelChanged(fGetZoomLevel());
}

void CFieldView::vZoomOut()
{
    if (m_pclControl && m_pclControl->bZoomOut())
        emit ZoomLevelChanged(fGetZoomLevel());
}

void CFieldView::vZoomExtents()
{
    if (m_pclControl && m_pclControl->bZoomExtents())
        emit ZoomLevelChanged(1.0f);
}

void CFieldView::vSetZoomLevel(float fLevel)
{
    if (m_pclControl && m_pclControl->bSetZoomLevel(fLevel))
        emit ZoomLevelChanged(fGetZoomLevel());
}

void CFieldView::vPanUp()
{
    if (m_pclControl)
        (void)m_pclControl->bPanUp();
}

void CFieldView::vPanDown()
{
    if (m_pclControl)
        (void)m_pclControl->bPanDown();
}

void CFieldView::vPanLeft()
{
    if (m_pclControl)
        (void)m_pclControl->bPanLeft();
}

void CFieldView::vPanRight()
{
    if (m_pclControl)
        (void)m_pclControl->bPanRight();
}

void CFieldView::setVisible(bool bVisible)
{
    // The widget's own visibility changes first, and does so even without a control; the control
    // then follows.
    QWidget::setVisible(bVisible);
    if (!m_pclControl)
        return;
    if (bVisible)
        m_pclControl->vActivate();
    else
        m_pclControl->vDeactivate();
}

void CFieldView::paintEvent(QPaintEvent*)
{
    if (m_pclControl)
        m_pclControl->vPaint();
}

void CFieldView::resizeEvent(QResizeEvent*)
{
    if (m_pclControl)
        m_pclControl->vResize();
}
