// The job view and its areas page: the view's geometry at two variants, the
// first showing and the pages kept after it, Home; pictures of both pages at
// every variant; the areas page's value texts, its updates, the counters'
// restore, storing and clearing, the job and boundary clears with their
// refusals, and answers that find their own query's action only.
#include "jobs/JobAreasGui.h"
#include "jobs/JobGui.h"
#include "jobs/JobReportsGui.h"

#include "guikit/OrvanePushButton.h"
#include "guikit/TabbedButtonBarWidget.h"
#include "model/OrvaneDataController.h"
#include "model/Signaller.h"
#include "notifiers/PowerNotifier.h"

#include "ChildTest.h"
#include "JobScreenRig.h"

#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStackedWidget>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using namespace JobTest;
using JobAreasGui::CJobAreasGui;

// Tests of the whole view. Each test builds its own CJobGui as a local on the rig's window, so the
// view is gone before TearDown destroys the overlay manager.
class JobView : public CJobScreenRig {
protected:
    // The tab's slide ends within a second.
    void vSlide() { m_clTime.vAdvanceMs(2000); }
};

// A parent that counts the keys that reach it.
class CKeyCounter : public QWidget {
public:
    using QWidget::QWidget;
    int m_iKeys = 0;

protected:
    // The base handler would ignore the event and pass it further up; without that call the key is
    // accepted and ends here.
    void keyPressEvent(QKeyEvent*) override { ++m_iKeys; }
};

