/*
 * Joins a keypad and a detail display into one page and carries signals between them. A released
 * key is handled inside the keypad, which then reports the number, passed on as ValueChanged, the
 * range state, which sets or clears the error look, and the text, written to the detail line with
 * its unit. The keypad owns the number and its text; this widget holds the unit texts and its own
 * copy of the unit flag, which must agree with the keypad's.
 */
#include "guikit/NumericEntryWidget.h"

#include "guikit/DetailDisplayWidget.h"
#include "guikit/GuiHelpers.h"
#include "guikit/NumericKeypadWidget.h"
#include "guikit/OrvanePushButton.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cassert>

CNumericEntryWidget::CNumericEntryWidget(float fInitialValue, float fMinimum, float fMaximum, int iDecimals,
                                         double dMetricFactor, double dOtherFactor, bool bUseMetric,
                                         QWidget* pclParent)
    : QWidget(pclParent), m_bUseMetric(bUseMetric)
{
    vCreateKeypadWidget(fInitialValue, fMinimum, fMaximum, iDecimals, dMetricFactor, dOtherFactor, bUseMetric);
    vCreateDetailDisplayWidget();

    QHBoxLayout* pclRow = new QHBoxLayout();
    pclRow->addSpacing(GuiHelpers::clGetScaledSize(2).width() / 6);
    // Stretch 6 against 1 + 1 + 1 gives the keypad about two thirds of the row beside the fixed
    // spacing.
    pclRow->addWidget(m_pclKeypad, 6);
    pclRow->addStretch(1);
    pclRow->addWidget(m_pclDetailDisplay, 1, Qt::AlignCenter);
    pclRow->addStretch(1);
    QVBoxLayout* pclOuter = new QVBoxLayout();
    pclOuter->addLayout(pclRow, 4);
    pclOuter->addStretch(1);
    setLayout(pclOuter);

    // The keypad set its first text inside its own constructor, before the signals were connected,
    // so it is fetched here. The unit stays empty until vSetUnitText.
    vRefreshValueText();
}

CNumericEntryWidget::~CNumericEntryWidget() = default;

void CNumericEntryWidget::vCreateKeypadWidget(float fInitialValue, float fMinimum, float fMaximum, int iDecimals,
                                              double dMetricFactor, double dOtherFactor, bool bUseMetric)
{
    m_pclKeypad = new CNumericKeypadWidget(fInitialValue, fMinimum, fMaximum, iDecimals, dMetricFactor, dOtherFactor,
                                           bUseMetric, nullptr);
    // The connects stand outside the assert because a build with NDEBUG drops the assert's
    // argument, and the connections would go with it.
    bool bOkay = static_cast<bool>(connect(m_pclKeypad, &CNumericKeypadWidget::NumericValueChanged, this,
                                           &CNumericEntryWidget::ValueChanged));
    bOkay = bOkay && static_cast<bool>(connect(m_pclKeypad, &CNumericKeypadWidget::DisplayValueChanged, this,
                                               qOverload<QString>(&CNumericEntryWidget::vSetValue)));
    bOkay = bOkay && static_cast<bool>(connect(m_pclKeypad, &CNumericKeypadWidget::OutOfValidRange, this,
                                               &CNumericEntryWidget::vOutOfValidRange));
    bOkay = bOkay && static_cast<bool>(
                         connect(m_pclKeypad, &CNumericKeypadWidget::InValidRange, this, &CNumericEntryWidget::vInValidRange));
    assert(bOkay);
    (void)bOkay;
}

void CNumericEntryWidget::vCreateDetailDisplayWidget()
{
    m_pclDetailDisplay = new CDetailDisplayWidget(0, this);
    m_pclDetailDisplay->pclGetButton()->setIconSize(GuiHelpers::clGetScaledSize(17));
    const bool bOkay = static_cast<bool>(connect(m_pclDetailDisplay, qOverload<>(&CDetailDisplayWidget::ButtonReleased),
                                                 this, &CNumericEntryWidget::IconReleased));
    assert(bOkay);
    (void)bOkay;
}

void CNumericEntryWidget::vSetTitle(const QString& clTitle)
{
    m_pclDetailDisplay->vSetText(0, clTitle);
}

void CNumericEntryWidget::vSetIcon(const QIcon& clIcon)
{
    m_pclDetailDisplay->pclGetButton()->setIcon(clIcon);
}

void CNumericEntryWidget::vSetUnitText(int iWhich, const QString& clText)
{
    if (iWhich == 0)
        m_clMetricUnit = clText;
    else if (iWhich == 1)
        m_clOtherUnit = clText;
    vRefreshValueText();
}

void CNumericEntryWidget::vSetUseMetric(bool bUseMetric)
{
    // The flag changes first: the keypad may emit DisplayValueChanged from inside the call below,
    // and vSetValue then picks the unit text by this flag.
    m_bUseMetric = bUseMetric;
    m_pclKeypad->vSetUseMetric(bUseMetric);
}

void CNumericEntryWidget::vSetValue(float fValue)
{
    // The keypad clamps, so 120 with a maximum of 100 comes back as ValueChanged(100), even if 100
    // was already set.
    m_pclKeypad->vSetValue(fValue);
}

void CNumericEntryWidget::vSetMinimum(float fMinimum)
{
    // A value below the new minimum is raised to it by the keypad and comes back as ValueChanged.
    m_pclKeypad->vSetMinimum(fMinimum);
}

// Pulls the text from the keypad where no DisplayValueChanged can be relied on: at construction,
// for a new unit text and on a language change.
void CNumericEntryWidget::vRefreshValueText()
{
    m_pclDetailDisplay->vSetText(1, m_pclKeypad->clGetDisplayText() + QLatin1Char(' ') + clUnitText());
}

void CNumericEntryWidget::vSetValue(QString clText)
{
    m_pclDetailDisplay->vSetText(1, clText + QLatin1Char(' ') + clUnitText());
}

void CNumericEntryWidget::vOutOfValidRange(float, float)
{
    // The keypad reports the range state before the text, so the error look is already set when
    // the new text arrives.
    m_pclDetailDisplay->vSetErrorState(true);
}

void CNumericEntryWidget::vInValidRange()
{
    m_pclDetailDisplay->vSetErrorState(false);
}

void CNumericEntryWidget::changeEvent(QEvent* pclEvent)
{
    if (pclEvent->type() == QEvent::LanguageChange)
        vRefreshValueText();
    else
        QWidget::changeEvent(pclEvent);
}
