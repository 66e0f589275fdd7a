// Which boom sections are on now (bit i = section i, from the left end)?
// Implemented by the application model from the section valves.
#pragma once

#include <cstdint>

class CBoomStatusProvider {
public:
    virtual ~CBoomStatusProvider() = default;

    virtual uint32_t uiGetSectionStates() const = 0;
    // Bit iSection of uiGetSectionStates; false for an index outside 0..31.
    virtual bool bIsSectionOn(int iSection) const;
};
