/*
 * Turns a zoom level and a centre into the position and distance of a plan view. The setters and
 * pan steps only store the level or the clamped centre; Update reads the scene's extents and swath
 * width, sets position and distance from them and then runs the base update.
 */
#include "mapview/MVViewFRP.h"

#include "mapview/MVScene.h"

#include <algorithm>

CMVViewFRP::CMVViewFRP()
    : CMVBaseView(true)
{
    vSetMapDefaults();
}

void CMVViewFRP::Update()
{
    CMVScene* pclScene = GetScene();
    if (pclScene == nullptr)
        return;
    float fMinX, fMinY, fMaxX, fMaxY;
    pclScene->GetFullExtents(fMinX, fMinY, fMaxX, fMaxY);
    const float fSpan = std::max(fMaxX - fMinX, fMaxY - fMinY);
    const float fMinHalf = std::max(0.75f * pclScene->GetSwathWidth(), 30.0f);
    // Squaring makes the steps finer near level 0. With a swath of 20 m and a span of 420 m, level
    // 0.5 gives q = 0.25 and a half span of 30 + 0.25 * (500 - 30) = 147.5 m.
    const float q = m_fZoomLevel * m_fZoomLevel;
    float fHalf;
    if (q <= 0.0f)
        fHalf = fMinHalf;
    else if (q >= 1.0f)
        fHalf = fSpan + 80.0f;
    else
        fHalf = fMinHalf + q * (fSpan + 80.0f - fMinHalf);
    float r = std::max(GetNearHalfWidth(), GetNearHalfHeight());
    // Catches zero and NaN alike, since r divides the half span below.
    if (!(r > 0.0f))
        r = 1.0f;
    // Clamped again here because the extents may have changed since the centre was stored.
    m_fCentreX = std::clamp(m_fCentreX, fMinX, fMaxX);
    m_fCentreY = std::clamp(m_fCentreY, fMinY, fMaxY);
    SetPosition(m_fCentreX, m_fCentreY);
    // The half span along the longer screen side.
    SetDistance(fHalf / r);
    CMVBaseView::Update();
}

bool CMVViewFRP::SetZoomLevel(float level) { return bSetZoom(m_fZoomLevel, level); }

bool CMVViewFRP::ZoomOut() { return SetZoomLevel(m_fZoomLevel + 0.025f); }

// From the starting level 20 the first step asks for 19.975, which is clamped to 1, so the picture
// starts to narrow only with the second step.
bool CMVViewFRP::ZoomIn() { return SetZoomLevel(m_fZoomLevel - 0.025f); }

bool CMVViewFRP::bMoveCentre(float x, float y)
{
    CMVScene* pclScene = GetScene();
    if (pclScene == nullptr)
        return false;
    float fMinX, fMinY, fMaxX, fMaxY;
    pclScene->GetFullExtents(fMinX, fMinY, fMaxX, fMaxY);
    x = std::clamp(x, fMinX, fMaxX);
    y = std::clamp(y, fMinY, fMaxY);
    // Compared after clamping, so a pan against the edge of the extents returns false and does not
    // mark the scene dirty.
    if (x == m_fCentreX && y == m_fCentreY)
        return false;
    m_fCentreX = x;
    m_fCentreY = y;
    MarkSceneDirty();
    return true;
}

bool CMVViewFRP::SetCentre(float x, float y) { return bMoveCentre(x, y); }

bool CMVViewFRP::PanRight()
{
    return bMoveCentre(m_fCentreX + 0.33f * 0.5f * GetDistance() * GetNearHalfWidth(), m_fCentreY);
}

bool CMVViewFRP::PanLeft()
{
    return bMoveCentre(m_fCentreX - 0.33f * 0.5f * GetDistance() * GetNearHalfWidth(), m_fCentreY);
}

bool CMVViewFRP::PanUp()
{
    return bMoveCentre(m_fCentreX, m_fCentreY + 0.33f * 0.5f * GetDistance() * GetNearHalfHeight());
}

bool CMVViewFRP::PanDown()
{
    return bMoveCentre(m_fCentreX, m_fCentreY - 0.33f * 0.5f * GetDistance() * GetNearHalfHeight());
}

bool CMVViewFRP::ZoomExtents()
{
    // Both calls are made before their results are joined; written as one || expression, a changed
    // zoom would skip the centring.
    const bool bZoomed = SetZoomLevel(1.0f);
    CMVScene* pclScene = GetScene();
    const bool bMoved = pclScene != nullptr && bMoveCentre(pclScene->GetX(), pclScene->GetY());
    return bZoomed || bMoved;
}
