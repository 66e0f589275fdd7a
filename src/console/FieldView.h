// CFieldView: the field map of the field review screen. It wraps a plan-view
// control (CMVControlFRP) over the map driver's one scene, which the running
// map shares, and turns the screen's pan, zoom and visibility requests into
// calls on it. Shown, it binds its view and buffer to the scene; hidden, it
// lets go of them.
//
// With the map view switched off ("--no-mv") it is an empty widget: every
// request is ignored and the zoom level reads 1.0. Otherwise the buffer is
// the QPainter one ("--use-qt-mv"), else the framebuffer's EGL window
// ("--use-varrow-mv"), else the EGL pixel buffer read back into an image.
#pragma once

#include <QWidget>

#include <memory>

class CMVControlFRP;
class QPaintEvent;
class QResizeEvent;

class CFieldView : public QWidget {
    Q_OBJECT

public:
    explicit CFieldView(QWidget* pclParent);
    // The control goes before its buffer (a child of this widget).
    ~CFieldView() override;

    // 0 closest .. 1 widest; 1.0 without a control.
    float fGetZoomLevel() const;
    // Null with the map view off.
    CMVControlFRP* pclGetControl() const { return m_pclControl.get(); }

signals:
    // Only when a zoom request changed the view.
    void ZoomLevelChanged(float fLevel);

public slots:
    void SetDelayInRenderLoopHigh();     // 80 ms
    void SetDelayInRenderLoopNormal();   // 160 ms
    void SetDelayInRenderLoopSlow();     // 400 ms
    void SetDelayInRenderLoopVerySlow(); // 800 ms
    void vZoomIn();
    void vZoomOut();
    // Always 1.0 when it changed the view.
    void vZoomExtents();
    void vSetZoomLevel(float fLevel);
    void vPanUp();
    void vPanDown();
    void vPanLeft();
    void vPanRight();
    void setVisible(bool bVisible) override;

protected:
    void paintEvent(QPaintEvent* pclEvent) override;
    void resizeEvent(QResizeEvent* pclEvent) override;

private:
    std::unique_ptr<CMVControlFRP> m_pclControl;
};
