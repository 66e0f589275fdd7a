// The framebuffer "/dev/fb0": its screen information (the width settable by
// tests) and the i.MX31 blending requests, whose values are kept.
#pragma once

#include "SimDevice.h"

namespace BoardSim {

class CFramebufferSim : public CSimDevice {
public:
    std::vector<SNodeEntry> aclNodes() override;
    std::vector<SProperty> aclProperties() override;

private:
    int m_iWidth = 640;
    int m_iHeight = 480;
    int m_iAlpha = -1; // -1 until set
    int m_iKey = -1;
};

} // namespace BoardSim
