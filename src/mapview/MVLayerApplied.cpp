#include "mapview/MVLayerApplied.h"

#include "mapview/MVBaseRenderer.h"
#include "mapview/MVBaseView.h"
#include "mapview/MVLayerIds.h"
#include "mapview/MVQuadRecall.h"
#include "mapview/MVQuadTree.h"
#include "mapview/MVQuadWrite.h"
#include "mapview/MVScene.h"

#include <algorithm>
#include <cmath>

CMVLayerApplied::CMVLayerApplied(bool overlap, unsigned id)
    : CMVBaseLayer("Applied", id)
    , m_pclPrimaryTree(new CMVQuadTree)
    , m_pclSecondaryTree(overlap ? new CMVQuadTree : nullptr)
    , m_pclWriter(new CMVQuadWrite(m_pclPrimaryTree.get(), m_pclSecondaryTree.get()))
    , m_pclRecall(new CMVQuadRecall(m_pclPrimaryTree.get(), m_pclSecondaryTree.get()))
{
}

// Members go last first: the recall, the writer, the secondary tree, the primary tree.
CMVLayerApplied::~CMVLayerApplied() = default;

unsigned CMVLayerApplied::GetLayerId() { return MVLayerIds::GetLayerId(MVLayerIds::Applied); }

void CMVLayerApplied::SetTreeOffset(float x, float y)
{
    m_fOffsetX = x;
    m_fOffsetY = y;
}

void CMVLayerApplied::GetTreeOffset(float& x, float& y) const
{
    x = m_fOffsetX;
    y = m_fOffsetY;
}

float CMVLayerApplied::GetAppliedWidth() const { return m_pclPrimaryTree->GetAABB()->GetWidth(); }
float CMVLayerApplied::GetAppliedHeight() const { return m_pclPrimaryTree->GetAABB()->GetHeight(); }
float CMVLayerApplied::GetAppliedMinX() const { return m_pclPrimaryTree->GetAABB()->m_fMinX + m_fOffsetX; }
float CMVLayerApplied::GetAppliedMinY() const { return m_pclPrimaryTree->GetAABB()->m_fMinY + m_fOffsetY; }

void CMVLayerApplied::vClear()
{
    m_afPreviousEnds.clear();
    m_uiPreviousMask = 0;
    m_pclPrimaryTree->Clear();
    if (m_pclSecondaryTree)
        m_pclSecondaryTree->Clear();
}

void CMVLayerApplied::Reset() { vClear(); }

void CMVLayerApplied::OnAppliedCleared()
{
    vClear();
    MarkSceneDirty();
}

void CMVLayerApplied::OnPositionLost()
{
    m_uiPreviousMask = 0;
    MarkSceneDirty();
}

void CMVLayerApplied::OnBoomSections(const std::vector<float>& points, uint32_t, uint32_t estimated)
{
    if (points.size() != m_afPreviousEnds.size()) {
        // The first update, or the boom changed: nothing to join yet.
        m_afPreviousEnds = points;
        m_uiPreviousMask = estimated;
        return;
    }
    if (points.empty())
        return;
    WriteStrips(points, estimated & m_uiPreviousMask);
    // Same size: the copy reuses the storage, no allocation per fix.
    std::copy(points.begin(), points.end(), m_afPreviousEnds.begin());
    m_uiPreviousMask = estimated;
    MarkSceneDirty();
}

void CMVLayerApplied::vWriteQuad(const float* pfV)
{
    const float x = m_fOffsetX, y = m_fOffsetY;
    m_pclWriter->SetQuad(pfV[0] - x, pfV[1] - y, pfV[2] - x, pfV[3] - y, pfV[4] - x, pfV[5] - y, pfV[6] - x,
                         pfV[7] - y);
}

void CMVLayerApplied::WriteStrips(const std::vector<float>& ends, uint32_t mask)
{
    const float* pfNow = ends.data();
    const float* pfBefore = m_afPreviousEnds.data();
    // The open strip: V0 previous first end, V1 current first end, V2
    // current second end, V3 previous second end.
    float afStrip[8];
    bool bOpen = false;
    const size_t uiSections = std::min<size_t>(ends.size() / 4, 32);
    for (size_t i = 0; i < uiSections; ++i) {
        if ((mask >> i & 1u) == 0)
            continue;
        const float* b = pfBefore + 4 * i;
        const float* n = pfNow + 4 * i;
        const bool bContinues = bOpen && b[0] == afStrip[6] && b[1] == afStrip[7] && n[0] == afStrip[4] &&
                                n[1] == afStrip[5];
        if (!bContinues) {
            if (bOpen)
                vWriteQuad(afStrip);
            bOpen = true;
            afStrip[0] = b[0];
            afStrip[1] = b[1];
            afStrip[2] = n[0];
            afStrip[3] = n[1];
        }
        afStrip[4] = n[2];
        afStrip[5] = n[3];
        afStrip[6] = b[2];
        afStrip[7] = b[3];
    }
    if (bOpen)
        vWriteQuad(afStrip);
}

