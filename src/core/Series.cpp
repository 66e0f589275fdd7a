/*
 * Keeps the latest iDataSize samples in a ring and answers statistics on them. Average and most
 * common value read what the ring still holds, while minimum and maximum cover every sample since
 * the last vReset, overwritten ones included. With no samples the statistics getters return 1 and
 * leave the output untouched.
 */
#include "core/Series.h"

#include <cassert>
#include <cstddef>
#include <utility>

CSeries::CSeries(int iDataSize)
    : iDataSize(iDataSize), m_iCount(0), m_iNext(0), m_lMaximum(0), m_lMinimum(0)
{
    assert(iDataSize > 1);
    m_clSamples.assign(static_cast<size_t>(iDataSize), 0);
}

// Old samples and extremes stay in memory, but a count of 0 keeps them from being read and makes
// the next vAdd restart the extremes.
void CSeries::vReset()
{
    m_iCount = 0;
    m_iNext = 0;
}

void CSeries::vAdd(long lSample)
{
    if (m_iCount == 0) {
        m_lMinimum = lSample;
        m_lMaximum = lSample;
    } else {
        if (lSample < m_lMinimum)
            m_lMinimum = lSample;
        if (lSample > m_lMaximum)
            m_lMaximum = lSample;
    }
    m_clSamples[static_cast<size_t>(m_iNext)] = lSample;
    m_iNext = (m_iNext + 1) % iDataSize;
    if (m_iCount < iDataSize)
        ++m_iCount;
}

int CSeries::iGetCount() const
{
    return m_iCount;
}

int CSeries::iGetMinMax(long* plMinimum, long* plMaximum) const
{
    if (m_iCount == 0)
        return 1;
    *plMinimum = m_lMinimum;
    *plMaximum = m_lMaximum;
    return 0;
}

int CSeries::iGetAverage(long* plAverage) const
{
    if (m_iCount == 0)
        return 1;
    // Wider than long may be, so the sum has room; the division drops the fraction, so 1 and 2
    // average 1.
    long long llSum = 0;
    for (int i = 0; i < m_iCount; ++i)
        llSum += m_clSamples[static_cast<size_t>(i)];
    *plAverage = static_cast<long>(llSum / m_iCount);
    return 0;
}

int CSeries::iGetMostCommon(long* plMostCommon) const
{
    if (m_iCount == 0)
        return 1;
    // Distinct values in the order of their first occurrence, oldest sample first.
    std::vector<std::pair<long, int>> clCounts;
    // Once full, the next slot to write holds the oldest sample: size 3 after 1, 2, 3, 4 holds 4,
    // 2, 3 and starts at index 1.
    const int iOldest = (m_iCount < iDataSize) ? 0 : m_iNext;
    for (int i = 0; i < m_iCount; ++i) {
        const long lSample = m_clSamples[static_cast<size_t>((iOldest + i) % iDataSize)];
        bool bSeen = false;
        for (std::pair<long, int>& stEntry : clCounts) {
            if (stEntry.first == lSample) {
                ++stEntry.second;
                bSeen = true;
                break;
            }
        }
        if (!bSeen)
            clCounts.emplace_back(lSample, 1);
    }
    // Scanning from the most recent first occurrence, a later value must be
    // strictly more frequent to win.
    int iBest = 0;
    // In 5, 7, 7, 5 both values occur twice; 7 first appeared later, so it is met first and wins.
    for (auto it = clCounts.rbegin(); it != clCounts.rend(); ++it) {
        if (it->second > iBest) {
            iBest = it->second;
            *plMostCommon = it->first;
        }
    }
    return 0;
}
