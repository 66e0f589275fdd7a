// The autosteer tab's wizards against the steering module on the
// multiplexer, with the console's autosteer viewer forwarding the store's
// changes as in the console: the valve wizard (its home, its walk, what each
// page stores and sends, the footer held during a test, bad keypad input),
// the calibration wizard as one table of walks, and the autosteer home
// (assisted steering on and off, read back by settingctl, the reset from
// the settings view, the help).
#include "setup/ASCalibrationGui.h"
#include "setup/AutoSteerSetupGui.h"
#include "setup/MaxDutyCycleWidget.h"
#include "setup/MinDutyCycleWidget.h"
#include "setup/TimedValveTest.h"
#include "setup/ValveSetupGui.h"
#include "setup/ValveTestWidget.h"

#include "console/AutoSteerViewer.h"
#include "guikit/CustomRadioButton.h"
#include "guikit/DetailDisplayWidget.h"
#include "guikit/HomeButtonsWidget.h"
#include "guikit/NumericListWidget.h"
#include "guikit/RadioButtonSelectorWidget.h"

#include "SignalRecorder.h"
#include "SteerRig.h"

#include <QSignalSpy>

#include <functional>
#include <memory>

using namespace SetupTest;
using namespace SteerTest;

namespace {

// Registers both environments during static initialisation, before main runs the tests: first the
// setup environment without its cable probe, then the steering module. The module is therefore
// started and found once, in real time, before any test fakes a clock. All tests share that module
// and the one settings object, so each test starts from defaults and from its own mark in the
// module's record.
const bool s_bEnvironment = bRegisterSteeringEnvironment();

// Adds the autosteer viewer to the steering fixture. With it alive, a stored change can reach the
// module by two ways, from the wizard itself and from the viewer, and the expected frame counts
// below depend on both.
class SteerWizards : public CSteerTest {
protected:
    // The base part runs first: it resets the settings, makes the model current, fakes the clocks
    // and marks the record. The viewer then exists before a test makes its wizard.
    void SetUp() override
    {
        CSteerTest::SetUp();
        m_pclViewer = std::make_unique<CAutoSteerViewer>();
        TestSupport::vHoldGpsLossCheck();
    }
    // The viewer goes first, while the model and the faked clocks it was made under still exist.
    // The test's wizard is a local of the test body and is gone by then.
    void TearDown() override
    {
        m_pclViewer.reset();
        CSteerTest::TearDown();
    }

public:
    // Entries are numbered like the wizard's steps, with 0 for the home itself, so the tests pass
    // either a plain number or a step's name: entry 3 of the valve home is DCRight.
    static std::string strHome(const CHomeButtonsWidget* pcl, int iEntry)
    {
        return pcl->pclGetEntry(iEntry)->clGetDetailText().toStdString();
    }
    static std::string strShown(const CNumericListWidget* pcl)
    {
        return pcl->pclGetDetailDisplay()->clGetDetailText().toStdString();
    }
    // Works for any wizard with a step widget. vTap checks only that the button exists, so a test
    // can also tap an arrow that is hidden or disabled and show that the step stays the same.
    template <class TWizard>
    static void vNext(TWizard& rcl)
    {
        vTap(rcl.pclGetStepWidget()->pclGetForwardButton());
    }
    template <class TWizard>
    static void vPrev(TWizard& rcl)
    {
        vTap(rcl.pclGetStepWidget()->pclGetBackButton());
    }
    // Button 0 of a numeric list steps up, button 1 steps down.
    static void vUp(CNumericListWidget* pcl) { vTap(pcl->pclGetButton(0)); }
    static void vDown(CNumericListWidget* pcl) { vTap(pcl->pclGetButton(1)); }

    std::unique_ptr<CAutoSteerViewer> m_pclViewer;
};

// The four valve commands.
const AStrings ASTR_VALVE{"50", "67", "68", "6A", "6B"};

} // namespace

// ---- valve wizard -----------------------------------------------------------------

