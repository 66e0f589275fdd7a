/*
 * Holds what a map picture consists of (layers, a view, a buffer and a renderer) together with
 * position, velocity, swath width and extents. Setters ignore unchanged values and otherwise store
 * the new one; those for position, velocity, swath width and viewport size then pass it to the
 * layers. Changes to the layers, view, buffer or size also set the dirty flag, which Draw clears
 * after painting the visible layers.
 */
#include "mapview/MVScene.h"

#include "geometry/Constants.h"
#include "mapview/MVBaseBuffer.h"
#include "mapview/MVBaseLayer.h"
#include "mapview/MVBaseView.h"

#include <algorithm>
#include <cassert>
#include <cmath>

// The layers belong to the scene and are deleted with it. The view and the buffer are only told
// that their scene is gone, so that they keep no pointer to it.
CMVScene::~CMVScene()
{
    if (m_pclView != nullptr)
        m_pclView->SetScene(nullptr);
    if (m_pclBuffer != nullptr)
        m_pclBuffer->SetScene(nullptr);
    vForEachLayer([](CMVBaseLayer& cl) { delete &cl; });
}

void CMVScene::AddLayer(CMVBaseLayer* layer)
{
    m_apclLayers.push_back(layer);
    layer->SetScene(this);
    // The setters notify layers only when a value changes, so a new layer is given the current
    // values here.
    layer->OnPosition(m_fX, m_fY);
    layer->OnVelocity(m_fSpeed, m_fHeading);
    layer->OnViewportSize(m_iWidth, m_iHeight);
    m_bDirty = true;
}

int CMVScene::GetLayerIndex(unsigned id) const
{
    // Searches from the end, so among equal ids the layer added last wins. The search over a range
    // below runs upwards and finds the first: with ids 1, 2, 1, this returns index 2, while
    // FindLayer(1, 0, 2) returns the layer at index 0.
    for (int i = GetLayerCount() - 1; i >= 0; --i)
        if (m_apclLayers[static_cast<size_t>(i)]->GetId() == id)
            return i;
    return -1;
}

CMVBaseLayer* CMVScene::FindLayer(unsigned id) const
{
    const int i = GetLayerIndex(id);
    return i < 0 ? nullptr : m_apclLayers[static_cast<size_t>(i)];
}

CMVBaseLayer* CMVScene::FindLayer(unsigned id, int from, int to) const
{
    // Both ends are inclusive and cut to the existing layers; an empty range finds nothing.
    for (int i = std::max(from, 0); i <= std::min(to, GetLayerCount() - 1); ++i)
        if (m_apclLayers[static_cast<size_t>(i)]->GetId() == id)
            return m_apclLayers[static_cast<size_t>(i)];
    return nullptr;
}

// Ids act as bit sets. Every layer is switched: mask 5 shows ids 1 and 4 and hides id 2.
// SetLayersVisible, in contrast, leaves layers outside the mask as they are.
void CMVScene::vSetLayerMask(unsigned mask)
{
    for (CMVBaseLayer* pcl : m_apclLayers)
        pcl->SetVisible((pcl->GetId() & mask) != 0);
    m_bDirty = true;
}

void CMVScene::SetLayersVisible(unsigned mask, bool visible)
{
    for (CMVBaseLayer* pcl : m_apclLayers)
        if ((pcl->GetId() & mask) != 0)
            pcl->SetVisible(visible);
    m_bDirty = true;
}

void CMVScene::SetAllLayersVisible(bool visible)
{
    for (CMVBaseLayer* pcl : m_apclLayers)
        pcl->SetVisible(visible);
    m_bDirty = true;
}

void CMVScene::vSetView(CMVBaseView* view)
{
    if (view == m_pclView)
        return;
    if (m_pclView != nullptr)
        m_pclView->SetScene(nullptr);
    m_pclView = view;
    if (view != nullptr) {
        // A view serves one scene at a time. The other scene must let go first, because its
        // vSetView(nullptr) clears the view's scene and would undo the SetScene below.
        CMVScene* pclOther = view->GetScene();
        if (pclOther != nullptr && pclOther != this)
            pclOther->vSetView(nullptr);
        view->SetScene(this);
        // SetViewportSize forwards only changes, so a newly attached view needs the present size
        // from here.
        view->SetViewport(m_iWidth, m_iHeight);
    }
    m_bDirty = true;
}

void CMVScene::vSetBuffer(IMVBaseBuffer* buffer)
{
    if (buffer == m_pclBuffer)
        return;
    if (m_pclBuffer != nullptr)
        m_pclBuffer->SetScene(nullptr);
    m_pclBuffer = buffer;
    if (buffer != nullptr) {
        CMVScene* pclOther = buffer->GetScene();
        if (pclOther != nullptr && pclOther != this && pclOther->m_pclBuffer != nullptr) {
            pclOther->m_pclBuffer->SetScene(nullptr);
            pclOther->m_pclBuffer = nullptr;
        }
        buffer->SetScene(this); // the buffer reports its size through SetViewportSize
    }
    m_bDirty = true;
}

