// The map driver: the console's one scene, fed by the model's signals. It
// turns positions into scene coordinates relative to an origin of its own
// (the first position met, truncated to the 100 m grid), passes every event
// to the layers, asks for one render per handled fix (or 500 ms after the
// last notification without one), and saves, loads or rebuilds the applied
// coverage with the job.
//
// The coverage write of a boom movement leaves the fix path too: the slot
// queues the sections in scene coordinates, and the next event-loop turn
// writes every queued movement in order, before any render. Whatever reads,
// saves, loads or clears the coverage first writes the queue (or drops it
// where the trees are cleared), so the result is that of writing at once.
//
// Connections are made by signature, so any QObject with the signaller's or
// the model's signals can drive it.
#pragma once

#include "mapview/MVDriverShell.h"
#include "mapview/MVSceneEx.h"

#include "core/Position.h"
#include "geometry/line.h"
#include "guidance/Guidance.h"

#include <QObject>
#include <QTimer>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CModel;
class CMVLayerApplied;
class QPainter;

class CMVDriver : public QObject, public CMVSceneEx {
    Q_OBJECT
public:
    // The single driver on clSignaller() and its current model; made on the
    // first call and never destroyed. The shell given before the first call
    // (may be null: default options, no guidance arbitrator).
    static CMVDriver* pclGetInstance();
    static void vSetShell(IMVDriverShell* pclShell);

    // signaller: the signaller's signals; modelObject: the model's signals;
    // model: the queries (usually the same object as modelObject).
    CMVDriver(QObject* signaller, QObject* modelObject, CModel* model, const SMVMapOptions& options,
              QObject* arbitrator = nullptr, IMVDriverShell* shell = nullptr);
    ~CMVDriver() override;

    void PrepareDraw() override;

    // The applied area fitted into a square of the side; 0 x 0 without coverage.
    void vFitAppliedExtents(float side, float& width, float& height) const;
    void vPaintAppliedCoverage(QPainter* painter, int width, int height, float pixelSize);
    void vReset();

    bool bHaveOrigin() const { return m_bHaveOrigin; }
    double dGetOriginEasting() const { return m_dOriginEasting; }
    double dGetOriginNorthing() const { return m_dOriginNorthing; }
    // The applied layer with every queued boom movement written.
    CMVLayerApplied* pclGetAppliedLayer() const;
    // The coverage file is in step with the applied records.
    static bool bCoverageFileInStep();

private slots:
    void LoadAppliedQuadtree();
    void SaveAppliedQuadtree();
    void Position(const CPosition& clPos);
    void Velocity(double speed, double direction);
    void BoomSectionsMoved(const CModel& model, const std::vector<line>& sections, uint32_t current, uint32_t desired,
                           uint32_t estimated);
    void SectionStatusChanged(uint32_t mask);
    void SwathWidth(double width);
    void NewPattern(CGuidance::EPattern pattern);
    void GuidelinePointsChanged(bool aValid, const CPosition& a, bool bValid, const CPosition& b);
    void BoundaryCollection(bool inProgress);
    void BoundaryDataSwitched();
    void BoundaryDataCleared();
    void AppliedDataCleared();
    void R2PSet();
    void R2PCleared();
    void GuidanceModeChanged();
    void PositionHandled();
    void UpdateWaitTimeout();
    void vDeferredStep();

private:
    void vSetOriginIfUnset(double easting, double northing);
    float fSceneX(double easting) const { return static_cast<float>(easting - m_dOriginEasting); }
    float fSceneY(double northing) const { return static_cast<float>(northing - m_dOriginNorthing); }
    void vRestartTimer() { m_clDelayUpdateTimer.start(); }
    void vRebuildBoundaries();
    void vSendGuideSegments(int pass, const Guidance::CSegmentList& segments);
    void vRebuildAppliedFromRecords();
    bool bConnect(QObject* sender, const char* signal, const char* slot, const char* senderName, int line);
    // Hands the queued boom movements to the applied layer, in order; const
    // for the readers: the queue is part of the coverage.
    void vWritePendingBoomSections() const;
    void vDropPendingBoomSections() const;
    void vStartDeferredStep()
    {
        if (!m_clRenderSoon.isActive())
            m_clRenderSoon.start();
    }

    bool m_bHaveOrigin = false;
    double m_dOriginEasting = 0.0;
    double m_dOriginNorthing = 0.0;
    QTimer m_clDelayUpdateTimer;
    QTimer m_clRenderSoon; // zero-delay single shot: the coverage write and the render leave the fix path
    bool m_bRenderSoon = false; // a handled fix asked for the render of the next deferred step
    // One queued boom movement: its floats in m_afPendingPoints, the masks.
    struct SPendingBoom {
        size_t uiFirst, uiCount;
        uint32_t uiCurrent, uiEstimated;
    };
    mutable std::vector<SPendingBoom> m_astPendingBooms;
    mutable std::vector<float> m_afPendingPoints;
    mutable std::vector<float> m_afBoomScratch; // one movement's floats for the layer
    std::vector<float> m_afBoomPoints;           // the slot's conversion, reused
    CModel* m_pclModel;
    IMVDriverShell* m_pclShell;
};
