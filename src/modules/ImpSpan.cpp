#include "modules/ImpSpan.h"

#include "core/Define.h"
#include "core/Position.h"

#include <cassert>
#include <cmath>
#include <cstring>

unsigned int CImpSpan::s_uiSpanChangeCount = 0;

namespace {

bool bSingleBit(unsigned int v)
{
    return v != 0 && (v & (v - 1)) == 0;
}

int iBitIndex(unsigned int v)
{
    int i = 0;
    while ((v & 1u) == 0) {
        v >>= 1;
        ++i;
    }
    return i;
}

unsigned int uiLowBits(int n)
{
    return n >= 32 ? 0xFFFFFFFFu : (1u << n) - 1u;
}

} // namespace

CImpSpan::CImpSpan()
{
    vClear(0);
    m_uiFullMask = 0;
    m_uiCurrentMask = 0;
    m_fHoldLimit = 0.0f;
    m_iForeAftSide = 0;
}

CImpSpan::CImpSpan(int iSpanNumber)
{
    vClear(0);
    vInit(iSpanNumber);
}

void CImpSpan::vClear(int iSpanNumber)
{
    m_iSpanNumber = iSpanNumber;
    m_iChannelMask = 0;
    m_uiFullMask = 0xFFFFFFFFu;
    m_uiCurrentMask = 0xFFFFFFFFu;
    std::memset(&stStaticData, 0, sizeof stStaticData);
    std::memset(&stDynamicData, 0, sizeof stDynamicData);
    std::memset(&stOffsetData, 0, sizeof stOffsetData);
    stOffsetData.ucOrigin = 'C';
    m_fHoldBalance = 0.0f;
    m_fHoldLimit = 0.5f;
    m_bHoldInverted = false;
    m_iAutoHoldMode = CSwath::I_AH_NONE;
    m_iHoldStep = 0;
    vClearSwaths();
    for (int i = 0; i < I_MAX_SECTIONS; ++i) {
        m_adSectionWidths[i] = 0.0;
        m_adSectionLeftEdges[i] = 0.0;
        m_auiSectionChannels[i] = 0;
    }
    m_strName.clear();
    m_iForeAftSide = 3;
    for (unsigned int& m : m_auiHeldMasks)
        m = 0;
}

void CImpSpan::vClearSwaths()
{
    m_lstSwaths.clear();
    m_itNext = m_lstSwaths.begin();
    m_itHold = m_lstSwaths.begin();
    m_pclFullSwath = nullptr;
    m_dFullSwathWidth = 0.0;
}

void CImpSpan::vInit(int iSpanNumber)
{
    assert(0 < iSpanNumber && "0 < iSpanNumber");
    assert(CDefine::I_MAX_SPANS >= iSpanNumber && "CDefine::I_MAX_SPANS >= iSpanNumber");
    vClear(iSpanNumber);
}

void CImpSpan::vReset()
{
    vClear(m_iSpanNumber);
}

// ---- set-up blocks ------------------------------------------------------------

int CImpSpan::iSetStatSpanData(const SStaticSpanData* pstData)
{
    assert(pstData->iSpanSections < CDefine::I_MAX_SEGMENTS && "pstData->iSpanSections < CDefine::I_MAX_SEGMENTS");
    assert(pstData->iSpanSections > 0 && "pstData->iSpanSections > 0");
    const int n = pstData->iSpanSections;
    if (stStaticData.iDataState == I_NEED_IT) {
        stStaticData.iDataState = I_NEW_DATA;
    } else {
        bool bChanged = n != stStaticData.iSpanSections;
        for (int i = 0; i < n && !bChanged; ++i)
            bChanged = std::fabs(pstData->afSectionWidths[i] - stStaticData.afSectionWidths[i]) > 0.01f;
        if (bChanged)
            stStaticData.iDataState = I_CHANGED;
    }
    stStaticData.iSpanSections = n;
    stStaticData.uiChannelMask = pstData->uiChannelMask;
    for (int i = 0; i < I_MAX_SECTIONS; ++i)
        stStaticData.afSectionWidths[i] = i < n ? pstData->afSectionWidths[i] : 0.0f;
    m_uiFullMask = uiLowBits(n);
    vSetCurrentMask(m_uiFullMask);
    return 0;
}

