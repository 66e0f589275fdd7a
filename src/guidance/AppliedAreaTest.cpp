/*
 * Funnels position and point queries into the implementer's bTestApplied; the position form goes
 * through the virtual point overload, so overriding that one affects both.
 */
#include "guidance/AppliedAreaTest.h"

#include "core/Position.h"

namespace Guidance {

CAppliedAreaTest::CAppliedAreaTest(int iCacheSize)
    : m_clQueryCache(iCacheSize)
{
}

CAppliedAreaTest::~CAppliedAreaTest() = default;

bool CAppliedAreaTest::bIsApplied(const CPosition& clPosition)
{
    return bIsApplied(xy(clPosition.dEasting, clPosition.dNorthing));
}

bool CAppliedAreaTest::bIsApplied(const xy& stPoint)
{
    return bTestApplied(stPoint);
}

void CAppliedAreaTest::vClearCache()
{
    m_clQueryCache.vClearCache();
}

} // namespace Guidance
