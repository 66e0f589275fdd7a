// Section-driver cable on CAN (source addresses 0xB0-0xB4): message types and
// the console-side image of one cable.
#pragma once

#include <cstdint>
#include <string>

#include "modules/ModuleTransport.h"

namespace SwitchleadProtocol {

enum EMessageType {
    BoomStatus = 0,
    Version = 1,
    SwitchStatus = 2,
    UnknownMessage = 255
};

// Bits 0-23: sections 1-24.
typedef uint32_t UISectionsMask;

// "BoomStatus", "Version", "SwitchStatus" for 0-2, "Unknown" for 255, "Unk" otherwise.
const char* pcGetMessageName(int iType);

// Type of a received payload: byte 0 when it is 0, 1 or 2, else UnknownMessage.
EMessageType eGetMessageType(const uint8_t* pucData, int iLength);

class CSwitchlead {
public:
    explicit CSwitchlead(CTransport* pclTransport);
    CSwitchlead(const CSwitchlead&) = delete;
    CSwitchlead& operator=(const CSwitchlead&) = delete;

    void vSetBoomSections(unsigned uiMask);
    void vSetSwitchStatus(int iValue);
    void vProcessMessages(int iTimeoutMs);
    void vProcessPendingMessages();
    bool bGetVersion(std::string& clVersion, std::string& clRevision, bool bReprobe, bool bWait);
    UISectionsMask uiGetBoomStatus();
    bool bGetSwitchBit0();
    bool bGetSwitchBit1();

private:
    int iSendTimeout() const { return m_bPresent ? -1 : 50; }
    void vDecode(const SMessage& clMsg);

    CTransport* m_pclTransport; // not owned
    bool m_bPresent = false;
    std::string m_clVersion;
    std::string m_clRevision;
    UISectionsMask m_uiBoomStatus = 0;
    bool m_bSwitchBit0 = false;
    bool m_bSwitchBit1 = false;
};

} // namespace SwitchleadProtocol
