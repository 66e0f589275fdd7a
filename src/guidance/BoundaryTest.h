// Is this ground inside the field? Section control asks; the application
// model answers from the job's boundaries.
#pragma once

#include "geometry/Primitives.h"
#include "guidance/QueryCache.h"

class CPosition;

namespace Guidance {

class CBoundaryTest {
public:
    explicit CBoundaryTest(int iCacheSize);
    virtual ~CBoundaryTest();

    // Uses the position's easting and northing only.
    virtual bool bIsInside(const CPosition& clPosition);
    virtual bool bIsInside(const xy& stPoint);
    virtual bool bIsOutside(const xy& stPoint);
    virtual void vClearCache();
    // True when the point (easting, northing, metres) lies inside the field.
    virtual bool bTestInside(const xy& stPoint) = 0;

protected:
    // For the implementer's own use; the forwarding above never consults it.
    CQueryCache m_clQueryCache;
};

} // namespace Guidance
