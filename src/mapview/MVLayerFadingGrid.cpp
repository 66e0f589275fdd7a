/*
 * Tiles one prebuilt cell of grid lines over the view's visible box. The constructor fills the
 * vertex array once; Draw finds the first cell and then moves the same vertices from cell to cell
 * through the world matrix.
 */
#include "mapview/MVLayerFadingGrid.h"

#include "mapview/MVBaseRenderer.h"
#include "mapview/MVBaseView.h"
#include "mapview/MVGridColours.h"
#include "mapview/MVLayerIds.h"

#include <algorithm>
#include <cmath>

CMVLayerFadingGrid::CMVLayerFadingGrid(unsigned id)
    : CMVBaseLayer("FadingGrid", id)
{
    static const float s_afCell[40] = {
        100, 0,  100, 100, 0,  100, 100, 100, 0,  0,  0,  100, 0, 0,  100, 0,   // outline
        25,  0,  25,  100, 0,  25,  100, 25,  50, 0,  50, 100, 0, 50, 100, 50,  // inner lines
        75,  0,  75,  100, 0,  75,  100, 75};
    std::copy(s_afCell, s_afCell + 2 * m_iVertexCount, m_afVertices);
}

unsigned CMVLayerFadingGrid::GetLayerId() { return MVLayerIds::GetLayerId(MVLayerIds::FadingGrid); }

void CMVLayerFadingGrid::OnPosition(float x, float y)
{
    m_fX = x;
    m_fY = y;
}

void CMVLayerFadingGrid::Draw(const CMVBaseView* view, IMVBaseRenderer* renderer)
{
    const float* pfBox = view->GetVisibleBox();
    const float x0 = pfBox[0] - I_CELL, y0 = pfBox[1] - I_CELL;
    const float fMaxX = pfBox[2], fMaxY = pfBox[3];
    renderer->LoadProjectionMatrix(view->GetProjectionMatrix());
    renderer->LoadWorldMatrix(view->GetViewMatrix());
    renderer->SetXYVertexPointer(m_afVertices);
    // trunc rounds towards zero, which is upwards for negative values, hence the cell taken off
    // beforehand. A box starting at -250 gives x0 = -350 and sx = -300; without that cell the grid
    // would start at -200 and leave 50 m bare.
    const float sx = std::trunc(x0 / I_CELL) * I_CELL, sy = std::trunc(y0 / I_CELL) * I_CELL;
    // Whole-cell steps from the start, so no sum drifts off the 100 m grid.
    for (int i = 0; sx + i * I_CELL <= fMaxX; ++i)
        for (int j = 0; sy + j * I_CELL <= fMaxY; ++j) {
            const float x = sx + i * I_CELL, y = sy + j * I_CELL;
            // Reloaded for each cell, because the translation is measured from the scene origin
            // and not from the previous cell.
            renderer->LoadWorldMatrix(view->GetViewMatrix());
            renderer->TranslateWorld(x, y);
            renderer->SetColor(MVGridColours::G_AFFINE);
            // Fine lines go first, so the cell's strong outline is drawn over their ends.
            renderer->DrawLines(8, 12);
            renderer->SetColor(MVGridColours::G_AFSTRONG);
            renderer->DrawLines(0, 8);
        }
    renderer->CheckForErrors();
}
