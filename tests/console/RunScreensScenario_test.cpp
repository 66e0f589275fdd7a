// Both run screens on the real components, one forked child per screen
// variant: fixes stored in boardsim's GPS driver on the fake clock, the GPS
// notifier, the console's model, the signaller, the module glue as main makes
// it, the providers on canmuxd and modulesim (a 6-section cable and a
// steering module), the map driver drawing through the software buffer
// ("--use-qt-mv", parsed in the child) and the shell's model status. Two
// passes with an A-B line marked by taps, the section screen's mode button
// held, a GPS loss and the fix after it; pictures of both screens go to
// build/<tree>/pictures/console.
#include "console/BoomSectionView.h"
#include "console/MapView.h"
#include "console/MapViewGui.h"
#include "console/ModelStatus.h"
#include "console/ModuleGlue.h"
#include "console/SwmGui.h"
#include "guikit/HidingButtonBarWidget.h"
#include "guikit/ManualTimeSource.h"
#include "mapview/MVDriver.h"
#include "mapview/MVLayerGuideline.h"
#include "model/DataController.h"
#include "model/SpeedMinima.h"

#include "ConsoleModelRig.h"
#include "DriverRecords.h"
#include "GlueRig.h"
#include "PicturesDir.h"
#include "ScreensRig.h"

#include <sys/time.h>

#include <cmath>
#include <filesystem>

using namespace TestSupport;
using namespace GlueTest;
using namespace ScreensTest;
using MapViewGui::CMapViewGui;
using SwmGui::CSwmGui;
using AStrings = std::vector<std::string>;

namespace {

::testing::Environment* const s_pclStandIns = ::testing::AddGlobalTestEnvironment(new CGlueStandIns(true));

constexpr int I_PERIOD_MS = 125; // GGA and VTG
constexpr double D_SPEED = 3.0;  // m/s
constexpr double D_RADIUS = 6371000.0;

const char* const PC_VARIANTS[] = {"QVga", "HSVga", "Vga", "SVga", "Custom"};

int s_iRecords = 0; // records the GPS notifier handed out
int s_iLosses = 0;

// The feed and the time it has run (ms since its start).
struct SField {
    SField(IRecordSink& rclSink, CManualTimeSource& rclTime)
        : clFeed(rclSink, stStart(), I_PERIOD_MS, I_PERIOD_MS), rclKitTime(rclTime)
    {
    }
    static SDrive stStart()
    {
        SDrive st;
        st.dCourse = 0.0; // north
        st.dSpeed = D_SPEED;
        st.iQuality = 4;
        return st;
    }
    // Stores the records of the next iMs, each handled by the console before
    // the next; the kit's clock moves on with the GGA records.
    void vDrive(int iMs)
    {
        int iGga = clFeed.iGgaStored;
        clFeed.vRun(iMs, [&] {
            const int iWant = clFeed.iGgaStored + clFeed.iVtgStored;
            ASSERT_TRUE(bRunEventsUntil([&] { return s_iRecords >= iWant; })) << "at " << llMs << " ms";
            if (clFeed.iGgaStored != iGga) {
                iGga = clFeed.iGgaStored;
                rclKitTime.vAdvanceMs(I_PERIOD_MS);
            }
        });
        llMs += iMs;
    }
    void vPause(int iMs)
    {
        clFeed.vPause(iMs);
        llMs += iMs;
    }
    // A new course (degrees from north) from the present point on: the
    // drive's start moves so that the position goes on from here.
    void vTurn(double dCourse)
    {
        const KS_SGGA stNow = clFeed.stGGA();
        SDrive& rst = clFeed.rstDrive();
        const double dTravelled = rst.dSpeed * static_cast<double>(llMs) / 1000.0;
        const double c = dCourse * M_PI / 180.0;
        rst.dCourse = dCourse;
        rst.dLatitude = stNow.dLatitude - dTravelled * std::cos(c) / D_RADIUS * 180.0 / M_PI;
        rst.dLongitude = stNow.dLongitude - dTravelled * std::sin(c) /
                                                (D_RADIUS * std::cos(rst.dLatitude * M_PI / 180.0)) * 180.0 / M_PI;
    }

