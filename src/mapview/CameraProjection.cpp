/*
 * Derives a camera's matrices, its horizon row and the patch of ground it sees from its pose and
 * lens values, and projects world points and segments into pixels. Setters store a value and set a
 * bit in m_uiDirty; vUpdate then rebuilds in order of dependency: frame and projection, horizon,
 * products, screen quad, ground quad, box. The projection methods read those cached matrices, so
 * vUpdate has to run between a setter and them. A segment passes through vTransform for both ends,
 * bClipNearPlane, bPerspectiveDivide, bProjectSegment and vToImageCoordinates, in that order.
 */
#include "mapview/CameraProjection.h"

#include "geometry/Constants.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double I_DEG_TO_RAD = 0.017453292519943295;
constexpr double I_RAD_TO_DEG = 57.29577951308232;

void vIdentity(double* pd)
{
    // The diagonal of a 4 x 4 matrix sits at indices 0, 5, 10 and 15.
    for (int i = 0; i < 16; ++i)
        pd[i] = (i % 5 == 0) ? 1.0 : 0.0;
}

// a - period x trunc(a / period), moved into [0, period).
double dWrap(double dAngle, double dPeriod)
{
    // trunc rounds towards zero, so a negative angle leaves a negative remainder that needs one
    // more period: for period 4, 9 gives 1, while -9 gives -1 and then 3.
    double d = dAngle - dPeriod * std::trunc(dAngle / dPeriod);
    if (d < 0.0)
        d += dPeriod;
    return d;
}

} // namespace

CCameraProjection::CCameraProjection()
    : m_dPitch(CompGeom::I_PI / 4.0), m_dFieldOfView(45.0 * I_DEG_TO_RAD)
{
    // The matrices have no initialisers in the class, so they are filled here to be readable
    // before the first vUpdate.
    for (double* pd : {m_adV, m_adQ, m_adM, m_adW, m_adU, m_adWU})
        vIdentity(pd);
}

bool CCameraProjection::bSetImageSize(int iWidth, int iHeight)
{
    if (iWidth <= 0 || iHeight <= 0)
        return false;
    const double dWidth = iWidth;
    const double dHeight = iHeight;
    if (dWidth != m_dWidth || dHeight != m_dHeight) {
        m_dWidth = dWidth;
        m_dHeight = dHeight;
        m_uiDirty |= I_DIRTY_IMAGE_SIZE;
    }
    return true;
}

bool CCameraProjection::bSetFieldOfView(double dDegrees)
{
    const double dRadians = dDegrees * I_DEG_TO_RAD;
    // Written as a negated range test so that NaN is refused too; the other range checks on
    // doubles follow the same pattern. The upper limit is 90 degrees, which keeps the half angle
    // below 45.
    if (!(dRadians > 0.0 && dRadians < CompGeom::I_HALF_PI))
        return false;
    if (dRadians != m_dFieldOfView) {
        m_dFieldOfView = dRadians;
        m_uiDirty |= I_DIRTY_FIELD_OF_VIEW;
    }
    return true;
}

bool CCameraProjection::bSetDepthRange(double dNear, double dFar)
{
    if (!(dNear > 0.0 && dNear < dFar))
        return false;
    if (dNear != m_dNear || dFar != m_dFar) {
        m_dNear = dNear;
        m_dFar = dFar;
        m_uiDirty |= I_DIRTY_DEPTH;
    }
    return true;
}

bool CCameraProjection::bSetFar(double dFar)
{
    if (!(dFar > m_dNear))
        return false;
    if (dFar != m_dFar) {
        m_dFar = dFar;
        m_uiDirty |= I_DIRTY_DEPTH;
    }
    return true;
}

bool CCameraProjection::bSetNear(double dNear)
{
    // Tested against the far distance stored now. Going from 1..500 to 600..900 therefore needs
    // bSetFar first, or bSetDepthRange for both at once.
    if (!(dNear > 0.0 && dNear < m_dFar))
        return false;
    if (dNear != m_dNear) {
        m_dNear = dNear;
        m_uiDirty |= I_DIRTY_DEPTH;
    }
    return true;
}

