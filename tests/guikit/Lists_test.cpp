// The numeric list (steps, limits, the value equal to the shown text in
// every language), the pick list (stepping with and without wrap-around,
// entries by value, icons) and the okay button page; pictures at every
// screen variant.
#define QTEST_QPA_MOUSE_HANDLING
#include "guikit/DetailDisplayWidget.h"
#include "guikit/GuiHelpers.h"
#include "guikit/ImageCache.h"
#include "guikit/NumericListWidget.h"
#include "guikit/OkayButtonWidget.h"
#include "guikit/OrvanePushButton.h"
#include "guikit/PickListWidget.h"

#include "BoardRoot.h"
#include "ControlPictures.h"
#include "KitTestApp.h"
#include "SignalRecorder.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <vector>

namespace {

using TestSupport::CSignalRecorder;

// The detail display wraps its texts in this markup, so expected texts are built with it. The
// tests drive the lists through their step methods or real mouse clicks, then compare the shown
// label with the signals sent: text and value have to agree, and a step that changes nothing has
// to stay silent. The picture tests at the end draw each control at every screen variant and probe
// places whose position is taken from the child widgets.
const QString CL_BLACK = QStringLiteral("<font color=\"black\">%1</font>");

// A solid icon can be recognised by one pixel. It is made by a function because a QPixmap needs
// the application object, which does not exist yet while namespace constants are set up.
QIcon clColourIcon(const QColor& clColour)
{
    QPixmap clPixmap(8, 8);
    clPixmap.fill(clColour);
    return QIcon(clPixmap);
}

// Starts each test at QVga, where the scale factor is 1. The locale is copied when the fixture is
// built and restored afterwards, and the recording player takes the click sounds so that tests can
// count them.
class CListsTest : public testing::Test {
protected:
    void SetUp() override { GuiHelpers::vSetScreenType(GuiHelpers::QVga); }
    void TearDown() override { QLocale::setDefault(m_clLocale); }

