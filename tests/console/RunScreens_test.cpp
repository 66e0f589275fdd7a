// The realtime screen and the section-control screen in process, offscreen
// on the kit's manual time source: the CON sentences, the mode button on
// both screens and the cab switch, the zoom indicator and the keys, the
// refresh of the buttons, the line actions and their files, the low-memory
// finish of a curved line, the boom view's fans by pixel, and bad stored
// settings. Each case runs in a forked child; pictures go to
// build/<tree>/pictures/console.
#include "ChildTest.h"
#include "ConsoleLog.h"
#include "ScreensRig.h"
#include "SettingFiles.h"
#include "StandIns.h"
#include "UtmFrame.h"

#include "console/BoomSectionController.h"
#include "console/BoomSectionView.h"
#include "console/GuidancePatternSwitcher.h"
#include "console/MapView.h"
#include "console/SwmModeHold.h"
#include "core/Define.h"
#include "devices/OrvaneLED.h"
#include "guikit/Countdown.h"
#include "guikit/FormWidget.h"
#include "guikit/HidingButtonBarWidget.h"
#include "guikit/PopupMessage.h"
#include "mapview/MVControlRTP.h"
#include "model/OrvaneConfigData.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QSignalSpy>
#include <QSlider>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace TestSupport;
using namespace BarsTest;
using namespace ScreensTest;
using MapViewGui::CMapViewGui;
using SwmGui::CSwmGui;

::testing::Environment* const s_pclFrame = ::testing::AddGlobalTestEnvironment(new CUtmFrame(50.0, 8.5));

// Nothing shown on the overlay (the test closes what it expects).
COverlayInterface* pclShownPopup()
{
    return COverlayManager::pclGetInstance()->pclGetShownOverlay();
}

// Fixes until the model takes them as acceptable GPS (the fix period needs two).
void vAcceptableGps(CScreensRig& rclRig)
{
    rclRig.vGga(3);
    // A failed ASSERT in a void helper leaves just the helper and the calling test runs on, so the
    // message carries quality, fix interval and acceptance to explain the later failures.
    ASSERT_TRUE(rclRig.rclModel().bHaveAcceptableGps()) << "q " << rclRig.rclModel().iGetGpsQuality() << " ms "
        << rclRig.rclModel().iGetGpsIntervalMs() << " acc " << rclRig.rclModel().bGpsQualityAcceptable();
}

// The views a screen asked for, in order.
struct SViewRequests {
    // A template, so that it serves both the realtime and the section-control screen, which have
    // their own ChangeView signals.
    template <class TScreen>
    explicit SViewRequests(TScreen* pclScreen)
    {
        // The lambda keeps this and has no receiver object, so the connection lasts as long as the
        // screen. The struct must stay at its address, without copies or moves, and no ChangeView
        // may be sent after it is gone.
        QObject::connect(pclScreen, &TScreen::ChangeView, [this](OrvaneCommon::EViews e) { ae.push_back(e); });
    }
    std::vector<OrvaneCommon::EViews> ae;
};

// Clicks the middle of a button as a user would. It needs the button on the screen, so tests that
// want to reach an action whose button is hidden call the screen's method directly instead.
void vTap(COrvanePushButton* pcl)
{
    ASSERT_NE(pcl, nullptr);
    // isVisible() also needs the parents to be shown, unlike the isHidden() that aiShown() asks. A
    // button of a hidden screen fails here even if it was never hidden itself.
    ASSERT_TRUE(pcl->isVisible());
    QTest::mouseClick(pcl, Qt::LeftButton, Qt::NoModifier, pcl->rect().center());
}

// ---- CON sentence ----------------------------------------------------------------------------

TEST(ConSentence, TextWithZoneHemisphereAndChecksum)
{
    // The checksum is the XOR of the characters between $ and *, both left out, as two hex digits.
    // In the first row the text up to the comma after MarkA, with the two later commas counted in,
    // gives 04, the easting 2B, the northing 1B and 18N 47: 04^2B^1B^47 = 73.
    const struct {
        double e, n;
        int iZone, iHemisphere;
        const char* pcWanted;
    } AST[] = {
        {500000.0, 5000000.0, 18, CDefine::NORTH, "$PVLT,CON,MarkA,500000.00,5000000.00,18N*73"},
        {123456.78, 7654321.0, 55, CDefine::SOUTH, "$PVLT,CON,MarkA,123456.78,7654321.00,55S*6F"},
    };
    for (const auto& st : AST)
        vExpectInChild([&st] {
            // Zone and hemisphere are statics of CPosition, not part of one position. They are set
            // inside the child, so the change ends with that process and cannot reach the next row
            // or another test.
            CPosition::iUTMZONE = st.iZone;
            CPosition::iHEMISPHERE = st.iHemisphere;
            EXPECT_EQ(MapViewGui::clMakeConSentence(CPosition(st.e, st.n, -1, -1), "MarkA"), st.pcWanted);
        });
}

TEST(ConSentence, MarkAWritesItToTheConsoleStream)
{
    vExpectInChild([] {
        CScreensRig clRig;
        CMapViewGui* pcl = clRig.pclRealtime();
        vAcceptableGps(clRig);
        CConsoleLog clLog;
        vTap(pcl->pclGetButton(CMapViewGui::I_MARK_A));
        // Built afterwards from the line start the model really took, so the test needs no fixed
        // coordinates.
        const std::string strCon = MapViewGui::clMakeConSentence(clRig.rclModel().clStartOfLine(), "MarkA");
        // The same function makes the wanted text and the written one, so the prefix is checked by
        // itself; otherwise an empty sentence would match any line end in the log.
        EXPECT_EQ(strCon.substr(0, 16), "$PVLT,CON,MarkA,");
        // The line end is added when the sentence is written; clMakeConSentence() does not supply
        // it.
        EXPECT_NE(clLog.strText().find(strCon + "\r\n"), std::string::npos) << clLog.strText();
    });
}

// ---- mode button -----------------------------------------------------------------------------

struct SModeCase {
    // A named run of steps on one mode button. The name only goes into the failure message.
    const char* pcName;
    std::vector<SModeStep> astSteps;
};

