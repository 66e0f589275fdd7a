/*
 * Runs a timed left or right valve test for a page and shows how long it has been going. vStart
 * sends the test state, notes the time and starts a repeating countdown; each expiry refreshes the
 * label until bStop sends the stop. The countdown being active is the sole record that a test
 * runs, and bStop, the destructor and the label format all depend on it.
 */
#include "setup/TimedValveTest.h"

#include "core/TimeStuff.h"
#include "guikit/Countdown.h"
#include "guikit/GuiHelpers.h"
#include "guikit/OrvanePushButton.h"
#include "notifiers/PowerNotifier.h"
#include "providers/AutoSteerProvider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cassert>
#include <cmath>

namespace ValveTest {

void vSendStart(AutoSteerProvider::CAutoSteerProvider& rclProvider, EValveTestStates eState)
{
    rclProvider.m_clSkarden.vSetValveTest(eState);
}

void vSendStop(AutoSteerProvider::CAutoSteerProvider& rclProvider)
{
    rclProvider.vSendValveTest(ValveTestStop);
}

bool bIsOutputsOffStage(int iStage)
{
    // An exact match, so earlier and later stages both give false.
    return iStage == PowerNotifier::CPowerNotifier::I_FIRST_STAGE;
}

} // namespace ValveTest

CTimedValveTest::CTimedValveTest(QWidget* pclPage, const timeval& stTestStart)
    : QObject(pclPage), m_rclProvider(AutoSteerProvider::clAutoSteer()), m_stTestStart(stTestStart)
{
    const QSize clSize = GuiHelpers::clGetScaledSize(ValveTest::I_BUTTON_SIZE);
    m_pclLeftButton = new COrvanePushButton(":/images/arrow_left_red.svg", clSize, pclPage);
    m_pclStopButton = new COrvanePushButton(":/images/stoplight_stop.svg", clSize, pclPage);
    m_pclRightButton = new COrvanePushButton(":/images/arrow_right_green.svg", clSize, pclPage);
    m_pclStopButton->setEnabled(false);
    m_pclTimeLabel = new QLabel(QStringLiteral("0") + tr(" s", "abbr for seconds"), pclPage);
    m_pclTestTimer = new CCountdown(this);
    m_pclTestTimer->vSetSingleShot(false);
    m_pclTestTimer->vSetInterval(I_REFRESH_MS);
    const bool bOkay = static_cast<bool>(
        connect(m_pclTestTimer, &CCountdown::Expired, this, &CTimedValveTest::vUpdateTestTimeLabel));
    assert(bOkay);
    (void)bOkay;
}

CTimedValveTest::~CTimedValveTest()
{
    // The countdown is a child of this object and is deleted only after this body, so it can still
    // be asked. Sending just the stop touches no button or label; those belong to the page.
    if (bRunning())
        ValveTest::vSendStop(m_rclProvider);
}

// The returned column has no parent yet; the page must add it to its own layout, which then owns
// it.
QVBoxLayout* CTimedValveTest::pclCreateColumn()
{
    QHBoxLayout* pclButtons = new QHBoxLayout();
    pclButtons->addWidget(m_pclLeftButton);
    pclButtons->addWidget(m_pclStopButton);
    pclButtons->addWidget(m_pclRightButton);
    pclButtons->setAlignment(Qt::AlignCenter);
    QHBoxLayout* pclLabelRow = new QHBoxLayout();
    pclLabelRow->addWidget(m_pclTimeLabel);
    pclLabelRow->setAlignment(Qt::AlignCenter);
    QVBoxLayout* pclColumn = new QVBoxLayout();
    pclColumn->addLayout(pclButtons);
    pclColumn->addLayout(pclLabelRow);
    pclColumn->setAlignment(Qt::AlignCenter);
    return pclColumn;
}

void CTimedValveTest::vStart(EValveTestStates eState)
{
    m_pclLeftButton->setEnabled(false);
    m_pclRightButton->setEnabled(false);
    m_pclStopButton->setEnabled(true);
    ValveTest::vSendStart(m_rclProvider, eState);
    m_stTestStart = TimeStuff::rstCurrentTime();
    // Must not be left out: without an active countdown bStop and the destructor would send no
    // stop.
    m_pclTestTimer->vStart();
}

bool CTimedValveTest::bStop()
{
    if (!bRunning())
        return false;
    m_pclLeftButton->setEnabled(true);
    m_pclRightButton->setEnabled(true);
    m_pclStopButton->setEnabled(false);
    ValveTest::vSendStop(m_rclProvider);
    // Stopped before the label update, so that bRunning is false there and the final time gets its
    // decimal.
    m_pclTestTimer->vStop();
    vUpdateTestTimeLabel();
    return true;
}

bool CTimedValveTest::bRunning() const
{
    return m_pclTestTimer->bIsActive();
}

void CTimedValveTest::vUpdateTestTimeLabel()
{
    using TimeStuff::operator-;
    // timeval is a global type, so the using declaration is needed for this subtraction to find
    // the operator in TimeStuff.
    double dElapsed = TimeStuff::rstCurrentTime() - m_stTestStart;
    int iDecimals = 1;
    if (bRunning()) {
        // Formatting with no decimals would round, showing 3 at 2.7 s; cutting off first shows 2.
        // Once stopped, 7.46 s appears as 7.5.
        dElapsed = std::trunc(dElapsed);
        iDecimals = 0;
    }
    // Not localised: the seconds always carry a point.
    m_pclTimeLabel->setText(QStringLiteral("%1").arg(dElapsed, 0, 'f', iDecimals) + tr(" s", "abbr for seconds"));
}
