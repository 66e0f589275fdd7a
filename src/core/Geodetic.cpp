#include "core/Geodetic.h"

#include "core/Define.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr double I_A = CGeodetic::I_SEMI_MAJOR;
constexpr double I_E2 = CGeodetic::I_E2;
constexpr double I_C = I_A * (1.0 - I_E2); // a(1 - e^2)

constexpr double I_E4 = I_E2 * I_E2;
constexpr double I_E6 = I_E4 * I_E2;
constexpr double I_E8 = I_E6 * I_E2;
constexpr double I_A0 = 1.0 + 3.0 / 4.0 * I_E2 + 45.0 / 64.0 * I_E4 + 175.0 / 256.0 * I_E6 + 11025.0 / 16384.0 * I_E8;
constexpr double I_A2 = 3.0 / 4.0 * I_E2 + 15.0 / 16.0 * I_E4 + 525.0 / 512.0 * I_E6 + 2205.0 / 2048.0 * I_E8;
constexpr double I_A4 = 15.0 / 64.0 * I_E4 + 105.0 / 256.0 * I_E6 + 2205.0 / 4096.0 * I_E8;
constexpr double I_A6 = 35.0 / 512.0 * I_E6 + 315.0 / 2048.0 * I_E8;

constexpr double I_DEG_TO_RAD = CDefine::PI / 180.0;

// Constants of the fast conversion, as the approximation was tuned with them.
constexpr double I_FAST_E2 = 0.00669437999013;
constexpr double I_FAST_C = 6335439.327292892; // a(1 - e^2) with that e^2
constexpr double I_ARCSEC_PER_RAD = 206264.806;
constexpr double I_SIN_1SEC = 4.84813681e-06;
constexpr double I_FAST_REBUILD_M = 100.0;

// The grid step of a ground step (u metres east, v metres north along the
// ellipsoid from the reference point) to second order: for each grid
// coordinate its change per ground metre east and north (the grid's scale
// factor and convergence at the reference point) and its second derivatives
// (how both change across the step).
struct SGridStep {
    double dU = 0.0, dV = 0.0;
    double dUU = 0.0, dUV = 0.0, dVV = 0.0;

    double dAt(double u, double v) const
    {
        return dU * u + dV * v + 0.5 * dUU * u * u + dUV * u * v + 0.5 * dVV * v * v;
    }
};

struct SFastCache {
    bool bValid = false;
    double dLatitude = 0.0, dLongitude = 0.0;
    double dSinLat = 0.0, dCosLat = 0.0, dSinLon = 0.0, dCosLon = 0.0;
    double dEasting = 0.0, dNorthing = 0.0;
    double dN = 0.0, dRho = 0.0;
    double dArcsecPerMetreEast = 0.0;  // 1 / (N sin 1")
    double dArcsecPerMetreNorth = 0.0; // 1 / (rho sin 1")
    SGridStep stEast, stNorth;
    double dCentralMeridian = 0.0;
    int iHemisphere = 0;
};

// Process-wide, like the frame of CPosition; single-threaded use only.
SFastCache s_stFast;

} // namespace

int CGeodetic::iGetZone(double dLongitudeDeg, int* piZone)
{
    const double dZone = std::trunc((dLongitudeDeg + 180.0) / 6.0 + 1.0);
    // Guards the conversion to int, which is undefined for NaN and huge values.
    *piZone = (std::isfinite(dZone) && std::fabs(dZone) < 1000.0) ? static_cast<int>(dZone) : 0;
    return 6 * *piZone - 183;
}

double CGeodetic::dGetCentralMeridian(int iZone) { return 6.0 * iZone - 183.0; }

double CGeodetic::dMeridianArc(double dLatitude)
{
    return I_C * I_A0 * dLatitude - I_C * I_A2 / 2.0 * std::sin(2.0 * dLatitude) +
           I_C * I_A4 / 4.0 * std::sin(4.0 * dLatitude) - I_C * I_A6 / 6.0 * std::sin(6.0 * dLatitude);
}

