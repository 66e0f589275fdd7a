// CPointerEventFilter: the application's event filter that puts the touch
// calibration in force (PointerCalibration.h). Every mouse and touch event
// that the platform delivers to a top-level window is swallowed and sent
// again to the same window with its positions corrected, before Qt picks
// the widget under them. While the calibration is cleared events pass as
// they came.
#pragma once

#include <QList>
#include <QObject>

class QEvent;
class QMouseEvent;
class QTouchEvent;
class QWindow;

class CPointerEventFilter : public QObject {
    Q_OBJECT

public:
    // Start-up: the board's calibration file into force, and the filter on
    // the application (once per process; the application must exist).
    static void vInstall();

    bool eventFilter(QObject* pclWatched, QEvent* pclEvent) override;

private:
    CPointerEventFilter() = default;

    bool bResendMouse(QWindow* pclWindow, QMouseEvent* pclEvent);
    bool bResendTouch(QWindow* pclWindow, QTouchEvent* pclEvent);

    // The replacements being delivered pass unchanged; a nested event loop
    // (a dialog opened by a click) still corrects its own events.
    QList<const QEvent*> m_apclResending;
};