// A step is an action, its number (the mode for Set, milliseconds for HoldOn) and the mode
// expected after it: 0 off, 1 auto, 2 on. A hold starts at 1000 ms: 999 leaves mode 1, one more
// gives 2, and the release returns to the saved 1. Sliding off at 500 ms counts as a tap, 1 to 0,
// and the 600 ms after it start no hold. A tap in mode 2 goes back to the mode saved by an earlier
// hold, or to 0 if there was none.
const std::vector<SModeCase> AST_MODE_CASES = {
    {"tap toggles", {{Tap, 0, 1}, {Tap, 0, 0}}},
    {"hold in mode 1", {{Set, 1, 1}, {Press, 0, 1}, {HoldOn, 999, 1}, {HoldOn, 1, 2}, {Release, 0, 1}}},
    {"slide off after the hold", {{Set, 1, 1}, {Press, 0, 1}, {HoldOn, 1000, 2}, {SlideOff, 0, 1}}},
    {"slide off before the hold", {{Set, 1, 1}, {Press, 0, 1}, {HoldOn, 500, 1}, {SlideOff, 0, 0}, {HoldOn, 600, 0}}},
    {"cab switch holds 2, no earlier hold", {{Set, 2, 2}, {Tap, 0, 0}}},
    {"cab switch holds 2 after a hold in 1", {{Set, 1, 1}, {Press, 0, 1}, {HoldOn, 1000, 2}, {Release, 0, 1},
                                             {Set, 2, 2}, {Tap, 0, 1}}},
};

TEST(ModeButton, TapsAndHoldsOnBothScreens)
{
    // Each screen and case gets its own child, because a hold leaves a saved mode behind that
    // would change what a later tap in mode 2 does.
    for (const bool bRealtime : {true, false})
        for (const SModeCase& rst : AST_MODE_CASES)
            vExpectInChild([&] {
                CScreensRig clRig;
                COrvanePushButton* pclButton = bRealtime ? clRig.pclRealtime()->pclGetButton(CMapViewGui::I_SWM_MODE)
                                                         : clRig.pclSwm()->pclGetModeButton();
                // The mode button is disabled until the GPS is acceptable, so the fixes come after
                // the screen exists and before the first step.
                vAcceptableGps(clRig);
                ASSERT_TRUE(pclButton->isVisible());
                ASSERT_TRUE(pclButton->isEnabled());
                ASSERT_EQ(clRig.rclModel().eGetSwmMode(), CModel::I_SWM_MODE_OFF);
                int iStep = 0;
                // The steps build on each other: the mode one step leaves is where the next
                // starts, so the first failure in the output is the one to look at.
                for (const SModeStep& st : rst.astSteps) {
                    vModeStep(clRig, pclButton, st);
                    EXPECT_EQ(clRig.rclModel().eGetSwmMode(), st.iModeAfter)
                        << (bRealtime ? "realtime, " : "section control, ") << rst.pcName << ", step " << iStep;
                    ++iStep;
                }
            });
}

TEST(ModeButton, EachScreenAndTheCabSwitchKeepTheirOwnSavedMode)
{
    vExpectInChild([] {
        CScreensRig clRig;
        COrvanePushButton* pclRealtime = clRig.pclRealtime()->pclGetButton(CMapViewGui::I_SWM_MODE);
        // One screen is up at a time from here on, as the two mode buttons take turns.
        clRig.pclRealtime()->hide();
        COrvanePushButton* pclSwm = clRig.pclSwm()->pclGetModeButton();
        CBoomSectionController clCabSwitch;
        clRig.rclModel().vSetHaveBoomControl(true); // as the cable's detection sets it
        vAcceptableGps(clRig);
        auto vCab = [&](bool bDown) { clCabSwitch.vHandleSwitchStatusRxd(bDown, false); };
        COrvaneModel& rclModel = clRig.rclModel();

        // The realtime screen saves 1, the section screen 0, the cab switch 1 then 0.
        clRig.pclRealtime()->show();
        clRig.vGga(1);
        // Holding from mode 1 saves 1 for the realtime screen, and the release returns to it. The
        // section screen below holds from 0 and saves 0, so the two saved modes differ and a
        // mix-up would show.
        for (const SModeStep& st : std::vector<SModeStep>{{Set, 1, 1}, {Press, 0, 1}, {HoldOn, 1000, 2}, {Release, 0, 1}})
            vModeStep(clRig, pclRealtime, st);
        clRig.pclRealtime()->hide();
        for (const SModeStep& st : std::vector<SModeStep>{{Set, 0, 0}, {Press, 0, 0}, {HoldOn, 1000, 2}, {Release, 0, 0}})
            vModeStep(clRig, pclSwm, st);
        ASSERT_EQ(rclModel.eGetSwmMode(), CModel::I_SWM_MODE_OFF);

        // The cab hold starts from 1 while the section screen has 0 saved. The tap that follows in
        // mode 2 must give 0; a saved mode shared with the cab would give 1.
        rclModel.vSetSwmMode(CModel::I_SWM_MODE_AUTO);
        vCab(true);
        clRig.vAdvanceMs(1000);
        ASSERT_EQ(rclModel.eGetSwmMode(), CModel::I_SWM_MODE_ON); // the cab saved 1
        vModeStep(clRig, pclSwm, {Tap, 0, 0});
        EXPECT_EQ(rclModel.eGetSwmMode(), CModel::I_SWM_MODE_OFF) << "the section screen's saved mode";
        vCab(false); // the cab's release toggles from 0
        // Sets the mode again whatever the release made of it, so the second cab hold starts from
        // 0 and saves 0.
        rclModel.vSetSwmMode(CModel::I_SWM_MODE_OFF);
        vCab(true);
        clRig.vAdvanceMs(1000);
        ASSERT_EQ(rclModel.eGetSwmMode(), CModel::I_SWM_MODE_ON); // the cab saved 0
        clRig.pclSwm()->hide();
        clRig.pclRealtime()->show();
        // The reverse check: the cab and the section screen have both saved 0, so only the
        // realtime screen's own saved mode can give 1.
        vModeStep(clRig, pclRealtime, {Tap, 0, 1});
        EXPECT_EQ(rclModel.eGetSwmMode(), CModel::I_SWM_MODE_AUTO) << "the realtime screen's saved mode";
        // The switch was still down while the screen's tap ended mode 2. Its release therefore
        // finds mode 1 and acts as a tap, 1 to 0, instead of restoring what the cab saved.
        vCab(false);
        EXPECT_EQ(rclModel.eGetSwmMode(), CModel::I_SWM_MODE_OFF) << "the cab's tap from 1";
    });
}

// ---- zoom ------------------------------------------------------------------------------------

