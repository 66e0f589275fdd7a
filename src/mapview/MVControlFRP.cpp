/*
 * Joins a plan view to the scene and turns changes of that view into render requests. The
 * constructor makes the view, hides the layers that do not belong on this map and passes on the
 * flip. Pans, zooms and moves of the centre then go to the view, and its answer decides in
 * bRenderIf whether a frame is requested.
 */
#include "mapview/MVControlFRP.h"

#include "mapview/MVLayerBoom.h"
#include "mapview/MVLayerBoomShadow.h"
#include "mapview/MVLayerCompass.h"
#include "mapview/MVLayerFadingGrid.h"
#include "mapview/MVLayerFixedBoom.h"
#include "mapview/MVLayerHorizon.h"
#include "mapview/MVLayerR2PShadow.h"
#include "mapview/MVLayerR2PVector.h"
#include "mapview/MVLayerSolidBoom.h"
#include "mapview/MVViewFRP.h"

CMVControlFRP::CMVControlFRP(CMVSceneEx* scene, IMVBaseBuffer* buffer, bool flipY)
    : CMVBaseControl(scene, new CMVViewFRP, buffer)
{
    // The view is created in the initialiser list and fetched back from the base. The cast holds
    // because that same list made it a CMVViewFRP.
    m_pclViewFRP = static_cast<CMVViewFRP*>(pclGetView());
    for (unsigned uiId : {CMVLayerBoom::GetLayerId(), CMVLayerBoomShadow::GetLayerId(), CMVLayerCompass::GetLayerId(),
                          CMVLayerFadingGrid::GetLayerId(), CMVLayerFixedBoom::GetLayerId(),
                          CMVLayerHorizon::GetLayerId(), CMVLayerR2PVector::GetLayerId(),
                          CMVLayerR2PShadow::GetLayerId(), CMVLayerSolidBoom::GetLayerId()})
        vSetLayerVisible(uiId, false);
    m_pclViewFRP->SetFlipY(flipY);
}

// The constructor's new is paired here; whoever took the pointer from pclGetViewFRP must not use
// it past this point.
CMVControlFRP::~CMVControlFRP() { delete m_pclViewFRP; }

// Passes the view's answer on to the caller, so a step that changed nothing costs no frame.
bool CMVControlFRP::bRenderIf(bool bChanged)
{
    if (bChanged)
        vRequestRender();
    return bChanged;
}

bool CMVControlFRP::bPanRight() { return bRenderIf(m_pclViewFRP->PanRight()); }
bool CMVControlFRP::bPanLeft() { return bRenderIf(m_pclViewFRP->PanLeft()); }
bool CMVControlFRP::bPanDown() { return bRenderIf(m_pclViewFRP->PanDown()); }
bool CMVControlFRP::bPanUp() { return bRenderIf(m_pclViewFRP->PanUp()); }
bool CMVControlFRP::bSetCentre(float x, float y) { return bRenderIf(m_pclViewFRP->SetCentre(x, y)); }
float CMVControlFRP::fGetCentreX() const { return m_pclViewFRP->GetCentreX(); }
float CMVControlFRP::fGetCentreY() const { return m_pclViewFRP->GetCentreY(); }
bool CMVControlFRP::bZoomIn() { return bRenderIf(m_pclViewFRP->ZoomIn()); }
bool CMVControlFRP::bZoomOut() { return bRenderIf(m_pclViewFRP->ZoomOut()); }
bool CMVControlFRP::bSetZoomLevel(float level) { return bRenderIf(m_pclViewFRP->SetZoomLevel(level)); }
bool CMVControlFRP::bZoomExtents() { return bRenderIf(m_pclViewFRP->ZoomExtents()); }
float CMVControlFRP::fGetZoomLevel() const { return m_pclViewFRP->GetZoomLevel(); }
