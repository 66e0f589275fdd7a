// The guidance arbitrator on a console model driven fix by fix: its modes,
// the line-button rules per pattern with and without acceptable GPS, the
// boundary buttons and the boundary recording on the kit's time source (the
// "Boundary Closed" notice, Finish, Cancel, and the stored boundary through
// a killed process, a power-down and a hang-up while marking); the map
// driver on the arbitrator; and the pattern menu (its mark, its styles, its
// signals, its pictures at the five screens). Each case runs in a forked
// child: the arbitrator, the signaller and the notifiers are process-wide.
#include "BarsRig.h"
#include "ChildTest.h"
#include "ConsoleLog.h"
#include "DriverRig.h"
#include "Process.h"
#include "TextFile.h"
#include "UtmFrame.h"

#include "console/GuidanceArbitrator.h"
#include "console/GuidancePatternSwitcher.h"
#include "console/MapDriverShell.h"
#include "core/FileStuff.h"
#include "fielddata/BoundaryObjectSet.h"
#include "guikit/ButtonMatrixWidget.h"
#include "guikit/FormWidget.h"
#include "guikit/OrvanePushButton.h"
#include "guikit/PopupMessage.h"
#include "mapview/MVDriver.h"
#include "model/OrvaneDataController.h"
#include "notifiers/GPSNotifier.h"
#include "notifiers/HupNotifier.h"
#include "notifiers/PowerNotifier.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace TestSupport;
using namespace BarsTest;
using GuidanceArbitrator::CGuidanceArbitrator;
using GuidanceArbitrator::CGuidanceModes;
using OrvaneDataController::clDataController;

::testing::Environment* const s_pclFrame = ::testing::AddGlobalTestEnvironment(new CUtmFrame(50.0, 8.5));

// Looked up afresh on every call, so a forked child gets its own process's arbitrator and a test
// body need not hold a reference from before the fork.
CGuidanceArbitrator& rclRules() { return *CGuidanceArbitrator::pclGetInstance(); }

// Null has two meanings: no overlay is shown, or the one shown is not a CPopupMessage. Tests that
// need the popup therefore assert on the pointer before they read its form widget.
CPopupMessage* pclShownPopup()
{
    return dynamic_cast<CPopupMessage*>(COverlayManager::pclGetInstance()->pclGetShownOverlay());
}

// ---- modes -----------------------------------------------------------------------------

TEST(GuidanceArbitrator, ModesAtStartAndEverySetEmits)
{
    vExpectInChild([] {
        CBarsRig clRig;
        CGuidanceArbitrator& rcl = rclRules();
        EXPECT_EQ(CGuidanceModes::pclGetInstance(), &rcl); // the lightbar reads the same holder
        EXPECT_EQ(rcl.eGetLightbarMode(), CGuidanceModes::I_LIGHTBAR_GUIDANCE);
        EXPECT_EQ(rcl.eGetGuidanceMode(), CGuidanceModes::I_GUIDANCE_LINE);
        QSignalSpy clLightbar(&rcl, &CGuidanceModes::LightbarModeChanged);
        QSignalSpy clGuidance(&rcl, &CGuidanceModes::GuidanceModeChanged);
        // This sets the mode already held. The count of 2 below holds only if such a call emits
        // just like the real change to centre after it; the single guidance call is likewise a set
        // to the current value, and is counted too.
        rcl.vSetLightbarMode(CGuidanceModes::I_LIGHTBAR_GUIDANCE);
        rcl.vSetLightbarMode(CGuidanceModes::I_LIGHTBAR_CENTRE);
        rcl.vSetGuidanceMode(CGuidanceModes::I_GUIDANCE_LINE);
        EXPECT_EQ(clLightbar.count(), 2);
        EXPECT_EQ(clGuidance.count(), 1);
        EXPECT_EQ(rcl.eGetLightbarMode(), CGuidanceModes::I_LIGHTBAR_CENTRE);
    });
}

// ---- line-button rules -------------------------------------------------------------------

struct SLineRules {
    // The order of the fields matters: the tables below fill them by position, so {true, false,
    // false, true, false, false} reads as Mark A and A+ shown, with Mark B not disabled. A new
    // field has to go into stLineRules() and every table row at the same place.
    bool bMarkA, bMarkB, bCancel, bAPlus, bNecklace, bDisableMarkB;
};

// Takes all six answers in one go, with no event or fix in between, so that a case is judged on a
// single state of the model. The initialisers follow the field order of SLineRules.
SLineRules stLineRules()
{
    const CGuidanceArbitrator& rcl = rclRules();
    return {rcl.bShowMarkA(),  rcl.bShowMarkB(),         rcl.bShowCancel(),
            rcl.bShowAPlus(),  rcl.bShowStartNecklace(), rcl.bDisableMarkB()};
}

// Uses EXPECT throughout, so one wrong button does not hide the others of the same case. Beyond
// the wanted values it checks exclusions that hold in every case: Mark A never together with Mark
// B or Cancel, and Mark B never together with A+. Mark A with A+ is allowed, as after a line has
// been marked.
void vExpectRules(const SLineRules& stWanted, const std::string& strCase)
{
    const SLineRules st = stLineRules();
    EXPECT_EQ(st.bMarkA, stWanted.bMarkA) << strCase << ": Mark A";
    EXPECT_EQ(st.bMarkB, stWanted.bMarkB) << strCase << ": Mark B";
    EXPECT_EQ(st.bCancel, stWanted.bCancel) << strCase << ": Cancel";
    EXPECT_EQ(st.bAPlus, stWanted.bAPlus) << strCase << ": A+";
    EXPECT_EQ(st.bNecklace, stWanted.bNecklace) << strCase << ": Start Necklace";
    EXPECT_EQ(st.bDisableMarkB, stWanted.bDisableMarkB) << strCase << ": Mark B disabled";
    // What the screens rely on.
    EXPECT_FALSE(st.bMarkA && (st.bMarkB || st.bCancel)) << strCase;
    EXPECT_FALSE(st.bMarkB && st.bAPlus) << strCase;
}

