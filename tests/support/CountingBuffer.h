// Test helper: a render target that only counts what the scene and the map
// controls ask of it.
#pragma once

#include "mapview/MVBaseBuffer.h"

namespace TestSupport {

class CCountingBuffer : public IMVBaseBuffer {
public:
    void SetRenderDelay(int milliseconds) override { m_iDelay = milliseconds; }
    int GetRenderDelay() override { return m_iDelay; }
    void SetScene(CMVScene* scene) override { m_pclScene = scene; }
    CMVScene* GetScene() override { return m_pclScene; }
    void RequestRender() override { ++m_iRequests; }
    void Paint() override { ++m_iPaints; }
    void Resize() override { ++m_iResizes; }

    int m_iDelay = 160, m_iRequests = 0, m_iPaints = 0, m_iResizes = 0;
    CMVScene* m_pclScene = nullptr;
};

} // namespace TestSupport
