// The button bars on the kit's time source (the hiding bar's 5000 ms, the
// tab's 100 ms slide steps), the matrix menu and the home rows; pictures at
// every screen variant.
#define QTEST_QPA_MOUSE_HANDLING
#include "guikit/ButtonBarWidget.h"
#include "guikit/ButtonMatrixWidget.h"
#include "guikit/Countdown.h"
#include "guikit/DetailDisplayWidget.h"
#include "guikit/GuiHelpers.h"
#include "guikit/HidingButtonBarWidget.h"
#include "guikit/HomeButtonsWidget.h"
#include "guikit/ImageCache.h"
#include "guikit/ManualTimeSource.h"
#include "guikit/OrvanePushButton.h"
#include "guikit/TabbedButtonBarWidget.h"

#include "BoardRoot.h"
#include "ControlPictures.h"
#include "KitTestApp.h"
#include "SignalRecorder.h"

#include <gtest/gtest.h>

#include <QBoxLayout>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <cstdlib>
#include <vector>

namespace {

using TestSupport::CSignalRecorder;

// Picked by index modulo 7, so button 8 would show the first icon again.
const char* const APC_ICONS[] = {":/images/okay.svg", ":/images/plus.svg", ":/images/minus.svg",
                                 ":/images/trash.svg", ":/images/hourglass.svg", ":/images/msg_warning.svg",
                                 ":/images/msg_information.svg"};

// Buttons with ids 1..iCount, icons at size kind iIconKind, fixed to kind iSizeKind.
QQueue<COrvanePushButton*> clButtons(int iCount, int iSizeKind, int iIconKind)
{
    QQueue<COrvanePushButton*> cl;
    for (int i = 0; i < iCount; ++i) {
        // Made without a parent. The bar or matrix that receives the queue has to adopt the
        // buttons, which then go with it under Qt's parent ownership; the queue holds plain
        // pointers and deletes nothing.
        COrvanePushButton* pcl = new COrvanePushButton(i + 1, APC_ICONS[i % 7], GuiHelpers::clGetScaledSize(iIconKind), nullptr);
        pcl->setFixedSize(GuiHelpers::clGetScaledSize(iSizeKind));
        cl.enqueue(pcl);
    }
    return cl;
}

// Base fixture for the tests that count pixels: it fixes the screen type at QVga, so that sizes
// such as 320 x 240 hold. Time moves only when a test advances m_clTime, which keeps the timer
// checks exact to the millisecond.
class CBarsTest : public testing::Test {
protected:
    void SetUp() override { GuiHelpers::vSetScreenType(GuiHelpers::QVga); }
    // Uses QWidget::show(), not the hiding bar's own vShow(), and so leaves that bar's hide timer
    // stopped. The wait makes sure the window is up before mouse events are sent. If it fails,
    // only this helper returns and the test goes on.
    void vShow(QWidget& rclWidget)
    {
        rclWidget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&rclWidget));
    }

    CManualTimeSource m_clTime; // before every bar
    TestSupport::CBoardRoot m_clRoot;
    KitTest::CRecordingPlayer m_clPlayer;
};

// Buttons are looked up by id, which starts at 1, while the queue counts from 0: id 2 is
// clQueue.at(1), and the unknown id 4 gives null.
TEST_F(CBarsTest, BarReportsIdsAndExposesItsButtons)
{
    QQueue<COrvanePushButton*> clQueue = clButtons(3, 7, 19);
    CButtonBarWidget clBar(&clQueue, CButtonBarWidget::Horizontal);
    EXPECT_EQ(clBar.pclGetButtonLayout()->direction(), QBoxLayout::LeftToRight);
    EXPECT_EQ(clBar.clGetButtons(), clQueue);
    EXPECT_EQ(clBar.pclGetButton(2), clQueue.at(1));
    EXPECT_EQ(clBar.pclGetButton(4), nullptr);
    EXPECT_EQ(clQueue.at(0)->parent(), &clBar);
    EXPECT_TRUE(clQueue.at(0)->property("transparent").toBool());
    vShow(clBar);
    CSignalRecorder clRec(&clBar);
    QTest::mouseClick(clBar.pclGetButton(2), Qt::LeftButton);
    EXPECT_EQ(clRec.clNames(), (QStringList{"ButtonPressed(2)", "ButtonReleased(2)"}));
    clBar.vSetButtonEnabled(2, false);
    clBar.vSetButtonVisible(3, false);
    // The size is applied even though the icon is null.
    clBar.vSetButtonIcon(1, QIcon(), QSize(10, 10));
    EXPECT_FALSE(clQueue.at(1)->isEnabled());
    EXPECT_TRUE(clQueue.at(2)->isHidden());
    EXPECT_EQ(clQueue.at(0)->iconSize(), QSize(10, 10));

    // A screen inserts a stretch between the buttons of a column.
    QQueue<COrvanePushButton*> clColumn = clButtons(2, 7, 19);
    CButtonBarWidget clSide(&clColumn, CButtonBarWidget::Vertical);
    EXPECT_EQ(clSide.pclGetButtonLayout()->direction(), QBoxLayout::TopToBottom);
    // Two buttons plus this stretch make three items, so the bar may not keep extra items of its
    // own in the layout; otherwise index 1 would no longer lie between the buttons.
    clSide.pclGetButtonLayout()->insertStretch(1, 1);
    EXPECT_EQ(clSide.pclGetButtonLayout()->count(), 3);
}

