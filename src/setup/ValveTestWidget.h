// CValveTestWidget: the "Valve Test" page of the autosteer setup home. The
// operator drives the steering valve to the left or right through the
// steering module and stops when the wheels reach the lock; the page shows
// the elapsed seconds (CTimedValveTest) and the test's direction on its
// detail display. A test stops by the stop button, by every hide that is not
// the window system's, at the first stage of a power-down and when the page
// is destroyed. GUI thread only.
#pragma once

#include <QWidget>

class CDetailDisplayWidget;
class CTimedValveTest;
class QEvent;
class QHBoxLayout;
class QHideEvent;

class CValveTestWidget : public QWidget {
    Q_OBJECT

public:
    explicit CValveTestWidget(QWidget* pclParent = nullptr);
    ~CValveTestWidget() override;

    CTimedValveTest& rclTest() const { return *m_pclTest; }
    CDetailDisplayWidget* pclGetDetailDisplay() const { return m_pclDetailDisplay; }

signals:
    void CalibrationStarted();
    void CalibrationStopped();
    void IconReleased();

public slots:
    void vLeftButtonPressed();
    void vRightButtonPressed();
    void vStopButtonPressed();
    void vUpdateTestTimeLabel();
    // A running test stops at the stage that switches the outputs off.
    void vHandlePowerDown(int iStage);

protected:
    void changeEvent(QEvent* pclEvent) override;
    void hideEvent(QHideEvent* pclEvent) override;

private:
    void vLayoutControls();
    // The direction's icon and text on the detail display.
    void vShowDirection(const char* pcIcon, const QString& clText);

    QHBoxLayout* m_pclLayout = nullptr;
    // The left, right and stop buttons, the time label, the refresh countdown
    // and the test's start (the construction time until the first test); a
    // child of the page.
    CTimedValveTest* m_pclTest = nullptr;
    CDetailDisplayWidget* m_pclDetailDisplay = nullptr;
};
