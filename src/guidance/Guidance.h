// The guidance engine: the active pattern and its guide objects, the
// recording of sprayed coverage, the applied-area test of section control,
// the steering directions of every fix, pattern marking and the guide
// geometry handed out for drawing.
//
// One UTM zone for the whole program; distances in metres, angles in radians
// (headings and bearings clockwise from grid north, plane angles
// counter-clockwise from east). Single-threaded: called from the event loop
// of the application model only.
//
// Ownership: the engine owns the record mesh, the circle track, the two
// simplifiers and the guide points, and every guide object while it is being
// marked. The data sets (guideline, circle, necklace and applied-record sets)
// are held through references to pointer variables of the engine's creator;
// see the ownership notes at the switching operations.
#pragma once

#include "core/Position.h"
#include "fielddata/GuidelineBase.h"
#include "fielddata/LineMaths.h"
#include "fielddata/LineSimplifier.h"
#include "guidance/AppliedAreaTest.h"
#include "guidance/AppliedSegments.h"
#include "guidance/CoverageEdgeLine.h"
#include "guidance/PointList.h"
#include "guidance/Window.h"

#include <memory>
#include <vector>

class CAgFile;
class CGeoDataSet;
class CGeoObjectSet;
class CGuideAdaptiveCurve;
class CGuideCircle;
class CGuideCurvedAB;
class CGuideline;
class CGuidePolygonSet;
class CPolygonBoundary;
class CPolylineRecord;
class CRecordMesh;
class CRecordObjectSet;
class CVehicle;

namespace Guidance {

class CBoomOffsetProvider;

enum EGuidePattern {
    I_PATTERN_NONE = -1,
    I_PATTERN_AB = 0,
    I_PATTERN_CONTOUR = 1,
    I_PATTERN_CIRCLE = 3,
    I_PATTERN_CURVE_AB = 4,
    I_PATTERN_HEADLAND = 5, // never the active pattern
    I_PATTERN_NECKLACE = 6,
    I_PATTERN_ADAPTIVECURVE = 7,
};

// directions: services of the direction computation
// The heading error: line heading minus vehicle heading folded into
// [-pi/2, pi/2], so that driving against the line counts as driving with it.
double dHeadingError(double dLineHeading, double dVehicleHeading);
// Whether the vehicle heads across the parallel rows of a line (by more than
// dAngle either way), i.e. is turning between rows; rdDistToNextRow then gets
// the distance (m, modulo the boom width) to the next row ahead. stLine: the
// reference line's distance terms, dOffset: a line-specific sideways offset.
bool bTestMidTurn(double dAngle, double dLineHeading, double dBoomWidth, const SDistPrecomputes& stLine,
                  double dOffset, const CPosition& clPosition, double dVehicleHeading, double dDistToLine,
                  double& rdDistToNextRow);
// The point list is made four points long and the guideline in the slot is
// deleted (slot null); with a circle that is active and set, the slot gets the
// guideline of the circle pass nearest to the position (owned by the slot's
// holder) and the points follow that pass.
void vUpdateCirclePass(CPointList& rclPoints, CGuidelineBase*& rpclPassGuideline, CGuideCircle* pclCircle,
                       const CVehicle& clVehicle, const CPosition& clPosition, CGeoObjectSet* pclSet, int iZone,
                       int iHemisphere, double dSwathWidth);
// The contour search of every direction computation. Without a record set or
// without a coverage record in it: rbFlag false, the point list emptied,
// nothing else touched. Otherwise rbFlag tells whether usable coverage lies
// within its near radius of the boom position and the list holds four points;
// for the contour pattern (bContourPattern) the pass guideline in the slot is
// replaced by the temporary line beside the nearest coverage edge (or null)
// and the points follow that edge; other patterns keep the slot and the
// points. iLastRecordTime: ms of the day of the latest fix (the 3 s rule).
bool bFindContourGuide(CPointList& rclPoints, const CPosition& clFix, const CPosition& clBoom, double dSwathWidth,
                       int iHemisphere, int iZone, CCoverageEdgeLine& rclState, bool& rbFlag, bool bContourPattern,
                       CRecordObjectSet* pclRecords, CGuidelineBase*& rpclPassGuideline,
                       const CPolylineRecord* pclCurrSprayLine, CRecordMesh* pclMesh, const CVehicle& clVehicle,
                       int iLastRecordTime);

} // namespace Guidance

