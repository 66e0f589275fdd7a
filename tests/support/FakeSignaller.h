// Test helper: a QObject with the signaller's and the model's signals that
// the map driver connects to by signature, so tests emit them one by one.
#pragma once

#include "core/Position.h"
#include "geometry/line.h"
#include "guidance/Guidance.h"
#include "model/Model.h"

#include <QObject>

#include <cstdint>
#include <vector>

namespace TestSupport {

class CFakeSignaller : public QObject {
    Q_OBJECT
signals:
    void LoadAppliedQuadtree();
    void SaveAppliedQuadtree();
    void Position(const CPosition& clPos);
    void Velocity(double dMetersPerSecond, double dDirection);
    void BoomSectionsMoved(const CModel& rclModel, const std::vector<line>& rclSections, uint32_t uiCurrent,
                           uint32_t uiDesired, uint32_t uiEstimated);
    void SectionStatusChanged(uint32_t uiStatus);
    void SwathWidth(double dWidth);
    void NewPattern(CGuidance::EPattern ePattern);
    void GuidelinePointsChanged(bool bAValid, const CPosition& clA, bool bBValid, const CPosition& clB);
    void BoundaryCollection(bool bInProgress);
};

} // namespace TestSupport
