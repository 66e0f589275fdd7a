// While the guidance leads back to the return point: a red arrowhead in
// front of the vehicle pointing at the point (10 m long, 5 m wide, a 1 m
// notch), its tip on the point within 30 m and 30 m ahead of the vehicle
// beyond; nothing within 10 m. Beyond 100 m view distance it moves toward
// the eye with the vehicle model.
#pragma once

#include "mapview/MVBaseLayer.h"

class CMVLayerR2PVector : public CMVBaseLayer {
public:
    explicit CMVLayerR2PVector(unsigned id);
    static unsigned GetLayerId();

    void Draw(const CMVBaseView* view, IMVBaseRenderer* renderer) override;
    void Reset() override;
    void OnReturnPoint(bool set, float x, float y) override;
    void OnPosition(float x, float y) override;
    void OnGuidanceMode(bool toReturnPoint) override;

    // Notch, right wing, tip, left wing (x, y each) after the last draw that
    // needed them; valid only while an arrow is shown.
    const float* GetArrow() const { return m_afArrow; }
    bool IsArrowValid() const { return m_bArrowValid; }

private:
    void vRecompute();

    float m_afArrow[8] = {};
    bool m_bSet = false, m_bReturnMode = false, m_bStale = false, m_bArrowValid = false;
    float m_fPointX = 0.0f, m_fPointY = 0.0f;
    float m_fVehicleX = 0.0f, m_fVehicleY = 0.0f;
    float m_fTipX = 0.0f, m_fTipY = 0.0f;
};