// QVga and Vga are checked against fixed pixel rectangles. The larger one is not an exact
// doubling: the bar is 64 pixels high at QVga but 129 at Vga.
TEST_F(JobView, GeometryScalesWithTheScreen)
{
    struct SCase {
        GuiHelpers::EScreenType eType;
        QRect clBar, clStack, clHome;
    };
    // QRect's two-point form takes both corners as inside the rectangle, so (0, 64) to (319, 239)
    // is 320 by 176 pixels and meets the bar's last row, 63, without a gap.
    for (const SCase& st : {SCase{GuiHelpers::QVga, QRect(0, 0, 320, 64), QRect(QPoint(0, 64), QPoint(319, 239)),
                                  QRect(2, 198, 40, 40)},
                            SCase{GuiHelpers::Vga, QRect(0, 0, 640, 129), QRect(QPoint(0, 129), QPoint(639, 479)),
                                  QRect(4, 396, 80, 80)}}) {
        SCOPED_TRACE(st.clBar.width());
        // The variant must be set before the view is made, as the expected sizes are read right
        // after construction, without a show.
        vSetUpVariant(st.eType);
        CJobGui clView(&m_clWindow);
        EXPECT_EQ(clView.pclGetButtonBar()->geometry(), st.clBar);
        EXPECT_EQ(clView.pclGetPageStack()->geometry(), st.clStack);
        EXPECT_EQ(clView.pclGetHomeButton()->geometry(), st.clHome);
        EXPECT_EQ(clView.pclGetHomeButton()->iconSize(), st.clHome.size());
        // A tap on Home must not take the keyboard focus from the view, which handles the Home key
        // itself.
        EXPECT_EQ(clView.pclGetHomeButton()->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(clView.focusPolicy(), Qt::StrongFocus);
        // The pages in stack order; the empty one first and current.
        ASSERT_EQ(clView.pclGetPageStack()->count(), 3);
        EXPECT_EQ(clView.pclGetPageStack()->widget(OrvaneCommon::AreasPage), clView.pclGetAreasPage());
        EXPECT_EQ(clView.pclGetPageStack()->widget(OrvaneCommon::ReportsPage), clView.pclGetReportsPage());
        EXPECT_EQ(clView.pclGetPageStack()->currentIndex(), OrvaneCommon::InvalidJobPage);
    }
}

TEST_F(JobView, FirstShowingSelectsTheAreasPageLaterOnesKeepTheLastPage)
{
    // The first showing is once per process: in a child of its own.
    TestSupport::vExpectInChild([this] {
        CJobGui clView(&m_clWindow);
        CTabbedButtonBarWidget* pclTabs = clView.pclGetButtonBar()->pclGetTabBar();
        std::vector<OrvaneCommon::EJobPages> aePages;
        // Records each activation in order, so the test can tell a page that was activated again
        // from one that merely stayed current.
        QObject::connect(clView.pclGetButtonBar(), &CJobButtonBar::ActivatePage,
                         [&](OrvaneCommon::EJobPages e) { aePages.push_back(e); });
        clView.show();
        vSlide();
        EXPECT_EQ(clView.pclGetPageStack()->currentWidget(), clView.pclGetAreasPage());
        EXPECT_EQ(pclTabs->iGetActiveButton(), OrvaneCommon::AreasPage);
        EXPECT_EQ(aePages, std::vector<OrvaneCommon::EJobPages>{OrvaneCommon::AreasPage});

        vTap(pclTabs->pclGetButton(OrvaneCommon::ReportsPage));
        vSlide();
        EXPECT_EQ(clView.pclGetPageStack()->currentWidget(), clView.pclGetReportsPage());
        clView.hide();
        clView.show();
        vSlide();
        EXPECT_EQ(clView.pclGetPageStack()->currentWidget(), clView.pclGetReportsPage());
        // Still two entries after hiding and showing again: the kept page is shown without a
        // second activation.
        EXPECT_EQ(aePages, (std::vector<OrvaneCommon::EJobPages>{OrvaneCommon::AreasPage, OrvaneCommon::ReportsPage}));

        // A second view in the same process starts on no page at all.
        CJobGui clOther(&m_clWindow);
        clOther.show();
        vSlide();
        EXPECT_EQ(clOther.pclGetPageStack()->currentIndex(), OrvaneCommon::InvalidJobPage);
    });
}

TEST_F(JobView, HomeButtonAndHomeKeyAskForTheMenuAndStopThere)
{
    // Declared before the view, so that the view is destroyed first and leaves its parent's child
    // list. In the other order the parent would delete a stack object.
    CKeyCounter clParent(&m_clWindow);
    clParent.resize(m_clWindow.size());
    clParent.show();
    CJobGui clView(&clParent);
    clView.show();
    std::vector<OrvaneCommon::EViews> aeViews;
    QObject::connect(&clView, &CJobGui::ChangeView, [&](OrvaneCommon::EViews e) { aeViews.push_back(e); });
    vTap(clView.pclGetHomeButton());
    // The key is sent straight to the view, whichever widget has the focus. The parent would count
    // it only if the view left the event unaccepted.
    QTest::keyClick(&clView, Qt::Key_Home);
    EXPECT_EQ(aeViews, (std::vector<OrvaneCommon::EViews>{OrvaneCommon::MatrixMenuView, OrvaneCommon::MatrixMenuView}));
    EXPECT_EQ(clParent.m_iKeys, 0);
    // Any other key goes on to the parent.
    QTest::keyClick(&clView, Qt::Key_A);
    EXPECT_EQ(clParent.m_iKeys, 1);
    EXPECT_EQ(aeViews.size(), 2u);
}

// The pictures are saved for looking at, not compared with references. What is checked is the
// page, the picture's size, the saving and one label.
TEST_F(JobView, PicturesOfBothPagesAtEveryVariant)
{
    vAddBoundary(400.0, 308.64);
    rclModel().vSetAreaCounterOffset(0, 52000.0);
    rclModel().vSetAreaCounterOffset(1, 1234.0);
    // The board root is shared by the whole test program, so this folder is made for the pictures
    // only and removed again at the end.
    std::filesystem::create_directories(TestSupport::rclProcessBoardRoot().strPath("/media/sda1"));
    for (const SVariant& st : AST_VARIANTS) {
        SCOPED_TRACE(st.pcName);
        vSetUpVariant(st.eType);
        CJobGui clView(&m_clWindow);
        clView.show();
        for (OrvaneCommon::EJobPages ePage : {OrvaneCommon::AreasPage, OrvaneCommon::ReportsPage}) {
            // The page is chosen explicitly, because only the first view shown in a process opens
            // the areas page by itself; the views of the later variants would stay on the empty
            // page.
            clView.pclGetButtonBar()->vSetActivePage(ePage);
            vSlide();
            ASSERT_EQ(clView.pclGetPageStack()->currentIndex(), ePage);
            const QImage cl = clView.grab().toImage();
            EXPECT_EQ(cl.size(), GuiHelpers::clGetScaledSize(2));
            const QString clName = ePage == OrvaneCommon::AreasPage ? QStringLiteral("job-areas-%1.png")
                                                                   : QStringLiteral("job-reports-%1.png");
            EXPECT_TRUE(cl.save(KitTest::clPicturesDir() + QLatin1Char('/') + clName.arg(QLatin1String(st.pcName))));
        }
        auto* pclBounded = clView.findChild<QLabel*>(QStringLiteral("pclBoundedLabel"));
        ASSERT_NE(pclBounded, nullptr);
        // 400 m x 308.64 m is 123456 m^2, or 12.3456 ha, rounded to two decimals.
        EXPECT_EQ(pclBounded->text(), QStringLiteral("Bounded: 12.35 ha"));
    }
    std::filesystem::remove_all(TestSupport::rclProcessBoardRoot().strPath("/media/sda1"));
}

// ---------------------------------------------------------------- the areas page

class AreasPage : public CJobScreenRig {
protected:
    // The base set-up comes first: the page needs the cleared model and the variant's style. The
    // restore runs in an event loop pass after construction, so it is let through here; left
    // pending, it would run inside a test's first bAnswer and overwrite the counters the test had
    // set.
    void SetUp() override
    {
        CJobScreenRig::SetUp();
        m_pclPage = new CJobAreasGui(&m_clWindow);
        m_pclPage->resize(GuiHelpers::clGetScaledSize(0));
        m_pclPage->show();
        vNextPass(); // the restore of the counters
    }
    // The page goes before the overlay manager and before the window that is its parent. The
    // signaller and the settings outlive the test, so a page left alive would still react to them.
    void TearDown() override
    {
        delete m_pclPage;
        CJobScreenRig::TearDown();
    }

    // A missing label gives a text that no expectation matches, so the test fails with a readable
    // message instead of a null access.
    QString clText(const char* pcLabel) const
    {
        auto* pcl = m_pclPage->findChild<QLabel*>(QLatin1String(pcLabel));
        return pcl != nullptr ? pcl->text() : QStringLiteral("<none>");
    }
    // Finds the button by object name and class, so both are part of what these tests rely on;
    // null when either differs.
    COrvanePushButton* pclButton(const char* pcName) const
    {
        return m_pclPage->findChild<COrvanePushButton*>(QLatin1String(pcName));
    }
    // Makes the page read the model again without driving: the tests set the counters directly,
    // then emit this signal.
    void vPositionUpdate() { emit clSignaller().PositionCategory(rclModel()); }
    // The settings hold floats while the model counts in doubles, so tests cast the model's value
    // to float before comparing the two exactly.
    static float fStored1() { return OrvaneConfigData::clCfg().fGetAreaCounter1(); }
    static float fStored2() { return OrvaneConfigData::clCfg().fGetAreaCounter2(); }

    CJobAreasGui* m_pclPage = nullptr;
};

TEST_F(AreasPage, ValueTextsInHectaresAndAcres)
{
    struct SCase {
        double dSquareMetres;
        bool bMetric;
        const char* pcText;
    };
    // The number of decimals depends on the converted value, and each limit belongs to the finer
    // format: 1.00001e7 m^2 is 1000.01 ha and loses its decimals, 1.00001e6 m^2 is 100.001 ha and
    // keeps one. In acres, 123456 m^2 / 4046.86 gives 30.51.
    const SCase ast[] = {
        {123456.0, true, "Area 1: 12.35 ha"},
        {1e7, true, "Area 1: 1,000.0 ha"},      // exactly 1000: one decimal
        {1.00001e7, true, "Area 1: 1,000 ha"},  // above it: none
        {1e6, true, "Area 1: 100.00 ha"},       // exactly 100: two
        {1.00001e6, true, "Area 1: 100.0 ha"},
        {-0.03, true, "Area 1: 0.00 ha"},       // negative: no sign, two decimals
        {-250000.0, true, "Area 1: 25.00 ha"},
        {123456.0, false, "Area 1: 30.51 ac"},
        {0.0, false, "Area 1: 0.00 ac"},
    };
    for (const SCase& st : ast) {
        SCOPED_TRACE(st.pcText);
        OrvaneConfigData::clCfg().vSetMetric(st.bMetric);
        // Nothing is applied in this test, so the offset alone is the counter's value.
        rclModel().vSetAreaCounterOffset(0, st.dSquareMetres);
        vPositionUpdate();
        EXPECT_EQ(clText("pclArea1Label"), QLatin1String(st.pcText));
    }
    EXPECT_EQ(clText("pclCaptionLabel"), QStringLiteral("Clear Current Job?"));
}

TEST_F(AreasPage, BoundedAreaAndCountersFollowThePositionOnlyWhileShown)
{
    vAddBoundary(400.0, 308.64); // 123456 m^2
    rclModel().vSetAreaCounterOffset(1, 20000.0);
    vPositionUpdate();
    EXPECT_EQ(clText("pclBoundedLabel"), QStringLiteral("Bounded: 12.35 ha"));
    EXPECT_EQ(clText("pclArea2Label"), QStringLiteral("Area 2: 2.00 ha"));

    m_pclPage->hide();
    rclModel().vSetAreaCounterOffset(1, 30000.0);
    vPositionUpdate();
    // The hidden page ignored the update and still holds the old text.
    EXPECT_EQ(clText("pclArea2Label"), QStringLiteral("Area 2: 2.00 ha"));
    m_pclPage->show();
    // No position update is sent after the show: showing the page must itself catch up with what
    // was missed.
    EXPECT_EQ(clText("pclArea2Label"), QStringLiteral("Area 2: 3.00 ha"));

    // Switching units redraws all three at once.
    OrvaneConfigData::clCfg().vSetMetric(false);
    EXPECT_EQ(clText("pclBoundedLabel"), QStringLiteral("Bounded: 30.51 ac"));
    EXPECT_EQ(clText("pclArea1Label"), QStringLiteral("Area 1: 0.00 ac"));
    // 30000 m^2 / 4046.86 is 7.41 ac. The next test's SetUp puts the units back to metric.
    EXPECT_EQ(clText("pclArea2Label"), QStringLiteral("Area 2: 7.41 ac"));
}

TEST_F(AreasPage, CountersComeBackFromTheSettingsAtStartUp)
{
    vDriveStrip(100.0); // about 1000 m^2 applied before the restore
    const double dApplied = rclModel().dGetAppliedArea();
    // Makes sure there is applied area to account for. A restore that ignored it would bring
    // counter 1 back as about 6000 instead of 5000.
    ASSERT_GT(dApplied, 900.0);
    OrvaneConfigData::clCfg().vSetAreaCounter1(5000.0f);
    OrvaneConfigData::clCfg().vSetAreaCounter2(70.0f);
    // A second page plays the program's start, since the fixture's page already ran its restore in
    // SetUp, before these settings were written.
    CJobAreasGui clStarted(&m_clWindow);
    vNextPass();
    EXPECT_NEAR(rclModel().dGetAreaCounter(0), 5000.0, 1e-6);
    EXPECT_NEAR(rclModel().dGetAreaCounter(1), 70.0, 1e-6);
}

TEST_F(AreasPage, CountersAreStoredEveryMinuteAndAtStageFive)
{
    QSignalSpy clSpy(&OrvaneConfigData::clCfg(), &COrvaneConfigDataValues::AreaCounter1);
    rclModel().vSetAreaCounterOffset(0, 500.0);
    // The manual time has not moved since SetUp made the page, so the interval runs from zero: one
    // millisecond short stores nothing, the next one stores once.
    m_clTime.vAdvanceMs(CJobAreasGui::I_SAVE_INTERVAL_MS - 1);
    EXPECT_EQ(clSpy.count(), 0);
    m_clTime.vAdvanceMs(1);
    ASSERT_EQ(clSpy.count(), 1);
    EXPECT_EQ(fStored1(), 500.0f);

    rclModel().vSetAreaCounterOffset(0, 750.0);
    rclModel().vSetAreaCounterOffset(1, 25.5);
    TestSupport::CConsoleLog clLog;
    emit PowerNotifier::clPowerNotifier().PowerDown(4);
    // Stage 4 must leave the minute's value in place; only stage 5 stores the new ones, and both
    // counters at once.
    EXPECT_EQ(fStored1(), 500.0f);
    emit PowerNotifier::clPowerNotifier().PowerDown(5);
    EXPECT_EQ(fStored1(), 750.0f);
    EXPECT_EQ(fStored2(), 25.5f);
    const QString clLines = QString::fromStdString(clLog.strText());
    // The duration differs from run to run, so only its form is matched; the e and the minus allow
    // for a small value such as 1e-05.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\$PVLT,Area counter save: [0-9.e-]+ seconds\n"))
                    .match(clLines)
                    .hasMatch())
        << clLines.toStdString();
}

