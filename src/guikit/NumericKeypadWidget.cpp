/*
 * Keeps a number in base units and its text in display units in step, from two directions.
 * vSetValue starts from a number, clamps it and formats the text; vButtonReleased starts from the
 * text, edits it by one key and converts it back to a number that may lie outside the range. The
 * digit counters limit what can be typed and must follow the text. vTrackNumericValue remembers
 * the last announced number, and showEvent restores it, so an unfinished or out-of-range entry
 * does not survive a new show.
 */
#include "guikit/NumericKeypadWidget.h"

#include "guikit/GuiHelpers.h"
#include "guikit/OrvanePushButton.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLocale>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cassert>
#include <cmath>

namespace {

// Digits before the point of a displayed value: exactly, by counting (the
// logarithm is inexact at powers of ten: 1000 must give 4). Below 1: 0.
int iWholeDigitsOf(double dValue)
{
    // The negated test also sends NaN to 0, as it does negative values.
    if (!(dValue >= 1.0))
        return 0;
    int iDigits = 0;
    // 1234.5 runs through 1234, 123, 12 and 1, which gives 4.
    for (double d = std::trunc(dValue); d >= 1.0; d = std::trunc(d / 10.0))
        ++iDigits;
    return iDigits;
}

// Key grid: row by row from the top left.
constexpr int AI_GRID[4][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}, {CNumericKeypadWidget::I_KEY_CLEAR, 0, CNumericKeypadWidget::I_KEY_POINT}};

QChar clDecimalPoint()
{
    return QLocale().decimalPoint();
}

} // namespace

CNumericKeypadWidget::CNumericKeypadWidget(float fInitialValue, float fMinimum, float fMaximum, int iDecimals,
                                           double dMetricFactor, double dOtherFactor, bool bUseMetric,
                                           QWidget* pclParent)
    : QWidget(pclParent, Qt::WindowFlags()), m_fMinValue(fMinimum), m_fMaxValue(fMaximum), m_iDecimals(iDecimals),
      m_dMetricFactor(dMetricFactor), m_dOtherFactor(dOtherFactor), m_bUseMetric(bUseMetric)
{
    // This must be connected before the vSetValue below: its signal fills m_fTrackedValue, which
    // would otherwise stay 0 and replace the initial value on the first show.
    const bool bOkay = static_cast<bool>(
        connect(this, &CNumericKeypadWidget::NumericValueChanged, this, &CNumericKeypadWidget::vTrackNumericValue));
    assert(bOkay);
    (void)bOkay;
    assert(m_fMinValue < m_fMaxValue);
    assert(fInitialValue <= m_fMaxValue);
    assert(fInitialValue >= m_fMinValue);
    vSetValue(fInitialValue);
    vCreateButtonLayout();
    m_pclLayout = new QVBoxLayout();
    m_pclLayout->addLayout(m_pclGrid);
    setLayout(m_pclLayout);
}

CNumericKeypadWidget::~CNumericKeypadWidget() = default;

void CNumericKeypadWidget::vCreateButtonLayout()
{
    // The keys are appended in id order because the grid table and pclGetButton use the id as the
    // list index.
    for (int iId = 0; iId < I_KEYS; ++iId) {
        COrvanePushButton* pclKey = new COrvanePushButton(iId, clGetButtonText(iId), this);
        pclKey->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        m_aclKeys.append(pclKey);
    }
    m_pclGrid = new QGridLayout();
    m_pclGrid->setContentsMargins(0, 0, 0, 0);
    m_pclGrid->setSpacing(GuiHelpers::iGetScreenWidth() / 160);
    for (int iRow = 0; iRow < 4; ++iRow) {
        for (int iColumn = 0; iColumn < 3; ++iColumn)
            m_pclGrid->addWidget(m_aclKeys[AI_GRID[iRow][iColumn]], iRow, iColumn);
        m_pclGrid->setRowStretch(iRow, 1);
    }
    for (int iColumn = 0; iColumn < 3; ++iColumn)
        m_pclGrid->setColumnStretch(iColumn, 1);
    bool bOkay = true;
    for (COrvanePushButton* pclKey : m_aclKeys)
        bOkay = bOkay && static_cast<bool>(connect(pclKey, &CIdPushButton::Released, this,
                                                   &CNumericKeypadWidget::vButtonReleased));
    assert(bOkay);
    (void)bOkay;
}