TEST_F(SteerWizards, ValveWizardHomeAndWalk)
{
    auto pclWizard = pclShowWizard<ValveSetupGui::CValveSetupGui>();
    ValveSetupGui::CValveSetupGui& rcl = *pclWizard;
    const CHomeButtonsWidget* pclHome = rcl.pclGetHomeButtons();
    // The four texts are the store's defaults, which SetUp has just restored.
    EXPECT_EQ(strHome(pclHome, 1), "175");
    EXPECT_EQ(strHome(pclHome, 2), "0.0");
    EXPECT_EQ(strHome(pclHome, 3), "0.0");
    EXPECT_EQ(strHome(pclHome, 4), "100");
    // At home the label still holds the text 0/4 although it is hidden; the two dashes stand for
    // the hidden back arrow and the hidden counter.
    EXPECT_EQ(strFooter(*rcl.pclGetStepWidget()), "0/4 - - arrow");
    vPrev(rcl); // the back arrow is hidden at home
    EXPECT_TRUE(rcl.bAtHomeStep());

    // A home entry jumps into the middle of the walk, and Next goes on from there: entry 3 opens
    // 3/4, then come 4/4 with the flag and the home.
    vTap(pclHome->pclGetButton(3));
    EXPECT_EQ(rcl.eGetStep(), ValveSetupGui::DCRight);
    EXPECT_EQ(rcl.pclGetStack()->currentWidget(), rcl.pclGetDCRightPage());
    EXPECT_EQ(strFooter(*rcl.pclGetStepWidget()), "3/4 back counter arrow");
    vNext(rcl);
    EXPECT_EQ(rcl.eGetStep(), ValveSetupGui::DCMax);
    EXPECT_EQ(strFooter(*rcl.pclGetStepWidget()), "4/4 back counter flag");
    vNext(rcl);
    EXPECT_TRUE(rcl.bAtHomeStep());
    EXPECT_EQ(strFooter(*rcl.pclGetStepWidget()), "0/4 - - arrow");
    // From home, Next starts the walk at step 1, and Back on step 1 leads home again.
    vNext(rcl);
    EXPECT_EQ(rcl.eGetStep(), ValveSetupGui::ValveFreq);
    vPrev(rcl);
    EXPECT_TRUE(rcl.bAtHomeStep());
    // One side is a std::string so that the texts are compared, not two pointers.
    EXPECT_EQ(ValveSetupGui::pcGetStepName(ValveSetupGui::DCMax), std::string("DCMax"));
}

TEST_F(SteerWizards, ValveFrequencyIsStoredAndSentAsTyped)
{
    auto pclWizard = pclShowWizard<ValveSetupGui::CValveSetupGui>();
    ValveSetupGui::CValveSetupGui& rcl = *pclWizard;
    CNumericEntryWidget* pclEntry = rcl.pclGetValveFreqPage();
    vTap(rcl.pclGetHomeButtons()->pclGetButton(ValveSetupGui::ValveFreq));
    // Shown again, the keypad announces its value: the stored 175 goes out again.
    EXPECT_EQ(m_clRecord.astrHeard(ASTR_VALVE), (AStrings(2, strFrequencyCommand(175))));

    // The first key replaces the 175 shown instead of being added to it, so the store gets 2 and
    // not 1752.
    vType(pclEntry, "2");
    EXPECT_EQ(rclCfg().iGetAutosteerValveFrequency(), 2);
    // Twice from the wizard, twice through the viewer.
    EXPECT_EQ(m_clRecord.astrHeard(ASTR_VALVE), (AStrings(4, "670002")));
    vPrev(rcl);
    EXPECT_EQ(strHome(rcl.pclGetHomeButtons(), 1), "2");

    // Outside the store's bounds (1 .. 15000): shown in red, neither stored nor sent.
    vNext(rcl);
    // Opening the page again announces the stored 2. Reading the record here drops those frames,
    // so the check after the bad key sees only what that key caused.
    m_clRecord.astrHeard();
    vType(pclEntry, "0");
    EXPECT_TRUE(pclEntry->pclGetDetailDisplay()->bGetErrorState());
    EXPECT_EQ(pclEntry->pclGetDetailDisplay()->clGetDetailText(), "0 ");
    EXPECT_EQ(rclCfg().iGetAutosteerValveFrequency(), 2);
    EXPECT_EQ(m_clRecord.astrHeard(ASTR_VALVE), AStrings{});
    // The keypad takes no more whole digits than the maximum has: a sixth is refused.
    vType(pclEntry, "C150000");
    EXPECT_EQ(pclEntry->pclGetDetailDisplay()->clGetDetailText(), "15000 ");
    EXPECT_FALSE(pclEntry->pclGetDetailDisplay()->bGetErrorState());
    EXPECT_EQ(rclCfg().iGetAutosteerValveFrequency(), 15000);
    // The shorter numbers on the way (1, 15, 150, 1500) are within the bounds too, so only the
    // last frame is compared: 15000 is hex 3A98, which makes 673A98.
    EXPECT_EQ(m_clRecord.astrHeard(ASTR_VALVE).back(), strFrequencyCommand(15000));
}