TEST_F(AreasPage, ClearingACounterLeavesTheOtherAndStoresBoth)
{
    vDriveStrip(100.0);
    rclModel().vSetAreaCounterOffset(0, 3000.0);
    rclModel().vSetAreaCounterOffset(1, 4000.0);
    // Read back from the model rather than taken as 4000, because the driven strip counts as well.
    const double dArea2 = rclModel().dGetAreaCounter(1);
    vTap(pclButton("pclClearArea1Button"));
    EXPECT_EQ(clOverlayTexts(), QStringList{"Okay to clear area counter 1?"});
    ASSERT_TRUE(bAnswer(0));
    EXPECT_EQ(rclModel().dGetAreaCounter(0), 0.0);
    EXPECT_EQ(rclModel().dGetAreaCounter(1), dArea2);
    // The label follows the clear at once, with no position update in between.
    EXPECT_EQ(clText("pclArea1Label"), QStringLiteral("Area 1: 0.00 ha"));
    EXPECT_EQ(fStored1(), 0.0f);
    EXPECT_EQ(fStored2(), static_cast<float>(dArea2));
    EXPECT_TRUE(clOverlayTexts().isEmpty()); // no notice follows

    // No only ends the question.
    vTap(pclButton("pclClearArea2Button"));
    ASSERT_TRUE(bAnswer(1));
    EXPECT_EQ(rclModel().dGetAreaCounter(1), dArea2);
}

