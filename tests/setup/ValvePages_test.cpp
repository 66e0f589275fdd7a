// The valve wizard's duty-cycle pages and the valve test page against the
// steering module on the multiplexer: the maximum-duty value as a table of
// constructions and presses, the minimum-duty tests, the timed test on the
// two test clocks, and every way a running test ends (stop, hide, power-down,
// destruction) as read from the module's record.
#include "setup/MaxDutyCycleWidget.h"
#include "setup/MinDutyCycleWidget.h"
#include "setup/TimedValveTest.h"
#include "setup/ValveTestWidget.h"

#include "guikit/DetailDisplayWidget.h"
#include "guikit/NumericListWidget.h"
#include "notifiers/PowerNotifier.h"

#include "SteerRig.h"

#include <QLabel>
#include <QLocale>
#include <QSignalSpy>
#include <QtTest/qtestspontaneevent.h>

#include <functional>
#include <memory>

using namespace SetupTest;
using namespace SteerTest;

namespace {

// Drives the pages with synthetic taps and compares what they show, what they emit and what the
// steering module heard. A page is made and shown through the fixture, spies are attached once it
// stands, and the module's record is read between the steps. A reading covers the frames since the
// previous one, so a reading left out hands its frames to the next. The constant is defined for
// its initializer, which registers the environment during static initialization, before the tests
// run.
const bool s_bEnvironment = bRegisterSteeringEnvironment();

// The default locale for a scope.
class CLocaleScope {
public:
    // A default-constructed QLocale is a copy of the current default, so the old one has to be
    // taken here, before the body replaces it.
    explicit CLocaleScope(const char* pcName) : m_clOld(QLocale())
    {
        // Default-constructed QLocale objects made from now on take this locale, so the scope has
        // to open before the page under test is built.
        QLocale::setDefault(QLocale(QString::fromLatin1(pcName)));
    }
    ~CLocaleScope() { QLocale::setDefault(m_clOld); }

private:
    QLocale m_clOld;
};

// The helpers are public because the page table of the last test calls pclShowPage through a
// ValvePages reference from lambdas inside a derived test class. Protected access would not
// compile there.
class ValvePages : public CSteerTest {
public:
    // The host goes in as the last constructor argument, after the page's own ones. The page is
    // shown before it is returned because a widget that was never shown gets no hide event, and
    // the tests of hide() would then prove nothing. The caller owns the page and ends it by
    // letting the pointer go.
    template <class TPage, class... TArgs>
    std::unique_ptr<TPage> pclShowPage(TArgs... args)
    {
        auto pcl = std::make_unique<TPage>(args..., pclHost());
        pcl->resize(GuiHelpers::clGetScaledSize(0));
        pcl->show();
        return pcl;
    }

    // Delivers a hide event without hiding anything: the page stays visible and its buttons can
    // still be tapped afterwards.
    static void vSpontaneousHide(QWidget& rclPage)
    {
        // As the window system delivers it (sendEvent would clear the flag).
        QHideEvent clEvent;
        // The flag has no public setter in QEvent. This Qt Test helper is a friend of the class
        // and can set it.
        QSpontaneKeyEvent::setSpontaneous(&clEvent);
        // notify() delivers synchronously, so the event may live on the stack.
        qApp->notify(&rclPage, &clEvent);
    }

    static std::string strDetail(const CDetailDisplayWidget* pcl) { return pcl->clGetDetailText().toStdString(); }
    static std::string strTime(const CTimedValveTest& rcl) { return rcl.pclGetTimeLabel()->text().toStdString(); }
};

// Collects the first argument of every emission in the order emitted. A silent spy gives an empty
// vector, and the comparison with the expected values is exact, without a float tolerance.
std::vector<float> afValues(const QSignalSpy& rclSpy)
{
    std::vector<float> af;
    for (const QList<QVariant>& acl : rclSpy)
        af.push_back(acl.at(0).toFloat());
    return af;
}

} // namespace

