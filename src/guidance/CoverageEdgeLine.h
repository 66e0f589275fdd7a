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

    const void* pvLastRecord() const { return m_pvLastRecord; }

private:
    const void* m_pvLastRecord = nullptr;
    CDebounce m_clSide;
    CDebounce m_clOrder;
};

} // namespace Guidance