TEST_F(AreasPage, JobClearKeepsTheCountersAndStoresThem)
{
    vAddBoundary(400.0, 308.64);
    vDriveStrip(100.0);
    rclModel().vSetAreaCounterOffset(1, 800.0);
    // Taken before the clear, which sets the applied area to zero. Counter 1 comes from the driven
    // strip, so keeping it means carrying that area over as the job's data goes.
    const double dArea1 = rclModel().dGetAreaCounter(0), dArea2 = rclModel().dGetAreaCounter(1);
    ASSERT_GT(dArea1, 900.0);
    TestSupport::CConsoleLog clLog;
    vTap(pclButton("pclClearJobButton"));
    EXPECT_EQ(clOverlayTexts(), QStringList{"Okay to erase all job data?"});
    ASSERT_TRUE(bAnswer(0));
    EXPECT_EQ(clOverlayTexts(), QStringList{"All job data cleared."});
    EXPECT_NEAR(rclModel().dGetAreaCounter(0), dArea1, 1e-6);
    EXPECT_NEAR(rclModel().dGetAreaCounter(1), dArea2, 1e-6);
    EXPECT_EQ(rclModel().dGetAppliedArea(), 0.0);
    EXPECT_FALSE(rclModel().bHaveBoundary());
    EXPECT_EQ(fStored1(), static_cast<float>(dArea1));
    EXPECT_EQ(fStored2(), static_cast<float>(dArea2));
    vPositionUpdate();
    EXPECT_EQ(clText("pclBoundedLabel"), QStringLiteral("Bounded: 0.00 ha"));
    EXPECT_NE(clLog.strText().find("$PVLT,DBG,User chose to clear out all job data\n"), std::string::npos);
    // The notice is a query too, with Ok as button 0, which is why bAnswer can close it.
    ASSERT_TRUE(bAnswer(0)); // the notice's Ok
    EXPECT_TRUE(clOverlayTexts().isEmpty());
}

