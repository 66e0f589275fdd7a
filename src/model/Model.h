// The console's application model: the vehicle, guidance and application
// state of the running job, and the one place every GPS fix, section decision
// and guideline operation goes through. It owns the guidance engine, the
// vehicle motion model with its boom-offset provider, the flutter filter and
// the section control (the swath manager and the simulated valves, made anew
// whenever the section configuration changes), and it serves section control
// as its boundary test, location predictor, velocity provider and boom status
// provider. The job data controller reaches it as IJobDataModel.
//
// Observers (CViewer) are told by kind what changed: 0 speed, 1 position,
// 2 guidance, 3 application, 4 autosteer, 5 tilt; 6 asks for all six and is
// never handed to a viewer. Notifications are synchronous, inside the setter
// or the position cycle that caused them; CDeferUpdate holds one kind (or
// all) back until its outermost scope closes, then fires it once.
//
// Ownership: the data sets belong to the job's data-set owner
// (Guidance::CGuidanceDataSets), declared before the model; the model and its
// engine hold references to its five pointer variables. Whoever replaces a
// set deletes the set it held, unless a keep flag hands it back to the caller
// (see the switching operations). Units: metres, seconds, radians; headings
// clockwise from north, directions counter-clockwise from east. Event-loop
// thread only.
//
// The cycle, the sections and the operations live in ModelCycle.cpp,
// ModelSections.cpp and ModelOperations.cpp.
#pragma once

#include "core/Position.h"
#include "fielddata/GuidelineBase.h"
#include "geometry/Primitives.h"
#include "guidance/BoomStatusProvider.h"
#include "guidance/BoundaryTest.h"
#include "guidance/Guidance.h"
#include "guidance/LocationPredictor.h"
#include "guidance/PointList.h"
#include "guidance/SwathManager.h"
#include "guidance/VelocityProvider.h"
#include "model/JobDataModel.h"
#include "modules/SkardenRecords.h"
#include "modules/Vehicle.h"

#include <sys/time.h>

#include <cstdint>
#include <memory>
#include <vector>

class CBoundaryObjectSet;
class CGeoObjectSet;
class CGMFile;
class CGuideCircle;
class CGuidePolygonSet;
class CRecordObjectSet;
class CSimulatedValves;
class CViewer;

namespace Guidance {
class CVehicleBoomOffsetProvider;
class CWindow;
} // namespace Guidance