TEST(Zoom, IndicatorPlaceStyleAndReadings)
{
    vExpectInChild([] {
        CScreensRig clRig;
        CMapViewGui* pcl = clRig.pclRealtime();
        QSlider* pclSlider = pcl->pclGetZoomSlider();
        EXPECT_EQ(pclSlider->geometry(), QRect(262, 64, 16, 85));
        EXPECT_EQ(pclSlider->orientation(), Qt::Vertical);
        EXPECT_NE(pclSlider->styleSheet().indexOf("left: 7px;  right: 7px;"), -1) << pclSlider->styleSheet().toStdString();
        EXPECT_NE(pclSlider->styleSheet().indexOf("height: 19px;"), -1);
        // The indicator runs against the level: its value is (1 - level) * 100, so level 0, fully
        // zoomed in, reads 100 and level 1 reads 0.
        EXPECT_EQ(pclSlider->value(), 50); // the default 0.5

        CMapView* pclMap = pcl->pclGetMapView();
        QSignalSpy clSpy(pclMap, &CMapView::ZoomLevelChanged);
        pclMap->vSetZoomLevel(0.0f);
        EXPECT_EQ(pclSlider->value(), 100);
        EXPECT_FLOAT_EQ(OrvaneConfigData::clCfg().fGetRtpZoom(), 0.0f);
        // Neither this call nor the tap below may send a signal at the limit; the one counted
        // after them comes from setting level 0 above.
        pclMap->vZoomIn(); // at the limit
        vTap(pcl->pclGetButton(CMapViewGui::I_ZOOM_IN));
        EXPECT_EQ(clSpy.size(), 1);
        // Setting a level sends the signal even if it is the same, whereas a step that cannot move
        // sends none. Listeners must cope with a repeated value.
        pclMap->vSetZoomLevel(0.0f); // unchanged, still sent
        EXPECT_EQ(clSpy.size(), 2);
        pclMap->vSetZoomLevel(1.0f);
        EXPECT_EQ(pclSlider->value(), 0);
        vTap(pcl->pclGetButton(CMapViewGui::I_ZOOM_IN));
        // Two signals up to here, the third from setting 1.0 and the fourth from the tap, one step
        // of 0.02 down. The assertion also guards the back() below against an empty spy.
        ASSERT_EQ(clSpy.size(), 4);
        EXPECT_FLOAT_EQ(clSpy.back().at(0).toFloat(), 0.98f);
        // In float 1 - 0.98 is slightly under 0.02, so the product is about 1.999998 and the cast
        // gives 1, not 2. Rounding in the indicator would break this.
        EXPECT_EQ(pclSlider->value(), static_cast<int>((1.0f - 0.98f) * 100.0f)); // truncated
    });
}

TEST(Zoom, LevelComesBackInTheNextProcess)
{
    // Called before the first fork, so both children work on the same board root and the second
    // finds what the first saved.
    rclProcessBoardRoot(); // the two children's
    vExpectInChild([] {
        CScreensRig clRig;
        clRig.pclRealtime()->pclGetMapView()->vSetZoomLevel(0.3f);
        EXPECT_TRUE(OrvaneConfigData::clCfg().bSave());
    });
    vExpectInChild([] {
        // The false makes the rig keep the settings stored by the first child instead of starting
        // afresh. They are loaded before the screen is asked for, since the screen takes its zoom
        // level from them.
        CScreensRig clRig("--use-qt-mv", GuiHelpers::QVga, false);
        EXPECT_TRUE(OrvaneConfigData::clCfg().bLoad());
        CMapViewGui* pcl = clRig.pclRealtime();
        EXPECT_FLOAT_EQ(pcl->pclGetMapView()->pclGetControl()->fGetZoomLevel(), 0.3f);
        // (1 - 0.3) * 100 comes to 69.9999988, which the float product rounds to 70, so truncation
        // does no harm here.
        EXPECT_EQ(pcl->pclGetZoomSlider()->value(), 70);
    });
}

TEST(Zoom, KeysZoomAndHomeAsksForTheMenu)
{
    vExpectInChild([] {
        CScreensRig clRig;
        CMapViewGui* pcl = clRig.pclRealtime();
        QSignalSpy clIn(pcl, &CMapViewGui::ZoomIn), clOut(pcl, &CMapViewGui::ZoomOut);
        SViewRequests stViews(pcl);
        // sendEvent() delivers at once, so the event can live on the stack and its accepted flag
        // be read straight after. A key the screen does not handle is left unaccepted.
        auto vKey = [pcl](Qt::Key eKey, bool bRepeat) {
            QKeyEvent cl(QEvent::KeyPress, eKey, Qt::NoModifier, QString(), bRepeat);
            QCoreApplication::sendEvent(pcl, &cl);
            return cl.isAccepted();
        };
        EXPECT_TRUE(vKey(Qt::Key_Up, false));
        EXPECT_TRUE(vKey(Qt::Key_Up, true)); // the clock has not moved: no step
        EXPECT_EQ(clIn.size(), 1);
        // A repeat steps only once the clock has moved on from the last step; one without a step
        // is still accepted. The manual time source makes one millisecond enough to tell the two
        // apart.
        clRig.vAdvanceMs(1);
        vKey(Qt::Key_Up, true);
        EXPECT_EQ(clIn.size(), 2);
        EXPECT_TRUE(vKey(Qt::Key_Down, false));
        vKey(Qt::Key_Down, true);
        EXPECT_EQ(clOut.size(), 1);
        // From the default 0.5, two steps in and one out: 0.5 - 0.04 + 0.02 = 0.48.
        EXPECT_FLOAT_EQ(pcl->pclGetMapView()->pclGetControl()->fGetZoomLevel(), 0.48f);
        EXPECT_TRUE(stViews.ae.empty());
        EXPECT_TRUE(vKey(Qt::Key_Home, false));
        // Comparing the whole list also shows that Home asked exactly once and that the zoom keys
        // asked for no view.
        EXPECT_EQ(stViews.ae, std::vector<OrvaneCommon::EViews>{OrvaneCommon::MatrixMenuView});
        EXPECT_EQ(pcl->pclGetMapView()->pclGetControl()->iGetDelayInRenderLoop(), 400);
        EXPECT_FALSE(vKey(Qt::Key_Left, false));
    });
}

TEST(Zoom, WithoutTheMapViewTheScreenWorksAndSendsNoZoom)
{
    vExpectInChild([] {
        CScreensRig clRig("--no-mv");
        CMapViewGui* pcl = clRig.pclRealtime();
        // The map widget exists in this mode too, with no control behind it. Whoever uses
        // pclGetControl() must expect null.
        EXPECT_EQ(pcl->pclGetMapView()->pclGetControl(), nullptr);
        QSignalSpy clSpy(pcl->pclGetMapView(), &CMapView::ZoomLevelChanged);
        vTap(pcl->pclGetButton(CMapViewGui::I_ZOOM_IN));
        vTap(pcl->pclGetButton(CMapViewGui::I_ZOOM_OUT));
        // Without a control a level set directly must be dropped just like the taps: no crash and
        // no signal.
        pcl->pclGetMapView()->vSetZoomLevel(0.2f);
        EXPECT_TRUE(clSpy.isEmpty());
        vAcceptableGps(clRig);
        vTap(pcl->pclGetButton(CMapViewGui::I_MARK_A));
        EXPECT_TRUE(clRig.rclModel().bCollectingGuideline(Guidance::I_PATTERN_AB));
        CBarsRig::vKeepPicture(pcl, "realtime-no-mv");
    });
}

// ---- the buttons -----------------------------------------------------------------------------

const std::vector<int> AI_MANAGED = {1, 2, 3, 4, 5, 7, 8, 9, 12};