QString CNumericKeypadWidget::clGetButtonText(int iId)
{
    // QT_TR_NOOP only marks the digits for translation; tr looks them up at each call, so
    // vRetranslateButtons gets the captions of the current language.
    static const char* const s_apcDigits[] = {QT_TR_NOOP("0"), QT_TR_NOOP("1"), QT_TR_NOOP("2"), QT_TR_NOOP("3"),
                                              QT_TR_NOOP("4"), QT_TR_NOOP("5"), QT_TR_NOOP("6"), QT_TR_NOOP("7"),
                                              QT_TR_NOOP("8"), QT_TR_NOOP("9")};
    if (iId >= 0 && iId <= 9)
        return tr(s_apcDigits[iId]);
    if (iId == I_KEY_CLEAR)
        return tr("C", "single letter abbreviation for CLEAR that shows up on a keypad button");
    if (iId == I_KEY_POINT)
        return QString(clDecimalPoint());
    return QString();
}

void CNumericKeypadWidget::vRetranslateButtons()
{
    for (COrvanePushButton* pclKey : m_aclKeys)
        pclKey->setText(clGetButtonText(pclKey->iGetId()));
}

double CNumericKeypadWidget::dGetDisplayFactor() const
{
    return m_bUseMetric ? m_dMetricFactor : m_dOtherFactor;
}

void CNumericKeypadWidget::vSetValue(float fValue)
{
    // The digit limit covers both unit systems, whichever is in use: a maximum of 400 with factors
    // 1.0 and 3.280839895 gives 1312.3, so four whole digits.
    const double dLargest = std::max(static_cast<double>(m_fMaxValue) * m_dMetricFactor,
                                     static_cast<double>(m_fMaxValue) * m_dOtherFactor);
    m_iLargestWholeDigits = iWholeDigitsOf(static_cast<float>(dLargest));
    if (m_iDecimals < 0)
        m_iDecimals = 0;
    // Written as a negated test so that NaN becomes the minimum instead of passing through both
    // limits.
    if (!(fValue > m_fMinValue))
        fValue = m_fMinValue;
    if (!(fValue < m_fMaxValue))
        fValue = m_fMaxValue;
    m_fValue = fValue;
    // Counted on the displayed number, narrowed to float as in vUpdateDisplay, so that the count
    // fits the text.
    m_iWholeDigits = iWholeDigitsOf(static_cast<float>(static_cast<double>(fValue) * dGetDisplayFactor()));
    m_iFractionDigits = m_iDecimals;
    // Sent even for an unchanged value, and before vUpdateDisplay, which keeps the order value,
    // range state, text.
    emit NumericValueChanged(m_fValue);
    vUpdateDisplay(m_fValue);
}

void CNumericKeypadWidget::vSetMinimum(float fMinimum)
{
    m_fMinValue = fMinimum;
    // With a value of 50, a new minimum of 60 sets and announces 60, while one of 40 emits
    // nothing.
    if (m_fMinValue > m_fValue)
        vSetValue(m_fMinValue);
}

void CNumericKeypadWidget::vSetMaximum(float fMaximum)
{
    m_fMaxValue = fMaximum;
    if (m_fMaxValue < m_fValue)
        vSetValue(m_fMaxValue);
}

void CNumericKeypadWidget::vSetUseMetric(bool bUseMetric)
{
    m_bUseMetric = bUseMetric;
    // The base value is untouched, so NumericValueChanged is not sent; only the range state and,
    // if it differs, the text.
    vUpdateDisplay(m_fValue);
}

void CNumericKeypadWidget::vEmitRangeState(float fValue)
{
    // Both limits count as inside. The state is sent on every call, not just when it changes, so
    // receivers must accept repeats.
    if (fValue < m_fMinValue || fValue > m_fMaxValue)
        emit OutOfValidRange(m_fMinValue, m_fMaxValue);
    else
        emit InValidRange();
}

