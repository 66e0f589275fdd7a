// A map control joins the console's one scene to one map widget: it owns the
// widget's camera (view), knows its render target (buffer, not owned) and
// keeps the widget's own choice of visible layers. Activating it binds view,
// buffer and mask to the scene and forces one render.
#pragma once

class CMVBaseView;
class CMVSceneEx;
class IMVBaseBuffer;

class CMVBaseControl {
public:
    // None may be null. The mask starts with every layer visible.
    CMVBaseControl(CMVSceneEx* scene, CMVBaseView* view, IMVBaseBuffer* buffer);
    // Forgets the pointers; deletes nothing.
    virtual ~CMVBaseControl();
    CMVBaseControl(const CMVBaseControl&) = delete;
    CMVBaseControl& operator=(const CMVBaseControl&) = delete;

    void vActivate();
    // Unbinds whatever view and buffer the scene holds.
    void vDeactivate();
    void vPaint();
    void vResize();

    // Render delays in milliseconds.
    void vSetDelayInRenderLoopHigh();     // 80
    void vSetDelayInRenderLoopNormal();   // 160
    void vSetDelayInRenderLoopSlow();     // 400
    void vSetDelayInRenderLoopVerySlow(); // 800
    void vSetDelayInRenderLoop(int ms);
    int iGetDelayInRenderLoop();
    void vRequestRender();

    // Each applies the mask to the scene at once, active or not.
    void vSetLayerVisible(unsigned ids, bool visible);
    void vSetAllLayersVisible(bool visible);
    // The mask, or its complement.
    unsigned uiGetLayerMask(bool visible) const;
    // Which of the ids are shown (true) or hidden (false).
    unsigned uiLayersVisible(unsigned ids, bool visible) const;

    CMVSceneEx* pclGetScene() const { return m_pclScene; }
    CMVBaseView* pclGetView() const { return m_pclView; }
    IMVBaseBuffer* pclGetBuffer() const { return m_pclBuffer; }

private:
    CMVSceneEx* m_pclScene;
    CMVBaseView* m_pclView;
    IMVBaseBuffer* m_pclBuffer;
    unsigned m_uiLayerMask = 0xFFFFFFFFu;
};
