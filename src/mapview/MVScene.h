// The layer stack of a map scene: the layers in the order they were added
// (the scene owns them), the binding of one view and one buffer, the draw
// pass and the setters that notify the layers.
//
// Order: every operation that calls a hook on all layers walks the list from
// the last layer added to the first; the draw pass walks it from the first to
// the last, so the first layer lies at the bottom of the picture.
// The setters do nothing when the value is unchanged.
#pragma once

#include "mapview/MVBaseScene.h"

#include <cstddef>
#include <vector>

class CMVBaseLayer;

class CMVScene : public CMVBaseScene {
public:
    CMVScene() = default;
    // Unbinds view and buffer, then deletes the layers, last first.
    ~CMVScene() override;

    // Takes ownership; the layer at once receives OnPosition, OnVelocity and
    // OnViewportSize with the current values, in this order. Dirty.
    void AddLayer(CMVBaseLayer* layer);
    int GetLayerCount() const { return static_cast<int>(m_apclLayers.size()); }
    CMVBaseLayer* GetLayer(int index) const { return m_apclLayers[static_cast<size_t>(index)]; }
    // Searching from the last layer to the first; -1 or null when none has the id.
    int GetLayerIndex(unsigned id) const;
    CMVBaseLayer* FindLayer(unsigned id) const;
    // The first layer with the id at an index from max(from, 0) to
    // min(to, count - 1), searching upwards; null when none.
    CMVBaseLayer* FindLayer(unsigned id, int from, int to) const;

    // Visibility by id bit; each marks the scene dirty.
    void vSetLayerMask(unsigned mask);
    void SetLayersVisible(unsigned mask, bool visible);
    void SetAllLayersVisible(bool visible);

    // Binds the camera: a view bound to another scene is unbound there
    // first; the view learns the scene and the viewport size. Dirty.
    void vSetView(CMVBaseView* view);
    // Binds the render target, unbinding it from any other scene first. Dirty.
    void vSetBuffer(IMVBaseBuffer* buffer);
    // The renderer of a draw pass; setting a different non-null one marks dirty.
    void SetRenderer(IMVBaseRenderer* renderer);

    void SetViewportSize(int width, int height);
    void SetPosition(float x, float y);
    // Speed 0 keeps the stored heading; otherwise the heading is wrapped into [0, 2 pi).
    void SetVelocity(float speed, float heading);
    void SetSwathWidth(float width);

    // Extents not valid, collapsed to the vehicle position.
    void ResetExtents();
    // A corner that is not finite (a coordinate read from a file) is ignored.
    void SetExtents(float x0, float y0, float x1, float y1);
    void ExpandExtentsToInclude(float x, float y);

    // The draw pass: every visible layer draws, first to last; then the
    // dirty flag is cleared.
    void Draw();
    // A view and a buffer are bound.
    virtual bool IsReady() const;
    // Called by the buffer between the view's Update and the draw pass.
    virtual void PrepareDraw();
    // Asks the bound buffer to render; nothing without one.
    void vRequestRender();
    // The base reset, then every layer's Reset (last first); dirty.
    void Reset() override;

protected:
    // Calls fn with every layer, last added first.
    template <class F>
    void vForEachLayer(F fn)
    {
        for (auto it = m_apclLayers.rbegin(); it != m_apclLayers.rend(); ++it)
            fn(**it);
    }

    std::vector<CMVBaseLayer*> m_apclLayers; // owned
};
