/*
 * Holds back positions too close in time or distance to the last accepted one. A refusal changes
 * nothing, so slow movement adds up until it passes.
 */
#include "guidance/NecklaceThrottle.h"

#include <cmath>
#include <cstdlib>

namespace Guidance {

bool CNecklaceThrottle::bAccept(const CPosition& p)
{
    if (std::llabs(static_cast<long long>(p.iMsOfDay) - m_iLastMs) < 1000)
        return false;
    // 2 m east plus 1 m north is enough.
    if (std::fabs(p.dEasting - m_dLastEast) + std::fabs(p.dNorthing - m_dLastNorth) < 3.0)
        return false;
    m_iLastMs = p.iMsOfDay;
    m_dLastEast = p.dEasting;
    m_dLastNorth = p.dNorthing;
    return true;
}

CNecklaceThrottle& CNecklaceThrottle::clShared()
{
    static CNecklaceThrottle s_clThrottle;
    return s_clThrottle;
}

} // namespace Guidance
