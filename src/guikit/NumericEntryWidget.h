// The page layout of every numeric setting: the keypad on the left, a detail
// display on the right with the setting's name, the value typed so far and
// its unit, and the setting's icon (its release asks for help). The detail
// line turns red while the typed value lies outside the range; ValueChanged
// carries every set value and every typed in-range value, in base units.
#pragma once

#include <QString>
#include <QWidget>

class CDetailDisplayWidget;
class CNumericKeypadWidget;
class QEvent;
class QIcon;

class CNumericEntryWidget : public QWidget {
    Q_OBJECT

public:
    CNumericEntryWidget(float fInitialValue, float fMinimum, float fMaximum, int iDecimals, double dMetricFactor,
                        double dOtherFactor, bool bUseMetric, QWidget* pclParent = nullptr);
    ~CNumericEntryWidget() override;

    void vSetTitle(const QString& clTitle);
    // The icon size stays the one set at construction (kind 17).
    void vSetIcon(const QIcon& clIcon);
    // 0 the metric unit text, 1 the other; the detail line is rewritten in every case.
    void vSetUnitText(int iWhich, const QString& clText);
    void vSetUseMetric(bool bUseMetric);
    void vSetValue(float fValue);
    void vSetMinimum(float fMinimum);
    void vRefreshValueText();

    CNumericKeypadWidget* pclGetKeypad() const { return m_pclKeypad; }
    CDetailDisplayWidget* pclGetDetailDisplay() const { return m_pclDetailDisplay; }

signals:
    void ValueChanged(float fValue);
    void IconReleased();

protected:
    void changeEvent(QEvent* pclEvent) override;

private slots:
    void vSetValue(QString clText);
    void vOutOfValidRange(float fMin, float fMax);
    void vInValidRange();

private:
    void vCreateKeypadWidget(float fInitialValue, float fMinimum, float fMaximum, int iDecimals,
                             double dMetricFactor, double dOtherFactor, bool bUseMetric);
    void vCreateDetailDisplayWidget();
    const QString& clUnitText() const { return m_bUseMetric ? m_clMetricUnit : m_clOtherUnit; }

    CDetailDisplayWidget* m_pclDetailDisplay = nullptr;
    CNumericKeypadWidget* m_pclKeypad = nullptr;
    QString m_clMetricUnit;
    QString m_clOtherUnit;
    bool m_bUseMetric;
};