// The last false means that Mark B is not reported as disabled when it is not shown for lack of
// GPS. Hidden does not imply disabled, nor the reverse: an idle circle pattern hides Mark B and
// reports it disabled.
constexpr SLineRules ST_NONE{false, false, false, false, false, false};

// Patterns 5 (never the active pattern: the model refuses it) and values
// outside -1..7 (no value of the pattern type) cannot be set on a model;
// they share the rules' default with 2 and 7.
TEST(GuidanceArbitrator, LineRulesByPatternCollectingAndGps)
{
    // Each row holds the answers before and during collection. The patterns with ST_NONE twice
    // show no line button even while a line is being collected, and the necklace row offers Cancel
    // but no Mark B while collecting.
    const struct {
        int iPattern;
        SLineRules stIdle, stCollecting;
    } AST[] = {
        {Guidance::I_PATTERN_AB, {true, false, false, false, false, false}, {false, true, true, false, false, true}},
        {Guidance::I_PATTERN_CONTOUR, ST_NONE, ST_NONE},
        {Guidance::I_PATTERN_CIRCLE, {true, false, false, false, false, true}, {false, true, true, false, false, true}},
        {Guidance::I_PATTERN_CURVE_AB, {true, false, false, false, false, false}, {false, true, true, false, false, true}},
        {Guidance::I_PATTERN_NECKLACE, {false, false, false, false, true, false}, {false, false, true, false, false, false}},
        {Guidance::I_PATTERN_NONE, ST_NONE, ST_NONE},
        {2, ST_NONE, ST_NONE},
        {Guidance::I_PATTERN_ADAPTIVECURVE, ST_NONE, ST_NONE},
    };
    for (const auto& rst : AST) {
        SCOPED_TRACE("pattern " + std::to_string(rst.iPattern));
        // One child per pattern: the collection started here and the lost GPS at the end would
        // otherwise carry over into the next row. Capturing the row by reference works because the
        // fork copies the parent's memory.
        vExpectInChild([&rst] {
            CBarsRig clRig;
            COrvaneModel& rclModel = clRig.rclModel();
            const auto ePattern = static_cast<Guidance::EGuidePattern>(rst.iPattern);
            // The fixes come before the first check because the rules need acceptable GPS; without
            // it even the idle row would read as ST_NONE.
            clRig.vDriveNorth(E0, 5);
            rclModel.vSetGuidancePattern(ePattern);
            vExpectRules(rst.stIdle, "idle");

            // Collecting that pattern's line; the patterns without one: an A-B line started in pattern 0.
            switch (rst.iPattern) {
            case Guidance::I_PATTERN_AB:
            case Guidance::I_PATTERN_CURVE_AB: rclModel.vStartAB(); break;
            case Guidance::I_PATTERN_CIRCLE: rclModel.vStartCircle(); break;
            case Guidance::I_PATTERN_NECKLACE: rclModel.vStartNecklace(); break;
            // The collection must outlive the change of pattern, which the assertion after the
            // switch makes sure of. The case then shows that the rules go by the current pattern
            // and not just by whether some line is being collected.
            default:
                rclModel.vSetGuidancePattern(Guidance::I_PATTERN_AB);
                rclModel.vStartAB();
                rclModel.vSetGuidancePattern(ePattern);
                break;
            }
            ASSERT_TRUE(rclModel.bCollectingAnyGuideline());
            vExpectRules(rst.stCollecting, "collecting");

            // The loss, and a fix that comes too slowly: nothing shows.
            emit GPSNotifier::clGPSNotifier().LostGGA();
            vExpectRules(ST_NONE, "collecting, GPS lost");
            clRig.vFixWith(4, 1000);
            vExpectRules(ST_NONE, "collecting, 1 s fix interval");
        });
    }
}

TEST(GuidanceArbitrator, APlusWithALineAndMarkBTenMetresFromA)
{
    vExpectInChild([] {
        CBarsRig clRig;
        COrvaneModel& rclModel = clRig.rclModel();
        clRig.vDriveNorth(E0, 5);
        rclModel.vStartAB();
        // The distances below are counted from the A point as the model holds it, not from the
        // last fix sent, so they stay right wherever the model places the point. The copy is taken
        // while collecting, before Finish.
        const CPosition clA = rclModel.clStartOfLine();
        const struct {
            double dNorth; // m from A
            bool bDisabled;
        } AST[] = {{0.0, true}, {9.99, true}, {10.0, false}, {10.01, false}};
        // The limit itself counts as far enough: 9.99 m still disables Mark B, 10.0 m enables it.
        // The rule follows the present distance at each fix and does not latch, so the step back
        // after the loop disables it again.
        for (const auto& rst : AST) {
            clRig.vFix(clA.dEasting, clA.dNorthing + rst.dNorth);
            EXPECT_EQ(rclRules().bDisableMarkB(), rst.bDisabled) << rst.dNorth << " m";
        }
        clRig.vFix(clA.dEasting, clA.dNorthing + 9.99); // back within 10 m: disabled again
        EXPECT_TRUE(rclRules().bDisableMarkB());
        clRig.vFix(clA.dEasting, clA.dNorthing + 30.0);
        rclModel.vFinishAB();
        // With the line finished, Mark A is offered again for a new line and A+ joins it because
        // there is now a line to work from. Mark B and Cancel go with the collection.
        vExpectRules({true, false, false, true, false, false}, "line marked");
        rclModel.vSetGuidancePattern(Guidance::I_PATTERN_CIRCLE); // A+ only for the A-B patterns
        EXPECT_FALSE(rclRules().bShowAPlus());
    });
}

