// CMaxDutyCycleWidget: the valve wizard's page of the maximum drive (duty
// cycle, percent) of the steering valve: plus and minus buttons beside the
// value, and a timed test to the left or right that shows how many seconds
// the wheels take from lock to lock (CTimedValveTest). The page emits the
// value and the test's start and stop; the wizard stores and sends the
// value. A test stops by the stop button, by every hide that is not the
// window system's, at the first stage of a power-down and when the page is
// destroyed. GUI thread only.
#pragma once

#include <QWidget>

class CDetailDisplayWidget;
class COrvanePushButton;
class CTimedValveTest;
class QEvent;
class QHBoxLayout;
class QHideEvent;

class CMaxDutyCycleWidget : public QWidget {
    Q_OBJECT

public:
    // The value is limited to [fMinimum, fMaximum] and shown with iDecimals
    // (a negative number counts as 0); it always equals what is shown.
    CMaxDutyCycleWidget(float fValue, float fMinimum, float fMaximum, float fStep, int iDecimals,
                        QWidget* pclParent = nullptr);
    ~CMaxDutyCycleWidget() override;

    float fGetValue() const { return m_fValue; }
    CTimedValveTest& rclTest() const { return *m_pclTest; }
    COrvanePushButton* pclGetPlusButton() const { return m_pclPlusButton; }
    COrvanePushButton* pclGetMinusButton() const { return m_pclMinusButton; }
    CDetailDisplayWidget* pclGetDetailDisplay() const { return m_pclDetailDisplay; }

signals:
    void CalibrationStarted();
    void CalibrationStopped();
    void IconReleased();
    void ValueChanged(float fValue);

public slots:
    void vLeftButtonPressed();
    void vRightButtonPressed();
    void vStopButtonPressed();
    void vUpdateTestTimeLabel();
    void vPlusButtonPressed();
    void vMinusButtonPressed();
    // A running test stops at the stage that switches the outputs off.
    void vHandlePowerDown(int iStage);

protected:
    void changeEvent(QEvent* pclEvent) override;
    void hideEvent(QHideEvent* pclEvent) override;

private:
    void vLayoutControls();
    void vStep(float fBy);

    QHBoxLayout* m_pclLayout = nullptr;
    // The left, right and stop buttons, the time label, the refresh countdown
    // and the test's start; a child of the page.
    CTimedValveTest* m_pclTest = nullptr;
    COrvanePushButton* m_pclPlusButton = nullptr;
    COrvanePushButton* m_pclMinusButton = nullptr;
    CDetailDisplayWidget* m_pclDetailDisplay = nullptr;
    float m_fValue;
    float m_fMinimum;
    float m_fMaximum;
    float m_fStep;
    int m_iDecimals;
};
