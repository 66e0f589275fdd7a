// CMapView: the widget the realtime screen shows the running map in. It
// draws nothing itself: a CMVControlRTP over the map driver's one scene and
// a buffer chosen by the command line ("--use-qt-mv" the software QImage
// buffer, the framebuffer map view the EGL window surface, else the EGL
// pbuffer bridge) does, and painting, resizing, visibility, zoom and render
// delays are handed to it. With "--no-mv" no control is built and every
// request is ignored.
//
// The control is bound to the scene only while the widget is visible, so
// only the map on show draws. The map driver must exist (a current model).
#pragma once

#include <QWidget>

#include <memory>

class CMVControlRTP;

class CMapView : public QWidget {
    Q_OBJECT

public:
    explicit CMapView(QWidget* pclParent);
    ~CMapView() override;

    // Null with the map view off.
    CMVControlRTP* pclGetControl() const { return m_pclControl.get(); }

signals:
    // The new zoom level, 0 (closest) .. 1.
    void ZoomLevelChanged(float fLevel);

public slots:
    void SetDelayInRenderLoopHigh();     // 80 ms
    void SetDelayInRenderLoopNormal();   // 160 ms
    void SetDelayInRenderLoopSlow();     // 400 ms
    void SetDelayInRenderLoopVerySlow(); // 800 ms
    // Each step is 0.02; at a limit nothing changes and nothing is emitted.
    void vZoomIn();
    void vZoomOut();
    // Emits the resulting level in every case.
    void vSetZoomLevel(float fLevel);
    void setVisible(bool bVisible) override;

protected:
    void paintEvent(QPaintEvent* pclEvent) override;
    void resizeEvent(QResizeEvent* pclEvent) override;

private:
    // Declared last: destroyed before the buffer, a child of this widget.
    std::unique_ptr<CMVControlRTP> m_pclControl;
};
