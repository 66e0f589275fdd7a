// VideoGui::CGOVTurnIndicatorWidget: the turn indicator over the camera
// picture. A bar tilts towards the side the driver must steer, by the angle
// under which the guideline lies one look-ahead time ahead (clamped to
// +-45 degrees), smoothed over successive fixes; a fixed base bar lies
// under it, a quarter of the screen height above the bottom. Without known
// velocity, below 0.4 m/s or without valid guidance only the base bar
// shows. Each showing starts the smoothing again from 0 degrees.
// A transparent full-screen widget of the camera view; GUI thread only.
#pragma once

#include <QPixmap>
#include <QWidget>

class CModel;

namespace VideoGui {

class CGOVTurnIndicatorWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr double D_MIN_SPEED = 0.4;    // m/s
    static constexpr double D_MAX_ANGLE = 45.0;   // degrees
    static constexpr double D_SMOOTHING = 0.65;

    explicit CGOVTurnIndicatorWidget(QWidget* pclParent);
    ~CGOVTurnIndicatorWidget() override;

    void setVisible(bool bVisible) override;

    bool bIsValid() const { return m_bValid; }
    double dGetAngle() const { return m_dAngle; } // degrees, positive clockwise
    double dGetRate() const { return m_dRate; }
    QSize clGetTopSize() const { return {m_iTopWidth, m_iTopHeight}; }
    QSize clGetBaseSize() const { return {m_iBaseWidth, m_iBaseHeight}; }
    QPoint clGetCentre() const { return {m_iCentreX, m_iCentreY}; }

public slots:
    void PositionCategory(CModel& rclModel);

protected:
    void paintEvent(QPaintEvent* pclEvent) override;

private:
    bool m_bValid = false;
    double m_dRate = 0.0;  // degrees
    double m_dAngle = 0.0; // degrees
    int m_iTopWidth;
    int m_iTopHeight;
    int m_iBaseWidth;
    int m_iBaseHeight;
    int m_iCentreX;
    int m_iCentreY;
    QPixmap m_clTopImage;
    QPixmap m_clBaseImage;
};

} // namespace VideoGui
