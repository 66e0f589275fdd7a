// What a GPS receiver of one family makes of the bytes it hears: the answers
// to the configurer's probes, its speed changes and the periods of its
// sentences. Shared by the tests' scripted receiver (SimReceiver.h) and the
// field simulator (platform/fieldsim), which bring their own line and clock.
//
// Families: V1 "LOG name ONTIME s" / "UNLOG name" / "COM baud", probe "log
// version once" -> "<OK"; JSeries "$JASC,name,rate" (",0" off, ",.2"), probe
// "$JAPP" -> "$>JAPP,..."; Novatel "$PMCAG,005,..." ("999" 5 Hz, "001" 1 Hz,
// "000" off) and binary frames (0x01, id, 255 - id, n, n bytes, 16-bit sum,
// recorded as hex, "BAD " before a wrong sum), probe "$PMCAG,004,908*5D" ->
// "$PMCAG,908,...". A Silent receiver records nothing and answers nothing.
// Before it is told otherwise a receiver sends GGA and VTG once a second.
#pragma once

#include "core/NMEAStuff.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <termios.h>
#include <vector>

namespace TestSupport {

// The termios code of a baud rate and back (0 for a rate not in the table).
inline speed_t uiSpeedOfBaud(int iBaud)
{
    switch (iBaud) {
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return 0;
    }
}
inline int iBaudOfSpeed(speed_t uiSpeed)
{
    for (const int iBaud : {4800, 9600, 19200, 38400, 57600, 115200})
        if (uiSpeedOfBaud(iBaud) == uiSpeed)
            return iBaud;
    return 0;
}

class CReceiverScript {
public:
    enum EFamily { Silent, V1, JSeries, Novatel };

    struct SCommand {
        std::string strText; // the line without CR LF
        int iBaud;           // the speed it came at
        long lMs;            // when it came, on the caller's clock
    };

    CReceiverScript(EFamily eFamily, int iBaud)
        : m_eFamily(eFamily), m_iBaud(iBaud)
    {
        if (eFamily != Silent) {
            m_mapPeriods["GPGGA"] = 1000;
            m_mapPeriods["GPVTG"] = 1000;
        }
    }

    // "$" + body + "*hh" + CR LF with the body's checksum.
    static std::string strSentence(const std::string& strBody)
    {
        return "$" + strBody + "*" + NMEAStuff::clChecksumText("$" + strBody) + "\r\n";
    }
    // The sentences a log name stands for.
    static std::string strOutputOf(const std::string& strLog) { return strLog == "GPGGALONG" ? "GPGGA" : strLog; }
    // The family of a name ("V1", "JSeries", "Novatel", "Silent"); false for another.
    static bool bFamilyOf(const std::string& str, EFamily& re)
    {
        static const std::pair<const char*, EFamily> AST[] = {
            {"V1", V1}, {"JSeries", JSeries}, {"Novatel", Novatel}, {"Silent", Silent}};
        for (const auto& rst : AST)
            if (str == rst.first) {
                re = rst.second;
                return true;
            }
        return false;
    }

    // Takes the bytes the program wrote while the port ran at iPortBaud, at
    // lNowMs; the answers are appended to rastrAnswers. At another speed than
    // the receiver's the bytes are garbage to it and the line they fall in is
    // lost. With a line limit (vSetLineLimit) it stops taking once that many
    // lines came, and returns false from then on.
    bool bHear(const std::string& strBytes, int iPortBaud, long lNowMs, std::vector<std::string>& rastrAnswers)
    {
        if (m_eFamily == Silent)
            return true;
        if (iPortBaud != m_iBaud) {
            m_strPartial.clear();
            m_strFrame.clear();
            return !bLimitReached();
        }
        for (const char c : strBytes) {
            if (bLimitReached())
                return false;
            vHearByte(c, lNowMs, rastrAnswers);
        }
        return !bLimitReached();
    }

    void vSetLineLimit(int iLines) { m_iLineLimit = iLines; }
    bool bLimitReached() const { return m_iLineLimit > 0 && static_cast<int>(m_astCommands.size()) >= m_iLineLimit; }