double CImpSpan::dChannelsWidth(unsigned int uiChannels) const
{
    double dWidth = 0.0;
    for (int i = 0; i < stStaticData.iSpanSections; ++i)
        if (m_auiSectionChannels[i] & uiChannels)
            dWidth += stStaticData.afSectionWidths[i];
    return dWidth;
}

int CImpSpan::iSetDynSpanData(SDynamicSpanData* pstData, bool bComputeWidth, bool /*bReserved*/)
{
    assert(pstData->fTotalWidth < 10000.0f && "pstData->fTotalWidth < 10000.0f");
    assert(stStaticData.iSpanSections <= I_MAX_SECTIONS && "at most 32 sections");
    if (bComputeWidth) {
        assert(I_NEED_IT != stStaticData.iDataState && "I_NEED_IT != stStaticData.iDataState");
        pstData->fTotalWidth = static_cast<float>(dChannelsWidth(pstData->uiChannelMask));
    }
    // The active sections' centre moves right by half of each switched-off section at
    // the left end and left by half of each at the right end.
    const int n = stStaticData.iSpanSections;
    float fOffset = 0.0f;
    if (pstData->uiChannelMask != 0 && n >= 2) {
        for (int i = 0; i < n && (m_auiSectionChannels[i] & pstData->uiChannelMask) == 0; ++i)
            fOffset += stStaticData.afSectionWidths[i] * 0.5f;
        for (int i = n - 1; i >= 0 && (m_auiSectionChannels[i] & pstData->uiChannelMask) == 0; --i)
            fOffset -= stStaticData.afSectionWidths[i] * 0.5f;
    }
    pstData->fCenterOffset = fOffset;
    stDynamicData = *pstData;
    stDynamicData.iDataState = I_NEW_DATA;
    return 0;
}

int CImpSpan::iSetSpanOffsetData(const SSpanOffsetData* pstData)
{
    assert((pstData->ucOrigin == 'C' || pstData->ucOrigin == 'L' || pstData->ucOrigin == 'R') &&
           "pstData->ucOrigin == 'C' || pstData->ucOrigin == 'L' || pstData->ucOrigin == 'R'");
    if (stOffsetData.iDataState == I_NEED_IT) {
        stOffsetData.iDataState = I_NEW_DATA;
    } else if (pstData->ucOrigin != stOffsetData.ucOrigin ||
               std::fabs(pstData->fLateral - stOffsetData.fLateral) > 0.01f ||
               std::fabs(pstData->fForeAft - stOffsetData.fForeAft) > 0.01f ||
               std::fabs(pstData->fOther - stOffsetData.fOther) > 0.01f || pstData->uiExtra != stOffsetData.uiExtra) {
        stOffsetData.iDataState = I_CHANGED;
    }
    const int iState = stOffsetData.iDataState;
    stOffsetData = *pstData;
    stOffsetData.iDataState = iState;
    return 0;
}

int CImpSpan::iGetStatSpanData(const SStaticSpanData** ppstData) const
{
    if (stStaticData.iDataState != I_NEW_DATA)
        return 1;
    *ppstData = &stStaticData;
    return 0;
}

int CImpSpan::iGetDynSpanData(const SDynamicSpanData** ppstData) const
{
    if (stDynamicData.iDataState != I_NEW_DATA)
        return 1;
    *ppstData = &stDynamicData;
    return 0;
}

int CImpSpan::iGetSpanOffsetData(const SSpanOffsetData** ppstData) const
{
    if (stOffsetData.iDataState != I_NEW_DATA)
        return 1;
    *ppstData = &stOffsetData;
    return 0;
}

float CImpSpan::fWidth(int iSection) const
{
    assert(iSection >= 0 && "iSection >= 0");
    assert(iSection <= stStaticData.iSpanSections && "iSection <= iSpanSections");
    return iSection == 0 ? stDynamicData.fTotalWidth : stStaticData.afSectionWidths[iSection - 1];
}

