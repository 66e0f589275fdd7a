#include "modules/Control.h"

#include <cassert>
#include <cstring>

CControl::CControl() : m_iControllerId(0)
{
    for (uint16_t& us : m_ausProductChannels)
        us = 0;
    vReset(0);
}

void CControl::vGetTypeFromCode(int* piType, const char* pcCode)
{
    static const struct {
        const char* pcCode;
        int iType;
    } astTypes[] = {{"T_LIQ", I_TYPE_LIQUID}, {"T_DRY", I_TYPE_DRY}, {"T_ANH", I_TYPE_ANHYDROUS}, {"T_CNT", I_TYPE_COUNT}};
    *piType = I_NOT_DEFINED;
    if (pcCode == nullptr)
        return;
    for (const auto& st : astTypes)
        if (std::strncmp(pcCode, st.pcCode, 5) == 0) {
            *piType = st.iType;
            return;
        }
}

void CControl::vGetTypeCode(char* pcOut, int iType)
{
    assert(iType > I_NOT_CONFIGURED && "iType > I_NOT_CONFIGURED");
    assert(iType <= I_NOT_DEFINED && "iType <= I_NOT_DEFINED");
    static const char* const apcCodes[] = {"", "T_DRY", "T_LIQ", "T_ANH", "T_CNT", "T_UNK", "T_UNK", "T_UNK"};
    std::memcpy(pcOut, apcCodes[iType], 6);
}

int CControl::iGetNextChan(int iProductOrder, int iChan) const
{
    assert(iProductOrder && "iProductOrder");
    assert(iProductOrder > 0 && iProductOrder <= I_MAX_PRODUCTS && "iProductOrder <= I_MAX_PRODUCTS");
    const unsigned int uiMask = m_ausProductChannels[iProductOrder - 1];
    for (int c = iChan < 0 ? 1 : iChan + 1; c <= I_MAX_CHANNELS; ++c)
        if (uiMask & (1u << (c - 1)))
            return c;
    return 0;
}

void CControl::vSetProductChannels(int iProductOrder, uint16_t usChannelMask)
{
    assert(iProductOrder > 0 && iProductOrder <= I_MAX_PRODUCTS && "0 < iProductOrder <= I_MAX_PRODUCTS");
    m_ausProductChannels[iProductOrder - 1] = usChannelMask;
}

void CControl::vReset(int iControllerId)
{
    m_iControllerId = iControllerId;
    for (uint16_t& us : m_ausProductChannels)
        us = 0;
    for (int i = 0; i < I_SPANS; ++i)
        m_aclSpans[i].vInit(i + 1);
}

CImpSpan* CControl::pclGetSpan(int iSpanNumber)
{
    assert(iSpanNumber >= 1 && iSpanNumber <= I_SPANS && "1 <= iSpanNumber <= 8");
    return &m_aclSpans[iSpanNumber - 1];
}
