// The running map's control: a vehicle-following perspective view. Hides
// only the scaling grid.
#pragma once

#include "mapview/MVBaseControl.h"

class CMVViewRTP;

class CMVControlRTP : public CMVBaseControl {
public:
    // flipY: the buffer's image arrives bottom-up (the pbuffer bridge).
    CMVControlRTP(CMVSceneEx* scene, IMVBaseBuffer* buffer, bool flipY);
    ~CMVControlRTP() override; // deletes the view

    // Request a render when the level changed and say whether it did.
    bool bZoomIn();
    bool bZoomOut();
    // Requests a render when the level changed; true in every case.
    bool bSetZoomLevel(float level);
    float fGetZoomLevel() const;
    CMVViewRTP* pclGetViewRTP() const { return m_pclViewRTP; }

private:
    CMVViewRTP* m_pclViewRTP;
};
