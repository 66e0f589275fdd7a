// The field-review map's control: a plan view that pans and zooms over the
// whole field. Hides the running map's layers (booms, compass, horizon,
// fading grid, return-point vector and shadow).
#pragma once

#include "mapview/MVBaseControl.h"

class CMVViewFRP;

class CMVControlFRP : public CMVBaseControl {
public:
    // flipY: the buffer's image arrives bottom-up (the pbuffer bridge).
    CMVControlFRP(CMVSceneEx* scene, IMVBaseBuffer* buffer, bool flipY);
    ~CMVControlFRP() override; // deletes the view

    // Each requests a render when the centre or zoom changed and says whether it did.
    bool bPanRight();
    bool bPanLeft();
    bool bPanDown();
    bool bPanUp();
    bool bSetCentre(float x, float y);
    float fGetCentreX() const;
    float fGetCentreY() const;
    bool bZoomIn();
    bool bZoomOut();
    bool bSetZoomLevel(float level);
    bool bZoomExtents();
    float fGetZoomLevel() const;
    CMVViewFRP* pclGetViewFRP() const { return m_pclViewFRP; }

private:
    bool bRenderIf(bool bChanged);

    CMVViewFRP* m_pclViewFRP;
};
