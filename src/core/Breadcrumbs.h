// Progress marks for inspection after a crash (in a core dump or a
// debugger). Each source unit that includes this header keeps its own ring
// of the last I_MARKS marks, the source line of each step, and one
// program-wide pointer names the unit that marked last. Nothing in the
// program reads them; marking costs a store or two.
//
//   Breadcrumbs::vMark();   // records the line of the call in this unit's ring
#pragma once

namespace Breadcrumbs {

class CTrail {
public:
    static constexpr int I_MARKS = 15;

    constexpr explicit CTrail(const char* pcUnit) : m_pcUnit(pcUnit) {}

    void vMark(int iLine);
    // Line of the mark iAge steps back (0 the newest); 0 when there is none.
    int iLine(int iAge) const
    {
        if (iAge < 0 || iAge >= m_iCount)
            return 0;
        return m_aiLines[(m_iNext + I_MARKS - 1 - iAge) % I_MARKS];
    }
    int iCount() const { return m_iCount; }
    const char* pcUnit() const { return m_pcUnit; }

private:
    const char* m_pcUnit;
    int m_aiLines[I_MARKS] = {};
    int m_iNext = 0;  // slot of the next mark
    int m_iCount = 0; // marks held, up to I_MARKS
};

// The trail that marked last; null before the first mark.
inline const CTrail* pclLastTrail = nullptr;

inline void CTrail::vMark(int iLine)
{
    m_aiLines[m_iNext] = iLine;
    m_iNext = (m_iNext + 1) % I_MARKS;
    if (m_iCount < I_MARKS)
        ++m_iCount;
    pclLastTrail = this;
}

namespace {

// This source unit's trail (internal linkage: one per unit).
CTrail s_clUnitTrail(__BASE_FILE__);

// Marks the line of the call.
inline void vMark(int iLine = __builtin_LINE()) { s_clUnitTrail.vMark(iLine); }

inline const CTrail& rclUnitTrail() { return s_clUnitTrail; }

} // namespace

} // namespace Breadcrumbs