void CCameraProjection::vSetYaw(double dRadians)
{
    // Wrapped before the comparison, so a whole extra turn does not count as a new direction,
    // apart from rounding.
    const double dYaw = dWrap(dRadians, CompGeom::I_TWO_PI);
    if (dYaw != m_dYaw) {
        m_dYaw = dYaw;
        m_uiDirty |= I_DIRTY_YAW;
    }
}

void CCameraProjection::vSetPitch(double dRadians)
{
    const double dPitch = dWrap(dRadians, CompGeom::I_TWO_PI);
    if (dPitch != m_dPitch) {
        m_dPitch = dPitch;
        m_uiDirty |= I_DIRTY_PITCH;
    }
}

void CCameraProjection::vSetPosition(double dX, double dY)
{
    if (dX != m_dX || dY != m_dY) {
        m_dX = dX;
        m_dY = dY;
        m_uiDirty |= I_DIRTY_POSITION;
    }
}

bool CCameraProjection::bSetHeight(double dHeight)
{
    // The range is checked only at this moment: a later change of near or far does not test the
    // stored height again.
    if (!(dHeight >= m_dNear && dHeight <= m_dFar))
        return false;
    vSetHeight(dHeight);
    return true;
}

void CCameraProjection::vSetHeight(double dHeight)
{
    if (dHeight != m_dHeightAboveGround) {
        m_dHeightAboveGround = dHeight;
        m_uiDirty |= I_DIRTY_POSITION;
    }
}

void CCameraProjection::vSetVerticalFlip(bool bFlip)
{
    if (bFlip != m_bFlip) {
        m_bFlip = bFlip;
        m_uiDirty |= I_DIRTY_FLIP;
    }
}

bool CCameraProjection::bSetHorizonMargin(double dPixels)
{
    if (!(dPixels > 0.0))
        return false;
    if (dPixels != m_dHorizonMargin) {
        m_dHorizonMargin = dPixels;
        m_uiDirty |= I_DIRTY_HORIZON_MARGIN;
    }
    return true;
}

double CCameraProjection::dGetFieldOfView() const
{
    return m_dFieldOfView * I_RAD_TO_DEG;
}

void CCameraProjection::vUpdate()
{
    // All bits are set at construction, so the first call computes every cached value; later calls
    // may rely on the parts they skip.
    const std::uint32_t uiFlags = m_uiDirty;
    if (uiFlags == 0) {
        m_bUpdated = false;
        return;
    }
    m_bUpdated = true;
    // Frame and projection come first because they produce the tangents for the horizon and the
    // factors for the products.
    if (uiFlags & (I_DIRTY_YAW | I_DIRTY_PITCH | I_DIRTY_POSITION))
        vUpdateFrame(uiFlags);
    if (uiFlags & (I_DIRTY_FIELD_OF_VIEW | I_DIRTY_DEPTH | I_DIRTY_IMAGE_SIZE | I_DIRTY_FLIP))
        vUpdateProjection(uiFlags);
    // Turning or moving over the ground leaves the horizon row and the screen quad as they are;
    // any other flag may shift one of them.
    const bool bViewChanged = (uiFlags & ~(I_DIRTY_YAW | I_DIRTY_POSITION)) != 0;
    if (bViewChanged)
        vUpdateHorizon();
    // The horizon margin enters no matrix, so a change of it alone skips the products.
    if (uiFlags & (I_DIRTY_ALL & ~I_DIRTY_HORIZON_MARGIN))
        vUpdateProducts();
    if (bViewChanged)
        vUpdateScreenQuad();
    // Every flag affects the matrices, the position or the screen quad, so the ground quad and its
    // box are redone in each pass that has work.
    vUpdateGroundQuad();
    vUpdateVisibleBox();
    m_uiDirty = 0;
}

