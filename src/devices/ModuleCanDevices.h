// The module transports bound to the CAN multiplexer: one device class per
// module, constructed without arguments, sending extended frames on the
// module's identifier. While a read waits for a reply, the frames that arrive
// are read from the multiplexer; those the module sent to the console are
// queued here unless the CAN notifier's router takes every frame.
#pragma once

#include "devices/KSFamilyCAN.h"
#include "modules/CanIds.h"
#include "modules/ModuleTransport.h"
#include "modules/Packing.h"

#include <cassert>

namespace ModuleTransport {

template <class TCanTransportBase>
class TCanDevice : public TCanTransportBase {
public:
    // Replies come from the source addresses ucFirst..ucLast.
    TCanDevice(uint8_t ucFirstSource, uint8_t ucLastSource) : m_ucFirstSource(ucFirstSource), m_ucLastSource(ucLastSource)
    {
    }

    bool bSendCanMsg(uint32_t uiId, const uint8_t* pucData8, int iLength, int iTimeoutMs) override
    {
        uint8_t aucPayload[I_PAYLOAD_BYTES];
        const bool bOkay = Packing::bPack(aucPayload, "<cccccccc", pucData8[0], pucData8[1], pucData8[2], pucData8[3],
                                          pucData8[4], pucData8[5], pucData8[6], pucData8[7]);
        assert(bOkay);
        return KSFamily::CAN::bSendMsg(uiId, aucPayload, iLength, KSFamily::CAN::I_ID_EXTENDED, iTimeoutMs);
    }

    // A frame this module sent to the console.
    bool bIsFromModule(const KSFamily::CAN::SFrame& rstFrame) const
    {
        const uint8_t ucSource = CanIds::ucSourceAddress(rstFrame.uiId);
        return rstFrame.eType == KSFamily::CAN::I_ID_EXTENDED &&
               CanIds::ucDestinationAddress(rstFrame.uiId) == CanIds::I_CONSOLE_ADDRESS &&
               ucSource >= m_ucFirstSource && ucSource <= m_ucLastSource;
    }

protected:
    bool bWaitCanMsg(int iTimeoutMs) override
    {
        return KSFamily::CAN::bWaitForFrames(iTimeoutMs, [this](const KSFamily::CAN::SFrame& rstFrame) {
            if (bIsFromModule(rstFrame))
                this->vQueueReceived(rstFrame.aucData, rstFrame.iLen);
        });
    }

private:
    uint8_t m_ucFirstSource;
    uint8_t m_ucLastSource;
};

} // namespace ModuleTransport

class CSkardenCanDevice : public ModuleTransport::TCanDevice<CSkardenCanTransport> {
public:
    CSkardenCanDevice() : TCanDevice(CanIds::I_STEERING_MODULE_ADDRESS, CanIds::I_STEERING_MODULE_ADDRESS) {}
};

class CSwitchleadCanDevice : public ModuleTransport::TCanDevice<CSwitchleadCanTransport> {
public:
    CSwitchleadCanDevice() : TCanDevice(CanIds::I_SECTION_CABLE_FIRST_ADDRESS, CanIds::I_SECTION_CABLE_LAST_ADDRESS) {}
};

class CVideoSelectorCanDevice : public ModuleTransport::TCanDevice<CVideoSelectorCanTransport> {
public:
    CVideoSelectorCanDevice() : TCanDevice(CanIds::I_VIDEO_SELECTOR_ADDRESS, CanIds::I_VIDEO_SELECTOR_ADDRESS) {}
};
