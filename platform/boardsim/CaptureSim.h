// The V4L2 capture device "/dev/video0": the requests of the console's video
// front end, answered with plausible records (a 320 x 240 overlay on a
// 720 x 480 input). The flips, the overlay state, window and crop last set
// are kept; tests set whether the input carries a signal.
#pragma once

#include "SimDevice.h"

#include <linux/videodev2.h>

namespace BoardSim {

class CCaptureSim : public CSimDevice {
public:
    CCaptureSim();
    std::vector<SNodeEntry> aclNodes() override;
    std::vector<SProperty> aclProperties() override;

private:
    SRequestEntry stControl(uint32_t uiRequest, const char* pcName, bool bSet);

    int m_iHFlip = 0;
    int m_iVFlip = 0;
    int m_iOverlay = 0;
    int m_iSignal = 1;
    v4l2_framebuffer m_stBuffer{};
    v4l2_rect m_stWindow{0, 0, 320, 240};
    v4l2_rect m_stCrop{0, 0, 720, 480};
};

} // namespace BoardSim