void CGeodetic::vLatLonToUTM(double dLatitude, double dLongitude, double* pdNorthing, double* pdEasting,
                             double dCentralMeridian, int* piHemisphere)
{
    const double s = std::sin(dLatitude);
    const double c = std::cos(dLatitude);
    const double t = std::tan(dLatitude);
    const double t2 = t * t, t4 = t2 * t2, t6 = t4 * t2;
    const double N = I_A / std::sqrt(1.0 - I_E2 * s * s);
    const double n2 = I_EP2 * c * c; // eta^2
    const double n4 = n2 * n2;
    const double l = dLongitude - dCentralMeridian;
    const double l2 = l * l;
    const double c2 = c * c, c3 = c2 * c, c5 = c3 * c2, c7 = c5 * c2;

    *pdEasting = I_FALSE_EASTING +
                 I_K0 * (N * c * l + N * c3 * (1.0 - t2 + n2) * l * l2 / 6.0 +
                         N * c5 * (5.0 - 18.0 * t2 + t4 + 14.0 * n2 - 58.0 * t2 * n2) * l * l2 * l2 / 120.0 +
                         N * c7 * (61.0 - 479.0 * t2 + 179.0 * t4 - t6) * l * l2 * l2 * l2 / 5040.0);
    double dNorthing =
        I_K0 * (dMeridianArc(dLatitude) + N * s * c * l2 / 2.0 +
                N * s * c3 * (5.0 - t2 + 9.0 * n2 + 4.0 * n4) * l2 * l2 / 24.0 +
                N * s * c5 * (61.0 - 58.0 * t2 + t4 + 270.0 * n2 - 330.0 * t2 * n2) * l2 * l2 * l2 / 720.0 +
                N * s * c7 * (1385.0 - 3111.0 * t2 + 543.0 * t4 - t6) * l2 * l2 * l2 * l2 / 40320.0);

    if (*piHemisphere == 0)
        *piHemisphere = dNorthing >= 0.0 ? CDefine::NORTH : CDefine::SOUTH;
    if (*piHemisphere == CDefine::SOUTH)
        dNorthing += I_FALSE_NORTHING_SOUTH;
    *pdNorthing = dNorthing;
}

int CGeodetic::iUTMToLatLon(double* pdLatitude, double* pdLongitude, double dNorthing, double dEasting, int iZone,
                            int iHemisphere)
{
    if (iHemisphere == CDefine::SOUTH)
        dNorthing -= I_FALSE_NORTHING_SOUTH;
    const double dTarget = dNorthing / I_K0;

    // Footpoint latitude: a second-order Newton walk along the meridian arc,
    // stopped as soon as the arc stops changing.
    double phi = 0.0;
    double dLastArc = 0.0;
    for (int iStep = 0; iStep < 11; ++iStep) {
        const double dArc = dMeridianArc(phi);
        if (iStep > 0 && dArc == dLastArc)
            break;
        dLastArc = dArc;
        const double d = dTarget - dArc;
        const double sPhi = std::sin(phi);
        const double w = 1.0 - I_E2 * sPhi * sPhi;
        phi = phi + d * std::pow(w, 1.5) / I_C - 3.0 * I_E2 * w * w * std::cos(phi) * d * d / (I_C * I_C);
    }

    const double s = std::sin(phi);
    const double c = std::cos(phi);
    const double t = std::tan(phi);
    const double t2 = t * t, t4 = t2 * t2, t6 = t4 * t2;
    const double n2 = I_EP2 * c * c;
    const double n4 = n2 * n2, n6 = n4 * n2, n8 = n4 * n4;
    const double N1 = I_A / std::sqrt(1.0 - I_E2 * s * s);
    const double x = (dEasting - I_FALSE_EASTING) / I_K0;
    const double D = x / N1;
    const double D2 = D * D, D4 = D2 * D2, D6 = D4 * D2, D8 = D4 * D4;
    const double f = (1.0 + n2) * t;

    *pdLatitude = phi - f * D2 / 2.0 + f * D4 * (5.0 + 3.0 * t2 + n2 - 4.0 * n4 - 9.0 * t2 * n2) / 24.0 -
                  f * D6 *
                      (61.0 + 90.0 * t2 + 46.0 * n2 + 45.0 * t4 - 252.0 * t2 * n2 - 3.0 * n4 + 100.0 * n6 -
                       66.0 * t2 * n4 - 90.0 * t4 * n2 + 88.0 * n8 + 225.0 * t4 * n4 + 84.0 * t2 * n6 -
                       192.0 * t2 * n8) /
                      720.0 +
                  f * D8 * (1385.0 + 3633.0 * t2 + 4095.0 * t4 + 1575.0 * t6) / 40320.0;
    *pdLongitude = dGetCentralMeridian(iZone) * I_DEG_TO_RAD +
                   (D - D * D2 * (1.0 + 2.0 * t2 + n2) / 6.0 +
                    D * D4 * (5.0 + 28.0 * t2 + 24.0 * t4 + 6.0 * n2 + 8.0 * t2 * n2) / 120.0) /
                       c;
    return 0;
}