class CGuidance : public Guidance::CAppliedAreaTest {
public:
    typedef Guidance::EGuidePattern EPattern;

    // ---- state, patterns and data sets --------------------------------

    CGuidance(bool bPrecomputeRecordRadii, double dSwathWidth, CGeoObjectSet*& rpclGuidelineData,
              CRecordObjectSet*& rpclAppliedData, CGeoObjectSet*& rpclCircleData, CGuideline* pclABLine,
              CGuideCircle* pclGuideCircle, CGuideCurvedAB* pclCurvedAB,
              Guidance::CBoomOffsetProvider* pclBoomOffsetProvider, unsigned int uiGuidelineCounter,
              unsigned int uiRecordCounter, CGuidePolygonSet*& rpclNecklacePolygonData,
              CGuidePolygonSet* pclInitialGuidePolygon, CGuideAdaptiveCurve* pclAdaptiveCurve);
    ~CGuidance() override;
    CGuidance(const CGuidance&) = delete;
    CGuidance& operator=(const CGuidance&) = delete;

    // Over the record mesh; answers every call afresh.
    bool bTestApplied(const xy& stPoint) override;
    // Tolerance (m) of the spray-line simplifier.
    virtual void vSetAppliedDataTolerance(double dTolerance);

    Guidance::EGuidePattern eGetPattern() const { return m_ePattern; }
    void vSetPattern(Guidance::EGuidePattern ePattern_);
    // A new width leaves no guide object in use and deletes the necklace set
    // (built for the old width; its variable is left null); the record mesh
    // is rebuilt for it.
    void vSetSwathWidth(double dWidth);
    double dGetSwathWidth() const { return m_dSwathWidth; }
    // Greatest distance (m) between two recorded points of a spray line.
    void vSetSprayOffset(double dSpacing);
    void vSetCurvedABContinuationMode(int iMode);
    void vRaiseRecordCounter(unsigned int uiCounter);
    unsigned int uiGetRecordCounter() const { return m_uiRecordCounter; }
    unsigned int uiGetGuidelineCounter() const { return m_uiGuidelineCounter; }
    // The applied-records file kept open for appending (not owned); null:
    // new coverage lines are built in memory only. A current line that writes
    // into another file ends at once without writing to it again (that file
    // may be closed or about to go); file and memory then hold the same points.
    void vSetRecordFile(CAgFile* pclFile);

    // Data sets. Each set has one owner: the holder of the pointer variable
    // the engine refers to (the application model, or
    // Guidance::CGuidanceDataSets). Whoever replaces or clears a variable
    // deletes the set it held; a keep flag hands the old set back to the
    // caller instead. A deleted set's variable is left null.
    // The new set goes into the variable; the stored line to follow is
    // rebuilt and the rebuilt lines take the places of the stored pair, so
    // the set does not grow at every load.
    void vSwitchGuidelineData(CGeoObjectSet* pclNewSet, bool bKeep);
    void vSetCircleData(CGeoObjectSet* pclNewSet, bool bKeep);
    // Finishes the spray line first, so that no line points into a set that goes.
    void vSetAppliedData(CRecordObjectSet* pclNewSet, bool bKeep);
    // A new empty record set in place of the current one (deleted).
    void vClearAppliedData();

    // Delete every object of their kind from the set (which must exist).
    void vClearAllAB();
    void vClearAllCurvedAB();
    void vClearAllAdaptiveCurve();
    void vClearAllCircle();

    bool bHaveABLine() const { return m_pclABLine != nullptr; }
    bool bHaveCurvedAB() const { return m_bHaveCurvedAB; }
    bool bHaveAdaptiveCurve() const { return m_bHaveAdaptiveCurve; }
    bool bHaveCircle() const { return m_bHaveCircle; }
    bool bCollectingCurve() const { return m_bCollectCurve; }
    bool bCollectingAdaptiveCurve() const { return m_bCollectAdaptiveCurve; }
    bool bCollectingCirclePoints() const { return m_bCollectingCirclePoints; }
    bool bCollectingNecklacePoints() const { return m_bCollectingNecklacePoints; }
    bool bHaveNecklace() const;
    CGuidePolygonSet* pclGetGuidePolygonSet() const;
    double dGetNecklaceArea() const;
    bool bLowMemory() const { return m_bLowMemory; }
    void vSetCircleTolerance(double dTolerance);