TEST_F(SteerWizards, DutyCyclePagesSendEachChangeAndStoreIt)
{
    // One row for each duty-cycle page. iEntry is both the home entry to tap and the choice of the
    // page's button in the loop.
    struct SCase {
        int iEntry;
        AStrings astrSent;
        // A getter rather than a value, because the store must be read after the tap, not when the
        // table is built.
        std::function<float()> fnStored;
        float fStored;
        const char* pcHome;
    };
    // Each row makes one step from the defaults: the minimums go from 0.0 to 0.1, the maximum from
    // 100 to 99. The command bytes are literals, so a changed byte on the wire fails here.
    const SCase ast[] = {
        {ValveSetupGui::DCLeft, AStrings(2, strValueCommand(0x6A, 0.1f)),
         [] { return rclCfg().fGetAutosteerMinDutyLeft(); }, 0.1f, "0.1"},
        {ValveSetupGui::DCRight, AStrings(2, strValueCommand(0x6B, 0.1f)),
         [] { return rclCfg().fGetAutosteerMinDutyRight(); }, 0.1f, "0.1"},
        // Twice from the wizard, twice through the viewer.
        {ValveSetupGui::DCMax, AStrings(4, strValueCommand(0x68, 99.0f)),
         [] { return rclCfg().fGetAutosteerMaxDuty(); }, 99.0f, "99"},
    };
    for (const SCase& st : ast) {
        SCOPED_TRACE(st.iEntry);
        // The settings object outlives the wizard of the previous row. The reset comes before the
        // new wizard is made, so its pages start from the default values.
        rclCfg().vSetDefaults();
        auto pclWizard = pclShowWizard<ValveSetupGui::CValveSetupGui>();
        ValveSetupGui::CValveSetupGui& rcl = *pclWizard;
        vTap(rcl.pclGetHomeButtons()->pclGetButton(st.iEntry));
        // Up on a minimum page, minus on the maximum page.
        if (st.iEntry == ValveSetupGui::DCMax)
            vTap(rcl.pclGetDCMaxPage()->pclGetMinusButton());
        else if (st.iEntry == ValveSetupGui::DCLeft)
            vUp(rcl.pclGetDCLeftPage()->pclGetValueList());
        else
            vUp(rcl.pclGetDCRightPage()->pclGetValueList());
        // Read while the page is still open. Leaving a minimum page sends stop frames, and these
        // start with 50, which the filter lets through.
        EXPECT_EQ(m_clRecord.astrHeard(ASTR_VALVE), st.astrSent);
        EXPECT_EQ(st.fnStored(), st.fStored);
        // Going home refreshes the entry's text and hides the page while the wizard still exists,
        // so the stop frames can be read off before the next row.
        rcl.vResetToHomeStep();
        EXPECT_EQ(strHome(rcl.pclGetHomeButtons(), st.iEntry), st.pcHome);
        m_clRecord.astrHeard(); // a minimum page's stop on leaving
    }
}

