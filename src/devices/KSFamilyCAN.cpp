/*
 * Passes single frames to and from KSCanMux, translating between its extended flag and EIDType,
 * and hands waiting frames to a handler. The functions share the one connection KSCanMux holds and
 * one handler for the whole process. Sending and receiving connect when needed, whereas
 * bWaitForFrames works only on a connection that already exists.
 */
#include "devices/KSFamilyCAN.h"

#include "devices/KSCanMux.h"

#include <cerrno>
#include <poll.h>

namespace KSFamily {
namespace CAN {

namespace {
FrameHandler& fnHandler()
{
    static FrameHandler s_fnHandler;
    return s_fnHandler;
}
} // namespace

bool bSendMsg(uint32_t uiId, const void* pvData, int iLen, EIDType eType, int iTimeoutMs)
{
    if (KSCanMux::iConnect() < 0)
        return false;
    return KSCanMux::bSendPacket(uiId, pvData, iLen, iTimeoutMs, eType == I_ID_EXTENDED);
}

bool bReceiveMsg(uint32_t* puiId, void* pvData8, int* piLen, EIDType* peType, int iTimeoutMs)
{
    if (KSCanMux::iConnect() < 0)
        return false;
    bool bExtended = false;
    if (!KSCanMux::bReceivePacket(puiId, pvData8, piLen, &bExtended, iTimeoutMs))
        return false;
    *peType = bExtended ? I_ID_EXTENDED : I_ID_STANDARD;
    return true;
}

int iGetFd() { return KSCanMux::iConnect(); }
int iTryGetFd() { return KSCanMux::iConnectOnce(); }
int iGetCurrentFd() { return KSCanMux::iGetCurrentFd(); }

void vSetFrameHandler(FrameHandler fnNew) { fnHandler() = std::move(fnNew); }

bool bWaitForFrames(int iTimeoutMs, const FrameHandler& fnFallback)
{
    const int iFd = KSCanMux::iGetCurrentFd();
    if (iFd < 0)
        return false;
    pollfd stPoll{iFd, POLLIN, 0};
    const int iReady = ::poll(&stPoll, 1, iTimeoutMs < 0 ? 0 : iTimeoutMs);
    if (iReady < 0)
        return errno == EINTR; // the caller's loop waits for the time left
    // True means the time simply ran out; an event without POLLIN, such as a hang-up, gives false.
    if (iReady == 0 || (stPoll.revents & POLLIN) == 0)
        return iReady == 0;
    SFrame stFrame;
    bool bExtended = false;
    // bReceivePacket connects when there is no connection and may sleep a second doing so; testing
    // the descriptor first ends the loop once the stream has closed.
    while (KSCanMux::iGetCurrentFd() >= 0 &&
           KSCanMux::bReceivePacket(&stFrame.uiId, stFrame.aucData, &stFrame.iLen, &bExtended, 0)) {
        stFrame.eType = bExtended ? I_ID_EXTENDED : I_ID_STANDARD;
        // Looked up for each frame, so a handler exchanged during a call gets the next one.
        if (fnHandler())
            fnHandler()(stFrame);
        else if (fnFallback)
            fnFallback(stFrame);
    }
    return true;
}

} // namespace CAN
} // namespace KSFamily
