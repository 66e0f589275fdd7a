// Configurer of V1 receivers: plain-text "LOG" / "UNLOG" commands with the
// period of each sentence, and "sbascontrol" for the SBAS satellites.
//
// Construction moves a receiver found below 19200 baud to 19200 ("COM
// 19200", the port follows) and switches GGA output on.
#pragma once

#include "devices/GPSConfigurer.h"

#include <string>

class CComPort;

class CAutonomousV1 : public CGPSConfigurer {
public:
    // The port stays the caller's and must outlive the configurer.
    explicit CAutonomousV1(CComPort& rclPort);

    // No PRN selected counts as no corrections wanted.
    void vSetDifferential(const SPRNMask& rstPRNs, bool bCorrections, bool bAllowType0) override;

    // "LOG <name> ONTIME <seconds>" when on, "UNLOG <name>" when off.
    static std::string strLogCommand(const char* pcName, float fHz, bool bOn);

protected:
    // GGA is logged as "GPGGALONG" (after "UNLOG GPGGA").
    void vSendOutput(ESentence eSentence) override;

private:
    void vWrite(const char* pcText);
    void vWriteAndDrain(const char* pcText);
    void vLog(const char* pcName, float fHz, bool bOn);

    CComPort& m_rclPort;
};
