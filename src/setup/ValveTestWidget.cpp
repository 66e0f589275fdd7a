/*
 * Lets the operator drive the steering valve left or right and shows the running direction. The
 * buttons, time label and timing belong to CTimedValveTest, which this page lays out and calls;
 * the page adds the detail display and reports start and stop through its signals. The stop
 * button's slot also serves hiding and power-down, so every stop made here takes the same path.
 */
#include "setup/ValveTestWidget.h"

#include "core/TimeStuff.h"
#include "guikit/DetailDisplayWidget.h"
#include "guikit/GuiHelpers.h"
#include "guikit/OrvanePushButton.h"
#include "setup/StepMachine.h"
#include "setup/TimedValveTest.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QVBoxLayout>

#include <cassert>

CValveTestWidget::CValveTestWidget(QWidget* pclParent) : QWidget(pclParent)
{
    // Must exist before vLayoutControls, which takes the button column from it and connects it to
    // the page.
    m_pclTest = new CTimedValveTest(this, TimeStuff::rstCurrentTime());
    vLayoutControls();
    QVBoxLayout* pclOuter = new QVBoxLayout();
    pclOuter->addLayout(m_pclLayout, 4);
    pclOuter->addStretch(1);
    setLayout(pclOuter);
    m_pclDetailDisplay->vSetText(0, tr("Valve Test"));
}

CValveTestWidget::~CValveTestWidget() = default;

void CValveTestWidget::vLayoutControls()
{
    QVBoxLayout* pclTestColumn = m_pclTest->pclCreateColumn();
    m_pclDetailDisplay = new CDetailDisplayWidget(0, this);
    const QSize clIconSize = GuiHelpers::clGetScaledSize(ValveTest::I_PAGE_ICON);
    m_pclDetailDisplay->pclGetButton()->vSetIcon(
        WizardSteps::clGetIcon(":/images/valve_test_off.svg", ValveTest::I_PAGE_ICON), clIconSize);

    m_pclLayout = new QHBoxLayout();
    m_pclLayout->addStretch(5);
    m_pclLayout->addLayout(pclTestColumn);
    m_pclLayout->addStretch(5);
    m_pclLayout->addWidget(m_pclDetailDisplay, 0, Qt::AlignCenter);
    m_pclLayout->addStretch(2);

    m_pclTest->vConnectPage(this);
    bool bOkay = static_cast<bool>(connect(m_pclDetailDisplay, qOverload<>(&CDetailDisplayWidget::ButtonReleased),
                                               this, &CValveTestWidget::IconReleased));
    assert(bOkay);
    (void)bOkay;
}

void CValveTestWidget::vShowDirection(const char* pcIcon, const QString& clText)
{
    m_pclDetailDisplay->pclGetButton()->vSetIcon(WizardSteps::clGetIcon(pcIcon, ValveTest::I_PAGE_ICON),
                                                 GuiHelpers::clGetScaledSize(ValveTest::I_PAGE_ICON));
    m_pclDetailDisplay->vSetText(1, clText);
}

// A press starts the test before the display and the signal follow. Nothing here requires a stop
// between left and right, so CalibrationStarted can come twice before one CalibrationStopped.
void CValveTestWidget::vLeftButtonPressed()
{
    m_pclTest->vStart(ValveTestLeft);
    vShowDirection(":/images/valve_test_left.svg", tr("Left"));
    emit CalibrationStarted();
}

void CValveTestWidget::vRightButtonPressed()
{
    m_pclTest->vStart(ValveTestRight);
    vShowDirection(":/images/valve_test_right.svg", tr("Right"));
    emit CalibrationStarted();
}

void CValveTestWidget::vStopButtonPressed()
{
    // When bStop returns false, the display stays as it is and CalibrationStopped is not emitted,
    // so hideEvent and vHandlePowerDown can call this without first asking whether a test runs.
    if (!m_pclTest->bStop())
        return;
    vShowDirection(":/images/valve_test_off.svg", tr("Off"));
    emit CalibrationStopped();
}

void CValveTestWidget::vUpdateTestTimeLabel()
{
    m_pclTest->vUpdateTestTimeLabel();
}

void CValveTestWidget::vHandlePowerDown(int iStage)
{
    if (ValveTest::bIsOutputsOffStage(iStage))
        vStopButtonPressed();
}

void CValveTestWidget::changeEvent(QEvent* pclEvent)
{
    // The display is null until vLayoutControls has run, and an event may arrive before that.
    if (pclEvent->type() == QEvent::LanguageChange && m_pclDetailDisplay != nullptr)
        m_pclDetailDisplay->vSetText(0, tr("Valve Test"));
    QWidget::changeEvent(pclEvent);
}

void CValveTestWidget::hideEvent(QHideEvent* pclEvent)
{
    // A spontaneous hide comes from the window system, as when the window is minimised, and leaves
    // the test running.
    if (!pclEvent->spontaneous())
        vStopButtonPressed();
    QWidget::hideEvent(pclEvent);
}