TEST(GuidanceArbitrator, CircleMarkBWaitsForEnoughPoints)
{
    vExpectInChild([] {
        CBarsRig clRig;
        COrvaneModel& rclModel = clRig.rclModel();
        rclModel.vSetGuidancePattern(Guidance::I_PATTERN_CIRCLE);
        clRig.vDriveNorth(E0, 5);
        rclModel.vStartCircle();
        EXPECT_TRUE(rclRules().bDisableMarkB());
        // Round a pivot of 100 m radius, 0.3 m a fix, until the model can define the circle.
        const double x0 = E0 - 100.0, y0 = clRig.dNorthing();
        int iFixes = 0;
        // At 0.003 rad per fix, 2000 fixes make 6 rad, just short of a full turn. The cap ends the
        // loop if the model never has enough points, and the assertion after it then fails.
        while (!rclModel.bHaveEnoughToDefineCircle() && iFixes < 2000) {
            ++iFixes;
            const double a = iFixes * 0.003;
            clRig.vFix(x0 + 100.0 * std::cos(a), y0 + 100.0 * std::sin(a));
            // Compared at every fix with the model's own answer, so Mark B has to be released at
            // the very fix that makes the circle definable, neither earlier nor later.
            EXPECT_EQ(rclRules().bDisableMarkB(), !rclModel.bHaveEnoughToDefineCircle()) << iFixes;
        }
        ASSERT_TRUE(rclModel.bHaveEnoughToDefineCircle());
        // If the model had enough points from the start, the loop would not run at all and the
        // waiting would go untested.
        EXPECT_GT(iFixes, 1); // disabled for a while first
        EXPECT_FALSE(rclRules().bDisableMarkB());
        EXPECT_TRUE(rclRules().bShowMarkB());
    });
}

TEST(GuidanceArbitrator, HeadlandCircuitShowsOnlyStartNecklaceThenCancel)
{
    vExpectInChild([] {
        CBarsRig clRig;
        COrvaneModel& rclModel = clRig.rclModel();
        rclModel.vSetGuidancePattern(Guidance::I_PATTERN_NECKLACE);
        clRig.vDriveNorth(E0, 5);
        vExpectRules({false, false, false, false, true, false}, "idle");
        rclModel.vStartNecklace();
        // At 0.3 m a fix, each round covers 15 m and the three together 45 m. That is well past
        // the 10 m that would enable Mark B for an A-B line, yet here it must not appear.
        for (int i = 0; i < 3; ++i) {
            clRig.vDriveNorth(E0, 50);
            vExpectRules({false, false, true, false, false, false}, "collecting");
        }
        // Aborting leaves no trace in the rules: the same answers as before the start, so a new
        // circuit can be begun at once.
        rclModel.vAbortMarkGuideline();
        vExpectRules({false, false, false, false, true, false}, "aborted");
    });
}

// ---- boundary buttons and the recording --------------------------------------------------

struct SBoundaryRules {
    // Filled by position: the three show answers for Mark, Finish and Cancel, then the three
    // disable answers in the same order.
    bool bShowMark, bShowFinish, bShowCancel, bDisableMark, bDisableFinish, bDisableCancel;
};

// Showing and disabling are separate questions here. Showing follows whether a recording runs,
// disabling follows the GPS, so a loss greys the boundary buttons but leaves them in place,
// whereas the line buttons disappear.
void vExpectBoundaryRules(const SBoundaryRules& stWanted, const std::string& strCase)
{
    const CGuidanceArbitrator& rcl = rclRules();
    EXPECT_EQ(rcl.bShowMarkBoundary(), stWanted.bShowMark) << strCase;
    EXPECT_EQ(rcl.bShowFinishBoundary(), stWanted.bShowFinish) << strCase;
    EXPECT_EQ(rcl.bShowCancelBoundary(), stWanted.bShowCancel) << strCase;
    EXPECT_EQ(rcl.bDisableMarkBoundary(), stWanted.bDisableMark) << strCase;
    EXPECT_EQ(rcl.bDisableFinishBoundary(), stWanted.bDisableFinish) << strCase;
    EXPECT_EQ(rcl.bDisableCancelBoundary(), stWanted.bDisableCancel) << strCase;
}