// Each row builds a fresh page, checks the text and the value behind it, presses one button once
// and checks again. For example, 120 in the range 25 to 100 is shown as 100, and minus with step 1
// then gives 99 and emits 99.
TEST_F(ValvePages, MaximumDutyValueConstructionsAndPresses)
{
    struct SCase {
        const char* pcName;
        const char* pcLocale;
        float fValue, fMinimum, fMaximum, fStep;
        int iDecimals;
        const char* pcShown; // at construction
        float fTaken;        // the value behind it
        char cPress;         // '+' or '-'
        const char* pcAfter;
        // One press emits at most one value. The list is empty where the press runs into a limit
        // and the value stays as it was.
        std::vector<float> afEmitted;
    };
    const SCase ast[] = {
        {"plus at the maximum changes nothing", "en_US", 100, 25, 100, 1, 0, "100", 100, '+', "100", {}},
        {"minus from the maximum", "en_US", 100, 25, 100, 1, 0, "100", 100, '-', "99", {99}},
        {"a value above the range shows the maximum", "en_US", 120, 25, 100, 1, 0, "100", 100, '-', "99", {99}},
        {"minus at the minimum changes nothing", "en_US", 25, 25, 100, 1, 0, "25", 25, '-', "25", {}},
        {"a comma locale reads its own text back", "de_DE", 99.5f, 25, 100, 0.1f, 1, "99,5", 99.5f, '-', "99,4",
         {99.4f}},
        {"negative decimals count as none", "en_US", 50.4f, 25, 100, 1, -1, "50", 50, '+', "51", {51}},
    };
    for (const SCase& st : ast) {
        SCOPED_TRACE(st.pcName);
        // Declared before the page and so destroyed after it: the page is built, pressed and torn
        // down under the row's locale.
        CLocaleScope clLocale(st.pcLocale);
        auto pclPage = pclShowPage<CMaxDutyCycleWidget>(st.fValue, st.fMinimum, st.fMaximum, st.fStep, st.iDecimals);
        EXPECT_EQ(strDetail(pclPage->pclGetDetailDisplay()), st.pcShown);
        // The value has to match the text, not the argument: 50.4 without decimals is shown as 50
        // and taken as 50, so plus leads to 51 and not to 51.4.
        EXPECT_EQ(pclPage->fGetValue(), st.fTaken);
        // Attached after construction, so bringing a value such as 120 into range does not count
        // as a change here.
        QSignalSpy clSpy(pclPage.get(), &CMaxDutyCycleWidget::ValueChanged);
        vTap(st.cPress == '+' ? pclPage->pclGetPlusButton() : pclPage->pclGetMinusButton());
        EXPECT_EQ(strDetail(pclPage->pclGetDetailDisplay()), st.pcAfter);
        EXPECT_EQ(afValues(clSpy), st.afEmitted);
    }
    // Read once after the loop, this covers the presses of all rows.
    EXPECT_EQ(m_clRecord.astrHeard(), AStrings{}) << "the value goes to the wizard, not the module";
}

TEST_F(ValvePages, ButtonsRepeatByThemselvesAndSilently)
{
    auto pclMin = pclShowPage<CMinDutyCycleWidget>(0, 0.0f, 0.0f, 50.0f, 0.1f, 1);
    auto pclMax = pclShowPage<CMaxDutyCycleWidget>(100.0f, 25.0f, 100.0f, 1.0f, 0);
    // The order matters for the values checked below: up then down on the minimum list, plus then
    // minus on the maximum page.
    const std::vector<QAbstractButton*> aclRepeating{pclMin->pclGetValueList()->pclGetButton(0),
                                                    pclMin->pclGetValueList()->pclGetButton(1),
                                                    pclMax->pclGetPlusButton(), pclMax->pclGetMinusButton()};
    for (QAbstractButton* pcl : aclRepeating) {
        EXPECT_TRUE(pcl->autoRepeat());
        EXPECT_EQ(pcl->autoRepeatDelay(), 1000);
        EXPECT_EQ(pcl->autoRepeatInterval(), 100) << "Qt's own interval";
        // The release follows well inside the 1000 ms delay, so no repeat fires. The minimum goes
        // 0.0, 0.1, 0.0. The maximum stays at 100 on plus, being at its limit, and drops to 99 on
        // minus.
        QTest::mousePress(pcl, Qt::LeftButton);
        QTest::mouseRelease(pcl, Qt::LeftButton);
    }
    EXPECT_TRUE(m_clSounds.m_aiPlayed.isEmpty()) << "the repeating buttons do not click";
    EXPECT_FALSE(pclMax->rclTest().pclGetLeftButton()->autoRepeat());
    // One press, one step.
    EXPECT_EQ(pclMin->pclGetValueList()->pclGetDetailDisplay()->clGetDetailText(), "0.0");
    EXPECT_EQ(strDetail(pclMax->pclGetDetailDisplay()), "99");
    // Two more taps on button 0 take the list from 0.0 to 0.2, one step of 0.1 for each tap.
    vTap(pclMin->pclGetValueList()->pclGetButton(0));
    vTap(pclMin->pclGetValueList()->pclGetButton(0));
    EXPECT_EQ(pclMin->pclGetValueList()->pclGetDetailDisplay()->clGetDetailText(), "0.2");
    QTest::mousePress(pclMin->pclGetStartButton(), Qt::LeftButton);
    // Checked between press and release, so the sound has to come with the press.
    EXPECT_EQ(m_clSounds.m_aiPlayed.size(), 1) << "the start button clicks";
    QTest::mouseRelease(pclMin->pclGetStartButton(), Qt::LeftButton);
}