TEST_F(SteerWizards, ARunningValveTestHoldsTheFooter)
{
    auto pclWizard = pclShowWizard<ValveSetupGui::CValveSetupGui>();
    ValveSetupGui::CValveSetupGui& rcl = *pclWizard;
    CWizardStepWidget* pclFooter = rcl.pclGetStepWidget();

    vTap(rcl.pclGetHomeButtons()->pclGetButton(ValveSetupGui::DCLeft));
    // Starting the test sends one frame and disables the whole footer, so that the page cannot be
    // left by an arrow while the valve is driven.
    vTap(rcl.pclGetDCLeftPage()->pclGetStartButton());
    EXPECT_FALSE(pclFooter->isEnabled());
    // Qt delivers no mouse clicks to a disabled widget, so neither tap may change the step.
    vNext(rcl);
    vPrev(rcl);
    EXPECT_EQ(rcl.eGetStep(), ValveSetupGui::DCLeft) << "the arrows do nothing during a test";
    vTap(rcl.pclGetDCLeftPage()->pclGetStopButton());
    EXPECT_TRUE(pclFooter->isEnabled());
    // The page has not been hidden yet, so both stops come from the Stop button: one tap sends the
    // stop command twice.
    EXPECT_EQ(m_clRecord.astrHeard(ASTR_VALVE), (AStrings{strValveTest(ValveTestMinDutyLeft), STR_STOP, STR_STOP}));

    // The maximum page's test, left by the wizard's reset: stopped, the footer free again.
    vNext(rcl); // every hide of a minimum page stops, running or not
    // Left to right and right to maximum hide one minimum page each, which makes four stops
    // although no test is running.
    vNext(rcl);
    ASSERT_EQ(rcl.eGetStep(), ValveSetupGui::DCMax);
    vTap(rcl.pclGetDCMaxPage()->rclTest().pclGetRightButton());
    EXPECT_FALSE(pclFooter->isEnabled());
    // The reset does not go through the disabled footer, so it must end the running test and
    // enable the footer itself.
    rcl.vResetToHomeStep();
    EXPECT_TRUE(rcl.bAtHomeStep());
    EXPECT_TRUE(pclFooter->isEnabled());
    EXPECT_FALSE(rcl.pclGetDCMaxPage()->rclTest().bRunning());
    // Seven frames in order: two stops for each of the two minimum pages left, the start of the
    // right test, and two stops from the reset.
    EXPECT_EQ(m_clRecord.astrHeard(ASTR_VALVE),
              (AStrings{STR_STOP, STR_STOP, STR_STOP, STR_STOP, strValveTest(ValveTestRight), STR_STOP, STR_STOP}));
}

// ---- calibration wizard -----------------------------------------------------------