TEST(BoundaryWorkflow, WithoutAcceptableGpsTheButtonsAreDisabledAndTheActionsDoNothing)
{
    vExpectInChild([] {
        CBarsRig clRig;
        COrvaneModel& rclModel = clRig.rclModel();
        vExpectBoundaryRules({true, false, false, true, true, true}, "no fix yet");
        // Called directly, as no disabled button stands in between: the action itself has to
        // refuse without GPS. The timer check below proves that the refusal comes before the
        // auto-close check is started.
        rclRules().vMarkBoundary();
        EXPECT_FALSE(rclModel.bBoundaryCollectionActive());
        EXPECT_FALSE(rclRules().clAutoCloseTimer().bIsActive());

        clRig.vDriveNorth(E0, 5);
        vExpectBoundaryRules({true, false, false, false, false, false}, "fixes");
        rclRules().vMarkBoundary();
        ASSERT_TRUE(rclModel.bBoundaryCollectionActive());
        vExpectBoundaryRules({false, true, true, false, false, false}, "recording");
        clRig.vDriveNorth(E0, 100);

        emit GPSNotifier::clGPSNotifier().LostGGA();
        vExpectBoundaryRules({false, true, true, true, true, true}, "recording, GPS lost");
        // All three actions must leave the running recording alone during the loss. The two
        // seconds that follow are longer than the one-second limit for the auto-close notice, so a
        // late popup would be caught as well.
        rclRules().vFinishBoundary();
        rclRules().vCancelMarkBoundary();
        rclRules().vMarkBoundary();
        EXPECT_TRUE(rclModel.bBoundaryCollectionActive());
        clRig.vAdvanceMs(2000);
        EXPECT_EQ(pclShownPopup(), nullptr);
        // Finish and Cancel with GPS but no recording: nothing either.
        clRig.vDriveNorth(E0, 1);
        // The fix just before makes the GPS acceptable again, so this Cancel takes effect and ends
        // the recording. The Finish and Cancel after it then meet good GPS but nothing to act on.
        rclRules().vCancelMarkBoundary();
        EXPECT_FALSE(rclModel.bBoundaryCollectionActive());
        rclRules().vFinishBoundary();
        rclRules().vCancelMarkBoundary();
        clRig.vAdvanceMs(2000);
        EXPECT_EQ(pclShownPopup(), nullptr);
    });
}

TEST(BoundaryWorkflow, AreaTextsByUnitAndLocale)
{
    vExpectInChild([] {
        CBarsRig clRig;
        // The decimals shrink as the value grows: two up to and including 100, one above that,
        // none above 1000. So 12345 m2 is 1.2345 ha and reads 1.23, 2000000 m2 reads 200.0, and
        // 5000000 m2 is about 1235.5 ac and reads 1,236. The German rows swap the decimal and
        // group separators.
        const struct {
            const char* pcLocale;
            double dSquareMetres;
            bool bMetric;
            const char* pcText;
        } AST[] = {
            {"en_US", 12345.0, true, "Area bounded = 1.23 ha"},
            {"en_US", 2000000.0, true, "Area bounded = 200.0 ha"},
            {"en_US", 5000000.0, false, "Area bounded = 1,236 ac"},
            {"de_DE", 12345.0, true, "Area bounded = 1,23 ha"},
            {"de_DE", 5000000.0, false, "Area bounded = 1.236 ac"},
            {"en_US", 1000.0 / 0.0001 + 1.0, true, "Area bounded = 1,000 ha"}, // just above 1000: no decimals
            {"en_US", 100.0 / 0.0001, true, "Area bounded = 100.00 ha"},      // 100 itself: two
        };
        for (const auto& rst : AST) {
            // The text is formatted with the application's default locale and not with one passed
            // in, so it has to be set before each call.
            QLocale::setDefault(QLocale(QLatin1String(rst.pcLocale)));
            EXPECT_EQ(CGuidanceArbitrator::clBoundedAreaText(rst.dSquareMetres, rst.bMetric), QString(rst.pcText))
                << rst.pcLocale << " " << rst.dSquareMetres;
        }
        QLocale::setDefault(QLocale::c());
    });
}

TEST(BoundaryWorkflow, ARecordingThatClosesItselfIsReportedWithinASecondAndStored)
{
    vExpectInChild([] {
        CBarsRig clRig;
        // Set explicitly because the expected notice text below is built with the metric flag
        // true; the popup takes its unit from the configuration.
        OrvaneConfigData::clCfg().vSetMetric(true);
        COrvaneModel& rclModel = clRig.rclModel();
        clRig.vDriveNorth(E0, 5);
        // Opened before Mark, as the line about clearing the existing boundary is expected from
        // the start of the recording and the one about saving from its end.
        CConsoleLog clLog;
        rclRules().vMarkBoundary();
        EXPECT_TRUE(rclRules().clAutoCloseTimer().bIsActive());
        ASSERT_TRUE(clRig.bDriveRound(40.0, 60.0));
        // The model has closed the ring by itself at this point. The popup, the saved file and the
        // stopped timer are the arbitrator's part and may follow up to a second later.
        ASSERT_TRUE(rclModel.bHaveBoundary());
        vExpectBoundaryRules({true, false, false, false, false, false}, "closed");
        // The wait left depends on when the ring closed, so the clock moves in 10 ms steps and an
        // upper limit is checked instead of an exact time. If no popup comes, the loop ends at
        // 2000 ms, which fails the limit of 1000.
        int iWaitedMs = 0;
        while (pclShownPopup() == nullptr && iWaitedMs < 2000) {
            clRig.vAdvanceMs(10);
            iWaitedMs += 10;
        }
        EXPECT_LE(iWaitedMs, 1000);
        CPopupMessage* pclPopup = pclShownPopup();
        ASSERT_NE(pclPopup, nullptr);
        EXPECT_EQ(pclPopup->pclGetFormWidget()->clGetTitle(), QString("Boundary Closed"));
        EXPECT_EQ(pclPopup->pclGetFormWidget()->clGetText(),
                  CGuidanceArbitrator::clBoundedAreaText(rclModel.dGetBoundaryArea(), true));
        // The timer has to stop with the report; a check still running would find the finished
        // boundary again and repeat the notice.
        EXPECT_FALSE(rclRules().clAutoCloseTimer().bIsActive());
        const std::string strLog = clLog.strText();
        EXPECT_NE(strLog.find("$PVLT,DBG,Clear existing boundary\n"), std::string::npos) << strLog;
        EXPECT_NE(strLog.find("$PVLT,DBG,Save new boundary succeeded 1\n"), std::string::npos) << strLog;
        EXPECT_TRUE(FileStuff::bIsFile(CDataController::clGetBoundariesFileName()));
        // One notice only.
        COverlayManager::pclGetInstance()->vCloseOverlayNow(pclPopup);
        clRig.vAdvanceMs(3000);
        EXPECT_EQ(pclShownPopup(), nullptr);
    });
}