// The 5000 ms count from the last release. The click is at 0, the press at 3000, and at 9000 the
// bar still stands because the button is down. The release at 9000 starts a new period, so the bar
// is there at 13999 and gone at 14000.
TEST_F(CBarsTest, HidingBarStaysWhileAButtonIsHeld)
{
    QQueue<COrvanePushButton*> clQueue = clButtons(3, 7, 19);
    CHidingButtonBarWidget clBar(&clQueue, CButtonBarWidget::Vertical);
    vShow(clBar);
    EXPECT_FALSE(clBar.pclGetHideTimer()->bIsActive()); // not started by the constructor
    CSignalRecorder clRec(&clBar);
    QTest::mouseClick(clBar.pclGetButton(1), Qt::LeftButton);
    m_clTime.vAdvanceMs(3000);
    QTest::mousePress(clBar.pclGetButton(2), Qt::LeftButton);
    m_clTime.vAdvanceMs(6000); // held past 5000 ms after the earlier release
    EXPECT_TRUE(clBar.isVisible());
    QTest::mouseRelease(clBar.pclGetButton(2), Qt::LeftButton);
    m_clTime.vAdvanceMs(4999);
    EXPECT_TRUE(clBar.isVisible());
    m_clTime.vAdvanceMs(1);
    EXPECT_FALSE(clBar.isVisible());
    // The list passed to clNames picks signals by name, so the button signals recorded by the same
    // clicks do not appear here.
    EXPECT_EQ(clRec.clNames(QStringList{"Hiding"}), QStringList{"Hiding"});

    clBar.vShow(); // shown again, and hidden 5000 ms later
    EXPECT_TRUE(clBar.isVisible());
    m_clTime.vAdvanceMs(5000);
    EXPECT_FALSE(clBar.isVisible());
}

// The first argument of vSetAutoHide switches hiding on or off, the second says whether the change
// takes effect at once. With hiding off, neither the timer running out nor a direct vHide() may
// remove the bar.
TEST_F(CBarsTest, HidingBarWithAutoHideOffNeverHides)
{
    QQueue<COrvanePushButton*> clQueue = clButtons(2, 7, 19);
    CHidingButtonBarWidget clBar(&clQueue, CButtonBarWidget::Vertical);
    vShow(clBar);
    clBar.vShow();
    // Plain hide() takes the bar away without the hiding bar's own rules, so the next call can
    // show that switching auto-hide off with immediate effect brings it back.
    clBar.hide();
    CSignalRecorder clRec(&clBar);
    clBar.vSetAutoHide(false, true);
    EXPECT_TRUE(clBar.isVisible());
    EXPECT_TRUE(clBar.pclGetHideTimer()->bIsActive()); // left running
    m_clTime.vAdvanceMs(6000);
    QTest::mouseClick(clBar.pclGetButton(1), Qt::LeftButton);
    m_clTime.vAdvanceMs(6000);
    clBar.vHide();
    EXPECT_TRUE(clBar.isVisible());
    EXPECT_TRUE(clRec.clNames(QStringList{"Hiding"}).isEmpty());

    // The earlier period has run out by now, and storing the setting must not start another one.
    // Only the following call with true as its second argument does, and the bar goes 5000 ms
    // later.
    clBar.vSetAutoHide(true, false); // stored only
    EXPECT_FALSE(clBar.pclGetHideTimer()->bIsActive());
    clBar.vSetAutoHide(true, true);
    m_clTime.vAdvanceMs(5000);
    EXPECT_FALSE(clBar.isVisible());
}

