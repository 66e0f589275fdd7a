/*
 * Feeds the cable's frames through the CAN device into the protocol object and emits what it
 * decoded. The probe repeats the version query while nested event-loop turns let vHandleNewCANMsg
 * run, so the reply is taken in and the cable type learned before vPollForDevice reports its
 * result.
 */
#include "providers/SwmProvider.h"

#include "devices/DebugOutput.h"
#include "providers/ModuleProbe.h"

#include <QCoreApplication>

namespace SwmProvider {

// The protocol object keeps to a device declared before it, which is therefore built first and
// destroyed last.
CSwmProvider::CSwmProvider()
    : QObject(nullptr), m_clSwitchlead(&m_clCanDevice),
      m_clDeviceInfo(tr("SDM").toLatin1().toStdString(), tr("Switch Lead Module").toLatin1().toStdString())
{
    ModuleProbe::vStartProvider(this, &CANNotifier::CCANNotifier::NewSwitchleadCANMsg, &CSwmProvider::vHandleNewCANMsg,
                                &CSwmProvider::vPollForDevice);
}

CSwmProvider::~CSwmProvider() = default;

// Gives 1 as long as no frame from 0xB0 or 0xB4 has come.
int CSwmProvider::iMaxSections() const
{
    switch (m_iCableType) {
    case I_CABLE_6: return 6;
    case I_CABLE_15: return 15;
    default: return 1;
    }
}

void CSwmProvider::vHandleNewCANMsg(uint32_t uiSrcAddr, CANNotifier::CCANNotifier::SCanMsgData& rstData,
                                    int iDataLength)
{
    // The notifier routes only the cable's addresses here.
    if (uiSrcAddr < ISOLikeDevices::Switchlead1to6 || uiSrcAddr > ISOLikeDevices::Switchlead1to15)
        return;
    // Frames from 0xB1 to 0xB3 are processed below but leave the type unknown.
    if (m_iCableType == I_CABLE_UNKNOWN) {
        if (uiSrcAddr == ISOLikeDevices::Switchlead1to6)
            m_iCableType = I_CABLE_6;
        else if (uiSrcAddr == ISOLikeDevices::Switchlead1to15)
            m_iCableType = I_CABLE_15;
    }
    // Queue and process before the switch: the signals carry values read from the protocol object,
    // which must have taken in this frame first.
    m_clCanDevice.vQueueReceived(rstData.aucData, iDataLength);
    m_clSwitchlead.vProcessPendingMessages();
    switch (SwitchleadProtocol::eGetMessageType(rstData.aucData, iDataLength)) {
    case SwitchleadProtocol::BoomStatus:
        emit BoomStatusRxd(m_clSwitchlead.uiGetBoomStatus());
        break;
    case SwitchleadProtocol::SwitchStatus:
        emit SwitchStatusRxd(m_clSwitchlead.bGetSwitchBit0(), m_clSwitchlead.bGetSwitchBit1());
        break;
    default:
        break;
    }
}

void CSwmProvider::vPollForDevice()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    DebugOutput::clConsoleStream() << "$PVLT,DBG,Probe for switch lead" << std::endl;
    std::string strVersion, strRevision;
    const bool bFound = ModuleProbe::bPollFor(ModuleProbe::D_PROBE_SECONDS, [&] {
        return m_clSwitchlead.bGetVersion(strVersion, strRevision, false, false);
    });
    if (bFound) {
        m_clDeviceInfo.vSetFound(strVersion, strRevision);
        DebugOutput::clConsoleStream() << "$PVLT,DBG,Found switch lead device, v" << strVersion << strRevision
                                       << std::endl;
    }
    // Sent after a failed probe too. The section count can then still be 6 or 15, because any
    // frame from those addresses sets the type, even without a version.
    emit HaveDeviceRxd(bFound, iMaxSections());
    emit FinishedPolling();
}

CSwmProvider& clSwmProvider()
{
    static CSwmProvider s_clProvider;
    return s_clProvider;
}

} // namespace SwmProvider