TEST_F(SteerWizards, CalibrationWizardWalks)
{
    using ASCalibrationGui::CASCalibrationGui;
    // fnStore prepares the settings before the wizard is made, and fnWalk then acts on the wizard
    // from its home step.
    struct SCase {
        const char* pcName;
        std::function<void()> fnStore;
        // The lambdas capture nothing, so the fixture is passed in. Through this reference they
        // can use only its public members, such as m_clRecord and rclModel(), because C++ refuses
        // protected access through a base class reference.
        std::function<void(CASCalibrationGui&, SteerWizards&)> fnWalk;
    };
    const SCase ast[] = {
        {"sensitivity 9 shows deadband 1", [] { rclCfg().vSetAutosteerSensitivity(9); },
         [](CASCalibrationGui& rcl, SteerWizards&) {
             // The page shows the sensitivity turned round: deadband = 10 - sensitivity. So 9
             // shows 1, 0 shows 10, and a step up in deadband lowers the stored value by one.
             EXPECT_EQ(strShown(rcl.pclGetDeadbandPage()), "1");
             EXPECT_EQ(strHome(rcl.pclGetHomeButtons(), 3), "1");
         }},
        {"sensitivity 0 shows deadband 10", [] { rclCfg().vSetAutosteerSensitivity(0); },
         [](CASCalibrationGui& rcl, SteerWizards&) {
             EXPECT_EQ(strShown(rcl.pclGetDeadbandPage()), "10");
             EXPECT_EQ(strHome(rcl.pclGetHomeButtons(), 3), "10");
         }},
        {"a sensitivity outside 0..9 shows deadband 1, up stores 8", [] { rclCfg().vSetAutosteerSensitivity(12); },
         [](CASCalibrationGui& rcl, SteerWizards& rclTest) {
             // 10 - 12 would be -2, which is outside the deadband's 1 to 10. The page shows 1
             // instead, as for sensitivity 9.
             EXPECT_EQ(strShown(rcl.pclGetDeadbandPage()), "1");
             EXPECT_EQ(strHome(rcl.pclGetHomeButtons(), 3), "1");
             vTap(rcl.pclGetHomeButtons()->pclGetButton(ASCalibrationGui::Deadband));
             vUp(rcl.pclGetDeadbandPage());
             // Up goes from the deadband shown, 1, to 2, and 10 - 2 = 8 is stored. The 12 does not
             // enter into the result.
             EXPECT_EQ(rclCfg().iGetAutosteerSensitivity(), 8);
             EXPECT_EQ(rclTest.m_clRecord.astrHeard({"45"}), (AStrings{"4508", "4508"}));
         }},
        {"deadband 10 stores 0", [] { rclCfg().vSetAutosteerSensitivity(1); },
         [](CASCalibrationGui& rcl, SteerWizards&) {
             vTap(rcl.pclGetHomeButtons()->pclGetButton(ASCalibrationGui::Deadband));
             vUp(rcl.pclGetDeadbandPage());
             EXPECT_EQ(strShown(rcl.pclGetDeadbandPage()), "10");
             EXPECT_EQ(rclCfg().iGetAutosteerSensitivity(), 0);
             // 10 is the end of the range, so a further step up leaves the stored 0 alone.
             vUp(rcl.pclGetDeadbandPage());
             EXPECT_EQ(rclCfg().iGetAutosteerSensitivity(), 0);
         }},
        {"deadband 1 stores 9", [] { rclCfg().vSetAutosteerSensitivity(8); },
         [](CASCalibrationGui& rcl, SteerWizards&) {
             vTap(rcl.pclGetHomeButtons()->pclGetButton(ASCalibrationGui::Deadband));
             vDown(rcl.pclGetDeadbandPage());
             EXPECT_EQ(strShown(rcl.pclGetDeadbandPage()), "1");
             EXPECT_EQ(rclCfg().iGetAutosteerSensitivity(), 9);
         }},
        {"the counter and the finish flag along the walk", [] {},
         [](CASCalibrationGui& rcl, SteerWizards&) {
             const char* const apcFooters[] = {"1/4 back counter arrow", "2/4 back counter arrow",
                                               "3/4 back counter arrow", "4/4 back counter flag", "0/4 - - arrow"};
             // Runs parallel to apcFooters: entry i of both is the state after tap i + 1. Five
             // taps lead through the four steps and back to the home.
             const ASCalibrationGui::ESteps aeSteps[] = {ASCalibrationGui::ValveGain,
                                                         ASCalibrationGui::FineSteeringAdjustment,
                                                         ASCalibrationGui::Deadband, ASCalibrationGui::LookAhead,
                                                         ASCalibrationGui::Home};
             for (int i = 0; i < 5; ++i) {
                 vNext(rcl);
                 EXPECT_EQ(rcl.eGetStep(), aeSteps[i]);
                 EXPECT_EQ(strFooter(*rcl.pclGetStepWidget()), apcFooters[i]);
             }
             vPrev(rcl);
             EXPECT_TRUE(rcl.bAtHomeStep());
         }},
        {"gain 25 up stores 25.1 and the viewer sends it twice", [] {},
         [](CASCalibrationGui& rcl, SteerWizards& rclTest) {
             vTap(rcl.pclGetHomeButtons()->pclGetButton(ASCalibrationGui::ValveGain));
             vUp(rcl.pclGetValveGainPage());
             EXPECT_EQ(rclCfg().fGetAutosteerValveGain(), 25.1f);
             // The prefix 4 covers gain (42), look-ahead (40) and sensitivity (45), so a stray
             // frame for one of the other two would fail the check as well.
             EXPECT_EQ(rclTest.m_clRecord.astrHeard({"4"}), (AStrings(2, strValueCommand(0x42, 25.1f))));
             vPrev(rcl);
             EXPECT_EQ(strHome(rcl.pclGetHomeButtons(), 1), "25.1");
         }},
        {"a press that changes nothing sends nothing", [] { rclCfg().vSetAutosteerAggressiveness(100.0f); },
         [](CASCalibrationGui& rcl, SteerWizards& rclTest) {
             vTap(rcl.pclGetHomeButtons()->pclGetButton(ASCalibrationGui::FineSteeringAdjustment));
             // The spy starts after the page is open, so it counts only what the press causes. The
             // value is already at its upper end, 100, and without a change signal the viewer has
             // nothing to forward.
             QSignalSpy clChanged(&rclCfg(), &COrvaneConfigDataValues::SettingChanged);
             vUp(rcl.pclGetAggressivenessPage());
             EXPECT_EQ(clChanged.count(), 0);
             EXPECT_EQ(rclTest.m_clRecord.astrHeard({"4"}), AStrings{});
         }},
        {"home entry 4 opens the look-ahead; the model follows its changes", [] { rclCfg().vSetAutosteerLookahead(3.5f); },
         [](CASCalibrationGui& rcl, SteerWizards& rclTest) {
             EXPECT_EQ(rclTest.rclModel().dGetAutoSteerLookAhead(), 3.5) << "from construction";
             EXPECT_EQ(strHome(rcl.pclGetHomeButtons(), 4), "3.5 s");
             vTap(rcl.pclGetHomeButtons()->pclGetButton(ASCalibrationGui::LookAhead));
             EXPECT_EQ(rcl.eGetStep(), ASCalibrationGui::LookAhead);
             EXPECT_EQ(strFooter(*rcl.pclGetStepWidget()), "4/4 back counter flag");
             vUp(rcl.pclGetLookAheadPage());
             EXPECT_EQ(rclCfg().fGetAutosteerLookahead(), 3.6f);
             // The model holds a double made from the stored float. 3.6f widened is not equal to
             // the double 3.6, hence the cast; 3.5 above is exact in both types and needs none.
             EXPECT_EQ(rclTest.rclModel().dGetAutoSteerLookAhead(), static_cast<double>(3.6f));
             EXPECT_EQ(rclTest.m_clRecord.astrHeard({"4"}), (AStrings(2, strValueCommand(0x40, 3.6f))));
             vTap(rcl.pclGetLookAheadPage()->pclGetDetailDisplay()->pclGetButton());
             // rfind with position 0 can match only at the start, so this compares the title and
             // the beginning of the help text.
             EXPECT_EQ(strShownHelp().rfind("Lookahead|In straight mode, fine tune the Look Ahead", 0), 0u);
         }},
    };
    for (const SCase& st : ast) {
        SCOPED_TRACE(st.pcName);
        rclCfg().vSetDefaults();
        // Must come before the wizard is made, which shows the stored values from its construction
        // on.
        st.fnStore();
        auto pclWizard = pclShowWizard<CASCalibrationGui>();
        // Marked after the wizard is made, so that frames caused by preparing the store or by the
        // construction do not count in the walk.
        m_clRecord.vMark();
        st.fnWalk(*pclWizard, *this);
    }
    EXPECT_EQ(ASCalibrationGui::pcGetStepName(ASCalibrationGui::FineSteeringAdjustment),
              std::string("Fine Steering Adjustment"));
}