    CRecordFeed clFeed;
    CManualTimeSource& rclKitTime;
    int64_t llMs = 0;
};

bool bIsBlue(const QColor& cl) { return cl.blue() - cl.red() > 60; }

void vSavePicture(QWidget* pclWidget, const std::string& strName)
{
    QCoreApplication::processEvents();
    EXPECT_TRUE(pclWidget->grab().save(QString::fromStdString(clPicturesDir().toStdString() + "/" + strName + ".png"), "PNG"))
        << strName;
}

void vRunVariant(int iVariant)
{
    QApplication& rclApp = rclWidgetApp();
    vParseOptions({"--use-qt-mv"});
    BarsTest::vSetVariant(iVariant);
    const std::string strVariant = PC_VARIANTS[iVariant];
    ASSERT_TRUE(ImageCache::bInitCacheDirectory());
    ASSERT_TRUE(GuiHelpers::bSetApplicationStyleSheet(rclApp));
    QWidget clWindow;
    ASSERT_TRUE(OverlayTest::bShowOverlayScreen(clWindow));
    CManualTimeSource clTime;
    CConsoleModelRig clRig; // the model (with the GPS notifier), current
    CModelStatus clStatus;  // the shell's answers for the kit
    GuiHelpers::vSetModelStatus(&clStatus);
    COrvaneModel& rclModel = clRig.rclModel();
    clSignaller().vSetBoomSections({4.0f, 4.0f, 4.0f, 4.0f, 4.0f, 4.0f});
    vSetAbscSpeedMin(0.66);
    CModuleGlue clGlue;
    clGlue.vCreate();
    ASSERT_TRUE(bProbeModules());
    ASSERT_TRUE(rclModel.bHaveBoomControl());
    using GPSNotifier::CGPSNotifier;
    QObject clCounting;
    QObject::connect(&GPSNotifier::clGPSNotifier(), &CGPSNotifier::NewGGA, &clCounting, [] { ++s_iRecords; });
    QObject::connect(&GPSNotifier::clGPSNotifier(), &CGPSNotifier::NewVTG, &clCounting, [] { ++s_iRecords; });
    QObject::connect(&GPSNotifier::clGPSNotifier(), &CGPSNotifier::LostGGA, &clCounting, [] { ++s_iLosses; });

    CMapViewGui clRealtime(&clWindow);
    CSwmGui clSwm(&clWindow);
    for (QWidget* pcl : {static_cast<QWidget*>(&clRealtime), static_cast<QWidget*>(&clSwm)})
        pcl->setGeometry(QRect(QPoint(0, 0), GuiHelpers::clGetScaledSize(2)));
    clSwm.hide();
    clRealtime.show();
    QCoreApplication::processEvents(); // the screen's first pass

    timeval stNow;
    ::gettimeofday(&stNow, nullptr);
    CFakeClock clClock;
    TimeStuff::stFakeTime = {stNow.tv_sec, 0};
    CControlNodeSink clSink;
    ASSERT_TRUE(clSink.bOpen());
    const size_t uiBeforeZda = CGlueStandIns::s_pclRig->strConsole().size();
    ASSERT_TRUE(clSink.bStoreZDA());
    ASSERT_TRUE(bRunEventsUntil([uiBeforeZda] {
        return CGlueStandIns::s_pclRig->strConsole().find("$PVLT,Sync time using ZDA", uiBeforeZda) != std::string::npos;
    }));
    SField stField(clSink, clTime);
    stField.vDrive(2000);
    ASSERT_TRUE(rclModel.bHaveAcceptableGps());
    rclModel.vSetSwmMode(CModel::I_SWM_MODE_AUTO);

    // Pass 1 northwards, A and B tapped 30 m apart.
    const size_t uiConsoleMark = CGlueStandIns::s_pclRig->strConsole().size();
    COrvanePushButton* pclMarkA = clRealtime.pclGetButton(CMapViewGui::I_MARK_A);
    ASSERT_TRUE(pclMarkA->isVisible());
    QTest::mouseClick(pclMarkA, Qt::LeftButton, Qt::NoModifier, pclMarkA->rect().center());
    const CPosition clA = rclModel.clStartOfLine();
    EXPECT_EQ(clA.dNorthing, rclModel.clGetPosition().dNorthing); // the fix's
    stField.vDrive(10000);
    COrvanePushButton* pclMarkB = clRealtime.pclGetButton(CMapViewGui::I_MARK_B);
    ASSERT_TRUE(pclMarkB->isVisible() && pclMarkB->isEnabled());
    QTest::mouseClick(pclMarkB, Qt::LeftButton, Qt::NoModifier, pclMarkB->rect().center());
    const CPosition clB = rclModel.clEndOfLine();
    EXPECT_EQ(clB.dNorthing, rclModel.clGetPosition().dNorthing);
    EXPECT_NEAR(clB.dNorthing - clA.dNorthing, 30.0, 1.0);
    const std::string strCon = CGlueStandIns::s_pclRig->strConsole().substr(uiConsoleMark);
    const std::string strConA = MapViewGui::clMakeConSentence(clA, "MarkA") + "\r\n";
    const std::string strConB = MapViewGui::clMakeConSentence(clB, "MarkB") + "\r\n";
    EXPECT_NE(strCon.find(strConA), std::string::npos) << strCon;
    EXPECT_NE(strCon.find(strConB), std::string::npos) << strCon;
    EXPECT_LT(strCon.find(strConA), strCon.find(strConB));
    EXPECT_TRUE(std::filesystem::exists(CDataController::clGetDataDirectory() + "/guidelines.gln"));

    // Over to the next pass (12 m east) and back south along it.
    stField.vDrive(3000);
    stField.vTurn(90.0);
    stField.vDrive(4000);
    stField.vTurn(180.0);
    stField.vDrive(12000);
    auto* pclGuides = static_cast<const CMVLayerGuideline*>(
        CMVDriver::pclGetInstance()->FindLayer(CMVLayerGuideline::GetLayerId()));
    ASSERT_NE(pclGuides, nullptr);
    EXPECT_TRUE(bRunEventsUntil([&] { return !pclGuides->GetGroup(0).empty(); }, 3000)) << "the line in the map";
    clRealtime.vShowControls();
    vSavePicture(&clWindow, "realtime-" + strVariant);

    // The section screen: the mode button held turns every section on.
    clRealtime.hide();
    clSwm.show();
    COrvanePushButton* pclMode = clSwm.pclGetModeButton();
    ASSERT_TRUE(pclMode->isVisible() && pclMode->isEnabled());
    CModuleLog clModules;
    QTest::mousePress(pclMode, Qt::LeftButton, Qt::NoModifier, pclMode->rect().center());
    clTime.vAdvanceMs(1000);
    EXPECT_EQ(rclModel.eGetSwmMode(), CModel::I_SWM_MODE_ON);
    stField.vDrive(1000);
    ASSERT_TRUE(clModules.bWaitFor("cable", {"003F"}, 4));
    // The cable reports the sections it applies: the fans follow.
    EXPECT_TRUE(bRunEventsUntil([&] { return rclModel.uiGetCurrentSprayStatus() == 0x3Fu; }));
    stField.vDrive(250);
    EXPECT_EQ(clSwm.pclGetBoomSectionView()->uiGetSectionStatus(), 0x3Fu);
    {
        QCoreApplication::processEvents();
        const QImage clBoom = clSwm.pclGetBoomSectionView()->grab().toImage();
        const int iRoom = GuiHelpers::iScaled(310) - GuiHelpers::iScaled(3) - GuiHelpers::iScaled(10) -
                          GuiHelpers::iScaled(3) - 6 * GuiHelpers::iScaled(2);
        const int iFan = iRoom / 6, y = GuiHelpers::iScaled(60) + GuiHelpers::iScaled(50) / 2;
        int x = GuiHelpers::iScaled(10) + GuiHelpers::iScaled(3) + GuiHelpers::iScaled(2);
        for (int i = 0; i < 6; ++i, x += iFan + GuiHelpers::iScaled(2))
            EXPECT_TRUE(bIsBlue(clBoom.pixelColor(x + iFan / 2, y))) << "fan " << i;
    }
    clSwm.vShowControls();
    vSavePicture(&clWindow, "swm-" + strVariant);
    QTest::mouseRelease(pclMode, Qt::LeftButton, Qt::NoModifier, pclMode->rect().center());
    EXPECT_EQ(rclModel.eGetSwmMode(), CModel::I_SWM_MODE_AUTO);

    // The fixes stop: the loss check finds the GGA stream gone.
    const int iLosses = s_iLosses;
    stField.vPause(2100);
    GPSNotifier::clGPSNotifier().vDoPeriodicActions();
    ASSERT_GT(s_iLosses, iLosses);
    EXPECT_FALSE(pclMode->isEnabled());
    clTime.vAdvanceMs(CHidingButtonBarWidget::I_HIDE_AFTER_MS + 100);
    EXPECT_TRUE(clSwm.pclGetLeftBar()->isHidden());
    stField.vDrive(3 * I_PERIOD_MS);
    EXPECT_TRUE(pclMode->isEnabled());
    EXPECT_FALSE(clSwm.pclGetLeftBar()->isHidden()) << "the bars shown again";
    EXPECT_FALSE(clSwm.pclGetRightBar()->isHidden());
    GuiHelpers::vSetModelStatus(nullptr);
    COverlayManager::vDestroy();
}

} // namespace

TEST(RunScreensScenario, TwoPassesALineAndTheSectionsAtEveryVariant)
{
    for (int iVariant = 0; iVariant < 5; ++iVariant)
        vExpectInChild([iVariant] {
            SCOPED_TRACE(PC_VARIANTS[iVariant]);
            vRunVariant(iVariant);
        });
}
