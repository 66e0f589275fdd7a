// Test helper: recorded coverage lines in a record set of their own, as the
// guidance engine keeps them, with segment bearings and search values filled.
// Needs the program-wide UTM frame (UtmFrame.h).
#pragma once

#include "core/Position.h"
#include "fielddata/PolylineRecord.h"
#include "fielddata/RecordObjectSet.h"
#include "guidance/CoverageEdge.h"

#include <cstddef>
#include <vector>

namespace TestSupport {

class CCoverageRecords {
public:
    CCoverageRecords() : m_clSet(CPosition::iUTMZONE, CPosition::iHEMISPHERE) {}

    // A line of the given width (m) through the points, every point laid at
    // iMsOfDay; search values from the near and search margins (m).
    CPolylineRecord* pclAdd(const std::vector<xy>& clPoints, float fWidth = 4.0f, int iMsOfDay = 0,
                            double dNearMargin = 1.0, double dSearchMargin = 5.0)
    {
        CPolylineRecord* pclRecord = new CPolylineRecord();
        pclRecord->fWidth = fWidth;
        pclRecord->fActualRate = 1.0f;
        for (const xy& p : clPoints) {
            CPosition clPoint(p.x, p.y, -1, -1);
            clPoint.iMsOfDay = iMsOfDay;
            pclRecord->vAddElementCopy(clPoint);
        }
        Guidance::vPrepareCoverageRecord(*pclRecord, dNearMargin, dSearchMargin);
        m_clSet.vAddElement(pclRecord);
        return pclRecord;
    }

    // Element i of a record.
    static Guidance::SSegListElement* pstAt(const CPolylineRecord* pclRecord, std::size_t i)
    {
        Guidance::SSegListElement* pst = pclRecord->pstHead;
        while (i-- > 0 && pst != nullptr)
            pst = pst->pstNext;
        return pst;
    }

    // Every segment of the record, in recording order, as the mesh lists candidates.
    static std::vector<Guidance::SCoverageCandidate> clSegments(const CPolylineRecord* pclRecord)
    {
        std::vector<Guidance::SCoverageCandidate> cl;
        for (const Guidance::SSegListElement* pst = pclRecord->pstHead; pst != nullptr && pst->pstNext != nullptr;
             pst = pst->pstNext)
            cl.push_back({pclRecord, pst});
        return cl;
    }

    CRecordObjectSet& rclSet() { return m_clSet; }

private:
    CRecordObjectSet m_clSet; // owns the records
};

} // namespace TestSupport
