// The simulated field's drive for fieldsim --path, with the geometry the
// test measures against: a boundary lap round a field of about 2 ha with
// one angled edge (the south one), then serpentine passes one boom apart,
// turning outside the field at both ends. Coordinates in metres on the UTM
// grid from the start (x east, y north); bearings clockwise from north.
//
// The vehicle stands at each wait until fieldsim gets SIGUSR1:
//   1 at the start (the technician, the console, the boundary's start),
//   2 past the start after the lap (the boundary's end),
//   3 at the first pass's start (A, automatic sections),
//   4 at its end (B),
//   5 at the end of the passes' half (the kill).
// The short form (a sanitizer tree): no boundary, one pass of 100 m with
// the waits 3 (A, automatic sections), 4 (B) and 5 (the kill) on it, 60 m
// and 80 m from its start; waits 1 and 2 at the start.
#pragma once

#include "DrivePath.h"

#include <cmath>
#include <sstream>
#include <string>

namespace SystemRun {

constexpr double D_BOOM = 18.0;        // six sections of 3 m
constexpr int I_PASSES = 6;            // the field is six booms wide
constexpr double D_TOP = 200.0;        // the lap's northern leg, antenna line
constexpr double D_EAST_SOUTH = 36.0;  // where the angled edge meets the eastern leg
constexpr double D_CORNER = 4.0;       // radius of the lap's corners
constexpr double D_RUN_OUT = 25.0;     // past the top edge
constexpr int I_WAITS = 5, I_KILL_WAIT = 5;
constexpr double D_SHORT_PASS = 100.0;

class CFieldPlan {
public:
    explicit CFieldPlan(bool bShort = false) : m_clPath(xy(0.0, 0.0), 0.0)
    {
        m_cl << "start 50.0 8.5\nbearing 0\n";
        if (bShort) {
            vWait();
            vWait();
            vStraight(5.0);
            vWait();
            vStraight(60.0);
            vWait();
            vStraight(20.0);
            vWait();
            vStraight(D_SHORT_PASS - 80.0);
            return;
        }
        const double dEast = D_BOOM * (I_PASSES - 1);
        const double dAngled = std::atan2(dEast, D_EAST_SOUTH); // the turn from south onto the angled edge
        const double dTangent = D_CORNER * std::tan(dAngled / 2.0);
        vWait();
        vStraight(D_TOP - D_CORNER);
        vTurn(D_CORNER, 90.0);
        vStraight(dEast - 2.0 * D_CORNER);
        vTurn(D_CORNER, 90.0);
        vStraight(D_TOP - D_CORNER - D_EAST_SOUTH - dTangent);
        vTurn(D_CORNER, dAngled * 180.0 / M_PI);
        vStraight(std::hypot(dEast, D_EAST_SOUTH) - dTangent + 12.0);
        vWait();
        // A left turn onto the first pass's line, heading north.
        const double b = m_clPath.dEndBearing(), x = m_clPath.stEnd().x;
        const double dRadius = -x / (std::sin(b - M_PI / 2.0) + 1.0);
        vTurn(dRadius, -(b * 180.0 / M_PI));
        vWait();
        for (int iPass = 0; iPass < I_PASSES; ++iPass) {
            const bool bNorth = iPass % 2 == 0;
            const double dX = iPass * D_BOOM;
            // South ends below the angled edge's lowest point under the boom, with room to turn.
            const double dSouth = (dX - D_BOOM / 2.0) * D_EAST_SOUTH / dEast - D_BOOM;
            const double dNorth = D_TOP + D_RUN_OUT;
            vStraight(bNorth ? dNorth - m_clPath.stEnd().y : m_clPath.stEnd().y - dSouth);
            if (iPass == 0)
                vWait();
            if (iPass == I_PASSES / 2 - 1)
                vWait();
            if (iPass + 1 < I_PASSES)
                vTurn(D_BOOM / 2.0, bNorth ? 180.0 : -180.0); // onto the next line, to the east

        }
        vStraight(10.0);
    }

    std::string strText() const { return m_cl.str(); }
    double dLength() const { return m_clPath.dLength(); }
    const TestSupport::CDrivePath& rclPath() const { return m_clPath; }

private:
    void vStraight(double d)
    {
        m_cl << "straight " << d << "\n";
        m_clPath.vStraight(d, 0);
    }
    void vTurn(double dRadius, double dDegrees)
    {
        m_cl << "turn " << dRadius << " " << dDegrees << "\n";
        m_clPath.vTurn(dRadius, dDegrees * M_PI / 180.0, 0);
    }
    void vWait() { m_cl << "wait\n"; }

    std::ostringstream m_cl;
    TestSupport::CDrivePath m_clPath;
};

} // namespace SystemRun
