/*
 * Turns section masks and levels into 5-byte messages for a section-control module and keeps an
 * image of what the module reports back. Incoming messages pass through the transport's
 * one-message slot to vDecode, which updates that image. The status getter and bSendLevel first
 * decode what is waiting, while the count getter only reads the image. The module counts as
 * present once an information message is decoded, until a zero level sent with a nonzero timeout
 * clears that.
 */
#include "modules/Swathmark.h"

namespace SwathmarkProtocol {

CTransport::~CTransport() = default;

bool CTransport::bPeekMsg(int iTimeoutMs)
{
    if (!m_bHeld)
        m_bHeld = bReadMsg(m_clHeld, iTimeoutMs);
    return m_bHeld;
}

bool CTransport::bGetMsg(SMessage& clOut, int iTimeoutMs)
{
    if (!bPeekMsg(iTimeoutMs))
        return false;
    clOut = m_clHeld;
    m_bHeld = false;
    return true;
}

uint32_t ulDecodeSectionStatus(const SMessage& clMsg)
{
    // Bit 0 of byte 1 carries no section, so the four bytes give 7, 8, 8 and 7 bits: 0x02 and 0x01
    // in bytes 1 and 2 decode to 0x81, sections 1 and 8.
    const uint8_t* puc = clMsg.aucData;
    return (uint32_t(puc[1]) >> 1) | (uint32_t(puc[2]) << 7) | (uint32_t(puc[3]) << 15) |
           (uint32_t(puc[4] & 0x7F) << 23);
}

SMessage clEncodeSetSections(uint32_t ulMask)
{
    SMessage clMsg(static_cast<uint8_t>(SetSections));
    clMsg.aucData[1] = static_cast<uint8_t>((ulMask << 1) & 0xFE);
    clMsg.aucData[2] = static_cast<uint8_t>((ulMask >> 7) & 0xFF);
    clMsg.aucData[3] = static_cast<uint8_t>((ulMask >> 15) & 0xFF);
    clMsg.aucData[4] = static_cast<uint8_t>((ulMask >> 23) & 0xFF);
    return clMsg;
}

CSwathmark::CSwathmark(CTransport* pclTransport) : m_pclTransport(pclTransport) {}

void CSwathmark::vDecode(const SMessage& clMsg)
{
    switch (clMsg.aucData[0]) {
    case ModuleInfo:
        m_iSectionCount = clMsg.aucData[1] & 0x1F;
        for (int i = 0; i < 4; ++i)
            m_aucModuleInfo[i] = clMsg.aucData[1 + i];
        m_bPresent = true;
        break;
    case SectionStatus:
        m_uiSectionStatus = ulDecodeSectionStatus(clMsg);
        break;
    default:
        break;
    }
}

void CSwathmark::vProcessMessages(int iTimeoutMs)
{
    if (m_pclTransport == nullptr)
        return;
    SMessage clMsg;
    while (m_pclTransport->bGetMsg(clMsg, iTimeoutMs))
        vDecode(clMsg);
}

void CSwathmark::vProcessWaiting()
{
    if (m_pclTransport == nullptr)
        return;
    while (m_pclTransport->bPeekMsg(0))
        vProcessMessages(0);
}

void CSwathmark::vSetSections(unsigned uiMask)
{
    if (m_pclTransport != nullptr)
        m_pclTransport->bWriteMsg(clEncodeSetSections(uiMask), 0);
}

uint32_t CSwathmark::uiGetSectionStatus()
{
    vProcessWaiting();
    return m_uiSectionStatus;
}

int CSwathmark::iGetSectionCount() const { return m_bPresent ? m_iSectionCount : -1; }

bool CSwathmark::bSendLevel(int iTimeoutMs, int iLevel)
{
    vProcessWaiting();
    // Clearing comes after the drain, so only an information message decoded from here on can make
    // the result true. bSetLevel(0) takes this path too.
    if (iLevel == 0 && iTimeoutMs != 0)
        m_bPresent = false;
    if (m_pclTransport == nullptr)
        return m_bPresent;
    SMessage clMsg(static_cast<uint8_t>(Level));
    clMsg.aucData[1] = static_cast<uint8_t>(iLevel < 0 ? 0 : (iLevel > 100 ? 100 : iLevel));
    m_pclTransport->bWriteMsg(clMsg, 1);
    int iWait = iTimeoutMs;
    while (m_pclTransport->bPeekMsg(iWait)) {
        vProcessMessages(0);
        // Only the first wait uses the caller's timeout; later passes take just what has already
        // arrived.
        iWait = 0;
    }
    return m_bPresent;
}

bool CSwathmark::bProbe(int iTimeoutMs) { return bSendLevel(iTimeoutMs, 0); }

bool CSwathmark::bSetLevel(int iLevel) { return bSendLevel(1, iLevel); }

} // namespace SwathmarkProtocol
