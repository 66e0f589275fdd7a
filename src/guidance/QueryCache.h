// A bounded map from UTM points to yes/no answers, kept by the applied-area
// and boundary tests for their implementers.
#pragma once

#include <map>
#include <string>

namespace Guidance {

class CQueryCache {
public:
    // Key: a point of the job's UTM frame. Only the exact same four values
    // hit; nothing is rounded.
    struct SUTM {
        double dEasting;  // metres
        double dNorthing; // metres
        int iZone;        // 1..60
        int iHemisphere;  // 1 south, 2 north

        bool operator<(const SUTM& o) const;
        bool operator==(const SUTM& o) const;
    };

    explicit CQueryCache(int iCapacity);

    // Stores the answer for a key that is not stored yet; at capacity the
    // smallest key is dropped first.
    void vAddToCache(const SUTM& stPosition, bool bValue);
    bool bInCache(const SUTM& stPosition) const;
    // The stored answer; false when the key is absent (bInCache tells apart).
    bool bGetCachedValue(const SUTM& stPosition) const;
    void vClearCache();

private:
    int m_iCapacity;
    std::map<SUTM, bool> m_clEntries;
};

// "E=%f,N=%f,%d,%d" for diagnostics.
std::string clSUTMText(const CQueryCache::SUTM& stPosition);

} // namespace Guidance