void CMVScene::SetRenderer(IMVBaseRenderer* renderer)
{
    if (renderer == m_pclRenderer)
        return;
    m_pclRenderer = renderer;
    // Removing the renderer asks for no new picture.
    if (renderer != nullptr)
        m_bDirty = true;
}

void CMVScene::SetViewportSize(int width, int height)
{
    if (width == m_iWidth && height == m_iHeight)
        return;
    m_iWidth = width;
    m_iHeight = height;
    // The view comes before the layers, so a layer that consults it in OnViewportSize finds the
    // new size already set.
    if (m_pclView != nullptr)
        m_pclView->SetViewport(width, height);
    vForEachLayer([&](CMVBaseLayer& cl) { cl.OnViewportSize(width, height); });
    m_bDirty = true;
}

void CMVScene::SetPosition(float x, float y)
{
    if (x == m_fX && y == m_fY)
        return;
    m_fX = x;
    m_fY = y;
    // No dirty flag of its own: the layers that draw the position set it.
    vForEachLayer([&](CMVBaseLayer& cl) { cl.OnPosition(x, y); });
}

void CMVScene::SetVelocity(float speed, float heading)
{
    // At speed zero the given heading is ignored and the last one kept.
    float fHeading = m_fHeading;
    if (speed != 0.0f) {
        // heading - trunc(heading / 2 pi) x 2 pi, computed exactly.
        double d = std::fmod(static_cast<double>(heading), CompGeom::I_TWO_PI);
        // fmod keeps the sign of its first operand, so a negative heading needs one more turn: -1
        // becomes about 5.283, while 7 is already about 0.717.
        if (d < 0.0)
            d += CompGeom::I_TWO_PI;
        fHeading = static_cast<float>(d);
    }
    if (fHeading == m_fHeading && speed == m_fSpeed)
        return;
    m_fSpeed = speed;
    m_fHeading = fHeading;
    vForEachLayer([this](CMVBaseLayer& cl) { cl.OnVelocity(m_fSpeed, m_fHeading); });
}

void CMVScene::SetSwathWidth(float width)
{
    if (width == m_fSwathWidth)
        return;
    m_fSwathWidth = width;
    vForEachLayer([&](CMVBaseLayer& cl) { cl.OnSwathWidth(width); });
}

void CMVScene::ResetExtents()
{
    // The box shrinks to the current position but is marked invalid, so the next included point
    // replaces it and the position does not become part of the extents.
    m_bExtentsValid = false;
    m_fX0 = m_fX1 = m_fX;
    m_fY0 = m_fY1 = m_fY;
}

void CMVScene::SetExtents(float x0, float y0, float x1, float y1)
{
    // Boundaries and the coverage file bring coordinates from files: a
    // corner that is not a finite number is dropped instead of stopping.
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
        return;
    // The corners may come in any order: (5, 1) and (2, 8) give x 2..5 and y 1..8.
    m_fX0 = std::min(x0, x1);
    m_fX1 = std::max(x0, x1);
    m_fY0 = std::min(y0, y1);
    m_fY1 = std::max(y0, y1);
    m_bExtentsValid = true;
    assert(m_fX0<=m_fX1);
    assert(m_fY0<=m_fY1);
}

void CMVScene::ExpandExtentsToInclude(float x, float y)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    if (!m_bExtentsValid) {
        SetExtents(x, y, x, y);
        return;
    }
    // Grows only the sides that need it: a box of 0..10 both ways and the point (12, 5) give x
    // 0..12, with y unchanged.
    if (x < m_fX0 || x > m_fX1 || y < m_fY0 || y > m_fY1)
        SetExtents(std::min(x, m_fX0), std::min(y, m_fY0), std::max(x, m_fX1), std::max(y, m_fY1));
}

void CMVScene::Draw()
{
    // List order is painting order, so a layer added later is drawn after, and thus over, the
    // earlier ones.
    for (CMVBaseLayer* pcl : m_apclLayers)
        if (pcl->IsVisible())
            pcl->Draw(m_pclView, m_pclRenderer);
    m_bDirty = false;
}

bool CMVScene::IsReady() const { return m_pclView != nullptr && m_pclBuffer != nullptr; }

void CMVScene::PrepareDraw() {}

void CMVScene::vRequestRender()
{
    if (m_pclBuffer != nullptr)
        m_pclBuffer->RequestRender();
}

void CMVScene::Reset()
{
    // The base state is reset before the layers, so a layer that asks the scene during its own
    // Reset no longer sees the old base state.
    CMVBaseScene::Reset();
    vForEachLayer([](CMVBaseLayer& cl) { cl.Reset(); });
    m_bDirty = true;
}
