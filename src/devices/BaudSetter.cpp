/*
 * Watches the receiver port for silence and framing errors and steps through a fixed list of
 * speeds. vGotData notes each valid record; vHandleAutoBaud ages the errors, judges both signs and
 * calls vTryNextBaud, which refuses while the last change is too recent. The error count is the
 * driver's running counter less a stored baseline, so forgiving or resetting errors moves only the
 * baseline.
 */
#include "devices/BaudSetter.h"

#include "core/TimeStuff.h"

namespace SerialPortStuff {

namespace {

constexpr double D_NO_DATA_SECONDS = 3.0;
constexpr double D_AGING_SECONDS = 1.0;
constexpr double D_CHANGE_DELAY_SECONDS = 1.8;

// Now on the monotonic clock, in seconds: the console sets the wall clock
// from GPS time, and a step of it must not look like a silent receiver.
double dNow() { return static_cast<double>(TimeStuff::llMonotonicMicroseconds()) / 1.0e6; }

} // namespace

const speed_t CBaudSetter::m_aiBaudChoices[CBaudSetter::m_iBaudChoicesCount] = {B19200, B38400, B57600,
                                                                                 B115200, B4800, B9600};

// The three times start at now, so a new setter gives the first record its full 3 s. m_iFd must
// stay declared before the baseline, whose initialiser reads the port's counters.
CBaudSetter::CBaudSetter(int iFd, speed_t uiStartSpeed, KSFamily::CDeviceNode* pclControl, int iDupFd)
    : m_iFd(iFd)
    , m_pclControl(pclControl)
    , m_iDupFd(iDupFd)
    , m_iFrameErrorThreshold(4)
    , m_iBaudIndex(0)
    , m_dLastData(dNow())
    , m_dLastAging(m_dLastData)
    , m_dLastChange(m_dLastData)
    , m_iFrameErrorBaseline(iReadFrameErrors())
{
    for (int i = 0; i < m_iBaudChoicesCount; ++i)
        if (m_aiBaudChoices[i] == uiStartSpeed)
            m_iBaudIndex = i;
    bSetBaud(m_iFd, m_aiBaudChoices[m_iBaudIndex], m_pclControl, m_iDupFd);
    vResetFrameErrorCount();
}

int CBaudSetter::iReadFrameErrors() const { return pfnGetCounters(m_iFd).frame; }

void CBaudSetter::vGotData()
{
    m_dLastData = dNow();
    vResetFrameErrorCount();
}

void CBaudSetter::vResetFrameErrorCount() { m_iFrameErrorBaseline = iReadFrameErrors(); }

int CBaudSetter::iFrameErrorCount() const { return iReadFrameErrors() - m_iFrameErrorBaseline; }

void CBaudSetter::vAgeFrameErrorCount()
{
    // The test keeps forgiveness from pushing the count below 0, which would hide later errors.
    if (iFrameErrorCount() > 0)
        ++m_iFrameErrorBaseline;
}

double CBaudSetter::dDelayBetweenChanges() const
{
    const speed_t uiSpeed = m_aiBaudChoices[m_iBaudIndex];
    // speed_t values are codes, not bits per second; on Linux they form two blocks with a gap,
    // hence two ranges. All six listed speeds fall inside them.
    const bool bPaced = (uiSpeed >= B4800 && uiSpeed <= B38400) || (uiSpeed >= B57600 && uiSpeed <= B230400);
    return bPaced ? D_CHANGE_DELAY_SECONDS : 0.0;
}

void CBaudSetter::vTryNextBaud()
{
    const double dAt = dNow();
    // A refusal leaves m_dLastChange alone, so a later check can try again.
    if (dAt - m_dLastChange < dDelayBetweenChanges())
        return;
    ::tcflush(m_iFd, TCIOFLUSH);
    m_iBaudIndex = (m_iBaudIndex + 1) % m_iBaudChoicesCount;
    bSetBaud(m_iFd, m_aiBaudChoices[m_iBaudIndex], m_pclControl, m_iDupFd);
    // Bytes that arrived at the old speed are garbage at the new one.
    ::tcflush(m_iFd, TCIOFLUSH);
    vResetFrameErrorCount();
    m_dLastChange = dAt;
}

void CBaudSetter::vHandleAutoBaud()
{
    const double dAt = dNow();
    const bool bNoData = dAt - m_dLastData > D_NO_DATA_SECONDS;
    // Ageing comes before the test below: 5 outstanding errors drop to 4 and cause no change, 6
    // drop to 5 and do.
    if (dAt - m_dLastAging > D_AGING_SECONDS) {
        vAgeFrameErrorCount();
        m_dLastAging = dAt;
    }
    if (bNoData || iFrameErrorCount() > m_iFrameErrorThreshold)
        vTryNextBaud();
}

void CBaudSetter::vSetReceiverPort(int iFd)
{
    m_iFd = iFd;
    if (m_iFd >= 0)
        bSetBaud(m_iFd, m_aiBaudChoices[m_iBaudIndex], m_pclControl, m_iDupFd);
    vResetFrameErrorCount();
}

} // namespace SerialPortStuff
