// Test helper: a simulated vehicle driving a path through the application
// model (CModelDrive) or, for the engine's own tests, through the guidance
// engine fix by fix in the order the model uses (CGuidanceDrive).
//
// CDrivePath is a chain of straight legs and circular arcs in the plane of
// the program-wide UTM frame (easting, northing in metres; bearings clockwise
// from grid north). CGuidanceDrive turns poses along it into timed fixes,
// feeds each to a CVehicle and then to the engine: when a section is on,
// bSetNewActiveState and vNewPosition(fix, true, changed or timer due), else
// vNewPosition(fix, false, timer due); a fix the vehicle model does not hold
// ends the spray line instead; then bGetDirections unless the pattern is none.
// The recording timer runs on fix time: due when at least
// min(0.5 s, swath width / speed) has passed since it last restarted.
//
// No gtest here, so benchmarks can include it; the caller fixes the UTM frame
// (tests: TestSupport::CUtmFrame) before the first fix.
#pragma once

#include "core/Position.h"
#include "fielddata/GeoObjectSet.h"
#include "fielddata/RecordObjectSet.h"
#include "geometry/xy.h"
#include "guidance/Guidance.h"
#include "guidance/PointList.h"
#include "guidance/VehicleBoomOffsetProvider.h"
#include "model/Model.h"
#include "modules/Vehicle.h"

#include "EngineOnSets.h"
#include "FakeClock.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <vector>

namespace TestSupport {

constexpr int I_MS_PER_DAY = 86400000;
constexpr double D_PI = 3.14159265358979323846;

// A place on a drive path and the way the vehicle faces there.
struct SDrivePose {
    xy stPoint;          // easting, northing (m)
    double dBearing;     // of travel, clockwise from north, [0, 2 pi)
    double dDistance;    // along the path from its start (m)
    int iTag;            // of the leg: the caller's label (e.g. a pass number)
};

class CDrivePath {
public:
    CDrivePath(const xy& stStart, double dBearing) : m_stEnd(stStart), m_dEndBearing(dWrap(dBearing)) {}

    void vStraight(double dLength, int iTag)
    {
        assert(dLength > 0.0);
        vAddLeg(dLength, 0.0, iTag);
    }
    // An arc of dRadius metres turning by |dAngle| radians: clockwise (to the
    // right) for a positive angle.
    void vTurn(double dRadius, double dAngle, int iTag)
    {
        assert(dRadius > 0.0 && dAngle != 0.0);
        vAddLeg(dRadius * std::fabs(dAngle), (dAngle > 0.0 ? 1.0 : -1.0) / dRadius, iTag);
    }

    double dLength() const { return m_clLegs.empty() ? 0.0 : m_clLegs.back().dStart + m_clLegs.back().dLength; }
    const xy& stEnd() const { return m_stEnd; }
    double dEndBearing() const { return m_dEndBearing; }

    // The pose dDistance metres from the start (clamped to the path).
    SDrivePose stAt(double dDistance) const
    {
        assert(!m_clLegs.empty());
        dDistance = std::max(0.0, std::min(dDistance, dLength()));
        auto it = std::upper_bound(m_clLegs.begin(), m_clLegs.end(), dDistance,
                                   [](double d, const SLeg& stLeg) { return d < stLeg.dStart; });
        const SLeg& stLeg = *(it - 1);
        const double s = dDistance - stLeg.dStart;
        SDrivePose stPose;
        stPose.dDistance = dDistance;
        stPose.iTag = stLeg.iTag;
        stPose.stPoint = stAlong(stLeg.stStart, stLeg.dBearing, stLeg.dCurvature, s);
        stPose.dBearing = dWrap(stLeg.dBearing + stLeg.dCurvature * s);
        return stPose;
    }

private:
    struct SLeg {
        xy stStart;
        double dBearing;   // at the start
        double dCurvature; // 1/m, positive clockwise; 0 straight
        double dLength;
        double dStart;     // path distance at the start
        int iTag;
    };

    static double dWrap(double dBearing)
    {
        const double d = std::fmod(dBearing, 2.0 * D_PI);
        return d < 0.0 ? d + 2.0 * D_PI : d;
    }

