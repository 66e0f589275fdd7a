/*
 * Asks the record mesh for the segments around a point ahead of the vehicle and draws the outline
 * and centre line of each. Draw adds the origin from OnOrigin to scene coordinates for the search
 * and subtracts it from the positions found, so it has to be the origin the scene uses.
 * DrawSegment writes its corners into the one vertex array that Draw binds beforehand.
 */
#include "mapview/MVLayerDebugApplied.h"

#include "mapview/MVBaseRenderer.h"
#include "mapview/MVBaseView.h"
#include "mapview/MVLayerIds.h"
#include "mapview/MVScene.h"

#include "fielddata/RecordMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

CMVLayerDebugApplied::CMVLayerDebugApplied(unsigned id)
    : CMVBaseLayer("DebugApplied", id)
{
    std::printf("WARNING: The graphics layer for rendering the record mesh was created.\n");
    std::printf("This layer (CMVLayerDebugApplied) should only be used for debugging.\n");
}

unsigned CMVLayerDebugApplied::GetLayerId() { return MVLayerIds::GetLayerId(MVLayerIds::DebugApplied); }

void CMVLayerDebugApplied::OnOrigin(double easting, double northing)
{
    m_dOriginEasting = easting;
    m_dOriginNorthing = northing;
}

void CMVLayerDebugApplied::Draw(const CMVBaseView* view, IMVBaseRenderer* renderer)
{
    // Fetched anew for each draw and not kept, because the accessor answers with the current
    // model's mesh.
    CRecordMesh* pclMesh = m_fnMesh ? m_fnMesh() : nullptr;
    const CMVScene* pclScene = GetScene();
    if (pclMesh == nullptr || pclScene == nullptr)
        return;
    renderer->LoadProjectionMatrix(view->GetProjectionMatrix());
    renderer->LoadWorldMatrix(view->GetScaledViewMatrix());
    // The scene's heading runs counter-clockwise from east.
    const double h = pclScene->GetDirection();
    // With h = 0 the search point lies 20 m east of the vehicle, with h = pi / 2 it lies 20 m
    // north.
    const double dEasting = m_dOriginEasting + pclScene->GetX() + I_AHEAD * std::cos(h);
    const double dNorthing = m_dOriginNorthing + pclScene->GetY() + I_AHEAD * std::sin(h);
    // The hits are left in the mesh's ppstFound array, of which the first uiFound entries are read
    // below.
    const unsigned uiFound = pclMesh->uiFindSegments(dEasting, dNorthing, pclMesh->dGetLastHalfSize(), false);
    renderer->SetXYVertexPointer(m_afVertices);
    for (unsigned i = 0; i < uiFound; ++i) {
        const SMeshEntry* pst = pclMesh->ppstFound[i];
        const CPolylineRecord::SListElement* pstStart = pst->pstElement;
        // A segment runs from its element to the next one in the list, so a last element has
        // nothing to draw.
        if (pstStart == nullptr || pstStart->pstNext == nullptr)
            continue;
        const CPosition& a = pstStart->clPosition;
        const CPosition& b = pstStart->pstNext->clPosition;
        // The origin is subtracted in double before the cast: near 5,000,000 m neighbouring floats
        // are 0.5 m apart, too coarse for a swath edge.
        DrawSegment(renderer, pst->pclRecord->fWidth, static_cast<float>(a.dEasting - m_dOriginEasting),
                    static_cast<float>(a.dNorthing - m_dOriginNorthing),
                    static_cast<float>(b.dEasting - m_dOriginEasting),
                    static_cast<float>(b.dNorthing - m_dOriginNorthing));
    }
    renderer->CheckForErrors();
}

// Expects m_afVertices to be bound as the XY vertex pointer already.
void CMVLayerDebugApplied::DrawSegment(IMVBaseRenderer* renderer, float width, float x0, float y0, float x1,
                                       float y1)
{
    static const float s_afOutline[3] = {1.0f, 0.0f, 0.0f};
    static const float s_afCentre[3] = {0.3f, 0.3f, 1.0f};
    const float dx = x1 - x0, dy = y1 - y0;
    const float L = std::sqrt(dx * dx + dy * dy);
    // Written as a negation so that a NaN length returns as well as zero, by which the next step
    // would divide.
    if (!(L > 0.0f))
        return;
    // (-dy, dx) has length L, so k scales it to half the width. From (0, 0) to (10, 0) with width
    // 4, k is 0.2 and the corners are (0, 2), (0, -2), (10, -2) and (10, 2).
    const float k = width / L * 0.5f;
    const float afOutline[8] = {x0 - dy * k, y0 + dx * k, x0 + dy * k, y0 - dx * k,
                                x1 + dy * k, y1 - dx * k, x1 - dy * k, y1 + dx * k};
    std::copy(afOutline, afOutline + 8, m_afVertices);
    renderer->SetColor(s_afOutline);
    renderer->DrawLineLoop(0, 4);
    const float afCentre[4] = {x0, y0, x1, y1};
    // Reuses the array's first four floats, so the outline must have been drawn before this.
    std::copy(afCentre, afCentre + 4, m_afVertices);
    renderer->SetColor(s_afCentre);
    renderer->DrawLines(0, 2);
}
