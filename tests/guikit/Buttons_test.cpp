// Id push buttons, the console's push button and the hidden push button,
// driven by mouse events through the window system as a finger would, at the
// Vga variant (cancel margin 100 pixels).
#define QTEST_QPA_MOUSE_HANDLING
#include "guikit/GuiHelpers.h"
#include "guikit/HiddenPushButton.h"
#include "guikit/IdPushButton.h"
#include "guikit/ImageCache.h"
#include "guikit/OrvanePushButton.h"

#include "BoardRoot.h"
#include "KitTestApp.h"
#include "SignalRecorder.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QMouseEvent>
#include <QTest>

#include <memory>

namespace {

using TestSupport::CSignalRecorder;

// Recorded names are matched case-sensitively without their arguments: "Pressed" lets Pressed(7)
// through but leaves out Qt's own pressed, and the bPlay notes are dropped as well.
const QStringList ACL_ID_SIGNALS = {"Pressed", "Released", "Cancelled", "Toggled", "clicked"};

// A shown window with one button of each kind in its middle.
class CButtons : public testing::Test {
protected:
    // The variant is set first because the button size is scaled from it. A failed ASSERT in here
    // makes gtest skip the test body.
    void SetUp() override
    {
        GuiHelpers::vSetScreenType(GuiHelpers::Vga);
        m_clWindow.resize(800, 600);
        m_pclOrvane = new COrvanePushButton(7, QStringLiteral("O"), &m_clWindow);
        m_pclId = new CIdPushButton(5, QStringLiteral("I"), &m_clWindow);
        for (QPushButton* pcl : {static_cast<QPushButton*>(m_pclOrvane), static_cast<QPushButton*>(m_pclId)})
            pcl->setGeometry(QRect(QPoint(300, 200), GuiHelpers::clGetScaledSize(3)));
        // Both buttons occupy the same rectangle, so only one may be visible at a time; the plain
        // one waits until vUse() swaps them.
        m_pclId->hide();
        m_clWindow.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_clWindow));
        // Receivers run in connection order, so what the buttons connected in their constructors
        // runs before the recorder sees the signal.
        m_clRec.vAdd(m_pclOrvane);
        m_clRec.vAdd(m_pclId);
        // Sounds are noted in the same list as the signals, which lets a test check the order
        // between the two.
        m_clPlayer.m_fnOnPlay = [this](ISoundPlayer::ESounds e) { m_clRec.vNote(QStringLiteral("bPlay(%1)").arg(e)); };
    }
    void vUse(QPushButton* pclButton)
    {
        m_pclOrvane->setVisible(pclButton == m_pclOrvane);
        m_pclId->setVisible(pclButton == m_pclId);
    }
    // Positions in the button's own coordinates.
    static QPoint clCentre(QWidget* pcl) { return pcl->rect().center(); }
    // The last column inside is width() - 1, so iBeyond 0 is still on the button and 1 is the
    // first pixel outside. For a button 80 wide, iBeyond 101 gives x = 180.
    static QPoint clRightOf(QWidget* pcl, int iBeyond) { return QPoint(pcl->width() - 1 + iBeyond, pcl->height() / 2); }
    QStringList clIdSignals() const { return m_clRec.clNames(ACL_ID_SIGNALS); }

    // Members are destroyed in reverse order: the recorder goes first, then the window with its
    // buttons, and the player and the board root outlast them both.
    TestSupport::CBoardRoot m_clRoot;
    KitTest::CRecordingPlayer m_clPlayer;
    QWidget m_clWindow;
    // Both buttons are children of m_clWindow, which deletes them; a test must not.
    COrvanePushButton* m_pclOrvane = nullptr;
    CIdPushButton* m_pclId = nullptr;
    CSignalRecorder m_clRec;
};

TEST_F(CButtons, ClickReportsPressThenReleaseWithTheId)
{
    // Without a filter the list also holds Qt's lower-case signals and the sound. The 3 is
    // PressClick, as the sound test further down shows by name.
    QTest::mouseClick(m_pclOrvane, Qt::LeftButton, Qt::NoModifier, clCentre(m_pclOrvane));
    // Every receiver of Pressed runs before the click sound (this recorder's
    // own connection to pressed() comes after both).
    EXPECT_EQ(m_clRec.clNames(),
              (QStringList{"Pressed(7)", "bPlay(3)", "pressed", "Released(7)", "released", "clicked(false)"}));
}