// The minimum duty page swaps its start and stop buttons instead of disabling them, and it sends a
// stop on a hide even when no test runs. The timed pages do neither.
TEST_F(ValvePages, MinimumDutyTestsStartPerSideAndEveryHideStopsThem)
{
    struct SCase {
        int iSide;
        EValveTestStates eStart;
        const char* pcTitle;
    };
    const SCase ast[] = {{0, ValveTestMinDutyLeft, "Minimum Duty Cycle Left"},
                         {1, ValveTestMinDutyRight, "Minimum Duty Cycle Right"}};
    for (const SCase& st : ast) {
        SCOPED_TRACE(st.iSide);
        auto pclPage = pclShowPage<CMinDutyCycleWidget>(st.iSide, 0.0f, 0.0f, 50.0f, 0.1f, 1);
        EXPECT_EQ(pclPage->pclGetValueList()->pclGetDetailDisplay()->pclGetLabel(0)->text(),
                  QStringLiteral("<font color=\"black\">%1</font>").arg(QLatin1String(st.pcTitle)));
        // isHidden() tells the button's own state, whatever its parents do, and so suits a page
        // that shows one of two buttons.
        EXPECT_TRUE(pclPage->pclGetStopButton()->isHidden());
        TestSupport::CSignalRecorder clSignals(pclPage.get());

        vTap(pclPage->pclGetStartButton());
        EXPECT_TRUE(pclPage->pclGetStartButton()->isHidden());
        EXPECT_FALSE(pclPage->pclGetStopButton()->isHidden());
        // This reading uses up the start frame, which is why the one after the spontaneous hide
        // expects nothing.
        EXPECT_EQ(m_clRecord.astrHeard(), AStrings{strValveTest(st.eStart)}) << "one start frame, length 2";

        vSpontaneousHide(*pclPage);
        EXPECT_TRUE(pclPage->bTestRunning()) << "the window system's hide";
        EXPECT_EQ(m_clRecord.astrHeard(), AStrings{});

        vTap(pclPage->pclGetStopButton());
        EXPECT_FALSE(pclPage->bTestRunning());
        // One stop reaches the module as two stop frames.
        EXPECT_EQ(m_clRecord.astrHeard(), (AStrings{STR_STOP, STR_STOP}));
        EXPECT_EQ(clSignals.clNames(), (QStringList{"CalibrationStarted", "CalibrationStopped"}));

        // Idle, a hide still stops.
        pclPage->hide();
        // The page is destroyed idle and hidden at the end of the round. Frames sent by that would
        // turn up beside the start frame of the next side.
        EXPECT_EQ(m_clRecord.astrHeard(), (AStrings{STR_STOP, STR_STOP}));
        // The recorder keeps its names from the start of the round: started, stopped, and now the
        // second stopped from the idle hide.
        EXPECT_EQ(clSignals.clNames().size(), 3);
        EXPECT_EQ(clSignals.clNames().back(), "CalibrationStopped");
    }
}