    const QLocale m_clLocale;
    KitTest::CRecordingPlayer m_clPlayer;
};

// Returns the markup of the value label, not the bare text, so it has to be compared with
// CL_BLACK.arg().
QString clShown(const CNumericListWidget& rclList)
{
    return rclList.pclGetDetailDisplay()->pclGetLabel(1)->text();
}

TEST_F(CListsTest, NumericListStepsWithinItsLimits)
{
    // The arguments are start value, lower limit, upper limit, step and number of decimals.
    // Starting at the upper limit makes the first step up a step that changes nothing, and so no
    // signal is expected.
    CNumericListWidget clList(10, 0, 10, 1, 0);
    QSignalSpy clValues(&clList, &CNumericListWidget::ValueChanged);
    clList.vUpPressed();
    EXPECT_EQ(clValues.count(), 0);
    EXPECT_EQ(clShown(clList), CL_BLACK.arg("10"));
    clList.vDownPressed();
    ASSERT_EQ(clValues.count(), 1);
    EXPECT_FLOAT_EQ(clValues.at(0).at(0).toFloat(), 9.0f);
    EXPECT_EQ(clShown(clList), CL_BLACK.arg("9"));

    // The value is the shown text: 0.3, 0.6, 0.9 exactly, then 1 (clamped).
    CNumericListWidget clTenths(0, 0, 1, 0.3f, 1);
    QSignalSpy clTenthValues(&clTenths, &CNumericListWidget::ValueChanged);
    // Five presses but four signals: 0.9 + 0.3 = 1.2 is held at 1.0 by the fourth press, and the
    // fifth finds the value at its limit already.
    for (int i = 0; i < 5; ++i)
        clTenths.vUpPressed();
    ASSERT_EQ(clTenthValues.count(), 4);
    const float afExpected[] = {0.3f, 0.6f, 0.9f, 1.0f};
    // Compared exactly on purpose. Adding 0.3f in single precision gives 0.90000004 after 0.6,
    // which EXPECT_FLOAT_EQ would accept; 0.9f itself results when the value is read back from the
    // shown text.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(clTenthValues.at(i).at(0).toFloat(), afExpected[i]) << i;
    EXPECT_EQ(clShown(clTenths), CL_BLACK.arg("1.0"));

    struct SStart {
        float fValue;
        const char* pcShown;
    };
    // Start values are brought into the limits and rounded to the shown decimals, but not moved
    // onto the step grid: 2.26 becomes 2.3 although the step is 0.5.
    for (const SStart& st : std::vector<SStart>{{-5, "0.0"}, {12, "10.0"}, {2.26f, "2.3"}}) {
        const CNumericListWidget clStart(st.fValue, 0, 10, 0.5f, 1);
        EXPECT_EQ(clShown(clStart), CL_BLACK.arg(QString::fromLatin1(st.pcShown))) << st.fValue;
    }
    // A negative number of decimals counts as none. The value follows the text, so fGetValue()
    // returns 4 and not the 3.6 passed in.
    const CNumericListWidget clNoDecimals(3.6f, 0, 10, 1, -2);
    EXPECT_EQ(clShown(clNoDecimals), CL_BLACK.arg("4"));
    EXPECT_FLOAT_EQ(clNoDecimals.fGetValue(), 4.0f);
}

TEST_F(CListsTest, NumericListButtonsAndAutoRepeat)
{
    CNumericListWidget clList(5, 0, 10, 1, 0);
    clList.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&clList));
    // The list has two buttons, 0 for up and 1 for down. Another index gives a null pointer.
    EXPECT_EQ(clList.pclGetButton(2), nullptr);
    QSignalSpy clValues(&clList, &CNumericListWidget::ValueChanged);
    QTest::mouseClick(clList.pclGetButton(0), Qt::LeftButton);
    QTest::mouseClick(clList.pclGetButton(1), Qt::LeftButton);
    QTest::mouseClick(clList.pclGetButton(1), Qt::LeftButton);
    // One click up and two down lead from 5 over 6 and 5 to 4, with a signal for each.
    ASSERT_EQ(clValues.count(), 3);
    EXPECT_FLOAT_EQ(clValues.at(2).at(0).toFloat(), 4.0f);
    EXPECT_EQ(m_clPlayer.m_aiPlayed.size(), 3); // clicks

    // Switching auto-repeat on also turns off the click sounds, which would otherwise sound again
    // with each repeat.
    clList.vSetAutoRepeat(true);
    clList.vSetAutoRepeatInterval(150);
    m_clPlayer.m_aiPlayed.clear();
    QTest::mouseClick(clList.pclGetButton(0), Qt::LeftButton);
    QTest::mouseClick(clList.pclGetButton(1), Qt::LeftButton);
    EXPECT_TRUE(m_clPlayer.m_aiPlayed.isEmpty());
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(clList.pclGetButton(i)->autoRepeat());
        EXPECT_EQ(clList.pclGetButton(i)->autoRepeatInterval(), 150);
    }
    clList.vSetAutoRepeat(false); // the clicks stay off
    QTest::mouseClick(clList.pclGetButton(0), Qt::LeftButton);
    EXPECT_TRUE(m_clPlayer.m_aiPlayed.isEmpty());
    EXPECT_FALSE(clList.pclGetButton(0)->autoRepeat());

    QSignalSpy clIcon(&clList, &CNumericListWidget::IconReleased);
    // The icon is a button of the detail display, and the list passes its click on as a signal of
    // its own.
    QTest::mouseClick(clList.pclGetDetailDisplay()->pclGetButton(), Qt::LeftButton);
    EXPECT_EQ(clIcon.count(), 1);
}

// After each step the list reads its value back from the label, so writing and reading must use
// the same locale. Read in C form, the German "0,3" would give 0.
TEST_F(CListsTest, NumericListReadsItsTextInTheLanguageThatWroteIt)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    CNumericListWidget clTenths(0, 0, 1, 0.3f, 1);
    QSignalSpy clValues(&clTenths, &CNumericListWidget::ValueChanged);
    clTenths.vUpPressed();
    EXPECT_EQ(clShown(clTenths), CL_BLACK.arg("0,3"));
    ASSERT_EQ(clValues.count(), 1);
    EXPECT_FLOAT_EQ(clValues.at(0).at(0).toFloat(), 0.3f);

    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The step from 990 to 1000 brings in the first group separator. The second step shows that
    // "1,000.0" was read back in full, since 1000 + 10 has to give 1010.
    CNumericListWidget clLarge(990, 990, 2000, 10, 1);
    QSignalSpy clLargeValues(&clLarge, &CNumericListWidget::ValueChanged);
    clLarge.vUpPressed();
    EXPECT_EQ(clShown(clLarge), CL_BLACK.arg("1,000.0"));
    ASSERT_EQ(clLargeValues.count(), 1);
    EXPECT_FLOAT_EQ(clLargeValues.at(0).at(0).toFloat(), 1000.0f);
    clLarge.vUpPressed();
    EXPECT_FLOAT_EQ(clLargeValues.at(1).at(0).toFloat(), 1010.0f);
}