TEST(BoundaryWorkflow, FinishClosesStoresAndReports)
{
    vExpectInChild([] {
        CBarsRig clRig;
        COrvaneModel& rclModel = clRig.rclModel();
        clRig.vDriveNorth(E0, 5);
        rclRules().vMarkBoundary();
        clRig.vDriveNorth(E0, 200); // 60 m north
        // The track is still open here, far from its start, so the model cannot have closed it by
        // itself. The closing must come from Finish.
        clRig.vEaseTo(E0 - 30.0, 0, 0.3);
        EXPECT_FALSE(rclModel.bHaveBoundary());
        CConsoleLog clLog;
        rclRules().vFinishBoundary();
        EXPECT_FALSE(rclModel.bBoundaryCollectionActive());
        EXPECT_TRUE(rclModel.bHaveBoundary());
        // The clock is not advanced after Finish: unlike the self-closing case, the notice and the
        // save belong to the call itself and do not wait for the timer.
        CPopupMessage* pclPopup = pclShownPopup();
        ASSERT_NE(pclPopup, nullptr);
        EXPECT_EQ(pclPopup->pclGetFormWidget()->clGetTitle(), QString("Boundary Closed"));
        EXPECT_NE(clLog.strText().find("$PVLT,DBG,Save new boundary succeeded 1\n"), std::string::npos);
        EXPECT_FALSE(rclRules().clAutoCloseTimer().bIsActive());
    });
}

// ---- the stored boundary while a new one is recorded --------------------------------------

std::string strBoundaryFile() { return CDataController::clGetBoundariesFileName(); }

// A fresh job folder with a boundary recorded round a 40 m x 60 m field; the file's bytes.
std::string strStoreBoundary()
{
    // Built with the rig's defaults, which give a new job folder. The later rigs pass false so
    // that they find the file left by this child.
    vExpectInChild([] {
        CBarsRig clRig;
        clRig.vDriveNorth(E0, 5);
        rclRules().vMarkBoundary();
        ASSERT_TRUE(clRig.bDriveRound(40.0, 60.0));
        // Closing the ring does not write the file; the auto-close check does. Without this second
        // the child would end with nothing stored.
        clRig.vAdvanceMs(1000);
        EXPECT_TRUE(FileStuff::bIsFile(strBoundaryFile()));
    });
    // Read after the child has ended, so these are the bytes a finished process leaves behind. If
    // the child failed before saving, the string is empty and SetUp() stops the test there.
    return strReadFile(strBoundaryFile());
}

// In the job folder as it is: the fixes the job starts with, then the stored boundary loaded.
void vLoadStoredBoundary(CBarsRig& rclRig)
{
    // The rig must have been made with false, or there is no stored file to load. A failed ASSERT
    // returns from this helper only, so the caller's body goes on and the case still ends as
    // failed.
    rclRig.vDriveNorth(E0, 5);
    ASSERT_TRUE(clDataController().bLoadBoundaries());
    ASSERT_TRUE(rclRig.rclModel().bHaveBoundary());
}

// The stored file is byte for byte the old one, and a fresh process loads it as the one boundary.
void vExpectStoredBoundaryKept(const std::string& strOld, double dOldArea)
{
    // The bytes are compared before the child opens the file, so nothing that loading might do can
    // affect the comparison.
    EXPECT_EQ(strReadFile(strBoundaryFile()), strOld);
    vExpectInChild([dOldArea] {
        CBarsRig clRig(GuiHelpers::QVga, false);
        vLoadStoredBoundary(clRig);
        // A count of exactly one rules out both a lost boundary and a half-recorded ring stored
        // beside the old one.
        EXPECT_EQ(clRig.rclModel().pclGetBoundarySet()->uiGetObjCount(CGeoData::I_CLASS_POLYGON_BND), 1u);
        EXPECT_DOUBLE_EQ(clRig.rclModel().dGetBoundaryArea(), dOldArea);
    });
}

// The area of the stored boundary, as a fresh process loads it.
double dStoredArea()
{
    // A child's memory does not come back to the parent, so the area travels as text on stdout. 17
    // significant digits bring a double back unchanged, which the later EXPECT_DOUBLE_EQ
    // comparisons depend on.
    SChildResult st = stRunInChild([] {
        CBarsRig clRig(GuiHelpers::QVga, false);
        clRig.vDriveNorth(E0, 5);
        if (!clDataController().bLoadBoundaries())
            return 1;
        std::printf("area %.17g\n", clRig.rclModel().dGetBoundaryArea());
        return 0;
    });
    EXPECT_EQ(st.iExitStatus, 0) << st.strOut << st.strErr;
    double d = 0.0;
    // Other output may precede the number, so it is found by its tag; the 5 skips the tag's
    // characters. ASSERT cannot be used in a function that returns a value, hence the check by
    // hand and 0.0 when the tag is missing.
    const size_t i = st.strOut.find("area ");
    EXPECT_NE(i, std::string::npos) << st.strOut;
    if (i != std::string::npos)
        d = std::stod(st.strOut.substr(i + 5));
    return d;
}

// Gives each test a job folder with one stored boundary, made and measured by processes that have
// already ended. The members stay in the parent as the reference; the test's children get copies
// of them through the fork.
class StoredBoundary : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The surroundings are set up in the parent before the first fork, since children inherit
        // them from here and a change made inside one child would not reach the next.
        rclProcessBoardRoot();
        ::unsetenv("HOME"); // the job folder the children use
        m_strOld = strStoreBoundary();
        ASSERT_FALSE(m_strOld.empty());
        m_dOldArea = dStoredArea();
        // The recorded ring encloses more than the nominal 40 m x 60 m, so 2400 m2 is a lower
        // bound. A fatal failure here keeps the test body from running against a useless
        // reference.
        ASSERT_GT(m_dOldArea, 40.0 * 60.0);
    }
    std::string m_strOld;
    double m_dOldArea = 0.0;
};