namespace {

// The grid step around the cache's reference point, from exact conversions of
// the points half the reach away on a 3 x 3 stencil (central differences).
// Without it a ground step is no grid step: off the central meridian the grid
// is turned against true north (0.4 degrees at 0.5 degrees off it, at 50
// degrees north) and scaled by up to 1.001, which within the 100 m reach puts
// the point metres off; the second derivatives keep the last millimetres that
// a step at the reference point's own scale and convergence misses.
void vFitGridStep(SFastCache& st)
{
    const double h = I_FAST_REBUILD_M / 2.0;
    // The radians of a ground metre north and east, as the step measures them.
    const double dLatPerMetre = st.dArcsecPerMetreNorth / I_ARCSEC_PER_RAD;
    const double dLonPerMetre = st.dArcsecPerMetreEast / (I_ARCSEC_PER_RAD * st.dCosLat);
    double adE[3][3], adN[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (i == 1 && j == 1) {
                adE[i][j] = st.dEasting;
                adN[i][j] = st.dNorthing;
                continue;
            }
            int iHemisphere = st.iHemisphere;
            CGeodetic::vLatLonToUTM(st.dLatitude + (j - 1) * h * dLatPerMetre,
                                    st.dLongitude + (i - 1) * h * dLonPerMetre, &adN[i][j], &adE[i][j],
                                    st.dCentralMeridian, &iHemisphere);
        }
    }
    auto vFit = [h](const double (&ad)[3][3], double dCentre, SGridStep& rst) {
        rst.dU = (ad[2][1] - ad[0][1]) / (2.0 * h);
        rst.dV = (ad[1][2] - ad[1][0]) / (2.0 * h);
        rst.dUU = (ad[2][1] - 2.0 * dCentre + ad[0][1]) / (h * h);
        rst.dVV = (ad[1][2] - 2.0 * dCentre + ad[1][0]) / (h * h);
        rst.dUV = (ad[2][2] - ad[2][0] - ad[0][2] + ad[0][0]) / (4.0 * h * h);
    };
    vFit(adE, st.dEasting, st.stEast);
    vFit(adN, st.dNorthing, st.stNorth);
}

} // namespace

void CGeodetic::vLatLonToUTMFast(double dLatitude, double dLongitude, double* pdNorthing, double* pdEasting,
                                 double dCentralMeridian, int* piHemisphere)
{
    SFastCache& st = s_stFast;
    const bool bSameFrame = st.bValid && st.dCentralMeridian == dCentralMeridian &&
                            (*piHemisphere == 0 || *piHemisphere == st.iHemisphere);
    if (bSameFrame) {
        const double dNorth = (dLatitude - st.dLatitude) * I_ARCSEC_PER_RAD / st.dArcsecPerMetreNorth;
        const double dEast = (dLongitude - st.dLongitude) * I_ARCSEC_PER_RAD * st.dCosLat / st.dArcsecPerMetreEast;
        if (std::fabs(dNorth) <= I_FAST_REBUILD_M && std::fabs(dEast) <= I_FAST_REBUILD_M) {
            *pdEasting = st.dEasting + st.stEast.dAt(dEast, dNorth);
            *pdNorthing = st.dNorthing + st.stNorth.dAt(dEast, dNorth);
            *piHemisphere = st.iHemisphere;
            return;
        }
    }

    // (Re)build the reference at this point, converted exactly.
    vLatLonToUTM(dLatitude, dLongitude, pdNorthing, pdEasting, dCentralMeridian, piHemisphere);
    st.bValid = true;
    st.dLatitude = dLatitude;
    st.dLongitude = dLongitude;
    st.dSinLat = std::sin(dLatitude);
    st.dCosLat = std::cos(dLatitude);
    st.dSinLon = std::sin(dLongitude);
    st.dCosLon = std::cos(dLongitude);
    st.dEasting = *pdEasting;
    st.dNorthing = *pdNorthing;
    const double w = 1.0 - I_FAST_E2 * st.dSinLat * st.dSinLat;
    st.dN = I_A / std::sqrt(w);
    st.dRho = I_FAST_C / std::pow(w, 1.5);
    st.dArcsecPerMetreEast = 1.0 / (st.dN * I_SIN_1SEC);
    st.dArcsecPerMetreNorth = 1.0 / (st.dRho * I_SIN_1SEC);
    st.dCentralMeridian = dCentralMeridian;
    st.iHemisphere = *piHemisphere;
    vFitGridStep(st);
}