    // s metres along a leg: the bearing b grows by k per metre, so the point
    // moves by the integral of (sin b, cos b).
    static xy stAlong(const xy& p, double b, double k, double s)
    {
        if (k == 0.0)
            return xy(p.x + s * std::sin(b), p.y + s * std::cos(b));
        return xy(p.x + (std::cos(b) - std::cos(b + k * s)) / k, p.y + (std::sin(b + k * s) - std::sin(b)) / k);
    }

    void vAddLeg(double dLength, double dCurvature, int iTag)
    {
        m_clLegs.push_back(SLeg{m_stEnd, m_dEndBearing, dCurvature, dLength, this->dLength(), iTag});
        m_stEnd = stAlong(m_stEnd, m_dEndBearing, dCurvature, dLength);
        m_dEndBearing = dWrap(m_dEndBearing + dCurvature * dLength);
    }

    std::vector<SLeg> m_clLegs;
    xy m_stEnd;
    double m_dEndBearing;
};

// Back-and-forth passes over a rectangle. The field's own frame: u along the
// first pass's direction from its start, v to the right of it (so that pass
// n of an A-B line marked along the first pass lies at v = n widths).
struct SPassPlan {
    xy stOrigin;             // UTM point of u = 0, v = 0
    double dBearing;         // of the u axis
    double dLength;          // of a pass inside the field (m)
    double dRunOut;          // straight run beyond each end before turning (m)
    std::vector<double> clV; // lateral place of each pass in driving order (m)

    xy stToUtm(double u, double v) const
    {
        const double s = std::sin(dBearing), c = std::cos(dBearing);
        // u along (sin, cos); v to the right of it, along (cos, -sin).
        return xy(stOrigin.x + u * s + v * c, stOrigin.y + u * c - v * s);
    }
    // Field frame (u, v) of a UTM point.
    xy stToField(const xy& p) const
    {
        const double s = std::sin(dBearing), c = std::cos(dBearing);
        const double dx = p.x - stOrigin.x, dy = p.y - stOrigin.y;
        return xy(dx * s + dy * c, dx * c - dy * s);
    }

    // Pass k (tag k) runs from u = -run-out to u = length + run-out, the even
    // passes along u and the odd ones back; turns (tag -1) are half circles.
    CDrivePath clPath() const
    {
        assert(!clV.empty());
        CDrivePath clPath(stToUtm(-dRunOut, clV[0]), dBearing);
        for (size_t k = 0; k < clV.size(); ++k) {
            clPath.vStraight(dLength + 2.0 * dRunOut, static_cast<int>(k));
            if (k + 1 == clV.size())
                break;
            // The next pass lies to the right of travel when it is further
            // along v on a pass driven along u, or nearer on one driven back.
            const double dStep = clV[k + 1] - clV[k];
            assert(dStep != 0.0);
            const bool bAlongU = k % 2 == 0;
            const bool bRight = (dStep > 0.0) == bAlongU;
            clPath.vTurn(std::fabs(dStep) / 2.0, bRight ? D_PI : -D_PI, -1);
        }
        return clPath;
    }
};

// The part of the boom that sprays at a fix.
struct SSpray {
    bool bOn = false;
    float fWidth = 0.0f;  // active width (m)
    float fOffset = 0.0f; // centre of the active part right of the boom centre (m)
};

// What the drive did with one fix.
struct SDriveStep {
    CPosition clFix;
    bool bUsable = false;      // the vehicle model held the fix
    bool bSpraying = false;    // vNewPosition was told a section is on
    bool bRecordPoint = false; // vNewPosition was asked to record the point
    bool bDirections = false;  // result of bGetDirections (false when not asked)
};

// The model's recording timer, on fix time.
class CRecordTimer {
public:
    bool bDue(int iNowMs, double dWidth, double dSpeed, bool bRestart)
    {
        double dInterval = 0.5;
        if (dSpeed > 0.0)
            dInterval = std::min(dInterval, dWidth / dSpeed);
        bool bDue = m_iLastMs < 0;
        if (!bDue) {
            int iElapsed = iNowMs - m_iLastMs;
            if (iElapsed < 0)
                iElapsed += I_MS_PER_DAY;
            bDue = iElapsed >= static_cast<int>(std::ceil(dInterval * 1000.0 - 1e-6));
        }
        if (bDue && bRestart)
            m_iLastMs = iNowMs;
        return bDue;
    }

private:
    int m_iLastMs = -1; // ms of the day of the last restart; -1: never
};

// The engine on the job's data-set owner with the vehicle model and its
// boom-offset provider, at the given swath width: the engine's own drives.
// A drive through the whole model is CModelDrive below.
class CGuidanceRig {
public:
    explicit CGuidanceRig(double dSwathWidth) { rclGuidance().vSetSwathWidth(dSwathWidth); }
    CGuidanceRig(const CGuidanceRig&) = delete;
    CGuidanceRig& operator=(const CGuidanceRig&) = delete;

