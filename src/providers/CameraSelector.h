// CameraSelector::CCameraSelector: the console's one contact with the video
// selector (CAN source address 0xB5). It owns the selector's CAN device and
// protocol object, probes once for the software and then the protocol
// version on the event-loop turn after it is made (HaveCameraSelectorRxd),
// reports every input status as three signals and chooses the cameras shown.
// Made by its first user through pclGetInstance(); alive until exit.
#pragma once

#include "core/TStringOps.h"
#include "devices/ModuleCanDevices.h"
#include "modules/DeviceInfo.h"
#include "notifiers/CANNotifier.h"
#include "providers/OrvaneVideoSelector.h"

#include <QObject>

namespace CameraSelector {

class CCameraSelector : public QObject {
    Q_OBJECT

public:
    // The single provider, made on the first call (a QCoreApplication must exist).
    static CCameraSelector* pclGetInstance();

    ~CCameraSelector() override;
    CCameraSelector(const CCameraSelector&) = delete;
    CCameraSelector& operator=(const CCameraSelector&) = delete;

    const CDeviceInfo& clGetDeviceInfo() const { return m_clDeviceInfo; }

private:
    CVideoSelectorCanDevice m_clCanDevice;

public:
    // The camera screens flip, mirror and read the masks here.
    COrvaneVideoSelector m_clSelector;

private:
    CDeviceInfo m_clDeviceInfo;

signals:
    void HaveCameraSelectorRxd(bool bDetectedDevice, CTString& rclVersion, CTString& rclSubrelease,
                               CTString& rclProtocolVersion);
    void MaxInputsRxd(int iMaxInputs);
    void ActiveInputsRxd(VideoSelectorProtocol::UIActiveInputsMask uiActiveInputs);
    void CamerasDetectedRxd(VideoSelectorProtocol::UICamerasDetectedMask uiCamerasDetected);

public slots:
    // The cameras to show (public, so that the camera view can connect to it).
    void vSelectInputs(VideoSelectorProtocol::CCameraList& rclCameraList);

private slots:
    void vPollForDevice();
    void vHandleNewCANMsg(uint32_t uiSrcAddr, CANNotifier::CCANNotifier::SCanMsgData& rstData, int iDataLength);
    void vSelectNextInput();
    void vSelectPrevInput();

private:
    CCameraSelector();
};

} // namespace CameraSelector
