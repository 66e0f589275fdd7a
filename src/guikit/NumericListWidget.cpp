/*
 * Steps a number up or down and keeps it equal to its displayed text. Both buttons lead to vStep,
 * which adds the signed increment, clamps, formats and reads the text back as the new value. The
 * starting value takes the same route in vCreateDetailDisplay, so the first step already begins
 * from a displayed number.
 */
#include "guikit/NumericListWidget.h"

#include "guikit/DetailDisplayWidget.h"
#include "guikit/GuiHelpers.h"
#include "guikit/OrvanePushButton.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QVBoxLayout>

#include <cassert>

CNumericListWidget::CNumericListWidget(float fValue, float fMinimum, float fMaximum, float fIncrement,
                                       int iDecimals, QWidget* pclParent)
    : QWidget(pclParent), m_fValue(fValue), m_fMinValue(fMinimum), m_fMaxValue(fMaximum),
      m_fIncrement(fIncrement), m_iDecimals(iDecimals)
{
    // Both helpers must run before the row is assembled, since they create the button layout and
    // the detail display it takes in.
    vCreateButtonLayout();
    vCreateDetailDisplay();
    QHBoxLayout* pclRow = new QHBoxLayout();
    pclRow->addSpacing(GuiHelpers::iGetScreenWidth() / 6);
    pclRow->addLayout(m_pclButtonLayout);
    pclRow->addWidget(m_pclDetailDisplay, 0, Qt::AlignCenter);
    QVBoxLayout* pclOuter = new QVBoxLayout();
    pclOuter->addLayout(pclRow, 4);
    pclOuter->addStretch(1);
    setLayout(pclOuter);
}

CNumericListWidget::~CNumericListWidget() = default;

void CNumericListWidget::vCreateButtonLayout()
{
    const int iSide = GuiHelpers::iScaled(44);
    m_pclPlusButton = new COrvanePushButton(":/images/plus.svg", QSize(iSide, iSide), this);
    m_pclMinusButton = new COrvanePushButton(":/images/minus.svg", QSize(iSide, iSide), this);
    // Without focus, a press on plus or minus leaves the keyboard focus where it was.
    m_pclPlusButton->setFocusPolicy(Qt::NoFocus);
    m_pclMinusButton->setFocusPolicy(Qt::NoFocus);
    m_pclButtonLayout = new QVBoxLayout();
    m_pclButtonLayout->setSpacing(GuiHelpers::iGetScreenHeight() / 20);
    m_pclButtonLayout->addWidget(m_pclPlusButton);
    m_pclButtonLayout->addWidget(m_pclMinusButton);
    m_pclButtonLayout->setAlignment(Qt::AlignCenter);
    bool bOkay = static_cast<bool>(
        connect(m_pclPlusButton, &QAbstractButton::released, this, &CNumericListWidget::vUpPressed));
    bOkay = bOkay && static_cast<bool>(connect(m_pclMinusButton, &QAbstractButton::released, this,
                                               &CNumericListWidget::vDownPressed));
    assert(bOkay);
    (void)bOkay;
}

void CNumericListWidget::vCreateDetailDisplay()
{
    m_pclDetailDisplay = new CDetailDisplayWidget(0, nullptr);
    assert(m_fMaxValue > m_fMinValue);
    assert(m_fIncrement > 0);
    // Must come before the formatting below, which takes this number of decimals.
    if (m_iDecimals < 0)
        m_iDecimals = 0;
    const QString clText = GuiHelpers::clFloatToString(fClamped(m_fValue), m_iDecimals);
    // The start value is replaced by what is shown: 2.34 with one decimal is held as 2.3. No
    // ValueChanged tells of this, so the owner has to read fGetValue.
    m_fValue = GuiHelpers::fDisplayStringToFloat(clText);
    m_pclDetailDisplay->vSetText(1, clText);
    const bool bOkay = static_cast<bool>(connect(m_pclDetailDisplay, qOverload<>(&CDetailDisplayWidget::ButtonReleased),
                                                 this, &CNumericListWidget::IconReleased));
    assert(bOkay);
    (void)bOkay;
}

float CNumericListWidget::fClamped(float fValue) const
{
    // The negated test turns NaN into the minimum; a plain comparison would let it through.
    if (!(fValue > m_fMinValue))
        fValue = m_fMinValue;
    if (!(fValue < m_fMaxValue))
        fValue = m_fMaxValue;
    return fValue;
}

void CNumericListWidget::vSetTitle(const QString& clTitle)
{
    m_pclDetailDisplay->vSetText(0, clTitle);
}

void CNumericListWidget::vSetIcon(const QIcon& clIcon)
{
    m_pclDetailDisplay->pclGetButton()->vSetIcon(clIcon, GuiHelpers::clGetScaledSize(17));
}

void CNumericListWidget::vSetAutoRepeat(bool bAutoRepeat)
{
    for (COrvanePushButton* pclButton : {m_pclPlusButton, m_pclMinusButton}) {
        // With auto-repeat, Qt emits released repeatedly while a button is held, and each one
        // makes a full step through vUpPressed or vDownPressed.
        pclButton->setAutoRepeat(bAutoRepeat);
        if (bAutoRepeat)
            pclButton->vSetPlaySound(false);
    }
}

void CNumericListWidget::vSetAutoRepeatInterval(int iMs)
{
    // This sets the time between repeats; the delay before the first one is a separate Qt property
    // and stays as it is.
    m_pclPlusButton->setAutoRepeatInterval(iMs);
    m_pclMinusButton->setAutoRepeatInterval(iMs);
}

COrvanePushButton* CNumericListWidget::pclGetButton(int iWhich) const
{
    if (iWhich == 0)
        return m_pclPlusButton;
    if (iWhich == 1)
        return m_pclMinusButton;
    return nullptr;
}

void CNumericListWidget::vUpPressed()
{
    vStep(m_fIncrement);
}

void CNumericListWidget::vDownPressed()
{
    vStep(-m_fIncrement);
}

// Reading the value back from the text keeps float errors from adding up over many steps. It also
// means the increment has to be visible at the chosen decimals: 2.0 plus 0.04 with one decimal is
// 2.0 again, and the value never moves.
void CNumericListWidget::vStep(float fBy)
{
    const float fOld = m_fValue;
    // The shown text, read back in the language that wrote it, is the value.
    const QString clText = GuiHelpers::clFloatToString(fClamped(m_fValue + fBy), m_iDecimals);
    const float fNew = GuiHelpers::fDisplayStringToFloat(clText);
    // At 9.8 with a step of 0.5 and a maximum of 10, the first step gives 10 and is announced; the
    // next is clamped to 10 again and ends here.
    if (fNew != fOld) {
        m_fValue = fNew;
        // Receivers already get the new number from fGetValue, while the detail display still
        // shows the old text until the next line.
        emit ValueChanged(m_fValue);
        m_pclDetailDisplay->vSetText(1, clText);
    }
}