// Three entries of values 10, 20, 30; the second has no icon of its own.
void vFill(CPickListWidget& rclList)
{
    rclList.vAddItem(CPickListWidget::SItem(QStringLiteral("Ten"), clColourIcon(Qt::red), QStringLiteral("10 m"), 10));
    rclList.vAddItem(CPickListWidget::SItem(QStringLiteral("Twenty"), QIcon(), QStringLiteral("20 m"), 20));
    rclList.vAddItem(CPickListWidget::SItem(QStringLiteral("Thirty"), clColourIcon(Qt::blue), QStringLiteral("30 m"), 30));
}

// Keeps the ItemChanged entries of the record, so that the tests on stepping do not depend on
// other signals such as vShow.
QStringList clItemChanges(const CSignalRecorder& rclRec)
{
    return rclRec.clNames(QStringList{"ItemChanged"});
}

TEST_F(CListsTest, PickListStepsWithAndWithoutWrapAround)
{
    CPickListWidget clWrapping(nullptr, true);
    vFill(clWrapping);
    clWrapping.vSetActiveIndex(2);
    // The recorder is attached after the starting index is set, so this first change does not
    // appear in the record.
    CSignalRecorder clRec(&clWrapping);
    clWrapping.vUpPressed();
    EXPECT_EQ(clWrapping.iGetActiveIndex(), 0);
    clWrapping.vDownPressed();
    EXPECT_EQ(clWrapping.iGetActiveIndex(), 2);
    // Up from the last entry wraps to index 0 with value 10, and down from there wraps back to
    // index 2 with value 30.
    EXPECT_EQ(clItemChanges(clRec), (QStringList{"ItemChanged(10)", "ItemChanged(30)"}));

    CPickListWidget clStopping;
    vFill(clStopping);
    clStopping.vSetActiveIndex(2);
    CSignalRecorder clStops(&clStopping);
    clStopping.vUpPressed();
    EXPECT_EQ(clStopping.iGetActiveIndex(), 2);
    clStopping.vSetActiveIndex(0);
    clStopping.vDownPressed();
    clStopping.vSetActiveIndex(0); // the active index again
    EXPECT_EQ(clStopping.iGetActiveIndex(), 0);
    // Four calls, one signal: both steps over an end and the repeated index 0 change nothing,
    // which leaves the move from 2 to 0.
    EXPECT_EQ(clItemChanges(clStops), QStringList{"ItemChanged(10)"});

    // With no entry active, up takes the first, down the last only when wrapping.
    CPickListWidget clFresh;
    vFill(clFresh);
    CSignalRecorder clFreshRec(&clFresh);
    clFresh.vDownPressed();
    EXPECT_EQ(clFresh.iGetActiveIndex(), -1);
    clFresh.vUpPressed();
    EXPECT_EQ(clItemChanges(clFreshRec), QStringList{"ItemChanged(10)"});
    CPickListWidget clFreshWrapping(nullptr, true);
    vFill(clFreshWrapping);
    clFreshWrapping.vDownPressed();
    EXPECT_EQ(clFreshWrapping.iGetActiveIndex(), 2);

    clFresh.vClearItems();
    // Clearing the record after vClearItems() limits the check to the two steps on an empty list.
    clFreshRec.vClear();
    clFresh.vUpPressed();
    clFresh.vDownPressed();
    EXPECT_TRUE(clFreshRec.clNames().isEmpty());
    EXPECT_TRUE(clFresh.bIsEmpty());
    EXPECT_EQ(clFresh.iGetActiveIndex(), -1);
    // An emptied list shows the markup around an empty text, whereas a list that never had an
    // active entry has labels with no text at all.
    EXPECT_EQ(clFresh.pclGetDetailLabel(0)->text(), CL_BLACK.arg(""));
    EXPECT_EQ(clFresh.pclGetDetailLabel(1)->text(), CL_BLACK.arg(""));
}