TEST_F(ValvePages, TimedTestCountsWholeSecondsAndShowsTheFinalTimeWithAPoint)
{
    // The German locale would write 3,3. Running both locales holds the final time to a point in
    // either.
    for (const char* pcLocale : {"en_US", "de_DE"}) {
        SCOPED_TRACE(pcLocale);
        CLocaleScope clLocale(pcLocale);
        auto pclPage = pclShowPage<CValveTestWidget>();
        CTimedValveTest& rclTest = pclPage->rclTest();
        EXPECT_EQ(strTime(rclTest), "0 s");
        EXPECT_EQ(strDetail(pclPage->pclGetDetailDisplay()), "");
        TestSupport::CSignalRecorder clSignals(pclPage.get());

        vTap(rclTest.pclGetRightButton());
        EXPECT_EQ(strDetail(pclPage->pclGetDetailDisplay()), "Right");
        EXPECT_FALSE(rclTest.pclGetLeftButton()->isEnabled());
        EXPECT_FALSE(rclTest.pclGetRightButton()->isEnabled());
        EXPECT_TRUE(rclTest.pclGetStopButton()->isEnabled());
        AStrings astrShown;
        // The label refreshes every 500 ms and cuts to whole seconds: 500 ms shows 0 s, 1000 and
        // 1500 show 1 s, 2000 and 2500 show 2 s, 3000 shows 3 s. Repeats are dropped, which leaves
        // four texts from six advances.
        for (int i = 0; i < 6; ++i) {
            vAdvanceMs(500);
            if (astrShown.empty() || astrShown.back() != strTime(rclTest))
                astrShown.push_back(strTime(rclTest));
        }
        EXPECT_EQ(astrShown, (AStrings{"0 s", "1 s", "2 s", "3 s"}));
        // This brings the test to 3260 ms, between two refreshes. The stop therefore has to work
        // out the time itself, rounded to one decimal: 3.3 s.
        vAdvanceMs(260);
        vTap(rclTest.pclGetStopButton());
        EXPECT_EQ(strTime(rclTest), "3.3 s");
        EXPECT_EQ(strDetail(pclPage->pclGetDetailDisplay()), "Off");
        EXPECT_TRUE(rclTest.pclGetLeftButton()->isEnabled());
        EXPECT_FALSE(rclTest.pclGetStopButton()->isEnabled());
        EXPECT_EQ(m_clRecord.astrHeard(), (AStrings{strValveTest(ValveTestRight), STR_STOP, STR_STOP}));
        EXPECT_EQ(clSignals.clNames(), (QStringList{"CalibrationStarted", "CalibrationStopped"}));

        // A second test starts afresh; the old time stays until its first refresh.
        vTap(rclTest.pclGetLeftButton());
        EXPECT_EQ(strDetail(pclPage->pclGetDetailDisplay()), "Left");
        // 490 ms is just short of the first refresh, and the next 10 ms reach it. At 500 ms the
        // running display cuts to 0 s, while the stop at the same moment shows 0.5 s.
        vAdvanceMs(490);
        EXPECT_EQ(strTime(rclTest), "3.3 s");
        vAdvanceMs(10);
        EXPECT_EQ(strTime(rclTest), "0 s");
        vTap(rclTest.pclGetStopButton());
        EXPECT_EQ(strTime(rclTest), "0.5 s");
        EXPECT_EQ(m_clRecord.astrHeard(), (AStrings{strValveTest(ValveTestLeft), STR_STOP, STR_STOP}));
    }
}

// The counterpart of the minimum duty page's idle hide: neither the stop slot nor hide() of these
// two pages may reach the module or emit a signal without a running test.
TEST_F(ValvePages, StopWhileIdleSendsAndEmitsNothing)
{
    auto pclMax = pclShowPage<CMaxDutyCycleWidget>(100.0f, 25.0f, 100.0f, 1.0f, 0);
    auto pclValve = pclShowPage<CValveTestWidget>();
    TestSupport::CSignalRecorder clMax(pclMax.get());
    TestSupport::CSignalRecorder clValve(pclValve.get());
    EXPECT_FALSE(pclMax->rclTest().pclGetStopButton()->isEnabled());
    // The slot is called directly because the stop button is disabled while idle and a tap on it
    // would do nothing.
    pclMax->vStopButtonPressed();
    pclValve->vStopButtonPressed();
    pclMax->hide();
    pclValve->hide();
    EXPECT_TRUE(clMax.clNames().isEmpty());
    EXPECT_TRUE(clValve.clNames().isEmpty());
    EXPECT_EQ(strDetail(pclValve->pclGetDetailDisplay()), "") << "no test, no direction";
    EXPECT_EQ(m_clRecord.astrHeard(), AStrings{});
}