// The indices, in rising order, of the 13 buttons that are not hidden themselves. It works on a
// screen that is not up, and says nothing about whether a button is enabled.
std::vector<int> aiShown(const CMapViewGui& rcl)
{
    std::vector<int> ai;
    for (int i = 0; i <= 12; ++i)
        if (!rcl.pclGetButton(i)->isHidden())
            ai.push_back(i);
    return ai;
}

TEST(Buttons, FirstRefreshHidesTheManagedButtons)
{
    vExpectInChild([] {
        CBarsRig clRig;
        vParseOptions({"--use-qt-mv"});
        CMapViewGui clScreen(clRig.pclScreen()); // built hidden: only the first refresh ran
        // The screen was never shown, so isVisible() would be false for every button; isHidden()
        // tells which ones the refresh really hid. The nine managed buttons and the four below
        // make up all 13.
        for (int i : AI_MANAGED)
            EXPECT_TRUE(clScreen.pclGetButton(i)->isHidden()) << i;
        for (int i : {0, 6, 10, 11})
            EXPECT_FALSE(clScreen.pclGetButton(i)->isHidden()) << i;
    });
}

TEST(Buttons, WithoutSectionHardwareTheModeButtonStaysHidden)
{
    for (const bool bRealtime : {true, false})
        vExpectInChild([bRealtime] {
            CScreensRig clRig;
            // Taken away before the screen is first asked for, so its first refresh already finds
            // no section hardware.
            clRig.rclStatus().m_bBoomControl = false;
            QWidget* pclButton = bRealtime ? static_cast<QWidget*>(clRig.pclRealtime()->pclGetButton(CMapViewGui::I_SWM_MODE))
                                           : clRig.pclSwm()->pclGetModeButton();
            EXPECT_TRUE(pclButton->isHidden());
            // Good GPS enables the mode button elsewhere; here it must not bring the button back.
            vAcceptableGps(clRig);
            EXPECT_TRUE(pclButton->isHidden());
            // The section screen still has to let the user out: its home button and the Home key
            // each ask for the menu once.
            if (!bRealtime) {
                SViewRequests stViews(clRig.pclSwm());
                vTap(clRig.pclSwm()->pclGetLeftBar()->pclGetButton(CSwmGui::I_HOME_BUTTON));
                QKeyEvent clHome(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
                QCoreApplication::sendEvent(clRig.pclSwm(), &clHome);
                EXPECT_EQ(stViews.ae, (std::vector<OrvaneCommon::EViews>{OrvaneCommon::MatrixMenuView,
                                                                          OrvaneCommon::MatrixMenuView}));
            }
        });
}

TEST(Buttons, LineButtonsFollowTheArbitrator)
{
    vExpectInChild([] {
        CScreensRig clRig;
        CMapViewGui* pcl = clRig.pclRealtime();
        // Buttons 0, 6, 10 and 11 stay up throughout. The mode button, 12, is there without GPS
        // but disabled; the others come and go with the state of the line.
        EXPECT_EQ(aiShown(*pcl), (std::vector<int>{0, 6, 10, 11, 12})); // no GPS
        EXPECT_FALSE(pcl->pclGetButton(12)->isEnabled());
        vAcceptableGps(clRig);
        EXPECT_EQ(aiShown(*pcl), (std::vector<int>{0, 1, 6, 10, 11, 12}));
        EXPECT_TRUE(pcl->pclGetButton(12)->isEnabled());
        vTap(pcl->pclGetButton(CMapViewGui::I_MARK_A));
        clRig.vGga(1); // the next fix shows the buttons of the marking
        EXPECT_EQ(aiShown(*pcl), (std::vector<int>{0, 3, 4, 6, 10, 11, 12}));
        EXPECT_FALSE(pcl->pclGetButton(CMapViewGui::I_MARK_B)->isEnabled()); // too near A
        // The bar stays open while a line is being marked, so that mark B and cancel remain in
        // reach, and may hide again once the line is done.
        EXPECT_FALSE(pcl->pclGetLeftBar()->bGetAutoHide());
        clRig.vGga(60);
        EXPECT_TRUE(pcl->pclGetButton(CMapViewGui::I_MARK_B)->isEnabled());
        CBarsRig::vKeepPicture(pcl, "realtime-marking");
        vTap(pcl->pclGetButton(CMapViewGui::I_MARK_B));
        clRig.vGga(1);
        EXPECT_EQ(aiShown(*pcl), (std::vector<int>{0, 1, 5, 6, 10, 11, 12}));
        EXPECT_TRUE(pcl->pclGetLeftBar()->bGetAutoHide());
        EXPECT_FALSE(pcl->clLowMemoryTimer().bIsActive());
    });
}

TEST(Buttons, FreeformShowsTheBoundaryButtons)
{
    vExpectInChild([] {
        CScreensRig clRig;
        CMapViewGui* pcl = clRig.pclRealtime();
        // Sends what the pattern menu would send on a choice, without opening it. The screen then
        // stores the pattern in the settings, which the next line checks.
        emit pcl->pclGetPatternMenu()->ChangeGuidancePattern(Guidance::I_PATTERN_CONTOUR);
        EXPECT_EQ(OrvaneConfigData::clCfg().eGetGuidancePattern(), Guidance::I_PATTERN_CONTOUR);
        vAcceptableGps(clRig);
        EXPECT_EQ(aiShown(*pcl), (std::vector<int>{0, 6, 7, 10, 11, 12}));
        vTap(pcl->pclGetButton(CMapViewGui::I_MARK_BOUNDARY));
        EXPECT_TRUE(clRig.rclModel().bBoundaryCollectionActive());
        // No fix is sent in between: the boundary buttons follow the tap at once, unlike the line
        // buttons in the test above, which are checked after the next fix.
        EXPECT_EQ(aiShown(*pcl), (std::vector<int>{0, 6, 8, 9, 10, 11, 12}));
        vTap(pcl->pclGetButton(CMapViewGui::I_CANCEL_BOUNDARY));
        EXPECT_FALSE(clRig.rclModel().bBoundaryCollectionActive());
        EXPECT_EQ(aiShown(*pcl), (std::vector<int>{0, 6, 7, 10, 11, 12}));
    });
}

TEST(Buttons, MarkAWithoutAcceptableGpsDoesNothing)
{
    vExpectInChild([] {
        CScreensRig clRig;
        CMapViewGui* pcl = clRig.pclRealtime();
        clRig.vGga(3, 0); // no fix
        ASSERT_FALSE(clRig.rclModel().bHaveAcceptableGps());
        CConsoleLog clLog;
        // The methods are called directly because mark A is hidden without GPS and vTap() would
        // fail. This shows that they check the GPS themselves and do not rely on the hidden
        // buttons.
        pcl->vMarkA();
        pcl->vMarkB();
        pcl->vMoveLine();
        EXPECT_FALSE(clRig.rclModel().bCollectingAnyGuideline());
        EXPECT_FALSE(pcl->clLowMemoryTimer().bIsActive());
        EXPECT_EQ(clLog.strText(), "");
    });
}

// A line A..B northwards, marked and stored through the screen.
void vMarkLine(CScreensRig& rclRig, CMapViewGui* pcl)
{
    vAcceptableGps(rclRig);
    vTap(pcl->pclGetButton(CMapViewGui::I_MARK_A));
    // B is refused too near A, so the vehicle drives on for 100 fixes before the second tap.
    rclRig.vGga(100);
    vTap(pcl->pclGetButton(CMapViewGui::I_MARK_B));
    ASSERT_TRUE(rclRig.rclModel().clGetGuidance().bHaveABLine());
    // One more fix lets the buttons catch up with the stored line, so the caller can tap mark A
    // again.
    rclRig.vGga(1);
}

TEST(Buttons, CancelAfterMarkABringsTheStoredLineBack)
{
    vExpectInChild([] {
        CScreensRig clRig;
        CMapViewGui* pcl = clRig.pclRealtime();
        CConsoleLog clLog;
        vMarkLine(clRig, pcl);
        EXPECT_NE(clLog.strText().find("$PVLT,DBG,Save new guideline succeeded 1\n"), std::string::npos);
        EXPECT_TRUE(std::filesystem::exists(CDataController::clGetDataDirectory() + "/guidelines.gln"));
        // A new mark A drops the line from the guidance but leaves its file alone. That file is
        // what cancel loads back below.
        vTap(pcl->pclGetButton(CMapViewGui::I_MARK_A));
        EXPECT_FALSE(clRig.rclModel().clGetGuidance().bHaveABLine());
        EXPECT_TRUE(pcl->clLowMemoryTimer().bIsActive());
        clRig.vGga(1);
        vTap(pcl->pclGetButton(CMapViewGui::I_CANCEL_MARK));
        EXPECT_FALSE(pcl->clLowMemoryTimer().bIsActive());
        EXPECT_NE(clLog.strText().find("$PVLT,DBG,Clear existing guidelines\n"), std::string::npos);
        EXPECT_NE(clLog.strText().find("$PVLT,DBG,Loaded Guideline = 1\n"), std::string::npos) << clLog.strText();
        EXPECT_TRUE(clRig.rclModel().bHaveGuideline());
        EXPECT_FALSE(clRig.rclModel().bCollectingAnyGuideline());
    });
}

TEST(Buttons, APlusWritesItsSaveLineToStandardOutput)
{
    vExpectInChild([] {
        CScreensRig clRig;
        CMapViewGui* pcl = clRig.pclRealtime();
        vMarkLine(clRig, pcl);
        clRig.vEaseTo(E0 + 2.0, 5);
        // The notification is sent by hand after the moves, with an empty sentence, to give the
        // screen a chance to refresh its buttons; vTap() fails on one that is not visible yet.
        emit GPSNotifier::clGPSNotifier().NewGGA(KSFamily::GPS::SGGA{});
        // The capture redirects the descriptor, not the stdio buffer. Text still waiting in the
        // buffer would be flushed into the capture and break the exact comparison below.
        std::fflush(stdout);
        ::testing::internal::CaptureStdout();
        vTap(pcl->pclGetButton(CMapViewGui::I_A_PLUS));
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "$PVLT,DBG,Save new guideline succeeded 1\n");
    });
}