// ---- channels -----------------------------------------------------------------

int CImpSpan::iSetSectionChannel(unsigned int uiChannelBit, unsigned int uiSectionBit)
{
    if (!bSingleBit(uiChannelBit) || !bSingleBit(uiSectionBit))
        return 1;
    m_auiSectionChannels[iBitIndex(uiSectionBit)] = uiChannelBit;
    stStaticData.uiChannelMask |= uiChannelBit;
    return 0;
}

unsigned int CImpSpan::uiGetSectionChannels(int iSection) const
{
    if (iSection < 1 || iSection > I_MAX_SECTIONS)
        return 0;
    return m_auiSectionChannels[iSection - 1];
}

int CImpSpan::iGetSectionChannel(int iSection) const
{
    const unsigned int uiChannels = uiGetSectionChannels(iSection);
    return bSingleBit(uiChannels) ? iBitIndex(uiChannels) + 1 : 0;
}

int CImpSpan::iGetChannelSection(int iChannel) const
{
    if (iChannel < 1 || iChannel > 32)
        return 0;
    const unsigned int uiBit = 1u << (iChannel - 1);
    for (int i = 0; i < I_MAX_SECTIONS; ++i)
        if (m_auiSectionChannels[i] == uiBit)
            return i + 1;
    return 0;
}

unsigned int CImpSpan::uiGetSectionsOfChannels(unsigned int uiChannels) const
{
    unsigned int uiSections = 0;
    for (int i = 0; i < I_MAX_SECTIONS; ++i)
        if (m_auiSectionChannels[i] & uiChannels)
            uiSections |= 1u << i;
    return uiSections;
}

void CImpSpan::vSetCurrentMask(unsigned int uiMask)
{
    if (uiMask != m_uiCurrentMask) {
        m_uiCurrentMask = uiMask;
        ++s_uiSpanChangeCount;
    }
}

// ---- name ---------------------------------------------------------------------

void CImpSpan::vSetName(const char* pcName)
{
    m_strName = pcName != nullptr ? pcName : "";
}

void CImpSpan::vGetName(char* pcOut, unsigned int uiSize) const
{
    if (uiSize == 0)
        return;
    const size_t n = m_strName.size() < uiSize - 1 ? m_strName.size() : uiSize - 1;
    std::memcpy(pcOut, m_strName.data(), n);
    pcOut[n] = '\0';
}

// ---- swaths -------------------------------------------------------------------

int CImpSpan::iCreateSwaths(double dShift)
{
    const int n = stStaticData.iSpanSections;
    if (n <= 0)
        return 1;
    assert(m_iChannelMask && "m_iChannelMask");
    vClearSwaths();

    double dTotal = 0.0;
    for (int i = 0; i < n; ++i) {
        m_adSectionWidths[i] = dChannelsWidth(m_auiSectionChannels[i]);
        dTotal += m_adSectionWidths[i];
    }
    m_adSectionLeftEdges[0] = stOffsetData.fLateral - dTotal / 2.0;
    for (int i = 1; i < n; ++i)
        m_adSectionLeftEdges[i] = m_adSectionLeftEdges[i - 1] + m_adSectionWidths[i - 1];
    SDynamicSpanData stDyn = stDynamicData;
    iSetDynSpanData(&stDyn, true, false);

    const double dForeAft = stOffsetData.fForeAft;
    for (int iLen = 1; iLen <= n; ++iLen) {
        for (int iStart = 0; iStart + iLen <= n; ++iStart) {
            CSwath clSwath;
            const unsigned int uiRequired = uiLowBits(iLen) << iStart;
            unsigned int uiConsidered = uiRequired;
            if (iStart > 0)
                uiConsidered |= 1u << (iStart - 1);
            if (iStart + iLen < n)
                uiConsidered |= 1u << (iStart + iLen);
            clSwath.vSetMasks(uiRequired, uiConsidered);
            double dWidth = 0.0;
            for (int i = iStart; i < iStart + iLen; ++i)
                dWidth += m_adSectionWidths[i];
            clSwath.vSetWidth(dWidth);

            const double dLateral = m_adSectionLeftEdges[iStart] + dWidth / 2.0; // positive right
            if (dLateral < 0.0)
                clSwath.vShiftOffset(0, -dLateral);
            else
                clSwath.vShiftOffset(1, dLateral);
            if (dForeAft > 0.01)
                clSwath.vShiftOffset(2, dForeAft);
            else if (dForeAft < -0.01)
                clSwath.vShiftOffset(3, -dForeAft);
            if (std::fabs(dShift) > 0.01) {
                if (dShift < -0.01)
                    m_iForeAftSide = 2;
                clSwath.vShiftOffset(m_iForeAftSide, std::fabs(dShift));
            }

            m_lstSwaths.push_front(clSwath);
            if (dWidth > m_dFullSwathWidth) {
                m_pclFullSwath = &m_lstSwaths.front();
                m_dFullSwathWidth = dWidth;
            }
        }
    }
    m_itNext = m_lstSwaths.begin();
    m_itHold = m_lstSwaths.begin();
    return 0;
}