void CNumericKeypadWidget::vUpdateDisplay(float fValue)
{
    vEmitRangeState(fValue);
    const float fShown = static_cast<float>(static_cast<double>(fValue) * dGetDisplayFactor());
    const QString clText = GuiHelpers::clFloatToString(fShown, m_iFractionDigits);
    if (clText != m_clDisplayText) {
        m_clDisplayText = clText;
        emit DisplayValueChanged(m_clDisplayText);
    }
}

// Shows the typed text as it stands instead of formatting the number again, which would drop the
// point just typed in "12." since no fraction digit follows yet. m_fValue must already hold the
// typed number for the range test.
void CNumericKeypadWidget::vSetDisplayText(const QString& clText)
{
    vEmitRangeState(m_fValue);
    if (clText != m_clDisplayText) {
        m_clDisplayText = clText;
        emit DisplayValueChanged(m_clDisplayText);
    }
}

void CNumericKeypadWidget::vButtonReleased(int iId)
{
    QString clText = m_clDisplayText;
    // The first key after a show replaces the shown value instead of extending it. Clear takes the
    // same path, matches no branch below and so leaves "0", which is then converted and tested
    // like any other entry.
    if (m_bStartNewEntry || iId == I_KEY_CLEAR) {
        m_bStartNewEntry = false;
        clText = QStringLiteral("0");
        m_iWholeDigits = 1;
        m_iFractionDigits = 0;
    }
    const QChar clPoint = clDecimalPoint();
    if (iId == I_KEY_POINT) {
        // As the first key of an entry, the point gives "0." because the text was just reset to
        // "0".
        if (m_iDecimals > 0 && !clText.contains(clPoint))
            clText += clPoint;
    } else if (iId >= 0 && iId <= 9) {
        const QString clDigit = QString::number(iId);
        if (clText.contains(clPoint)) {
            if (m_iFractionDigits < m_iDecimals) {
                ++m_iFractionDigits;
                clText += clDigit;
            }
        } else if (clText == QLatin1String("0") && m_iLargestWholeDigits > 0) {
            clText = clDigit;
            m_iWholeDigits = 1;
        } else if (m_iLargestWholeDigits > m_iWholeDigits) {
            ++m_iWholeDigits;
            clText += clDigit;
        }
    }
    // Typed in the language's notation, so read back in it.
    const float fTyped =
        static_cast<float>(static_cast<double>(GuiHelpers::fDisplayStringToFloat(clText)) / dGetDisplayFactor());
    // In feet, "32" becomes 32 / 3.280839895, about 9.754 in base units. A key that leaves the
    // number alone, such as the point, announces nothing.
    if (fTyped != m_fValue) {
        // Stored even when out of range, because the range test reads it. With a range of 10 to
        // 100, typing 5 then 0 stores 5 silently and then announces 50.
        m_fValue = fTyped;
        if (m_fValue >= m_fMinValue && m_fValue <= m_fMaxValue)
            emit NumericValueChanged(m_fValue);
    }
    vSetDisplayText(clText);
}

void CNumericKeypadWidget::vTrackNumericValue(float fValue)
{
    m_fTrackedValue = fValue;
}

void CNumericKeypadWidget::setVisible(bool bVisible)
{
    vUpdateDisplay(m_fValue);
    QWidget::setVisible(bVisible);
}

void CNumericKeypadWidget::showEvent(QShowEvent* pclEvent)
{
    // Spontaneous shows come from the window system, such as restoring a minimized window, and
    // must not discard a half-typed entry.
    if (!pclEvent->spontaneous()) {
        m_bStartNewEntry = true;
        // Goes back to the last announced value and announces it again: if 50 was announced and 5
        // was typed below a minimum of 10, the next show brings 50.
        vSetValue(m_fTrackedValue);
    }
    QWidget::showEvent(pclEvent);
}

void CNumericKeypadWidget::changeEvent(QEvent* pclEvent)
{
    if (pclEvent->type() == QEvent::LanguageChange)
        vRetranslateButtons();
    QWidget::changeEvent(pclEvent);
}
