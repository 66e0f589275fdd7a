// The last N integer samples with their extremes, average and most common value.
#pragma once

#include <vector>

class CSeries {
public:
    // iDataSize > 1 samples are kept.
    explicit CSeries(int iDataSize);

    // Empties the series; the next sample re-seeds minimum and maximum.
    void vReset();
    // Stores a sample, overwriting the oldest once the series is full.
    void vAdd(long lSample);
    int iGetCount() const;

    // The following answer 1 when the series is empty, else 0 and the value.
    // Extremes of every sample since the reset, also those already overwritten.
    int iGetMinMax(long* plMinimum, long* plMaximum) const;
    // Sum of the held samples / their count, truncated towards zero.
    int iGetAverage(long* plAverage) const;
    // Most frequent held sample; on a tie the one first seen most recently.
    int iGetMostCommon(long* plMostCommon) const;

private:
    int iDataSize;
    std::vector<long> m_clSamples;
    int m_iCount;
    int m_iNext;
    long m_lMaximum;
    long m_lMinimum;
};
