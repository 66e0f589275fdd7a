/*
 * Builds requests to a section-driver cable and keeps the latest boom, version and switch state
 * decoded from its replies. The setters only send: the stored state changes when a report comes
 * back through vDecode. The boom and switch getters first decode whatever is pending without
 * waiting for more, and return zero or false before the first report. A decoded version reply
 * marks the cable present, which also changes the timeout the setters send with.
 */
#include "modules/Switchlead.h"

#include <cstdio>

#include "modules/Packing.h"

namespace SwitchleadProtocol {

namespace {

bool bIsLetter(uint8_t uc) { return (uc >= 'a' && uc <= 'z') || (uc >= 'A' && uc <= 'Z'); }

uint32_t ulLE24(const uint8_t* puc)
{
    return uint32_t(puc[0]) | (uint32_t(puc[1]) << 8) | (uint32_t(puc[2]) << 16);
}

} // namespace

const char* pcGetMessageName(int iType)
{
    switch (iType) {
    case BoomStatus: return "BoomStatus";
    case Version: return "Version";
    case SwitchStatus: return "SwitchStatus";
    case UnknownMessage: return "Unknown";
    default: return "Unk";
    }
}

EMessageType eGetMessageType(const uint8_t* pucData, int iLength)
{
    // The null and length tests come before byte 0 is read, so an empty payload is unknown and not
    // a BoomStatus, whose code is 0.
    if (pucData == nullptr || iLength <= 0 || pucData[0] > SwitchStatus)
        return UnknownMessage;
    return static_cast<EMessageType>(pucData[0]);
}

CSwitchlead::CSwitchlead(CTransport* pclTransport) : m_pclTransport(pclTransport) {}

void CSwitchlead::vSetBoomSections(unsigned uiMask)
{
    SMessage clMsg(static_cast<uint8_t>(BoomStatus));
    // Low byte first, 24 bits in all: 0x010203 goes out as 03 02 01, and higher mask bits are
    // dropped.
    clMsg.aucData[1] = static_cast<uint8_t>(uiMask & 0xFF);
    clMsg.aucData[2] = static_cast<uint8_t>((uiMask >> 8) & 0xFF);
    clMsg.aucData[3] = static_cast<uint8_t>((uiMask >> 16) & 0xFF);
    clMsg.iLength = 4;
    if (m_pclTransport != nullptr)
        m_pclTransport->bWriteMsg(clMsg, iSendTimeout());
}

void CSwitchlead::vSetSwitchStatus(int iValue)
{
    SMessage clMsg(static_cast<uint8_t>(SwitchStatus));
    clMsg.aucData[1] = static_cast<uint8_t>(iValue & 0xFF);
    clMsg.iLength = 2;
    if (m_pclTransport != nullptr)
        m_pclTransport->bWriteMsg(clMsg, iSendTimeout());
}

void CSwitchlead::vDecode(const SMessage& clMsg)
{
    const uint8_t* puc = clMsg.aucData;
    // A reply shorter than the bytes its type carries is dropped: the spare
    // bytes of a short frame are filler, not values.
    switch (eGetMessageType(puc, clMsg.iLength)) {
    case BoomStatus: {
        if (clMsg.iLength < 7)
            return;
        const uint32_t ulValue = ulLE24(puc + 1);
        const uint32_t ulKeep = ulLE24(puc + 4);
        // A set keep bit holds the old state of its section, a clear one takes the new value: old
        // 0101, value 0010 and keep 0100 give 0110.
        m_uiBoomStatus = (ulValue & ~ulKeep) | (m_uiBoomStatus & ulKeep);
        break;
    }
    case Version: {
        if (clMsg.iLength < 3) // the revision letter may be left out
            return;
        m_clVersion.clear();
        m_clRevision.clear();
        // High byte first, unlike the boom masks: 0x01 0x2C is 300 and becomes "3.00".
        const unsigned uiHundredths = (unsigned(puc[1]) << 8) | unsigned(puc[2]);
        char acText[16];
        std::snprintf(acText, sizeof acText, "%3.2f", static_cast<double>(static_cast<float>(uiHundredths) / 100.0f));
        m_clVersion = acText;
        if (bIsLetter(puc[3]))
            m_clRevision = std::string(1, static_cast<char>(puc[3]));
        m_bPresent = true;
        break;
    }
    case SwitchStatus: {
        if (clMsg.iLength < 2)
            return;
        uint8_t ucBits = 0;
        if (!Packing::bUnpack(puc, "<xc", &ucBits))
            return;
        m_bSwitchBit0 = (ucBits & 0x01) != 0;
        m_bSwitchBit1 = (ucBits & 0x02) != 0;
        break;
    }
    default:
        break;
    }
}

void CSwitchlead::vProcessMessages(int iTimeoutMs)
{
    if (m_pclTransport == nullptr)
        return;
    SMessage clMsg;
    while (m_pclTransport->bGetMsg(clMsg, iTimeoutMs))
        vDecode(clMsg);
}

void CSwitchlead::vProcessPendingMessages()
{
    if (m_pclTransport == nullptr)
        return;
    while (m_pclTransport->bPeekMsg(0))
        vProcessMessages(0);
}

bool CSwitchlead::bGetVersion(std::string& clVersion, std::string& clRevision, bool bReprobe, bool bWait)
{
    clVersion.clear();
    clRevision.clear();
    vProcessPendingMessages();
    if ((bReprobe || !m_bPresent) && m_pclTransport != nullptr) {
        // Replies already waiting were decoded above, so forgetting the old answer here keeps a
        // stale one from passing as the reply to this request.
        m_bPresent = false;
        m_clVersion.clear();
        m_clRevision.clear();
        SMessage clMsg(static_cast<uint8_t>(Version));
        clMsg.iLength = 1;
        m_pclTransport->bWriteMsg(clMsg, 50);
        // Each message starts a new 500 ms wait, so the loop ends only after that long without
        // one. Without bWait this call returns false and empty strings, and a later call without
        // bReprobe picks up the reply.
        if (bWait)
            while (m_pclTransport->bPeekMsg(500))
                vProcessMessages(0);
    }
    clVersion = m_clVersion;
    clRevision = m_clRevision;
    return m_bPresent;
}

UISectionsMask CSwitchlead::uiGetBoomStatus()
{
    vProcessPendingMessages();
    return m_uiBoomStatus;
}

bool CSwitchlead::bGetSwitchBit0()
{
    vProcessPendingMessages();
    return m_bSwitchBit0;
}

bool CSwitchlead::bGetSwitchBit1()
{
    vProcessPendingMessages();
    return m_bSwitchBit1;
}

} // namespace SwitchleadProtocol