TEST(Buttons, CircleMarkedStoredAndCancelledBack)
{
    vExpectInChild([] {
        CScreensRig clRig;
        CMapViewGui* pcl = clRig.pclRealtime();
        emit pcl->pclGetPatternMenu()->ChangeGuidancePattern(Guidance::I_PATTERN_CIRCLE);
        vAcceptableGps(clRig);
        CConsoleLog clLog;
        vTap(pcl->pclGetButton(CMapViewGui::I_MARK_A));
        EXPECT_TRUE(clRig.rclModel().bCollectingGuideline(Guidance::I_PATTERN_CIRCLE));
        EXPECT_FALSE(pcl->clLowMemoryTimer().bIsActive()); // only A-B lines are watched
        // Called directly, to show that the method itself refuses a circle with too few points and
        // leaves the marking running.
        pcl->vMarkB(); // not enough points yet: nothing
        EXPECT_TRUE(clRig.rclModel().bCollectingGuideline(Guidance::I_PATTERN_CIRCLE));
        // Round a pivot of 100 m radius, 0.3 m a fix, until the model can define the circle.
        const double x0 = clRig.clLastFix().dEasting - 100.0, y0 = clRig.dNorthing();
        // 0.003 rad on 100 m is 0.3 m a fix. The limit of 1999 fixes is about 6 rad, just short of
        // a full turn, and ends the loop if the model is never satisfied.
        for (int i = 1; i < 2000 && !clRig.rclModel().bHaveEnoughToDefineCircle(); ++i)
            clRig.vFix(x0 + 100.0 * std::cos(i * 0.003), y0 + 100.0 * std::sin(i * 0.003));
        ASSERT_TRUE(clRig.rclModel().bHaveEnoughToDefineCircle());
        emit GPSNotifier::clGPSNotifier().NewGGA(KSFamily::GPS::SGGA{});
        vTap(pcl->pclGetButton(CMapViewGui::I_MARK_B));
        EXPECT_FALSE(clRig.rclModel().bCollectingAnyGuideline());
        EXPECT_TRUE(std::filesystem::exists(CDataController::clGetDataDirectory() + "/guidecircles.gln"));
        clRig.vGga(1);
        vTap(pcl->pclGetButton(CMapViewGui::I_MARK_A));
        clRig.vGga(1);
        vTap(pcl->pclGetButton(CMapViewGui::I_CANCEL_MARK));
        EXPECT_FALSE(clRig.rclModel().bCollectingAnyGuideline());
        EXPECT_EQ(clLog.strText().find("CON"), std::string::npos) << "no CON sentence for a circle";
        // Each message is looked for anywhere in the log; their order is not checked.
        for (const char* pc : {"$PVLT,DBG,Clear existing guidecircles\n", "$PVLT,DBG,Save new guidecircle 1\n",
                               "$PVLT,DBG,Loaded GuideCircle = 1\n"})
            EXPECT_NE(clLog.strText().find(pc), std::string::npos) << pc << clLog.strText();
        EXPECT_TRUE(clRig.rclModel().bHaveGuideline());
    });
}

// Counts the Show and Hide events of the widgets it watches.
class CShowHideCounter : public QObject {
public:
    // Changes of the enabled state count too, so a button switched off and on again is noticed.
    // Returning false passes the event on, and the buttons behave as if unwatched.
    bool eventFilter(QObject*, QEvent* pclEvent) override
    {
        if (pclEvent->type() == QEvent::Show || pclEvent->type() == QEvent::Hide ||
            pclEvent->type() == QEvent::EnabledChange)
            ++m_iEvents;
        return false;
    }
    int m_iEvents = 0;
};

