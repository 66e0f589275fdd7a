// Thins a stream of recorded points on the fly: of a run of points that stay
// within a corridor around a straight line only the ends are kept. One point
// goes in per call; the call hands out the points that have become final
// (emitted). Constant work per point: one distance to the run's line.
//
// Points are metres in the program-wide UTM plane. The corridor half-width
// (tolerance) is half the width given; below 1e-5 m every new point is kept.
// A positive max length also emits a point once it lies farther than that
// from the last emitted one, dropping the pending point before it.
#pragma once

#include "core/Position.h"
#include "fielddata/LineMaths.h"
#include "geometry/xy.h"

#include <vector>

class CLineSimplifier {
public:
    explicit CLineSimplifier(double dWidth);
    virtual ~CLineSimplifier() = default;

    // Back to the start (no anchor); the tolerance and the last input stay.
    virtual void vReset();
    // The pending point (if any), then vReset.
    virtual std::vector<xy> clFlush();
    virtual std::vector<CPosition> clFlushPositions();
    // Tolerance = half the width.
    virtual void vSetWidth(double dWidth);
    virtual double dGetTolerance() const;
    // Appends the emitted points to rclOut; true when p itself was emitted.
    // dMaxLength <= 0 switches the length rule off.
    virtual bool bAddPoint(const xy& p, std::vector<xy>& rclOut, double dMaxLength);
    virtual bool bAddPoint(const xy& p, double dMaxLength);
    virtual bool bAddPoint(const CPosition& clPosition, std::vector<CPosition>& rclOut, double dMaxLength);
    virtual bool bAddPoint(const CPosition& clPosition, double dMaxLength);
    // The last point added was not emitted (and, after a position, a position is held).
    virtual bool bHaveUnemittedPoint() const;
    // The last position added; precondition: one was added since the reset.
    virtual CPosition clMostRecent() const;
    virtual xy clMostRecentXY() const;

    std::vector<xy> clAddPoints(const xy& p, double dMaxLength);
    std::vector<CPosition> clAddPoints(const CPosition& clPosition, double dMaxLength);

    // Path length (m) of the points added since the last emission; the
    // guidance engine reads it for its applied-area estimate.
    double m_dLengthSinceEmit = 0.0;

protected:
    static constexpr double I_MIN_TOLERANCE = 1e-5;

    // Shared tail of a corner and a length emission: the run restarts from
    // the old direction point towards p.
    void vStartNewRun(const xy& p);
    bool bEmit(const xy& p, std::vector<xy>& rclOut);

    double m_dTolerance;
    xy m_clAnchor;
    bool m_bHaveDirection = false;
    xy m_clDirectionPoint;
    bool m_bHavePending = false;
    xy m_clPending;
    CPosition m_clPendingPosition;
    Guidance::SDistPrecomputes m_stRunLine;
    int m_iEmitted = 0;
    xy m_clLastInput;
    bool m_bLastInputXY = false;
    CPosition m_clRecentPos;
    bool m_bHaveRecentPos = false;
    bool m_bLastEmitted = false;
    xy m_clLastEmitted;
};

// Follows a run of nearly collinear points in the plane. AddPoint answers 0
// when the point starts a new run (the first point, or one that leaves the
// run's corridor or turns back), 1 when it extends the run and 2 when it
// carries no direction (a repeat of the last point).
class CRunTracker {
public:
    explicit CRunTracker(double dTolerance);

    void vSetTolerance(double dTolerance);
    void vReset();
    int iAddPoint(double dX, double dY);
    // The answer iAddPoint would give, without storing anything.
    int iTestPoint(double dX, double dY) const;

private:
    // The step of iAddPoint on a copy of the state.
    struct SState {
        double dX0 = 0.0, dY0 = 0.0; // first point
        double dX1 = 0.0, dY1 = 0.0; // last point
        double dDx = 0.0, dDy = 0.0; // first - last
        double dLengthSquared = 0.0;
        int iState = 0; // 0 empty, 1 first point, 2 running
    };
    int iStep(SState& rstState, double dX, double dY) const;

    double m_dToleranceSquared;
    SState m_stState;
};
