/*
 * Lets the operator step a percentage within limits and time a steering test beside it. Both
 * stepping buttons end in vStep, which limits, rounds and announces the value, while the test's
 * state lives in m_pclTest and the page's slots drive it. The stop button, hiding and power-down
 * share vStopButtonPressed, so a stop is announced in one place. The test object must exist before
 * the layout is built, as it supplies the column of test controls.
 */
#include "setup/MaxDutyCycleWidget.h"

#include "guikit/DetailDisplayWidget.h"
#include "guikit/GuiHelpers.h"
#include "guikit/OrvanePushButton.h"
#include "setup/StepMachine.h"
#include "setup/TimedValveTest.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cassert>

CMaxDutyCycleWidget::CMaxDutyCycleWidget(float fValue, float fMinimum, float fMaximum, float fStep, int iDecimals,
                                         QWidget* pclParent)
    : QWidget(pclParent), m_fValue(fValue), m_fMinimum(fMinimum), m_fMaximum(fMaximum), m_fStep(fStep),
      m_iDecimals(iDecimals)
{
    // A child of the page, so Qt deletes it with the page.
    m_pclTest = new CTimedValveTest(this, timeval{0, 0});
    vLayoutControls();
    QVBoxLayout* pclOuter = new QVBoxLayout();
    pclOuter->addLayout(m_pclLayout, 4);
    pclOuter->addStretch(1);
    setLayout(pclOuter);
    // Needs the display that vLayoutControls has just created. Row 0 is the title, row 1 the
    // value.
    m_pclDetailDisplay->vSetText(0, tr("Maximum Duty Cycle"));
}

CMaxDutyCycleWidget::~CMaxDutyCycleWidget() = default;

void CMaxDutyCycleWidget::vLayoutControls()
{
    QVBoxLayout* pclTestColumn = m_pclTest->pclCreateColumn();

    const QSize clSize = GuiHelpers::clGetScaledSize(ValveTest::I_BUTTON_SIZE);
    m_pclPlusButton = new COrvanePushButton(":/images/plus.svg", clSize, this);
    m_pclMinusButton = new COrvanePushButton(":/images/minus.svg", clSize, this);
    for (COrvanePushButton* pclButton : {m_pclPlusButton, m_pclMinusButton}) {
        // With auto-repeat a held button emits released again and again, and each one is a step;
        // the sound is off so that holding does not click at every step.
        pclButton->setAutoRepeat(true);
        pclButton->vSetPlaySound(false);
    }
    QVBoxLayout* pclValueColumn = new QVBoxLayout();
    pclValueColumn->addWidget(m_pclPlusButton);
    pclValueColumn->addWidget(m_pclMinusButton);
    QHBoxLayout* pclRow = new QHBoxLayout();
    pclRow->addLayout(pclTestColumn);
    pclRow->addLayout(pclValueColumn);

    m_pclDetailDisplay = new CDetailDisplayWidget(0, this);
    const QSize clIconSize = GuiHelpers::clGetScaledSize(ValveTest::I_PAGE_ICON);
    m_pclDetailDisplay->pclGetButton()->vSetIcon(
        WizardSteps::clGetIcon(":/images/rwk_dc_max.svg", ValveTest::I_PAGE_ICON), clIconSize);

    m_iDecimals = std::max(m_iDecimals, 0);
    // Should the limits be crossed, this order gives m_fMaximum, whereas std::clamp would be
    // undefined.
    m_fValue = std::min(std::max(m_fValue, m_fMinimum), m_fMaximum);
    const QString clText = GuiHelpers::clFloatToString(m_fValue, m_iDecimals);
    // Read back in the language that wrote it, so the value is what is shown.
    m_fValue = GuiHelpers::fDisplayStringToFloat(clText);
    m_pclDetailDisplay->vSetText(1, clText);

    m_pclLayout = new QHBoxLayout();
    m_pclLayout->addStretch(5);
    m_pclLayout->addLayout(pclRow);
    m_pclLayout->addStretch(5);
    m_pclLayout->addWidget(m_pclDetailDisplay, 0, Qt::AlignCenter);
    m_pclLayout->addStretch(2);

    // The test's own buttons are not connected below; that is left to the test object, which needs
    // its column built first.
    m_pclTest->vConnectPage(this);
    bool bOkay = static_cast<bool>(connect(m_pclDetailDisplay, qOverload<>(&CDetailDisplayWidget::ButtonReleased),
                                               this, &CMaxDutyCycleWidget::IconReleased));
    bOkay = bOkay && static_cast<bool>(connect(m_pclPlusButton, &QAbstractButton::released, this,
                                               &CMaxDutyCycleWidget::vPlusButtonPressed));
    bOkay = bOkay && static_cast<bool>(connect(m_pclMinusButton, &QAbstractButton::released, this,
                                               &CMaxDutyCycleWidget::vMinusButtonPressed));
    assert(bOkay);
    (void)bOkay;
}

