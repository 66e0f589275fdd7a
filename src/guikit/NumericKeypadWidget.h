// The on-screen keypad of the numeric settings: digits, clear and the
// language's decimal point, with the range test and the unit conversion.
//
// Values are held in the setting's base unit (metres, say); the keypad shows
// and takes them multiplied by the display factor of the unit system in use
// (1.0 metric, 3.280839895 for feet, ...). A typed value is announced
// (NumericValueChanged) only when it changed and lies within the range; an
// out-of-range text stays on screen, signalled with OutOfValidRange, until a
// show brings back the last announced value. Per key the signals come in the
// order value, range state, display text. GUI thread only.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class COrvanePushButton;
class QEvent;
class QGridLayout;
class QShowEvent;
class QVBoxLayout;

class CNumericKeypadWidget : public QWidget {
    Q_OBJECT

public:
    enum EKey : int {
        I_KEY_CLEAR = 10,
        I_KEY_POINT = 11,
        I_KEYS = 12,
    };

    // The initial value lies within minimum..maximum (callers clamp it);
    // minimum < maximum. Decimals: the most digits after the point.
    CNumericKeypadWidget(float fInitialValue, float fMinimum, float fMaximum, int iDecimals, double dMetricFactor,
                         double dOtherFactor, bool bUseMetric, QWidget* pclParent = nullptr);
    ~CNumericKeypadWidget() override;

    // Clamps into the range, stores and always announces the value.
    void vSetValue(float fValue);
    void vSetMinimum(float fMinimum);
    void vSetMaximum(float fMaximum);
    void vSetUseMetric(bool bUseMetric);
    double dGetDisplayFactor() const;

    float fGetValue() const { return m_fValue; }
    const QString& clGetDisplayText() const { return m_clDisplayText; }
    // Digits before the point of the current entry, and the most that may be typed.
    int iGetWholeDigits() const { return m_iWholeDigits; }
    int iGetLargestWholeDigits() const { return m_iLargestWholeDigits; }
    // The caption of a key; empty outside 0..11.
    static QString clGetButtonText(int iId);
    void vRetranslateButtons();
    COrvanePushButton* pclGetButton(int iId) const { return m_aclKeys.value(iId, nullptr); }

    void setVisible(bool bVisible) override;

signals:
    void DisplayValueChanged(QString clDisplayValue);
    void NumericValueChanged(float fValue);
    void OutOfValidRange(float fMinValue, float fMaxValue);
    void InValidRange();

protected:
    void showEvent(QShowEvent* pclEvent) override;
    void changeEvent(QEvent* pclEvent) override;

private slots:
    void vButtonReleased(int iId);
    void vTrackNumericValue(float fValue);

private:
    void vCreateButtonLayout();
    void vUpdateDisplay(float fValue);
    void vSetDisplayText(const QString& clText);
    void vEmitRangeState(float fValue);

    QVBoxLayout* m_pclLayout = nullptr;
    QGridLayout* m_pclGrid = nullptr;
    QList<COrvanePushButton*> m_aclKeys; // ids 0..11; children of the keypad
    float m_fValue = 0.0f;
    QString m_clDisplayText;
    float m_fMinValue;
    float m_fMaxValue;
    int m_iLargestWholeDigits = 0;
    int m_iDecimals;
    int m_iWholeDigits = 0;
    int m_iFractionDigits = 0;
    double m_dMetricFactor;
    double m_dOtherFactor;
    bool m_bUseMetric;
    bool m_bStartNewEntry = false;
    float m_fTrackedValue = 0.0f;
};