void CImpSpan::vUpdateSwaths(const CPosition* pclPos, double dHeading)
{
    const unsigned int uiMask =
        stStaticData.iDataState == I_NEW_DATA && stDynamicData.iDataState == I_NEW_DATA
            ? uiGetSectionsOfChannels(stDynamicData.uiChannelMask)
            : 0;
    assert(!m_lstSwaths.empty() && "iSwathCnt");
    const CPosition::SUTMPos stPos = pclPos->stGetUTMPos();
    for (CSwath& s : m_lstSwaths)
        s.vUpdatePosition(uiMask, stPos.dEasting, stPos.dNorthing, dHeading);
}

CSwath* CImpSpan::pclGetNextSwath()
{
    if (m_lstSwaths.empty())
        return nullptr;
    if (m_itNext == m_lstSwaths.end())
        m_itNext = m_lstSwaths.begin();
    CSwath* pclSwath = &*m_itNext;
    if (++m_itNext == m_lstSwaths.end())
        m_itNext = m_lstSwaths.begin();
    return pclSwath;
}

CSwath* CImpSpan::pclFindSwath(unsigned int uiRequiredMask)
{
    if (m_lstSwaths.empty())
        return nullptr;
    auto it = m_itNext == m_lstSwaths.end() ? m_lstSwaths.begin() : m_itNext;
    for (size_t i = 0; i < m_lstSwaths.size(); ++i) {
        if (it->uiGetRequiredMask() == uiRequiredMask)
            return &*it;
        if (++it == m_lstSwaths.end())
            it = m_lstSwaths.begin();
    }
    return nullptr;
}

void CImpSpan::vSetSwathTag(int iTag)
{
    for (CSwath& s : m_lstSwaths)
        s.vSetTag(iTag);
}

int CImpSpan::iGetSide() const
{
    bool bSide = false, bFrontBack = false;
    for (const CSwath& s : m_lstSwaths) {
        if (!s.bIsActive())
            continue;
        if (s.bIsFrontOrBack())
            bFrontBack = true;
        else
            bSide = true;
    }
    return (bSide ? 1 : 0) | (bFrontBack ? 2 : 0);
}

double CImpSpan::dGetActiveCenter(double* pdEasting, double* pdNorthing) const
{
    const CSwath* pclWidest = nullptr;
    for (const CSwath& s : m_lstSwaths)
        if (s.bIsActive() && (pclWidest == nullptr || s.dGetWidth() > pclWidest->dGetWidth()))
            pclWidest = &s;
    if (pclWidest == nullptr) {
        assert(m_pclFullSwath && "m_pclFullSwath");
        pclWidest = m_pclFullSwath;
    }
    pclWidest->vGetCenter(pdEasting, pdNorthing);
    return pclWidest->dGetWidth();
}

// ---- auto-hold ----------------------------------------------------------------