TEST_F(AreasPage, JobClearThatFailsSaysSo)
{
    // A file where the job's folder goes: no job file can be written.
    const std::string strFolder = CDataController::clGetDataDirectory();
    // The folder has to go before a file can take its name, and its parent must exist for the file
    // to be created.
    std::filesystem::remove_all(strFolder);
    std::filesystem::create_directories(std::filesystem::path(strFolder).parent_path());
    { std::ofstream(strFolder) << "x"; }
    vTap(pclButton("pclClearJobButton"));
    ASSERT_TRUE(bAnswer(0));
    EXPECT_EQ(clOverlayTexts(), QStringList{"Failed to clear all job data."});
    // Later tests in the same program use this folder, so it is put back as an empty one.
    std::filesystem::remove(strFolder);
    std::filesystem::create_directories(strFolder);
}

TEST_F(AreasPage, RefusalsWhileMarkingAndWithoutBoundary)
{
    vTap(pclButton("pclClearBoundaryButton"));
    EXPECT_EQ(clOverlayTexts(), QStringList{"No boundary exists."});
    ASSERT_TRUE(bAnswer(0));

    vAddBoundary(400.0, 308.64);
    // The flag is set directly in place of a recording drive; it is all the two refusals need
    // here.
    rclModelRig().rclSets().pclBoundaries->bRecording = true;
    vTap(pclButton("pclClearBoundaryButton"));
    vTap(pclButton("pclClearJobButton"));
    // Neither notice was answered between the taps, so both are listed, in the order tapped, and
    // two answers follow.
    EXPECT_EQ(clOverlayTexts(), (QStringList{"Error - cannot clear boundary while marking a boundary.",
                                             "Error - cannot clear job while marking a guideline or boundary."}));
    ASSERT_TRUE(bAnswer(0));
    ASSERT_TRUE(bAnswer(0));
    // Reset before the next part: the job's refusal has the same text for boundaries and
    // guidelines, so a flag left on would hide a guideline check that fails.
    rclModelRig().rclSets().pclBoundaries->bRecording = false;

    // Marking a curved line.
    TestSupport::CModelDrive clDrive(rclModel(), 10.0, 36000000);
    // Fixes 0.3 m apart at 10 a second are a steady 3 m/s. The machine is already moving when
    // marking starts, and the second loop goes on from i = 20, so the track has no jump.
    for (int i = 0; i < 20; ++i)
        clDrive.vFix(xy(D_FIELD_EAST, D_FIELD_NORTH + 0.3 * i));
    rclModel().vSetGuidancePattern(Guidance::I_PATTERN_CURVE_AB);
    rclModel().vStartAB();
    for (int i = 20; i < 40; ++i)
        clDrive.vFix(xy(D_FIELD_EAST, D_FIELD_NORTH + 0.3 * i));
    // Without a line really being marked, the tap below would bring the question instead of the
    // refusal.
    ASSERT_TRUE(rclModel().bCollectingAnyGuideline());
    vTap(pclButton("pclClearJobButton"));
    EXPECT_EQ(clOverlayTexts(), QStringList{"Error - cannot clear job while marking a guideline or boundary."});
    ASSERT_TRUE(bAnswer(0));
    EXPECT_TRUE(rclModel().bHaveBoundary()); // nothing was cleared
    // The model outlives the test, so the marking must not be left running for the next one.
    rclModel().vAbortMarkGuideline();
}

