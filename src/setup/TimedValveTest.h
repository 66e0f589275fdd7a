// The valve tests of the autosteer pages. A test drives the steering
// hydraulics through the steering module (valve-test command 0x50) until a
// stop reaches the module, and the module has no time limit of its own: a
// start goes out once, every stop twice, so that one lost frame cannot leave
// the valve driven while the page says the test is off.
//
// CTimedValveTest is the timed left/right test that the maximum-duty page and
// the valve test page both run: the left, stop and right buttons, the label
// with the elapsed seconds (refreshed every 500 ms on the kit's time source
// while a test runs, measured on the time library's clock) and the test's
// start. The page lays out its column, connects the buttons to its own slots
// and emits the calibration signals. GUI thread only.
#pragma once

#include "guikit/OrvanePushButton.h"
#include "modules/Skarden.h"
#include "notifiers/PowerNotifier.h"

#include <QObject>

#include <cassert>

#include <sys/time.h>

class CCountdown;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace AutoSteerProvider {
class CAutoSteerProvider;
}

namespace ValveTest {

// One frame with the test state.
void vSendStart(AutoSteerProvider::CAutoSteerProvider& rclProvider, EValveTestStates eState);
// State 0, twice.
void vSendStop(AutoSteerProvider::CAutoSteerProvider& rclProvider);
// The stage of the power-down at which every output goes off (10).
bool bIsOutputsOffStage(int iStage);

// Size kinds: the test and value buttons, the page icon.
constexpr int I_BUTTON_SIZE = 24;
constexpr int I_PAGE_ICON = 17;

} // namespace ValveTest

class CTimedValveTest : public QObject {
    Q_OBJECT

public:
    static constexpr int I_REFRESH_MS = 500;

    // The buttons and the label become children of the page (the stop button
    // disabled); the elapsed time counts from stTestStart until the first test.
    CTimedValveTest(QWidget* pclPage, const timeval& stTestStart);
    // A test still running is stopped at the module; nothing is emitted (the
    // page is going away).
    ~CTimedValveTest() override;
    CTimedValveTest(const CTimedValveTest&) = delete;
    CTimedValveTest& operator=(const CTimedValveTest&) = delete;

    // The row left, stop, right above the row of the time label, centred.
    QVBoxLayout* pclCreateColumn();

    // The buttons' releases to the page's slots of the same names, and the
    // power notifier's stages to its vHandlePowerDown.
    template <class TPage>
    void vConnectPage(TPage* pclPage)
    {
        bool bOkay = static_cast<bool>(
            connect(m_pclLeftButton, &QAbstractButton::released, pclPage, &TPage::vLeftButtonPressed));
        bOkay = bOkay && static_cast<bool>(
                             connect(m_pclRightButton, &QAbstractButton::released, pclPage, &TPage::vRightButtonPressed));
        bOkay = bOkay && static_cast<bool>(
                             connect(m_pclStopButton, &QAbstractButton::released, pclPage, &TPage::vStopButtonPressed));
        bOkay = bOkay && static_cast<bool>(connect(&PowerNotifier::clPowerNotifier(),
                                                   &PowerNotifier::CPowerNotifier::PowerDown, pclPage,
                                                   &TPage::vHandlePowerDown));
        assert(bOkay);
        (void)bOkay;
    }

    // Left and right disabled, stop enabled, the state sent once, the clock
    // started from now. The label keeps its text until the first refresh.
    void vStart(EValveTestStates eState);
    // False (and nothing done) while no test runs; else the buttons back,
    // the stop sent and the final time shown.
    bool bStop();
    bool bRunning() const;
    // Whole seconds while the test runs, one decimal once it has stopped,
    // always with a point.
    void vUpdateTestTimeLabel();

    COrvanePushButton* pclGetLeftButton() const { return m_pclLeftButton; }
    COrvanePushButton* pclGetRightButton() const { return m_pclRightButton; }
    COrvanePushButton* pclGetStopButton() const { return m_pclStopButton; }
    QLabel* pclGetTimeLabel() const { return m_pclTimeLabel; }
    const CCountdown* pclGetTestTimer() const { return m_pclTestTimer; }

private:
    AutoSteerProvider::CAutoSteerProvider& m_rclProvider;
    COrvanePushButton* m_pclLeftButton = nullptr;
    COrvanePushButton* m_pclRightButton = nullptr;
    COrvanePushButton* m_pclStopButton = nullptr;
    QLabel* m_pclTimeLabel = nullptr;
    // Repeating; its being active is the test-running state. Child of this object.
    CCountdown* m_pclTestTimer = nullptr;
    timeval m_stTestStart;
};