TEST(Buttons, RefreshWithNothingChangedTouchesNoButton)
{
    vExpectInChild([] {
        CScreensRig clRig;
        CMapViewGui* pclRealtime = clRig.pclRealtime();
        vAcceptableGps(clRig);
        CSwmGui* pclSwm = clRig.pclSwm();
        // Lets both screens settle before the counting starts, so that changes from coming up are
        // not counted.
        clRig.vGga(2);
        CShowHideCounter clCounter;
        for (int i = 0; i <= 12; ++i)
            pclRealtime->pclGetButton(i)->installEventFilter(&clCounter);
        pclSwm->pclGetModeButton()->installEventFilter(&clCounter);
        clRig.vGga(5);
        emit clRig.rclModel().DataChanged();
        // Qt sends these events only for a real change of state. A refresh that hid every button
        // and then showed the right ones would count here, although the screen ends up the same.
        EXPECT_EQ(clCounter.m_iEvents, 0);
        vTap(pclRealtime->pclGetButton(CMapViewGui::I_MARK_A)); // a change: the buttons follow
        clRig.vGga(1);
        // Shows that the counter works at all; without it the zero above could come from a filter
        // that sees nothing.
        EXPECT_GT(clCounter.m_iEvents, 0);
    });
}

// ---- low memory ------------------------------------------------------------------------------

bool bNoMemory(std::size_t) { return false; }

std::string strAllLedsWord()
{
    // Packs an all-on pattern with the LED code's own function, so the wanted word follows the
    // wiring order there and is not a number repeated here. The text has the form in which the
    // simulated board answers.
    bool abOn[Orvane::LED::iNumLEDs];
    std::fill(std::begin(abOn), std::end(abOn), true);
    char ac[16];
    std::snprintf(ac, sizeof ac, "0x%X", Orvane::LED::uiLedWord(abOn));
    return ac;
}

TEST(LowMemory, CurvedLineEndsStraightOnceAndTheLightbarFlashes)
{
    // The board root and the simulator are set up before the fork, so the child talks to a running
    // board and the simulator outlives it.
    rclProcessBoardRoot();
    CBoardSim clSim;
    ASSERT_TRUE(clSim.bReady());
    vExpectInChild([] {
        CScreensRig clRig;
        CMapViewGui* pcl = clRig.pclRealtime();
        emit pcl->pclGetPatternMenu()->ChangeGuidancePattern(Guidance::I_PATTERN_CURVE_AB);
        vAcceptableGps(clRig);
        vTap(pcl->pclGetButton(CMapViewGui::I_MARK_A));
        const CPosition clA = clRig.rclModel().clStartOfLine();
        // The track must bend, or a line finished straight from A to B could not be told from the
        // curve.
        clRig.vEaseTo(E0 + 3.0, 20, 0.05); // a bend, 10 s of it
        ASSERT_TRUE(clRig.rclModel().bCollectingGuideline(Guidance::I_PATTERN_CURVE_AB));
        ASSERT_EQ(pclShownPopup(), nullptr);

        CConsoleLog clLog;
        // The probe answers that there is no memory, whatever the size asked for. It is put back
        // right after one check period, so the rest of the case runs with the normal probe.
        MapViewGui::vSetMemoryProbe(&bNoMemory);
        clRig.vAdvanceMs(CMapViewGui::I_CHECK_MS);
        MapViewGui::vSetMemoryProbe(nullptr);
        COrvaneModel& rclModel = clRig.rclModel();
        // The line ends as a straight A-B line, yet the pattern in the model, and in the settings
        // below, stays the curve: the user's choice outlives the emergency finish.
        EXPECT_EQ(rclModel.eCurrentGuidancePattern(), Guidance::I_PATTERN_CURVE_AB);
        EXPECT_FALSE(rclModel.bCollectingAnyGuideline());
        ASSERT_TRUE(rclModel.clGetGuidance().bHaveABLine());
        // Compared exactly, not within a tolerance: A must be the very point marked, and B below
        // the very last fix.
        EXPECT_EQ(rclModel.clStartOfLine().dNorthing, clA.dNorthing);
        EXPECT_EQ(rclModel.clEndOfLine().dEasting, clRig.clLastFix().dEasting); // B where the vehicle is
        EXPECT_NE(clLog.strText().find(MapViewGui::clMakeConSentence(rclModel.clEndOfLine(), "MarkB") + "\r\n"),
                  std::string::npos);
        EXPECT_EQ(OrvaneConfigData::clCfg().eGetGuidancePattern(), Guidance::I_PATTERN_CURVE_AB);

        auto* pclPopup = dynamic_cast<CPopupMessage*>(pclShownPopup());
        ASSERT_NE(pclPopup, nullptr);
        EXPECT_EQ(pclPopup->pclGetFormWidget()->clGetText(),
                  QString("Low memory detected, auto-finishing current AB guideline"));
        // Closed by the test, so that a popup found at the end can only be a new one.
        COverlayManager::pclGetInstance()->vCloseOverlayNow(pclPopup);
        clRig.vGga(1); // the lightbar's next refresh
        EXPECT_EQ(CBoardSim::strCommand("get led.word"), "ok " + strAllLedsWord());
        clRig.vAdvanceMs(3 * CMapViewGui::I_CHECK_MS);
        EXPECT_EQ(pclShownPopup(), nullptr) << "shown once";
        EXPECT_FALSE(pcl->clLowMemoryTimer().bIsActive());
    });
}

// ---- boom view -------------------------------------------------------------------------------

// A boom view of the variant over those widths (the model's boom is their sum) and status, grabbed.
QImage clBoomPicture(const CSwathManager::CSpanWidths& clWidths, uint32_t uiStatus, const QString& clName)
{
    // Set before the view is built, because a new view takes its widths from what the signaller
    // already holds.
    clSignaller().vSetBoomSections(clWidths);
    BoomSectionView::CBoomSectionView clView(nullptr);
    EXPECT_EQ(clView.clGetSectionWidths(), clWidths);
    // Called directly, so the pictures do not depend on the signal; FollowsTheSectionStatus covers
    // the connection.
    clView.vSectionStatusChanged(uiStatus);
    clView.resize(GuiHelpers::clGetScaledSize(0));
    const QImage cl = clView.grab().toImage();
    // The file is for looking at; the checks use the image in memory, and a failed save fails no
    // test.
    cl.save(clPicturesDir() + "/boom-" + clName + ".png", "PNG");
    return cl;
}

bool bIsBackground(const QImage& rcl, int x, int y)
{
    // An exact comparison: the faintest tint of a fading fan counts as painted.
    return rcl.pixelColor(x, y) == BoomSectionView::clBackgroundColour();
}