TEST_F(CButtons, DriftWithinTheMarginStillClicks)
{
    EXPECT_EQ(m_pclOrvane->iGetCancelMargin(), 100);
    // This slide has to stay within the margin of 100, or the press would be cancelled and no
    // click would follow.
    const int iSlide = GuiHelpers::iScaled(40);
    QTest::mousePress(m_pclOrvane, Qt::LeftButton, Qt::NoModifier, clCentre(m_pclOrvane));
    QTest::mouseMove(m_pclOrvane, clRightOf(m_pclOrvane, iSlide));
    QTest::mouseMove(m_pclOrvane, clRightOf(m_pclOrvane, 100)); // the margin's edge is inside
    // The finger lifts outside the button's rectangle but within the margin, and that still counts
    // as a click.
    QTest::mouseRelease(m_pclOrvane, Qt::LeftButton, Qt::NoModifier, clRightOf(m_pclOrvane, iSlide));
    EXPECT_EQ(clIdSignals(), (QStringList{"Pressed(7)", "Released(7)", "clicked(false)"}));
    EXPECT_FALSE(m_pclOrvane->isDown());
}

TEST_F(CButtons, PlainIdButtonCancelsAtTheFirstPixelOutside)
{
    // SetUp() leaves the plain button hidden, so it has to be swapped in before it can be pressed.
    vUse(m_pclId);
    EXPECT_EQ(m_pclId->iGetCancelMargin(), 0);
    QTest::mousePress(m_pclId, Qt::LeftButton, Qt::NoModifier, clCentre(m_pclId));
    QTest::mouseMove(m_pclId, clRightOf(m_pclId, 0)); // the last pixel inside
    EXPECT_EQ(clIdSignals(), QStringList{"Pressed(5)"});
    // With a margin of 0, one step from the last inside pixel to the next cancels at once, without
    // waiting for the release.
    QTest::mouseMove(m_pclId, clRightOf(m_pclId, 1));
    EXPECT_EQ(clIdSignals(), (QStringList{"Pressed(5)", "Cancelled(5)"}));
    EXPECT_FALSE(m_pclId->isDown());
    // Once cancelled, the press is over: further moves and the release must add neither a second
    // Cancelled nor a Released.
    QTest::mouseMove(m_pclId, clRightOf(m_pclId, GuiHelpers::iScaled(40)));
    QTest::mouseRelease(m_pclId, Qt::LeftButton, Qt::NoModifier, clRightOf(m_pclId, GuiHelpers::iScaled(40)));
    EXPECT_EQ(clIdSignals(), (QStringList{"Pressed(5)", "Cancelled(5)"}));
    // The plain id button was pressed here, yet it plays no click sound; that belongs to the
    // console's button.
    EXPECT_TRUE(m_clPlayer.m_aiPlayed.isEmpty());
}

TEST_F(CButtons, BeyondTheMarginAndBackStaysCancelled)
{
    QTest::mousePress(m_pclOrvane, Qt::LeftButton, Qt::NoModifier, clCentre(m_pclOrvane));
    // One pixel past the margin of 100 ends the press, so moving back to the centre and lifting
    // there cannot revive it.
    QTest::mouseMove(m_pclOrvane, clRightOf(m_pclOrvane, 101));
    QTest::mouseMove(m_pclOrvane, clCentre(m_pclOrvane));
    QTest::mouseRelease(m_pclOrvane, Qt::LeftButton, Qt::NoModifier, clCentre(m_pclOrvane));
    EXPECT_EQ(clIdSignals(), (QStringList{"Pressed(7)", "Cancelled(7)"}));
    // Above and to the left as well.
    m_clRec.vClear();
    QTest::mousePress(m_pclOrvane, Qt::LeftButton, Qt::NoModifier, clCentre(m_pclOrvane));
    // On these sides pixels count from 0, so -100 is the hundredth pixel outside and still within
    // the margin. The next move changes only y, to -101, which shows that leaving in one direction
    // is enough.
    QTest::mouseMove(m_pclOrvane, QPoint(-100, -100));
    EXPECT_EQ(clIdSignals(), QStringList{"Pressed(7)"});
    QTest::mouseMove(m_pclOrvane, QPoint(-100, -101));
    QTest::mouseRelease(m_pclOrvane, Qt::LeftButton, Qt::NoModifier, QPoint(-100, -101));
    EXPECT_EQ(clIdSignals(), (QStringList{"Pressed(7)", "Cancelled(7)"}));
}

