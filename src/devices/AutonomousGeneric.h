// Configurer of a receiver whose family is not known: every operation does
// nothing, so the receiver is left as it is.
#pragma once

#include "devices/GPSConfigurer.h"

class CAutonomousGeneric : public CGPSConfigurer {
public:
    void vSetGGAOutput(bool) override {}
    void vSetGGARate(float) override {}
    void vSetGSAOutput(bool) override {}
    void vSetGSARate(float) override {}
    void vSetGSVOutput(bool) override {}
    void vSetGSVRate(float) override {}
    void vSetVTGOutput(bool) override {}
    void vSetVTGRate(float) override {}
    void vSetZDAOutput(bool) override {}
    void vSetZDARate(float) override {}
    void vSetDifferential(const SPRNMask&, bool, bool) override {}
};