// Checks each page's two buttons for their repeat settings, then for the click sound. The deadband
// page has the same delay and interval as the others, but its repeat is switched off.
TEST_F(SteerWizards, CalibrationStepsRepeatByThemselvesButTheDeadband)
{
    auto pclWizard = pclShowWizard<ASCalibrationGui::CASCalibrationGui>();
    ASCalibrationGui::CASCalibrationGui& rcl = *pclWizard;
    struct SCase {
        CNumericListWidget* pclPage;
        bool bRepeats;
    };
    const SCase ast[] = {{rcl.pclGetValveGainPage(), true},
                         {rcl.pclGetAggressivenessPage(), true},
                         {rcl.pclGetDeadbandPage(), false},
                         {rcl.pclGetLookAheadPage(), true}};
    for (const SCase& st : ast) {
        for (int iButton : {0, 1}) {
            const COrvanePushButton* pcl = st.pclPage->pclGetButton(iButton);
            EXPECT_EQ(pcl->autoRepeat(), st.bRepeats);
            EXPECT_EQ(pcl->autoRepeatDelay(), 1000);
            EXPECT_EQ(pcl->autoRepeatInterval(), 100);
        }
        // Cleared for every page, so that only the sound of the next press is judged.
        m_clSounds.m_aiPlayed.clear();
        QTest::mousePress(st.pclPage->pclGetButton(1), Qt::LeftButton);
        QTest::mouseRelease(st.pclPage->pclGetButton(1), Qt::LeftButton);
        // Empty must equal bRepeats: the three repeating pages play nothing, and the deadband page
        // must have played something.
        EXPECT_EQ(m_clSounds.m_aiPlayed.isEmpty(), st.bRepeats) << "repeating buttons do not click";
    }
}

// ---- autosteer home ---------------------------------------------------------------

