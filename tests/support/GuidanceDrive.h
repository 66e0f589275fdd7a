// Test helper: a simulated vehicle driving a path through the application
// model (CModelDrive) or, for the engine's own tests, through the guidance
// engine fix by fix in the order the model uses (CGuidanceDrive).
//
// The paths are those of DrivePath.h, in the plane of the program-wide UTM
// frame. CGuidanceDrive turns poses along one into timed fixes, feeds each to
// a CVehicle and then to the engine: when a section is on,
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

#include "DrivePath.h"
#include "EngineOnSets.h"
#include "FakeClock.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <vector>

namespace TestSupport {

constexpr int I_MS_PER_DAY = 86400000;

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
    // The quality and the period of the fixes from the next one on.
    void vSetQuality(int iQuality) { m_iQuality = iQuality; }
    void vSetPeriodMs(int iPeriodMs)
    {
        assert(iPeriodMs >= 0);
        m_iPeriodMs = iPeriodMs;
    }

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
