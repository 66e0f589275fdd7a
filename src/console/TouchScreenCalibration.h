// CTouchScreenCalibration: the full-screen touch calibration. It shows a
// small black cross at five places in turn, takes the touch position of each
// press (on its release) and, after the fifth, hands the record to the
// process's pointer calibration, which fits, stores and applies it
// (PointerCalibration.h). The settings' touch page and touchalign create it,
// run it with iExec() and destroy it.
//
// The crosses lie in device coordinates (what the touch screen reports):
// with W x H the device size, at (W/10, H/10), (W/10, H - H/10),
// (W - W/10, H - H/10), (W - W/10, H/10) and (W/2, H/2). Device and screen
// coordinates agree unless a rotation is given (vSetRotation), for a screen
// turned against its touch panel.
#pragma once

#include "console/PointerCalibration.h"

#include <QDialog>
#include <QPoint>
#include <QSize>

class QMouseEvent;
class QPaintEvent;

class CTouchScreenCalibration : public QDialog {
    Q_OBJECT

public:
    // Full screen (the kit's screen size at (0, 0)), modal, strong focus.
    CTouchScreenCalibration();
    ~CTouchScreenCalibration() override;

    // Clears the calibration in force (raw positions reach the dialog), runs
    // the dialog and gives its result: Accepted once a fit of the five
    // presses is in force and stored. Rejected (Escape, or presses that fit
    // no calibration) puts the previous calibration back.
    int iExec();

    // The screen turned by 0, 90, 180 or 270 degrees clockwise against the
    // device; other values count as 0. Set before iExec.
    void vSetRotation(int iDegrees);
    int iGetRotation() const { return m_iRotation; }
    QSize clGetDeviceSize() const;
    // Between device and screen coordinates.
    QPoint clMapFromDevice(const QPoint& clDevice) const;
    QPoint clMapToDevice(const QPoint& clScreen) const;

    const SPointerCalibrationData& clGetCalibration() const { return m_clCalibration; }
    int iGetPressCount() const { return m_iPressCount; }

public slots:
    // After the fifth press: the record to the pointer calibration, then
    // QDialog::accept(); a fit that fails rejects instead.
    void accept() override;

protected:
    void mouseReleaseEvent(QMouseEvent* pclEvent) override;
    void paintEvent(QPaintEvent* pclEvent) override;

private:
    void vComputeScreenPoints();

    SPointerCalibrationData m_clCalibration;
    int m_iPressCount = 0;
    int m_iRotation = 0;
};
