// The state the guidance engine keeps between fixes while it steers along
// recorded coverage: the segment last found, the record last used and the
// debounced side and walking order, and the temporary straight line they
// give.
//
// The temporary line itself is a guideline the engine builds; this class only
// asks, through the pass callback, which pass of a line from A to B with the
// given boom width the reference position lies in (-1 = the pass to its left).
#pragma once

#include "guidance/CoverageEdge.h"

#include <functional>

namespace Guidance {

class CCoverageEdgeLine {
public:
    // Current pass of the line a -> b at boom width dOffset for the reference
    // position and heading of this fix.
    using FPass = std::function<int(const xy& a, const xy& b, double dOffset)>;

    struct SLine {
        bool bValid = false;
        xy stA, stB;          // the line, pointing the way the vehicle drives
        double dOffset = 0.0; // boom width of the line: swath/2 + recorded width/2
        int iPass = 0;        // +1 for side 1, -1 for side 0
        const SSegListElement* pstStart = nullptr; // where the look-ahead walk begins
        int iSide = 0;
        int iForward = 1; // 1: along the next links
    };

    // The line beside the found segment, or, without one, at the joined end
    // (stEnd); fRecordWidth is the found segment's recorded width.
    SLine stMake(const SCoverageSegment& stSegment, float fRecordWidth, const SCoverageEnd& stEnd,
                 double dSwathWidth, double dHeading, const FPass& fnPass);

    struct SFix {
        xy stReference;           // the position guidance works from (m)
        xy stHeld;                // the vehicle model's held antenna position (m)
        double dHeading = 0.0;    // compass heading (rad)
        double dSpeed = 0.0;      // m/s
        unsigned int uiNowMs = 0; // time of day
        bool bBoomOffset = false; // the engine works with a boom-offset provider
    };

    // The per-fix step: the segment beside the vehicle (or the end to join),
    // the temporary line and the four look-ahead points. clRecords holds the
    // coverage records of the data set, clCandidates the mesh's segments near
    // the reference position; pvRecording is the line being recorded now.
    // Without coverage records the point list is emptied. Returns the near flag.
    bool bCompute(const std::vector<SCoverageCandidate>& clCandidates,
                  const std::vector<SCoverageRecordEnds>& clRecords, const void* pvRecording, double dSwathWidth,
                  const SFix& stFix, const FPass& fnPass, SLine& rstLine, CPointList& rclPoints);

    const void* pvLastRecord() const { return m_pvLastRecord; }

private:
    const void* m_pvLastRecord = nullptr;
    CDebounce m_clSide;
    CDebounce m_clOrder;
};

} // namespace Guidance
