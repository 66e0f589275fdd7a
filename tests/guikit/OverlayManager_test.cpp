// The overlay manager: queue order, immediate overlays, refusals, closing
// (at once, deferred, by destruction), centring and the splash behind.
#define QTEST_QPA_MOUSE_HANDLING
#include "guikit/HiddenPushButton.h"

#include "OverlayRig.h"

#include <memory>

namespace {

using OverlayTest::COverlayRig;
using OverlayTest::CProbeOverlay;

// Probes write their callbacks into the shared m_aclLog, which tests clear after the setup so that
// the expected list holds only the step in question. Probes on the stack stay the test's own;
// those from pclDeleted pass to the manager once added.
class COverlayManagerTest : public COverlayRig {
protected:
    // A probe that the manager deletes when it closes, watched by a QPointer.
    CProbeOverlay* pclDeleted(const QString& clName)
    {
        CProbeOverlay* pcl = new CProbeOverlay(clName, &m_aclLog);
        // Without this flag the manager only detaches the probe on closing, and this heap object
        // would be left over.
        pcl->m_bDelete = true;
        return pcl;
    }
};

TEST_F(COverlayManagerTest, QueuedByPriorityBehindTheShownOne)
{
    CProbeOverlay clD("D", &m_aclLog), clA("A", &m_aclLog), clB("B", &m_aclLog), clC("C", &m_aclLog);
    ASSERT_TRUE(rclManager().bAddOverlay(&clD, 0));
    // Shown at once, centred on the 320 x 240 back plane.
    EXPECT_EQ(pclShown(), &clD);
    // The position follows from a probe of 100 x 60: (320 - 100) / 2 = 110 and (240 - 60) / 2 =
    // 90.
    EXPECT_EQ(clD.pos(), QPoint(110, 90));
    EXPECT_EQ(clD.parentWidget(), pclBackPlane());
    EXPECT_TRUE(clD.isVisible());
    EXPECT_TRUE(pclBackPlane()->isVisible());
    EXPECT_TRUE(clD.bIsShown());
    m_aclLog.clear();

    ASSERT_TRUE(rclManager().bAddOverlay(&clA, 0));
    ASSERT_TRUE(rclManager().bAddOverlay(&clB, 2));
    ASSERT_TRUE(rclManager().bAddOverlay(&clC, 0));
    // Higher priority goes first and equal priorities keep their order of arrival, so C stays
    // behind A. The shown D is not part of the queue, and priority 2 does not displace it.
    EXPECT_EQ(clQueue(), (QList<COverlayInterface*>{&clB, &clA, &clC}));
    EXPECT_EQ(pclShown(), &clD);
    EXPECT_TRUE(clA.bIsQueued());
    EXPECT_TRUE(clD.bOthersQueued());
    EXPECT_EQ(clB.iGetPriority(), 2);
    // B went in ahead of A (somebody waits behind it); C behind both. The
    // shown D is never told.
    EXPECT_EQ(m_aclLog, (QStringList{"A:vAttached", "B:vAttached", "B:vOverlaysWaiting", "C:vAttached",
                                     "A:vOverlaysWaiting", "B:vOverlaysWaiting"}));
    // Closing D shows B, then A, then C.
    QStringList aclShown;
    for (CProbeOverlay* pcl : {&clD, &clB, &clA, &clC}) {
        ASSERT_EQ(pclShown(), pcl);
        aclShown.append(pcl == &clD ? "D" : pcl == &clB ? "B" : pcl == &clA ? "A" : "C");
        // vClose only notes the request; the overlay leaves and the next one appears during
        // vNextPass.
        pcl->vClose();
        vNextPass();
    }
    EXPECT_EQ(aclShown, (QStringList{"D", "B", "A", "C"}));
    EXPECT_EQ(pclShown(), nullptr);
    EXPECT_FALSE(pclBackPlane()->isVisible());
}

TEST_F(COverlayManagerTest, ImmediateOverlayDisplacesTheShownOneAfterTwoEventPasses)
{
    CProbeOverlay clD("D", &m_aclLog), clE("E", &m_aclLog), clF("F", &m_aclLog);
    ASSERT_TRUE(rclManager().bAddOverlay(&clD, 0));
    m_aclLog.clear();
    // Two posted markers, each reposting once: the second only runs in a second pass.
    int iPasses = 0;
    // The timers must be waiting before bAddOverlay is called. The inner one is created while the
    // first pass runs, so a count of 1 would mean a single pass and 0 none.
    QTimer::singleShot(0, [&]() {
        ++iPasses;
        QTimer::singleShot(0, [&]() { ++iPasses; });
    });
    // Adding with priority 3 runs the event loop inside the call, so other slots can run before it
    // returns.
    ASSERT_TRUE(rclManager().bAddOverlay(&clE, 3));
    EXPECT_EQ(iPasses, 2);
    EXPECT_EQ(pclShown(), &clE);
    EXPECT_EQ(clQueue(), (QList<COverlayInterface*>{&clD}));
    // D is put back before E is asked to show, so E already hears that somebody waits.
    // bAboutToShow gets the size of the back plane.
    EXPECT_EQ(m_aclLog, (QStringList{"E:vAttached", "D:vReturnedToQueue", "E:vOverlaysWaiting", "E:bAboutToShow(320,240)"}));
    // D stays on the back plane underneath, but takes no touches.
    EXPECT_TRUE(clD.isVisible());
    EXPECT_EQ(clD.parentWidget(), pclBackPlane());
    EXPECT_TRUE(clD.testAttribute(Qt::WA_TransparentForMouseEvents));

    // A second immediate one goes ahead of the first.
    ASSERT_TRUE(rclManager().bAddOverlay(&clF, 3));
    EXPECT_EQ(pclShown(), &clF);
    // The displaced E goes to the front, ahead of D, so closing uncovers the overlays in reverse
    // order of their arrival.
    EXPECT_EQ(clQueue(), (QList<COverlayInterface*>{&clE, &clD}));

    clF.vClose();
    vNextPass();
    EXPECT_EQ(pclShown(), &clE);
    clE.vClose();
    vNextPass();
    EXPECT_EQ(pclShown(), &clD);
    // The mouse attribute set on displacement has to be taken back here, or D would be visible but
    // deaf to touches.
    EXPECT_FALSE(clD.testAttribute(Qt::WA_TransparentForMouseEvents));
    // Only D's own displacement by E counts. It was already queued when F displaced E and is not
    // told again.
    EXPECT_EQ(m_aclLog.count("D:vReturnedToQueue"), 1);
}

TEST_F(COverlayManagerTest, DisplacedOverlayTakesNoTouchesUntilShownAgain)
{
    CProbeOverlay clE("E", &m_aclLog, QSize(50, 40));
    // D covers (60,40) to (260,200) and the smaller E starts at (135,100), so a tap near D's
    // corner meets D but not E.
    CProbeOverlay clD("D", &m_aclLog, QSize(200, 160));
    auto pclButton = new CHiddenPushButton(&clD);
    // The button fills D, so a tap that got through to D anywhere would be counted.
    pclButton->setGeometry(clD.rect());
    int iTaps = 0;
    QObject::connect(pclButton, &CHiddenPushButton::Released, [&]() { ++iTaps; });
    ASSERT_TRUE(rclManager().bAddOverlay(&clD, 0));
    ASSERT_TRUE(rclManager().bAddOverlay(&clE, 3));
    m_aclLog.clear();
    // A tap on D's corner, outside E: the back plane takes it, for E.
    vTap(&m_clWindow, clD.geometry().topLeft() + QPoint(5, 5));
    EXPECT_EQ(iTaps, 0);
    // The attribute on D also keeps the mouse from its child button. The tap falls through to the
    // back plane, which reports it to the shown overlay and not to the one under the finger.
    EXPECT_EQ(m_aclLog, (QStringList{"E:vBackPlaneReleased"}));
    clE.vClose();
    vNextPass();
    vTap(&m_clWindow, clD.geometry().topLeft() + QPoint(5, 5));
    EXPECT_EQ(iTaps, 1);
}

TEST_F(COverlayManagerTest, RefusesNotQueuedPriorityNullAndAttachedOverlays)
{
    CProbeOverlay clD("D", &m_aclLog), clA("A", &m_aclLog);
    ASSERT_TRUE(rclManager().bAddOverlay(&clD, 0));
    ASSERT_TRUE(rclManager().bAddOverlay(&clA, 1));
    m_aclLog.clear();
    CProbeOverlay clFree("F", &m_aclLog);
    // This priority means that the overlay must not wait in the queue, and it is refused even
    // while another overlay is shown.
    EXPECT_FALSE(rclManager().bAddOverlay(&clFree, -1000));
    EXPECT_FALSE(rclManager().bAddOverlay(nullptr, 0));
    EXPECT_FALSE(rclManager().bAddOverlay(&clA, 0));
    // An overlay that is already attached is refused whatever the new priority: A keeps its place,
    // and D does not displace itself.
    EXPECT_FALSE(rclManager().bAddOverlay(&clD, 3));
    EXPECT_EQ(clQueue(), (QList<COverlayInterface*>{&clA}));
    EXPECT_EQ(pclShown(), &clD);
    EXPECT_EQ(clFree.pclGetManager(), nullptr);
    // The refusal comes before any callback, so a refused overlay hears neither vAttached nor
    // vDetached.
    EXPECT_TRUE(m_aclLog.isEmpty());
    // Requests for a free overlay change nothing.
    rclManager().vCloseOverlay(&clFree);
    rclManager().vCloseOverlayNow(&clFree);
    rclManager().vReleaseOverlay(&clFree);
    clFree.vClose();
    // The pass gives a deferred close the chance to run, so the checks below would notice one.
    vNextPass();
    EXPECT_EQ(pclShown(), &clD);
    EXPECT_TRUE(m_aclLog.isEmpty());
}

TEST_F(COverlayManagerTest, RefusingToShowDropsTheOverlayAndShowsTheNext)
{
    CProbeOverlay clD("D", &m_aclLog), clKept("K", &m_aclLog), clNext("N", &m_aclLog);
    ASSERT_TRUE(rclManager().bAddOverlay(&clD, 0));
    // A QPointer turns null when its object is deleted, which lets the test ask about the probe
    // afterwards without touching freed memory.
    QPointer<CProbeOverlay> clDeleted = pclDeleted("X");
    clDeleted->m_bShow = false;
    clKept.m_bShow = false;
    ASSERT_TRUE(rclManager().bAddOverlay(clDeleted, 0));
    ASSERT_TRUE(rclManager().bAddOverlay(&clKept, 0));
    ASSERT_TRUE(rclManager().bAddOverlay(&clNext, 0));
    m_aclLog.clear();
    // One close leads through the whole queue in a single pass: X refuses and is deleted, K
    // refuses and is handed back, N accepts.
    clD.vClose();
    vNextPass();
    EXPECT_TRUE(clDeleted.isNull());
    EXPECT_EQ(clKept.pclGetManager(), nullptr);
    // A stack object must not remain a child of the back plane, because a Qt parent deletes its
    // children.
    EXPECT_EQ(clKept.parentWidget(), nullptr);
    EXPECT_EQ(pclShown(), &clNext);
    EXPECT_EQ(m_aclLog, (QStringList{"D:vDetached", "X:bAboutToShow(320,240)", "X:vDetached",
                                     "K:bAboutToShow(320,240)", "K:vDetached", "N:bAboutToShow(320,240)"}));
}

TEST_F(COverlayManagerTest, CloseAtOnceAsksTheShownOverlay)
{
    CProbeOverlay clD("D", &m_aclLog), clA("A", &m_aclLog);
    clD.m_bMayClose = false;
    ASSERT_TRUE(rclManager().bAddOverlay(&clD, 0));
    ASSERT_TRUE(rclManager().bAddOverlay(&clA, 0));
    // vCloseOverlay asks the shown overlay first, and its refusal leaves everything as it was.
    // bCloseShownOverlay reports the same refusal as false.
    rclManager().vCloseOverlay(&clD);
    EXPECT_EQ(pclShown(), &clD);
    EXPECT_FALSE(rclManager().bCloseShownOverlay());
    // A queued one leaves the queue at once, whatever it says.
    clA.m_bMayClose = false;
    rclManager().vCloseOverlay(&clA);
    EXPECT_EQ(clA.pclGetManager(), nullptr);
    EXPECT_TRUE(clQueue().isEmpty());
    // Without asking.
    rclManager().vCloseOverlayNow(&clD);
    EXPECT_EQ(pclShown(), nullptr);
    EXPECT_FALSE(pclBackPlane()->isVisible());
    // With nothing shown there is nobody to refuse, so the answer is true.
    EXPECT_TRUE(rclManager().bCloseShownOverlay());
}

TEST_F(COverlayManagerTest, RepeatedCloseRequestsReleaseAndDeleteOnce)
{
    CProbeOverlay clD("D", &m_aclLog);
    ASSERT_TRUE(rclManager().bAddOverlay(&clD, 0));
    QPointer<CProbeOverlay> clTwice = pclDeleted("T");
    QPointer<CProbeOverlay> clThen = pclDeleted("Q");
    ASSERT_TRUE(rclManager().bAddOverlay(clTwice, 0));
    ASSERT_TRUE(rclManager().bAddOverlay(clThen, 0));
    m_aclLog.clear();
    // The first request is only noted, so the probe still exists for the second call.
    clTwice->vClose();
    clTwice->vClose();
    clThen->vClose();
    rclManager().vCloseOverlay(clThen); // already pending: closes the pending ones now
    // Both are gone before any event pass: the call for the pending Q carried out T's waiting
    // request too, in the order in which they were made.
    EXPECT_TRUE(clTwice.isNull());
    EXPECT_TRUE(clThen.isNull());
    // A request left over from the repeated calls would run now and add a second vDetached to the
    // log.
    vNextPass();
    EXPECT_EQ(m_aclLog, (QStringList{"T:vDetached", "Q:vDetached"}));
    EXPECT_EQ(pclShown(), &clD);
}

TEST_F(COverlayManagerTest, CloseFromItsOwnSlotRunsOnTheNextPassAndShowsTheNext)
{
    CProbeOverlay clD("D", &m_aclLog), clA("A", &m_aclLog);
    auto pclButton = new CHiddenPushButton(&clD);
    pclButton->setGeometry(clD.rect());
    // Starts as null, so the test also fails if the tap does not reach the slot.
    COverlayInterface* pclShownAfterClose = nullptr;
    QObject::connect(pclButton, &CHiddenPushButton::Released, &clD, [&]() {
        clD.vClose();
        // Read inside the slot, directly after vClose. The button is D's child and still in the
        // middle of its signal, so D must stay up until the slot has returned.
        pclShownAfterClose = pclShown();
    });
    ASSERT_TRUE(rclManager().bAddOverlay(&clD, 0));
    ASSERT_TRUE(rclManager().bAddOverlay(&clA, 0));
    vTap(pclButton);
    EXPECT_EQ(pclShownAfterClose, &clD) << "not inside its own slot";
    vNextPass();
    EXPECT_EQ(clD.pclGetManager(), nullptr);
    EXPECT_FALSE(clD.isVisible());
    EXPECT_EQ(pclShown(), &clA);
}

TEST_F(COverlayManagerTest, DestroyingTheShownOverlayHidesTheBackPlaneAndShowsTheNextOnTheNextPass)
{
    // Declared outside the block, so it outlives D and can take its place.
    CProbeOverlay clA("A", &m_aclLog);
    {
        CProbeOverlay clD("D", &m_aclLog);
        ASSERT_TRUE(rclManager().bAddOverlay(&clD, 0));
        ASSERT_TRUE(rclManager().bAddOverlay(&clA, 0));
        // The noted request must go with the overlay, or the next pass would work on a destroyed
        // object.
        clD.vClose(); // pending when it goes
    }
    // Destruction clears the shown overlay at once, but A has to wait for the next pass and is not
    // shown from inside D's destructor.
    EXPECT_EQ(pclShown(), nullptr);
    EXPECT_FALSE(pclBackPlane()->isVisible());
    vNextPass();
    EXPECT_EQ(pclShown(), &clA);
    EXPECT_TRUE(pclBackPlane()->isVisible());
    // A queued one that goes simply leaves the queue.
    {
        CProbeOverlay clQ("Q", &m_aclLog);
        ASSERT_TRUE(rclManager().bAddOverlay(&clQ, 0));
        EXPECT_EQ(clQueue().size(), 1);
    }
    EXPECT_TRUE(clQueue().isEmpty());
}

TEST_F(COverlayManagerTest, CentredOnTheBackPlaneWhenShownResizedAndOnANewScreenSize)
{
    CProbeOverlay clD("D", &m_aclLog, QSize(400, 200));
    ASSERT_TRUE(rclManager().bAddOverlay(&clD, 0));
    rclManager().vSetScreenSize(800, 600);
    EXPECT_EQ(pclBackPlane()->geometry(), QRect(0, 0, 800, 600));
    // Centred anew by the change of screen size alone: (800 - 400) / 2 = 200 and (600 - 200) / 2 =
    // 200.
    EXPECT_EQ(clD.pos(), QPoint(200, 200));
    clD.resize(801, 201);
    // Odd differences are cut towards zero: -1 / 2 gives 0 for the width, 399 / 2 gives 199 for
    // the height.
    EXPECT_EQ(clD.pos(), QPoint(0, 199));
    // A queued overlay is not moved.
    CProbeOverlay clA("A", &m_aclLog);
    // An arbitrary position that centring would not produce, so any move of the queued overlay
    // shows up.
    clA.move(7, 7);
    ASSERT_TRUE(rclManager().bAddOverlay(&clA, 0));
    clA.resize(10, 10);
    EXPECT_EQ(clA.pos(), QPoint(7, 7));
}

TEST_F(COverlayManagerTest, SplashPictureBehindWhileTheFlagIsSetOrTheOverlayAsks)
{
    CProbeOverlay clD("D", &m_aclLog), clA("A", &m_aclLog), clS("S", &m_aclLog);
    clS.m_bSplashBehind = true;
    rclManager().vSetSplashShown(true);
    ASSERT_TRUE(rclManager().bAddOverlay(&clD, 0));
    EXPECT_TRUE(pclBackPlane()->bIsSplashShown());
    EXPECT_FALSE(pclBackPlane()->clGetSplashPixmap().isNull());
    EXPECT_EQ(pclBackPlane()->clGetSplashPixmap().size(), QSize(320, 240));
    // The flag is read when an overlay is shown. Clearing it leaves the picture behind D and takes
    // effect with A.
    rclManager().vSetSplashShown(false);
    EXPECT_TRUE(pclBackPlane()->bIsSplashShown()) << "from the next showing";
    ASSERT_TRUE(rclManager().bAddOverlay(&clA, 0));
    ASSERT_TRUE(rclManager().bAddOverlay(&clS, 0));
    clD.vClose();
    vNextPass();
    EXPECT_EQ(pclShown(), &clA);
    EXPECT_FALSE(pclBackPlane()->bIsSplashShown());
    clA.vClose();
    vNextPass();
    EXPECT_EQ(pclShown(), &clS);
    // The flag is off by now, so the picture comes from the overlay's own wish.
    EXPECT_TRUE(pclBackPlane()->bIsSplashShown());
}

TEST_F(COverlayManagerTest, BackPlaneReleaseGoesToTheShownOverlayAndNeverBelow)
{
    int iBelow = 0;
    auto pclBelow = new CHiddenPushButton(&m_clWindow);
    pclBelow->setGeometry(m_clWindow.rect());
    pclBelow->show();
    // The new button was stacked above its siblings in the window, so without this it would take
    // the taps before the back plane.
    pclBackPlane()->raise();
    QObject::connect(pclBelow, &CHiddenPushButton::Released, [&]() { ++iBelow; });
    CProbeOverlay clD("D", &m_aclLog);
    ASSERT_TRUE(rclManager().bAddOverlay(&clD, 0));
    m_aclLog.clear();
    // (5,5) lies outside D, which starts at (110,90), so the tap meets the back plane.
    vTap(&m_clWindow, QPoint(5, 5));
    EXPECT_EQ(m_aclLog, (QStringList{"D:vBackPlaneReleased"}));
    EXPECT_EQ(iBelow, 0);
    clD.vClose();
    vNextPass();
    vTap(&m_clWindow, QPoint(5, 5));
    // The back plane is hidden now and the same tap reaches the button, which shows that the
    // earlier 0 was not due to a dead button.
    EXPECT_EQ(iBelow, 1);
    delete pclBelow;
}

TEST_F(COverlayManagerTest, DestroyReleasesEveryOverlayDeletingThoseThatAsk)
{
    CProbeOverlay clKept("K", &m_aclLog);
    QPointer<CProbeOverlay> clShownGone = pclDeleted("S");
    QPointer<CProbeOverlay> clQueuedGone = pclDeleted("Q");
    ASSERT_TRUE(rclManager().bAddOverlay(clShownGone, 0));
    ASSERT_TRUE(rclManager().bAddOverlay(&clKept, 0));
    ASSERT_TRUE(rclManager().bAddOverlay(clQueuedGone, 0));
    // One overlay is shown and two are queued, so both states are covered, for deletion as well as
    // for handing back.
    COverlayManager::vDestroy();
    EXPECT_FALSE(COverlayManager::bIsInitialised());
    EXPECT_TRUE(clShownGone.isNull());
    EXPECT_TRUE(clQueuedGone.isNull());
    EXPECT_EQ(clKept.pclGetManager(), nullptr);
    // Detached and without a parent, the stack probe can be destroyed at the end of the test
    // although the manager is already gone.
    EXPECT_EQ(clKept.parentWidget(), nullptr);
}

} // namespace
