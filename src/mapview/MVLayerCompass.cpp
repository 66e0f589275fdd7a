/*
 * Draws heading marks and letters along the horizon row that MVUnitScreen finds, and nothing when
 * it finds none. stTape turns the heading and field of view into the place of north and the width
 * of a quarter turn, and the other places follow by stepping from north towards smaller x. All
 * glyphs share one vertex array, so each draw only picks a translation and a range of vertices.
 */
#include "mapview/MVLayerCompass.h"

#include "geometry/Constants.h"
#include "mapview/MVBaseRenderer.h"
#include "mapview/MVLayerIds.h"
#include "mapview/MVUnitScreen.h"

#include <algorithm>

namespace {

// x, y of the 70 glyph vertices.
const float G_AFGLYPHS[2 * CMVLayerCompass::I_GLYPH_VERTICES] = {
    // large mark, small mark
    -0.01f, 0, 0, -0.03f, 0.01f, 0,
    -0.005f, 0, 0, -0.025f, 0.005f, 0,
    // N
    0.0175f, -0.03f, 0.0175f, 0.03f, 0.0075f, 0.03f, 0.0075f, -0.03f,
    -0.0075f, -0.03f, -0.0075f, 0.03f, -0.0175f, 0.03f, -0.0175f, -0.03f,
    0.0075f, -0.03f, 0.0075f, -0.01f, -0.0075f, 0.03f, -0.0075f, 0.01f,
    // E
    0.01375f, -0.03225f, 0.01375f, 0.02975f, 0.00625f, 0.02975f, 0.00625f, -0.03225f,
    0.00625f, -0.03225f, 0.00625f, -0.02075f, -0.01375f, -0.02075f, -0.01375f, -0.03225f,
    0.00625f, 0.02975f, 0.00625f, 0.01825f, -0.01375f, 0.01825f, -0.01375f, 0.02975f,
    0.00625f, -0.00575f, 0.00625f, 0.00575f, -0.00875f, 0.00575f, -0.00875f, -0.00575f,
    // S
    0.005f, -0.02825f, 0.015f, -0.01775f, -0.015f, -0.01775f, -0.015f, -0.02825f,
    0.015f, 0.02825f, 0.015f, 0.01775f, -0.015f, 0.01775f, -0.005f, 0.02825f,
    0.005f, -0.00525f, 0.005f, 0.00525f, -0.005f, 0.00525f, -0.005f, -0.00525f,
    0.015f, -0.01775f, 0.015f, -0.00525f, 0.005f, 0.00525f, 0.005f, -0.01775f,
    -0.005f, 0.01775f, -0.005f, -0.00525f, -0.015f, 0.00525f, -0.015f, 0.01775f,
    // W
    0.03f, -0.03f, 0.01f, 0.03f, 0.01f, 0, 0.02f, -0.03f,
    -0.02f, -0.03f, -0.01f, 0, -0.01f, 0.03f, -0.03f, -0.03f,
    -0.01f, 0, -0.01f, 0.03f, 0, 0.01f, 0, -0.02f,
    0, -0.02f, 0, 0.01f, 0.01f, 0.03f, 0.01f, 0};

// First vertex and quad count of N, E, S, W.
const int G_AILETTERS[4][2] = {{6, 3}, {18, 4}, {34, 5}, {54, 4}};

// Places left of the tape's repeat come round once more.
double dWrap(double p, double dTurn) { return p < -0.1 ? p + dTurn : p; }

struct STape {
    double x0; // unit-screen x of north
    double q;  // width of 90 degrees
};

// k is the tape width per radian, with half the unit screen covering one field of view, which must
// not be zero. For 45 degrees k is about 0.637 and q is 1, so a full turn is 4 wide. Heading 0
// puts north in the middle at 0.5, and a growing heading moves it towards smaller x.
STape stTape(double dHeading, double dFieldOfView)
{
    const double k = 0.5 / (dFieldOfView * CompGeom::I_PI / 180.0);
    return {0.5 - dHeading * k, k * CompGeom::I_HALF_PI};
}

} // namespace

