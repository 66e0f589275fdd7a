/*
 * Turns output and differential settings into text commands and writes them to the receiver's
 * port. fStoredRate rounds a requested rate to one the receiver offers, and vSendOutput words the
 * stored rate as a command. vSetDifferential selects the correction source before it names the
 * satellites.
 */
#include "devices/AutonomousJSeries.h"

#include "core/ComPort.h"

#include <cmath>
#include <cstdio>
#include <string>

CAutonomousJSeries::CAutonomousJSeries(CComPort& rclPort) : m_rclPort(rclPort) {}

float CAutonomousJSeries::fRoundFastRate(float fHz)
{
    // Each limit is inclusive: 3 Hz becomes 5, 2.9 becomes 1, 0.5 becomes 0.2 and 0.05 becomes 0.
    // A rate that is not a number fails every test and also becomes 0.
    if (fHz >= 3.0f)
        return 5.0f;
    if (fHz >= 0.6f)
        return 1.0f;
    if (fHz >= 0.1f)
        return 0.2f;
    return 0.0f;
}

float CAutonomousJSeries::fRoundSlowRate(float fHz)
{
    return fHz >= 0.5f ? 1.0f : 0.0f;
}

float CAutonomousJSeries::fStoredRate(ESentence eSentence, float fHz) const
{
    return eSentence == I_GSA || eSentence == I_GSV ? fRoundSlowRate(fHz) : fRoundFastRate(fHz);
}

void CAutonomousJSeries::vWrite(const char* pcText)
{
    unsigned long ulWritten = 0;
    m_rclPort.iWriteString(pcText, &ulWritten);
}

// The stored rate is one of the rounded ones. A sentence that is on never
// gets the rate 0, which would switch it off: a rate that rounded to 0 asks
// for once a second.
void CAutonomousJSeries::vSendOutput(ESentence eSentence)
{
    const bool bOn = bOutput(eSentence);
    const float fHz = fRate(eSentence);
    char acCommand[64];
    // 0.2 has its own branch because the %d below can write only whole rates.
    if (bOn && std::fabs(fHz - 0.2f) < 0.001f) {
        std::snprintf(acCommand, sizeof acCommand, "\r\n$JASC,%s,.2\r\n", pcSentenceName(eSentence));
    } else {
        const int iHz = !bOn ? 0 : (fHz >= 5.0f ? 5 : 1);
        std::snprintf(acCommand, sizeof acCommand, "\r\n$JASC,%s,%d\r\n", pcSentenceName(eSentence), iHz);
    }
    vWrite(acCommand);
}

void CAutonomousJSeries::vSetDifferentialMode(int iMode)
{
    static const char* const s_apcModes[] = {"\r\n$JDIFF,NONE\r\n", "\r\n$JDIFF,WAAS\r\n", "\r\n$JDIFF,BEACON\r\n"};
    if (iMode >= 0 && iMode <= 2)
        vWrite(s_apcModes[iMode]);
}

void CAutonomousJSeries::vSetDifferential(const SPRNMask& rstPRNs, bool bCorrections, bool)
{
    vSetDifferentialMode(bCorrections ? 1 : 0);
    std::string strCommand = "$JWAASPRN";
    if (rstPRNs.bAutomatic()) {
        strCommand += ",,,AUTO";
    } else {
        strCommand += "," + std::to_string(rstPRNs.iNthSelected(0));
        // A negative result means there is no second PRN. With 133 and 138 selected the command is
        // "$JWAASPRN,133,138", with 133 alone "$JWAASPRN,133".
        if (rstPRNs.iNthSelected(1) >= 0)
            strCommand += "," + std::to_string(rstPRNs.iNthSelected(1));
    }
    strCommand += "\r\n";
    vWrite(strCommand.c_str());
}
