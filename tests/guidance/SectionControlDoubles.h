// Test doubles for the collaborators of section control.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Position.h"
#include "geometry/Primitives.h"
#include "guidance/AppliedAreaTest.h"
#include "guidance/BoomStatusProvider.h"
#include "guidance/BoundaryTest.h"
#include "guidance/LocationPredictor.h"
#include "guidance/VelocityProvider.h"

namespace TestDoubles {

// Straight motion at a constant velocity from the last fix.
class CSteadyMotion : public Guidance::CLocationPredictor, public Guidance::CVelocityProvider {
public:
    bool m_bHaveVelocity = true;
    double m_dDirection = 0.0; // rad, counter-clockwise from east
    double m_dSpeed = 0.0;     // m/s
    xy m_stLocation;

    // Offset from the last fix, not a position: 2 m/s at direction 0 for 1.5 s gives (3, 0).
    xy stPredictOffset(double dSeconds) const override
    {
        // Without a velocity the prediction stays at the last fix, while the direction and speed
        // getters still return their fields.
        if (!m_bHaveVelocity)
            return xy(0.0, 0.0);
        return xy(std::cos(m_dDirection) * m_dSpeed * dSeconds, std::sin(m_dDirection) * m_dSpeed * dSeconds);
    }
    xy stPredictLocation(double dSeconds) const override
    {
        const xy stOffset = stPredictOffset(dSeconds);
        return xy(m_stLocation.x + stOffset.x, m_stLocation.y + stOffset.y);
    }
    xy stGetLocation() const override { return m_stLocation; }

    double dGetHeading() const override
    {
        // Turns the counter-clockwise angle from east into a clockwise one from north: direction 0
        // gives pi/2, direction pi gives -pi/2 and then 3 pi/2. One turn is added at most, so the
        // result is in 0..2 pi only for directions above -3 pi/2 and up to 5 pi/2.
        const double dHeading = 3.141592653589793 / 2.0 - m_dDirection;
        return dHeading < 0.0 ? dHeading + 6.283185307179586 : dHeading;
    }
    double dGetDirection() const override { return m_dDirection; }
    double dGetSpeed() const override { return m_dSpeed; }
    bool bHaveVelocity() const override { return m_bHaveVelocity; }
};

class CFixedBoomStatus : public CBoomStatusProvider {
public:
    // Bit i stands for section i; 0 means all sections are off.
    uint32_t m_uiStates = 0;
    uint32_t uiGetSectionStates() const override { return m_uiStates; }
};

// One log for both tests, so the order of the questions can be checked.
struct SQuestion {
    char cTest; // 'A' applied, 'B' boundary
    xy stPoint;
};

class CScriptedAppliedTest : public Guidance::CAppliedAreaTest {
public:
    // The log is optional and not owned, so it must outlive this object. Passing the same log to
    // both doubles interleaves their questions in call order.
    explicit CScriptedAppliedTest(std::vector<SQuestion>* pclLog = nullptr)
        : Guidance::CAppliedAreaTest(100)
        , m_pclLog(pclLog)
    {
    }
    // Replaceable at any time. With the defaults here and in the boundary double, a scene is
    // unapplied ground inside the field.
    std::function<bool(const xy&)> m_fnApplied = [](const xy&) { return false; };
    std::vector<xy> m_clAsked;

    bool bTestApplied(const xy& stPoint) override
    {
        // Recorded before the answer is worked out, so repeated points appear again.
        m_clAsked.push_back(stPoint);
        if (m_pclLog != nullptr)
            m_pclLog->push_back(SQuestion{'A', stPoint});
        return m_fnApplied(stPoint);
    }

private:
    std::vector<SQuestion>* m_pclLog;
};

class CScriptedBoundaryTest : public Guidance::CBoundaryTest {
public:
    explicit CScriptedBoundaryTest(std::vector<SQuestion>* pclLog = nullptr)
        : Guidance::CBoundaryTest(100)
        , m_pclLog(pclLog)
    {
    }
    std::function<bool(const xy&)> m_fnInside = [](const xy&) { return true; };
    std::vector<xy> m_clAsked;

    bool bTestInside(const xy& stPoint) override
    {
        m_clAsked.push_back(stPoint);
        if (m_pclLog != nullptr)
            m_pclLog->push_back(SQuestion{'B', stPoint});
        return m_fnInside(stPoint);
    }

private:
    std::vector<SQuestion>* m_pclLog;
};

// Crossing-number test of a point against a simple polygon.
inline bool bInsidePolygon(const std::vector<xy>& clPolygon, const xy& p)
{
    bool bInside = false;
    // j trails i by one and starts at the last vertex, which closes the polygon. For an empty
    // polygon the start value wraps around, but the loop body never runs and the result is false.
    for (size_t i = 0, j = clPolygon.size() - 1; i < clPolygon.size(); j = i++) {
        const xy& a = clPolygon[i];
        const xy& b = clPolygon[j];
        // An end at exactly p.y counts as not above, so a vertex shared by two edges is not
        // counted twice. Horizontal edges never pass, which keeps the division below from a zero
        // divisor.
        if ((a.y > p.y) != (b.y > p.y)) {
            // Where the edge meets the height of p: from (0,0) to (4,4) at p.y = 1 this is x = 1.
            // Only crossings to the right of p flip the result.
            const double dX = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < dX)
                bInside = !bInside;
        }
    }
    return bInside;
}

inline CPosition clFixAt(double dEasting, double dNorthing)
{
    CPosition clFix;
    clFix.dEasting = dEasting;
    clFix.dNorthing = dNorthing;
    return clFix;
}

} // namespace TestDoubles