void CCameraProjection::vUpdateFrame(std::uint32_t uiFlags)
{
    if (uiFlags & I_DIRTY_PITCH) {
        // The tangent repeats every pi, so wrapping keeps its value; pitch 0 and pi give 0, which
        // vUpdateHorizon tests for.
        m_dTanPitch = std::tan(dWrap(m_dPitch, CompGeom::I_PI));
        // The shift by pi makes pitch 0 look down: the cosine is then -1 and the forward vector
        // (0, 0, -1). At pitch pi/2 and yaw 0 the sine is -1, and the camera looks along negative
        // y.
        m_dCosPitch = std::cos(m_dPitch - CompGeom::I_PI);
        m_dSinPitch = std::sin(m_dPitch - CompGeom::I_PI);
    }
    if (uiFlags & I_DIRTY_YAW) {
        m_dCosYaw = std::cos(m_dYaw);
        m_dSinYaw = std::sin(m_dYaw);
    }
    const double c = m_dCosPitch, s = m_dSinPitch, cy = m_dCosYaw, sy = m_dSinYaw;
    const double x = m_dX, y = m_dY, h = m_dHeightAboveGround;
    const double adA[3] = {sy * c, cy * c, -s};
    const double adB[3] = {cy, -sy, 0.0};
    const double adC[3] = {sy * s, cy * s, c};
    const double adP[3] = {x, y, h};
    std::copy(adA, adA + 3, m_adA);
    std::copy(adB, adB + 3, m_adB);
    std::copy(adC, adC + 3, m_adC);
    std::copy(adP, adP + 3, m_adP);

    // Rows B, A, C; the translations written out as the dot products expand.
    const double dAlong = -x * sy - y * cy;
    // The last column holds minus the dot products of the position with B, A and C, so the camera
    // itself maps to the origin and the third coordinate is the distance along the forward vector.
    const double adV[16] = {adB[0], adA[0], adC[0], 0.0, adB[1], adA[1], adC[1], 0.0,
                            adB[2], adA[2], adC[2], 0.0, -x * cy + y * sy, dAlong * c + h * s,
                            dAlong * s - h * c, 1.0};
    std::copy(adV, adV + 16, m_adV);
    // Columns B, A, C, P.
    const double adW[16] = {adB[0], adB[1], adB[2], 0.0, adA[0], adA[1], adA[2], 0.0,
                            adC[0], adC[1], adC[2], 0.0, x, y, h, 1.0};
    std::copy(adW, adW + 16, m_adW);
}

void CCameraProjection::vUpdateProjection(std::uint32_t uiFlags)
{
    if (uiFlags & I_DIRTY_FIELD_OF_VIEW)
        m_dTanHalfFov = std::tan(m_dFieldOfView * 0.5);
    if (uiFlags & I_DIRTY_IMAGE_SIZE)
        m_dAspect = m_dHeight / m_dWidth;
    // The field of view is vertical, so only x takes the aspect, which is height over width: a 200
    // x 100 picture halves kx and shows twice as much across.
    const double k = 1.0 / m_dTanHalfFov;
    const double kx = k * m_dAspect;
    const double ky = m_bFlip ? -k : k;
    const double n = m_dNear, f = m_dFar;
    std::fill(m_adQ, m_adQ + 16, 0.0);
    m_adQ[0] = kx;
    m_adQ[5] = ky;
    // Maps depth n to -1 and f to +1 after the divide. For n = 1 and f = 500, depth 1 gives (501 -
    // 1000) / 499 = -1.
    m_adQ[10] = (f + n) / (f - n);
    // Copies the forward distance into w, which makes the later divide a perspective one.
    m_adQ[11] = 1.0;
    m_adQ[14] = 2.0 * n * f / (n - f);
    std::fill(m_adU, m_adU + 16, 0.0);
    m_adU[0] = 1.0 / kx;
    m_adU[5] = 1.0 / ky;
    m_adU[11] = 1.0 / m_adQ[14];
    m_adU[14] = 1.0;
    m_adU[15] = 1.0 / n;
}