namespace {

// The two points h metres to the left and right of (x, y) across the
// direction (dx, dy); both the point itself for no width or no direction.
void vOffsets(float x, float y, float dx, float dy, float h, float* pfLeft, float* pfRight)
{
    const float L = std::sqrt(dx * dx + dy * dy);
    if (!(h > 0.0f) || L == 0.0f) {
        pfLeft[0] = pfRight[0] = x;
        pfLeft[1] = pfRight[1] = y;
        return;
    }
    const float kx = dx * h / L, ky = dy * h / L;
    pfLeft[0] = x - ky;
    pfLeft[1] = y + kx;
    pfRight[0] = x + ky;
    pfRight[1] = y - kx;
}

} // namespace

void CMVLayerApplied::OnAppliedRecord(float width, const std::vector<float>& points, float, float, float, float)
{
    const size_t n = points.size() / 2;
    if (n < 2)
        return;
    const float h = width * 0.5f;
    const float* p = points.data();
    // Left and right offsets of point j, perpendicular to the chord through
    // its neighbours (to the segment at either end): consecutive quads share
    // their edge exactly.
    auto vAt = [&](size_t j, float* pfLeft, float* pfRight) {
        const size_t a = j == 0 ? 0 : j - 1, b = j + 1 == n ? j : j + 1;
        vOffsets(p[2 * j], p[2 * j + 1], p[2 * b] - p[2 * a], p[2 * b + 1] - p[2 * a + 1], h, pfLeft, pfRight);
    };
    // V0 left at j, V1 right at j, V2 right at j + 1, V3 left at j + 1.
    float afQuad[8];
    vAt(0, &afQuad[0], &afQuad[2]);
    for (size_t j = 0; j + 1 < n; ++j) {
        vAt(j + 1, &afQuad[6], &afQuad[4]);
        vWriteQuad(afQuad);
        afQuad[0] = afQuad[6];
        afQuad[1] = afQuad[7];
        afQuad[2] = afQuad[4];
        afQuad[3] = afQuad[5];
    }
    MarkSceneDirty();
}

void CMVLayerApplied::Draw(const CMVBaseView* view, IMVBaseRenderer* renderer)
{
    renderer->LoadProjectionMatrix(view->GetProjectionMatrix());
    renderer->LoadWorldMatrix(view->GetScaledViewMatrix());
    const float* pfBox = view->GetVisibleBox();
    const float* pfEye = view->GetEyePosition();
    // A box that is not a number (no ground in view) draws nothing.
    if (pfBox[0] <= pfBox[2] && pfBox[1] <= pfBox[3]) {
        const CMVQuadAABB clWindow(pfBox[0], pfBox[1], pfBox[2], pfBox[3]);
        if (view->IsFieldReview()) {
            m_pclRecall->Render(renderer, m_fOffsetX, m_fOffsetY, &clWindow, pfEye[2] * 0.01f);
        } else {
            const CMVScene* pclScene = GetScene();
            const float x = pclScene != nullptr ? pclScene->GetX() : 0.0f;
            const float y = pclScene != nullptr ? pclScene->GetY() : 0.0f;
            m_pclRecall->Render(renderer, m_fOffsetX, m_fOffsetY, &clWindow, x, y, pfEye[2]);
        }
    }
    renderer->CheckForErrors();
}

void CMVLayerApplied::DrawPicture(IMVBaseRenderer* renderer, float width, float height, float pixelSize)
{
    const CMVQuadAABB* pclBox = m_pclPrimaryTree->GetAABB();
    if (pclBox->Degenerate() || !(width > 0.0f) || !(height > 0.0f))
        return;
    const float w = pclBox->GetWidth(), h = pclBox->GetHeight();
    // Pixels per metre that fit the whole box into the picture, the same
    // across and along; for a square picture the box's longer side spans it.
    // (Scaling by the picture's shorter side alone would draw a box fitted
    // to a 2:1 picture at half its size.)
    const float fPixelsPerMetre = std::min(width / w, height / h);
    const float fScaleX = 2.0f * fPixelsPerMetre / width;
    const float fScaleY = 2.0f * fPixelsPerMetre / height;
    float* M = m_afPictureMatrix;
    std::fill(M, M + 16, 0.0f);
    M[0] = fScaleX;
    M[5] = fScaleY;
    M[10] = 1.0f;
    M[15] = 1.0f;
    // The box centre to the picture centre.
    M[12] = -0.5f * (pclBox->m_fMinX + pclBox->m_fMaxX) * fScaleX;
    M[13] = -0.5f * (pclBox->m_fMinY + pclBox->m_fMaxY) * fScaleY;
    renderer->LoadWorldMatrix(M);
    if (pixelSize < 0.0f)
        pixelSize = std::min(w / width, h / height);
    m_pclRecall->Render(renderer, 0.0f, 0.0f, pclBox, pixelSize);
}