CMVLayerCompass::CMVLayerCompass(unsigned id)
    : CMVBaseLayer("Compass", id)
{
    std::copy(G_AFGLYPHS, G_AFGLYPHS + 2 * I_GLYPH_VERTICES, m_afGlyphs);
}

unsigned CMVLayerCompass::GetLayerId() { return MVLayerIds::GetLayerId(MVLayerIds::Compass); }

// Each letter lies a quarter turn from the one before, and a place below -0.1 moves up by one full
// turn. With heading 0 and a field of view of 45 degrees the places are N 0.5, E 3.5 (from -0.5),
// S 2.5 and W 1.5, so only N is within the drawing limit of 1.1. One wrap is enough for headings
// from 0 up to a full turn.
void CMVLayerCompass::vLetterPlaces(double dHeading, double dFieldOfView, double* pdPlaces)
{
    const STape st = stTape(dHeading, dFieldOfView);
    double p = dWrap(st.x0, 4.0 * st.q);
    for (int i = 0; i < 4; ++i) {
        pdPlaces[i] = p;
        p = dWrap(p - st.q, 4.0 * st.q);
    }
}

void CMVLayerCompass::Draw(const CMVBaseView* view, IMVBaseRenderer* renderer)
{
    static const float s_afSmall[3] = {0.1f, 0.2f, 0.5f};
    static const float s_afLarge[3] = {0.1f, 0.0f, 0.0f};
    double dY = 0.0;
    if (!MVUnitScreen::bHorizonRow(view, &dY))
        return;
    const float y = static_cast<float>(dY);
    renderer->LoadProjectionMatrix(MVUnitScreen::pfProjection(view->GetFlipY()));
    renderer->SetXYVertexPointer(m_afGlyphs);
    const STape st = stTape(view->GetHeading(), view->GetFieldOfView());
    const double dTurn = 4.0 * st.q;
    // Marks: 24 small ones 15 degrees apart, 8 large ones 45 degrees apart.
    const struct {
        const float* pfColour;
        int iCount;
        double dStep;
        int iFirst;
    } astMarks[2] = {{s_afSmall, 24, st.q / 6.0, 3}, {s_afLarge, 8, st.q / 2.0, 0}};
    // Every third small mark shares its place with a large one; the large marks come second and
    // are drawn over it.
    for (const auto& m : astMarks) {
        renderer->SetColor(m.pfColour);
        double p = st.x0;
        for (int i = 0; i < m.iCount; ++i) {
            if (p <= 1.1) {
                // Starts from the identity for each mark, as the translations would otherwise add
                // up.
                renderer->LoadWorldIdentity();
                renderer->TranslateWorld(static_cast<float>(p), y);
                renderer->DrawTriangles(m.iFirst, 3);
            }
            p = dWrap(p - m.dStep, dTurn);
        }
    }
    double adPlaces[4];
    vLetterPlaces(view->GetHeading(), view->GetFieldOfView(), adPlaces);
    renderer->SetColor(s_afLarge);
    for (int i = 0; i < 4; ++i) {
        if (adPlaces[i] > 1.1)
            continue;
        renderer->LoadWorldIdentity();
        // The shift of 0.1 keeps the letters, about 0.03 to either side of their centre, clear of
        // the marks, which reach from y - 0.03 to y.
        renderer->TranslateWorld(static_cast<float>(adPlaces[i]), y - 0.1f);
        // Each stroke is a fan of its own: E starts at vertex 18 and draws fans at 18, 22, 26 and
        // 30.
        for (int k = 0; k < G_AILETTERS[i][1]; ++k)
            renderer->DrawTriangleFan(G_AILETTERS[i][0] + 4 * k, 4);
    }
    renderer->CheckForErrors();
}