void CCameraProjection::vUpdateHorizon()
{
    const double g = 2.0 * m_dTanPitch * m_dTanHalfFov;
    // Moves up from the middle row by height / g. With pitch pi/4, 45 degrees of view and 100
    // rows, g is about 0.828 and the row about -70.7, above the picture; a level camera gets about
    // row 50.
    m_dHorizonY = (g == 0.0) ? I_NO_HORIZON : (0.5 - 1.0 / g) * m_dHeight;
}

void CCameraProjection::vUpdateProducts()
{
    const double* V = m_adV;
    const double* Q = m_adQ;
    double* M = m_adM;
    // M = Q x V over the known zeros of both.
    M[0] = V[0] * Q[0];
    M[1] = V[1] * Q[5];
    M[2] = V[2] * Q[10];
    M[3] = V[2];
    M[4] = V[4] * Q[0];
    M[5] = V[5] * Q[5];
    M[6] = V[6] * Q[10];
    M[7] = V[6];
    // Zero because the side vector has no z part; this shortcut holds only while the camera has no
    // roll.
    M[8] = 0.0;
    M[9] = V[9] * Q[5];
    M[10] = V[10] * Q[10];
    M[11] = V[10];
    M[12] = V[12] * Q[0];
    M[13] = V[13] * Q[5];
    M[14] = V[14] * Q[10] + Q[14];
    M[15] = V[14];
    // W x U: W's columns 0 and 1 scaled, column 3 x U[11], then column 2 +
    // column 3 x U[15].
    const double* W = m_adW;
    const double* U = m_adU;
    double* WU = m_adWU;
    for (int r = 0; r < 4; ++r) {
        WU[r] = W[r] * U[0];
        WU[4 + r] = W[4 + r] * U[5];
        WU[8 + r] = W[12 + r] * U[11];
        WU[12 + r] = W[8 + r] + W[12 + r] * U[15];
    }
}

void CCameraProjection::vUpdateScreenQuad()
{
    const double H = m_dHeight;
    double dTop = 0.0;
    double dBottom = H - 1.0;
    // The limit lies between I_NO_HORIZON and usable rows, so a horizon farther up than this also
    // counts as absent and the whole picture is kept.
    if (m_dHorizonY >= -100000.0) {
        if ((m_dPitch < 0.0) != m_bFlip) {
            dBottom = m_dHorizonY - m_dHorizonMargin;
        } else {
            // Unflipped, the ground shows below the horizon, so the region starts a margin under
            // it: horizon 50 and margin 10 give rows 60 to 99 of 100. When flipped, the branch
            // above ends the region at row 40 instead.
            dTop = std::max(0.0, m_dHorizonY + m_dHorizonMargin);
        }
    }
    dTop = std::min(dTop, H - 1.0);
    // clamp needs its lower bound not above the upper one; bSetImageSize guarantees a height of at
    // least 1.
    dBottom = std::clamp(dBottom, 0.0, H - 1.0);
    if (dTop > dBottom)
        std::swap(dTop, dBottom);
    const double dRight = m_dWidth - 1.0;
    const double adQuad[8] = {dRight, dTop, 0.0, dTop, 0.0, dBottom, dRight, dBottom};
    std::copy(adQuad, adQuad + 8, m_adScreen);
}