TEST_F(CButtons, CheckableTogglesOnceAfterReleaseNeverOnCancel)
{
    m_pclOrvane->setCheckable(true);
    QTest::mouseClick(m_pclOrvane, Qt::LeftButton, Qt::NoModifier, clCentre(m_pclOrvane));
    // clicked carries false here and also when the second click unchecks the button, so the new
    // state can only be read from Toggled, which comes after it.
    EXPECT_EQ(clIdSignals(), (QStringList{"Pressed(7)", "Released(7)", "clicked(false)", "Toggled(7,true)"}));
    EXPECT_TRUE(m_pclOrvane->isChecked());

    m_clRec.vClear();
    QTest::mousePress(m_pclOrvane, Qt::LeftButton, Qt::NoModifier, clCentre(m_pclOrvane));
    // 200 lies well beyond the margin of 100. The cancelled press must leave the checked state
    // from the first click as it was.
    QTest::mouseMove(m_pclOrvane, clRightOf(m_pclOrvane, 200));
    QTest::mouseRelease(m_pclOrvane, Qt::LeftButton, Qt::NoModifier, clRightOf(m_pclOrvane, 200));
    EXPECT_EQ(clIdSignals(), (QStringList{"Pressed(7)", "Cancelled(7)"}));
    EXPECT_TRUE(m_pclOrvane->isChecked());

    m_clRec.vClear();
    QTest::mouseClick(m_pclOrvane, Qt::LeftButton, Qt::NoModifier, clCentre(m_pclOrvane));
    EXPECT_EQ(clIdSignals(), (QStringList{"Pressed(7)", "Released(7)", "clicked(false)", "Toggled(7,false)"}));
}