namespace {

constexpr double I_RAD_TO_DEG = 180.0 / CDefine::PI;
// The lattice of the near conversion: spacing (a power of two, so node
// coordinates are exact), and where the interpolation holds its bound
// (measured: 2.3e-12 degrees at 80 degrees of latitude, 4e-14 at 50).
constexpr double I_NODE_M = 64.0;
constexpr double I_NEAR_MAX_LATITUDE_DEG = 80.0;
constexpr double I_NEAR_MAX_FROM_MERIDIAN_M = 700000.0;
constexpr unsigned I_NODE_BITS = 12;

struct SNode {
    bool bValid = false;
    long long llN = 0, llE = 0; // lattice indices
    double dLatitude = 0.0, dLongitude = 0.0; // degrees, exact conversion
};

struct SNearCache {
    int iZone = 0, iHemisphere = 0;
    SNode astNodes[1u << I_NODE_BITS];
    // The 3 x 3 nodes around the nearest node of the last point served:
    // their values less the centre's, rows by northing, columns by easting.
    bool bBlock = false;
    bool bUsable = false;
    long long llN = 0, llE = 0;
    double dLatitude = 0.0, dLongitude = 0.0;
    double adLatitude[3][3] = {}, adLongitude[3][3] = {};
    // Nearest node of the last point that found no block.
    bool bMissed = false;
    long long llMissN = 0, llMissE = 0;
};

// Process-wide, like the frame of CPosition; single-threaded use only.
SNearCache s_stNear;

SNode& rstNodeSlot(long long llN, long long llE)
{
    const unsigned long long ullHash = static_cast<unsigned long long>(llN) * 0x9E3779B97F4A7C15ull ^
                                       static_cast<unsigned long long>(llE) * 0xC2B2AE3D27D4EB4Full;
    return s_stNear.astNodes[ullHash >> (64 - I_NODE_BITS)];
}

bool bNodeCached(long long llN, long long llE)
{
    const SNode& st = rstNodeSlot(llN, llE);
    return st.bValid && st.llN == llN && st.llE == llE;
}

const SNode& rstNode(long long llN, long long llE)
{
    SNode& st = rstNodeSlot(llN, llE);
    if (!(st.bValid && st.llN == llN && st.llE == llE)) {
        double dLat = 0.0, dLon = 0.0;
        CGeodetic::iUTMToLatLon(&dLat, &dLon, static_cast<double>(llN) * I_NODE_M, static_cast<double>(llE) * I_NODE_M,
                                s_stNear.iZone, s_stNear.iHemisphere);
        st.bValid = true;
        st.llN = llN;
        st.llE = llE;
        st.dLatitude = dLat * I_RAD_TO_DEG;
        st.dLongitude = dLon * I_RAD_TO_DEG;
    }
    return st;
}

bool bAllNodesCached(long long llN, long long llE)
{
    for (long long i = -1; i <= 1; ++i)
        for (long long j = -1; j <= 1; ++j)
            if (!bNodeCached(llN + i, llE + j))
                return false;
    return true;
}

void vBuildBlock(long long llN, long long llE)
{
    SNearCache& st = s_stNear;
    const SNode& stCentre = rstNode(llN, llE);
    st.dLatitude = stCentre.dLatitude;
    st.dLongitude = stCentre.dLongitude;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const SNode& stNode = rstNode(llN + i - 1, llE + j - 1);
            st.adLatitude[i][j] = stNode.dLatitude - st.dLatitude;
            st.adLongitude[i][j] = stNode.dLongitude - st.dLongitude;
        }
    }
    st.bBlock = true;
    st.llN = llN;
    st.llE = llE;
    st.bUsable = std::fabs(st.dLatitude) <= I_NEAR_MAX_LATITUDE_DEG &&
                 std::fabs(static_cast<double>(llE) * I_NODE_M - CGeodetic::I_FALSE_EASTING) <= I_NEAR_MAX_FROM_MERIDIAN_M;
}