    CGuidance& rclGuidance() { return m_clSets.clGuidance(); }
    CVehicle& rclVehicle() { return m_clVehicle; }
    CRecordObjectSet* pclAppliedData() const { return m_clSets.pclGetRecordObjectSet(); }
    CGeoObjectSet* pclGuidelineData() const { return m_clSets.pclGetGuidelineSet(); }

private:
    CVehicle m_clVehicle;
    Guidance::CVehicleBoomOffsetProvider m_clBoomOffset{&m_clVehicle};
    CEngineOnSets m_clSets{&m_clBoomOffset};
};

class CGuidanceDrive {
public:
    // Fixes come every 1/rate seconds from iStartMsOfDay on (wrapping at midnight).
    CGuidanceDrive(CGuidance& rclGuidance, CVehicle& rclVehicle, double dFixRateHz, int iStartMsOfDay)
        : m_rclGuidance(rclGuidance)
        , m_rclVehicle(rclVehicle)
        , m_iPeriodMs(static_cast<int>(std::lround(1000.0 / dFixRateHz)))
        , m_iNextMs(iStartMsOfDay)
    {
        assert(m_iPeriodMs > 0);
    }

    int iPeriodMs() const { return m_iPeriodMs; }
    // Time of the next fix (ms of the day).
    int iNextMs() const { return m_iNextMs; }
    long lFixes() const { return m_lFixes; }
    Guidance::CPointList& rclGuidePoints() { return m_clPoints; }

    // One fix at the point, then the engine's per-fix cycle.
    const SDriveStep& stFix(const xy& stPoint, const SSpray& stSpray)
    {
        bUpdateVehicle(stPoint);
        return stRunEngine(stSpray);
    }

    // The two halves of stFix, for a caller that decides the sections in
    // between (as the model does): the next fix to the vehicle model; true
    // when the model holds it.
    bool bUpdateVehicle(const xy& stPoint)
    {
        const int iMs = m_iNextMs;
        m_iNextMs = (m_iNextMs + m_iPeriodMs) % I_MS_PER_DAY;
        ++m_lFixes;

        SDriveStep& st = m_stStep;
        st = SDriveStep();
        st.clFix = CPosition(stPoint.x, stPoint.y, -1, -1);
        st.clFix.vSetMsOfDay(iMs);
        st.bUsable = m_rclVehicle.iUpdateUTM(iMs / 1000.0, stPoint.y, stPoint.x, 0.0, false) == 0 &&
                     m_rclVehicle.bKnowPosition();
        return st.bUsable;
    }

    // The engine's cycle for the fix of the last bUpdateVehicle.
    const SDriveStep& stRunEngine(const SSpray& stSpray)
    {
        SDriveStep& st = m_stStep;
        const int iMs = st.clFix.iMsOfDay;
        if (!st.bUsable) {
            m_rclGuidance.vFinishSprayLine();
        } else {
            const double dSpeed = std::fabs(m_rclVehicle.dGetSpeed());
            const double dWidth = m_rclGuidance.dGetSwathWidth();
            if (stSpray.bOn) {
                const bool bChanged =
                    m_rclGuidance.bSetNewActiveState(stSpray.fWidth, stSpray.fOffset, m_rclVehicle.dGetHeading());
                st.bSpraying = true;
                st.bRecordPoint = bChanged || m_clTimer.bDue(iMs, dWidth, dSpeed, true);
            } else {
                st.bRecordPoint = m_clTimer.bDue(iMs, dWidth, dSpeed, true);
            }
            m_rclGuidance.vNewPosition(st.clFix, st.bSpraying, st.bRecordPoint);
        }
        if (m_rclGuidance.eGetPattern() != Guidance::I_PATTERN_NONE) {
            double dParallel = 0.0, dDistance = 0.0;
            CGuidelineBase::EDirection eDirection = CGuidelineBase::OnLine;
            bool bFlag = false;
            st.bDirections =
                m_rclGuidance.bGetDirections(dParallel, dDistance, eDirection, m_clPoints, bFlag, m_rclVehicle);
        }
        return st;
    }