TEST_F(SteerWizards, AutosteerOffBeforeStartThenOn)
{
    // A separate process changes the settings file, and bLoad then brings the value into this
    // process's settings object. SetUp's defaults are replaced by what the file holds.
    const TestSupport::SChildResult stSet = TestSupport::stRunProgram(
        TestSupport::strBinaryDir() + "/tools/settingctl/settingctl", {"ID_AUTOSTEER_ENABLE=ID_AUTOSTEER_OFF"});
    ASSERT_EQ(stSet.iExitStatus, 0) << stSet.strErr;
    ASSERT_TRUE(rclCfg().bLoad());
    // Set against the store on purpose: if the wizard did not copy the stored OFF into the model,
    // the check after its construction would still find true.
    rclModel().vSetAutoSteerEnabled(true);

    auto pclWizard = pclShowWizard<AutoSteerSetupGui::CAutoSteerSetupGui>();
    AutoSteerSetupGui::CAutoSteerSetupGui& rcl = *pclWizard;
    const CHomeButtonsWidget* pclHome = rcl.pclGetHomeButtons();
    EXPECT_FALSE(rclModel().bAutoSteerEnabled()) << "the model starts from the store";
    EXPECT_EQ(strHome(pclHome, 1), "OFF");
    EXPECT_TRUE(pclHome->pclGetButton(1)->isEnabled());
    // While steering is off, only the enable entry can be opened. Switching it on below must
    // unlock the other three without a new wizard.
    for (int iEntry : {2, 3, 4})
        EXPECT_FALSE(pclHome->pclGetButton(iEntry)->isEnabled()) << iEntry;
    EXPECT_TRUE(rcl.pclGetEnablePage()->pclGetButton(0)->isChecked());

    vTap(pclHome->pclGetButton(AutoSteerSetupGui::AutoSteerEnable));
    EXPECT_EQ(rcl.pclGetStack()->currentWidget(), rcl.pclGetEnablePage());
    EXPECT_EQ(rcl.pclGetEnablePage()->pclGetButton(1)->text(), "ON");
    vTap(rcl.pclGetEnablePage()->pclGetButton(1));
    EXPECT_TRUE(rclCfg().bGetAutosteerEnable());
    EXPECT_EQ(rclCfg().rclValue(COrvaneConfigDataValues::I_AUTOSTEER_ENABLE).iGetInt(), 1210001);
    EXPECT_TRUE(rclModel().bAutoSteerEnabled());
    EXPECT_EQ(strHome(pclHome, 1), "ON");
    for (int iEntry : {2, 3, 4})
        EXPECT_TRUE(pclHome->pclGetButton(iEntry)->isEnabled()) << iEntry;

    // settingctl runs as its own process and sees only what has been saved, so the save must come
    // before the query.
    ASSERT_TRUE(rclCfg().bSave());
    const TestSupport::SChildResult stGet = TestSupport::stRunProgram(
        TestSupport::strBinaryDir() + "/tools/settingctl/settingctl", {"-q", "ID_AUTOSTEER_ENABLE"});
    EXPECT_EQ(stGet.strOut, "ID_AUTOSTEER_ON\n");
    // No prefix means every payload since SetUp's mark, so making the wizard, opening the page and
    // switching on must all have sent nothing.
    EXPECT_EQ(m_clRecord.astrHeard(), AStrings{}) << "the enable flag is not the module's";
}

