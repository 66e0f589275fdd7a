// The applied coverage: the layer owns the coverage trees (applied area,
// and with overlap recording the area sprayed twice), writes the strip the
// spraying sections sweep between two boom updates, replays recorded
// coverage lines into the trees, and draws them at the resolution the view
// needs or fitted into a report picture. The map driver saves, loads and
// sizes the coverage through its trees, box and offset.
//
// Tree coordinates = scene coordinates - the tree offset (float metres).
#pragma once

#include "mapview/MVBaseLayer.h"

#include <cstdint>
#include <memory>
#include <vector>

class CMVQuadRecall;
class CMVQuadTree;
class CMVQuadWrite;

class CMVLayerApplied : public CMVBaseLayer {
public:
    // overlap: record the area sprayed twice in a second tree.
    CMVLayerApplied(bool overlap, unsigned id);
    ~CMVLayerApplied() override;
    static unsigned GetLayerId();

    CMVQuadTree* GetPrimaryTree() const { return m_pclPrimaryTree.get(); }
    // Null without overlap recording.
    CMVQuadTree* GetSecondaryTree() const { return m_pclSecondaryTree.get(); }
    void SetTreeOffset(float x, float y);
    void GetTreeOffset(float& x, float& y) const;
    // The primary tree's box: its size, and its minimum in scene coordinates.
    float GetAppliedWidth() const;
    float GetAppliedHeight() const;
    float GetAppliedMinX() const;
    float GetAppliedMinY() const;

    // The whole applied area fitted into a picture of width x height pixels,
    // under identity projection; a negative pixelSize (m) is derived from
    // the picture. Nothing while the primary tree's box has no area.
    void DrawPicture(IMVBaseRenderer* renderer, float width, float height, float pixelSize);

    void Draw(const CMVBaseView* view, IMVBaseRenderer* renderer) override;
    void Reset() override;
    // The next boom update writes nothing: no strip bridges the gap.
    void OnPositionLost() override;
    // Writes the strips of the sections in the estimated mask that applied
    // at the previous update too; the current spray mask is not used.
    void OnBoomSections(const std::vector<float>& points, uint32_t current, uint32_t estimated) override;
    // One recorded centre line as strips of the width (m); the box is not used.
    void OnAppliedRecord(float width, const std::vector<float>& points, float minX, float minY, float maxX,
                         float maxY) override;
    void OnAppliedCleared() override;

    // The recall of the last draw (its limits tell how finely it drew).
    const CMVQuadRecall* GetRecall() const { return m_pclRecall.get(); }

protected:
    // Writes one quadrilateral V0 .. V3 (x, y each, scene coordinates) less
    // the tree offset; every strip and record quad goes through here.
    virtual void vWriteQuad(const float* pfV);

private:
    // Merges adjacent applying sections whose shared ends coincide exactly
    // into one quadrilateral per run.
    void WriteStrips(const std::vector<float>& ends, uint32_t mask);
    void vClear();

    float m_fOffsetX = 0.0f, m_fOffsetY = 0.0f;
    std::vector<float> m_afPreviousEnds; // four floats per section, scene coordinates
    uint32_t m_uiPreviousMask = 0;
    std::unique_ptr<CMVQuadTree> m_pclPrimaryTree;
    std::unique_ptr<CMVQuadTree> m_pclSecondaryTree; // only with overlap recording
    std::unique_ptr<CMVQuadWrite> m_pclWriter;
    std::unique_ptr<CMVQuadRecall> m_pclRecall;
    float m_afPictureMatrix[16] = {}; // the world matrix of the last DrawPicture
};
