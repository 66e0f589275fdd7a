// Benchmark helper: the synthetic job (CoverageJob.h) as applied records in
// the program-wide frame, zone 32 north: one record per pass of the boom's
// width, numbered from 1, with a point every I_RECORD_EVERY fixes (1.65 m,
// 0.5 s at 10 Hz) and at the pass's end.
#pragma once

#include "core/Position.h"
#include "fielddata/GeoObjectSet.h"
#include "fielddata/PolylineRecord.h"
#include "geometry/xy.h"

#include "CoverageJob.h"

#include <cmath>
#include <vector>

namespace BenchSupport {

constexpr int I_RECORD_EVERY = 5;

// The field's south-west corner in UTM: whole metres at 50 N 8.5 E (the
// first position made sets the program's frame).
inline xy stJobCorner()
{
    CPosition::SLatLonPos stOrigin;
    stOrigin.dLatitude = 50.0;
    stOrigin.dLongitude = 8.5;
    const CPosition clOrigin(&stOrigin);
    return xy(std::floor(clOrigin.dEasting), std::floor(clOrigin.dNorthing));
}

// Adds the records of the job's passes that start left of fFieldX, the
// field's corner at stCorner; the number of points added.
inline long lAddJobRecords(CGeoObjectSet& rclSet, const xy& stCorner, float fFieldX)
{
    long lPoints = 0;
    unsigned uiId = 1;
    vForEachJobPass(
        [&](float, bool, const std::vector<SJobFix>& astFixes) {
            auto* pclRecord = new CPolylineRecord;
            pclRecord->uiID = uiId++;
            pclRecord->fWidth = F_BOOM;
            for (size_t i = 0; i < astFixes.size(); ++i)
                if (i % I_RECORD_EVERY == 0 || i + 1 == astFixes.size()) {
                    pclRecord->vAddElementCopy(
                        CPosition(stCorner.x + astFixes[i].x, stCorner.y + astFixes[i].y, -1, -1));
                    ++lPoints;
                }
            rclSet.vAddElement(pclRecord);
        },
        fFieldX);
    return lPoints;
}

} // namespace BenchSupport
