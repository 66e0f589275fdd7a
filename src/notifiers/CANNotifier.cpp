/*
 * Brings frames from two sources, the watched socket and the frame handler registered with the
 * client, into one router that emits them as Qt signals. The descriptor in m_iFd is compared with
 * the client's current one after reads and on timer ticks, and a difference goes through vWatch,
 * which replaces the socket notifier.
 */
#include "notifiers/CANNotifier.h"

#include "modules/CanIds.h"

#include <cassert>
#include <cstring>

namespace CANNotifier {

CCANNotifier::CCANNotifier() : QObject(nullptr), m_pclReconnectTimer(new QTimer(this))
{
    KSFamily::CAN::vSetFrameHandler([this](const KSFamily::CAN::SFrame& rstFrame) { vHandleFrame(rstFrame); });
    const bool bOkay = connect(m_pclReconnectTimer, &QTimer::timeout, this, &CCANNotifier::vCheckConnection);
    assert(bOkay);
    (void)bOkay;
    vWatch(KSFamily::CAN::iTryGetFd());
}

// The registered handler captures this, so it has to be taken out before the object goes.
CCANNotifier::~CCANNotifier() { KSFamily::CAN::vSetFrameHandler(nullptr); }

// Drops the old socket notifier before the new descriptor is stored; with a negative one only the
// repeating timer is left running.
void CCANNotifier::vWatch(int iFd)
{
    m_pclSocketNotifier.reset();
    m_iFd = iFd;
    if (iFd < 0) {
        m_pclReconnectTimer->start(I_RECONNECT_MS);
        return;
    }
    m_pclSocketNotifier = std::make_unique<QSocketNotifier>(iFd, QSocketNotifier::Read);
    const bool bOkay =
        connect(m_pclSocketNotifier.get(), &QSocketNotifier::activated, this, [this] { vHandleNewData(m_iFd); });
    assert(bOkay);
    (void)bOkay;
    // The timer keeps looking: a send of a module transport may reconnect
    // the client on another descriptor before a read here finds the old one gone.
    m_pclReconnectTimer->start(I_RECONNECT_MS);
}

void CCANNotifier::vCheckConnection()
{
    // A connect is tried only when the client has no descriptor. If that fails too, -1 meets -1,
    // nothing is rebuilt and the next tick tries again.
    int iFd = KSFamily::CAN::iGetCurrentFd();
    if (iFd < 0)
        iFd = KSFamily::CAN::iTryGetFd();
    if (iFd != m_iFd)
        vWatch(iFd);
}

void CCANNotifier::vHandleNewData(int)
{
    // Only while the watched connection lasts: a read that finds it gone
    // leaves the client without one, and the connect belongs to the timer.
    KSFamily::CAN::SFrame stFrame;
    // The descriptor is compared before each read because a receiver run by vHandleFrame may have
    // made the client reconnect.
    while (m_iFd >= 0 && KSFamily::CAN::iGetCurrentFd() == m_iFd &&
           KSFamily::CAN::bReceiveMsg(&stFrame.uiId, stFrame.aucData, &stFrame.iLen, &stFrame.eType, 0))
        vHandleFrame(stFrame);
    if (m_iFd >= 0 && KSFamily::CAN::iGetCurrentFd() != m_iFd)
        vWatch(KSFamily::CAN::iGetCurrentFd());
}

void CCANNotifier::vHandleFrame(const KSFamily::CAN::SFrame& rstFrame)
{
    // The signals take a mutable reference, so receivers get a copy and rstFrame stays as read.
    // All eight bytes are copied whatever the length is.
    SCanMsgData stData;
    std::memcpy(stData.aucData, rstFrame.aucData, sizeof stData.aucData);
    emit NewCANMsg(rstFrame.uiId, stData, rstFrame.iLen, rstFrame.eType);
    if (rstFrame.eType != KSFamily::CAN::I_ID_EXTENDED ||
        CanIds::ucDestinationAddress(rstFrame.uiId) != CanIds::I_CONSOLE_ADDRESS)
        return;
    const uint8_t ucSource = CanIds::ucSourceAddress(rstFrame.uiId);
    if (ucSource >= CanIds::I_SECTION_CABLE_FIRST_ADDRESS && ucSource <= CanIds::I_SECTION_CABLE_LAST_ADDRESS)
        emit NewSwitchleadCANMsg(ucSource, stData, rstFrame.iLen);
    else if (ucSource == CanIds::I_VIDEO_SELECTOR_ADDRESS)
        emit NewVideoSelectorCANMsg(ucSource, stData, rstFrame.iLen);
    else if (ucSource == CanIds::I_STEERING_MODULE_ADDRESS)
        emit NewAutoSteerCANMsg(ucSource, stData, rstFrame.iLen);
}

CCANNotifier& clCANNotifier()
{
    static CCANNotifier s_clNotifier;
    return s_clNotifier;
}

} // namespace CANNotifier