TEST_F(StoredBoundary, CancelRestoresTheOldBoundaryWithoutANotice)
{
    vExpectInChild([this] {
        CBarsRig clRig(GuiHelpers::QVga, false);
        COrvaneModel& rclModel = clRig.rclModel();
        vLoadStoredBoundary(clRig);
        rclRules().vMarkBoundary();
        EXPECT_FALSE(rclModel.bHaveBoundary()); // the memory's boundary goes at once
        clRig.vDriveNorth(E0, 100);
        // Mark drops the boundary from memory but leaves the file alone. That file is the one copy
        // from which Cancel can bring the old boundary back.
        EXPECT_EQ(strReadFile(strBoundaryFile()), m_strOld);
        CConsoleLog clLog;
        rclRules().vCancelMarkBoundary();
        EXPECT_FALSE(rclModel.bBoundaryCollectionActive());
        EXPECT_TRUE(rclModel.bHaveBoundary());
        EXPECT_DOUBLE_EQ(rclModel.dGetBoundaryArea(), m_dOldArea);
        // The log line shows how Cancel restores the boundary: it is loaded again from the file,
        // not kept aside in memory.
        EXPECT_NE(clLog.strText().find("$PVLT,DBG,Loaded boundary 1\n"), std::string::npos) << clLog.strText();
        // A boundary exists again, which the auto-close check could take for a finished recording.
        // Three seconds without a popup show that Cancel has ended that check too.
        clRig.vAdvanceMs(3000);
        EXPECT_EQ(pclShownPopup(), nullptr);
    });
    vExpectStoredBoundaryKept(m_strOld, m_dOldArea);
}

TEST_F(StoredBoundary, APowerCutWhileMarkingKeepsTheOldFile)
{
    // Run through CChild and not vExpectInChild(), because the parent has to act while the
    // recording is still going on and then end the process from outside.
    CChild clChild([] {
        CBarsRig clRig(GuiHelpers::QVga, false);
        vLoadStoredBoundary(clRig);
        rclRules().vMarkBoundary();
        clRig.vDriveNorth(E0, 100);
        std::printf("marking\n");
        // Stdout may be fully buffered when it is not a terminal, so without the flush the word
        // could stay in the buffer while the child sleeps and the parent would wait in vain.
        std::fflush(stdout);
        ::pause(); // until killed
        return 0;
    });
    // Killing only after the marker makes sure that the recording is under way; an earlier kill
    // would find the old file intact for the wrong reason.
    ASSERT_TRUE(clChild.bWaitForOutput("marking"));
    clChild.vKill();
    // The -1 shows that the process did not exit by itself, so no orderly shutdown could have
    // saved or restored anything.
    EXPECT_EQ(clChild.stWait().iExitStatus, -1);
    vExpectStoredBoundaryKept(m_strOld, m_dOldArea);
}

TEST_F(StoredBoundary, PowerDownAndHangUpWhileMarkingKeepTheOldFile)
{
    vExpectInChild([this] {
        CBarsRig clRig(GuiHelpers::QVga, false);
        vLoadStoredBoundary(clRig);
        rclRules().vMarkBoundary();
        clRig.vDriveNorth(E0, 100);
        CConsoleLog clLog;
        // Power-down and hang-up are two separate routes into saving. Each has to notice the
        // recording and leave the file alone, so the message is counted and must appear twice;
        // finding it once would not show which route had kept the file.
        PowerNotifier::clPowerNotifier().vPowerDown();
        emit HupNotifier::clHupNotifier().HUP();
        const std::string strLog = clLog.strText();
        size_t iKept = 0;
        for (size_t i = strLog.find("Boundary being recorded, stored boundary kept"); i != std::string::npos;
             i = strLog.find("Boundary being recorded, stored boundary kept", i + 1))
            ++iKept;
        EXPECT_EQ(iKept, 2u) << strLog;
        EXPECT_EQ(strReadFile(strBoundaryFile()), m_strOld);
        // Recording on after the hang-up's save: the file still the old one.
        clRig.vDriveNorth(E0, 10);
        EXPECT_TRUE(clRig.rclModel().bBoundaryCollectionActive());
    });
    vExpectStoredBoundaryKept(m_strOld, m_dOldArea);
}