// A request to hide made while a button is down is dropped, not postponed: after the release the
// bar still needs a second vHide(), which then works at once, with no time advanced, and emits
// Hiding a single time.
TEST_F(CBarsTest, HideWithAButtonDownDoesNothing)
{
    QQueue<COrvanePushButton*> clQueue = clButtons(2, 7, 19);
    CHidingButtonBarWidget clBar(&clQueue, CButtonBarWidget::Vertical);
    vShow(clBar);
    CSignalRecorder clRec(&clBar);
    QTest::mousePress(clBar.pclGetButton(1), Qt::LeftButton);
    EXPECT_TRUE(clBar.bIsAnyButtonDown());
    clBar.vHide();
    EXPECT_TRUE(clBar.isVisible());
    EXPECT_TRUE(clRec.clNames(QStringList{"Hiding"}).isEmpty());
    QTest::mouseRelease(clBar.pclGetButton(1), Qt::LeftButton);
    clBar.vHide();
    EXPECT_FALSE(clBar.isVisible());
    EXPECT_EQ(clRec.clNames(QStringList{"Hiding"}), QStringList{"Hiding"});
}

// A 320 pixel tab bar of four 48 pixel buttons; the tab is 80 x 59.
class CTabTest : public CBarsTest {
protected:
    // The window owns the bar, and the tests reach the buttons by id because the queue ends with
    // this method. The width of 320 gives the slide its step of 32 pixels.
    void SetUp() override
    {
        CBarsTest::SetUp();
        QQueue<COrvanePushButton*> clQueue = clButtons(4, 20, 19);
        m_pclBar = new CTabbedButtonBarWidget(&clQueue, &m_clWindow);
        m_pclBar->setGeometry(0, 0, 320, 60);
        vShow(m_clWindow);
        // Connected after the bar has been built, so the bar's own handler for a release runs
        // before the recorder. That is why ButtonActivated can be recorded ahead of the
        // ButtonReleased that caused it.
        m_clRec.vAdd(m_pclBar);
    }
    int iTab() const { return m_pclBar->pclGetTabLabel()->x(); }
    // Left edge at which the tab is centred on the button. With a 48 pixel button and an 80 pixel
    // tab this is the button's x + 24 - 40, or 16 pixels to its left.
    int iTarget(int iId) const
    {
        const COrvanePushButton* pcl = m_pclBar->pclGetButton(iId);
        return pcl->x() + pcl->width() / 2 - m_pclBar->pclGetTabLabel()->width() / 2;
    }
    QStringList clTabSignals() const { return m_clRec.clNames(QStringList{"ButtonActivated", "ButtonReleased"}); }
    // Steps the slide to its end; the positions the tab took.
    std::vector<int> aiSlide()
    {
        std::vector<int> ai;
        // The limit of 50 stops a slide that never ends from hanging the test. The longest way
        // here, from -80 to within the bar, is under 400 pixels, or about 13 steps of 32.
        for (int i = 0; i < 50 && m_pclBar->bIsSliding(); ++i) {
            m_clTime.vAdvanceMs(100);
            ai.push_back(iTab());
        }
        return ai;
    }

    QWidget m_clWindow;
    CTabbedButtonBarWidget* m_pclBar = nullptr;
    CSignalRecorder m_clRec;
};

// The tab waits one tab width outside the left edge, at -80. The active id changes as soon as it
// is set, before the tab has moved, while ButtonActivated comes only on arrival.
TEST_F(CTabTest, FirstSlideComesFromOutsideTheLeftEdgeInTenthsOfTheWidth)
{
    EXPECT_EQ(m_pclBar->pclGetTabLabel()->size(), QSize(80, 59));
    EXPECT_EQ(iTab(), -80);
    EXPECT_EQ(m_pclBar->iGetActiveButton(), -1);
    m_pclBar->vSetActiveButton(3);
    EXPECT_EQ(m_pclBar->iGetActiveButton(), 3);
    // One millisecond short of the first step. The first pass of aiSlide() then reaches 199 ms,
    // which holds just one step, so the first position seen is -48.
    m_clTime.vAdvanceMs(99);
    EXPECT_EQ(iTab(), -80);
    const int iGoal = iTarget(3);
    const std::vector<int> aiSeen = aiSlide();
    ASSERT_FALSE(aiSeen.empty());
    EXPECT_EQ(aiSeen.front(), -80 + 32);
    EXPECT_EQ(aiSeen.back(), iGoal);
    // Leaves out the last step, which jumps to the goal and need not be 32 pixels long.
    for (size_t i = 1; i + 1 < aiSeen.size(); ++i)
        EXPECT_EQ(aiSeen[i] - aiSeen[i - 1], 32) << i;
    // The closing jump may be longer than a normal step, but must stay shorter than two.
    EXPECT_LT(iGoal - aiSeen[aiSeen.size() - 2], 2 * 32); // the last step snaps
    EXPECT_EQ(clTabSignals(), QStringList{"ButtonActivated(3)"});
    EXPECT_FALSE(m_pclBar->bIsSliding());
}