    // Current guide objects (not owned by the caller).
    CGuideline* pclGetABLine() const { return m_pclABLine; }
    CGuideCurvedAB* pclGetCurvedAB() const { return m_pclCurvedAB; }
    CGuideAdaptiveCurve* pclGetAdaptiveCurve() const { return m_pclAdaptiveCurve; }
    CGuideCircle* pclGetGuideCircle() const { return m_pclGuideCircle; }
    CPolylineRecord* pclGetCurrSprayLine() const { return m_pclCurrSprayLine; }
    const CRecordMesh* pclGetRecordMesh() const { return m_pclRecordMesh; }
    const CPosition& clGetPosition() const { return m_clPosition; }
    const CPosition& clGetBoomPosition() const { return m_clBoomPosition; }
    const CPosition& clGetSprayPosition() const { return m_clSprayPosition; }
    // The boom trails the antenna (as the boom-offset provider said at construction).
    bool bBoomBehindAntenna() const { return m_bBoomBehindAntenna; }

    // ---- position cycle and spray recording ---------------------------

    void vNewPosition(const CPosition& clGPSPosition, bool bSpraying, bool bRecordPoint);
    bool bSetNewActiveState(float fActiveWidth, float fActiveOffset, double dWorkingHeading);
    void vFinishSprayLine();
    double dGetAppliedArea();
    void vResetLastRecordTime() { m_iLastRecordTime = -1; }

    // ---- directions and cross-track ------------------------------------

    bool bGetDirections(double& dParallelDist, double& dDistToLine, CGuidelineBase::EDirection& eDirection,
                        Guidance::CPointList& rclPoints, bool& bFlag, const CVehicle& clVehicle);
    bool bLastDirectionsValid() const { return m_stLastDirections.bResult; }
    double dGetLastParallelDistance() const { return m_stLastDirections.dParallelDist; }
    double dGetLastDistanceToLine() const { return m_stLastDirections.dDistToLine; }
    CGuidelineBase::EDirection eGetLastDirection() const { return m_stLastDirections.eDirection; }
    double dGetLastHeadingError() const { return m_stLastDirections.dHeadingError; }
    bool bGetLastFlag() const { return m_stLastDirections.bFlag; }
    bool bHaveLastDirections() const { return m_stLastDirections.bFilled; }
    bool bGetLastDirections(double& dParallelDist, double& dDistToLine, CGuidelineBase::EDirection& eDirection,
                            bool& bFlag) const;
    bool bInMidTurn() const;
    double dDistToNextRow() const;
    double dCalculateCrossTrack(const CPosition& clPosition, double dHeading);
    double dCalculateCircleCrossTrack(const CPosition& clPosition, Guidance::CPointList& rclPoints,
                                      const CVehicle& clVehicle);
    int iGetCurrentPass() const;
    bool bHaveCurrentPass() const;
    bool bInProperArea(const xy& stPoint) const;
    bool bGetDistanceAndBearing(double& dBearing, double& dDistance, const CPosition& clTarget,
                                const CVehicle& clVehicle) const;

    // ---- pattern marking -----------------------------------------------

