/*
 * Joins the vehicle-following view to the scene, and requests a render when a zoom call changed
 * the view's level.
 */
#include "mapview/MVControlRTP.h"

#include "mapview/MVLayerScalingGrid.h"
#include "mapview/MVViewRTP.h"

CMVControlRTP::CMVControlRTP(CMVSceneEx* scene, IMVBaseBuffer* buffer, bool flipY)
    : CMVBaseControl(scene, new CMVViewRTP, buffer)
{
    // The initialiser list made this object a CMVViewRTP, so the cast from the base's pointer
    // holds.
    m_pclViewRTP = static_cast<CMVViewRTP*>(pclGetView());
    vSetLayerVisible(CMVLayerScalingGrid::GetLayerId(), false);
    m_pclViewRTP->SetFlipY(flipY);
}

CMVControlRTP::~CMVControlRTP() { delete m_pclViewRTP; }

bool CMVControlRTP::bZoomIn()
{
    const bool bChanged = m_pclViewRTP->ZoomIn();
    if (bChanged)
        vRequestRender();
    return bChanged;
}

bool CMVControlRTP::bZoomOut()
{
    const bool bChanged = m_pclViewRTP->ZoomOut();
    if (bChanged)
        vRequestRender();
    return bChanged;
}

bool CMVControlRTP::bSetZoomLevel(float level)
{
    // The view's answer decides only about the render; it is not passed to the caller.
    if (m_pclViewRTP->SetZoomLevel(level))
        vRequestRender();
    return true;
}

float CMVControlRTP::fGetZoomLevel() const { return m_pclViewRTP->GetZoomLevel(); }
