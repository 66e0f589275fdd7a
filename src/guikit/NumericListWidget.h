// A stepper for a number that moves by a fixed step between a minimum and a
// maximum: a plus and a minus button beside a detail display that shows the
// value. The value always equals what is shown (it is taken back from the
// formatted text); a step at a limit changes nothing and emits nothing.
#pragma once

#include <QWidget>

class CDetailDisplayWidget;
class COrvanePushButton;
class QIcon;
class QVBoxLayout;

class CNumericListWidget : public QWidget {
    Q_OBJECT

public:
    // maximum > minimum and increment > 0; a value outside is clamped.
    CNumericListWidget(float fValue, float fMinimum, float fMaximum, float fIncrement, int iDecimals,
                       QWidget* pclParent = nullptr);
    ~CNumericListWidget() override;

    void vSetTitle(const QString& clTitle);
    // Icon at size kind 17.
    void vSetIcon(const QIcon& clIcon);
    // On also silences both buttons' clicks; off leaves the sound as it is.
    void vSetAutoRepeat(bool bAutoRepeat);
    void vSetAutoRepeatInterval(int iMs);
    // The plus button for 0, the minus button for 1, else null.
    COrvanePushButton* pclGetButton(int iWhich) const;
    float fGetValue() const { return m_fValue; }
    CDetailDisplayWidget* pclGetDetailDisplay() const { return m_pclDetailDisplay; }

signals:
    void ValueChanged(float fValue);
    void IconReleased();

public slots:
    void vUpPressed();
    void vDownPressed();

private:
    void vCreateButtonLayout();
    void vCreateDetailDisplay();
    void vStep(float fBy);
    float fClamped(float fValue) const;

    QVBoxLayout* m_pclButtonLayout = nullptr;
    CDetailDisplayWidget* m_pclDetailDisplay = nullptr;
    COrvanePushButton* m_pclPlusButton = nullptr;
    COrvanePushButton* m_pclMinusButton = nullptr;
    float m_fValue;
    float m_fMinValue;
    float m_fMaxValue;
    float m_fIncrement;
    int m_iDecimals;
};
