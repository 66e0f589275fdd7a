#include "model/StoredR2P.h"

#include "core/Geodetic.h"
#include "devices/DebugOutput.h"
#include "model/OrvaneConfigData.h"

#include <cmath>
#include <ostream>

using OrvaneConfigData::clCfg;

namespace {

// c x 0.01 as (whole part, fraction).
void vSplit(double dMeters, float& rfMsp, float& rfLsp)
{
    const double d = std::fabs(dMeters * 0.01);
    const double dMsp = std::trunc(d);
    rfMsp = static_cast<float>(dMsp);
    rfLsp = static_cast<float>(d - dMsp);
}

// A grid coordinate of the zone that converts to a latitude and longitude and
// back to itself (to the centimetre): the settings may hold any floats.
bool bLiesInZone(double dEasting, double dNorthing, int iZone, int iHemisphere)
{
    if (!std::isfinite(dEasting) || !std::isfinite(dNorthing))
        return false;
    double dLatitude = 0.0, dLongitude = 0.0; // radians
    CGeodetic::iUTMToLatLon(&dLatitude, &dLongitude, dNorthing, dEasting, iZone, iHemisphere);
    if (!std::isfinite(dLatitude) || !std::isfinite(dLongitude) || std::fabs(dLatitude) > CDefine::PI / 2.0 ||
        std::fabs(dLongitude) > CDefine::PI)
        return false;
    double dBackNorthing = 0.0, dBackEasting = 0.0;
    int iBackHemisphere = iHemisphere;
    CGeodetic::vLatLonToUTM(dLatitude, dLongitude, &dBackNorthing, &dBackEasting,
                            CGeodetic::dGetCentralMeridian(iZone) * CDefine::PI / 180.0, &iBackHemisphere);
    return std::fabs(dBackNorthing - dNorthing) < 0.01 && std::fabs(dBackEasting - dEasting) < 0.01;
}

} // namespace

void vStoreR2P(const CPosition& clPosition)
{
    const CPosition::SUTMPos st = clPosition.stGetUTMPos();
    float fNorthingMsp, fNorthingLsp, fEastingMsp, fEastingLsp;
    vSplit(st.dNorthing, fNorthingMsp, fNorthingLsp);
    vSplit(st.dEasting, fEastingMsp, fEastingLsp);
    COrvaneConfigData& rcl = clCfg();
    rcl.vSetR2pZone(CPosition::iUTMZONE);
    rcl.vSetR2pHemisphere(static_cast<CDefine::EEarthQuadrants>(CPosition::iHEMISPHERE));
    rcl.vSetR2pNorthingMsp(fNorthingMsp);
    rcl.vSetR2pNorthingLsp(fNorthingLsp);
    rcl.vSetR2pEastingMsp(fEastingMsp);
    rcl.vSetR2pEastingLsp(fEastingLsp);
}

CPosition::SUTMPos clLoadStoredR2P()
{
    CPosition::SUTMPos st;
    (void)bLoadStoredR2P(st);
    return st;
}

bool bLoadStoredR2P(CPosition::SUTMPos& rstPosition)
{
    rstPosition = CPosition::SUTMPos();
    const COrvaneConfigData& rcl = clCfg();
    const int iZone = rcl.iGetR2pZone();
    const int iHemisphere = rcl.eGetR2pHemisphere();
    if (!bHaveStoredR2P() || iZone < 1 || iZone > 60) {
        DebugOutput::clConsoleStream() << "$PVLT,DBG,No stored return point (zone " << iZone << ", hemisphere "
                                       << iHemisphere << ")" << std::endl;
        return false;
    }
    const double dEasting = (double(rcl.fGetR2pEastingMsp()) + double(rcl.fGetR2pEastingLsp())) / 0.01;
    const double dNorthing = (double(rcl.fGetR2pNorthingMsp()) + double(rcl.fGetR2pNorthingLsp())) / 0.01;
    if (!bLiesInZone(dEasting, dNorthing, iZone, iHemisphere)) {
        DebugOutput::clConsoleStream() << "$PVLT,DBG,Stored return point in no zone (easting " << dEasting
                                       << ", northing " << dNorthing << ", zone " << iZone << ")" << std::endl;
        return false;
    }
    rstPosition = CPosition(dEasting, dNorthing, iZone, iHemisphere).stGetUTMPos();
    return true;
}

bool bHaveStoredR2P()
{
    const int iHemisphere = clCfg().eGetR2pHemisphere();
    return iHemisphere == CDefine::NORTH || iHemisphere == CDefine::SOUTH;
}

void vClearStoredR2P()
{
    COrvaneConfigData& rcl = clCfg();
    rcl.vSetR2pHemisphere(static_cast<CDefine::EEarthQuadrants>(0));
    rcl.vSetR2pZone(0);
}
