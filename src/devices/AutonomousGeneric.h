// Configurer of a receiver whose family is not known: nothing is sent, so
// the receiver is left as it is.
#pragma once

#include "devices/GPSConfigurer.h"

class CAutonomousGeneric : public CGPSConfigurer {
public:
    void vSetDifferential(const SPRNMask&, bool, bool) override {}

protected:
    void vSendOutput(ESentence) override {}
};