    EFamily eFamily() const { return m_eFamily; }
    int iBaud() const { return m_iBaud; }
    const std::vector<SCommand>& astCommands() const { return m_astCommands; }
    // For a receiver that runs for long and keeps no record (no line limit).
    void vForgetCommands() { m_astCommands.clear(); }

    // Period of an output ("GPGGA", ...) in ms, 0 while off.
    int iPeriodMs(const std::string& strOutput) const
    {
        int iMs = 0;
        for (const auto& rcl : m_mapPeriods)
            if (strOutputOf(rcl.first) == strOutput && rcl.second > 0)
                iMs = iMs == 0 ? rcl.second : std::min(iMs, rcl.second);
        return iMs;
    }

    // Calls rf(output, due ms) for each sentence due by lNowMs, in the order
    // of the log names; beats that were skipped are lost. The due times are
    // multiples of the period on the caller's clock.
    template <class F> void vForEachDue(long lNowMs, F&& rf)
    {
        for (auto& rcl : m_mapPeriods) {
            if (rcl.second <= 0)
                continue;
            auto itDue = m_mapNextDue.find(rcl.first);
            if (itDue == m_mapNextDue.end())
                itDue = m_mapNextDue.emplace(rcl.first, lNowMs / rcl.second * rcl.second).first;
            long& rlDue = itDue->second;
            for (; rlDue <= lNowMs; rlDue += rcl.second)
                if (rlDue + rcl.second > lNowMs)
                    rf(strOutputOf(rcl.first), rlDue);
        }
    }

private:
    static constexpr size_t I_MAX_LINE = 512;

    void vHearByte(char c, long lNowMs, std::vector<std::string>& rastrAnswers)
    {
        const unsigned char uc = static_cast<unsigned char>(c);
        if (!m_strFrame.empty() || (m_eFamily == Novatel && m_strPartial.empty() && uc == 0x01)) {
            m_strFrame += c;
            vFrameByte(lNowMs);
            return;
        }
        if (c != '\n') {
            if (c == '\r')
                return;
            if (m_strPartial.size() >= I_MAX_LINE)
                m_strPartial.clear(); // no command is this long: the line is lost
            m_strPartial += c;
            return;
        }
        const std::string strLine = m_strPartial;
        m_strPartial.clear();
        if (strLine.empty())
            return;
        m_astCommands.push_back({strLine, m_iBaud, lNowMs});
        if (bLimitReached())
            return;
        if (m_eFamily == V1)
            vTakeV1(strLine, lNowMs, rastrAnswers);
        else if (m_eFamily == JSeries)
            vTakeJSeries(strLine, lNowMs, rastrAnswers);
        else
            vTakeNovatel(strLine, lNowMs, rastrAnswers);
    }

    void vFrameByte(long lNowMs)
    {
        const size_t uiSize = m_strFrame.size();
        if (uiSize == 3 && static_cast<unsigned char>(m_strFrame[1]) + static_cast<unsigned char>(m_strFrame[2]) != 255) {
            m_strPartial = m_strFrame; // not a frame after all
            m_strFrame.clear();
            return;
        }
        if (uiSize < 4 || uiSize < static_cast<unsigned char>(m_strFrame[3]) + 6u)
            return;
        std::string strHex;
        unsigned uiSum = 0;
        for (size_t ui = 0; ui < uiSize; ++ui) {
            char ac[4];
            std::snprintf(ac, sizeof ac, ui == 0 ? "%02X" : " %02X", static_cast<unsigned char>(m_strFrame[ui]));
            strHex += ac;
            if (ui + 2 < uiSize)
                uiSum += static_cast<unsigned char>(m_strFrame[ui]);
        }
        const unsigned uiGot = static_cast<unsigned char>(m_strFrame[uiSize - 2]) |
            (static_cast<unsigned>(static_cast<unsigned char>(m_strFrame[uiSize - 1])) << 8);
        m_astCommands.push_back({(uiGot == (uiSum & 0xFFFFu) ? "" : "BAD ") + strHex, m_iBaud, lNowMs});
        m_strFrame.clear();
    }

