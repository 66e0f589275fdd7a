// One boom span of an implement: its sections, the channels that drive them, its
// mounting offsets, the swaths its sections can paint, and the auto-hold test cycle.
#pragma once

#include "modules/Swath.h"

#include <cstdint>
#include <list>
#include <string>

class CPosition;
class CControl;

class CImpSpan {
public:
    // Data states of the three set-up blocks.
    static constexpr int I_NEED_IT = 0; // never set
    static constexpr int I_NEW_DATA = 1;
    static constexpr int I_CHANGED = 3; // changed since last use

    static constexpr int I_MAX_SECTIONS = 32;

    struct SStaticSpanData {
        int iDataState;
        int iSpanSections; // 1-31
        unsigned int uiChannelMask;
        unsigned int uiReserved;
        float afSectionWidths[I_MAX_SECTIONS]; // m, from the left
    };
    struct SDynamicSpanData {
        int iDataState;
        unsigned int uiChannelMask; // active channels
        float fTotalWidth;          // m, below 10000
        float fCenterOffset;        // m, of the active sections from the span centre (positive right)
    };
    struct SSpanOffsetData {
        int iDataState;
        char ucOrigin;   // 'C', 'L' or 'R'
        float fLateral;  // m, lateral position of the span centre (positive right)
        float fForeAft;  // m, positive forward
        float fOther;    // stored only
        uint32_t uiExtra; // stored only
    };

    explicit CImpSpan(int iSpanNumber); // 1 .. CDefine::I_MAX_SPANS
    ~CImpSpan() = default;
    CImpSpan(const CImpSpan&) = delete;
    CImpSpan& operator=(const CImpSpan&) = delete;

    void vInit(int iSpanNumber);
    void vReset();

    int iSetStatSpanData(const SStaticSpanData* pstData);
    // With bComputeWidth the total width is the sum of the sections driven by the
    // record's channels. Total width and centre offset are written back to the record.
    int iSetDynSpanData(SDynamicSpanData* pstData, bool bComputeWidth, bool bReserved);
    int iSetSpanOffsetData(const SSpanOffsetData* pstData);
    // 0 and the block while its state is I_NEW_DATA, else 1.
    int iGetStatSpanData(const SStaticSpanData** ppstData) const;
    int iGetDynSpanData(const SDynamicSpanData** ppstData) const;
    int iGetSpanOffsetData(const SSpanOffsetData** ppstData) const;

    // 0: the total active width; i >= 1: the width of section i.
    float fWidth(int iSection) const;

    // Channels of the span; must be set before the swaths are created.
    void vSetChannelMask(unsigned int uiMask) { m_iChannelMask = uiMask; }
    unsigned int uiGetChannelMask() const { return m_iChannelMask; }

    // Both arguments must have exactly one bit set, else 1.
    int iSetSectionChannel(unsigned int uiChannelBit, unsigned int uiSectionBit);
    unsigned int uiGetSectionChannels(int iSection) const; // section 1-32
    int iGetSectionChannel(int iSection) const;            // channel 1-32, or 0
    int iGetChannelSection(int iChannel) const;            // section 1-32, or 0
    unsigned int uiGetSectionsOfChannels(unsigned int uiChannels) const; // bit i = section i + 1

    void vSetCurrentMask(unsigned int uiMask);
    unsigned int uiGetCurrentMask() const { return m_uiCurrentMask; }
    unsigned int uiGetFullMask() const { return m_uiFullMask; }
    // Grows by one with every change of any span's current mask.
    static unsigned int uiGetSpanChangeCount() { return s_uiSpanChangeCount; }

    int iGetAutoHoldMode() const { return m_iAutoHoldMode; }
    float fGetCenterOffset() const { return stDynamicData.fCenterOffset; }
    double dGetFullSwathWidth() const { return m_dFullSwathWidth; }
    bool bIsShiftedForward() const { return m_iForeAftSide == 2; }
    int iGetSpanNumber() const { return m_iSpanNumber; }
    float fGetHoldBalance() const { return m_fHoldBalance; }

    void vSetName(const char* pcName);
    // Copies at most uiSize - 1 characters and always terminates (nothing for size 0).
    void vGetName(char* pcOut, unsigned int uiSize) const;

    // Builds a swath for every block of consecutive sections; dShift (m) moves them
    // backward (forward when negative). 1 without sections.
    int iCreateSwaths(double dShift);
    // dHeading is a direction (radians counter-clockwise from east).
    void vUpdateSwaths(const CPosition* pclPos, double dHeading);
    CSwath* pclGetNextSwath();
    CSwath* pclFindSwath(unsigned int uiRequiredMask);
    int uiGetSwathCount() const { return static_cast<int>(m_lstSwaths.size()); }
    // 0 none active, 1 all active ones to the left, 2 all in front or behind, 3 both kinds.
    int iGetSide() const;
    // Centre and width of the widest active swath, or of the full swath without one.
    double dGetActiveCenter(double* pdEasting, double* pdNorthing) const;

    void vSetAutoHoldMode(int iMode, double dDistance);
    // One test position per call with the required mask of its swath; 0 ends the cycle.
    unsigned int uiGetNextAHPos(double& dEasting, double& dNorthing);
    void vSetAHResult(unsigned int uiHeldSections, bool bHeld);
    void vResetAutoHold();
    void vSetSwathTag(int iTag);

    SStaticSpanData stStaticData;
    SDynamicSpanData stDynamicData;
    SSpanOffsetData stOffsetData;

private:
    friend class CControl;
    CImpSpan(); // for the spans of a CControl, numbered by its vReset

    void vClear(int iSpanNumber);
    void vClearSwaths();
    double dChannelsWidth(unsigned int uiChannels) const;

    static unsigned int s_uiSpanChangeCount;

    int m_iSpanNumber;
    unsigned int m_iChannelMask;
    unsigned int m_uiFullMask;
    unsigned int m_uiCurrentMask;
    float m_fHoldBalance; // moves by 0.25 per finished auto-hold cycle
    float m_fHoldLimit;
    bool m_bHoldInverted;
    int m_iAutoHoldMode;
    int m_iHoldStep; // 1, 2, 3 within the current swath
    std::list<CSwath> m_lstSwaths; // newest first
    std::list<CSwath>::iterator m_itNext;
    std::list<CSwath>::iterator m_itHold;
    double m_adSectionWidths[I_MAX_SECTIONS];
    double m_adSectionLeftEdges[I_MAX_SECTIONS]; // m, positive right
    CSwath* m_pclFullSwath;
    double m_dFullSwathWidth;
    std::string m_strName;
    unsigned int m_auiSectionChannels[I_MAX_SECTIONS];
    int m_iForeAftSide; // 3 backward, 2 forward
    unsigned int m_auiHeldMasks[3]; // H3, H1, H2: indexed by hold step modulo 3
};