void CCameraProjection::vUpdateGroundQuad()
{
    const double* WU = m_adWU;
    const double Z = m_dNear;
    for (int i = 0; i < 4; ++i) {
        double& rdGX = m_adGround[2 * i];
        double& rdGY = m_adGround[2 * i + 1];
        // Reset first, because the two continue statements below leave the corner at (0, 0)
        // instead of keeping a stale point.
        rdGX = 0.0;
        rdGY = 0.0;
        const double X = 2.0 * m_adScreen[2 * i] / m_dWidth - 1.0;
        const double Y = 1.0 - 2.0 * m_adScreen[2 * i + 1] / m_dHeight;
        // The X and Y terms add nothing here, since WU[3] and WU[7] are 0. Depth enters only
        // through multiples of the camera position, so for positive w it slides the point along
        // the viewing ray without turning the ray.
        const double w = X * WU[3] + Y * WU[7] + Z * WU[11] + WU[15];
        if (w == 0.0)
            continue;
        const double gx = (X * WU[0] + Y * WU[4] + Z * WU[8] + WU[12]) / w;
        const double gy = (X * WU[1] + Y * WU[5] + Z * WU[9] + WU[13]) / w;
        const double gz = (X * WU[2] + Y * WU[6] + Z * WU[10] + WU[14]) / w;
        if (!(gz < m_dHeightAboveGround))
            continue; // the ray does not reach the ground
        // Stretches the step from the camera to the unprojected point until z reaches 0: from
        // height 2 to a point at height 1, s is 2, so the ground lies twice as far along.
        const double s = -m_dHeightAboveGround / (gz - m_dHeightAboveGround);
        rdGX = m_dX + (gx - m_dX) * s;
        rdGY = m_dY + (gy - m_dY) * s;
    }
}

void CCameraProjection::vUpdateVisibleBox()
{
    const double* G = m_adGround;
    // Corners left at (0, 0) take part as well.
    m_adBox[0] = std::min({G[0], G[2], G[4], G[6]});
    m_adBox[1] = std::min({G[1], G[3], G[5], G[7]});
    m_adBox[2] = std::max({G[0], G[2], G[4], G[6]});
    m_adBox[3] = std::max({G[1], G[3], G[5], G[7]});
}

bool CCameraProjection::bIsInVisibleBox(double dX, double dY) const
{
    // The box is parallel to the axes and encloses the quad, so a point inside it may still lie
    // outside the quad. Before the first vUpdate it is just the origin.
    return dX >= m_adBox[0] && dX <= m_adBox[2] && dY >= m_adBox[1] && dY <= m_adBox[3];
}

void CCameraProjection::vTransform(double& rdX, double& rdY, double& rdZ, double& rdW) const
{
    const double* M = m_adM;
    // Copied first, because each output row needs all four inputs.
    const double x = rdX, y = rdY, z = rdZ, w = rdW;
    rdX = M[0] * x + M[4] * y + M[8] * z + M[12] * w;
    rdY = M[1] * x + M[5] * y + M[9] * z + M[13] * w;
    rdZ = M[2] * x + M[6] * y + M[10] * z + M[14] * w;
    rdW = M[3] * x + M[7] * y + M[11] * z + M[15] * w;
}

bool CCameraProjection::bClipNearPlane(double& rdX1, double& rdY1, double& rdZ1, double& rdW1, double& rdX2,
                                       double& rdY2, double& rdZ2, double& rdW2)
{
    // Signed distance to the near plane in clip space: z + w >= 0 in front.
    const double d1 = rdZ1 + rdW1;
    const double d2 = rdZ2 + rdW2;
    if (d1 < 0.0 && d2 < 0.0)
        return false;
    if (d1 >= 0.0 && d2 >= 0.0)
        return true;
    // The signs differ here, so the divisor is not 0: d1 = 3 and d2 = -1 give t = 0.75. Cutting
    // before the divide keeps the interpolation linear.
    const double t = d1 / (d1 - d2); // where the segment meets the plane, from end 1
    const double x = rdX1 + t * (rdX2 - rdX1);
    const double y = rdY1 + t * (rdY2 - rdY1);
    const double w = rdW1 + t * (rdW2 - rdW1);
    const double z = -w; // on the plane exactly
    if (d1 < 0.0) {
        rdX1 = x, rdY1 = y, rdZ1 = z, rdW1 = w;
    } else {
        rdX2 = x, rdY2 = y, rdZ2 = z, rdW2 = w;
    }
    return true;
}

bool CCameraProjection::bPerspectiveDivide(double& rdX, double& rdY, double& rdZ, double dW)
{
    if (dW == 0.0)
        return false;
    rdX /= dW;
    rdY /= dW;
    rdZ /= dW;
    return true;
}

