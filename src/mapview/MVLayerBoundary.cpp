/*
 * Collects closed boundary polygons and, while recording, the driven path, and draws both as
 * lines. The last point of the path is provisional: OnPosition moves it along until the simplifier
 * reports a vertex, then leaves it in place and appends a copy as the new end. The path and the
 * simplifier's state describe the same drive, so vRestartPath empties them together.
 */
#include "mapview/MVLayerBoundary.h"

#include "mapview/MVBaseRenderer.h"
#include "mapview/MVBaseView.h"
#include "mapview/MVLayerIds.h"

#include "core/Position.h"

#include <cstddef>

CMVLayerBoundary::CMVLayerBoundary(unsigned id)
    : CMVBaseLayer("Boundary", id), m_clSimplifier(1.0)
{
}

unsigned CMVLayerBoundary::GetLayerId() { return MVLayerIds::GetLayerId(MVLayerIds::Boundary); }

void CMVLayerBoundary::vRestartPath()
{
    m_afPath.clear();
    m_clSimplifier.clFlush();
}

void CMVLayerBoundary::Reset()
{
    // The flag is cleared directly because OnBoundaryRecording(false) returns early when nothing
    // is being recorded and would then leave the closed boundaries in place.
    m_bRecording = false;
    vRestartPath();
    OnBoundariesCleared();
}

void CMVLayerBoundary::OnBoundaryRecording(bool inProgress)
{
    // A repeated status must stop here, or it would wipe the path recorded so far.
    if (inProgress == m_bRecording)
        return;
    OnBoundariesCleared();
    vRestartPath();
    m_bRecording = inProgress;
    MarkSceneDirty();
}

void CMVLayerBoundary::OnBoundaryPolygon(const std::vector<float>& points, float, float, float, float)
{
    m_aafBoundaries.push_back(points);
    // Clears the lowest bit of the size, so that only whole x, y pairs remain: 7 floats become 6.
    m_aafBoundaries.back().resize(points.size() & ~static_cast<size_t>(1));
    MarkSceneDirty();
}

void CMVLayerBoundary::OnBoundariesCleared() { m_aafBoundaries.clear(); }

void CMVLayerBoundary::OnPosition(float x, float y)
{
    if (!m_bRecording)
        return;
    if (m_afPath.empty()) {
        // A fixed start point and the live end point.
        m_afPath.insert(m_afPath.end(), {x, y, x, y});
    } else {
        // Moves the live end: after (0, 0) and (5, 0) the path is 0, 0, 5, 0, and it grows to six
        // floats only when the simplifier fixes a vertex.
        m_afPath[m_afPath.size() - 2] = x;
        m_afPath[m_afPath.size() - 1] = y;
        // Scene metres suit the simplifier as well as UTM ones: it only
        // measures distances in the plane.
        if (m_clSimplifier.bAddPoint(CPosition(x, y, -1, -1), -1.0)) {
            // The point just written stays as a vertex; a new live end follows.
            m_afPath.push_back(x);
            m_afPath.push_back(y);
        }
    }
    MarkSceneDirty();
}

void CMVLayerBoundary::Draw(const CMVBaseView* view, IMVBaseRenderer* renderer)
{
    static const float s_afOutline[3] = {0.0f, 0.0f, 0.0f};
    static const float s_afPath[3] = {0.5f, 1.0f, 1.0f};
    renderer->LoadProjectionMatrix(view->GetProjectionMatrix());
    renderer->LoadWorldMatrix(view->GetScaledViewMatrix());
    if (!m_aafBoundaries.empty()) {
        renderer->SetColor(s_afOutline);
        renderer->SetLineWidth(3.0f);
        for (const std::vector<float>& af : m_aafBoundaries) {
            // A loop needs two points; the driver sends three or more.
            if (af.size() < 4)
                continue;
            renderer->SetXYVertexPointer(af.data());
            renderer->DrawLineLoop(0, static_cast<int>(af.size() / 2));
        }
    }
    if (m_afPath.size() > 3) {
        renderer->SetColor(s_afPath);
        renderer->SetXYVertexPointer(m_afPath.data());
        renderer->DrawLineStrip(0, static_cast<int>(m_afPath.size() / 2));
    }
    // The width stays set in the renderer, so it is put back to 1 for whatever is drawn next.
    renderer->SetLineWidth(1.0f);
    renderer->CheckForErrors();
}