    void vStartMarkCurvedAB(double dRecordWidth);
    void vMakeABLine(const CPosition& clA, const CPosition& clB);
    void vFinishMarkCurvedAB();
    void vStartAdaptiveCurve();
    bool bHaveEnoughToDefineAdaptiveCurve() const;
    void vFinishAdaptiveCurve();
    void vStartCircle(const CPosition& clStart);
    bool bHaveEnoughToDefineCircle() const;
    void vFinishCircle(const CPosition& clEnd);
    // The necklace set is held through the shared pointer: replacing or
    // clearing it (start, abort, reset, a build from a boundary) deletes the
    // set it held. The set handed to vNecklaceFromBoundary is only read; when
    // it is the very set the pointer holds, its caller keeps it.
    void vStartNecklace();
    bool bReadyToFinishNecklace() const;
    void vFinishNecklace();
    void vNecklaceFromBoundary(CGeoObjectSet* pclBoundarySet);
    void vAbortCircle();
    void vAbortNecklace();
    void vAbortAdaptiveCurve();
    void vAbortCurvedAB();
    void vResetNecklace();
    bool vNudgeCurvedAB(const CPosition& clPosition, bool bFold);
    bool vNudgeAB(const CPosition& clPosition, bool bFold);
    void vNudgeAdaptiveCurve(const CPosition& clPosition);
    bool bShiftABLine(double dDistance);
    bool bShiftCurvedAB(double dDistance);
    void vForgetABLine();
    void vDropCurvedAB();
    void vDropAdaptiveCurve();
    // a brought into [0, b) by whole b (CompGeom::Primitives::dWrapPeriodic);
    // NaN unless b is positive.
    static double dPositiveRemainder(double a, double b);
    // marking: whether a recorded circle track defines a circle: more than 12
    // points, more than 50 m of path and a fit (test only) that succeeds.
    static bool bTrackDefinesCircle(CPolygonBoundary* pclTrack, CGuideCircle& rclCircle);

    // ---- guide paths and segments for drawing ---------------------------

    Guidance::CPointList clGuidePath(const Guidance::CWindow& clWindow, int iPass) const;
    Guidance::CSegmentList clGuideSegments(const Guidance::CWindow& clWindow, int iPass) const;
    void clGuidePathExtended(const Guidance::CWindow& clWindow, Guidance::CPointList& rclPoints, int iPass) const;

private:
    struct SLastDirections {
        bool bFilled = false;
        bool bResult = false;
        double dParallelDist = 0.0;
        double dDistToLine = 0.0;
        CGuidelineBase::EDirection eDirection = CGuidelineBase::OnLine;
        double dHeadingError = 0.0;
        bool bFlag = false;
    };

    // state and data sets
    void vRebuildRecordMesh();
    void vClearLastDirectionFlags();
    // Deletes the circle the engine holds as being marked (m_pclMarkedCircle).
    void vDropMarkedCircle();

    // position cycle
    void vNewSprayLine();
    void vAddSprayPoint(const CPosition& clPoint);
    void vRenewWorkingSwath();
    void vAddNecklacePoint(const CPosition& clPoint);

    // directions
    void vStraightGuidePoints(const CVehicle& clVehicle, Guidance::CPointList& rclPoints) const;
    void vCurvedGuidePoints(const CVehicle& clVehicle, Guidance::CPointList& rclPoints);
    bool bNecklaceDirections(const CPosition& clPosition, double dHeading, double& rdDistance,
                             CGuidelineBase::EDirection& reDirection);
    // From the contour or circle pass guideline; false without one.
    bool bPassDirections(double dHeading, double& rdDistance, CGuidelineBase::EDirection& reDirection,
                         double& rdHeadingError);

    // marking
    void vCollectCurvedABPoint(const CPosition& clPoint);
    void vCollectAdaptivePoint(const CPosition& clPoint);
    // marking: releases the necklace set the shared pointer holds (deleted,
    // unless it is pclKeep, which its caller still uses); the pointer is left null.
    void vReleaseNecklaceSet(const CGeoObjectSet* pclKeep = nullptr);
    struct SCircleDelete {
        void operator()(CGuideCircle* pclCircle) const;
    };

    // guide paths and segments
    // The current straight pass moved by iPass passes; false without a usable line.
    bool bGetShiftedABPass(int iPass, SLineSeg& rclSegment) const;
    // Centre and radius of the circle pass iPass passes from the current one;
    // false without a circle or outside 0..dMaxRadius.
    bool bGetCirclePass(int iPass, double dMaxRadius, xy& rstCentre, double& rdRadius) const;
    // The curve's points covering the window, moved into pass iPass; empty
    // without a curved line of two points.
    Guidance::CPointList clCurvedABPassPoints(const Guidance::CWindow& clWindow, int iPass) const;
    // The necklace set's first object of the class, while the set holds a guide polygon.
    const CGeoDataSet* pclNecklacePolygon(int iClass) const;

