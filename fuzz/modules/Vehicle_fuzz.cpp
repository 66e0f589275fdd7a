// Streams of fixes as a receiver could deliver them (jumps, gaps, repeated and
// backward times, midnight, reversing) must never stop the vehicle model.
#include "modules/Vehicle.h"

#include "core/Define.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

int16_t sRead(const uint8_t* p)
{
    int16_t s;
    std::memcpy(&s, p, sizeof s);
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uiSize)
{
    CVehicle clVehicle;
    double t = 86390.0, dEast = 500000.0, dNorth = 5000000.0;
    CVehicle::SKinematic stOut;
    for (size_t i = 0; i + 8 <= uiSize; i += 8) {
        const uint8_t* p = pData + i;
        switch (p[0] % 8) {
        case 6: { // guidance on or off along a line of some direction
            CVehicle::SGuidance stGuide;
            stGuide.iState = (p[1] & 1) ? CDefine::I_ON : CDefine::I_OFF;
            stGuide.iTrend = p[1] >> 7;
            stGuide.dSwath = 1.0 + p[2];
            stGuide.dANorth = dNorth;
            stGuide.dAEast = dEast;
            stGuide.dBNorth = dNorth + sRead(p + 3);
            stGuide.dBEast = dEast + sRead(p + 5);
            clVehicle.vSetGuideState(&stGuide);
            break;
        }
        case 7: { // settings from storage, any value
            CVehicle::SPhysical stPhys = clVehicle.stGetPhysProperties();
            stPhys.dMinOpSpeed = sRead(p + 1) / 100.0;
            stPhys.dMaxAcc = sRead(p + 3) / 100.0;
            clVehicle.vSetPhysProperties(&stPhys);
            clVehicle.vSetBoomOffset(static_cast<int8_t>(p[5]) / 10.0);
            clVehicle.vSetUnits((p[6] & 1) ? CDefine::I_FEET : CDefine::I_METERS);
            break;
        }
        default: { // one fix: time step in ms (backwards when bit 0 of the op is set), move in cm
            const double dStep = (p[1] | (p[2] << 8)) / 1000.0;
            t += (p[0] & 0x10) ? -dStep : dStep;
            t = std::fmod(t + 86400.0, 86400.0);
            dEast += sRead(p + 3) / 100.0;
            dNorth += sRead(p + 5) / 100.0;
            clVehicle.iUpdateUTM(t, dNorth, dEast, 0.0, (p[0] & 0x20) != 0);
            clVehicle.iGetBoomPrediction(&stOut, p[7] / 50.0f);
            double dE, dN;
            clVehicle.vGetHeadingErrorBox(&dE, &dN);
            clVehicle.dGetDistance((p[0] & 0x40) != 0);
            break;
        }
        }
    }
    return 0;
}
