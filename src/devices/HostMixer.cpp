// The speaker's mixer element off the board: the board stand-in's mixer node,
// which records every volume and never touches the host's mixer.
#ifndef ORVANE_BOARD

#include "devices/OrvaneAudio.h"

#include "devices/DeviceNode.h"
#include "devices/HostSystemRequests.h"

#include <fcntl.h>

namespace Orvane {
namespace Audio {

namespace {

// Owns the open node for as long as the element lives. The range and the channel mask are taken
// once at opening and not read again.
class CHostElement : public CMixerElement {
public:
    CHostElement(std::unique_ptr<KSFamily::CDeviceNode> pclNode, const HOST_SMIXERRANGE& rstRange, unsigned uiChannels)
        : m_pclNode(std::move(pclNode)), m_stRange(rstRange), m_uiChannels(uiChannels)
    {
    }
    void vGetPlaybackRange(long* plMin, long* plMax) const override
    {
        *plMin = m_stRange.iMin;
        *plMax = m_stRange.iMax;
    }
    bool bHasPlaybackChannel(int iChannel) const override
    {
        // The bounds come first because shifting by a negative count or by 32 and more is
        // undefined. A mask of 3 means channels 0 and 1.
        return iChannel >= 0 && iChannel < 32 && (m_uiChannels & (1u << iChannel)) != 0;
    }
    bool bSetPlaybackVolume(int iChannel, long lValue) override
    {
        HOST_SMIXERVOLUME st{iChannel, static_cast<int32_t>(lValue)};
        return m_pclNode->iIoctl(HOST_IOCT_MIXER_VOLUME, &st) == 0;
    }

private:
    std::unique_ptr<KSFamily::CDeviceNode> m_pclNode;
    HOST_SMIXERRANGE m_stRange;
    unsigned m_uiChannels;
};

} // namespace

std::unique_ptr<CMixerElement> pclOpenMixerElement()
{
    auto pclNode = KSFamily::pclOpenDeviceNode(PC_HOST_MIXER_NODE, O_RDWR);
    HOST_SMIXERRANGE stRange{};
    if (!pclNode || pclNode->iIoctl(HOST_IOCG_MIXER_RANGE, &stRange) != 0)
        return nullptr;
    // The result is itself the channel mask, with negative values kept for failure, so channel 31
    // can never be reported: its bit would make the result negative.
    const int iChannels = pclNode->iIoctlValue(HOST_IOC_MIXER_CHANNELS, 0);
    if (iChannels < 0)
        return nullptr;
    // The node is moved only after both queries have succeeded; on the earlier returns it is
    // closed with the local pointer.
    return std::make_unique<CHostElement>(std::move(pclNode), stRange, static_cast<unsigned>(iChannels));
}

} // namespace Audio
} // namespace Orvane

#endif // ORVANE_BOARD
