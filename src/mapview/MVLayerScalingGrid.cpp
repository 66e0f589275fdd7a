#include "mapview/MVLayerScalingGrid.h"

#include "mapview/MVBaseRenderer.h"
#include "mapview/MVBaseView.h"
#include "mapview/MVGridColours.h"
#include "mapview/MVLayerIds.h"

#include <cmath>

CMVLayerScalingGrid::CMVLayerScalingGrid(unsigned id)
    : CMVBaseLayer("ScalingGrid", id), m_afVertices{}
{
}

unsigned CMVLayerScalingGrid::GetLayerId() { return MVLayerIds::GetLayerId(MVLayerIds::ScalingGrid); }

double CMVLayerScalingGrid::dSpacing(double dWidth, double dHeight)
{
    return std::pow(10.0, std::trunc(0.5 * std::log10(dWidth * dWidth + dHeight * dHeight) + 0.5) - 1.0);
}

void CMVLayerScalingGrid::Draw(const CMVBaseView* view, IMVBaseRenderer* renderer)
{
    renderer->LoadProjectionMatrix(view->GetProjectionMatrix());
    renderer->SetXYVertexPointer(m_afVertices);
    renderer->LoadWorldMatrix(view->GetScaledViewMatrix());
    const float* pfBox = view->GetVisibleBox();
    const double s = dSpacing(pfBox[2] - pfBox[0], pfBox[3] - pfBox[1]);
    renderer->SetColor(MVGridColours::G_AFFINE);
    DrawGrid(renderer, pfBox, s);
    renderer->SetColor(MVGridColours::G_AFSTRONG);
    DrawGrid(renderer, pfBox, 10.0 * s);
    renderer->CheckForErrors();
}

void CMVLayerScalingGrid::DrawGrid(IMVBaseRenderer* renderer, const float* box, double g)
{
    const float* pfBox = box;
    const double dMinX = pfBox[0], dMinY = pfBox[1], dMaxX = pfBox[2], dMaxY = pfBox[3];
    // A box without area (no ground visible) or a spacing that is not a number draws nothing.
    if (!(g > 0.0) || !std::isfinite(g))
        return;
    const double x0 = std::trunc(dMinX / g) * g, y0 = std::trunc(dMinY / g) * g;
    if (std::trunc(((dMaxX - x0) + (dMaxY - y0)) / g) > I_MAX_SEGMENTS)
        return;
    // Lines at x0 + i g below maxX, then at y0 + j g below maxY.
    int iColumns = 0, iRows = 0;
    while (x0 + iColumns * g < dMaxX)
        ++iColumns;
    while (y0 + iRows * g < dMaxY)
        ++iRows;
    const int iSegments = iColumns + iRows;
    // No line inside the box (x0 can lie beyond it, as truncation goes
    // toward zero): a draw of no vertices is no draw.
    if (iSegments == 0 || iSegments > I_MAX_SEGMENTS)
        return;
    float* pf = m_afVertices;
    for (int i = 0; i < iColumns; ++i) {
        const float x = static_cast<float>(x0 + i * g);
        *pf++ = x;
        *pf++ = pfBox[1];
        *pf++ = x;
        *pf++ = pfBox[3];
    }
    for (int j = 0; j < iRows; ++j) {
        const float y = static_cast<float>(y0 + j * g);
        *pf++ = pfBox[0];
        *pf++ = y;
        *pf++ = pfBox[2];
        *pf++ = y;
    }
    renderer->DrawLines(0, 2 * iSegments);
}
