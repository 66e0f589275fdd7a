// A rate controller of an implement: its product types, the channel assignment
// of its products and its eight boom spans.
#pragma once

#include "modules/ImpSpan.h"

#include <cstdint>

class CControl {
public:
    // Product types.
    static constexpr int I_NOT_CONFIGURED = 0;
    static constexpr int I_TYPE_DRY = 1;
    static constexpr int I_TYPE_LIQUID = 2;
    static constexpr int I_TYPE_ANHYDROUS = 3;
    static constexpr int I_TYPE_COUNT = 4;
    static constexpr int I_NOT_DEFINED = 7;

    static constexpr int I_MAX_CHANNELS = 16;
    static constexpr int I_MAX_PRODUCTS = 16;
    static constexpr int I_SPANS = 8;

    CControl();

    // From the first five characters: "T_LIQ" 2, "T_DRY" 1, "T_ANH" 3, "T_CNT" 4, else 7.
    static void vGetTypeFromCode(int* piType, const char* pcCode);
    // Writes the type's five-character code and a terminator (six bytes).
    static void vGetTypeCode(char* pcOut, int iType);

    // The lowest channel above iChan (up to 16) in the channel mask of product
    // iProductOrder (1-based), or 0.
    int iGetNextChan(int iProductOrder, int iChan) const;
    // Bit k = channel k + 1.
    void vSetProductChannels(int iProductOrder, uint16_t usChannelMask);

    void vReset(int iControllerId);
    int iGetControllerId() const { return m_iControllerId; }

    CImpSpan* pclGetSpan(int iSpanNumber); // 1 .. 8

private:
    int m_iControllerId;
    uint16_t m_ausProductChannels[I_MAX_PRODUCTS];
    CImpSpan m_aclSpans[I_SPANS];
};