TEST_F(CListsTest, PickListEntriesByValue)
{
    CPickListWidget clList;
    vFill(clList);
    // The last argument asks for unique values: 20 is in the list already, so the entry is not
    // added. Without it the same value goes in a second time.
    clList.vAddItem(CPickListWidget::SItem(QStringLiteral("Again"), QIcon(), QString(), 20), true);
    EXPECT_EQ(clList.iGetCount(), 3);
    clList.vAddItem(CPickListWidget::SItem(QStringLiteral("Again"), QIcon(), QString(), 20));
    EXPECT_EQ(clList.iGetCount(), 4);
    EXPECT_EQ(clList.iGetActiveIndex(), -1); // adding activates nothing
    EXPECT_TRUE(clList.pclGetDetailLabel(0)->text().isEmpty());
    EXPECT_EQ(clList.iGetIndexOfValue(20), 1);
    EXPECT_EQ(clList.iGetIndexOfValue(40), -1);
    EXPECT_TRUE(clList.bHasValue(30));
    EXPECT_FALSE(clList.bHasValue(40));

    CSignalRecorder clRec(&clList);
    // Values may occur twice, and a search by value stops at the first match, index 1 here and not
    // 3.
    clList.vSetActiveValue(20);
    EXPECT_EQ(clList.iGetActiveIndex(), 1); // the first of the duplicates
    EXPECT_EQ(clList.pclGetDetailLabel(0)->text(), CL_BLACK.arg("Twenty"));
    EXPECT_EQ(clList.pclGetDetailLabel(1)->text(), CL_BLACK.arg("20 m"));
    EXPECT_EQ(clList.pclGetDetailLabel(2), nullptr);
    // A stored value the list no longer offers leaves the choice alone.
    clList.vSetActiveValue(40);
    EXPECT_EQ(clList.iGetActiveIndex(), 1);
    EXPECT_EQ(clItemChanges(clRec), QStringList{"ItemChanged(20)"});
}

TEST_F(CListsTest, PickListIconsAndTheDefaultIcon)
{
    CPickListWidget clList;
    vFill(clList);
    // Reads the middle of the icon now on the detail button. The icons are solid 8 x 8 pictures,
    // so this pixel identifies them.
    auto clShownIcon = [&] {
        return clList.pclGetDetailDisplay()->pclGetButton()->icon().pixmap(8, 8).toImage().pixelColor(4, 4);
    };
    EXPECT_EQ(clList.pclGetDetailDisplay()->pclGetButton()->iconSize(), GuiHelpers::clGetScaledSize(17));
    clList.vSetDefaultIcon(clColourIcon(Qt::green)); // no entry active: shown at once
    EXPECT_EQ(clShownIcon(), QColor(Qt::green));
    // Entry 1 has an empty icon and so borrows the default. A later change of the default has to
    // reach the display at once, without another change of entry.
    clList.vSetActiveIndex(1); // no icon of its own
    EXPECT_EQ(clShownIcon(), QColor(Qt::green));
    clList.vSetDefaultIcon(clColourIcon(Qt::yellow));
    EXPECT_EQ(clShownIcon(), QColor(Qt::yellow));
    clList.vSetActiveIndex(0);
    EXPECT_EQ(clShownIcon(), QColor(Qt::red));
    clList.vSetDefaultIcon(clColourIcon(Qt::cyan)); // the entry keeps its own
    EXPECT_EQ(clShownIcon(), QColor(Qt::red));
    // With the entries gone none is active, and the default set last takes the place of the red
    // icon.
    clList.vClearItems();
    EXPECT_EQ(clShownIcon(), QColor(Qt::cyan));

    EXPECT_EQ(clList.pclGetButton(2), nullptr);
    const QImage clBefore = clList.pclGetButton(0)->icon().pixmap(GuiHelpers::clGetScaledSize(24)).toImage();
    clList.vSetButtonIcon(0, QStringLiteral(":/images/plus.svg"));
    // There is no button 5, and the call has to be ignored. The check that follows concerns button
    // 0 alone.
    clList.vSetButtonIcon(5, QStringLiteral(":/images/minus.svg"));
    EXPECT_NE(clList.pclGetButton(0)->icon().pixmap(GuiHelpers::clGetScaledSize(24)).toImage(), clBefore);
    EXPECT_EQ(clList.pclGetButton(0)->iconSize(), GuiHelpers::clGetScaledSize(24));
}

