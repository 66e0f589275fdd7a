/*
 * Remembers yes/no answers by exact position in an ordered map. Callers ask bInCache before
 * adding, and the key order also decides what is dropped when the map is full.
 */
#include "guidance/QueryCache.h"

#include <cassert>
#include <cstdio>

namespace Guidance {

// Fields are compared in turn, the first difference deciding, which gives the map the strict order
// it needs.
bool CQueryCache::SUTM::operator<(const SUTM& o) const
{
    if (dEasting != o.dEasting)
        return dEasting < o.dEasting;
    if (dNorthing != o.dNorthing)
        return dNorthing < o.dNorthing;
    if (iZone != o.iZone)
        return iZone < o.iZone;
    return iHemisphere < o.iHemisphere;
}

bool CQueryCache::SUTM::operator==(const SUTM& o) const
{
    return dEasting == o.dEasting && dNorthing == o.dNorthing && iZone == o.iZone
        && iHemisphere == o.iHemisphere;
}

CQueryCache::CQueryCache(int iCapacity)
    : m_iCapacity(iCapacity)
{
}

void CQueryCache::vAddToCache(const SUTM& stPosition, bool bValue)
{
    // With NDEBUG a repeated key keeps its old answer, since emplace does not overwrite.
    assert(!bInCache(stPosition));
    // The entry dropped has the smallest easting, not the greatest age. The empty test protects
    // erase when the capacity is 0, so one entry is still held.
    if (!m_clEntries.empty() && static_cast<long>(m_clEntries.size()) >= m_iCapacity)
        m_clEntries.erase(m_clEntries.begin());
    m_clEntries.emplace(stPosition, bValue);
}

bool CQueryCache::bInCache(const SUTM& stPosition) const
{
    return m_clEntries.find(stPosition) != m_clEntries.end();
}

bool CQueryCache::bGetCachedValue(const SUTM& stPosition) const
{
    const auto it = m_clEntries.find(stPosition);
    return it != m_clEntries.end() && it->second;
}

void CQueryCache::vClearCache()
{
    m_clEntries.clear();
}

std::string clSUTMText(const CQueryCache::SUTM& stPosition)
{
    // %f of a large double runs to hundreds of digits: size the text first.
    const char* const pcFormat = "E=%f,N=%f,%d,%d";
    const int iLength = std::snprintf(nullptr, 0, pcFormat, stPosition.dEasting,
                                      stPosition.dNorthing, stPosition.iZone, stPosition.iHemisphere);
    if (iLength <= 0)
        return std::string();
    // One extra character holds the terminator that snprintf writes; the resize below removes it.
    std::string clText(static_cast<size_t>(iLength) + 1, '\0');
    std::snprintf(&clText[0], clText.size(), pcFormat, stPosition.dEasting, stPosition.dNorthing,
                  stPosition.iZone, stPosition.iHemisphere);
    clText.resize(static_cast<size_t>(iLength));
    return clText;
}

} // namespace Guidance
