// Video selector on CAN (source address 0xB5): message vocabulary and the
// console-side image of the selector with its acknowledged command queue.
#pragma once

#include <cstdint>
#include <deque>
#include <set>
#include <string>

#include "modules/ModuleTransport.h"

namespace VideoSelectorProtocol {

enum EMessageType {
    UnknownMsg = 0,
    SoftwareVer = 1,
    InputStatus = 3,
    ProtoVer = 253,
    AckMsg = 254
};

enum ECommandType {
    GetSoftwareVer = 1,
    SelectMultiInputs = 4,
    GetProtoVer = 253,
    AckCmd = 254
};

// Camera (input) numbers, 1-based.
typedef std::set<int> CCameraList;
// Bit n-1 for input n.
typedef uint16_t UICamerasDetectedMask;
typedef uint16_t UIActiveInputsMask;

// "SoftwareVer", "InputStatus", "ProtoVer", "AckMsg"; "Msg=Unk" otherwise.
const char* pcGetMessageName(int iType);
// "GetSoftwareVer", "SelectMultiInputs", "GetProtoVer", "AckCmd"; "Cmd=Unk" otherwise.
const char* pcGetCommandName(int iType);
// Byte 0 when it is 1, 3 or 253, else 0.
EMessageType eGetMessageType(const uint8_t* pucData, int iLength);

class CVideoSelector {
public:
    static const int I_ACK_TIMEOUT_MS = 100;
    static const int I_MAX_RESENDS = 9;

    explicit CVideoSelector(CTransport* pclTransport);
    virtual ~CVideoSelector();
    CVideoSelector(const CVideoSelector&) = delete;
    CVideoSelector& operator=(const CVideoSelector&) = delete;

    // The owner of the ack timer calls vHandleAckTimeout at every expiry and
    // keeps the timer running until vStopAckTimer.
    virtual void vStartAckTimer(int iMilliseconds) = 0;
    virtual void vStopAckTimer() = 0;

    void vProcessMessages(int iTimeoutMs);
    void vProcessPendingMessages();
    int iGetMaxInputs();
    UICamerasDetectedMask uiGetCamerasDetected();
    UIActiveInputsMask uiGetActiveInputs();
    bool bGetSoftwareVersion(std::string& clVersion, std::string& clRevision, bool bReprobe, bool bWait);
    bool bGetProtocolVersion(std::string& clVersion);

    void vSelectInputs(const CCameraList& clCameras);
    void vSetFlip(int iInput, bool bOn);
    void vSetMirror(int iInput, bool bOn);
    void vSetFlips(const CCameraList& clInputs);
    void vSetMirrors(const CCameraList& clInputs);
    void vSetOutputFlag(bool bOn);
    void vSetModeBits(uint8_t ucBits);
    void vResendSelection();
    void vActivateNextInput();
    void vActivatePrevInput();

    void vSendPacket(const SMessage& clMsg, int iSendTimeoutMs);
    void vHandleAckTimeout();
    void vSendAck(int iType, int iValue);

private:
    enum EEvent { EventSendRequest = 0, EventAckReceived = 1, EventAckTimeout = 2 };
    enum EState { StateIdle = 0, StateAwaitingAck = 1 };

    int iSendTimeout() const { return m_bPresent ? -1 : 50; }
    void vWrite(const SMessage& clMsg, int iTimeoutMs);
    void vHandle(const SMessage& clMsg);
    void vHandleEvent(EEvent eEvent, const SMessage* pclMsg, int iSendTimeoutMs);
    void vSendCurrent();
    void vSendNext();
    void vSendSelection();
    // Drain, check the input (or the list's size) and send the new state.
    void vSetInputBit(uint8_t& rucBits, int iInput, bool bOn);
    void vSetInputBits(uint8_t& rucBits, const CCameraList& clInputs);
    void vStep(bool bForward);
    // Inputs the selector has (at most 8, one bit each in a byte mask).
    int iUsableInputs() const;
    static uint8_t ucBitsOf(const CCameraList& clInputs);

    CTransport* m_pclTransport; // not owned
    bool m_bPresent = false;
    std::string m_clSoftwareVersion;
    std::string m_clSoftwareRevision;
    bool m_bProtocolVersionKnown = false;
    std::string m_clProtocolVersion;
    int m_iNumInputs = 1;
    UICamerasDetectedMask m_uiCamerasDetected = 0;
    UIActiveInputsMask m_uiActiveInputs = 0;
    int m_iAckType = 0;
    int m_iAckValue = 0;
    int m_iResendCount = 0;
    SMessage m_clCurrentPacket;
    int m_iCurrentTimeout = 0;
    std::deque<SMessage> m_clPacketQueue;
    std::deque<int> m_clTimeoutQueue;
    int m_iAckState = StateIdle;
    uint8_t m_ucInputsA = 0;
    uint8_t m_ucInputsB = 0;
    uint8_t m_ucMirrorBits = 0;
    uint8_t m_ucFlipBits = 0;
    uint8_t m_ucModeBits = 0;
    bool m_bOutputFlag = false;
};

} // namespace VideoSelectorProtocol
