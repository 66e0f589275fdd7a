/*
 * Replaces pointer events with copies at calibrated positions. The filter sits on the application,
 * lets through whatever is not a mouse or touch event for a top-level window, and hands the rest
 * to a resend method. That method builds a replacement on the stack and delivers it through
 * vDeliver, and the original is then swallowed by returning true. The list of replacements under
 * way ties the two halves together: sendEvent runs the same filter again, which must recognise its
 * own event.
 */
#include "console/PointerEventFilter.h"

#include "console/PointerCalibration.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTouchEvent>
#include <QWindow>

using PointerCalibration::CPointerCalibration;

namespace {

// Delivers the replacement to the window and hands its acceptance to the
// original, so that Qt's handling after the filter (a touch nobody took
// becomes mouse events) sees the widgets' answer.
template <typename TEvent>
void vDeliver(QWindow* pclWindow, TEvent& rclReplacement, QEvent* pclOriginal, QList<const QEvent*>& rapclResending)
{
    // The address identifies the replacement while it lives. Without this entry the filter would
    // correct the replacement again and resend without end. It must be gone before the event
    // leaves the caller's stack, since a later event could get the same address.
    rapclResending.append(&rclReplacement);
    QCoreApplication::sendEvent(pclWindow, &rclReplacement);
    rapclResending.removeOne(&rclReplacement);
    pclOriginal->setAccepted(rclReplacement.isAccepted());
}

} // namespace

void CPointerEventFilter::vInstall()
{
    static CPointerEventFilter s_clFilter;
    static const bool s_bInstalled = [] {
        (void)CPointerCalibration::clInstance().bLoadCalibration();
        QCoreApplication::instance()->installEventFilter(&s_clFilter);
        return true;
    }();
    (void)s_bInstalled;
}

bool CPointerEventFilter::eventFilter(QObject* pclWatched, QEvent* pclEvent)
{
    // The window check also guards the cast below, because an application filter sees events for
    // widgets and other objects too.
    if (!pclWatched->isWindowType() || !CPointerCalibration::clInstance().bIsCalibrated() ||
        m_apclResending.contains(pclEvent))
        return false;
    QWindow* pclWindow = static_cast<QWindow*>(pclWatched);
    if (!pclWindow->isTopLevel())
        return false;
    switch (pclEvent->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return bResendMouse(pclWindow, static_cast<QMouseEvent*>(pclEvent));
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return bResendTouch(pclWindow, static_cast<QTouchEvent*>(pclEvent));
    default:
        return false;
    }
}

bool CPointerEventFilter::bResendMouse(QWindow* pclWindow, QMouseEvent* pclEvent)
{
    // The calibration works on screen positions, so local and window positions take over the
    // resulting shift. A screen position (100, 50) mapped to (104, 47) shifts by (4, -3), and a
    // local (10, 20) becomes (14, 17).
    const QPointF clScreen = CPointerCalibration::clInstance().clMap(pclEvent->screenPos());
    const QPointF clShift = clScreen - pclEvent->screenPos();
    QMouseEvent clReplacement(pclEvent->type(), pclEvent->localPos() + clShift, pclEvent->windowPos() + clShift,
                              clScreen, pclEvent->button(), pclEvent->buttons(), pclEvent->modifiers(),
                              pclEvent->source());
    clReplacement.setTimestamp(pclEvent->timestamp());
    vDeliver(pclWindow, clReplacement, pclEvent, m_apclResending);
    return true;
}

bool CPointerEventFilter::bResendTouch(QWindow* pclWindow, QTouchEvent* pclEvent)
{
    const CPointerCalibration& rclCalibration = CPointerCalibration::clInstance();
    QList<QTouchEvent::TouchPoint> aclPoints = pclEvent->touchPoints();
    for (QTouchEvent::TouchPoint& rcl : aclPoints) {
        // Each of the point's places moves as its screen position does.
        const QPointF clScreen = rclCalibration.clMap(rcl.screenPos());
        const QPointF clShift = clScreen - rcl.screenPos();
        rcl.setPos(rcl.pos() + clShift);
        rcl.setScenePos(rcl.scenePos() + clShift);
        rcl.setScreenPos(clScreen);
        // Start and last positions need shifts of their own, because an affine shift depends on
        // the place: with x' = 2x, 10 moves by 10 but 30 by 30.
        const QPointF clStart = rclCalibration.clMap(rcl.startScreenPos());
        rcl.setStartPos(rcl.startPos() + (clStart - rcl.startScreenPos()));
        rcl.setStartScenePos(rcl.startScenePos() + (clStart - rcl.startScreenPos()));
        rcl.setStartScreenPos(clStart);
        const QPointF clLast = rclCalibration.clMap(rcl.lastScreenPos());
        rcl.setLastPos(rcl.lastPos() + (clLast - rcl.lastScreenPos()));
        rcl.setLastScenePos(rcl.lastScenePos() + (clLast - rcl.lastScreenPos()));
        rcl.setLastScreenPos(clLast);
    }
    QTouchEvent clReplacement(pclEvent->type(), pclEvent->device(), pclEvent->modifiers(), pclEvent->touchPointStates(),
                              aclPoints);
    // The constructor takes none of these three, so they are carried over by hand.
    clReplacement.setWindow(pclEvent->window());
    clReplacement.setTarget(pclEvent->target());
    clReplacement.setTimestamp(pclEvent->timestamp());
    vDeliver(pclWindow, clReplacement, pclEvent, m_apclResending);
    return true;
}