TEST_F(CTabTest, ReleaseOfTheMarkedButtonActivatesAtOnceOfAnotherOnArrival)
{
    // Brings the tab behind button 1 and clears the record, so that the click below meets a button
    // that is already marked.
    m_pclBar->vSetActiveButton(1);
    aiSlide();
    m_clRec.vClear();
    QTest::mouseClick(m_pclBar->pclGetButton(1), Qt::LeftButton);
    // The tab's own connection runs before any screen's.
    EXPECT_EQ(clTabSignals(), (QStringList{"ButtonActivated(1)", "ButtonReleased(1)"}));

    m_clRec.vClear();
    // Starts a slide, so the release is reported now and the activation is due only when the tab
    // arrives.
    QTest::mouseClick(m_pclBar->pclGetButton(4), Qt::LeftButton);
    EXPECT_EQ(clTabSignals(), QStringList{"ButtonReleased(4)"});
    m_clTime.vAdvanceMs(100);
    // The bar still reports this release to its listeners, but the target stays button 4 and no
    // activation of 2 follows.
    QTest::mouseClick(m_pclBar->pclGetButton(2), Qt::LeftButton); // while sliding: ignored by the tab
    EXPECT_EQ(m_pclBar->iGetActiveButton(), 4);
    aiSlide();
    EXPECT_EQ(iTab(), iTarget(4));
    EXPECT_EQ(clTabSignals(), (QStringList{"ButtonReleased(4)", "ButtonReleased(2)", "ButtonActivated(4)"}));
    // Leftwards as well.
    m_clRec.vClear();
    m_pclBar->vSetActiveButton(1);
    aiSlide();
    EXPECT_EQ(iTab(), iTarget(1));
    EXPECT_EQ(clTabSignals(), QStringList{"ButtonActivated(1)"});
}

// With no button to slide to, the id is kept, the tab stays outside and nothing is emitted.
// Setting the same id again counts as choosing the marked button and activates at once, even
// though no button has that id.
TEST_F(CTabTest, UnknownIdIsStoredWithoutASlide)
{
    m_pclBar->vSetActiveButton(9);
    EXPECT_FALSE(m_pclBar->bIsSliding());
    EXPECT_EQ(m_pclBar->iGetActiveButton(), 9);
    EXPECT_EQ(iTab(), -80);
    EXPECT_TRUE(clTabSignals().isEmpty());
    m_pclBar->vSetActiveButton(9); // now it is the marked one
    EXPECT_EQ(clTabSignals(), QStringList{"ButtonActivated(9)"});
    m_pclBar->vSetTabVisible(false);
    EXPECT_TRUE(m_pclBar->pclGetTabLabel()->isHidden());
}

// A step of 0 pixels would leave the tab in place for good: the loop would end at its limit and no
// activation would be counted. The limit of 500 leaves room for very short steps.
TEST_F(CBarsTest, NarrowTabBarStillArrives)
{
    QQueue<COrvanePushButton*> clQueue = clButtons(1, 20, 19);
    QWidget clWindow;
    CTabbedButtonBarWidget* pclBar = new CTabbedButtonBarWidget(&clQueue, &clWindow);
    pclBar->setGeometry(0, 0, 9, 60); // a tenth of it is 0 pixels
    vShow(clWindow);
    QSignalSpy clActivated(pclBar, &CTabbedButtonBarWidget::ButtonActivated);
    pclBar->vSetActiveButton(1);
    for (int i = 0; i < 500 && pclBar->bIsSliding(); ++i)
        m_clTime.vAdvanceMs(100);
    EXPECT_EQ(clActivated.count(), 1);
}