bool CCameraProjection::bProjectSegment(double& rdX1, double& rdY1, double& rdZ1, double& rdX2, double& rdY2,
                                        double& rdZ2)
{
    double ta = 0.0; // how far the first end moves towards the second
    double tb = 0.0; // how far the second end moves towards the first
    // Both ends are computed from these copies, so moving the first does not disturb the second.
    const double adA[3] = {rdX1, rdY1, rdZ1};
    const double adB[3] = {rdX2, rdY2, rdZ2};
    for (int i = 0; i < 3; ++i) {
        const double a = adA[i], b = adB[i];
        // Rejecting ends beyond the same side also keeps the divisions below from meeting equal
        // values.
        if ((a < -1.0 && b < -1.0) || (a > 1.0 && b > 1.0))
            return false;
        // The largest cut over the three axes wins. From -3 to 1, ta is (-1 + 3) / 4 = 0.5, which
        // puts the first end at -1.
        if (a < -1.0) {
            if (b != a)
                ta = std::max(ta, (-1.0 - a) / (b - a));
        } else if (a > 1.0) {
            ta = std::max(ta, (1.0 - a) / (b - a));
        }
        if (b < -1.0) {
            if (a != b)
                tb = std::max(tb, (-1.0 - b) / (a - b));
        } else if (b > 1.0) {
            tb = std::max(tb, (1.0 - b) / (a - b));
        }
    }
    if (ta > 0.0) {
        rdX1 = adA[0] + ta * (adB[0] - adA[0]);
        rdY1 = adA[1] + ta * (adB[1] - adA[1]);
        rdZ1 = adA[2] + ta * (adB[2] - adA[2]);
    }
    if (tb > 0.0) {
        rdX2 = adB[0] + tb * (adA[0] - adB[0]);
        rdY2 = adB[1] + tb * (adA[1] - adB[1]);
        rdZ2 = adB[2] + tb * (adA[2] - adB[2]);
    }
    return true;
}

void CCameraProjection::vToImageCoordinates(double& rdX, double& rdY) const
{
    // Camera x grows towards the left of the picture, hence the reversal: at width 100, +1 gives
    // column 0, 0 gives 50 and -1 gives 100.
    rdX = (1.0 - rdX) * 0.5 * m_dWidth;
    rdY = (1.0 - rdY) * 0.5 * m_dHeight;
}

bool CCameraProjection::bProjectToImage(double dX, double dY, double dZ, double& rdPixelX, double& rdPixelY) const
{
    double x = dX, y = dY, z = dZ, w = 1.0;
    vTransform(x, y, z, w);
    // w is the distance along the forward vector, so 0 means a point level with the camera; the
    // outputs then stay untouched.
    if (!bPerspectiveDivide(x, y, z, w))
        return false;
    vToImageCoordinates(x, y);
    rdPixelX = x;
    rdPixelY = y;
    return true;
}

bool CCameraProjection::bProjectGroundToImage(double dX, double dY, double& rdPixelX, double& rdPixelY) const
{
    return bProjectToImage(dX, dY, 0.0, rdPixelX, rdPixelY);
}

bool CCameraProjection::bUnproject(double dPixelX, double dPixelY, double dDepth, double& rdX, double& rdY,
                                   double& rdZ) const
{
    const double* WU = m_adWU;
    const double X = 2.0 * dPixelX / m_dWidth - 1.0;
    const double Y = 1.0 - 2.0 * dPixelY / m_dHeight;
    const double Z = dDepth;
    // Same composition as in vUpdateGroundQuad, with the depth given by the caller; w depends on
    // that depth alone, not on the pixel.
    const double w = X * WU[3] + Y * WU[7] + Z * WU[11] + WU[15];
    if (w == 0.0)
        return false;
    rdX = (X * WU[0] + Y * WU[4] + Z * WU[8] + WU[12]) / w;
    rdY = (X * WU[1] + Y * WU[5] + Z * WU[9] + WU[13]) / w;
    rdZ = (X * WU[2] + Y * WU[6] + Z * WU[10] + WU[14]) / w;
    return true;
}
