// SwmProvider::CSwmProvider: the console's one contact with the section-driver
// cable (CAN source addresses 0xB0-0xB4). It owns the cable's CAN device and
// protocol object, probes once for the cable on the event-loop turn after it
// is made (HaveDeviceRxd with the number of sections, then FinishedPolling)
// and turns the cable's section and switch reports into signals. The
// boom-section screens send the section mask through the public protocol
// object. Made by its first user through clSwmProvider(); alive until exit.
#pragma once

#include "devices/ModuleCanDevices.h"
#include "modules/DeviceInfo.h"
#include "modules/Switchlead.h"
#include "notifiers/CANNotifier.h"

#include <QObject>

namespace ISOLikeDevices {
// Source addresses of the section-driver cable.
enum ESource {
    Switchlead1to6 = 0xB0,
    Switchlead7to12 = 0xB1,
    Switchlead13to18 = 0xB2,
    Switchlead19to24 = 0xB3,
    Switchlead1to15 = 0xB4
};
} // namespace ISOLikeDevices

namespace SwmProvider {

class CSwmProvider : public QObject {
    Q_OBJECT

public:
    // Cable types: not yet heard, first heard on 0xB0 (6 sections), on 0xB4 (15).
    enum ECableType { I_CABLE_UNKNOWN = 0, I_CABLE_6 = 1, I_CABLE_15 = 2 };

    ~CSwmProvider() override;
    CSwmProvider(const CSwmProvider&) = delete;
    CSwmProvider& operator=(const CSwmProvider&) = delete;

    const CDeviceInfo& clGetDeviceInfo() const { return m_clDeviceInfo; }
    int iGetCableType() const { return m_iCableType; }

private:
    CSwitchleadCanDevice m_clCanDevice;

public:
    // The boom-section screens send the mask and the switch state here.
    SwitchleadProtocol::CSwitchlead m_clSwitchlead;

private:
    int m_iCableType = I_CABLE_UNKNOWN; // latches on the first frame from 0xB0 or 0xB4
    CDeviceInfo m_clDeviceInfo;

signals:
    void HaveDeviceRxd(bool bDeviceDetected, int iMaxSections);
    void FinishedPolling();
    void BoomStatusRxd(SwitchleadProtocol::UISectionsMask uiSections);
    void SwitchStatusRxd(bool bRemoteModePushed, bool bRemoteExtraPushed);

public slots:
    void vPollForDevice();
    void vHandleNewCANMsg(uint32_t uiSrcAddr, CANNotifier::CCANNotifier::SCanMsgData& rstData, int iDataLength);

private:
    friend CSwmProvider& clSwmProvider();
    CSwmProvider();

    // 6, 15 or 1 by the cable type.
    int iMaxSections() const;
};

// The single provider, made on the first call (a QCoreApplication must exist).
CSwmProvider& clSwmProvider();

} // namespace SwmProvider
