/*
 * Turns the camera settings into matrices, a horizon and the visible ground area. Setters reject
 * or clamp bad values, ignore unchanged ones, and otherwise record a change bit and mark the scene
 * dirty. Update then runs the dependent steps in order: camera frame, projection, their product,
 * horizon, scaled view and visible region. Later steps read members written by earlier ones, so
 * the order matters. Getters return the results of the last Update, not of the last setter.
 */
#include "mapview/MVBaseView.h"

#include "geometry/Constants.h"
#include "mapview/MVScene.h"

#include <algorithm>
#include <cmath>

namespace {

void vSetIdentity(float* m)
{
    // Indices 0, 5, 10 and 15 are the diagonal of a 4 x 4 matrix.
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

} // namespace

CMVBaseView::CMVBaseView(bool fieldReview)
    : m_bFieldReview(fieldReview)
{
    // The matrix members have no initialisers, so this gives the getters defined values before the
    // first Update.
    for (float* m : {m_afView, m_afScaledView, m_afProjection, m_afCamera, m_afViewProjection})
        vSetIdentity(m);
}

void CMVBaseView::SetScene(CMVScene* scene) { m_pclScene = scene; }

void CMVBaseView::vChanged(uint32_t uiBit)
{
    // The bit tells Update what to recompute; the dirty flag lets the buffer render at all.
    m_uiChanges |= uiBit;
    MarkSceneDirty();
}

void CMVBaseView::MarkSceneDirty()
{
    if (m_pclScene != nullptr)
        m_pclScene->SetDirty(true);
}

void CMVBaseView::SetHeading(float radians)
{
    // 7 rad becomes about 0.717 and -7 becomes about -0.717. Comparing after the reduction keeps a
    // repeated heading from causing a render.
    const float f = static_cast<float>(std::fmod(static_cast<double>(radians), CompGeom::I_TWO_PI));
    if (f == m_fHeading)
        return;
    m_fHeading = f;
    vChanged(HEADING);
}

void CMVBaseView::SetTilt(float radians)
{
    const float f = std::clamp(radians, 0.0f, static_cast<float>(CompGeom::I_HALF_PI));
    if (f == m_fTilt)
        return;
    m_fTilt = f;
    vChanged(TILT);
}

void CMVBaseView::SetPosition(float x, float y)
{
    if (x == m_fX && y == m_fY)
        return;
    m_fX = x;
    m_fY = y;
    vChanged(POSITION);
}

void CMVBaseView::SetDistance(float distance)
{
    if (distance == m_fDistance)
        return;
    m_fDistance = distance;
    vChanged(DISTANCE);
}

// std::clamp needs near <= far, which holds because SetFar and SetNear accept only values that
// keep near below far.
void CMVBaseView::SetDistanceClamped(float distance) { SetDistance(std::clamp(distance, m_fNear, m_fFar)); }

void CMVBaseView::SetFar(float distance)
{
    // Written as a negated test so that NaN is refused too.
    if (!(distance > m_fNear) || distance == m_fFar)
        return;
    m_fFar = distance;
    vChanged(FAR);
}

void CMVBaseView::SetNear(float distance)
{
    if (!(distance > 0.0f && distance < m_fFar) || distance == m_fNear)
        return;
    m_fNear = distance;
    vChanged(NEAR);
}

void CMVBaseView::SetFieldOfView(float degrees)
{
    if (!(degrees > 0.0f && degrees < 90.0f) || degrees == m_fFieldOfView)
        return;
    m_fFieldOfView = degrees;
    vChanged(FIELD_OF_VIEW);
}

void CMVBaseView::SetViewport(int width, int height)
{
    // A zero height would divide by zero in the aspect ratio; the previous viewport stays in
    // force.
    if (width == 0 || height == 0)
        return;
    const float fWidth = static_cast<float>(width), fHeight = static_cast<float>(height);
    if (fWidth == m_fWidth && fHeight == m_fHeight)
        return;
    m_fWidth = fWidth;
    m_fHeight = fHeight;
    m_fAspect = fWidth / fHeight;
    vChanged(VIEWPORT);
}

void CMVBaseView::SetFlipY(bool flip)
{
    m_bFlipY = flip;
    MarkSceneDirty();
}

void CMVBaseView::vSetMapDefaults()
{
    SetHeading(0.0f);
    SetTilt(0.0f);
    SetPosition(0.0f, 0.0f);
    SetDistanceClamped(20.0f);
    SetFar(500.0f);
    SetNear(1.0f);
}

// Sets no change bit, so the base Update recomputes nothing for a new level; the result tells the
// caller that it moved.
bool CMVBaseView::bSetZoom(float& rfLevel, float fLevel)
{
    const float f = std::clamp(fLevel, 0.0f, 1.0f);
    if (f == rfLevel)
        return false;
    rfLevel = f;
    MarkSceneDirty();
    return true;
}

void CMVBaseView::InvalidateAll()
{
    m_uiChanges = ALL_CHANGES;
    Update();
}

void CMVBaseView::Update()
{
    if (m_uiChanges == 0) {
        m_bUpdated = false;
        return;
    }
    m_bUpdated = true;
    if (m_uiChanges & (HEADING | TILT | POSITION | DISTANCE))
        vUpdateCameraFrame();
    // Must come before vUpdateProjection, which divides by this value, and it starts at 0. The
    // default 45 degrees gives tan(22.5 degrees), about 0.414.
    if (m_uiChanges & FIELD_OF_VIEW)
        m_fTanHalfFov = static_cast<float>(std::tan(m_fFieldOfView * CompGeom::I_PI / 180.0 * 0.5));
    if (m_uiChanges & (FAR | NEAR | FIELD_OF_VIEW | VIEWPORT))
        vUpdateProjection();
    // The product depends on both matrices, so any change bit calls for it.
    vUpdateViewProjection();
    if (m_uiChanges & (TILT | FIELD_OF_VIEW | VIEWPORT))
        vUpdateHorizon();
    vUpdateScaledView();
    vUpdateVisibleRegion();
    // Cleared last, because the tests above still read the bits.
    m_uiChanges = 0;
}

// Right R, up U and back B of the camera; the eye E = T + d B above and
// behind the look-at point T. View matrix rows (R, -R.T), (U, -U.T),
// (B, -B.T - d), (0, 0, 0, 1); camera matrix columns R, U, B, E.
void CMVBaseView::vUpdateCameraFrame()
{
    const double h = m_fHeading, t = m_fTilt, d = m_fDistance;
    const double ch = std::cos(h), sh = std::sin(h), ct = std::cos(t), st = std::sin(t);
    // R, U and B are perpendicular unit vectors. With heading 0, tilt 0 and distance 20 they are
    // the x, y and z axes, and the eye is 20 m above the look-at point.
    const double R[3] = {ch, sh, 0.0};
    const double U[3] = {-sh * ct, ch * ct, st};
    const double B[3] = {sh * st, -ch * st, ct};
    const double T[3] = {m_fX, m_fY, 0.0};
    const double E[3] = {T[0] + d * B[0], T[1] + d * B[1], T[2] + d * B[2]};
    auto dDot = [](const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
    for (int i = 0; i < 3; ++i) {
        m_afRight[i] = static_cast<float>(R[i]);
        m_afUp[i] = static_cast<float>(U[i]);
        m_afBack[i] = static_cast<float>(B[i]);
        m_afLookAt[i] = static_cast<float>(T[i]);
        m_afEye[i] = static_cast<float>(E[i]);
        // Column i of the view matrix holds component i of R, U and B.
        m_afView[4 * i + 0] = m_afRight[i];
        m_afView[4 * i + 1] = m_afUp[i];
        m_afView[4 * i + 2] = m_afBack[i];
        m_afView[4 * i + 3] = 0.0f;
        // The camera matrix is the inverse of the view matrix: the same axes as columns instead of
        // rows, plus the eye, so no general inversion is needed.
        m_afCamera[i] = m_afRight[i];
        m_afCamera[4 + i] = m_afUp[i];
        m_afCamera[8 + i] = m_afBack[i];
        m_afCamera[12 + i] = m_afEye[i];
    }
    m_afView[12] = static_cast<float>(-dDot(R, T));
    m_afView[13] = static_cast<float>(-dDot(U, T));
    m_afView[14] = static_cast<float>(-dDot(B, T) - d);
    // This is -B.E: since E = T + d B and B has length 1, the distance appears only in this row. R
    // and U are perpendicular to B, so d drops out of theirs.
    m_afView[15] = 1.0f;
    m_afCamera[3] = m_afCamera[7] = m_afCamera[11] = 0.0f;
    m_afCamera[15] = 1.0f;
}

void CMVBaseView::vUpdateProjection()
{
    const float k = 1.0f / m_fTanHalfFov, a = m_fAspect, n = m_fNear, f = m_fFar;
    float fScaleX, fScaleY;
    // The scales make the field of view span the shorter side. At 320 x 240 and 45 degrees, k is
    // about 2.414, so y scales by 2.414 and x by 1.811.
    if (a > 1.0f) {
        fScaleX = k / a;
        fScaleY = k;
        m_fNearHalfHeight = n * m_fTanHalfFov;
        m_fNearHalfWidth = n * m_fTanHalfFov * a;
    } else {
        fScaleX = k;
        fScaleY = k * a;
        m_fNearHalfWidth = n * m_fTanHalfFov;
        m_fNearHalfHeight = n * m_fTanHalfFov * a;
    }
    float* P = m_afProjection;
    for (int i = 0; i < 16; ++i)
        P[i] = 0.0f;
    P[0] = fScaleX;
    P[5] = m_bFlipY ? -fScaleY : fScaleY;
    // Elements 10, 11 and 14 map the near plane to depth -1 and the far plane to 1. With n = 1 and
    // f = 500, z = -1 gives 1.004 - 2.004 = -1 with w = 1.
    P[10] = (n + f) / (n - f);
    P[11] = -1.0f;
    P[14] = 2.0f * f * n / (n - f);
}

// P x V from the non-zero elements of P (0, 5, 10, 11 = -1, 14).
void CMVBaseView::vUpdateViewProjection()
{
    const float* P = m_afProjection;
    const float* V = m_afView;
    float* M = m_afViewProjection;
    for (int c = 0; c < 4; ++c) {
        M[4 * c + 0] = P[0] * V[4 * c + 0];
        M[4 * c + 1] = P[5] * V[4 * c + 1];
        M[4 * c + 2] = P[10] * V[4 * c + 2] + P[14] * V[4 * c + 3];
        M[4 * c + 3] = P[11] * V[4 * c + 2];
    }
}

void CMVBaseView::vUpdateHorizon()
{
    const double st = std::sin(static_cast<double>(m_fTilt));
    // Looking straight down there is no horizon, and the formula below would divide by zero.
    if (st == 0.0) {
        m_fHorizon = -1000.0f;
        return;
    }
    const double ct = std::cos(static_cast<double>(m_fTilt));
    const double dAspect = m_fAspect > 1.0f ? m_fAspect : 1.0;
    const double H = m_fHeight;
    m_fHorizon = static_cast<float>(H + (dAspect * H * 0.5 / m_fTanHalfFov) * (ct / -st) - 1.0);
}

void CMVBaseView::vUpdateScaledView()
{
    // At 500 m the factor is 0.2. Scaling x, y and z alike cancels in the perspective divide, so
    // points keep their place on the screen and only their depth changes.
    const float fScale = m_fDistance > 100.0f ? 100.0f / m_fDistance : 1.0f;
    for (int i = 0; i < 15; ++i)
        m_afScaledView[i] = m_afView[i] * fScale;
    m_afScaledView[15] = 1.0f;
}

// The ground under the screen below the horizon: each corner's ray from the
// eye through the near plane, cut with z = 0.
void CMVBaseView::vUpdateVisibleRegion()
{
    const float W = m_fWidth, H = m_fHeight;
    // The 20 pixel margin keeps the upper corners off the horizon, where rays meet the ground
    // extremely far away. The -1000 of a straight-down view gives -480, clamped to 0, so the whole
    // screen counts.
    const float fTop = std::clamp(m_fHorizon * 0.5f + 20.0f, 0.0f, H);
    const float afScreen[8] = {W, fTop, 0.0f, fTop, 0.0f, H, W, H};
    std::copy(afScreen, afScreen + 8, m_afScreenQuad);
    for (int k = 0; k < 4; ++k) {
        const double nx = 2.0 * afScreen[2 * k] / W - 1.0, ny = 2.0 * afScreen[2 * k + 1] / H - 1.0;
        // Back along the ray, in eye coordinates: screen right is +x of the
        // eye, so the backward ray runs to -x; rows grow downwards.
        const double c[3] = {-nx * m_fNearHalfWidth, ny * m_fNearHalfHeight, m_fNear};
        double w[3];
        for (int i = 0; i < 3; ++i)
            w[i] = m_afRight[i] * c[0] + m_afUp[i] * c[1] + m_afBack[i] * c[2];
        double gx = 0.0, gy = 0.0;
        // The backward ray must climb for the forward ray to reach the ground; otherwise the
        // corner keeps (0, 0).
        if (w[2] > 0.0) {
            const double s = m_afEye[2] / w[2];
            if (s > 0.0) {
                // Straight down from 20 m with near 1, s is 20. For the default viewport and field
                // of view, the right edge lies 20 x 0.552, about 11 m, east of the eye.
                gx = m_afEye[0] - s * w[0];
                gy = m_afEye[1] - s * w[1];
            }
        }
        m_afGroundQuad[2 * k] = static_cast<float>(gx);
        m_afGroundQuad[2 * k + 1] = static_cast<float>(gy);
    }
    const float* G = m_afGroundQuad;
    // Even elements are x and odd ones y; minima go to slots 0 and 1, maxima to 2 and 3.
    CMVBaseScene::MinMax4(G[0], G[2], G[4], G[6], &m_afVisibleBox[0], &m_afVisibleBox[2]);
    CMVBaseScene::MinMax4(G[1], G[3], G[5], G[7], &m_afVisibleBox[1], &m_afVisibleBox[3]);
}