// Three buttons to a row: index 4 falls in row 4 / 3 = 1, column 4 % 3 = 1. The QPoint serves only
// as a row and column pair.
TEST_F(CBarsTest, MatrixRowsAndTheCancelArea)
{
    QQueue<COrvanePushButton*> clQueue = clButtons(5, 11, 7);
    CButtonMatrixWidget clMatrix(&clQueue, 3);
    QGridLayout* pclGrid = clMatrix.pclGetGrid();
    for (int k = 0; k < 5; ++k) {
        int iRow = -1, iColumn = -1, iRowSpan = 0, iColumnSpan = 0;
        pclGrid->getItemPosition(pclGrid->indexOf(clQueue.at(k)), &iRow, &iColumn, &iRowSpan, &iColumnSpan);
        EXPECT_EQ(QPoint(iRow, iColumn), QPoint(k / 3, k % 3)) << k;
    }
    EXPECT_EQ(pclGrid->horizontalSpacing(), 3);
    EXPECT_EQ(pclGrid->verticalSpacing(), 3);
    clMatrix.resize(320, 240);
    vShow(clMatrix);
    // The cancel button fills the whole matrix and lies under the others, so a click that hits
    // none of them cancels.
    EXPECT_EQ(clMatrix.pclGetCancelButton()->geometry(), QRect(0, 0, 320, 240));
    CSignalRecorder clRec(&clMatrix);
    // Between buttons 1 and 2 of the first row.
    const QPoint clGap((clQueue.at(0)->geometry().right() + clQueue.at(1)->geometry().left()) / 2,
                       clQueue.at(0)->geometry().center().y());
    // QTEST_QPA_MOUSE_HANDLING sends clicks through the window, so they reach whichever child is
    // at that point. Here that is the cancel button, although the matrix is named as the target.
    QTest::mouseClick(&clMatrix, Qt::LeftButton, Qt::NoModifier, clGap);
    QTest::mouseClick(&clMatrix, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    // A matrix button lies above the cancel area, so this click must not add another
    // CancelReleased.
    QTest::mouseClick(clQueue.at(4), Qt::LeftButton);
    EXPECT_EQ(clRec.clNames(), (QStringList{"CancelReleased", "CancelReleased", "ButtonReleased(5)"}));
    // The cancel area has to follow a resize, or clicks in the uncovered part would no longer
    // cancel.
    clMatrix.resize(300, 200);
    EXPECT_EQ(clMatrix.pclGetCancelButton()->geometry(), QRect(0, 0, 300, 200));
}

// Entries with ids 1 to iCount, made without a parent like the buttons above. Text 0 is the title
// and text 1 the detail line.
QQueue<CDetailDisplayWidget*> clEntries(int iCount)
{
    QQueue<CDetailDisplayWidget*> cl;
    for (int i = 1; i <= iCount; ++i) {
        CDetailDisplayWidget* pcl = new CDetailDisplayWidget(i);
        pcl->vSetText(0, QStringLiteral("Title %1").arg(i));
        pcl->vSetText(1, QStringLiteral("Entry %1").arg(i));
        pcl->pclGetButton()->setIcon(QIcon(ImageCache::clGetPixmap(APC_ICONS[(i - 1) % 7], GuiHelpers::clGetScaledSize(8))));
        cl.enqueue(pcl);
    }
    return cl;
}

// A layout's items as "e" (entry), "row" and "<stretch>".
QStringList clItems(QBoxLayout* pclLayout)
{
    QStringList acl;
    for (int i = 0; i < pclLayout->count(); ++i) {
        QLayoutItem* pclItem = pclLayout->itemAt(i);
        // A spacer answers null to both widget() and layout(), so what is left at the end is a
        // stretch, written as its factor.
        if (pclItem->widget() != nullptr)
            acl.append(QStringLiteral("e"));
        else if (pclItem->layout() != nullptr)
            acl.append(QStringLiteral("row"));
        else
            acl.append(QString::number(pclLayout->stretch(i)));
    }
    return acl;
}

// Up to four entries share one row and there is no second. Beyond that they split 3 + 2, 4 + 2 and
// 4 + 3. The two-entry second rows carry stretches, with 7 between the entries under a row of
// three and 3 under a row of four; seven entries use none.
TEST_F(CBarsTest, HomeRowsAndTheirStretches)
{
    struct SCase {
        int iEntries;
        QStringList aclMain;
        QStringList aclFirst;
        QStringList aclSecond;
    };
    const std::vector<SCase> astCases = {
        {4, {"1", "row", "5"}, {"e", "e", "e", "e"}, {}},
        {1, {"1", "row", "5"}, {"e"}, {}},
        {5, {"1", "row", "1", "row", "3"}, {"e", "e", "e"}, {"10", "e", "7", "e", "10"}},
        {6, {"1", "row", "1", "row", "3"}, {"e", "e", "e", "e"}, {"10", "e", "3", "e", "10"}},
        {7, {"row", "row"}, {"e", "e", "e", "e"}, {"e", "e", "e"}},
    };
    for (const SCase& st : astCases) {
        SCOPED_TRACE(st.iEntries);
        QQueue<CDetailDisplayWidget*> clQueue = clEntries(st.iEntries);
        CHomeButtonsWidget clHome(&clQueue);
        EXPECT_EQ(clItems(clHome.pclGetMainLayout()), st.aclMain);
        EXPECT_EQ(clItems(clHome.pclGetRow(0)), st.aclFirst);
        if (st.iEntries > 4)
            EXPECT_EQ(clItems(clHome.pclGetRow(1)), st.aclSecond);
        else
            EXPECT_EQ(clHome.pclGetRow(1), nullptr);
        EXPECT_EQ(clQueue.at(0)->pclGetButton()->iconSize(), GuiHelpers::clGetScaledSize(8));
        EXPECT_TRUE(clQueue.at(0)->pclGetLabel(0)->isHidden());
    }
}

// Lookups go by the id of an entry's button, so id 4 is clQueue.at(3), and an unknown id gives
// null. A click inside an entry comes out as the home widget's own signal with that id.
TEST_F(CBarsTest, HomeEntriesByTheirButtonsIds)
{
    QQueue<CDetailDisplayWidget*> clQueue = clEntries(5);
    CHomeButtonsWidget clHome(&clQueue);
    vShow(clHome);
    EXPECT_EQ(clHome.pclGetButton(4), clQueue.at(3)->pclGetButton());
    EXPECT_EQ(clHome.pclGetEntry(4), clQueue.at(3));
    EXPECT_EQ(clHome.pclGetButton(9), nullptr);
    clHome.vSetButtonDetail(2, QStringLiteral("done"));
    EXPECT_EQ(clQueue.at(1)->clGetDetailText(), QStringLiteral("done"));
    // Clearing the icon must leave the icon size alone.
    clHome.vSetButtonIcon(3, QIcon());
    EXPECT_TRUE(clQueue.at(2)->pclGetButton()->icon().isNull());
    EXPECT_EQ(clQueue.at(2)->pclGetButton()->iconSize(), GuiHelpers::clGetScaledSize(8));
    CSignalRecorder clRec(&clHome);
    QTest::mouseClick(clHome.pclGetButton(5), Qt::LeftButton);
    EXPECT_EQ(clRec.clNames(), QStringList{"ButtonReleased(5)"});
}

// Runs each picture test once per screen variant, so positions and sizes in these tests go through
// the GuiHelpers scaling instead of fixed QVga pixels.
class CBarPictures : public testing::TestWithParam<KitTest::SVariant> {
protected:
    void SetUp() override
    {
        // A fatal failure here makes the test body be skipped, so nothing is drawn without the
        // cache directory.
        ASSERT_TRUE(ImageCache::bInitCacheDirectory());
        KitTest::vUseVariant(GetParam());
    }
    CManualTimeSource m_clTime;
    TestSupport::CBoardRoot m_clRoot;
    KitTest::CRecordingPlayer m_clPlayer;
};

TEST_P(CBarPictures, TabBarWithTheTabBehindTheSecondButton)
{
    QWidget clScreen;
    QQueue<COrvanePushButton*> clQueue = clButtons(4, 20, 19);
    CTabbedButtonBarWidget* pclBar = new CTabbedButtonBarWidget(&clQueue, &clScreen);
    pclBar->setGeometry(QRect(QPoint(0, 0), GuiHelpers::clScaledSize(320, 60)));
    clScreen.resize(GuiHelpers::clGetScaledSize(0));
    clScreen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&clScreen));
    pclBar->vSetActiveButton(2);
    // The slide has to be finished before the picture is taken, or the tab would be drawn on its
    // way.
    for (int i = 0; i < 50 && pclBar->bIsSliding(); ++i)
        m_clTime.vAdvanceMs(100);
    const QImage clImage = KitTest::clDrawControl(clScreen, QStringLiteral("tab_bar"));
    const QRect clTab = KitTest::clRectIn(pclBar->pclGetTabLabel(), &clScreen);
    EXPECT_EQ(clTab.size(), GuiHelpers::clGetScaledSize(21));
    const QRect clButton = KitTest::clRectIn(pclBar->pclGetButton(2), &clScreen);
    // Centres are whole pixels, so halving widths can leave the two one pixel apart.
    EXPECT_LE(std::abs(clTab.center().x() - clButton.center().x()), 1);
    // The orange tab shows beside the transparent button, under its edge.
    const QColor clOrange = clImage.pixelColor(clTab.left() + GuiHelpers::iScaled(6), clTab.bottom() - GuiHelpers::iScaled(4));
    // The mask drops the alpha byte. At QVga the tab reaches 16 pixels past the button on each
    // side, so a point 6 pixels in from its left edge is clear of the button.
    EXPECT_EQ(clOrange.rgb() & 0xffffff, 0xfaaf40u) << clOrange.name().toStdString();
}