// Whatever the console records and saves is one closed ring, and it loads:
// a recording closed by itself, one started over a loaded boundary without
// clearing it (the model's own start), and one ended by Finish.
TEST_F(StoredBoundary, WhatTheConsoleRecordsSavesAsOneRingThatLoadsAgain)
{
    // Called inside the children on their own model. The count must be one even where a boundary
    // was loaded first: a second ring would mean that the old one had been left in beside the new.
    const auto vExpectOneRing = [](COrvaneModel& rclModel) {
        const CBoundaryObjectSet* pcl = rclModel.pclGetBoundarySet();
        ASSERT_NE(pcl, nullptr);
        EXPECT_EQ(pcl->uiGetObjCount(CGeoData::I_CLASS_POLYGON_BND), 1u);
        EXPECT_TRUE(rclModel.bHaveBoundary());
    };
    // The model's own start over the loaded boundary, round a larger field, saved as at power-down.
    vExpectInChild([&] {
        CBarsRig clRig(GuiHelpers::QVga, false);
        COrvaneModel& rclModel = clRig.rclModel();
        vLoadStoredBoundary(clRig);
        rclModel.vStartBoundary(true);
        ASSERT_TRUE(clRig.bDriveRound(80.0, 100.0));
        vExpectOneRing(rclModel);
        // The recording has closed by now, so the same kind of save that is held back during
        // marking must go through here and replace the file.
        EXPECT_TRUE(clDataController().vSaveOnExit());
    });
    const double dLarger = dStoredArea();
    // More than 80 m x 100 m, that is 8000 m2, shows that the file now holds the larger ring. It
    // is also the stored boundary that the second half starts from.
    EXPECT_GT(dLarger, 80.0 * 100.0);

    // Half a lap, then Finish.
    vExpectInChild([&] {
        CBarsRig clRig(GuiHelpers::QVga, false);
        COrvaneModel& rclModel = clRig.rclModel();
        vLoadStoredBoundary(clRig);
        rclRules().vMarkBoundary();
        clRig.vDriveNorth(E0, 200);
        clRig.vEaseTo(E0 - 30.0, 0, 0.3);
        rclRules().vFinishBoundary();
        vExpectOneRing(rclModel);
    });
    const double dFinished = dStoredArea();
    EXPECT_GT(dFinished, CBoundaryObjectSet::D_MIN_USABLE_AREA);
    // The finished ring is smaller than the one stored before it, so an area below dLarger proves
    // that Finish really replaced the file, and the lower bound that the ring is large enough to
    // be used.
    EXPECT_LT(dFinished, dLarger);
}

// ---- the map driver ------------------------------------------------------------------------

