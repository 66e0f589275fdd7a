/*
 * Runs the five-cross calibration as a modal dialog driven by one counter, m_iPressCount. iExec
 * sets the current calibration aside and clears it; each release then stores a point in device
 * coordinates and moves the counter on, and paintEvent draws the cross for the counter's value.
 * The fifth release calls accept, where the fit decides the result. The counter is not reset, so
 * each run needs a fresh object.
 */
#include "console/TouchScreenCalibration.h"

#include "guikit/GuiHelpers.h"

#include <QMouseEvent>
#include <QPainter>

#include <cassert>

using PointerCalibration::CPointerCalibration;

namespace {

constexpr int I_PRESSES = 5;
constexpr int I_CROSS_HALF = 6; // the cross is 13 x 3 and 3 x 13 pixels
constexpr int I_BAR_HALF = 1;

} // namespace

CTouchScreenCalibration::CTouchScreenCalibration() : QDialog(nullptr, Qt::FramelessWindowHint)
{
    setGeometry(QRect(0, 0, GuiHelpers::iGetScreenWidth(), GuiHelpers::iGetScreenHeight()));
    setFocusPolicy(Qt::StrongFocus);
    setFocus();
    setModal(true);
    vComputeScreenPoints();
}

CTouchScreenCalibration::~CTouchScreenCalibration() = default;

void CTouchScreenCalibration::vSetRotation(int iDegrees)
{
    m_iRotation = (iDegrees == 90 || iDegrees == 180 || iDegrees == 270) ? iDegrees : 0;
    // The targets follow the device size, whose width and height swap at 90 and 270 degrees, so
    // they are worked out again.
    vComputeScreenPoints();
}

QSize CTouchScreenCalibration::clGetDeviceSize() const
{
    const int iWidth = GuiHelpers::iGetScreenWidth(), iHeight = GuiHelpers::iGetScreenHeight();
    return (m_iRotation == 90 || m_iRotation == 270) ? QSize(iHeight, iWidth) : QSize(iWidth, iHeight);
}

// The inverse of clMapToDevice. On an 800 x 480 screen turned by 90, device (0, 0) gives (800 - 1
// - 0, 0) = (799, 0), and clMapToDevice turns that back into (0, 800 - 1 - 799) = (0, 0). The -1
// keeps results within 0 to size - 1.
QPoint CTouchScreenCalibration::clMapFromDevice(const QPoint& clDevice) const
{
    const int iWidth = GuiHelpers::iGetScreenWidth(), iHeight = GuiHelpers::iGetScreenHeight();
    const int x = clDevice.x(), y = clDevice.y();
    switch (m_iRotation) {
    case 90: return QPoint(iWidth - 1 - y, x);
    case 180: return QPoint(iWidth - 1 - x, iHeight - 1 - y);
    case 270: return QPoint(y, iHeight - 1 - x);
    default: return clDevice;
    }
}

QPoint CTouchScreenCalibration::clMapToDevice(const QPoint& clScreen) const
{
    const int iWidth = GuiHelpers::iGetScreenWidth(), iHeight = GuiHelpers::iGetScreenHeight();
    const int x = clScreen.x(), y = clScreen.y();
    switch (m_iRotation) {
    case 90: return QPoint(y, iWidth - 1 - x);
    case 180: return QPoint(iWidth - 1 - x, iHeight - 1 - y);
    case 270: return QPoint(iHeight - 1 - y, x);
    default: return clScreen;
    }
}

void CTouchScreenCalibration::vComputeScreenPoints()
{
    const int w = clGetDeviceSize().width(), h = clGetDeviceSize().height();
    using S = SPointerCalibrationData;
    // The press count indexes this array, so the enum's values set the order of the crosses. A
    // device of 800 x 480 gets its top left target at (80, 48) and its bottom right one at (720,
    // 432).
    m_clCalibration.screenPoints[S::TopLeft] = QPoint(w / 10, h / 10);
    m_clCalibration.screenPoints[S::BottomLeft] = QPoint(w / 10, h - h / 10);
    m_clCalibration.screenPoints[S::BottomRight] = QPoint(w - w / 10, h - h / 10);
    m_clCalibration.screenPoints[S::TopRight] = QPoint(w - w / 10, h / 10);
    m_clCalibration.screenPoints[S::Center] = QPoint(w / 2, h / 2);
}

int CTouchScreenCalibration::iExec()
{
    CPointerCalibration& rclPointer = CPointerCalibration::clInstance();
    // Both values are read before the clearing below, since a rejected run must put back the
    // transform it found, or the lack of one.
    const bool bHadCalibration = rclPointer.bIsCalibrated();
    const PointerCalibration::STransform clPrevious = rclPointer.clGetTransform();
    const QSize clDevice = clGetDeviceSize();
    rclPointer.vSetScreenSize(clDevice.width(), clDevice.height());
    rclPointer.clearCalibration();
    show();
    // Comes after show() because Qt lets only a visible widget grab the mouse.
    grabMouse();
    activateWindow();
    const int iResult = exec();
    releaseMouse();
    if (iResult != QDialog::Accepted) {
        if (bHadCalibration)
            rclPointer.vApply(clPrevious);
        else
            rclPointer.clearCalibration();
    }
    return iResult;
}

void CTouchScreenCalibration::accept()
{
    assert(m_iPressCount == I_PRESSES);
    if (!CPointerCalibration::clInstance().calibrate(&m_clCalibration)) {
        QDialog::reject(); // iExec puts the previous calibration back
        return;
    }
    QDialog::accept();
}

void CTouchScreenCalibration::mouseReleaseEvent(QMouseEvent* pclEvent)
{
    if (m_iPressCount >= I_PRESSES)
        return;
    // The event is in screen coordinates; it is converted so that the fit compares it with targets
    // in the same device coordinates.
    m_clCalibration.devPoints[m_iPressCount] = clMapToDevice(pclEvent->pos());
    ++m_iPressCount;
    if (m_iPressCount < I_PRESSES)
        update(); // the cross moves on
    else
        accept();
}

void CTouchScreenCalibration::paintEvent(QPaintEvent*)
{
    QPainter clPainter(this);
    clPainter.fillRect(rect(), Qt::white);
    if (m_iPressCount >= I_PRESSES)
        return;
    const QPoint cl = clMapFromDevice(m_clCalibration.screenPoints[m_iPressCount]);
    // The added 1 is the centre pixel, which keeps the cross symmetrical about its target.
    const int iLength = 2 * I_CROSS_HALF + 1, iWidth = 2 * I_BAR_HALF + 1;
    clPainter.fillRect(QRect(cl.x() - I_CROSS_HALF, cl.y() - I_BAR_HALF, iLength, iWidth), Qt::black);
    clPainter.fillRect(QRect(cl.x() - I_BAR_HALF, cl.y() - I_CROSS_HALF, iWidth, iLength), Qt::black);
}