TEST_F(SteerWizards, AutosteerHomeFreshResetAndHelp)
{
    auto pclWizard = pclShowWizard<AutoSteerSetupGui::CAutoSteerSetupGui>();
    AutoSteerSetupGui::CAutoSteerSetupGui& rcl = *pclWizard;
    const CHomeButtonsWidget* pclHome = rcl.pclGetHomeButtons();
    EXPECT_TRUE(rclModel().bAutoSteerEnabled());
    EXPECT_EQ(strHome(pclHome, 1), "ON");
    EXPECT_EQ(strHome(pclHome, 2), "Valve");
    EXPECT_EQ(strHome(pclHome, 3), "Valve Test");
    EXPECT_EQ(strHome(pclHome, 4), "Configure");
    for (int iEntry : {1, 2, 3, 4})
        EXPECT_TRUE(pclHome->pclGetButton(iEntry)->isEnabled()) << iEntry;
    EXPECT_TRUE(rcl.pclGetEnablePage()->pclGetButton(1)->isChecked());

    // The settings view's tab pressed again while the valve wizard shows a page.
    vTap(pclHome->pclGetButton(AutoSteerSetupGui::Valve));
    ValveSetupGui::CValveSetupGui* pclValve = rcl.pclGetValvePage();
    vTap(pclValve->pclGetHomeButtons()->pclGetButton(ValveSetupGui::DCRight));
    ASSERT_EQ(pclValve->eGetStep(), ValveSetupGui::DCRight);
    EXPECT_FALSE(rcl.bAtHomeStep());
    // The reset has to reach the inner wizard too. If only the tab went home, the next tap on
    // Valve would open the right duty-cycle page again.
    rcl.vResetToHomeStep();
    EXPECT_TRUE(rcl.bAtHomeStep());
    EXPECT_TRUE(pclValve->bAtHomeStep());
    vTap(pclHome->pclGetButton(AutoSteerSetupGui::Valve));
    EXPECT_EQ(pclValve->pclGetStack()->currentIndex(), 0) << "the valve wizard starts at its home";
    rcl.vResetToHomeStep();

    vTap(pclHome->pclGetButton(AutoSteerSetupGui::ValveTest));
    vTap(rcl.pclGetValveTestPage()->pclGetDetailDisplay()->pclGetButton());
    EXPECT_EQ(strShownHelp().rfind("Valve Test|This value test is used to fine tune the oil flow", 0), 0u);
    // Removes the help popup just checked by making a new overlay manager on the same host. The
    // next strShownHelp can then only find the popup opened after this.
    COverlayManager::vDestroy();
    COverlayManager::vInitialize(pclHost());
    rcl.vResetToHomeStep();
    vTap(pclHome->pclGetButton(AutoSteerSetupGui::AutoSteerEnable));
    vTap(rcl.pclGetEnablePage()->pclGetDetailDisplay()->pclGetButton());
    EXPECT_EQ(strShownHelp(), "Rowkeeper|This screen enables/disables Rowkeeper.");
}

// Walks through the pages at the larger screen size. What can fail is a picture of the wrong size
// or one that cannot be saved; the look itself is not compared.
TEST_F(SteerWizards, EveryPageAtTheLargeScreen)
{
    // Must come before the tab is made: it replaces the host window, and the wizard is made as a
    // child of the new one at the new scale.
    vUseVariant(GuiHelpers::SVga);
    auto pclTab = pclShowWizard<AutoSteerSetupGui::CAutoSteerSetupGui>();
    AutoSteerSetupGui::CAutoSteerSetupGui& rcl = *pclTab;
    vKeepPicture(rcl, "autosteer_home");
    struct SPage {
        int iTabEntry;
        int iWizardEntry; // 0: the tab's page itself
        const char* pcName;
    };
    const SPage ast[] = {
        {AutoSteerSetupGui::AutoSteerEnable, 0, "autosteer_enable"},
        {AutoSteerSetupGui::ValveTest, 0, "valve_test"},
        {AutoSteerSetupGui::Valve, ValveSetupGui::ValveFreq, "valve_frequency"},
        {AutoSteerSetupGui::Valve, ValveSetupGui::DCLeft, "valve_dc_left"},
        {AutoSteerSetupGui::Valve, ValveSetupGui::DCRight, "valve_dc_right"},
        {AutoSteerSetupGui::Valve, ValveSetupGui::DCMax, "valve_dc_max"},
        {AutoSteerSetupGui::Configure, ASCalibrationGui::ValveGain, "calibration_valve_gain"},
        {AutoSteerSetupGui::Configure, ASCalibrationGui::FineSteeringAdjustment, "calibration_aggressiveness"},
        {AutoSteerSetupGui::Configure, ASCalibrationGui::Deadband, "calibration_deadband"},
        {AutoSteerSetupGui::Configure, ASCalibrationGui::LookAhead, "calibration_lookahead"},
    };
    for (const SPage& st : ast) {
        // Brings the tab and its inner wizards home, so that each row starts from the same place
        // whatever page the row before left open.
        rcl.vResetToHomeStep();
        vTap(rcl.pclGetHomeButtons()->pclGetButton(st.iTabEntry));
        if (st.iWizardEntry != 0) {
            // In the table only Valve and Configure rows have an inner entry, so everything that
            // is not Valve goes to the calibration wizard. A row for a third inner wizard would
            // need its own branch here.
            const CHomeButtonsWidget* pclHome = st.iTabEntry == AutoSteerSetupGui::Valve
                                                    ? rcl.pclGetValvePage()->pclGetHomeButtons()
                                                    : rcl.pclGetConfigurePage()->pclGetHomeButtons();
            vTap(pclHome->pclGetButton(st.iWizardEntry));
        }
        vKeepPicture(rcl, st.pcName);
    }
}