    int m_iUTMZone = 0;
    int m_iHemisphere = 0;
    float m_fNewRecordActualRate = 1.0f;
    float m_fNewRecordTargetRate = 0.0f;
    double m_dParallelDelay = 1.5; // s of travel behind the antenna
    bool m_bPrecomputeRecordRadii;
    Guidance::EGuidePattern m_ePattern = Guidance::I_PATTERN_AB;
    double m_dSwathWidth;
    double m_dSwathWidth125;
    double m_dSwathWidth025;
    CPolylineRecord* m_pclCurrSprayLine = nullptr;
    CRecordMesh* m_pclRecordMesh = nullptr;
    CAgFile* m_pclRecordFile = nullptr;
    CRecordObjectSet*& m_pclAppliedData;
    unsigned int m_uiRecordCounter;
    CPosition m_clLastRecordedPos;
    double m_dMinRecordDistSq = 1.0; // m^2
    bool m_bCollectCurve = false;
    bool m_bHaveCurvedAB;
    bool m_bCollectAdaptiveCurve = false;
    bool m_bHaveAdaptiveCurve;
    bool m_bCollectingCirclePoints = false;
    bool m_bHaveCircle;
    bool m_bCollectingNecklacePoints = false;
    bool m_bBoomBehindAntenna = true;
    CPosition m_clPosition;
    CPosition m_clBoomPosition;
    CPosition m_clPrevBoomPosition;
    CPosition m_clSprayPosition;

    // contour search (guidance along recorded coverage) and circle pass
    Guidance::CCoverageEdgeLine m_clCoverageEdge;
    CGuidelineBase* m_pclPassGuideline = nullptr; // owned; temporary line of the contour or circle pass

    CGuideline* m_pclABLine;
    CGuideCurvedAB* m_pclCurvedAB;
    CGuideCurvedAB* m_pclNextCurvedAB = nullptr;
    CGuideAdaptiveCurve* m_pclAdaptiveCurve;
    CGuideAdaptiveCurve* m_pclNextAdaptiveCurve = nullptr;
    CGuideCircle* m_pclGuideCircle;
    CGeoObjectSet*& m_pclGuidelineData;
    CGeoObjectSet*& m_pclCircleData;
    CPolygonBoundary* m_pclCircleTrack = nullptr;
    CGuidePolygonSet*& m_pclNecklacePolygonData;
    int m_iLastRecordTime = -1; // ms of the day
    double m_dMidTurnAngle;
    bool m_bInMidTurn = false;
    double m_dDistToNextRow = 0.0;
    Guidance::SDistPrecomputes m_stDistPrecomputes;
    SLastDirections m_stLastDirections;
    unsigned int m_uiGuidelineCounter;
    double m_dCurveRecordWidth = 1.0;
    bool m_bCurveMemoryCheck = false;
    bool m_bLowMemory = false;
    bool m_bNewPosition = true;
    Guidance::CBoomOffsetProvider* m_pclBoomOffsetProvider;
    double m_dAppliedDataTolerance = 0.0;
    CLineSimplifier m_clSprayLineSimplifier;
    bool m_bAreaCacheValid = false;
    double m_dAppliedAreaCache = 0.0;
    bool m_bCurvedABPoints = true;
    int m_iCurvedABContinuationMode = 0;
    double m_dSprayMaxSpacing = -1.0;
    bool m_bRenewWorkingSwath = false;
    float m_fActiveWidth;
    float m_fActiveOffset = 0.0f;
    double m_dWorkingAngle = 0.0;
    double m_dPrevWorkingAngle = 0.0;
    double m_dCircleSimplifierTol = 1.0;
    CLineSimplifier m_clCircleSimplifier;
    std::vector<xy> m_vclGuidePoints;

    // position cycle: candidates of the applied-area test, taken from the
    // record mesh once per fix, and their segments readied for its test points
    std::vector<Guidance::SCoverageCandidate> m_vstAppliedCandidates;
    std::vector<Guidance::SAppliedSegment> m_vstAppliedSegments;

    // marking: the circle being marked, or a finished one that entered no set
    // (no guideline or circle set): owned here; m_pclGuideCircle points at it.
    std::unique_ptr<CGuideCircle, SCircleDelete> m_pclMarkedCircle;
    // marking: the circle that was current when the marking started (held by
    // the circle set) and its active flag, given back when the fit fails.
    CGuideCircle* m_pclCircleBeforeMarking = nullptr;
    bool m_bCircleBeforeMarkingActive = false;
};