// The fan from x0, iWidth wide (pixels) sprays: blue inside, and on the row
// 80 % of the way down its painted span ends within a pixel of its edges
// there (taken at the pixels' centres).
void vExpectSprayingFan(const QImage& rcl, int x0, int iWidth, const std::string& strCase)
{
    const int iBoomLine = GuiHelpers::iScaled(60), iDepth = GuiHelpers::iScaled(50);
    const int y = iBoomLine + iDepth * 8 / 10;
    // The fan is a triangle with its tip on the boom line and its full width at iDepth. With 292
    // pixels from 15, the row is 60 + 40 = 100 and the inset 146 * 40.5 / 50 = 118.26, so the
    // edges are 161 -/+ 118.26, or 42.74 and 279.26.
    const double dInset = iWidth / 2.0 * (y + 0.5 - iBoomLine) / iDepth;
    const double dLeft = x0 + iWidth / 2.0 - dInset, dRight = x0 + iWidth / 2.0 + dInset;
    int iFirst = -1, iLast = -1;
    // Looks 4 pixels past both edges to catch a fan painted too wide, yet stops short of the
    // neighbouring fan on this row. With nothing painted iFirst stays -1, far from the edge, and
    // the check fails.
    for (int x = static_cast<int>(dLeft) - 4; x <= static_cast<int>(dRight) + 4; ++x)
        if (!bIsBackground(rcl, x, y)) {
            iLast = x;
            if (iFirst < 0)
                iFirst = x;
        }
    EXPECT_LE(std::abs(iFirst - static_cast<int>(dLeft)), 1) << strCase << ": from " << iFirst << ", edge " << dLeft;
    EXPECT_LE(std::abs(iLast - static_cast<int>(dRight)), 1) << strCase << ": to " << iLast << ", edge " << dRight;
    const QColor cl = rcl.pixelColor(x0 + iWidth / 2, y);
    EXPECT_GT(cl.blue() - cl.red(), 40) << strCase << " blue";
}

// Background everywhere under the boom line, the outline on it.
void vExpectNoFans(const QImage& rcl, const std::string& strCase)
{
    const int s = GuiHelpers::iScaled(1);
    // The rows lie between the boom line at 60 and the fans' lower end at 110, in unscaled pixels.
    // The assertion stops at the first painted pixel, which is enough to fail.
    for (int y : {65, 85, 105})
        for (int x = 12; x < 310; x += 7)
            ASSERT_TRUE(bIsBackground(rcl, x * s, y * s)) << strCase << " at " << x << ", " << y;
    // Without the outline checks a picture left completely empty would pass as one without fans.
    EXPECT_EQ(rcl.pixelColor(100 * s, 60 * s), QColor(Qt::black)) << strCase;
    EXPECT_EQ(rcl.pixelColor(160 * s, 30 * s), QColor(Qt::black)) << strCase << " body top";
}

TEST(BoomView, FansByTheSectionWidths)
{
    vExpectInChild([] {
        CBarsRig clRig;
        const QImage clOne = clBoomPicture({24.0f}, 0x1, "QVga-one");
        EXPECT_EQ(clOne.size(), QSize(320, 180));
        vExpectSprayingFan(clOne, 15, 292, "one section");
        EXPECT_GT(clOne.pixelColor(161, 63).blue() - clOne.pixelColor(161, 63).red(), 150) << "apex";
        // At row 63 the fan is 146 * 3.5 / 50 = 10.2 pixels to either side of its middle, 161, so
        // 14 to the side is already outside.
        EXPECT_TRUE(bIsBackground(clOne, 161 - 14, 63)) << "apex";
        EXPECT_TRUE(bIsBackground(clOne, 161 + 14, 63)) << "apex";

        // The 292 pixels less two gaps of 2 leave 288 for a boom of 24, or 12 a unit: widths 72,
        // 144 and 72, starting at 15, 15 + 72 + 2 = 89 and 89 + 144 + 2 = 235.
        const QImage clThree = clBoomPicture({6.0f, 12.0f, 6.0f}, 0x7, "QVga-three");
        vExpectSprayingFan(clThree, 15, 72, "first of three");
        vExpectSprayingFan(clThree, 89, 144, "second of three");
        vExpectSprayingFan(clThree, 235, 72, "third of three");
    });
}

TEST(BoomView, OffSectionsAreGreyWithTheShorterFade)
{
    vExpectInChild([] {
        CBarsRig clRig;
        // Bit 0 is the first section. 0x5 is binary 101, so the first and third spray and the
        // middle one is off.
        const QImage cl = clBoomPicture({6.0f, 12.0f, 6.0f}, 0x5, "QVga-status5");
        vExpectSprayingFan(cl, 15, 72, "first");
        vExpectSprayingFan(cl, 235, 72, "third");
        const QColor clGrey = cl.pixelColor(161, 70);
        EXPECT_LT(std::abs(clGrey.blue() - clGrey.red()), 40) << "grey, not blue";
        EXPECT_LT(clGrey.red(), 210);
        EXPECT_FALSE(bIsBackground(cl, 161, 83)) << "still fading";
        EXPECT_TRUE(bIsBackground(cl, 161, 87)) << "the fade ends at 85";
        EXPECT_TRUE(bIsBackground(cl, 161, 100));
    });
}

TEST(BoomView, NoFansWithoutSectionsOrWithoutABoomWidth)
{
    vExpectInChild([] {
        CBarsRig clRig;
        vExpectNoFans(clBoomPicture({}, 0x0, "QVga-none"), "no sections");
        // The status says that all three sections spray, so it is the zero sum that keeps the fans
        // away. A section's share of a zero boom cannot be worked out.
        vExpectNoFans(clBoomPicture({0.0f, 0.0f, 0.0f}, 0x7, "QVga-zero-width"), "a boom width of 0");
    });
}

TEST(BoomView, VgaScalesEachNumber)
{
    vExpectInChild([] {
        CBarsRig clRig(GuiHelpers::Vga);
        const QImage cl = clBoomPicture({24.0f}, 0x1, "Vga-one");
        EXPECT_EQ(cl.size(), QSize(640, 360));
        // Twice the QVGA numbers: 15 and 292 become 30 and 584, the middle 322. At row 126 the fan
        // reaches 292 * 6.5 / 100 = 19 pixels to each side, so 26 is outside.
        vExpectSprayingFan(cl, 30, 584, "one section");
        EXPECT_GT(cl.pixelColor(322, 126).blue() - cl.pixelColor(322, 126).red(), 150) << "apex";
        EXPECT_TRUE(bIsBackground(cl, 322 - 26, 126)) << "apex";
        EXPECT_TRUE(bIsBackground(cl, 322 + 26, 126)) << "apex";
    });
}