    const SDriveStep& stLastStep() const { return m_stStep; }

private:
    CGuidance& m_rclGuidance;
    CVehicle& m_rclVehicle;
    int m_iPeriodMs;
    int m_iNextMs;
    long m_lFixes = 0;
    CRecordTimer m_clTimer;
    Guidance::CPointList m_clPoints;
    SDriveStep m_stStep;
};

// Poses every 1/rate seconds at a constant speed along a path, the first at its start.
class CPathWalk {
public:
    CPathWalk(const CDrivePath& rclPath, double dSpeed, double dFixRateHz)
        : m_rclPath(rclPath), m_dStep(dSpeed / dFixRateHz)
    {
        assert(m_dStep > 0.0);
    }
    bool bDone() const { return m_lIndex * m_dStep > m_rclPath.dLength(); }
    SDrivePose stNext() { return m_rclPath.stAt(static_cast<double>(m_lIndex++) * m_dStep); }

private:
    const CDrivePath& m_rclPath;
    double m_dStep;
    long m_lIndex = 0;
};

// A drive through the whole application model: each point becomes a GGA fix
// (time of day, fix quality, fix period) handed to CModel::vNewPosition,
// after the time library's fake clock has moved on by one fix period (the
// model's recording timer and its simulated valves run on that clock). After
// each fix the section modules report back what they were told: the desired
// mask becomes the current spray status, as the section-driver provider
// would report it. The drive pins the fake clock while it lives.
class CModelDrive {
public:
    CModelDrive(CModel& rclModel, double dFixRateHz, int iStartMsOfDay, int iQuality = 2)
        : m_rclModel(rclModel)
        , m_iPeriodMs(static_cast<int>(std::lround(1000.0 / dFixRateHz)))
        , m_iNextMs(iStartMsOfDay)
        , m_iQuality(iQuality)
    {
        assert(m_iPeriodMs > 0);
        TimeStuff::stFakeTime.tv_sec = 1700000000 + iStartMsOfDay / 1000;
        TimeStuff::stFakeTime.tv_usec = (iStartMsOfDay % 1000) * 1000;
    }
    CModelDrive(const CModelDrive&) = delete;
    CModelDrive& operator=(const CModelDrive&) = delete;

    int iPeriodMs() const { return m_iPeriodMs; }
    int iNextMs() const { return m_iNextMs; }
    long lFixes() const { return m_lFixes; }
    const CPosition& clLastFix() const { return m_clFix; }

    // One fix at the point (UTM easting, northing).
    void vFix(const xy& stPoint)
    {
        vFixOnly(stPoint);
        vReportSprayStatus();
    }
    // The fix without the section modules' report (a caller that looks at
    // the model in between calls vReportSprayStatus itself).
    void vFixOnly(const xy& stPoint)
    {
        const int iMs = m_iNextMs;
        m_iNextMs = (m_iNextMs + m_iPeriodMs) % I_MS_PER_DAY;
        ++m_lFixes;
        CFakeClock::vAdvanceMs(m_iPeriodMs);
        m_clFix = CPosition(stPoint.x, stPoint.y, -1, -1);
        m_clFix.vSetMsOfDay(iMs);
        m_clFix.iYYDDD = 26120;
        m_rclModel.vNewPosition(m_clFix, m_iQuality, 0, m_iPeriodMs);
    }
    void vReportSprayStatus() { m_rclModel.vSetCurrentSprayStatus(m_rclModel.uiGetDesiredSectionStatus()); }

private:
    CModel& m_rclModel;
    CFakeClock m_clClock;
    int m_iPeriodMs;
    int m_iNextMs;
    int m_iQuality;
    long m_lFixes = 0;
    CPosition m_clFix;
};

} // namespace TestSupport
