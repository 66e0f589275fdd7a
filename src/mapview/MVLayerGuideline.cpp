/*
 * Sorts incoming polylines into three groups by pass number and draws each group in its own colour
 * and line width. OnGuidePolyline appends copies until OnGuideLinesCleared or Reset empties the
 * groups, so a new set sent without a clear piles onto the old one.
 */
#include "mapview/MVLayerGuideline.h"

#include "mapview/MVBaseRenderer.h"
#include "mapview/MVBaseView.h"
#include "mapview/MVLayerIds.h"

#include <cstddef>

CMVLayerGuideline::CMVLayerGuideline(unsigned id)
    : CMVBaseLayer("Guideline", id)
{
}

unsigned CMVLayerGuideline::GetLayerId() { return MVLayerIds::GetLayerId(MVLayerIds::Guideline); }

int CMVLayerGuideline::iGroupOf(int pass)
{
    if (pass == 0)
        return 0;
    return pass == -1 || pass == 1 ? 1 : 2;
}

void CMVLayerGuideline::vClear()
{
    for (auto& aaf : m_aaafGroups)
        aaf.clear();
}

void CMVLayerGuideline::Reset()
{
    vClear();
    MarkSceneDirty();
}

void CMVLayerGuideline::OnGuideLinesCleared()
{
    vClear();
    MarkSceneDirty();
}

void CMVLayerGuideline::OnGuidePolyline(int pass, const std::vector<float>& points)
{
    if (points.size() < 4)
        return;
    // An odd last float belongs to no point.
    std::vector<float>& af = m_aaafGroups[iGroupOf(pass)].emplace_back(points);
    // Clearing the lowest bit rounds the size down to even: 7 floats become 6, which Draw takes as
    // three vertices.
    af.resize(af.size() & ~static_cast<size_t>(1));
    MarkSceneDirty();
}

void CMVLayerGuideline::Draw(const CMVBaseView* view, IMVBaseRenderer* renderer)
{
    // Drawn from group 2 up to group 0, so the line to follow lies on top.
    static const float s_aafColours[3][3] = {{0.97f, 0.58f, 0.12f}, {0.2f, 0.125f, 0.0f}, {0.1f, 0.25f, 0.1f}};
    renderer->LoadProjectionMatrix(view->GetProjectionMatrix());
    for (int g = 2; g >= 0; --g) {
        if (m_aaafGroups[g].empty())
            continue;
        renderer->SetColor(s_aafColours[g]);
        // The width is 3 for group 0, 2 for group 1 and 1 for group 2.
        renderer->SetLineWidth(static_cast<float>(3 - g));
        renderer->LoadWorldMatrix(g == 0 ? view->GetScaledViewMatrix() : view->GetViewMatrix());
        for (const std::vector<float>& af : m_aaafGroups[g]) {
            renderer->SetXYVertexPointer(af.data());
            renderer->DrawLineStrip(0, static_cast<int>(af.size() / 2));
        }
    }
    // The width is renderer state that outlives this call, so it goes back to 1 for whatever is
    // drawn next.
    renderer->SetLineWidth(1.0f);
    renderer->CheckForErrors();
}
