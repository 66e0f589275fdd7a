/*
 * Queries the port for one receiver family after another and remembers the outcome, so that later
 * calls answer without touching the port. pclCreateConfigurer goes by the remembered family, so
 * eDetect has to run before it; otherwise the generic configurer is made. The V1 probe leaves the
 * port at the baud rate that answered, and puts the old rate back when none did, so the later
 * probes run at the caller's rate.
 */
#include "devices/GPSDetector.h"

#include "core/ComPort.h"
#include "core/Shims.h"
#include "core/TimeStuff.h"
#include "devices/AutonomousGeneric.h"
#include "devices/AutonomousJSeries.h"
#include "devices/AutonomousNovatel.h"
#include "devices/AutonomousV1.h"

#include <cstring>

namespace {

constexpr unsigned long I_LINE_BYTES = 200;
constexpr long I_LINE_TIMEOUT_MS = 200;
constexpr int I_V1_WINDOW_MS = 300;
constexpr Shims::DWORD I_JSERIES_WINDOW_MS = 3000;
constexpr int I_NOVATEL_WINDOW_MS = 300;
constexpr int AI_V1_BAUDS[] = {9600, 19200};

const char* const PC_JSERIES_ANSWER = "$>JAPP";

// A read that shows the port itself failed (closed, unplugged): nothing more
// will come within the window.
bool bPortFailed(int iRC)
{
    return iRC == CComPort::I_RES_NOT_OPEN || iRC == CComPort::I_RES_READ_FAILED;
}

bool bStartsWith(const std::string& str, const char* pcPrefix)
{
    // compare clamps to the string's length, so a line shorter than the prefix is simply unequal.
    return str.compare(0, std::strlen(pcPrefix), pcPrefix) == 0;
}

} // namespace

CGPSDetector::CGPSDetector(CComPort& rclPort) : m_rclPort(rclPort), m_eType(Uninitialized) {}

const char* CGPSDetector::pcTypeName(EGPSType eType)
{
    switch (eType) {
    case Novatel:
        return "Novatel";
    case JSeries:
        return "JSeries";
    case V1:
        return "V1";
    case Other:
        return "Other";
    case Unknown:
        return "Unknown";
    case Uninitialized:
        return "Uninitialized";
    }
    return "BogusGPSType";
}

EReceiverType CGPSDetector::eDriverReceiverType(EGPSType eType)
{
    switch (eType) {
    case Novatel:
        return I_RECEIVER_NOVATEL;
    case JSeries:
        return I_RECEIVER_JSERIES;
    case V1:
        return I_RECEIVER_V1;
    case Other:
        return I_RECEIVER_OTHER;
    case Unknown:
        return I_RECEIVER_UNKNOWN;
    case Uninitialized:
        return I_RECEIVER_UNINITIALISED;
    }
    return I_RECEIVER_UNKNOWN;
}

CGPSDetector::EGPSType CGPSDetector::eDetect(bool bForce)
{
    if (m_eType != Uninitialized && !bForce)
        return m_eType;
    // Set before probing, so a silent receiver is remembered as Unknown too and is not probed
    // again unless forced.
    m_eType = Unknown;
    if (bProbeV1())
        m_eType = V1;
    else if (bProbeJSeries())
        m_eType = JSeries;
    else if (bProbeNovatel())
        m_eType = Novatel;
    return m_eType;
}

CGPSConfigurer* CGPSDetector::pclCreateConfigurer()
{
    switch (m_eType) {
    case Novatel:
        return new CAutonomousNovatel(m_rclPort);
    case JSeries:
        return new CAutonomousJSeries(m_rclPort);
    case V1:
        return new CAutonomousV1(m_rclPort);
    default:
        return new CAutonomousGeneric();
    }
}

int CGPSDetector::iReadLine(std::string* pstrLine)
{
    char acLine[I_LINE_BYTES + 1] = {};
    unsigned long ulRead = 0;
    const int iRC = m_rclPort.iReadTermString(acLine, '\n', I_LINE_BYTES, &ulRead, I_LINE_TIMEOUT_MS);
    // The text is handed over whatever the result code, so a caller can use the bytes of an
    // unfinished line. The clamp keeps the copy inside the buffer.
    pstrLine->assign(acLine, ulRead < I_LINE_BYTES ? ulRead : I_LINE_BYTES);
    return iRC;
}

bool CGPSDetector::bWrite(const char* pcText)
{
    unsigned long ulWritten = 0;
    return m_rclPort.iWriteString(pcText, &ulWritten) == CComPort::I_RES_SUCCESS;
}

bool CGPSDetector::bProbeV1()
{
    const int iOldBaud = m_rclPort.iGetBaudRate();
    // Two rates, two tries each, 300 ms a try: a silent port costs about 1.2 s here.
    for (const int iBaud : AI_V1_BAUDS) {
        m_rclPort.iSetBaudRate(iBaud);
        for (int iTry = 0; iTry < 2; ++iTry)
            if (bProbeV1Once())
                return true;
    }
    m_rclPort.iSetBaudRate(iOldBaud);
    return false;
}

bool CGPSDetector::bProbeV1Once()
{
    // Drops bytes left from the other rate or an earlier try, so that only a fresh answer can
    // match.
    m_rclPort.iFlushRXBuffer();
    return bWrite("log version once\r\n") && bListenForLine("<OK", I_V1_WINDOW_MS);
}

bool CGPSDetector::bListenForLine(const char* pcStart, int iWindowMs)
{
    const TimeStuff::CStopWatch clSinceWrite;
    // The window is checked only between reads, so a read begun at 299 ms can stretch it to about
    // 500 ms.
    while (clSinceWrite.iMilliseconds() < iWindowMs) {
        std::string strLine;
        const int iRC = iReadLine(&strLine);
        if (iRC == CComPort::I_RES_SUCCESS && strLine.size() >= 2 && bStartsWith(strLine, pcStart))
            return true;
        if (bPortFailed(iRC))
            return false;
    }
    return false;
}

// The answer is looked for in the stream of bytes, so it may arrive split
// over several reads. A byte that breaks the match starts it again (at its
// second character when that byte is "$").
bool CGPSDetector::bProbeJSeries()
{
    m_rclPort.iFlushRXBuffer();
    if (!bWrite("$JAPP\r\n"))
        return false;
    const size_t uiAnswerLength = std::strlen(PC_JSERIES_ANSWER);
    size_t uiMatched = 0;
    const Shims::DWORD dwStart = Shims::GetTickCount();
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFF00 to 0x100
    // gives 512 ms.
    while (Shims::GetTickCount() - dwStart < I_JSERIES_WINDOW_MS) {
        std::string strLine;
        const int iRC = iReadLine(&strLine);
        for (const char c : strLine) {
            // For "$$>JAPP" the second "$" breaks the match but counts as a new first character,
            // so the answer is still found. An echo of the command fails at "J", where ">" is due.
            // The index stays in range because a full match returns at once.
            if (c == PC_JSERIES_ANSWER[uiMatched])
                ++uiMatched;
            else
                uiMatched = c == '$' ? 1 : 0;
            if (uiMatched == uiAnswerLength)
                return true;
        }
        if (bPortFailed(iRC))
            return false;
    }
    return false;
}

bool CGPSDetector::bProbeNovatel()
{
    return bWrite("$PMCAG,004,908*5D\r\n") && bListenForLine("$PMCAG,908", I_NOVATEL_WINDOW_MS);
}
