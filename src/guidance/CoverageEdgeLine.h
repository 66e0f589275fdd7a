// The state the guidance engine keeps between fixes while it steers along
// recorded coverage: the segment last found, the record last used and the
// debounced side and walking order, and the temporary straight guideline
// they give (pass +1 beside the strip on its right, -1 on its left); the
// per-fix driver that runs the search, builds that line and lays the
// look-ahead points.
#pragma once

#include "fielddata/Guideline.h"
#include "guidance/CoverageEdge.h"

#include <memory>
#include <vector>

class CGeoObjectSet;
class CRecordMesh;

namespace Guidance {

class CCoverageEdgeLine {
public:
    struct SLine {
        std::unique_ptr<CGuideline> pclLine; // the temporary line; null when none results
        double dOffset = 0.0; // its boom width: swath/2 + recorded width/2
        const SSegListElement* pstStart = nullptr; // where the look-ahead walk begins
        int iSide = 0;
        int iForward = 1; // 1: along the next links
    };

    // The line beside the found segment, or, without one, at the joined end
    // (stEnd), into rstLine. The line runs the way the vehicle drives, is
    // numbered 1, active, and is brought up to date with the reference
    // position and heading on its final pass.
    //
    // The side and the walking order are debounced while the segments found
    // follow one another along one record: a segment of the same record that
    // is not within two segments of the one taken last (the other leg of a
    // record that turned back, the next round of a spiral) starts both
    // afresh, as another record does, since the side and the order latched
    // beside one leg are wrong beside the other.
    void vMakeCoverageEdgeLine(const SCoverageSegment& stSegment, const SCoverageEnd& stEnd, double dSwathWidth,
                               const CPosition& clReference, double dHeading, int iZone, int iHemisphere,
                               SLine& rstLine);

    struct SFix {
        CPosition clReference;    // the position guidance works from
        xy stHeld;                // the vehicle model's held antenna position (m)
        double dHeading = 0.0;    // compass heading (rad)
        double dSpeed = 0.0;      // m/s
        unsigned int uiNowMs = 0; // time of day
        bool bBoomOffset = false; // look-ahead starts at the reference (else at the held position)
    };

    // The near flag alone: whether a usable coverage segment lies within its
    // record's near radius of the reference position. Without a mesh nothing
    // is near.
    bool bNear(CRecordMesh* pclMesh, double dSwathWidth, const SFix& stFix);

    // The per-fix driver: the segment beside the vehicle (or the end to
    // join), the temporary line and the four look-ahead points. pclRecords is
    // the applied record set (null: none), pclMesh its mesh, pclRecording the
    // line being recorded now. rbNear gets the near flag. Without coverage
    // records the point list is emptied and rpclLine is left as it is;
    // otherwise the old line in rpclLine is deleted and replaced by the new
    // one (or null).
    void vComputeCoverageEdgeStuff(CRecordMesh* pclMesh, CGeoObjectSet* pclRecords,
                                   const CPolylineRecord* pclRecording, double dSwathWidth, const SFix& stFix,
                                   int iZone, int iHemisphere, bool& rbNear, CGuidelineBase*& rpclLine,
                                   CPointList& rclPoints);

    const CPolylineRecord* pclLastRecord() const { return m_pclLastRecord; }
    // Forgets the record last used (its set may be gone), so the next found
    // segment starts both debounces afresh.
    void vForgetRecord()
    {
        m_pclLastRecord = nullptr;
        m_pstLastElement = nullptr;
    }

private:
    // The mesh's segments near the reference position, searched.
    SCoverageSegment stSearch(CRecordMesh* pclMesh, double dSwathWidth, const SFix& stFix);
    // The segment starting at pstElement is the one taken last or within two
    // segments of it along its record.
    bool bFollowsLast(const SSegListElement* pstElement) const;

    const CPolylineRecord* m_pclLastRecord = nullptr; // identity only
    const SSegListElement* m_pstLastElement = nullptr; // identity only: never followed
    CDebounce m_clSide;
    CDebounce m_clOrder;
    // Reused per fix so that the search allocates nothing once warm.
    std::vector<SCoverageCandidate> m_clCandidates;
};

// True when the set exists and holds a coverage record.
bool bHaveCoverage(const CGeoObjectSet* pclRecords);

} // namespace Guidance
