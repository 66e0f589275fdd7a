/*
 * Derives look point, heading, tilt and distance of the following view from one zoom level. Update
 * scales the level to a table position from 0 to 11, reads a factor for each quantity and blends
 * between its two end values. The results go to the base setters before the base update runs.
 */
#include "mapview/MVViewRTP.h"

#include "geometry/Constants.h"
#include "mapview/MVScene.h"

#include <algorithm>
#include <cmath>

namespace {

// Factors over the zoom level x 11, entries 0 to 11.
const float G_AFTILT[12] = {0.0f, 0.1f, 0.2f, 0.3f, 0.5f, 0.6f, 0.8f, 0.9f, 1.0f, 1.0f, 1.0f, 1.0f};
// Stays at 1 up to entry 9, so the map turns to north up only in the last stretch, when the tilt
// has already reached 0.
const float G_AFHEADING[12] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 0.0f};
const float G_AFDISTANCE[12] = {0.0f, 0.15f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 1.0f, 1.0f};
// With 1 in each entry the look point is the vehicle at every level.
const float G_AFTARGET[12] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};

// Piecewise-linear lookup.
float fLookup(const float* pfTable, float u)
{
    if (u <= 0.0f)
        return pfTable[0];
    if (u >= 11.0f)
        return pfTable[11];
    // The two tests above leave i between 0 and 10, so i + 1 stays inside the table. For the tilt
    // table, u = 5.5 gives 0.6 + 0.5 * (0.8 - 0.6) = 0.7.
    const int i = static_cast<int>(u);
    const float p = u - static_cast<float>(i);
    return p == 0.0f ? pfTable[i] : pfTable[i] + p * (pfTable[i + 1] - pfTable[i]);
}

} // namespace

CMVViewRTP::CMVViewRTP()
    : CMVBaseView(false)
{
    vSetMapDefaults();
}

void CMVViewRTP::Update()
{
    CMVScene* pclScene = GetScene();
    if (pclScene == nullptr)
        return;
    const float u = m_fZoomLevel * 11.0f;
    const float A = fLookup(G_AFTILT, u), B = fLookup(G_AFHEADING, u);
    const float C = fLookup(G_AFDISTANCE, u), G = fLookup(G_AFTARGET, u);

    const float vx = pclScene->GetX(), vy = pclScene->GetY();
    const float cx = (pclScene->GetX0() + pclScene->GetX1()) / 2.0f;
    const float cy = (pclScene->GetY0() + pclScene->GetY1()) / 2.0f;
    float fLookX = vx, fLookY = vy;
    if (G <= 0.0f) {
        fLookX = cx;
        fLookY = cy;
    } else if (G < 1.0f) {
        fLookX = cx + G * (vx - cx);
        fLookY = cy + G * (vy - cy);
    }

    // The direction of travel up the screen, in [-pi, pi].
    double r = std::fmod(static_cast<double>(pclScene->GetDirection()) - CompGeom::I_HALF_PI, CompGeom::I_TWO_PI);
    // std::fmod keeps the sign of its argument, so one turn added or taken off is enough: a
    // direction of 5.5 gives 3.93 and then -2.35. As B scales this angle, the blend to north goes
    // the shorter way round.
    if (r < -CompGeom::I_PI)
        r += CompGeom::I_TWO_PI;
    else if (r > CompGeom::I_PI)
        r -= CompGeom::I_TWO_PI;

    const float fMaxTilt = static_cast<float>(85.0 * CompGeom::I_PI / 180.0);
    const float fTilt = A <= 0.0f ? fMaxTilt : (A >= 1.0f ? 0.0f : fMaxTilt * (1.0f - A));
    const float d0 = std::max(1.2f * pclScene->GetSwathWidth(), 20.0f);
    // At level 0.5 with a swath of 20 m, C is 0.65 and d0 is 24 m, which gives 24 + 0.65 * 126 =
    // 105.9 m; the tilt is then 85 * 0.3 = 25.5 degrees.
    const float fDistance = C <= 0.0f ? d0 : (C >= 1.0f ? 150.0f : d0 + C * (150.0f - d0));

    SetHeading(static_cast<float>(r) * B);
    SetTilt(fTilt);
    SetPosition(fLookX, fLookY);
    SetDistanceClamped(fDistance);
    CMVBaseView::Update();
}

bool CMVViewRTP::SetZoomLevel(float level) { return bSetZoom(m_fZoomLevel, level); }

bool CMVViewRTP::ZoomIn() { return SetZoomLevel(m_fZoomLevel - 0.02f); }

bool CMVViewRTP::ZoomOut() { return SetZoomLevel(m_fZoomLevel + 0.02f); }
