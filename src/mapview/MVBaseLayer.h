// The abstract base of every map layer. A layer draws through the renderer
// with the scene's view in Draw, and learns about the model through the
// event hooks, which the scene calls on every layer (last added first).
// Hooks do nothing here; a layer overrides those it needs and, when its
// picture changed, calls MarkSceneDirty. Layers never draw on their own.
//
// Points are scene coordinates: float metres east (x) and north (y) of the
// scene origin. The point vectors belong to the caller and live only for the
// call; a layer that keeps points copies them.
#pragma once

#include <cstdint>
#include <vector>

class CMVBaseView;
class CMVScene;
class IMVBaseRenderer;

class CMVBaseLayer {
public:
    // name: a static text, not owned; id: the class's single id bit.
    CMVBaseLayer(const char* name, unsigned id);
    virtual ~CMVBaseLayer() = default;
    CMVBaseLayer(const CMVBaseLayer&) = delete;
    CMVBaseLayer& operator=(const CMVBaseLayer&) = delete;

    // The next id bit: the previous one shifted left, 1 on the first call and
    // again after 32 ids. MVLayerIds.h hands the layer classes theirs.
    static unsigned NewLayerId();

    // Draws with the scene's bound view and the renderer of the draw pass.
    virtual void Draw(const CMVBaseView* view, IMVBaseRenderer* renderer) = 0;
    // Forgets everything learned from notifications.
    virtual void Reset() = 0;

    virtual void OnViewportSize(int width, int height);
    // Scene origin, UTM metres in the program's zone.
    virtual void OnOrigin(double easting, double northing);
    virtual void OnPosition(float x, float y);
    virtual void OnPositionLost();
    // Speed in m/s; heading in radians in [0, 2 pi), counter-clockwise from east.
    virtual void OnVelocity(float speed, float heading);
    // Bit k for section k.
    virtual void OnSectionStatus(uint32_t mask);
    virtual void OnSwathWidth(float width);
    // Four floats per section in boom order: start x, y, end x, y.
    virtual void OnBoomSections(const std::vector<float>& points, uint32_t current, uint32_t estimated);
    virtual void OnBoundaryRecording(bool inProgress);
    // One closed boundary as x, y pairs, with its box.
    virtual void OnBoundaryPolygon(const std::vector<float>& points, float minX, float minY, float maxX, float maxY);
    virtual void OnBoundariesCleared();
    // Pass 0 is the current guideline, -1 and +1 the neighbouring passes.
    virtual void OnGuidePolyline(int pass, const std::vector<float>& points);
    virtual void OnGuideLinesCleared();
    // Centre line of a recorded applied strip of the given width (m), with its box.
    virtual void OnAppliedRecord(float width, const std::vector<float>& points, float minX, float minY, float maxX,
                                 float maxY);
    virtual void OnAppliedCleared();
    // Set at (x, y), or cleared (false, 0, 0).
    virtual void OnReturnPoint(bool set, float x, float y);
    virtual void OnGuidanceMode(bool toReturnPoint);
    // An invalid point comes as (0, 0).
    virtual void OnABPoints(bool aValid, float ax, float ay, bool bValid, float bx, float by);

    void SetScene(CMVScene* scene) { m_pclScene = scene; }
    CMVScene* GetScene() const { return m_pclScene; }
    // The draw pass skips an invisible layer; hooks still reach it.
    void SetVisible(bool visible) { m_bVisible = visible; }
    bool IsVisible() const { return m_bVisible; }
    unsigned GetId() const { return m_uiId; }
    const char* GetName() const { return m_pcName; }
    // Sets the owning scene's dirty flag; nothing without a scene.
    void MarkSceneDirty();

private:
    const char* m_pcName;
    unsigned m_uiId;
    bool m_bVisible = true;
    CMVScene* m_pclScene = nullptr; // the scene owns the layer
};
