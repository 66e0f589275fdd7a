// Popup queries: one answer by button or by the automatic response, taps
// beside it ignored, the manager unable to close it while shown, the
// convenience constructors and the pictures at every variant.
#define QTEST_QPA_MOUSE_HANDLING
#include "guikit/Countdown.h"
#include "guikit/FormWidget.h"
#include "guikit/IdPushButton.h"
#include "guikit/PopupQuery.h"

#include "OverlayRig.h"
#include "SignalRecorder.h"

namespace {

using OverlayTest::COverlayRig;
using OverlayTest::CProbeOverlay;
using TestSupport::CSignalRecorder;

class CPopupQueryTest : public COverlayRig {
protected:
    static CIdPushButton* pclButton(CPopupQuery* pclQuery, int iIndex)
    {
        // The index is the button's place in the form, not its id: 0 is "Yes" or the single "Ok",
        // 1 is "No".
        return pclQuery->pclGetFormWidget()->pclGetButton(iIndex);
    }
    // "ResponseReceived(<response>)" entries (the sender's pointer left out).
    static QStringList clAnswers(const CSignalRecorder& rclRec)
    {
        // An entry ending in ",0)" gives "0)" as the part after its last comma, and "0" once the
        // bracket is chopped off.
        QStringList acl;
        for (const QString& cl : rclRec.clNames(QStringList{"ResponseReceived"}))
            acl.append(cl.section(',', -1).chopped(1));
        return acl;
    }
};

TEST_F(CPopupQueryTest, YesNoAnswersOnceWithTheButtonsIdAndClosesOnTheNextPass)
{
    struct SCase {
        int iYesId, iNoId, iTapped;
        const char* pcAnswer;
    };
    // The last two cases swap the ids, so tapping the first button must answer 1. That proves the
    // answer is the button's id and not its index.
    for (const SCase& st : {SCase{0, 1, 0, "0"}, SCase{0, 1, 1, "1"}, SCase{1, 0, 0, "1"}, SCase{1, 0, 1, "0"}}) {
        SCOPED_TRACE(QStringLiteral("ids %1/%2, button %3").arg(st.iYesId).arg(st.iNoId).arg(st.iTapped).toStdString());
        QPointer<CPopupQuery> cl = CPopupQuery::pclShowYesNo("Save the report?", st.iYesId, st.iNoId,
                                                            CPopupQuery::NoSound, 0);
        CProbeOverlay clNext("N", nullptr);
        ASSERT_TRUE(rclManager().bAddOverlay(&clNext, 0));
        ASSERT_EQ(pclShown(), cl.data());
        EXPECT_EQ(pclButton(cl, 0)->text(), "Yes");
        EXPECT_EQ(pclButton(cl, 1)->text(), "No");
        CSignalRecorder clRec(cl);
        QPointer<CPopupQuery> clSeenSender;
        QObject::connect(cl.data(), &CPopupQuery::ResponseReceived,
                         [&](CPopupQuery* pclSender, int) { clSeenSender = pclSender; });
        // Disconnected after the answer: the other button, released right
        // after it (before the next pass), does nothing more. click() runs no
        // events, so the query is still there.
        CIdPushButton* pclOther = pclButton(cl, 1 - st.iTapped);
        // Qt calls slots in the order of their connection, so this one runs after the query's own
        // handling of the button, made when the query was built.
        QObject::connect(pclButton(cl, st.iTapped), &CIdPushButton::Released, [&]() {
            if (pclOther != nullptr)
                pclOther->click();
            // Cleared after one use, so the second click can happen once per query at most.
            pclOther = nullptr;
        });
        vTap(pclButton(cl, st.iTapped));
        // Exactly one entry, although both buttons were released.
        EXPECT_EQ(clAnswers(clRec), QStringList{st.pcAnswer});
        EXPECT_EQ(clSeenSender.data(), cl.data());
        // The answer came during the tap, but the query is deleted only in this pass, which also
        // brings up the probe behind it.
        vNextPass();
        EXPECT_TRUE(cl.isNull());
        EXPECT_EQ(pclShown(), &clNext);
        rclManager().vCloseOverlayNow(&clNext);
    }
}

TEST_F(CPopupQueryTest, TapsBesideItAndTheManagersCloseLeaveItUp)
{
    QPointer<CPopupQuery> cl = CPopupQuery::pclShowYesNo("Clear the area counters?", 0, 1, CPopupQuery::NoSound, 0);
    CSignalRecorder clRec(cl);
    vTap(&m_clWindow, QPoint(2, 2));
    // Ignored for a query on screen: it has to be answered. bCloseShownOverlay() reports the same
    // refusal by returning false.
    rclManager().vCloseOverlay(cl);
    EXPECT_FALSE(rclManager().bCloseShownOverlay());
    vNextPass();
    EXPECT_EQ(pclShown(), cl.data());
    // Read without a filter, so it would show any recorded signal and not just an answer.
    EXPECT_TRUE(clRec.clNames().isEmpty());
    // Queued, it is taken out without an answer.
    QPointer<CPopupQuery> clQueued = CPopupQuery::pclShowOkay("Done", 1, CPopupQuery::NoSound, 0);
    CSignalRecorder clQueuedRec(clQueued);
    // The refusal covers only a shown query. This one waits behind the first, so it is removed and
    // deleted at once, without a pass.
    rclManager().vCloseOverlay(clQueued);
    EXPECT_TRUE(clQueued.isNull());
    EXPECT_TRUE(clQueuedRec.clNames().isEmpty());
}

TEST_F(CPopupQueryTest, AutomaticResponseAfterTenSecondsUnlessTappedFirst)
{
    for (bool bTap : {true, false}) {
        SCOPED_TRACE(bTap ? "tapped at 9.9 s" : "no tap");
        QPointer<CPopupQuery> cl = CPopupQuery::pclShowOkay("Touch the target", 1, CPopupQuery::NoSound, 0);
        // The automatic answer 0 differs from the button's id 1, so the recorded value tells which
        // of the two replied.
        cl->vSetAutomaticResponse(10.0f, 0);
        CSignalRecorder clRec(cl);
        vAdvance(9900);
        EXPECT_TRUE(clRec.clNames().isEmpty());
        if (bTap)
            vTap(pclButton(cl, 0));
        // Completes the 10 s. After a tap at 9.9 s this pass deletes the query, and the automatic
        // answer must not follow the 1 already given.
        vAdvance(100);
        EXPECT_EQ(clAnswers(clRec), QStringList{bTap ? "1" : "0"});
        vAdvance(20000);
        EXPECT_EQ(clAnswers(clRec).size(), 1);
        EXPECT_TRUE(cl.isNull());
    }
}

TEST_F(CPopupQueryTest, AutomaticResponseCountsFromShowingAndOnWhileDisplaced)
{
    CProbeOverlay clD("D", nullptr);
    ASSERT_TRUE(rclManager().bAddOverlay(&clD, 0));
    QPointer<CPopupQuery> cl = CPopupQuery::pclShowOkay("Calibrated", 1, CPopupQuery::NoSound, 0);
    cl->vSetAutomaticResponse(10.0f, 0);
    CSignalRecorder clRec(cl);
    // Three times the automatic delay passes in the queue, so a countdown started on arming would
    // have answered by now.
    vAdvance(30000);
    EXPECT_TRUE(clRec.clNames().isEmpty()) << "not counting while it waits";
    clD.vClose();
    vNextPass();
    ASSERT_EQ(pclShown(), cl.data());
    vAdvance(6000);
    // Displaced: it keeps counting and answers from the queue.
    CProbeOverlay clImmediate("I", nullptr);
    ASSERT_TRUE(rclManager().bAddOverlay(&clImmediate, 3));
    ASSERT_TRUE(cl->bIsQueued());
    // 6 s on screen and 4 s displaced make up the 10 s. Unlike the countdown of a popup message,
    // this one neither stops nor starts again when another overlay comes on top.
    vAdvance(4000);
    EXPECT_EQ(clAnswers(clRec), QStringList{"0"});
    EXPECT_TRUE(cl.isNull());
    // After answering from the queue the query is gone from it, so it will not come up again when
    // the immediate overlay closes.
    EXPECT_TRUE(clQueue().isEmpty());
    EXPECT_EQ(pclShown(), &clImmediate);
}

TEST_F(CPopupQueryTest, NegativeSecondsDisarmButStoreTheResponse)
{
    QPointer<CPopupQuery> cl = CPopupQuery::pclShowOkay("Calibrated", 1, CPopupQuery::NoSound, 0);
    cl->vSetAutomaticResponse(10.0f, 0);
    ASSERT_NE(cl->pclGetAutomaticTimer(), nullptr);
    EXPECT_TRUE(cl->pclGetAutomaticTimer()->bIsActive()) << "armed while shown: counts at once";
    // A negative time removes the timer armed above, while the response value is still replaced,
    // here 0 by 5.
    cl->vSetAutomaticResponse(-1.0f, 5);
    EXPECT_EQ(cl->pclGetAutomaticTimer(), nullptr);
    EXPECT_EQ(cl->iGetAutomaticResponse(), 5);
    CSignalRecorder clRec(cl);
    vAdvance(3600 * 1000);
    EXPECT_TRUE(clRec.clNames().isEmpty());
    // -1 stands for "not answered yet", so it should not be used as a button id.
    EXPECT_EQ(cl->iGetResponse(), -1);
    // The response must already be stored when the signal goes out, so that a receiver can read it
    // from the sender.
    QObject::connect(cl.data(), &CPopupQuery::ResponseReceived,
                     [](CPopupQuery* pclSender, int) { EXPECT_EQ(pclSender->iGetResponse(), 1); });
    vTap(pclButton(cl, 0));
    EXPECT_EQ(clAnswers(clRec), QStringList{"1"});
}

TEST_F(CPopupQueryTest, ConvenienceConstructorsButtonsIconsAndSounds)
{
    const QIcon clIcon(ImageCache::clGetPixmap(":/images/okay.svg", QSize(20, 20)));
    struct SCase {
        const char* pcName;
        std::function<CPopupQuery*()> fnMake;
        QStringList aclTexts;
        QList<int> aiIds;
        int iSound;
    };
    // A button given an icon has an empty text, and a null icon falls back to the word, as "No" in
    // the last row. The check below relies on this: a button has either an icon or a text.
    const std::vector<SCase> ast = {
        {"okay", [] { return CPopupQuery::pclShowOkay("X", 2, CPopupQuery::NoSound, 0); }, {"Ok"}, {2}, 0},
        {"okay with icon", [&] { return CPopupQuery::pclShowOkay(clIcon, "X", 1, CPopupQuery::WarningSound, 0); },
         {""}, {1}, 4},
        {"okay, title", [] { return CPopupQuery::pclShowOkay("T", "X", 1, CPopupQuery::ErrorSound, 0); }, {"Ok"}, {1}, 5},
        {"yes/no", [] { return CPopupQuery::pclShowYesNo("T", "X", 0, 1, CPopupQuery::InformationSound, 0); },
         {"Yes", "No"}, {0, 1}, 6},
        {"yes/no icons", [&] { return CPopupQuery::pclShowYesNo(clIcon, clIcon, "X", 1, 0, CPopupQuery::NoSound, 0); },
         {"", ""}, {1, 0}, 0},
        {"yes icon only",
         [&] { return CPopupQuery::pclShowYesNo(clIcon, QIcon(), "T", "X", 1, 0, CPopupQuery::NoSound, 0); },
         {"", "No"}, {1, 0}, 0},
    };
    for (const SCase& st : ast) {
        SCOPED_TRACE(st.pcName);
        m_clSounds.m_aiPlayed.clear();
        QPointer<CPopupQuery> cl = st.fnMake();
        ASSERT_EQ(pclShown(), cl.data());
        for (int i = 0; i < st.aclTexts.size(); ++i) {
            EXPECT_EQ(pclButton(cl, i)->text(), st.aclTexts[i]);
            EXPECT_EQ(pclButton(cl, i)->icon().isNull(), !st.aclTexts[i].isEmpty());
            EXPECT_EQ(pclButton(cl, i)->iGetId(), st.aiIds[i]);
        }
        EXPECT_EQ(m_clSounds.m_aiPlayed, st.iSound != 0 ? QList<int>{st.iSound} : QList<int>{});
        // vCloseOverlayNow() takes away even a shown, unanswered query, which vCloseOverlay()
        // would leave up.
        rclManager().vCloseOverlayNow(cl);
        EXPECT_TRUE(cl.isNull());
    }
    // Refused at -1000: built and returned, the caller's to queue later.
    std::unique_ptr<CPopupQuery> clHeld(CPopupQuery::pclShowOkay("Later", 1, CPopupQuery::NoSound, -1000));
    EXPECT_EQ(clHeld->pclGetManager(), nullptr);
    // Must come before bShow(): the unique_ptr owns the query, and a manager deleting it on close
    // would lead to a second deletion.
    clHeld->vSetDeleteOnClose(false);
    EXPECT_TRUE(clHeld->bShow(0));
    vTap(pclButton(clHeld.get(), 0));
    vNextPass();
    EXPECT_EQ(clHeld->pclGetManager(), nullptr);
    // The answer stays readable after the close because the query itself is kept.
    EXPECT_EQ(clHeld->iGetResponse(), 1);
}

class CQueryPictures : public COverlayRig, public testing::WithParamInterface<GuiHelpers::EScreenType> {};

TEST_P(CQueryPictures, YesNoQuery)
{
    vSetUpVariant(GetParam());
    QPointer<CPopupQuery> cl = CPopupQuery::pclShowYesNo("Job data", "Clear the job data?", 1, 0, CPopupQuery::NoSound, 0);
    const QImage clImage = clGrab(QStringLiteral("query_yesno_%1").arg(GuiHelpers::clGetScreenTypeName()));
    EXPECT_EQ(clImage.size(), GuiHelpers::clGetScaledSize(2));
    // Button positions are relative to the form and the form's to the query. Adding both offsets
    // gives window coordinates, the ones the grabbed picture uses.
    const QRect clYes = cl->pclGetFormWidget()->pclGetButton(0)->geometry().translated(cl->pos() + cl->pclGetFormWidget()->pos());
    const QRect clNo = cl->pclGetFormWidget()->pclGetButton(1)->geometry().translated(cl->pos() + cl->pclGetFormWidget()->pos());
    EXPECT_EQ(clYes.size(), GuiHelpers::clGetScaledSize(3));
    // QRect::right() is the last column inside the rectangle, hence the extra 1: a button ending
    // at column 59 and one starting at 80 have 80 - 59 - 1 = 20 free columns between them.
    EXPECT_GE(clNo.left() - clYes.right() - 1, 20) << "unscaled spacing at least";
    EXPECT_EQ(clYes.top(), clNo.top());
    EXPECT_TRUE(cl->geometry().contains(clYes) && cl->geometry().contains(clNo));
    // Taken near the left edge at half height, where the form's own fill shows beside its
    // contents.
    EXPECT_EQ(clImage.pixel(cl->x() + GuiHelpers::iScaled(6), cl->y() + cl->height() / 2) & 0xffffff, 0xc6c6c6u);
    // The console's buttons: the sheet's fill above the label, its bold font.
    for (const QRect& clButton : {clYes, clNo})
        EXPECT_EQ(clImage.pixel(clButton.center().x(), clButton.top() + clButton.height() / 6) & 0xffffff, 0x9999ffu);
    EXPECT_TRUE(cl->pclGetFormWidget()->pclGetButton(0)->font().bold());
}

INSTANTIATE_TEST_SUITE_P(Variants, CQueryPictures, testing::ValuesIn(OverlayTest::AE_VARIANTS),
                         [](const testing::TestParamInfo<GuiHelpers::EScreenType>& st) {
                             // The type is switched to read its name for the test's suffix;
                             // vSetUpVariant() sets it again when the test runs.
                             GuiHelpers::vSetScreenType(st.param);
                             return GuiHelpers::clGetScreenTypeName().toStdString();
                         });

} // namespace
