/*
 * Finds the video selector module, passes input choices to it and reports its state as signals.
 * The constructor gives the frame slot and the probe slot to ModuleProbe::vStartProvider. An
 * accepted frame goes through m_clCanDevice into m_clSelector, and the signals carry what
 * m_clSelector holds afterwards; the probe asks the same object for its versions.
 */
#include "providers/CameraSelector.h"

#include "devices/DebugOutput.h"
#include "providers/ModuleProbe.h"

#include <QCoreApplication>

namespace CameraSelector {

CCameraSelector* CCameraSelector::pclGetInstance()
{
    static CCameraSelector s_clProvider;
    return &s_clProvider;
}

// m_clSelector is given a pointer to m_clCanDevice, so that member has to live as long as the
// selector does.
CCameraSelector::CCameraSelector()
    : QObject(nullptr), m_clSelector(&m_clCanDevice),
      m_clDeviceInfo(tr("VSM").toLatin1().toStdString(), tr("Video Selector Module").toLatin1().toStdString())
{
    ModuleProbe::vStartProvider(this, &CANNotifier::CCANNotifier::NewVideoSelectorCANMsg, &CCameraSelector::vHandleNewCANMsg,
                                &CCameraSelector::vPollForDevice);
}

CCameraSelector::~CCameraSelector() = default;

void CCameraSelector::vHandleNewCANMsg(uint32_t uiSrcAddr, CANNotifier::CCANNotifier::SCanMsgData& rstData,
                                       int iDataLength)
{
    // The notifier routes only the selector's address here.
    if (uiSrcAddr != CanIds::I_VIDEO_SELECTOR_ADDRESS)
        return;
    m_clCanDevice.vQueueReceived(rstData.aucData, iDataLength);
    m_clSelector.vProcessPendingMessages();
    // Other message types have been processed by now and raise no signal. One InputStatus frame
    // raises three, the maximum before the active and detected inputs.
    if (VideoSelectorProtocol::eGetMessageType(rstData.aucData, iDataLength) != VideoSelectorProtocol::InputStatus)
        return;
    emit MaxInputsRxd(m_clSelector.iGetMaxInputs());
    emit ActiveInputsRxd(m_clSelector.uiGetActiveInputs());
    emit CamerasDetectedRxd(m_clSelector.uiGetCamerasDetected());
}

void CCameraSelector::vSelectInputs(VideoSelectorProtocol::CCameraList& rclCameraList)
{
    m_clSelector.vSelectInputs(rclCameraList);
}

void CCameraSelector::vSelectNextInput() { m_clSelector.vActivateNextInput(); }

void CCameraSelector::vSelectPrevInput() { m_clSelector.vActivatePrevInput(); }

void CCameraSelector::vPollForDevice()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    DebugOutput::clConsoleStream() << "$PVLT,DBG,Probe for video selector module" << std::endl;
    CTString clVersion, clRevision, clProtocolVersion;
    // Without a software version the protocol is not asked for, and the strings are passed on as
    // they stand.
    if (!ModuleProbe::bPollFor(ModuleProbe::D_PROBE_SECONDS, [&] {
            return m_clSelector.bGetSoftwareVersion(clVersion, clRevision, false, false);
        })) {
        emit HaveCameraSelectorRxd(false, clVersion, clRevision, clProtocolVersion);
        return;
    }
    m_clDeviceInfo.vSetFound(clVersion, clRevision);
    DebugOutput::clConsoleStream() << "$PVLT,DBG,Found video selector module, v" << clVersion << clRevision
                                   << std::endl;
    // This second answer decides the flag in the signal: a module that gave its software version
    // but no protocol version is announced with false, although its version strings are passed
    // along and the device record already has them.
    const bool bProtocol = ModuleProbe::bPollFor(ModuleProbe::D_PROBE_SECONDS, [&] {
        return m_clSelector.bGetProtocolVersion(clProtocolVersion);
    });
    if (bProtocol)
        DebugOutput::clConsoleStream() << "$PVLT,DBG,Video selector module using protocol v" << clProtocolVersion
                                       << std::endl;
    emit HaveCameraSelectorRxd(bProtocol, clVersion, clRevision, clProtocolVersion);
}

} // namespace CameraSelector
