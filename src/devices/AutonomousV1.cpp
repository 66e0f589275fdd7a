/*
 * Words each output and differential setting as a plain-text command. Construction settles the
 * port speed first, since everything after it is sent at that speed. Log and differential commands
 * go through vWriteAndDrain, which waits for the transmit buffer to empty before returning.
 */
#include "devices/AutonomousV1.h"

#include "core/ComPort.h"

#include <cmath>
#include <cstdio>

namespace {

// The command text in the constructor repeats this number; the two must change together.
constexpr int I_CONFIGURED_BAUD = 19200;

} // namespace

CAutonomousV1::CAutonomousV1(CComPort& rclPort) : m_rclPort(rclPort)
{
    if (m_rclPort.iGetBaudRate() < I_CONFIGURED_BAUD) {
        vWrite("COM 19200\r\n");
        // The command must leave at the old speed: switching the port earlier would send the rest
        // of it at 19200, unreadable to the receiver.
        m_rclPort.vWaitTXEmpty();
        vPause(100);
        m_rclPort.iSetBaudRate(I_CONFIGURED_BAUD);
    }
    vSetGGAOutput(true);
    vWrite("GGAQUALITY 1 WAAS 2\r\n");
}

// The period is 1 / rate in seconds. A rate of 0 (the default of GSA and
// GSV) or one that is not a number would give "ONTIME inf": such an output
// is logged once a second.
std::string CAutonomousV1::strLogCommand(const char* pcName, float fHz, bool bOn)
{
    char acCommand[96];
    if (!bOn) {
        std::snprintf(acCommand, sizeof acCommand, "UNLOG %s\r\n", pcName);
    } else {
        // 5 Hz gives 0.2 and 0.2 Hz gives 5.0. An infinite rate, whose period would be 0.0, also
        // falls back to one second.
        const double dPeriod = std::isfinite(fHz) && fHz > 0.0f ? 1.0 / static_cast<double>(fHz) : 1.0;
        std::snprintf(acCommand, sizeof acCommand, "LOG %s ONTIME %.1f\r\n", pcName, dPeriod);
    }
    return acCommand;
}

void CAutonomousV1::vWrite(const char* pcText)
{
    unsigned long ulWritten = 0;
    m_rclPort.iWriteString(pcText, &ulWritten);
}

void CAutonomousV1::vWriteAndDrain(const char* pcText)
{
    vWrite(pcText);
    vPause(50);
    m_rclPort.vWaitTXEmpty();
}

void CAutonomousV1::vLog(const char* pcName, float fHz, bool bOn)
{
    vWriteAndDrain(strLogCommand(pcName, fHz, bOn).c_str());
}

void CAutonomousV1::vSendOutput(ESentence eSentence)
{
    if (eSentence == I_GGA) {
        // The short form is stopped each time, so that GGA does not arrive in both forms.
        vLog("GPGGA", fRate(I_GGA), false);
        vLog("GPGGALONG", fRate(I_GGA), bOutput(I_GGA));
    } else {
        vLog(pcSentenceName(eSentence), fRate(eSentence), bOutput(eSentence));
    }
}

void CAutonomousV1::vSetDifferential(const SPRNMask& rstPRNs, bool bCorrections, bool bAllowType0)
{
    char acCommand[80];
    if (bCorrections && rstPRNs.iCount() > 0) {
        // A full selection is sent as 0. Otherwise only the lowest selected PRN is sent: 133 and
        // 138 together give 133.
        const int iPRN = rstPRNs.iCount() == CGPSConfigurer::I_PRNS ? 0 : rstPRNs.iNthSelected(0);
        std::snprintf(acCommand, sizeof acCommand, "sbascontrol enable auto %d %s\r\n", iPRN,
                      bAllowType0 ? "zerototwo" : "none");
    } else {
        std::snprintf(acCommand, sizeof acCommand, "sbascontrol disable auto 0 none\r\n");
    }
    vWriteAndDrain(acCommand);
    vWriteAndDrain("WAAS17 0 1 0 126 255 0 0 0 0 0 0 0\r\n");
}
