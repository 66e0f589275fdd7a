// Section-control module on a serial port: 5-byte messages, the abstract
// transport and the console-side image of the module.
#pragma once

#include <cstdint>

namespace SwathmarkProtocol {

enum ECommand {
    ModuleInfo = 0x43,     // from the module: byte 1 bits 0-4 the section count
    SectionStatus = 0xC2,  // from the module: 30 section states
    SetSections = 0xE2,    // to the module: section mask, resent until acknowledged
    Level = 0x50           // to the module: level 0-100, sent once
};

struct SMessage {
    static const int I_LENGTH = 5;

    SMessage() = default;
    explicit SMessage(uint8_t ucCode) { aucData[0] = ucCode; }

    uint8_t aucData[I_LENGTH] = {0, 0, 0, 0, 0};
};

class CTransport {
public:
    CTransport() = default;
    virtual ~CTransport();
    CTransport(const CTransport&) = delete;
    CTransport& operator=(const CTransport&) = delete;

    // Fetches one message into the held slot unless one is held already;
    // a held message stays until bGetMsg hands it out.
    virtual bool bPeekMsg(int iTimeoutMs);
    virtual bool bGetMsg(SMessage& clOut, int iTimeoutMs);
    virtual bool bWriteMsg(const SMessage& clMsg, int iTimeoutMs) = 0;
    virtual bool bReadMsg(SMessage& clOut, int iTimeoutMs) = 0;

private:
    bool m_bHeld = false;
    SMessage m_clHeld;
};

// Section masks: bit i = section i + 1.
uint32_t ulDecodeSectionStatus(const SMessage& clMsg);
SMessage clEncodeSetSections(uint32_t ulMask);

class CSwathmark {
public:
    explicit CSwathmark(CTransport* pclTransport);
    CSwathmark(const CSwathmark&) = delete;
    CSwathmark& operator=(const CSwathmark&) = delete;

    void vProcessMessages(int iTimeoutMs);
    void vSetSections(unsigned uiMask);
    uint32_t uiGetSectionStatus();
    int iGetSectionCount() const;
    bool bSendLevel(int iTimeoutMs, int iLevel);
    bool bProbe(int iTimeoutMs);
    bool bSetLevel(int iLevel);
    // Bytes 1-4 of the module's information message.
    const uint8_t* pucGetModuleInfo() const { return m_aucModuleInfo; }

private:
    void vDecode(const SMessage& clMsg);
    void vProcessWaiting();

    bool m_bPresent = false;
    uint8_t m_aucModuleInfo[4] = {0, 0, 0, 0};
    int m_iSectionCount = -1;
    uint32_t m_uiSectionStatus = 0;
    CTransport* m_pclTransport; // not owned
};

} // namespace SwathmarkProtocol