// Index of the node nearest to a grid coordinate (|metres| < 2e7), so that
// the point lies within half a node spacing of it.
long long llNearestNode(double dMetres)
{
    const double dNodes = dMetres / I_NODE_M;
    long long ll = static_cast<long long>(dNodes);
    const double dRest = dNodes - static_cast<double>(ll);
    if (dRest > 0.5)
        ++ll;
    else if (dRest < -0.5)
        --ll;
    return ll;
}

// Lagrange weights of the nodes at -1, 0, +1 for t in [-0.5, 0.5] (node spacings).
void vWeights(double t, double (&ad)[3])
{
    ad[0] = 0.5 * t * (t - 1.0);
    ad[1] = 1.0 - t * t;
    ad[2] = 0.5 * t * (t + 1.0);
}

} // namespace

bool CGeodetic::bUTMToLatLonNear(double* pdLatitudeDeg, double* pdLongitudeDeg, double dNorthing, double dEasting,
                                 int iZone, int iHemisphere)
{
    // Also refuses NaN, and keeps the lattice indices far inside their type.
    if (!(std::fabs(dNorthing) < 2.0e7 && std::fabs(dEasting) < 2.0e7))
        return false;
    SNearCache& st = s_stNear;
    if (st.iZone != iZone || st.iHemisphere != iHemisphere) {
        for (SNode& stNode : st.astNodes)
            stNode.bValid = false;
        st.bBlock = false;
        st.bMissed = false;
        st.iZone = iZone;
        st.iHemisphere = iHemisphere;
    }
    const long long llN = llNearestNode(dNorthing);
    const long long llE = llNearestNode(dEasting);
    if (!(st.bBlock && st.llN == llN && st.llE == llE)) {
        // A track goes on into the next block; a lone point is not worth nine conversions.
        const bool bNear = (st.bBlock && std::llabs(llN - st.llN) <= 1 && std::llabs(llE - st.llE) <= 1) ||
                           (st.bMissed && st.llMissN == llN && st.llMissE == llE);
        st.bMissed = true;
        st.llMissN = llN;
        st.llMissE = llE;
        if (!bNear && !bAllNodesCached(llN, llE))
            return false;
        vBuildBlock(llN, llE);
    }
    if (!st.bUsable)
        return false;
    double adN[3], adE[3];
    vWeights((dNorthing - static_cast<double>(llN) * I_NODE_M) / I_NODE_M, adN);
    vWeights((dEasting - static_cast<double>(llE) * I_NODE_M) / I_NODE_M, adE);
    double dLat = 0.0, dLon = 0.0;
    for (int i = 0; i < 3; ++i) {
        const double dRowLat = adE[0] * st.adLatitude[i][0] + adE[1] * st.adLatitude[i][1] + adE[2] * st.adLatitude[i][2];
        const double dRowLon =
            adE[0] * st.adLongitude[i][0] + adE[1] * st.adLongitude[i][1] + adE[2] * st.adLongitude[i][2];
        dLat += adN[i] * dRowLat;
        dLon += adN[i] * dRowLon;
    }
    *pdLatitudeDeg = st.dLatitude + dLat;
    *pdLongitudeDeg = st.dLongitude + dLon;
    return true;
}
