/*
 * Sets the minimum drive for one side of the valve and runs an untimed test of it. The value list
 * does the stepping and its changes are forwarded as the page's own signal, so no copy of the
 * value is kept here. Start and stop swap two buttons, send the request to the steering provider
 * and then tell the owner. Which button is hidden is the sole record of a running test, so the
 * buttons must change together with the requests.
 */
#include "setup/MinDutyCycleWidget.h"

#include "guikit/GuiHelpers.h"
#include "guikit/NumericListWidget.h"
#include "guikit/OrvanePushButton.h"
#include "notifiers/PowerNotifier.h"
#include "providers/AutoSteerProvider.h"
#include "setup/StepMachine.h"
#include "setup/TimedValveTest.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QVBoxLayout>

#include <cassert>

// Side 0 is left and any other value is right, throughout the class. The list is made first
// because the controls layout places it and vSetTitle writes to it.
CMinDutyCycleWidget::CMinDutyCycleWidget(int iSide, float fValue, float fMinimum, float fMaximum, float fStep,
                                         int iDecimals, QWidget* pclParent)
    : QWidget(pclParent), m_rclProvider(AutoSteerProvider::clAutoSteer()), m_iSide(iSide)
{
    vCreatePickListControl(fValue, fMinimum, fMaximum, fStep, iDecimals);
    vCreateControlsLayout();
    QVBoxLayout* pclOuter = new QVBoxLayout();
    // The stepper keeps margins of its own: the page adds none, so that its
    // title and value fit above the wizard's footer.
    pclOuter->setContentsMargins(0, 0, 0, 0);
    pclOuter->addLayout(m_pclLayout);
    setLayout(pclOuter);
    vSetTitle();
    const bool bOkay = static_cast<bool>(connect(&PowerNotifier::clPowerNotifier(),
                                                 &PowerNotifier::CPowerNotifier::PowerDown, this,
                                                 &CMinDutyCycleWidget::vHandlePowerDown));
    assert(bOkay);
    (void)bOkay;
}

CMinDutyCycleWidget::~CMinDutyCycleWidget()
{
    // A destroyed page gets no hide of its own; nothing is emitted to an owner going away.
    if (bTestRunning())
        ValveTest::vSendStop(m_rclProvider);
}

bool CMinDutyCycleWidget::bTestRunning() const
{
    // isHidden tells whether the button itself was hidden. isVisible would turn false as soon as
    // the page or a parent is hidden, and a test running at that moment would be missed.
    return !m_pclStopButton->isHidden();
}

void CMinDutyCycleWidget::vCreatePickListControl(float fValue, float fMinimum, float fMaximum, float fStep,
                                                 int iDecimals)
{
    m_pclValueList = new CNumericListWidget(fValue, fMinimum, fMaximum, fStep, iDecimals, this);
    const char* pcIcon = m_iSide == 0 ? ":/images/rwk_dc_left.svg" : ":/images/rwk_dc_right.svg";
    m_pclValueList->vSetIcon(WizardSteps::clGetIcon(pcIcon, ValveTest::I_PAGE_ICON));
    m_pclValueList->vSetAutoRepeat(true);
    // Signal to signal: the list's value leaves the page unchanged.
    bool bOkay = static_cast<bool>(
        connect(m_pclValueList, &CNumericListWidget::ValueChanged, this, &CMinDutyCycleWidget::ValueChanged));
    bOkay = bOkay && static_cast<bool>(connect(m_pclValueList, &CNumericListWidget::IconReleased, this,
                                               &CMinDutyCycleWidget::IconReleased));
    assert(bOkay);
    (void)bOkay;
}

void CMinDutyCycleWidget::vCreateControlsLayout()
{
    const QSize clSize = GuiHelpers::clGetScaledSize(ValveTest::I_BUTTON_SIZE);
    m_pclStartButton = new COrvanePushButton(":/images/stoplight_go.svg", clSize, this);
    m_pclStopButton = new COrvanePushButton(":/images/stoplight_stop.svg", clSize, this);
    // This marks "no test running" from the start. An explicit hide also keeps the button out of
    // sight when the page is shown.
    m_pclStopButton->hide();
    QVBoxLayout* pclColumn = new QVBoxLayout();
    pclColumn->addStretch(1);
    pclColumn->addWidget(m_pclStartButton);
    pclColumn->addWidget(m_pclStopButton);
    pclColumn->addStretch(2);
    m_pclLayout = new QHBoxLayout();
    m_pclLayout->addStretch(2);
    m_pclLayout->addLayout(pclColumn, 1);
    m_pclLayout->addWidget(m_pclValueList, 25);
    bool bOkay = static_cast<bool>(
        connect(m_pclStartButton, &QAbstractButton::released, this, &CMinDutyCycleWidget::vStartButtonPressed));
    bOkay = bOkay && static_cast<bool>(connect(m_pclStopButton, &QAbstractButton::released, this,
                                               &CMinDutyCycleWidget::vStopButtonPressed));
    assert(bOkay);
    (void)bOkay;
}

void CMinDutyCycleWidget::vSetTitle()
{
    m_pclValueList->vSetTitle(m_iSide == 0 ? tr("Minimum Duty Cycle Left") : tr("Minimum Duty Cycle Right"));
}

void CMinDutyCycleWidget::vStartButtonPressed()
{
    // The buttons are swapped first, so bTestRunning() is already true while the request is sent
    // and the signal handled.
    m_pclStartButton->hide();
    m_pclStopButton->show();
    // The side picks the test, so left and right pages share the rest of the code.
    ValveTest::vSendStart(m_rclProvider, m_iSide == 0 ? ValveTestMinDutyLeft : ValveTestMinDutyRight);
    emit CalibrationStarted();
}

// Does not check for a running test, so a hide of an idle page also sends a stop and emits
// CalibrationStopped; an owner must accept that signal without a start before it.
void CMinDutyCycleWidget::vStopButtonPressed()
{
    m_pclStartButton->show();
    m_pclStopButton->hide();
    ValveTest::vSendStop(m_rclProvider);
    emit CalibrationStopped();
}

void CMinDutyCycleWidget::vHandlePowerDown(int iStage)
{
    // After the first stop the stop button is hidden again, so a repeated call at this stage sends
    // nothing more.
    if (ValveTest::bIsOutputsOffStage(iStage) && bTestRunning())
        vStopButtonPressed();
}

void CMinDutyCycleWidget::changeEvent(QEvent* pclEvent)
{
    // The title alone is translated text here; the value list keeps its value.
    if (pclEvent->type() == QEvent::LanguageChange)
        vSetTitle();
    QWidget::changeEvent(pclEvent);
}

void CMinDutyCycleWidget::hideEvent(QHideEvent* pclEvent)
{
    // Every hide but the window system's ends the test, running or not.
    if (!pclEvent->spontaneous())
        vStopButtonPressed();
    QWidget::hideEvent(pclEvent);
}