TEST_F(AreasPage, EachAnswerPerformsItsOwnQuerysActionOnly)
{
    vAddBoundary(400.0, 308.64);
    rclModel().vSetAreaCounterOffset(0, 3000.0);
    rclModel().vSetAreaCounterOffset(1, 4000.0);
    vTap(pclButton("pclClearArea1Button"));
    // Asked while the first question is still open. A page that remembered just the latest action
    // would now erase the job on the counter's Yes.
    vTap(pclButton("pclClearJobButton"));
    EXPECT_EQ(clOverlayTexts(), (QStringList{"Okay to clear area counter 1?", "Okay to erase all job data?"}));
    // Yes to the counter's question clears the counter, not the job.
    ASSERT_TRUE(bAnswer(0));
    EXPECT_EQ(rclModel().dGetAreaCounter(0), 0.0);
    EXPECT_TRUE(rclModel().bHaveBoundary());
    EXPECT_EQ(clOverlayTexts(), QStringList{"Okay to erase all job data?"});
    // No to the job's: nothing more.
    ASSERT_TRUE(bAnswer(1));
    EXPECT_TRUE(rclModel().bHaveBoundary());
    EXPECT_EQ(rclModel().dGetAreaCounter(1), 4000.0);
    EXPECT_TRUE(clOverlayTexts().isEmpty());

    // A Yes that carries no action changes nothing and says so.
    TestSupport::CConsoleLog clLog;
    // Calls the slot by name with no query and button 0, a Yes that belongs to no question.
    // invokeMethod returns false if the slot's name or arguments no longer match, so the assertion
    // catches a rename.
    ASSERT_TRUE(QMetaObject::invokeMethod(m_pclPage, "vQueryButtonClicked", Q_ARG(CPopupQuery*, nullptr), Q_ARG(int, 0)));
    EXPECT_TRUE(rclModel().bHaveBoundary());
    EXPECT_EQ(rclModel().dGetAreaCounter(1), 4000.0);
    EXPECT_NE(clLog.strText().find("a Yes without a pending action changes nothing"), std::string::npos);
    EXPECT_TRUE(clOverlayTexts().isEmpty());
}

TEST_F(AreasPage, BoundaryClear)
{
    vAddBoundary(400.0, 308.64);
    vTap(pclButton("pclClearBoundaryButton"));
    EXPECT_EQ(clOverlayTexts(), QStringList{"Okay to erase boundary?"});
    ASSERT_TRUE(bAnswer(0));
    // The notice is already up when bAnswer returns, as bAnswer runs the pending events after the
    // click.
    EXPECT_EQ(clOverlayTexts(), QStringList{"Boundary cleared."});
    EXPECT_FALSE(rclModel().bHaveBoundary());
    ASSERT_TRUE(bAnswer(0));
}

} // namespace