TEST_F(CListsTest, PickListShowHideAndButtons)
{
    QWidget clWindow;
    // The window owns the list and deletes it. The recorder is created later on the stack, so it
    // is gone before the list is.
    CPickListWidget* pclList = new CPickListWidget(&clWindow, true);
    vFill(*pclList);
    // Hidden before the window appears, the list is not shown along with it. The show() after the
    // recorder is attached is then the one that gets recorded.
    pclList->hide();
    clWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&clWindow));
    CSignalRecorder clRec(pclList);
    pclList->show();
    QTest::mouseClick(pclList->pclGetButton(0), Qt::LeftButton);
    QTest::mouseClick(pclList->pclGetButton(1), Qt::LeftButton);
    QTest::mouseClick(pclList->pclGetDetailDisplay()->pclGetButton(), Qt::LeftButton);
    pclList->hide();
    // With no entry active the up button takes the first entry, value 10. The down button then
    // wraps to the last, value 30.
    EXPECT_EQ(clRec.clNames(), (QStringList{"vShow", "ItemChanged(10)", "ItemChanged(30)", "IconReleased", "vHide"}));
    pclList->vSetDetailStretchFactor(3);
}

TEST_F(CListsTest, OkayButtonPage)
{
    COkayButtonWidget clPage;
    clPage.vSetText(QStringLiteral("Press OK to start"));
    // This page hides both labels of its detail display, so a detail text is stored and can be
    // read back but does not appear.
    clPage.vSetDetailText(QStringLiteral("hidden"));
    clPage.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&clPage));
    EXPECT_TRUE(clPage.pclGetDetailDisplay()->pclGetLabel(0)->isHidden());
    EXPECT_TRUE(clPage.pclGetDetailDisplay()->pclGetLabel(1)->isHidden());
    EXPECT_EQ(clPage.pclGetDetailDisplay()->clGetDetailText(), QStringLiteral("hidden"));
    EXPECT_EQ(clPage.pclGetLabel()->text(), QStringLiteral("Press OK to start"));
    CSignalRecorder clRec(&clPage);
    QTest::mouseClick(clPage.pclGetOkayButton(), Qt::LeftButton);
    QTest::mouseClick(clPage.pclGetDetailDisplay()->pclGetButton(), Qt::LeftButton);
    // The page has two buttons with separate signals, and a click on the icon must not count as
    // okay.
    EXPECT_EQ(clRec.clNames(), (QStringList{"OkayButtonClicked", "IconClicked"}));
    EXPECT_EQ(clPage.pclGetOkayButton()->iconSize(), QSize(56, 56));
}

// Runs each picture test once per screen variant. Widgets take their sizes from the variant when
// they are created, so SetUp() selects it before a test builds its control.
class CListPictures : public testing::TestWithParam<KitTest::SVariant> {
protected:
    void SetUp() override
    {
        // The icons below come through the image cache, which needs its folder in the fresh board
        // root.
        ASSERT_TRUE(ImageCache::bInitCacheDirectory());
        KitTest::vUseVariant(GetParam());
    }
    // Has to be called after SetUp(), because both the size and the cache folder depend on what is
    // set there.
    QIcon clIcon() const
    {
        return QIcon(ImageCache::clGetPixmap(":/images/msg_information.svg", GuiHelpers::clGetScaledSize(17)));
    }
    // A probe a quarter into a button from its left edge: its icon or face.
    static QColor clButtonProbe(const QImage& clImage, const QWidget* pclButton, const QWidget* pclTop)
    {
        const QRect cl = KitTest::clRectIn(pclButton, pclTop);
        return clImage.pixelColor(cl.left() + cl.width() / 4, cl.center().y());
    }

