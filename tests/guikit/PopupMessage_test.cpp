// Timed popups on the manual time source: how long they stay, how long they
// may wait, taps, sounds, the convenience constructors, the lower libraries'
// warnings and the pictures at every variant.
#define QTEST_QPA_MOUSE_HANDLING
#include "guikit/Countdown.h"
#include "guikit/FormWidget.h"
#include "guikit/HiddenPushButton.h"
#include "guikit/IdPushButton.h"
#include "guikit/MessageIcons.h"
#include "guikit/PopupMessage.h"
#include "guikit/PopupQuery.h"

#include "notifiers/WarningPopup.h"

#include "OverlayRig.h"

#include <QLabel>

namespace {

using OverlayTest::COverlayRig;
using OverlayTest::CProbeOverlay;

// Tests here follow popups through a QPointer, which turns null when the manager deletes the
// popup, so a null pointer is the sign that a popup has closed.
class CPopupMessageTest : public COverlayRig {
protected:
    // A popup the manager deletes, watched.
    QPointer<CPopupMessage> clPopup(float fShow, float fOthers, float fQueue, const QString& clText = "Notice")
    {
        // Not queued yet: the manager takes the popup over only when the test calls bShow(). The
        // floats are seconds: 9, 3, 21 means 9 s on screen when alone, 3 s when another overlay
        // waits behind it, and at most 21 s in the queue.
        return new CPopupMessage(QString(), clText, QPixmap(), CPopupMessage::NoSound, fShow, fOthers, fQueue);
    }
    // Milliseconds (in steps of 100 ms) until the popup is gone; -1 after llLimitMs.
    qint64 llMsUntilGone(const QPointer<CPopupMessage>& clWatched, qint64 llLimitMs = 100000)
    {
        // The pointer is checked before each step, so a popup that is already gone gives 0, and
        // one closing after 3 s is seen after 30 steps as 3000. The clock really moves, so the
        // time measured here is also spent for every other overlay in the test.
        for (qint64 ll = 0; ll <= llLimitMs; ll += 100) {
            if (clWatched.isNull())
                return ll;
            // vAdvance() also runs one pass of the event loop; without that pass a popup whose
            // time is up would not be deleted and the pointer would stay set.
            vAdvance(100);
        }
        return -1;
    }
};

TEST_F(CPopupMessageTest, ShownTimeDependsOnCompanyWhileItWaited)
{
    struct SCase {
        bool bThird;
        qint64 llStaysMs;
    };
    // The same popup (9, 3, 21) is measured twice: 3000 ms with a third overlay behind it, 9000 ms
    // without.
    for (const SCase& st : {SCase{true, 3000}, SCase{false, 9000}}) {
        SCOPED_TRACE(st.bThird ? "third queued behind it" : "alone");
        CProbeOverlay clD("D", nullptr);
        ASSERT_TRUE(rclManager().bAddOverlay(&clD, 0));
        QPointer<CPopupMessage> clWaiting = clPopup(9, 3, 21);
        ASSERT_TRUE(clWaiting->bShow(0));
        CProbeOverlay clThird("T", nullptr);
        if (st.bThird) {
            ASSERT_TRUE(rclManager().bAddOverlay(&clThird, 0));
        }
        // These 5 s pass in the queue, below the 21 s limit, and must not be taken off the time on
        // screen measured below.
        vAdvance(5000);
        // Closing is deferred, so the waiting popup comes up only in the pass that follows. Its
        // time on screen depends on whether the third overlay is queued by then.
        clD.vClose();
        vNextPass();
        ASSERT_EQ(pclShown(), clWaiting.data());
        EXPECT_EQ(llMsUntilGone(clWaiting), st.llStaysMs);
        // In the first case the third overlay has followed the popup; it lives on the stack and
        // has to leave the manager before this turn of the loop destroys it.
        rclManager().vCloseOverlayNow(pclShown());
    }
}

TEST_F(CPopupMessageTest, ShownPopupKeepsItsTimeWhenOthersQueueMeanwhile)
{
    // Shown with nothing behind it, so the 9 s apply. The queue limit of 0 does not matter for a
    // popup that comes up at once.
    QPointer<CPopupMessage> clShown = clPopup(9, 3, 0);
    ASSERT_TRUE(clShown->bShow(0));
    ASSERT_EQ(pclShown(), clShown.data());
    vAdvance(1000);
    CProbeOverlay clA("A", nullptr), clB("B", nullptr);
    ASSERT_TRUE(rclManager().bAddOverlay(&clA, 0));
    ASSERT_TRUE(rclManager().bAddOverlay(&clB, 2));
    // One of the 9 s is used, 8 s are left. Had the late arrivals switched the popup to the 3 s,
    // it would be gone after 2000 ms.
    EXPECT_EQ(llMsUntilGone(clShown), 8000);
    // B was added after A but has priority 2 against 0, so it comes first.
    EXPECT_EQ(pclShown(), &clB);
}

TEST_F(CPopupMessageTest, QueueTimeLimitsTheWait)
{
    struct SCase {
        const char* pcName;
        float fQueue;
        qint64 llDroppedAfterMs; // -1: still waiting after an hour
    };
    for (const SCase& st : {SCase{"0: dropped on the next pass", 0, 0}, SCase{"21 s", 21, 21000},
                            SCase{"help (0, 0, 21)", 21, 21000}, SCase{"-1: for ever", -1, -1}}) {
        SCOPED_TRACE(st.pcName);
        CProbeOverlay clD("D", nullptr);
        ASSERT_TRUE(rclManager().bAddOverlay(&clD, 0));
        // The help popup takes its times from pclShowHelp(), which also queues it. The other cases
        // use the table's value and call bShow() themselves.
        const bool bHelp = QString(st.pcName).startsWith("help");
        QPointer<CPopupMessage> clWaiting = bHelp ? QPointer<CPopupMessage>(CPopupMessage::pclShowHelp("Help", "Text"))
                                                  : clPopup(9, 3, st.fQueue);
        if (!bHelp) {
            ASSERT_TRUE(clWaiting->bShow(0));
        }
        int iShown = 0;
        // A sound is played when a popup is shown, so a help popup that came up instead of being
        // dropped would be counted here.
        m_clSounds.m_fnOnPlay = [&](ISoundPlayer::ESounds) { ++iShown; };
        // One pass with the clock standing still: a limit of 0 already drops the popup here, and
        // the measurement below then gives 0 on its first check.
        vAdvance(0);
        if (st.llDroppedAfterMs >= 0) {
            EXPECT_EQ(llMsUntilGone(clWaiting), st.llDroppedAfterMs);
        } else {
            // An hour in one step stands for "no limit"; the popup must still be queued, not
            // merely alive.
            vAdvance(3600 * 1000);
            EXPECT_TRUE(clWaiting->bIsQueued());
            rclManager().vCloseOverlayNow(clWaiting);
        }
        EXPECT_EQ(iShown, 0);
        EXPECT_EQ(pclShown(), &clD);
        rclManager().vCloseOverlayNow(&clD);
        // The lambda refers to the counter of this turn, so it is taken out before the counter
        // goes out of scope.
        m_clSounds.m_fnOnPlay = nullptr;
    }
}

TEST_F(CPopupMessageTest, HelpStaysUntilTappedOnThePopupOrTheBackPlane)
{
    for (bool bOnPopup : {true, false}) {
        SCOPED_TRACE(bOnPopup ? "tap on the popup" : "tap on the back plane");
        QPointer<CPopupMessage> clHelp = CPopupMessage::pclShowHelp("Help", "Drive along the edge.");
        CProbeOverlay clNext("N", nullptr);
        ASSERT_TRUE(rclManager().bAddOverlay(&clNext, 0));
        ASSERT_EQ(pclShown(), clHelp.data());
        // A shown time of 0 starts no countdown at all, which is why the hour below changes
        // nothing.
        EXPECT_FALSE(clHelp->pclGetCountdown()->bIsActive());
        vAdvance(3600 * 1000);
        ASSERT_FALSE(clHelp.isNull());
        // The cover lies over the whole popup and receives its taps. The point (2, 2) is outside
        // the centred popup and so reaches the back plane.
        if (bOnPopup)
            vTap(clHelp->pclGetCover());
        else
            vTap(&m_clWindow, QPoint(2, 2));
        // The tap only requests the close; the deletion and the showing of the next overlay happen
        // in this pass.
        vNextPass();
        EXPECT_TRUE(clHelp.isNull());
        EXPECT_EQ(pclShown(), &clNext);
        rclManager().vCloseOverlayNow(&clNext);
    }
}

TEST_F(CPopupMessageTest, DisplacedPopupStopsCountingAndGetsItsFullTimeAgain)
{
    QPointer<CPopupMessage> clShown = clPopup(9, 3, 0);
    ASSERT_TRUE(clShown->bShow(0));
    vAdvance(6000);
    CProbeOverlay clImmediate("I", nullptr);
    // Priority 3 shows the probe at once over the popup, where a lower priority would have queued
    // behind it.
    ASSERT_TRUE(rclManager().bAddOverlay(&clImmediate, 3));
    EXPECT_FALSE(clShown->pclGetCountdown()->bIsActive());
    vAdvance(60000);
    // The queue limit of this popup is 0, yet a minute underneath does not drop it: the limit is
    // for popups still waiting for their first showing.
    ASSERT_FALSE(clShown.isNull());
    EXPECT_TRUE(clShown->isVisible()) << "visible underneath";
    clImmediate.vClose();
    vNextPass();
    ASSERT_EQ(pclShown(), clShown.data());
    // 6 s were used before the displacement. Resuming would leave 3000 ms; the full 9000 ms show
    // that the countdown starts afresh.
    EXPECT_EQ(llMsUntilGone(clShown), 9000);
}

TEST_F(CPopupMessageTest, RestartTimerHoldsAShownPopupFromEachRestart)
{
    QPointer<CPopupMessage> clShown = clPopup(9, 3, 0);
    ASSERT_TRUE(clShown->bShow(0));
    vAdvance(5000);
    // Without this restart the popup would close at 9 s, within the next step of 5 s.
    clShown->vRestartTimer();
    vAdvance(5000);
    clShown->vRestartTimer();
    EXPECT_EQ(llMsUntilGone(clShown), 9000); // 14 s in all since the first restart
    // Not shown: the queue countdown starts again.
    CProbeOverlay clD("D", nullptr);
    ASSERT_TRUE(rclManager().bAddOverlay(&clD, 0));
    QPointer<CPopupMessage> clQueued = clPopup(9, 3, 21);
    ASSERT_TRUE(clQueued->bShow(0));
    vAdvance(20000);
    clQueued->vRestartTimer();
    // 20 of the 21 s had passed, so without the restart only 1000 ms would be left.
    EXPECT_EQ(llMsUntilGone(clQueued), 21000);
}

TEST_F(CPopupMessageTest, ReusedPopupIsReleasedNotDeletedAndShownAgain)
{
    CPopupMessage clKept("Title", "Text", QPixmap(), CPopupMessage::NoSound, 2.5f, 1.0f, 8.0f);
    // Needed because the popup is on the stack: the manager must let go of it after closing and
    // not delete it.
    clKept.vSetDeleteOnClose(false);
    // Priority -1000 is refused: the popup is not queued and bShow() returns false.
    EXPECT_FALSE(clKept.bShow(-1000));
    for (int i = 0; i < 2; ++i) {
        clKept.vSetText(QStringLiteral("Turn %1").arg(i));
        ASSERT_TRUE(clKept.bShow(0));
        clKept.vRestartTimer();
        ASSERT_EQ(pclShown(), &clKept);
        // Exactly the shown time of 2.5 s, counted from the restart just above; the pass inside
        // vAdvance() then carries out the close.
        vAdvance(2500);
        // A popup without a manager is free to be queued again, which the second turn does with a
        // new text.
        EXPECT_EQ(clKept.pclGetManager(), nullptr);
        EXPECT_FALSE(clKept.isVisible());
    }
}

TEST_F(CPopupMessageTest, SoundsAndConvenienceConstructors)
{
    struct SCase {
        const char* pcName;
        std::function<CPopupMessage*()> fnMake;
        QString clTitle;
        bool bPicture;
        int iSound; // the player's id, 0 for none
    };
    const QString clT = "T", clX = "X";
    // The table holds functions, not popups, so each popup is made in its own turn, comes up at
    // once and has its sound recorded alone. The trailing numbers are shown time, time with others
    // waiting, queue limit and priority.
    const std::vector<SCase> ast = {
        {"warning", [&] { return CPopupMessage::pclShowWarning(clX, 9, 3, 0, 0); }, "Warning", true, 4},
        {"warning, title", [&] { return CPopupMessage::pclShowWarning(clT, clX, 9, 3, 0, 0); }, clT, true, 4},
        {"error", [&] { return CPopupMessage::pclShowError(clX, 9, 3, 0, 0); }, "Error", true, 5},
        {"information", [&] { return CPopupMessage::pclShowInformation(clX, 9, 3, 0, 0); }, "", true, 6},
        {"information, title", [&] { return CPopupMessage::pclShowInformation(clT, clX, 9, 3, 0, 0); }, clT, true, 6},
        {"help", [&] { return CPopupMessage::pclShowHelp(clT, clX); }, clT, true, 6},
        {"text", [&] { return CPopupMessage::pclShowMessage(clX, 9, 3, 0, 0); }, "", false, 0},
        {"title, text", [&] { return CPopupMessage::pclShowMessage(clT, clX, 9, 3, 0, 0); }, clT, false, 0},
        {"text, sound 2",
         [&] { return CPopupMessage::pclShowMessage(clX, CPopupMessage::ErrorSound, 9, 3, 0, 0); }, "", false, 5},
        {"all, sound 1",
         [&] {
             return CPopupMessage::pclShowMessage(clT, clX, clWarningIcon(), CPopupMessage::WarningSound, 9, 3, 0, 0);
         },
         clT, true, 4},
        {"picture, no sound", [&] { return CPopupMessage::pclShowMessage(clX, clErrorIcon(), 9, 3, 0, 0); }, "", true, 0},
        {"sound 7 plays nothing",
         [&] {
             // A value outside the named sounds has to be accepted and leave the popup silent.
             return CPopupMessage::pclShowMessage(clX, static_cast<CPopupMessage::EPopupMessageSounds>(7), 9, 3, 0, 0);
         },
         "", false, 0},
    };
    for (const SCase& st : ast) {
        SCOPED_TRACE(st.pcName);
        m_clSounds.m_aiPlayed.clear();
        QPointer<CPopupMessage> cl = st.fnMake();
        ASSERT_EQ(pclShown(), cl.data());
        EXPECT_EQ(cl->pclGetFormWidget()->clGetTitle(), st.clTitle);
        EXPECT_EQ(cl->pclGetFormWidget()->clGetText(), clX);
        EXPECT_EQ(cl->pclGetFormWidget()->pclGetPixmap(true) != nullptr, st.bPicture);
        EXPECT_EQ(m_clSounds.m_aiPlayed, st.iSound != 0 ? QList<int>{st.iSound} : QList<int>{});
        rclManager().vCloseOverlay(cl);
        // No pass is needed here: vCloseOverlay() called from outside deletes the popup
        // immediately, unlike a close by tap or countdown.
        EXPECT_TRUE(cl.isNull());
    }
}

TEST_F(CPopupMessageTest, ErrorIconIsTheErrorPicture)
{
    QPointer<CPopupMessage> cl = CPopupMessage::pclShowError("Disk full", 9, 3, 0, 0);
    const QPixmap* pclPicture = cl->pclGetFormWidget()->pclGetPixmap(true);
    ASSERT_NE(pclPicture, nullptr);
    // Compared as images, pixel by pixel, so a wrong icon of the right size would fail too.
    EXPECT_EQ(pclPicture->toImage(), clErrorIcon().toImage());
    EXPECT_EQ(pclPicture->size(), QSize(50, 50));
}

TEST_F(CPopupMessageTest, LongerTextGrowsThePopupWhichStaysCentredWithItsCover)
{
    // Shown time 0 and queue limit -1: the popup stays up while its text is changed.
    QPointer<CPopupMessage> cl = clPopup(0, 0, -1, "Short");
    ASSERT_TRUE(cl->bShow(0));
    const QSize clBefore = cl->size();
    EXPECT_EQ(cl->pclGetCover()->geometry(), cl->rect());
    cl->vSetText("A much longer text\nthat needs more room\nthan the short one had,\nwith a fourth line\nand a fifth");
    EXPECT_GT(cl->height(), clBefore.height());
    EXPECT_EQ(cl->size(), cl->pclGetFormWidget()->size());
    // The cover must grow with the popup, or taps on the added area would not reach it.
    EXPECT_EQ(cl->pclGetCover()->geometry(), cl->rect());
    EXPECT_EQ(cl->pos(), QPoint((320 - cl->width()) / 2, (240 - cl->height()) / 2));
}

// The lower libraries' overheat warning (9, 3, 0 at priority 2) with a query
// up: it waits (0 means no limit there) and is shown once the query is answered.
TEST_F(CPopupMessageTest, LowerLibraryWarningWaitsBehindAQueryAndIsShown)
{
    QPointer<CPopupQuery> clQuery = CPopupQuery::pclShowYesNo("Clear the job?", 0, 1, CPopupQuery::NoSound, 0);
    ASSERT_EQ(pclShown(), clQuery.data());
    WarningPopup::vShowWarning("Overheat Protection", "Unit has reached exceeded critical temperature.  Powering off now!",
                               9.0f, 3.0f, 0.0f, 2);
    // With a manager present the request becomes an overlay and the default popup, which only
    // records, receives nothing.
    EXPECT_TRUE(WarningPopup::clDefaultWarningPopup().clRequests().empty());
    // The queue does not contain the shown overlay, so the one entry is the warning and not the
    // query.
    ASSERT_EQ(clQueue().size(), 1);
    QPointer<CPopupMessage> clWarning = qobject_cast<CPopupMessage*>(clQueue().first());
    ASSERT_FALSE(clWarning.isNull());
    EXPECT_EQ(clWarning->iGetPriority(), 2);
    vAdvance(60000);
    ASSERT_FALSE(clWarning.isNull());
    m_clSounds.m_aiPlayed.clear();
    vTap(clQuery->pclGetFormWidget()->pclGetButton(1));
    vNextPass();
    ASSERT_EQ(pclShown(), clWarning.data());
    EXPECT_EQ(clWarning->pclGetFormWidget()->clGetTitle(), "Overheat Protection");
    // Only sound 4 is counted because the tap on the button plays its own press click into the
    // same list.
    EXPECT_EQ(m_clSounds.m_aiPlayed.count(4), 1) << "the warning tone";
    EXPECT_EQ(llMsUntilGone(clWarning), 9000);
    // Without the manager the default records again.
    COverlayManager::vDestroy();
    WarningPopup::vShowWarning("T", "X", 9.0f, 3.0f, 0.0f, 2);
    EXPECT_EQ(WarningPopup::clDefaultWarningPopup().clRequests().size(), 1u);
    // The default popup is shared, so the record is removed; the check near the start of this test
    // expects none.
    WarningPopup::clDefaultWarningPopup().vClear();
}

class CPopupPictures : public COverlayRig, public testing::WithParamInterface<GuiHelpers::EScreenType> {};

TEST_P(CPopupPictures, WarningOverTheScreenAndTheSplash)
{
    // SetUp() has already built the QVga screen; this tears its manager down and builds the
    // variant under test.
    vSetUpVariant(GetParam());
    const QString clVariant = GuiHelpers::clGetScreenTypeName();
    QPointer<CPopupMessage> cl =
        CPopupMessage::pclShowWarning("Overheat Protection", "Unit has reached exceeded critical temperature.", 9, 3, 0, 2);
    ASSERT_EQ(pclShown(), cl.data());
    // The variant's name is part of the file name, so the five runs do not overwrite each other's
    // pictures.
    const QImage clPlain = clGrab(QStringLiteral("popup_warning_%1").arg(clVariant));
    const QSize clFull = GuiHelpers::clGetScaledSize(2);
    EXPECT_EQ(clPlain.size(), clFull);
    const QRect clBox = cl->geometry();
    EXPECT_EQ(clBox.topLeft(), QPoint((clFull.width() - clBox.width()) / 2, (clFull.height() - clBox.height()) / 2));
    // Form fill beside the text, the window around the popup.
    const QPoint clFill(clBox.left() + GuiHelpers::iScaled(6), clBox.bottom() - GuiHelpers::iScaled(6));
    // The mask drops the alpha byte, leaving red, green and blue to compare. The point lies 6
    // scaled pixels inside the lower left corner, clear of icon and text.
    EXPECT_EQ(clPlain.pixel(clFill) & 0xffffff, 0xc6c6c6u);
    EXPECT_EQ(clPlain.pixel(2, 2) & 0xffffff, 0xffffffu) << "the screen shows through";
    // The warning icon is there, left of the text.
    const QLabel* pclText = cl->pclGetFormWidget()->pclGetTextLabel();
    EXPECT_GT(pclText->x(), GuiHelpers::iScaled(50));
    EXPECT_TRUE(pclText->font().bold()) << "the sheet's label font";

    rclManager().vCloseOverlayNow(cl);
    // Same corner pixel as before, now with the splash on: the white window must no longer be
    // visible there.
    rclManager().vSetSplashShown(true);
    cl = CPopupMessage::pclShowWarning("Overheat Protection", "Powering off now!", 9, 3, 0, 2);
    const QImage clSplash = clGrab(QStringLiteral("popup_warning_splash_%1").arg(clVariant));
    EXPECT_NE(clSplash.pixel(2, 2) & 0xffffff, 0xffffffu) << "the splash picture is behind";
}

INSTANTIATE_TEST_SUITE_P(Variants, CPopupPictures, testing::ValuesIn(OverlayTest::AE_VARIANTS),
                         [](const testing::TestParamInfo<GuiHelpers::EScreenType>& st) {
                             // The name can only be read for the current type, so the type is
                             // switched here. The leftover setting does no harm, because each test
                             // sets its own type in SetUp().
                             GuiHelpers::vSetScreenType(st.param);
                             return GuiHelpers::clGetScreenTypeName().toStdString();
                         });

} // namespace
