// OrvaneSignaller::CSignaller: the one place where changes of the application
// model become Qt signals. It is the current model's viewer for all six
// notification kinds; each notification emits the kind's category signal
// (kinds 0-4) and, for the values that changed since it last emitted them,
// the detailed signals carrying the new values. It also hands every part of
// the console the current model (clSignaller().pclCurrentModel()), forwards
// a few settings to the model through its slots, and carries the data
// controller's line-moved and coverage quad-tree save/load signals.
//
// All connections are direct: every receiver runs inside the model's setter
// or fix cycle that caused the notification. The value caches only go from
// "not seen" to "seen" (a new current model emits only what differs from the
// old one). Event-loop thread only.
#pragma once

#include "core/Position.h"
#include "core/TStringOps.h"
#include "geometry/line.h"
#include "guidance/Guidance.h"
#include "guidance/SwathManager.h"
#include "model/Model.h"
#include "model/Viewer.h"
#include "modules/Skarden.h"
#include "modules/SkardenRecords.h"

#include <QObject>

#include <cstdint>
#include <vector>

class COrvaneModel;

namespace OrvaneSignaller {
class CSignaller;
}

// The single signaller, created on the first call (a QCoreApplication must
// exist); destroyed at exit.
OrvaneSignaller::CSignaller& clSignaller();

namespace OrvaneSignaller {

class CSignaller : public QObject, public CViewer {
    Q_OBJECT

public:
    ~CSignaller() override;
    CSignaller(const CSignaller&) = delete;
    CSignaller& operator=(const CSignaller&) = delete;

    // Not owned; null until main makes its model current.
    COrvaneModel* pclCurrentModel() const { return m_pclCurrentModel; }
    // Leaves the old model's viewers, then (for a model) joins the new one's for all kinds.
    void vSetCurrentModel(COrvaneModel* pclModel);
    void vSaveAppliedQuadtree() { emit SaveAppliedQuadtree(); }
    void vLoadAppliedQuadtree() { emit LoadAppliedQuadtree(); }

    void vUpdate(int iKind) override;
    void vLineMoved() override { emit LineMoved(); }

signals:
    void SpeedCategory(CModel& rclModel);
    void PositionCategory(CModel& rclModel);
    void GuidanceCategory(CModel& rclModel);
    void ApplicationCategory(CModel& rclModel);
    void AutosteerCategory(CModel& rclModel);
    void TiltCategory(CModel& rclModel);
    void AllCategory(CModel& rclModel);
    void Velocity(double dMetersPerSecond, double dDirection);
    void SwathWidth(double dWidthInMeters);
    void SectionsWidths(const CSwathManager::CSpanWidths& rclSections);
    void Position(const CPosition& clPos);
    void BoomSectionsMoved(const CModel& rclModel, const std::vector<line>& rclSectionLocations,
                           uint32_t uiCurrentSprayStatus, uint32_t uiDesiredSectionStatus,
                           uint32_t uiEstimatedSectionStatus);
    void GpsQuality(int iQuality);
    void NewPattern(CGuidance::EPattern ePattern);
    void LookAhead(double dSeconds);
    void TiltFirmware(const CTString& rclVersion, const CTString& rclSubrelease);
    void AutosteerEnabled(bool bEnabled);
    void SectionStatusChanged(uint32_t uiStatus);
    void BoomBackset(double dMeters);
    void SectionDelayTime(double dSecondsForOn, double dSecondsForOff);
    void Area(double dSquareMeters);
    void BoundaryCollection(bool bInProgress);
    void OverlapMode(CSwathManager::EOverlapMode eMode);
    void VehicleType(EVehicleTypes eType);
    void TiltSettingChanged(CModel& rclModel);
    void TiltCorrectionsEnabled(bool bEnabled);
    void AutoSteerSettingChanged(CModel& rclModel);
    void PositionHandled(CModel& rclModel);
    void HaveAutoSteerChanged(bool bHaveAutoSteer);
    void HaveTiltSensorChanged(bool bHaveTiltSensor);
    void HaveBoomControlChanged(bool bHaveBoomControl);
    void LineMoved();
    void AutoSteerStatusChanged(uint32_t uiStatus);
    void AutoSteerDisengageInfoChanged(const SkardenProtocol::SDisengageInfo& stInfo);
    void GuidelinePointsChanged(bool bAPointValid, const CPosition& clA, bool bBPointValid, const CPosition& clB);
    void LoadAppliedQuadtree();
    void SaveAppliedQuadtree();
    void SwmMode(CModel::ESWMMode eMode);
    void AutoSteerTurnRateChanged(double dTurnRate);

public slots:
    // The current model's own PositionHandled, passed on with the model.
    void vPositionHandled();
    // Each of these does nothing while no model is current.
    void vSetOverlapMode(CSwathManager::EOverlapMode eMode);
    void vSetDelayTime(double dDelayOn, double dDelayOff);
    // Widths 0..count-1 in order, then the count (each step rebuilds section control).
    void vSetBoomSections(const CSwathManager::CSpanWidths& clWidths);
    void vSetSwathWidth(double dWidth);
    // Not supported by the model: only a debug line.
    void vSetVehicleType(EVehicleTypes eType);
    void vSetTiltCorrectionsEnabled(bool bEnabled);
    void vSetBoomBackset(double dDist);
    void vSetPattern(CGuidance::EPattern ePattern);

private:
    friend CSignaller& ::clSignaller();
    CSignaller();

    // A value last emitted; bUpdate stores a new value and answers true when
    // it was not seen yet or differs exactly from the stored one.
    template <class T>
    struct SCache {
        bool bSeen = false;
        T clValue{};
        bool bUpdate(const T& clNew)
        {
            if (bSeen && clNew == clValue)
                return false;
            clValue = clNew;
            bSeen = true;
            return true;
        }
    };

    void vSpeed(CModel& rclModel);
    void vPosition(CModel& rclModel);
    void vGuidance(CModel& rclModel);
    void vApplication(CModel& rclModel);
    void vAutosteer(CModel& rclModel);
    void vTilt(CModel& rclModel);
    void vCheckGuidelinePoints(CModel& rclModel);

    COrvaneModel* m_pclCurrentModel = nullptr;
    SCache<double> m_clSpeed;
    SCache<double> m_clDirection;
    SCache<CPosition> m_clPosition;
    SCache<int> m_clGpsQuality;
    SCache<double> m_clSwathWidth;
    SCache<CGuidance::EPattern> m_clPattern;
    SCache<double> m_clLookAhead;
    SCache<CSwathManager::CSpanWidths> m_clSectionWidths;
    SCache<bool> m_clBoundaryCollection;
    SCache<double> m_clAppliedArea;
    SCache<std::vector<line>> m_clSectionLines;
    SCache<uint32_t> m_clCurrentSprayStatus;
    SCache<bool> m_clHaveBoomControl;
    SCache<CModel::ESWMMode> m_clSwmMode;
    SCache<bool> m_clHaveAutoSteer;
    SCache<uint32_t> m_clAutoSteerStatus;
    SCache<int16_t> m_clDisengageKind;
    SCache<uint32_t> m_clDisengageCause;
    SCache<int8_t> m_clDisengageDetail;
    SCache<double> m_clTurnRate;
    SCache<bool> m_clHaveTiltSensor;
    SCache<bool> m_clAPointValid;
    SCache<bool> m_clBPointValid;
    SCache<CPosition> m_clAPoint;
    SCache<CPosition> m_clBPoint;
};

} // namespace OrvaneSignaller