void CMaxDutyCycleWidget::vPlusButtonPressed()
{
    vStep(m_fStep);
}

void CMaxDutyCycleWidget::vMinusButtonPressed()
{
    vStep(-m_fStep);
}

void CMaxDutyCycleWidget::vStep(float fBy)
{
    const float fOld = m_fValue;
    // Limits before rounding, so the last step may be a short one: with a maximum of 100, a step
    // of 1 from 99.5 gives 100.
    const float fNew = std::min(std::max(fOld + fBy, m_fMinimum), m_fMaximum);
    const QString clText = GuiHelpers::clFloatToString(fNew, m_iDecimals);
    m_fValue = GuiHelpers::fDisplayStringToFloat(clText);
    // Both sides were read back from display text, so an exact comparison works. At a limit
    // nothing is emitted. The same holds for a step too small to show: with 0 decimals, 10 plus
    // 0.4 reads back as 10 and the value stays.
    if (m_fValue != fOld) {
        // m_fValue is already new here, so a slot calling fGetValue gets the announced value.
        emit ValueChanged(m_fValue);
        m_pclDetailDisplay->vSetText(1, clText);
    }
}

void CMaxDutyCycleWidget::vLeftButtonPressed()
{
    // The test is started before the signal, so listeners hear of it after the start request.
    m_pclTest->vStart(ValveTestLeft);
    emit CalibrationStarted();
}

void CMaxDutyCycleWidget::vRightButtonPressed()
{
    m_pclTest->vStart(ValveTestRight);
    emit CalibrationStarted();
}

void CMaxDutyCycleWidget::vStopButtonPressed()
{
    // The signal depends on bStop's result, which lets the hide and power-down paths call this
    // without checking for a running test first.
    if (m_pclTest->bStop())
        emit CalibrationStopped();
}

void CMaxDutyCycleWidget::vUpdateTestTimeLabel()
{
    m_pclTest->vUpdateTestTimeLabel();
}

void CMaxDutyCycleWidget::vHandlePowerDown(int iStage)
{
    if (ValveTest::bIsOutputsOffStage(iStage))
        vStopButtonPressed();
}

void CMaxDutyCycleWidget::changeEvent(QEvent* pclEvent)
{
    // The pointer is null until vLayoutControls has run. The value's text in row 1 is left as it
    // is.
    if (pclEvent->type() == QEvent::LanguageChange && m_pclDetailDisplay != nullptr)
        m_pclDetailDisplay->vSetText(0, tr("Maximum Duty Cycle"));
    QWidget::changeEvent(pclEvent);
}

void CMaxDutyCycleWidget::hideEvent(QHideEvent* pclEvent)
{
    // A spontaneous hide, such as minimising the window, lets the test go on.
    if (!pclEvent->spontaneous())
        vStopButtonPressed();
    QWidget::hideEvent(pclEvent);
}