    void vTakeV1(const std::string& strLine, long lNowMs, std::vector<std::string>& rastrAnswers)
    {
        char acName[32] = {};
        char acPeriod[32] = {};
        int iBaud = 0;
        if (strLine == "log version once") {
            rastrAnswers.push_back("<OK\r\n[COM1] V1 SIM 1.0\r\n");
        } else if (std::sscanf(strLine.c_str(), "COM %d", &iBaud) == 1 && uiSpeedOfBaud(iBaud) != 0) {
            m_iBaud = iBaud;
        } else if (std::sscanf(strLine.c_str(), "LOG %31s ONTIME %31s", acName, acPeriod) == 2) {
            char* pcEnd = nullptr;
            const double dSeconds = std::strtod(acPeriod, &pcEnd);
            if (*pcEnd == '\0' && std::isfinite(dSeconds) && dSeconds > 0.0)
                vSetPeriod(acName, static_cast<int>(std::lround(dSeconds * 1000.0)), lNowMs);
        } else if (std::sscanf(strLine.c_str(), "UNLOG %31s", acName) == 1) {
            vSetPeriod(acName, 0, lNowMs);
        }
    }

    void vTakeJSeries(const std::string& strLine, long lNowMs, std::vector<std::string>& rastrAnswers)
    {
        char acName[32] = {};
        char acRate[32] = {};
        if (strLine == "$JAPP") {
            rastrAnswers.push_back("$>JAPP,WAAS,DIFX\r\n");
        } else if (std::sscanf(strLine.c_str(), "$JASC,%31[^,],%31s", acName, acRate) == 2) {
            const std::string strRate = acRate;
            if (strRate == ".2")
                vSetPeriod(acName, 5000, lNowMs);
            else if (strRate == "0")
                vSetPeriod(acName, 0, lNowMs);
            else if (strRate == "1" || strRate == "5" || strRate == "10" || strRate == "20")
                vSetPeriod(acName, 1000 / std::atoi(acRate), lNowMs);
        }
    }

    void vTakeNovatel(const std::string& strLine, long lNowMs, std::vector<std::string>& rastrAnswers)
    {
        if (strLine == "$PMCAG,004,908*5D") {
            rastrAnswers.push_back(strSentence("PMCAG,908,SIM NOVATEL 1.0"));
            return;
        }
        const size_t uiStar = strLine.rfind('*');
        if (strLine.rfind("$PMCAG,005,0,", 0) != 0 || uiStar == std::string::npos ||
            strLine.substr(uiStar + 1) != NMEAStuff::clChecksumText(strLine))
            return;
        char aac[5][4] = {};
        if (std::sscanf(strLine.c_str(), "$PMCAG,005,0,GGA,%3[0-9],GSA,%3[0-9],GSV,%3[0-9],VTG,%3[0-9],ZDA,%3[0-9]*",
                        aac[0], aac[1], aac[2], aac[3], aac[4]) != 5)
            return;
        const char* const apcNames[] = {"GPGGA", "GPGSA", "GPGSV", "GPVTG", "GPZDA"};
        for (int i = 0; i < 5; ++i) {
            const std::string strCode = aac[i];
            vSetPeriod(apcNames[i], strCode == "000" ? 0 : strCode == "999" ? 200 : 1000, lNowMs);
        }
    }

    void vSetPeriod(const std::string& strLog, int iMs, long lNowMs)
    {
        m_mapPeriods[strLog] = iMs;
        m_mapNextDue[strLog] = iMs > 0 ? (lNowMs / iMs + 1) * iMs : 0;
    }

    const EFamily m_eFamily;
    int m_iBaud;
    int m_iLineLimit = 0;
    std::string m_strPartial;
    std::string m_strFrame;
    std::vector<SCommand> m_astCommands;
    std::map<std::string, int> m_mapPeriods;  // log name -> period in ms (0 off)
    std::map<std::string, long> m_mapNextDue; // on the caller's clock
};

} // namespace TestSupport