TEST_P(CBarPictures, HidingBarAndMatrix)
{
    QWidget clScreen;
    QQueue<COrvanePushButton*> clSide = clButtons(4, 7, 19);
    CHidingButtonBarWidget* pclBar = new CHidingButtonBarWidget(&clSide, CButtonBarWidget::Vertical, &clScreen);
    pclBar->setGeometry(QRect(GuiHelpers::clGetScaledPosition(1), GuiHelpers::clGetScaledSize(6)));
    QQueue<COrvanePushButton*> clQueue = clButtons(5, 11, 7);
    CButtonMatrixWidget* pclMatrix = new CButtonMatrixWidget(&clQueue, 3, &clScreen);
    // Starts at x = 60 and is 260 wide, which fills the rest of a 320 pixel screen, scaled to the
    // variant.
    pclMatrix->setGeometry(QRect(QPoint(GuiHelpers::iScaled(60), 0), GuiHelpers::clScaledSize(260, 240)));
    const QImage clImage = KitTest::clDrawControl(clScreen, QStringLiteral("bar_and_matrix"), 2);
    EXPECT_EQ(clImage.size(), GuiHelpers::clGetScaledSize(2));
    // The matrix's grid is centred; its cancel area is invisible.
    const QRect clFirst = KitTest::clRectIn(clQueue.at(0), &clScreen);
    const QRect clThird = KitTest::clRectIn(clQueue.at(2), &clScreen);
    const QRect clMatrix = KitTest::clRectIn(pclMatrix, &clScreen);
    // The middle between the left edge of the first button and the right edge of the third stands
    // for the middle of the grid's full row.
    EXPECT_LE(std::abs((clFirst.left() + clThird.right()) / 2 - clMatrix.center().x()), 2);
    // This corner lies over the cancel area only, so any fill or frame drawn by that button would
    // change the white.
    EXPECT_EQ(clImage.pixelColor(clMatrix.left() + 2, clMatrix.top() + 2).rgb() & 0xffffff, 0xffffffu);
    EXPECT_EQ(clImage.pixelColor(clFirst.left() + GuiHelpers::iScaled(2), clFirst.center().y()).rgb() & 0xffffff,
              0x9999ffu);
}

// Five entries split into 3 + 2, so the fourth begins the second row, below the first, and the
// fifth stands to its right.
TEST_P(CBarPictures, HomeButtons)
{
    QQueue<CDetailDisplayWidget*> clQueue = clEntries(5);
    CHomeButtonsWidget clHome(&clQueue);
    const QImage clImage = KitTest::clDrawControl(clHome, QStringLiteral("home_buttons"));
    EXPECT_EQ(clImage.size(), GuiHelpers::clGetScaledSize(0));
    const QRect clFourth = KitTest::clRectIn(clQueue.at(3), &clHome);
    const QRect clFirst = KitTest::clRectIn(clQueue.at(0), &clHome);
    EXPECT_GT(clFourth.top(), clFirst.bottom());
    EXPECT_GT(KitTest::clRectIn(clQueue.at(4), &clHome).left(), clFourth.right());
}

// Supplies the variants to the TEST_P cases above, which do not run without it.
INSTANTIATE_TEST_SUITE_P(Variants, CBarPictures, testing::ValuesIn(KitTest::astVariants()), KitTest::strVariantName);

} // namespace
