// Configurer of JSeries receivers: "$JASC" sentence rates, "$JDIFF"
// differential source and "$JWAASPRN" SBAS satellites.
#pragma once

#include "devices/GPSConfigurer.h"

class CComPort;

class CAutonomousJSeries : public CGPSConfigurer {
public:
    // The port stays the caller's and must outlive the configurer.
    explicit CAutonomousJSeries(CComPort& rclPort);

    // Mode 1 (SBAS) with corrections, 0 without; then the PRNs, the two
    // lowest selected or AUTO. bAllowType0 is not used.
    void vSetDifferential(const SPRNMask& rstPRNs, bool bCorrections, bool bAllowType0) override;
    // 0 none, 1 SBAS, 2 beacon; any other value sends nothing.
    virtual void vSetDifferentialMode(int iMode);

    // The rates the receiver offers: GGA, VTG and ZDA 5, 1, 0.2 or 0 Hz;
    // GSA and GSV 1 or 0 Hz.
    static float fRoundFastRate(float fHz);
    static float fRoundSlowRate(float fHz);

protected:
    void vSendOutput(ESentence eSentence) override;
    float fStoredRate(ESentence eSentence, float fHz) const override;

private:
    void vWrite(const char* pcText);

    CComPort& m_rclPort;
};
