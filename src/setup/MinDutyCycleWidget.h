// CMinDutyCycleWidget: a page of the valve wizard on which the operator sets
// the minimum drive (duty cycle, percent) that steers the vehicle to one side
// while the steering module runs that side's minimum-duty test: a start/stop
// button beside an up/down stepper. The page emits the value and the test's
// start and stop; the wizard stores and sends the value. The test is stopped
// at the module by the stop button, by every hide that is not the window
// system's, at the first stage of a power-down and when the page is
// destroyed. GUI thread only.
#pragma once

#include <QWidget>

class CNumericListWidget;
class COrvanePushButton;
class QEvent;
class QHBoxLayout;
class QHideEvent;

namespace AutoSteerProvider {
class CAutoSteerProvider;
}

class CMinDutyCycleWidget : public QWidget {
    Q_OBJECT

public:
    // iSide 0 left, 1 right; the value in percent, limited by the stepper.
    CMinDutyCycleWidget(int iSide, float fValue, float fMinimum, float fMaximum, float fStep, int iDecimals,
                        QWidget* pclParent = nullptr);
    ~CMinDutyCycleWidget() override;

    // The stop button shows.
    bool bTestRunning() const;
    COrvanePushButton* pclGetStartButton() const { return m_pclStartButton; }
    COrvanePushButton* pclGetStopButton() const { return m_pclStopButton; }
    CNumericListWidget* pclGetValueList() const { return m_pclValueList; }

signals:
    void CalibrationStarted();
    void CalibrationStopped();
    void IconReleased();
    void ValueChanged(float fValue);

public slots:
    void vStartButtonPressed();
    void vStopButtonPressed();
    // A running test stops at the stage that switches the outputs off.
    void vHandlePowerDown(int iStage);

protected:
    void changeEvent(QEvent* pclEvent) override;
    void hideEvent(QHideEvent* pclEvent) override;

private:
    void vCreatePickListControl(float fValue, float fMinimum, float fMaximum, float fStep, int iDecimals);
    void vCreateControlsLayout();
    void vSetTitle();

    AutoSteerProvider::CAutoSteerProvider& m_rclProvider;
    int m_iSide;
    QHBoxLayout* m_pclLayout = nullptr;
    COrvanePushButton* m_pclStartButton = nullptr;
    COrvanePushButton* m_pclStopButton = nullptr;
    CNumericListWidget* m_pclValueList = nullptr;
};