TEST_F(CButtons, SecondPressDuringAPressIsIgnored)
{
    QTest::mousePress(m_pclOrvane, Qt::LeftButton, Qt::NoModifier, clCentre(m_pclOrvane));
    // A second touch arrives as another press of the same button.
    QMouseEvent clSecond(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent() hands the event over at once and does not take ownership, which is why the event
    // may live on the stack.
    QCoreApplication::sendEvent(m_pclOrvane, &clSecond);
    QTest::mouseRelease(m_pclOrvane, Qt::LeftButton, Qt::NoModifier, clCentre(m_pclOrvane));
    EXPECT_EQ(clIdSignals(), (QStringList{"Pressed(7)", "Released(7)", "clicked(false)"}));
    // The ignored press must not click either: one sound for two press events.
    EXPECT_EQ(m_clPlayer.m_aiPlayed, QList<int>{3});
}

TEST_F(CButtons, OtherMouseButtonsDoNotStartAPress)
{
    QTest::mouseClick(m_pclOrvane, Qt::RightButton, Qt::NoModifier, clCentre(m_pclOrvane));
    EXPECT_TRUE(clIdSignals().isEmpty());
    // A left click afterwards shows that the right click left no half-started press behind that
    // would block the next one.
    QTest::mouseClick(m_pclOrvane, Qt::LeftButton, Qt::NoModifier, clCentre(m_pclOrvane));
    EXPECT_EQ(clIdSignals(), (QStringList{"Pressed(7)", "Released(7)", "clicked(false)"}));
}

TEST_F(CButtons, AutoRepeatGivesReleasePressPairs)
{
    // The delay is preset but repeating is off, so a held button repeats only after
    // setAutoRepeat(true).
    EXPECT_EQ(m_pclOrvane->autoRepeatDelay(), 1000);
    EXPECT_FALSE(m_pclOrvane->autoRepeat());
    m_pclOrvane->setAutoRepeat(true);
    // Qt's own timer drives the repeats: a short delay shows their order.
    m_pclOrvane->setAutoRepeatDelay(5);
    m_pclOrvane->setAutoRepeatInterval(5);
    QTest::mousePress(m_pclOrvane, Qt::LeftButton, Qt::NoModifier, clCentre(m_pclOrvane));
    // The first Pressed comes from the finger and the other two need the timer. The macro runs the
    // event loop while it waits, without which no timer would fire.
    QTRY_VERIFY_WITH_TIMEOUT(m_clRec.clNames({"Pressed"}).size() >= 3, 10000);
    QTest::mouseRelease(m_pclOrvane, Qt::LeftButton, Qt::NoModifier, clCentre(m_pclOrvane));

    const QStringList aclIds = m_clRec.clNames({"Pressed", "Released"});
    // The final release must close the last pair: three presses, for example, give six entries,
    // with Pressed at the even positions and Released at the odd ones.
    ASSERT_EQ(aclIds.size() % 2, 0);
    for (int i = 0; i < aclIds.size(); ++i)
        EXPECT_EQ(aclIds.at(i), i % 2 == 0 ? "Pressed(7)" : "Released(7)") << i;
    // A click with every press, repeats included.
    EXPECT_EQ(m_clPlayer.m_aiPlayed.size(), aclIds.size() / 2);
    EXPECT_EQ(m_clRec.clNames({"clicked"}).size(), aclIds.size() / 2);
}

TEST_F(CButtons, ClickSoundSwitchedOffAndReleaseClickOnlyWhenInvoked)
{
    QTest::mouseClick(m_pclOrvane, Qt::LeftButton, Qt::NoModifier, clCentre(m_pclOrvane));
    EXPECT_EQ(m_clPlayer.m_aiPlayed, QList<int>{ISoundPlayer::PressClick});
    // invokeMethod() finds the method by its name at run time and returns false if the meta-object
    // does not know it, so renaming the method breaks this line without a compile error.
    ASSERT_TRUE(QMetaObject::invokeMethod(m_pclOrvane, "vPlayReleasedSound"));
    EXPECT_EQ(m_clPlayer.m_aiPlayed, (QList<int>{ISoundPlayer::PressClick, ISoundPlayer::ReleaseClick}));

    m_clPlayer.m_aiPlayed.clear();
    // The switch silences both the press click and the explicitly invoked release sound.
    m_pclOrvane->vSetPlaySound(false);
    QTest::mouseClick(m_pclOrvane, Qt::LeftButton, Qt::NoModifier, clCentre(m_pclOrvane));
    ASSERT_TRUE(QMetaObject::invokeMethod(m_pclOrvane, "vPlayReleasedSound"));
    EXPECT_TRUE(m_clPlayer.m_aiPlayed.isEmpty());
    // The recorder was not cleared in between, so 2 proves that the silent press was still
    // reported.
    EXPECT_EQ(m_clRec.clNames({"Pressed"}).size(), 2);
}

TEST_F(CButtons, NoPlayerInstalledIsSilent)
{
    ISoundPlayer::vInstall(nullptr);
    QTest::mouseClick(m_pclOrvane, Qt::LeftButton, Qt::NoModifier, clCentre(m_pclOrvane));
    EXPECT_TRUE(m_clPlayer.m_aiPlayed.isEmpty());
    // Even with no player installed there is an instance to call, and its bPlay() reports success,
    // so callers need no null check.
    EXPECT_TRUE(ISoundPlayer::pclGetInstance()->bPlay(ISoundPlayer::SpareTone));
}

TEST_F(CButtons, DisabledLookUnlessTransparent)
{
    const QString clGrey = QStringLiteral("QPushButton { background-color: #b5b5b5; }");
    m_pclOrvane->setEnabled(false);
    // Disabling replaces the button's own style sheet with the grey one, and enabling leaves it
    // empty.
    EXPECT_EQ(m_pclOrvane->styleSheet(), clGrey);
    m_pclOrvane->setEnabled(true);
    EXPECT_EQ(m_pclOrvane->styleSheet(), QString());

    COrvanePushButton clTransparent(&m_clWindow);
    // The property has to be set before the button is disabled; with it, a style sheet of the
    // button's own survives both changes.
    clTransparent.setProperty("transparent", true);
    clTransparent.setStyleSheet(QStringLiteral("QPushButton { color: red; }"));
    clTransparent.setEnabled(false);
    EXPECT_EQ(clTransparent.styleSheet(), QStringLiteral("QPushButton { color: red; }"));
    clTransparent.setEnabled(true);
    EXPECT_EQ(clTransparent.styleSheet(), QStringLiteral("QPushButton { color: red; }"));

    // A disabled button takes no touches.
    m_pclOrvane->setEnabled(false);
    QTest::mouseClick(m_pclOrvane, Qt::LeftButton, Qt::NoModifier, clCentre(m_pclOrvane));
    EXPECT_TRUE(clIdSignals().isEmpty());
}

TEST_F(CButtons, ConstructorsSetIdTextIconAndNoFocus)
{
    // This has to come before the constructors below, because the console's buttons store their
    // scaled icons in this directory.
    ASSERT_TRUE(ImageCache::bInitCacheDirectory()); // in this test's board root
    const QSize clSize = GuiHelpers::clGetScaledSize(7);
    COrvanePushButton clIcon(":/images/okay.svg", clSize, &m_clWindow);
    COrvanePushButton clIdIcon(3, ":/images/okay.svg", clSize, &m_clWindow);
    CIdPushButton clPlainIcon(4, ":/images/plus.svg", clSize, &m_clWindow);
    COrvanePushButton clPlain;
    EXPECT_EQ(clIcon.iGetId(), 0);
    EXPECT_EQ(clIdIcon.iGetId(), 3);
    EXPECT_EQ(clPlain.iGetId(), 0);
    EXPECT_EQ(m_pclOrvane->text(), QStringLiteral("O"));
    // The element type is spelled out because the list mixes pointers to two classes, from which
    // none could be deduced.
    for (CIdPushButton* pcl : std::initializer_list<CIdPushButton*>{&clIcon, &clIdIcon, &clPlainIcon}) {
        EXPECT_FALSE(pcl->icon().isNull());
        EXPECT_EQ(pcl->iconSize(), clSize);
        EXPECT_EQ(pcl->focusPolicy(), Qt::NoFocus);
    }
    // The console's buttons come through the image cache; the plain one does not.
    const QString clCache = QString::fromStdString(ImageCache::clGetCacheDirectory());
    // The file name comes from the resource path and the size: in ":/images/okay.svg" the colon
    // becomes "-", each slash "_", the extension is dropped and [80x80] is added.
    EXPECT_TRUE(QFileInfo::exists(clCache + QStringLiteral("/-_images_okay[80x80].png")));
    EXPECT_FALSE(QFileInfo::exists(clCache + QStringLiteral("/-_images_plus[80x80].png")));
    clPlain.vSetId(9);
    EXPECT_EQ(clPlain.iGetId(), 9);
}

TEST(HiddenPushButton, ReportsEveryPressAndReleaseWithoutHitTest)
{
    QWidget clWindow;
    clWindow.resize(400, 300);
    CHiddenPushButton clHidden(&clWindow);
    clHidden.setGeometry(50, 50, 100, 100);
    clWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&clWindow));
    EXPECT_EQ(clHidden.focusPolicy(), Qt::NoFocus);
    // This is the property that keeps the console's button from taking on its grey disabled look.
    EXPECT_TRUE(clHidden.property("transparent").toBool());
    CSignalRecorder clRec(&clHidden);
    // Unlike the id buttons, this one also answers to the right mouse button.
    QTest::mousePress(&clHidden, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseMove(&clHidden, QPoint(250, 200));
    // The button is 100 by 100, so (250, 200) is far outside, yet the release is still reported
    // and nothing is cancelled.
    QTest::mouseRelease(&clHidden, Qt::RightButton, Qt::NoModifier, QPoint(250, 200));
    QTest::mouseClick(&clHidden, Qt::LeftButton, Qt::NoModifier, QPoint(99, 99));
    // The list is unfiltered, so these four entries also show that the recorder saw no lower-case
    // pressed, released or clicked from this button.
    EXPECT_EQ(clRec.clNames(), (QStringList{"Pressed", "Released", "Pressed", "Released"}));
}

} // namespace
