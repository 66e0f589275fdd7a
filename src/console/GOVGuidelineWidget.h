// VideoGui::CGOVGuidelineWidget: the guidance lines drawn over the camera
// picture. A virtual camera stands on the vehicle (0.5 m from the antenna
// along the heading, at the tilt antenna height, 40 degrees field of view,
// 1 m to 500 m deep); the guide segments of the current pass (orange) and
// of the passes -2, +2, -1 and +1 (black), each over a white outline, are
// fetched inside the ground window the camera sees and projected onto the
// picture, under the horizon line.
//
// The projection is rebuilt at most once per handled fix, and only when the
// position, the heading, the height or the tilt changed; while the widget
// is hidden a change is only marked, and showing it rebuilds at once. The
// tilt level 0..1 is what the camera view stores as GovZoom: 0 looks 20
// degrees below the horizontal (pitch 70 degrees), 1 twenty above (110).
// A transparent full-screen widget of the camera view; GUI thread only.
#pragma once

#include "guidance/Window.h"
#include "mapview/CameraProjection.h"

#include <QLineF>
#include <QVector>
#include <QWidget>

#include <memory>

class CModel;
class CPosition;

namespace VideoGui {

class CGOVGuidelineWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr float F_INITIAL_TILT = 0.5f;
    static constexpr double D_TILT_STEP = 0.02;
    static constexpr double D_FIELD_OF_VIEW_DEGREES = 40.0;
    static constexpr double D_NEAR_METRES = 1.0;
    static constexpr double D_FAR_METRES = 500.0;

    // Connects the signaller's Position and Velocity, the current model's
    // PositionHandled and the settings' TiltAntennaHeight; the current model
    // must exist.
    explicit CGOVGuidelineWidget(QWidget* pclParent);
    ~CGOVGuidelineWidget() override;

    // The tilt level clamped to 0..1; an unchanged level does nothing, a new
    // one is stored (and rebuilt at once while shown) and reported.
    void vSetTiltLevel(float fLevel);
    void vRaiseTiltLevel();
    void vLowerTiltLevel();
    float fGetTiltLevel() const { return m_fTiltLevel; }

    const CCameraProjection& clGetCamera() const { return m_clCamera; }
    const Guidance::CWindow* pclGetRegion() const { return m_pclRegion.get(); }
    const QVector<QLineF>& clGetCurrentLines() const { return m_clCurrentLines; }
    const QVector<QLineF>& clGetNeighbourLines() const { return m_clNeighbourLines; }
    bool bIsDirty() const { return m_bDirty; }
    // Camera updates with line rebuilds so far.
    long lGetRebuilds() const { return m_lRebuilds; }
    // Projects ground segments (field metres) through the camera as it
    // stands and appends the visible picture lines.
    void vAppendProjected(const Guidance::CSegmentList& clSegments, QVector<QLineF>& rclList) const;

signals:
    void ZoomLevelChanged(float fLevel);

public slots:
    void Position(const CPosition& clPosition);
    // Speed (m/s, unused) and direction (radians counter-clockwise from east).
    void Velocity(double dMetersPerSecond, double dDirection);
    void TiltAntennaHeight(float fMetres);
    void PositionHandled();

protected:
    void paintEvent(QPaintEvent* pclEvent) override;
    void showEvent(QShowEvent* pclEvent) override;

private:
    void vUpdateCamera();
    void vRebuild();
    // Clears the mark, then camera update, rebuild and repaint.
    void vRefresh();
    void AddSegmentList(QVector<QLineF>& rclList, CModel* pclModel, int iPass);

    bool m_bDirty = false;
    float m_fTiltLevel = F_INITIAL_TILT;
    double m_dCameraHeight = 5.0;
    double m_dEasting = 0.0;
    double m_dNorthing = 0.0;
    double m_dHeading = 0.0;          // direction + pi/2 (radians)
    double m_adOffset[2] = {1.0, 0.0}; // (sin(-h), cos(h))
    CCameraProjection m_clCamera;
    std::unique_ptr<Guidance::CWindow> m_pclRegion;
    QVector<QLineF> m_clCurrentLines;
    QVector<QLineF> m_clNeighbourLines;
    long m_lRebuilds = 0;
};

} // namespace VideoGui