TEST(MapDriver, FollowsTheArbitratorsGuidanceMode)
{
    // Uses stRunInChild() because the child's stderr is examined afterwards. The lambda therefore
    // has to turn its own failed expectations into the exit status.
    const SChildResult st = stRunInChild([] {
        CBarsRig clRig;
        CMapDriverShell clShell;
        CMVDriver::vSetShell(&clShell);
        CMVDriver* pclDriver = CMVDriver::pclGetInstance();
        auto* pclHooks = new CHookLayer;
        pclDriver->AddLayer(pclHooks);
        rclRules().vSetGuidanceMode(CGuidanceModes::I_GUIDANCE_RETURN_POINT);
        EXPECT_EQ(clShell.iGetGuidanceMode(), 2);
        rclRules().vSetGuidanceMode(CGuidanceModes::I_GUIDANCE_LINE);
        rclRules().vSetGuidanceMode(CGuidanceModes::I_GUIDANCE_NONE);
        // One entry for each mode set, in order. The layer just learns whether the mode is the
        // return point: true for the first call, then false for both line and none, which the
        // shell's number tells apart.
        EXPECT_EQ(pclHooks->m_abGuidanceModes, (std::vector<bool>{true, false, false}));
        EXPECT_EQ(clShell.iGetGuidanceMode(), 0);
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(st.iExitStatus, 0) << st.strOut << st.strErr;
    EXPECT_EQ(st.strErr.find("failed to connect"), std::string::npos) << st.strErr;
}

// ---- the pattern menu ----------------------------------------------------------------------

QString clPlain(int b)
{
    // Written out here instead of being taken from the menu, so that a change of its style is
    // noticed. The comparison is by exact text, spaces included; one arg() fills both places of
    // %1, so 2 gives a border and a radius of 2px.
    return QStringLiteral("QPushButton { border: %1px solid #2f4f4f; border-radius: %1px; }").arg(b);
}

QString clRed(int b)
{
    return QStringLiteral("QPushButton { border: %1px solid #2f4f4f; border-radius: %1px; background-color: red; }")
        .arg(b);
}

// The patterns that have a button of their own. For another value, such as 2 or 5, vExpectMark()
// finds no match and so expects every button to be plain.
const int AI_BUTTONED[] = {Guidance::I_PATTERN_AB, Guidance::I_PATTERN_CURVE_AB, Guidance::I_PATTERN_CIRCLE,
                           Guidance::I_PATTERN_CONTOUR, Guidance::I_PATTERN_NONE};

// Every button plain but the one of iRed (none when it has no button), with frames of b pixels.
void vExpectMark(const CGuidancePatternSwitcher& rclMenu, int iRed, int b, const std::string& strCase)
{
    // Checking all buttons, not just the red one, catches a mark that stays behind on the previous
    // pattern.
    for (int i : AI_BUTTONED) {
        const COrvanePushButton* pcl = rclMenu.pclGetButton(static_cast<CGuidance::EPattern>(i));
        ASSERT_NE(pcl, nullptr);
        EXPECT_EQ(pcl->styleSheet(), i == iRed ? clRed(b) : clPlain(b)) << strCase << ", button " << i;
    }
    EXPECT_EQ(rclMenu.pclGetPlaceholder()->styleSheet(), clPlain(b)) << strCase;
}

TEST(PatternMenu, TheRedMarkFollowsThePatternAlsoWhileHidden)
{
    vExpectInChild([] {
        CBarsRig clRig;
        CGuidancePatternSwitcher clMenu(clRig.pclScreen());
        EXPECT_FALSE(clMenu.isVisible());
        vExpectMark(clMenu, Guidance::I_PATTERN_AB, 2, "start"); // the model's pattern
        // Emitted straight from the signaller, so that values the model would refuse can be tried
        // as well. After 0 the values without a button follow, and the straight A-B button has to
        // lose its mark although no other button takes it.
        for (int i : {4, 3, 1, -1, 0, 2, 5, 6, 7}) {
            emit clSignaller().NewPattern(static_cast<CGuidance::EPattern>(i));
            vExpectMark(clMenu, i, 2, "pattern " + std::to_string(i));
        }
        // Through the model, as the realtime view applies a choice.
        clSignaller().vSetPattern(Guidance::I_PATTERN_CIRCLE);
        vExpectMark(clMenu, Guidance::I_PATTERN_CIRCLE, 2, "through the model");
        EXPECT_EQ(CGuidancePatternSwitcher::clPlainStyle(), clPlain(2));
        EXPECT_EQ(CGuidancePatternSwitcher::clCurrentPatternStyle(), clRed(2));
    });
}

TEST(PatternMenu, ButtonsEmitTheirPatternCancelOnlyCancels)
{
    vExpectInChild([] {
        CBarsRig clRig;
        CGuidancePatternSwitcher clMenu(clRig.pclScreen());
        clMenu.setGeometry(QRect(QPoint(0, 0), clRig.pclScreen()->size()));
        clMenu.show();
        std::vector<int> aiChosen;
        QObject::connect(&clMenu, &CGuidancePatternSwitcher::ChangeGuidancePattern,
                         [&](CGuidance::EPattern e) { aiChosen.push_back(e); });
        QSignalSpy clCancelled(&clMenu, &CGuidancePatternSwitcher::CancelPressed);
        // The red one (straight A-B, the model's) emits its pattern again.
        for (int i : {0, 4, 3, 1, -1}) {
            // Emptied before each click, so that equality with a one-element list proves a single
            // emission with the right pattern and none left over.
            aiChosen.clear();
            QTest::mouseClick(clMenu.pclGetButton(static_cast<CGuidance::EPattern>(i)), Qt::LeftButton);
            EXPECT_EQ(aiChosen, std::vector<int>{i}) << i;
        }
        aiChosen.clear();
        QTest::mouseClick(clMenu.pclGetPlaceholder(), Qt::LeftButton); // disabled
        QTest::mouseClick(clMenu.pclGetGrid()->pclGetCancelButton(), Qt::LeftButton);
        EXPECT_TRUE(aiChosen.empty());
        EXPECT_EQ(clCancelled.count(), 1);
        // The menu merely announces a choice. After five presses the model still has its first
        // pattern, and the red mark stays with it because it follows the model's signal and not
        // the click.
        EXPECT_EQ(clRig.rclModel().eCurrentGuidancePattern(), Guidance::I_PATTERN_AB);
        vExpectMark(clMenu, Guidance::I_PATTERN_AB, 2, "after the presses");
    });
}

TEST(PatternMenu, FullScreenWithFramesByWidthAtTheFiveVariants)
{
    const int AI_FRAME[] = {2, 2, 4, 5, 5}; // width / 160: 320, 400, 640, 800, 800 used of 1024
    for (int iVariant = 0; iVariant < 5; ++iVariant) {
        SCOPED_TRACE(PC_VARIANTS[iVariant]);
        vExpectInChild([&] {
            CBarsRig clRig;
            // The variant comes first because the screen type is then read from it, and the menu
            // is built last so that it takes its frame width from the right screen.
            vSetVariant(iVariant);
            clRig.vSetScreen(GuiHelpers::eGetScreenType());
            clRig.rclModel().vSetGuidancePattern(Guidance::I_PATTERN_CURVE_AB);
            CGuidancePatternSwitcher clMenu(clRig.pclScreen());
            clMenu.setGeometry(QRect(QPoint(0, 0), GuiHelpers::clGetScaledSize(2)));
            clMenu.show();
            // Lets the layout settle before sizes and positions are read and the picture is taken.
            clRig.vAdvanceMs(10);
            const int b = AI_FRAME[iVariant];
            vExpectMark(clMenu, Guidance::I_PATTERN_CURVE_AB, b, "shown");
            EXPECT_EQ(clMenu.pclGetGrid()->geometry(), QRect(QPoint(0, 0), GuiHelpers::clGetScaledSize(2)));
            EXPECT_EQ(clMenu.pclGetButton(Guidance::I_PATTERN_AB)->size(), GuiHelpers::clGetScaledSize(3));
            // Straight and curved A-B side by side in the top row, freeform below the first.
            const QPoint clAB = clMenu.pclGetButton(Guidance::I_PATTERN_AB)->pos();
            EXPECT_EQ(clMenu.pclGetButton(Guidance::I_PATTERN_CURVE_AB)->y(), clAB.y());
            EXPECT_GT(clMenu.pclGetButton(Guidance::I_PATTERN_CURVE_AB)->x(), clAB.x());
            EXPECT_EQ(clMenu.pclGetButton(Guidance::I_PATTERN_CONTOUR)->x(), clAB.x());
            EXPECT_GT(clMenu.pclGetButton(Guidance::I_PATTERN_CONTOUR)->y(), clAB.y());

            const QImage clPicture = clRig.pclScreen()->grab().toImage();
            clPicture.save(clPicturesDir() + "/pattern_menu_" + QLatin1String(PC_VARIANTS[iVariant]) + ".png", "PNG");
            // The red button's face, away from its picture's middle.
            const COrvanePushButton* pclRed = clMenu.pclGetButton(Guidance::I_PATTERN_CURVE_AB);
            // The point lies inside the frame and its rounded corner: with b at 5 it is 12 pixels
            // in from the top left. mapTo() turns it into coordinates of the grabbed screen. The
            // colour limits leave some room instead of asking for pure red.
            const QRgb rgb = clPicture.pixel(pclRed->mapTo(clRig.pclScreen(), QPoint(2 * b + 2, 2 * b + 2)));
            EXPECT_GT(qRed(rgb), 200);
            EXPECT_LT(qGreen(rgb), 60);
        });
    }
}

} // namespace
