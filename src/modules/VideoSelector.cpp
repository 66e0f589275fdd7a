/*
 * Talks to a video input selector over a message transport: incoming messages are decoded into
 * cached members, and the choice of inputs, mirror, flip and mode goes out as one complete
 * selection packet. Most getters and setters first drain the pending messages, so that they act on
 * the latest reported state. Selection packets pass through a small state machine that keeps one
 * packet in flight, queues the rest and moves on after a matching ack or too many timeouts.
 * Version requests and outgoing acks bypass that machine. Acks are noticed only while messages are
 * being drained, and expiries only through the timeout handler, so the queue depends on both being
 * called.
 */
#include "modules/VideoSelector.h"

#include <cassert>
#include <cstdio>

#include "modules/Packing.h"

namespace VideoSelectorProtocol {

namespace {

bool bIsLetter(uint8_t uc) { return (uc >= 'a' && uc <= 'z') || (uc >= 'A' && uc <= 'Z'); }

// A byte holds the version times one hundred: 5 gives "0.05", 123 gives "1.23" and the largest
// value, 255, gives "2.55", so the buffer has ample room.
std::string clHundredths(uint8_t ucValue)
{
    char acText[16];
    std::snprintf(acText, sizeof acText, "%3.2f", static_cast<double>(static_cast<float>(ucValue) / 100.0f));
    return acText;
}

// Highest input number a byte mask can carry.
const int I_MASK_INPUTS = 8;

} // namespace

const char* pcGetMessageName(int iType)
{
    switch (iType) {
    case SoftwareVer: return "SoftwareVer";
    case InputStatus: return "InputStatus";
    case ProtoVer: return "ProtoVer";
    case AckMsg: return "AckMsg";
    default: return "Msg=Unk";
    }
}

const char* pcGetCommandName(int iType)
{
    switch (iType) {
    case GetSoftwareVer: return "GetSoftwareVer";
    case SelectMultiInputs: return "SelectMultiInputs";
    case GetProtoVer: return "GetProtoVer";
    case AckCmd: return "AckCmd";
    default: return "Cmd=Unk";
    }
}

// Acks are not classified here: AckMsg gives UnknownMsg like any unlisted type, and so does a null
// or empty buffer.
EMessageType eGetMessageType(const uint8_t* pucData, int iLength)
{
    if (pucData == nullptr || iLength <= 0)
        return UnknownMsg;
    switch (pucData[0]) {
    case SoftwareVer:
    case InputStatus:
    case ProtoVer:
        return static_cast<EMessageType>(pucData[0]);
    default:
        return UnknownMsg;
    }
}

CVideoSelector::CVideoSelector(CTransport* pclTransport) : m_pclTransport(pclTransport) {}

CVideoSelector::~CVideoSelector() = default;

// The result of the write is not passed on. For a selection packet the ack timeout covers a failed
// write, since it leads to a resend.
void CVideoSelector::vWrite(const SMessage& clMsg, int iTimeoutMs)
{
    if (m_pclTransport != nullptr)
        m_pclTransport->bWriteMsg(clMsg, iTimeoutMs);
}

// Limits the reported count to 0-8, so that shifts built from it stay within the byte masks.
int CVideoSelector::iUsableInputs() const
{
    if (m_iNumInputs < 0)
        return 0;
    return m_iNumInputs > I_MASK_INPUTS ? I_MASK_INPUTS : m_iNumInputs;
}

// Input n sets bit n-1, so inputs 1 and 3 give 0x05.
uint8_t CVideoSelector::ucBitsOf(const CCameraList& clInputs)
{
    // Numbers outside 1-8 have no bit in the byte masks.
    uint8_t ucBits = 0;
    for (int iInput : clInputs)
        if (iInput >= 1 && iInput <= I_MASK_INPUTS)
            ucBits = static_cast<uint8_t>(ucBits | (1u << (iInput - 1)));
    return ucBits;
}

// Written directly instead of through the packet queue, because an ack does not itself wait for an
// ack.
void CVideoSelector::vSendAck(int iType, int iValue)
{
    SMessage clMsg(static_cast<uint8_t>(AckCmd));
    clMsg.aucData[1] = static_cast<uint8_t>(iType);
    clMsg.aucData[2] = static_cast<uint8_t>(iValue);
    clMsg.iLength = 3;
    vWrite(clMsg, iSendTimeout());
}

void CVideoSelector::vHandle(const SMessage& clMsg)
{
    const uint8_t* puc = clMsg.aucData;
    const int iType = puc[0];
    // A known message shorter than its values is dropped without an ack, so
    // that the selector sends it again.
    int iNeeded = 1;
    switch (iType) {
    case InputStatus: iNeeded = 4; break;
    case SoftwareVer: // the revision letter may be left out
    case ProtoVer:
    case AckMsg: iNeeded = 3; break;
    default: break;
    }
    if (clMsg.iLength < iNeeded)
        return;

    // The type and value must be stored before the event is raised, since vHandleEvent compares
    // the stored type with the packet in flight. A match may send the next queued packet from
    // within this call.
    if (iType == AckMsg) {
        uint8_t ucType = 0, ucValue = 0;
        if (!Packing::bUnpack(puc, "<xcc", &ucType, &ucValue))
            return;
        m_iAckType = ucType;
        m_iAckValue = ucValue;
        vHandleEvent(EventAckReceived, nullptr, 0);
        return;
    }
    // Version replies are taken without an ack; an InputStatus and any unlisted type are acked
    // with value 0.
    if (iType != SoftwareVer && iType != ProtoVer)
        vSendAck(iType, 0);

    switch (iType) {
    case SoftwareVer:
        m_clSoftwareVersion.clear();
        m_clSoftwareRevision.clear();
        m_clSoftwareVersion = clHundredths(puc[2]);
        if (bIsLetter(puc[3]))
            m_clSoftwareRevision = std::string(1, static_cast<char>(puc[3]));
        m_bPresent = true;
        break;
    case ProtoVer:
        m_clProtocolVersion = clHundredths(puc[2]);
        m_bProtocolVersionKnown = true;
        break;
    case InputStatus: {
        uint8_t ucDetected = 0, ucActive = 0, ucInputs = 0;
        if (Packing::bUnpack(puc, "<xccc", &ucDetected, &ucActive, &ucInputs)) {
            m_uiCamerasDetected = ucDetected;
            m_uiActiveInputs = ucActive;
            m_iNumInputs = ucInputs;
        }
        break;
    }
    default:
        break;
    }
}

void CVideoSelector::vProcessMessages(int iTimeoutMs)
{
    if (m_pclTransport == nullptr)
        return;
    SMessage clMsg;
    // The timeout applies to each fetch, not to the whole loop, so a steady flow of messages
    // prolongs the call.
    while (m_pclTransport->bGetMsg(clMsg, iTimeoutMs))
        vHandle(clMsg);
}

void CVideoSelector::vProcessPendingMessages()
{
    if (m_pclTransport == nullptr)
        return;
    while (m_pclTransport->bPeekMsg(0))
        vProcessMessages(0);
}

int CVideoSelector::iGetMaxInputs()
{
    vProcessPendingMessages();
    return m_iNumInputs;
}

UICamerasDetectedMask CVideoSelector::uiGetCamerasDetected()
{
    vProcessPendingMessages();
    return m_uiCamerasDetected;
}

UIActiveInputsMask CVideoSelector::uiGetActiveInputs()
{
    vProcessPendingMessages();
    return m_uiActiveInputs;
}

bool CVideoSelector::bGetSoftwareVersion(std::string& clVersion, std::string& clRevision, bool bReprobe, bool bWait)
{
    clVersion.clear();
    clRevision.clear();
    vProcessPendingMessages();
    // Forgetting the old answer before asking means that a true result after a probe comes from a
    // message received since. Without bWait nothing is read after the request, so this call
    // returns false and a later one picks up the reply.
    if (bReprobe || !m_bPresent) {
        m_bPresent = false;
        m_clSoftwareVersion.clear();
        m_clSoftwareRevision.clear();
        SMessage clMsg(static_cast<uint8_t>(GetSoftwareVer));
        clMsg.iLength = 1;
        vWrite(clMsg, 50);
        // Ends only when a peek of 500 finds nothing, so every message that arrives extends the
        // wait.
        if (bWait && m_pclTransport != nullptr)
            while (m_pclTransport->bPeekMsg(500))
                vProcessMessages(0);
    }
    clVersion = m_clSoftwareVersion;
    clRevision = m_clSoftwareRevision;
    return m_bPresent;
}

bool CVideoSelector::bGetProtocolVersion(std::string& clVersion)
{
    clVersion.clear();
    vProcessPendingMessages();
    SMessage clMsg(static_cast<uint8_t>(GetProtoVer));
    clMsg.iLength = 1;
    // The request goes out on every call but its reply is not awaited: the result is what earlier
    // replies left in the cache.
    vWrite(clMsg, iSendTimeout());
    clVersion = m_clProtocolVersion;
    return m_bProtocolVersionKnown;
}

// Each packet carries the whole selection state, so changing one setting also repeats the others
// with their current values.
void CVideoSelector::vSendSelection()
{
    SMessage clMsg(static_cast<uint8_t>(SelectMultiInputs));
    clMsg.aucData[1] = m_ucInputsA;
    clMsg.aucData[2] = m_ucInputsB;
    clMsg.aucData[3] = m_ucMirrorBits;
    clMsg.aucData[4] = m_ucFlipBits;
    // The output flag occupies the bit of value 2: mode bits 1 with the flag on give 3. That bit
    // is also sent when the mode bits contain it, even with the flag off.
    clMsg.aucData[5] = static_cast<uint8_t>(m_ucModeBits | (m_bOutputFlag ? 2 : 0));
    clMsg.iLength = 6;
    vSendPacket(clMsg, iSendTimeout());
}

// Two cameras fill both masks, any other number only the first: 2 and 5 give A = 0x02 and B =
// 0x10, while 1, 2 and 3 give A = 0x07 and B = 0. An empty list, or one longer than the reported
// input count, leaves the selection as it was.
void CVideoSelector::vSelectInputs(const CCameraList& clCameras)
{
    vProcessPendingMessages();
    if (clCameras.empty() || static_cast<int>(clCameras.size()) > m_iNumInputs)
        return;
    m_ucInputsA = 0;
    m_ucInputsB = 0;
    if (clCameras.size() == 2) {
        // Split screen: the lower number on the left.
        m_ucInputsA = ucBitsOf(CCameraList{*clCameras.begin()});
        m_ucInputsB = ucBitsOf(CCameraList{*clCameras.rbegin()});
    } else {
        m_ucInputsA = ucBitsOf(clCameras);
    }
    vSendSelection();
}

// rucBits refers to the flip or mirror member itself, so the change is in place when
// vSendSelection reads it. With bits 0x05, switching input 3 off leaves 0x01.
void CVideoSelector::vSetInputBit(uint8_t& rucBits, int iInput, bool bOn)
{
    vProcessPendingMessages();
    if (iInput < 1 || iInput > iUsableInputs())
        return;
    const uint8_t ucBit = static_cast<uint8_t>(1u << (iInput - 1));
    rucBits = static_cast<uint8_t>(bOn ? (rucBits | ucBit) : (rucBits & ~ucBit));
    vSendSelection();
}

void CVideoSelector::vSetFlip(int iInput, bool bOn) { vSetInputBit(m_ucFlipBits, iInput, bOn); }
void CVideoSelector::vSetMirror(int iInput, bool bOn) { vSetInputBit(m_ucMirrorBits, iInput, bOn); }

void CVideoSelector::vSetInputBits(uint8_t& rucBits, const CCameraList& clInputs)
{
    vProcessPendingMessages();
    // The list replaces the whole mask, but an empty list is ignored, so the last bit can only be
    // cleared through the single-input setters.
    if (clInputs.empty() || static_cast<int>(clInputs.size()) > m_iNumInputs)
        return;
    rucBits = ucBitsOf(clInputs);
    vSendSelection();
}

void CVideoSelector::vSetFlips(const CCameraList& clInputs) { vSetInputBits(m_ucFlipBits, clInputs); }
void CVideoSelector::vSetMirrors(const CCameraList& clInputs) { vSetInputBits(m_ucMirrorBits, clInputs); }

void CVideoSelector::vSetOutputFlag(bool bOn)
{
    m_bOutputFlag = bOn;
    vSendSelection();
}

void CVideoSelector::vSetModeBits(uint8_t ucBits)
{
    m_ucModeBits = ucBits;
    vSendSelection();
}

void CVideoSelector::vResendSelection() { vSendSelection(); }

void CVideoSelector::vStep(bool bForward)
{
    vProcessPendingMessages();
    const int iInputs = iUsableInputs();
    const unsigned uiUsable = (1u << iInputs) - 1u;
    const unsigned uiDetected = m_uiCamerasDetected & uiUsable;
    // This is what the selector last reported, not what was last requested: two steps taken before
    // a new InputStatus start from the same input.
    const unsigned uiActive = m_uiActiveInputs & uiUsable;
    // Nothing to step to when no camera is detected or every detected one is already shown.
    if (uiDetected == 0 || (uiDetected & ~uiActive) == 0)
        return;

    if (uiActive == 0) {
        // Nothing shown: next takes the highest input with a camera, previous the lowest.
        for (int j = 0; j < iInputs; ++j) {
            const int i = bForward ? iInputs - j : 1 + j;
            if (uiDetected & (1u << (i - 1))) {
                vSelectInputs(CCameraList{i});
                return;
            }
        }
        return;
    }
    // Step from the highest shown input forward, or from the lowest backward,
    // wrapping round past the last (or first) input.
    int iStart = 0;
    // Forward runs to the end and keeps the highest active input; backward stops at the first, the
    // lowest.
    for (int i = 1; i <= iInputs; ++i)
        if (uiActive & (1u << (i - 1))) {
            iStart = i;
            if (!bForward)
                break;
        }
    // With 4 inputs, input 3 shown and cameras on 1 and 3, forward tries 4, then 5 wrapped to 1,
    // and selects 1. The offset never exceeds iInputs, so a single correction is enough to wrap.
    for (int iStep = 1; iStep <= iInputs; ++iStep) {
        int i = bForward ? iStart + iStep : iStart - iStep;
        if (i > iInputs)
            i -= iInputs;
        if (i < 1)
            i += iInputs;
        if (uiDetected & (1u << (i - 1))) {
            vSelectInputs(CCameraList{i});
            return;
        }
    }
}

void CVideoSelector::vActivateNextInput() { vStep(true); }
void CVideoSelector::vActivatePrevInput() { vStep(false); }

void CVideoSelector::vSendPacket(const SMessage& clMsg, int iSendTimeoutMs)
{
    vHandleEvent(EventSendRequest, &clMsg, iSendTimeoutMs);
}

void CVideoSelector::vHandleAckTimeout() { vHandleEvent(EventAckTimeout, nullptr, 0); }

void CVideoSelector::vSendCurrent()
{
    // The count restarts only for a new packet. Resends are written directly by vHandleEvent, so
    // their count keeps growing.
    m_iResendCount = 0;
    vWrite(m_clCurrentPacket, m_iCurrentTimeout);
    vStartAckTimer(I_ACK_TIMEOUT_MS);
    m_iAckState = StateAwaitingAck;
}

// Packets and their timeouts sit in two parallel queues that must be pushed and popped together,
// or a packet would go out with another's timeout.
void CVideoSelector::vSendNext()
{
    if (m_clPacketQueue.empty()) {
        m_iAckState = StateIdle;
        return;
    }
    m_clCurrentPacket = m_clPacketQueue.front();
    m_iCurrentTimeout = m_clTimeoutQueue.front();
    m_clPacketQueue.pop_front();
    m_clTimeoutQueue.pop_front();
    vSendCurrent();
}

void CVideoSelector::vHandleEvent(EEvent eEvent, const SMessage* pclMsg, int iSendTimeoutMs)
{
    if (m_iAckState == StateIdle) {
        // An expiry that arrives once the machine is idle is stale (the timer
        // was stopped by the ack): the current packet was acknowledged or
        // abandoned and is not sent again.
        if (eEvent == EventSendRequest && pclMsg != nullptr) {
            m_clCurrentPacket = *pclMsg;
            m_iCurrentTimeout = iSendTimeoutMs;
            vSendCurrent();
        }
        return;
    }
    switch (eEvent) {
    case EventSendRequest:
        if (pclMsg == nullptr)
            return;
        m_clPacketQueue.push_back(*pclMsg);
        m_clTimeoutQueue.push_back(iSendTimeoutMs);
        assert(m_clPacketQueue.size() == m_clTimeoutQueue.size());
        break;
    case EventAckReceived:
        // An ack for another message type is ignored, and the timer keeps running for the packet
        // in flight.
        if (m_iAckType == m_clCurrentPacket.aucData[0]) {
            vStopAckTimer();
            vSendNext();
        }
        break;
    case EventAckTimeout:
        ++m_iResendCount;
        // Expiries up to I_MAX_RESENDS each repeat the packet; the next one abandons it and lets
        // the queue advance. With a limit of 3, a packet would be written four times in all. The
        // timer is not restarted for a resend.
        if (m_iResendCount > I_MAX_RESENDS) {
            vStopAckTimer();
            vSendNext();
        } else {
            vWrite(m_clCurrentPacket, m_iCurrentTimeout);
        }
        break;
    }
}

} // namespace VideoSelectorProtocol
