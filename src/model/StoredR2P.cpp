#include "model/StoredR2P.h"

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
    const COrvaneConfigData& rcl = clCfg();
    const int iZone = rcl.iGetR2pZone();
    const int iHemisphere = rcl.eGetR2pHemisphere();
    if (!bHaveStoredR2P() || iZone < 1 || iZone > 60) {
        DebugOutput::clConsoleStream() << "$PVLT,DBG,No stored return point (zone " << iZone << ", hemisphere "
                                       << iHemisphere << ")" << std::endl;
        return CPosition::SUTMPos();
    }
    const double dEasting = (double(rcl.fGetR2pEastingMsp()) + double(rcl.fGetR2pEastingLsp())) / 0.01;
    const double dNorthing = (double(rcl.fGetR2pNorthingMsp()) + double(rcl.fGetR2pNorthingLsp())) / 0.01;
    return CPosition(dEasting, dNorthing, iZone, iHemisphere).stGetUTMPos();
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
