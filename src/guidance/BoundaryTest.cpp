/*
 * Routes position and point queries to the implementer's bTestInside. bIsOutside negates the
 * virtual bIsInside, so an override of the point overload keeps both answers complementary.
 */
#include "guidance/BoundaryTest.h"

#include "core/Position.h"

namespace Guidance {

CBoundaryTest::CBoundaryTest(int iCacheSize)
    : m_clQueryCache(iCacheSize)
{
}

CBoundaryTest::~CBoundaryTest() = default;

bool CBoundaryTest::bIsInside(const CPosition& clPosition)
{
    return bIsInside(xy(clPosition.dEasting, clPosition.dNorthing));
}

bool CBoundaryTest::bIsInside(const xy& stPoint)
{
    return bTestInside(stPoint);
}

bool CBoundaryTest::bIsOutside(const xy& stPoint)
{
    return !bIsInside(stPoint);
}

void CBoundaryTest::vClearCache()
{
    m_clQueryCache.vClearCache();
}

} // namespace Guidance