class CModel : public Guidance::CBoundaryTest,
               public Guidance::CLocationPredictor,
               public Guidance::CVelocityProvider,
               public CBoomStatusProvider,
               public IJobDataModel {
public:
    enum ENotifyKind {
        I_NOTIFY_SPEED = 0,
        I_NOTIFY_POSITION = 1,
        I_NOTIFY_GUIDANCE = 2,
        I_NOTIFY_APPLICATION = 3,
        I_NOTIFY_AUTOSTEER = 4,
        I_NOTIFY_TILT = 5,
        I_NOTIFY_ALL = 6, // a request for all six
    };
    // Held as an int: a stored setting may carry any value (anything else
    // switches every section off).
    enum ESWMMode : int {
        I_SWM_MODE_OFF = 0,  // every section off
        I_SWM_MODE_AUTO = 1, // automatic section control
        I_SWM_MODE_ON = 2,   // every configured section on
    };
    static constexpr int I_MAX_SECTION_WIDTHS = 15;

    // Holds the notifications of one kind (6: all) back while it lives; when
    // the outermost scope of a kind closes, that kind fires once.
    class CDeferUpdate {
    public:
        CDeferUpdate(CModel* pclModel, int iKind);
        ~CDeferUpdate();
        CDeferUpdate(const CDeferUpdate&) = delete;
        CDeferUpdate& operator=(const CDeferUpdate&) = delete;

    private:
        CModel* m_pclModel;
        int m_iKind;
    };

    // Holds the rebuild of section control back; the outermost scope's end rebuilds once.
    class CDeferUpdateSWM {
    public:
        explicit CDeferUpdateSWM(CModel* pclModel);
        ~CDeferUpdateSWM();
        CDeferUpdateSWM(const CDeferUpdateSWM&) = delete;
        CDeferUpdateSWM& operator=(const CDeferUpdateSWM&) = delete;

    private:
        CModel* m_pclModel;
    };

    // The references are the variables of the job's data-set owner; the model
    // and its engine see every later replacement of a set through them. The
    // two GPS requirements are never both true.
    CModel(CGeoObjectSet*& rpclGuidelines, CRecordObjectSet*& rpclRecords, CGeoObjectSet*& rpclGuideCircles,
           CGuidePolygonSet*& rpclGuidePolygons, CBoundaryObjectSet*& rpclBoundaries, bool bUncorrGpsRequired,
           bool bDiffGpsRequired);
    // Notifies nobody; the data sets stay with their owner.
    ~CModel() override;
    CModel(const CModel&) = delete;
    CModel& operator=(const CModel&) = delete;

    // ---- viewers and notification ------------------------------------------

    // Kind 0-5, or 6 for all six; a viewer already present is not added twice.
    void vAddViewer(CViewer* pclViewer, int iKind);
    void vRemoveViewer(CViewer* pclViewer);
    // Calls every viewer of the kind (6: kinds 0-5 in turn), in ascending
    // pointer order, unless the kind is deferred. A viewer added or removed
    // during the walk is not called in it.
    void vNotify(int iKind);

    // ---- what section control asks ------------------------------------------

    // False without a boundary set; else the set's inside test (true while it
    // holds no closed boundary).
    bool bTestInside(const xy& stPoint) override;
    double dGetHeading() const override;
    // Requires a known velocity.
    double dGetDirection() const override;
    // The VTG speed while VTG comes fast; 0 once GGA is lost; else the vehicle model's.
    double dGetSpeed() const override;
    bool bHaveVelocity() const override;
    // The vehicle model knows its velocity (the screens' name for bHaveVelocity).
    bool bKnowVelocity() const { return bHaveVelocity(); }
    // The steering module's reverse bit, kept apart from the stored status word.
    virtual bool bVehicleReversing() const;
    xy stPredictOffset(double dSeconds) const override;
    xy stPredictLocation(double dSeconds) const override;
    xy stGetLocation() const override;
    // One segment per section, in section order, on the boom line.
    virtual const std::vector<line>& clGetSectionLines() const;
    // The simulated valves' open mask; 0 without valves.
    uint32_t uiGetSectionStates() const override;

    // ---- the job's data sets (the data controller's view) --------------------

    CGeoObjectSet* pclGetGuidelineSet() override;
    // The engine's current guide circle, or null.
    CGuideCircle* pclGetGuideCircleSet() override;
    // The headland set while it holds a guide polygon, else null.
    CGuidePolygonSet* pclGetGuidePolygonSet() override;
    CRecordObjectSet* pclGetRecordObjectSet() override;
    CBoundaryObjectSet* pclGetBoundarySet() override;
    CGeoObjectSet* pclGetGuidelineSet() const { return m_rpclGuidelines; }
    CRecordObjectSet* pclGetRecordObjectSet() const { return m_rpclRecords; }
    CBoundaryObjectSet* pclGetBoundarySet() const { return m_rpclBoundaries; }
    // The program-wide UTM frame as the first fix that found one fixed it.
    int iGetUtmZone() const override;
    int iGetUtmHemisphere() const override;

    // ---- position cycle (ModelCycle.cpp) ------------------------------------

    // One GGA fix: quality as the receiver reports it, the differential
    // station id and the fix period (ms).
    void vNewPosition(const CPosition& clFix, int iQuality, int iDiffStationId, int iFixPeriodMs);
    // VTG speed (m/s) and this record's interval since the previous one (s).
    void vNewVelocity(double dSpeed, double dInterval);
    void vNewTime(timeval stTime);
    // 0 GGA, 1 VTG, 2 ZDA.
    void vGpsMessageLost(int iMessage);
    void vSetGpsRequirements(bool bUncorrGpsRequired, bool bDiffGpsRequired);
    bool bUncorrGpsRequired() const { return m_bUncorrGpsRequired; }
    bool bDiffGpsRequired() const { return m_bDiffGpsRequired; }
    void vUpdateGpsAcceptance(int iQuality);
    bool bGpsQualityAcceptable() const { return m_bGpsAcceptable; }
    // Acceptable quality and a fix period of at most 449 ms.
    bool bHaveAcceptableGps() const;
    void vUpdateSections();
    // Offset: east, north (m) of the second decision point from the position.
    void vUpdateDesiredSections(const CPosition& clPosition, const xy& stLookAheadOffset);
    bool bRecordIntervalElapsed(bool bRestart);
    void vUpdateSectionLines();
    // Centre of the spraying part right of the boom centre, and its width (m).
    float fGetActiveOffset() const;
    float fGetActiveWidth() const;
    bool bAnySectionSpraying() const { return uiGetEstimatedSectionStatus() != 0; }
    uint32_t uiGetEstimatedSectionStatus() const;
    void vClearDesiredSectionStatus();
    void vSetDesiredSectionStatus(uint32_t uiMask) { m_uiDesiredSectionStatus = uiMask; }

    // ---- sections, boom and modules (ModelSections.cpp) ----------------------

    // A count above 15 or below 0, and a width index outside 0..14, are
    // brought into range (or ignored) with a diagnostic line.
    void vSetNumSections(int iSections);
    void vSetSectionWidth(int iSection, double dWidth);
    void vSetSwathWidth(double dWidth);
    void vSetDelayOnTime(double dSeconds);
    void vSetDelayOffTime(double dSeconds);
    void vSetBoomBackset(double dMetres);
    void vSetOverlapMode(CSwathManager::EOverlapMode eMode);
    void vSetHaveBoomControl(bool bHave);
    void vSetSwathManagerHeatDelay(float fSeconds);
    // The edge-inset ratio of every section's test points: kept, handed to
    // every new swath manager before its sections are set, and applied to the
    // present one at once.
    void vSetAbscTestPointMultiplier(double dRatio);
    void vSetAppliedDataTolerance(double dMetres);
    void vSetSprayLineLimit(double dLimit);
    void vSetMaxSections(int iSections);
    void vSetSwmMode(ESWMMode eMode);
    void vSetCurrentSprayStatus(uint32_t uiMask);
    CSwathManager::CSpanWidths clGetSectionWidths() const;
    void vUpdateBoomWidth();
    void vRebuildSectionControl();

    double dGetAreaCounter(int iCounter) const;
    void vResetAreaCounter(int iCounter);
    void vSetAreaCounterOffset(int iCounter, double dSquareMetres);
    void vSetAreaCounterReset(int iCounter, double dSquareMetres);
    double dGetAreaCounterOffset(int iCounter) const { return m_adAreaCounterOffset[iCounter == 0 ? 0 : 1]; }
    double dGetAreaCounterReset(int iCounter) const { return m_adAreaCounterReset[iCounter == 0 ? 0 : 1]; }

    void vSetHaveAutoSteer(bool bHave);
    void vSetAutoSteerEnabled(bool bEnabled);
    bool bAutoSteerEnabled() const { return m_bAutoSteerEnabled; }
    // *pbOldBit0, *pbNewBit0: bit 0 of the stored and of the new word.
    void vSetAutoSteerStatus(SkardenProtocol::ULStatusMask ulStatus, bool* pbOldBit0, bool* pbNewBit0);
    SkardenProtocol::ULStatusMask ulGetAutoSteerStatus() const { return m_ulAutoSteerStatus; }
    void vSetAutoSteerDisengageInfo(SkardenProtocol::SDisengageInfo stInfo);
    const SkardenProtocol::SDisengageInfo& stGetAutoSteerDisengageInfo() const { return m_stDisengageInfo; }
    void vSetAutoSteerTurnRate(double dTurnRate);
    void vSetAutoSteerLookAhead(double dSeconds);
    void vSetLookAhead(double dSeconds);
    void vSetHaveTiltSensor(bool bHave);
    void vSetTilt(double dEast, double dNorth);
    void vSetTiltCorrectionsEnabled(bool bEnabled);
    bool bTiltCorrectionsEnabled() const { return m_bTiltCorrectionsEnabled; }
    void vSetVehicleMinOpSpeed(double dMetresPerSecond);

    // ---- guideline, data-set and steering operations (ModelOperations.cpp) ----

    void vSetGuidancePattern(Guidance::EGuidePattern ePattern);
    void vSetCurvedABContinuationMode(int iMode);
    void vStartAB();
    void vFinishAB();
    void vNudgeAB();
    void vAbortMarkGuideline();
    void vStartCircle();
    void vFinishCircle();
    bool bHaveEnoughToDefineCircle() const;
    void vStartAdaptiveCurve();
    void vFinishAdaptiveCurve();
    bool bHaveEnoughToDefineAdaptiveCurve() const;
    void vStartNecklace();
    void vFinishNecklace();
    bool bReadyToFinishNecklace() const;
    double dGetNecklaceArea() const;
    const CPosition& clStartOfLine();
    const CPosition& clEndOfLine();
    bool bHaveGuideline() const;
    bool bCollectingGuideline(int iPattern) const;
    bool bCollectingAnyGuideline() const;
    int iGetCurvedABState() const;

    // Each hands the set over (the model's owner holds it from now on); the
    // old set is deleted unless bKeep hands it back to the caller.
    void vSwitchGuidelineData(CGeoObjectSet* pclSet, bool bKeep) override;
    void vSwitchGuideCircleData(CGeoObjectSet* pclSet, bool bKeep) override;
    // A CGuidePolygonSet.
    void vSwitchNecklaceData(CGeoObjectSet* pclSet, bool bKeep) override;
    // A CBoundaryObjectSet; the old set is emptied first.
    void vSwitchBoundaryData(CGeoObjectSet* pclSet, bool bKeep) override;
    void vSwitchBoundaryData(CBoundaryObjectSet* pclSet);
    // A CRecordObjectSet; the area counters keep their values.
    void vSwitchAppliedData(CGeoObjectSet* pclSet, bool bKeep) override;
    void vClearAppliedData() override;
    void vClearGuidelineData();
    void vClearGuideCircleData();
    void vClearNecklaceData();
    void vClearAdaptiveCurveData();
    void vClearBoundaryData();
    void vSetGuidanceRecordSet(CGMFile* pclFile) override;
    void vRaiseRecordCounter(unsigned int uiCounter) override;

    void vStartBoundary(bool bAutoClose);
    void vEndBoundaryCollection();

    void vSetR2P(const CPosition& clPosition);
    void vClearR2P() { m_bHaveR2P = false; }
    // Bearing (rad) and plane distance (m) from the return-to-point to the vehicle.
    bool bGetR2PGuidance(double* pdBearing, double* pdDistance) const;

    bool bGuidanceActive() const;
    bool bGetGuidanceState(double* pdParallelDistance, double* pdDistanceToLine,
                           CGuidelineBase::EDirection* peDirection, bool* pbOnApplied) const;
    bool bHaveSwathNumber() const;
    int iGetSwathNumber() const;
    Guidance::CSegmentList clGetGuideSegments(const Guidance::CWindow& clWindow, int iPass) const;
    Guidance::CPointList clGetGuidePath(const Guidance::CWindow& clWindow, int iPass) const;
    bool bInProperArea(const xy& stPoint) const;

    bool bSteeringAllowed(bool bCheckArea) const;
    // Cross-track (m) of the point the autosteer look-ahead time ahead.
    double dGetLookAheadCrossTrack();
    // Pure pursuit towards that point: curvature per kilometre.
    double dGetSteeringCurvature();
    double dLimitTurnRadius(double dRadius) const;

    // ---- read-only accessors ---------------------------------------------------

    const CPosition& clGetPosition() const { return m_clPosition; }
    int iGetGpsQuality() const { return m_iGpsQuality; }
    int iGetGpsIntervalMs() const { return m_iGpsIntervalMs; }
    // 1.0 from a valid GGA fix on, 0.0 once it is lost (and before the first).
    double dGetFixPresent() const { return m_dGgaValid; }
    int iGetDiffStationId() const { return m_iDiffStationId; }
    // The last VTG record's interval since the one before (s).
    double dGetVtgInterval() const { return m_dVtgInterval; }
    Guidance::EGuidePattern eCurrentGuidancePattern() const { return m_clGuidance.eGetPattern(); }
    double dGetLookAhead() const { return m_dLookAhead; }
    double dGetAutoSteerLookAhead() const { return m_dAutoSteerLookAhead; }
    // The boom width with section control, else the engine's swath width.
    double dGetSwathWidth() const;
    bool bLowMemory() const { return m_bLowMemory; }
    bool bHaveAutoSteer() const { return m_bHaveAutoSteer; }
    bool bHaveTiltSensor() const { return m_bHaveTiltSensor; }
    bool bHaveBoomControl() const { return m_bHaveBoomControl; }
    ESWMMode eGetSwmMode() const { return m_eSwmMode; }
    int iGetNumSections() const { return m_iNumSections; }
    // 0.0 outside 0..14.
    double dGetSectionWidth(int iSection) const;
    double dGetBoomWidth() const { return m_dBoomWidth; }
    double dGetBoomBackset() const { return m_dBoomBackset; }
    double dGetDelayOnTime() const { return m_dDelayOnTime; }
    double dGetDelayOffTime() const { return m_dDelayOffTime; }
    CSwathManager::EOverlapMode eGetOverlapMode() const { return m_eOverlapMode; }
    int iGetMaxSections() const { return m_iMaxSections; }
    float fGetSwathManagerHeatDelay() const { return m_fSwathManagerHeatDelay; }
    uint32_t uiGetDesiredSectionStatus() const { return m_uiDesiredSectionStatus; }
    uint32_t uiGetCurrentSprayStatus() const { return m_uiCurrentSprayStatus; }
    uint32_t uiGetRealSectionMask() const { return m_uiRealSectionMask; }
    uint32_t uiGetDeadSectionMask() const { return m_uiDeadSectionMask; }
    const std::vector<float>& clGetSectionEndFractions() const { return m_clSectionEndFractions; }
    bool bBoundaryCollectionActive() const;
    bool bHaveBoundary() const;
    double dGetBoundaryArea() const;
    bool bCurrentPositionInBoundary() const;
    bool bHaveVehiclePosition() const { return m_clVehicle.bKnowPosition(); }
    bool bVehicleMoving() const { return m_clVehicle.bIsMoving(); }
    bool bVehicleKnowsHeading() const { return m_clVehicle.bKnowHeading(); }
    // The vehicle model has its track: it knows its heading.
    bool bHaveVehicleTrack() const { return bVehicleKnowsHeading(); }
    double dGetAutoSteerTurnRate() const { return m_dAutoSteerTurnRate; }
    void vGetTilt(double* pdEast, double* pdNorth) const;
    bool bHaveR2P() const { return m_bHaveR2P; }
    const CPosition& clGetR2P() const { return m_clR2P; }
    Guidance::CVehicleBoomOffsetProvider* pclGetBoomOffsetProvider() const { return m_pclBoomOffsetProvider.get(); }
    // The engine and the vehicle model, for the console's readers (the map).
    const CGuidance& clGetGuidance() const { return m_clGuidance; }
    // The engine's applied area (m^2; it caches it).
    double dGetAppliedArea() const { return dAppliedArea(); }
    const CVehicle& clGetVehicle() const { return m_clVehicle; }
    // The present swath manager (null with no sections).
    const CSwathManager* pclGetSwathManager() const { return m_pclSwathManager.get(); }
    double dGetEdgeInsetRatio() const { return m_dEdgeInsetRatio; }

protected:
    // The engine's queries keep caches and scratch lists that no caller can
    // see; the model's const accessors ask them through this.
    CGuidance& rclEngine() const { return const_cast<CGuidance&>(m_clGuidance); }

    // Owned; declared first, built on m_clVehicle (which it only points to).
    std::unique_ptr<Guidance::CVehicleBoomOffsetProvider> m_pclBoomOffsetProvider;
    CVehicle m_clVehicle;
    CGuidance m_clGuidance;

private:
    int& riDeferLevel(int iKind);
    bool bIsViewer(int iKind, const CViewer* pclViewer) const;
    // The first and the last spraying section of a mask that is not 0.
    void vActiveEnds(uint32_t uiActiveSections, int& iLeftNdx, int& iRightNdx) const;
    // The cycle's parts.
    void vAcceptedFix(const CPosition& clGps);
    void vNotificationTail();
    bool bQualityAcceptable(int iQuality) const;
    // The applied area now (the engine caches it).
    double dAppliedArea() const;
    bool bInsideBoundary(const xy& stPoint) const;
    // Section control: the widths handed to the swath manager.
    std::vector<float> clSwathManagerWidths() const;
    static bool bValidSection(int iSection);

    // The data-set owner's variables (the engine holds the first four too).
    CGeoObjectSet*& m_rpclGuidelines;
    CRecordObjectSet*& m_rpclRecords;
    CGeoObjectSet*& m_rpclGuideCircles;
    CGuidePolygonSet*& m_rpclGuidePolygons;
    CBoundaryObjectSet*& m_rpclBoundaries;

    int m_iDeferPositionNotifyLevel = 0;
    int m_iDeferSpeedNotifyLevel = 0;
    int m_iDeferGuidanceNotifyLevel = 0;
    int m_iDeferApplicationNotifyLevel = 0;
    int m_iDeferAutoSteerNotifyLevel = 0;
    int m_iDeferTiltNotifyLevel = 0;
    SkardenProtocol::ULStatusMask m_ulAutoSteerStatus = 0; // bit 5 cleared
    bool m_bVehicleReversing = false; // bit 5 of the last status word, for the vehicle model
    SkardenProtocol::SDisengageInfo m_stDisengageInfo;
    double m_dTiltEast = 0.0;
    double m_dTiltNorth = 0.0;
    // Per kind 0-5: sorted by pointer value, each viewer once.
    std::vector<CViewer*> m_aclViewers[6];
    bool m_bHaveR2P = false;
    CPosition m_clR2P;
    bool m_bUncorrGpsRequired;
    bool m_bDiffGpsRequired;
    bool m_bLowMemory = false;
    CPosition m_clPosition; // the last fix, after the tilt correction
    int m_iDiffStationId = -1;
    int m_iGpsIntervalMs = -1;
    bool m_bGpsAcceptable = false;
    int m_iGpsQuality = 0;
    Guidance::CPointList m_clGuidePoints;
    CPosition m_clStartOfLine;
    CPosition m_clEndOfLine;
    ESWMMode m_eSwmMode = I_SWM_MODE_OFF;
    std::unique_ptr<CSwathManager> m_pclSwathManager;
    double m_dBoomBackset = 0.0;  // m
    double m_dDelayOnTime = 0.0;  // s
    double m_dDelayOffTime = 0.0; // s
    int m_iNumSections = 1;
    uint32_t m_uiRealSectionMask = 0;
    double m_adSectionWidths[I_MAX_SECTION_WIDTHS] = {5.0};
    CSwathManager::EOverlapMode m_eOverlapMode = CSwathManager::I_OVERLAP_50;
    int m_iDeferSWMUpdateLevel = 0;
    std::unique_ptr<CSimulatedValves> m_pclSimulatedValves;
    std::vector<float> m_clSectionEndFractions;
    double m_adAreaCounterOffset[2] = {0.0, 0.0};
    double m_adAreaCounterReset[2] = {0.0, 0.0};
    double m_dGgaValid = 0.0; // 0.0 or 1.0
    double m_dFastVtg = 0.0;
    double m_dZdaValid = 0.0;
    double m_dVtgSpeed = 0.0;    // m/s
    double m_dVtgInterval = 0.0; // s
    uint32_t m_uiDesiredSectionStatus = 0;
    uint32_t m_uiHoldMask = 0xFFFFFFFFu;
    uint32_t m_uiCurrentSprayStatus = 0;
    uint32_t m_uiDeadSectionMask = 0xFFFFFFFFu;
    double m_dBoomWidth = 0.0; // m
    timeval m_stZdaTime = {0, 0};
    int m_iMaxSections = 1;
    float m_fSwathManagerHeatDelay = 0.0f; // s
    CSwathManager::CFlutterFilter m_clFlutterFilter{0, 0, 0, 0};
    bool m_bHaveBoomControl = false;
    bool m_bHaveAutoSteer = false;
    bool m_bAutoSteerEnabled = false;
    bool m_bHaveTiltSensor = false;
    bool m_bTiltCorrectionsEnabled = false;
    double m_dAutoSteerLookAhead = 0.0; // s
    double m_dLookAhead = 0.0;          // s, the guidance look-ahead
    CPosition m_clAdaptiveCurveStart;
    CPosition m_clAdaptiveCurveEnd;
    std::vector<line> m_clSectionLines;
    double m_dAppliedDataTolerance = 0.2; // m
    double m_dSprayLineLimit = 10.0;
    double m_dAutoSteerTurnRate = 0.0;
    double m_dEdgeInsetRatio = 1.0 / 6.0; // the swath manager's own default until set
};