// Runs three page kinds through three endings, each running and idle: 18 cases.
TEST_F(ValvePages, ARunningTestEndsAtTheModuleHoweverThePageGoes)
{
    // Each page kind as the test sees it: made, a test started, running.
    struct SPage {
        // A row's functions belong together: fnStart and fnRunning cast the QWidget down without a
        // check, so they have to name the type that fnMake builds.
        const char* pcName;
        std::function<std::unique_ptr<QWidget>(ValvePages&)> fnMake;
        std::function<void(QWidget&)> fnStart;
        std::function<bool(QWidget&)> fnRunning;
        EValveTestStates eStart;
        bool bIdleHideStops;
    };
    const SPage astPages[] = {
        {"minimum duty",
         [](ValvePages& rcl) -> std::unique_ptr<QWidget> {
             return rcl.pclShowPage<CMinDutyCycleWidget>(1, 0.0f, 0.0f, 50.0f, 0.1f, 1);
         },
         [](QWidget& rcl) { vTap(static_cast<CMinDutyCycleWidget&>(rcl).pclGetStartButton()); },
         [](QWidget& rcl) { return static_cast<CMinDutyCycleWidget&>(rcl).bTestRunning(); }, ValveTestMinDutyRight,
         true},
        {"maximum duty",
         [](ValvePages& rcl) -> std::unique_ptr<QWidget> {
             return rcl.pclShowPage<CMaxDutyCycleWidget>(100.0f, 25.0f, 100.0f, 1.0f, 0);
         },
         [](QWidget& rcl) { vTap(static_cast<CMaxDutyCycleWidget&>(rcl).rclTest().pclGetLeftButton()); },
         [](QWidget& rcl) { return static_cast<CMaxDutyCycleWidget&>(rcl).rclTest().bRunning(); }, ValveTestLeft,
         false},
        {"valve test", [](ValvePages& rcl) -> std::unique_ptr<QWidget> { return rcl.pclShowPage<CValveTestWidget>(); },
         [](QWidget& rcl) { vTap(static_cast<CValveTestWidget&>(rcl).rclTest().pclGetRightButton()); },
         [](QWidget& rcl) { return static_cast<CValveTestWidget&>(rcl).rclTest().bRunning(); }, ValveTestRight,
         false},
    };
    // The values index s_apcEnd below, so both have to keep the same order.
    enum EEnd { Hide, PowerDown, Destroy };
    for (const SPage& stPage : astPages) {
        for (EEnd eEnd : {Hide, PowerDown, Destroy}) {
            for (bool bRunning : {true, false}) {
                static const char* const s_apcEnd[] = {", hidden", ", power-down", ", destroyed"};
                SCOPED_TRACE(std::string(stPage.pcName) + s_apcEnd[eEnd] + (bRunning ? ", running" : ", idle"));
                std::unique_ptr<QWidget> pclPage = stPage.fnMake(*this);
                if (bRunning) {
                    stPage.fnStart(*pclPage);
                    EXPECT_EQ(m_clRecord.astrHeard(), AStrings{strValveTest(stPage.eStart)});
                }
                // The pointer is a plain QWidget, which does not declare this signal. The string
                // form looks it up in the page's meta-object at run time.
                QSignalSpy clStopped(pclPage.get(), SIGNAL(CalibrationStopped()));
                // A running test stops in every ending. An idle page stops in one case, the hidden
                // minimum duty page.
                const bool bStops = bRunning || (eEnd == Hide && stPage.bIdleHideStops);
                switch (eEnd) {
                case Hide: pclPage->hide(); break;
                case PowerDown:
                    // Only the stage that switches the outputs off.
                    emit PowerNotifier::clPowerNotifier().PowerDown(9);
                    // Any other stage has to leave the state as it was. Without this check a page
                    // that stops at every stage would pass.
                    EXPECT_EQ(stPage.fnRunning(*pclPage), bRunning);
                    emit PowerNotifier::clPowerNotifier().PowerDown(PowerNotifier::CPowerNotifier::I_FIRST_STAGE);
                    break;
                // After this the module's record is the one witness left, and the checks on the
                // page below are skipped.
                case Destroy: pclPage.reset(); break;
                }
                // Read while a hidden or powered-down page still exists, so these stops come from
                // the ending under test and not from the destructor.
                EXPECT_EQ(m_clRecord.astrHeard(), (bStops ? AStrings{STR_STOP, STR_STOP} : AStrings{}));
                if (pclPage) {
                    EXPECT_FALSE(stPage.fnRunning(*pclPage));
                    EXPECT_EQ(clStopped.count(), bStops ? 1 : 0);
                }
            }
        }
    }
}
