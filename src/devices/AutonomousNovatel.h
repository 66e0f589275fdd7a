// Configurer of Novatel receivers: the "$PMCAG" configuration sentence for
// the NMEA outputs, and small binary frames for the differential source and
// the SBAS satellites.
#pragma once

#include "devices/GPSConfigurer.h"

#include <string>

class CComPort;

class CAutonomousNovatel : public CGPSConfigurer {
public:
    // The port stays the caller's and must outlive the configurer.
    explicit CAutonomousNovatel(CComPort& rclPort);

    void vSetDifferential(const SPRNMask& rstPRNs, bool bCorrections, bool bAllowType0) override;
    virtual void vSetDifferentialMode(bool bCorrections, bool bAllowType0);

    // The whole configuration sentence for the current outputs and rates.
    std::string strConfiguration() const;
    // 0x01, id, 255 - id, length, payload, 16-bit sum of the bytes before
    // it (little-endian). The payload is at most 255 bytes.
    static std::string strFrame(unsigned char ucId, const unsigned char* pucPayload, unsigned uiLength);
    // "$" + body + "*" + the NMEA checksum of the body + CR LF.
    static std::string strSentence(const std::string& strBody);

protected:
    // Every output change sends the whole configuration.
    void vSendOutput(ESentence) override;

private:
    void vReset();
    void vCommit();
    void vWrite(const std::string& str);
    void vWriteFrame(unsigned char ucId, const unsigned char* pucPayload, unsigned uiLength);

    CComPort& m_rclPort;
};