TEST(BoomView, FollowsTheSectionStatus)
{
    vExpectInChild([] {
        CBarsRig clRig;
        clSignaller().vSetBoomSections({12.0f, 12.0f});
        BoomSectionView::CBoomSectionView clView(clRig.pclScreen());
        clView.setGeometry(QRect(QPoint(0, 60), GuiHelpers::clGetScaledSize(0)));
        clView.show();
        // Sent through the signaller this time, so it is the view's own connection that is tested.
        // 0x2 turns on the second section alone.
        emit clSignaller().SectionStatusChanged(0x2u);
        EXPECT_EQ(clView.uiGetSectionStatus(), 0x2u);
        const QImage cl = clView.grab().toImage();
        // Two equal sections share 292 - 2 pixels, 145 each, from 15 and from 162, so 88 and 234
        // lie at their middles. The grab starts at the view's own corner, so its offset of 60 does
        // not count.
        EXPECT_LT(std::abs(cl.pixelColor(88, 70).blue() - cl.pixelColor(88, 70).red()), 40) << "left off";
        EXPECT_GT(cl.pixelColor(234, 70).blue() - cl.pixelColor(234, 70).red(), 100) << "right on";
    });
}

// ---- stored settings out of the ordinary -----------------------------------------------------

TEST(BadInput, ZoomSetOutOfRangeStaysInsideTheIndicator)
{
    const struct {
        float fStored, fLevel;
        int iIndicator;
    } AST[] = {{1.5f, 1.0f, 0}, {-0.3f, 0.0f, 100}};
    for (const auto& st : AST)
        vExpectInChild([&st] {
            CScreensRig clRig;
            OrvaneConfigData::clCfg().vSetRtpZoom(st.fStored); // the setter takes it
            // The screen must be asked for after the setting is changed: it limits the level as it
            // takes it over, 1.5 to 1.0 and -0.3 to 0.0, and writes the limited value back to the
            // settings.
            CMapViewGui* pcl = clRig.pclRealtime();
            EXPECT_FLOAT_EQ(pcl->pclGetMapView()->pclGetControl()->fGetZoomLevel(), st.fLevel) << st.fStored;
            EXPECT_EQ(pcl->pclGetZoomSlider()->value(), st.iIndicator) << st.fStored;
            EXPECT_FLOAT_EQ(OrvaneConfigData::clCfg().fGetRtpZoom(), st.fLevel) << "stored back";
        });
}

TEST(BadInput, ZoomOutOfRangeInItsFileIsRefused)
{
    rclProcessBoardRoot(); // the two children's
    vExpectInChild([] {
        CScreensRig clRig;
        EXPECT_TRUE(OrvaneConfigData::clCfg().bSave());
    });
    // The stored value's 4 bytes after the 32-byte key: 1.7.
    const std::string strFile = strSettingFile(rclProcessBoardRoot().strRoot(), 111);
    const std::string strStored = strReadFile(strFile);
    // Fatal, because the key is cut out of these bytes next and a file of another length would
    // make a meaningless record.
    ASSERT_EQ(strStored.size(), 36u);
    // The key is kept and only the value replaced, so the file is still found and read and nothing
    // but the range check can refuse it.
    ASSERT_TRUE(bWriteFile(strFile, strRecord(strStored.substr(0, 32), uiBitsOf(1.7f))));
    vExpectInChild([] {
        CScreensRig clRig("--use-qt-mv", GuiHelpers::QVga, false);
        COrvaneConfigData& rclCfg = OrvaneConfigData::clCfg();
        EXPECT_TRUE(rclCfg.bLoad()); // the file is there; its value is not taken
        // Fatal, since the entry is read by index below. The loading as a whole succeeds; a
        // refused value shows up only in this list, and the setting keeps its default of 0.5.
        ASSERT_EQ(rclCfg.rvstGetLoadFaults().size(), 1u);
        EXPECT_EQ(rclCfg.rvstGetLoadFaults()[0].iIndex, 111);
        EXPECT_EQ(rclCfg.rvstGetLoadFaults()[0].eFault, COrvaneConfigData::FAULT_OUT_OF_RANGE);
        EXPECT_FLOAT_EQ(rclCfg.fGetRtpZoom(), 0.5f);
        CMapViewGui* pcl = clRig.pclRealtime();
        EXPECT_EQ(pcl->pclGetZoomSlider()->value(), 50);
        EXPECT_FLOAT_EQ(pcl->pclGetMapView()->pclGetControl()->fGetZoomLevel(), 0.5f);
    });
}

// settingctl's answer to one assignment (its exit status).
int iSettingCtl(const std::string& strAssignment)
{
    // Runs the built tool as a separate process, so it must be there in the build tree before this
    // test can pass.
    const SChildResult st = stRunProgram(strBinaryDir() + "/tools/settingctl/settingctl", {strAssignment});
    return st.iExitStatus;
}

TEST(BadInput, StoredPatternsWithoutActionsOnThisScreen)
{
    rclProcessBoardRoot();
    // The adaptive curve (7) is stored; the headland pattern (5) has no stored
    // value, so settingctl refuses it and the last one stays.
    const struct {
        const char* pcAssignment;
        int iStatus;
    } AST[] = {{"ID_PATTERN=ID_PATTERN_ADAPTIVECURVE", 0}, {"ID_PATTERN=5", 1}};
    // The order of the rows matters: the refused second assignment is expected to leave the
    // pattern that the first one stored.
    for (const auto& st : AST) {
        vExpectInChild([] { CBarsRig clRig; }); // a fresh data directory
        ASSERT_EQ(iSettingCtl(st.pcAssignment), st.iStatus) << st.pcAssignment;
        vExpectInChild([&st] {
            CScreensRig clRig("--use-qt-mv", GuiHelpers::QVga, false);
            (void)OrvaneConfigData::clCfg().bLoad();
            ASSERT_EQ(OrvaneConfigData::clCfg().eGetGuidancePattern(), Guidance::I_PATTERN_ADAPTIVECURVE)
                << st.pcAssignment;
            CMapViewGui* pcl = clRig.pclRealtime();
            EXPECT_EQ(clRig.rclModel().eCurrentGuidancePattern(), Guidance::I_PATTERN_ADAPTIVECURVE);
            vAcceptableGps(clRig);
            EXPECT_EQ(aiShown(*pcl), (std::vector<int>{0, 6, 10, 11, 12}));
            CConsoleLog clLog;
            // None of these actions has a button up for this pattern, so they are called directly.
            // Each must come back without starting a line, starting the timer or writing to the
            // console, and cancel must bear having nothing to cancel.
            pcl->vMarkA();
            clRig.vGga(20);
            pcl->vMarkB();
            pcl->vMoveLine();
            pcl->vCancelMarkGuideline();
            EXPECT_FALSE(clRig.rclModel().bCollectingAnyGuideline());
            EXPECT_FALSE(clRig.rclModel().bHaveGuideline());
            EXPECT_FALSE(pcl->clLowMemoryTimer().bIsActive());
            EXPECT_EQ(clLog.strText(), "");
        });
    }
}

} // namespace