void CImpSpan::vSetAutoHoldMode(int iMode, double dDistance)
{
    if (stStaticData.iSpanSections <= 0)
        return;
    assert(m_iAutoHoldMode == CSwath::I_AH_NONE && "m_iAutoHoldMode == CSwath::I_AH_NONE");
    assert(!m_lstSwaths.empty() && "m_pstSwathList");
    if (iMode == 1 || iMode == 2) {
        assert(m_pclFullSwath && "m_pclFullSwath");
        m_pclFullSwath->vProcessAHMode(iMode);
    } else {
        for (CSwath& s : m_lstSwaths)
            s.vProcessAHMode(iMode);
    }
    m_iAutoHoldMode = iMode;
    if (dDistance < 0.0)
        m_bHoldInverted = true;
    m_fHoldLimit = static_cast<float>(std::fabs(dDistance / 2.0));
}

unsigned int CImpSpan::uiGetNextAHPos(double& dEasting, double& dNorthing)
{
    while (m_itHold != m_lstSwaths.end()) {
        const CSwath& s = *m_itHold;
        if (s.iGetAHMode() == CSwath::I_AH_NONE || m_iHoldStep >= 3) {
            ++m_itHold;
            m_iHoldStep = 0;
            continue;
        }
        double dLE, dLN, dRE, dRN;
        s.vGetHoldPoints(&dLE, &dLN, &dRE, &dRN);
        if (m_iAutoHoldMode == 2) {
            ++m_iHoldStep;
            if (m_iHoldStep == 1)
                s.vGetCenter(&dEasting, &dNorthing);
            else if (m_iHoldStep == 2)
                dEasting = dLE, dNorthing = dLN;
            else
                dEasting = dRE, dNorthing = dRN;
        } else if (m_iAutoHoldMode == 4 || m_iAutoHoldMode == 5) {
            if (m_iHoldStep < 2) {
                m_iHoldStep = 2;
                dEasting = dLE, dNorthing = dLN;
            } else {
                m_iHoldStep = 3;
                dEasting = dRE, dNorthing = dRN;
            }
        } else {
            s.vGetCenter(&dEasting, &dNorthing);
            m_iHoldStep = 3;
        }
        return s.uiGetRequiredMask();
    }

    // End of the cycle: a section stays on unless its test positions count as held.
    const unsigned int A = m_uiFullMask;
    const unsigned int H3 = m_auiHeldMasks[0], H1 = m_auiHeldMasks[1], H2 = m_auiHeldMasks[2];
    unsigned int uiMask;
    switch (m_iAutoHoldMode) {
    case 4: uiMask = A ^ (H2 & H3); break;
    case 5: uiMask = A ^ (H2 | H3); break;
    case 2: uiMask = A ^ (H1 & H2 & H3); break;
    default: uiMask = A ^ H3; break;
    }
    vSetCurrentMask(uiMask);
    bool bRise;
    if (m_bHoldInverted)
        bRise = uiMask != 0;
    else if (m_iAutoHoldMode == 4)
        bRise = uiMask == 0;
    else
        bRise = uiMask != A;
    m_fHoldBalance += bRise ? 0.25f : -0.25f;
    if (m_fHoldBalance > m_fHoldLimit)
        m_fHoldBalance = m_fHoldLimit;
    if (m_fHoldBalance < -m_fHoldLimit)
        m_fHoldBalance = -m_fHoldLimit;
    return 0;
}

void CImpSpan::vSetAHResult(unsigned int uiHeldSections, bool bHeld)
{
    const int iIndex = m_iHoldStep == 1 ? 1 : (m_iHoldStep == 2 ? 2 : 0);
    if (bHeld)
        m_auiHeldMasks[iIndex] |= uiHeldSections;
    if ((m_iAutoHoldMode == 2 || m_iAutoHoldMode == 4) && (!bHeld || uiHeldSections == 0))
        m_iHoldStep = 3;
}

void CImpSpan::vResetAutoHold()
{
    for (unsigned int& m : m_auiHeldMasks)
        m = 0;
    m_iHoldStep = 0;
    m_itHold = m_lstSwaths.begin();
}