    TestSupport::CBoardRoot m_clRoot;
    KitTest::CRecordingPlayer m_clPlayer;
};

TEST_P(CListPictures, NumericList)
{
    CNumericListWidget clList(4, 0, 10, 0.5f, 1);
    clList.vSetTitle(QStringLiteral("Brightness"));
    clList.vSetIcon(clIcon());
    const QImage clImage = KitTest::clDrawControl(clList, QStringLiteral("numeric_list"));
    EXPECT_EQ(clImage.size(), GuiHelpers::clGetScaledSize(0));
    const QRect clPlus = KitTest::clRectIn(clList.pclGetButton(0), &clList);
    const QRect clMinus = KitTest::clRectIn(clList.pclGetButton(1), &clList);
    // QRect::bottom() is the last row inside the rectangle, so one more is subtracted to get the
    // free rows between the buttons. At a height of 240 the gap is 240 / 20 = 12 pixels.
    EXPECT_EQ(clMinus.top() - clPlus.bottom() - 1, GuiHelpers::iGetScreenHeight() / 20);
    EXPECT_GT(KitTest::clRectIn(clList.pclGetDetailDisplay(), &clList).left(), clPlus.right());
    // The probe lies just inside the button's corner, away from the icon, and moves outwards with
    // the scale factor. The mask removes the alpha byte, so the button face is compared by colour
    // alone.
    EXPECT_EQ(clImage.pixelColor(clPlus.left() + GuiHelpers::iScaled(2), clPlus.top() + GuiHelpers::iScaled(2)).rgb() &
                  0xffffff,
              0x9999ffu);
}

TEST_P(CListPictures, PickList)
{
    CPickListWidget clList;
    clList.vSetDefaultIcon(clIcon());
    vFill(clList);
    // Entry 1 is the one without an icon, so the picture has to show the default icon.
    clList.vSetActiveIndex(1);
    const QImage clImage = KitTest::clDrawControl(clList, QStringLiteral("pick_list"));
    EXPECT_EQ(clImage.size(), GuiHelpers::clGetScaledSize(0));
    const QRect clUp = KitTest::clRectIn(clList.pclGetButton(0), &clList);
    EXPECT_LT(clUp.bottom(), KitTest::clRectIn(clList.pclGetButton(1), &clList).top());
    // The default icon is blue in the detail display's button.
    const QColor clIconProbe = clButtonProbe(clImage, clList.pclGetDetailDisplay()->pclGetButton(), &clList);
    // Comparing two channels rather than an exact colour leaves room for the smoothing of edges,
    // which differs between the variants.
    EXPECT_GT(clIconProbe.blue(), clIconProbe.red()) << clIconProbe.name().toStdString();
}

TEST_P(CListPictures, OkayButton)
{
    COkayButtonWidget clPage;
    clPage.vSetText(QStringLiteral("Lower the implement,\nthen press OK."));
    clPage.vSetIcon(clIcon());
    const QImage clImage = KitTest::clDrawControl(clPage, QStringLiteral("okay_button"));
    EXPECT_EQ(clImage.size(), GuiHelpers::clGetScaledSize(0));
    // The two-line text makes the label taller, and it still must not overlap the okay button at
    // the smallest variant.
    EXPECT_LT(KitTest::clRectIn(clPage.pclGetLabel(), &clPage).bottom(),
              KitTest::clRectIn(clPage.pclGetOkayButton(), &clPage).top());
    // The okay icon is green.
    const QRect clOkay = KitTest::clRectIn(clPage.pclGetOkayButton(), &clPage);
    const QColor clGreen = clImage.pixelColor(clOkay.center());
    EXPECT_GT(clGreen.green(), clGreen.red()) << clGreen.name().toStdString();
}

// The name function puts the variant into each test's name, so a failure tells which screen size
// it belongs to.
INSTANTIATE_TEST_SUITE_P(Variants, CListPictures, testing::ValuesIn(KitTest::astVariants()), KitTest::strVariantName);

} // namespace
