// Is this ground already sprayed? Section control asks; the guidance engine
// answers from its record of the job's coverage.
#pragma once

#include "geometry/Primitives.h"
#include "guidance/QueryCache.h"

class CPosition;

namespace Guidance {

class CAppliedAreaTest {
public:
    explicit CAppliedAreaTest(int iCacheSize);
    virtual ~CAppliedAreaTest();

    // Uses the position's easting and northing only.
    virtual bool bIsApplied(const CPosition& clPosition);
    virtual bool bIsApplied(const xy& stPoint);
    virtual void vClearCache();
    // True when the point (easting, northing, metres) lies over applied area.
    virtual bool bTestApplied(const xy& stPoint) = 0;

protected:
    // For the implementer's own use; the forwarding above never consults it.
    CQueryCache m_clQueryCache;
};

} // namespace Guidance
