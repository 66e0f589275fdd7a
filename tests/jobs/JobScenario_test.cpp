// A job from start to stick: the console's main window and view stack with
// the console's view factory; three passes of a three-section boom driven
// through the console model in a bounded field, the map driver (made by the
// realtime view) drawing the coverage from the model's signals; then taps:
// the menu, the job view (it opens on the areas page), the reports tab,
// save-all and Yes, and Home back to the menu. The stick's files are read
// back: the PDF's figures by pdftotext against the job's applied summary in
// the report's own texts, page 2 by pdftoppm, the KML file and the region
// shapefile by ogrinfo against the job's records.
#include "ConsoleViews.h"

#include "console/GuiArbitrator.h"
#include "console/LanguageManager.h"
#include "console/MainWindow.h"
#include "console/MapViewGui.h"
#include "console/ViewSwitcher.h"
#include "jobs/JobAreasGui.h"
#include "jobs/JobGui.h"
#include "jobs/JobReportsGui.h"
#include "jobs/ReportFormat.h"

#include "guikit/HomeButtonsWidget.h"
#include "guikit/OrvanePushButton.h"
#include "guikit/TabbedButtonBarWidget.h"
#include "mapview/MVDriver.h"

#include "JobScreenRig.h"
#include "ProbedModules.h"
#include "ReaderPrograms.h"
#include "StandIns.h"

#include <QLabel>
#include <QStackedWidget>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace JobTest;
using JobReportsGui::CJobReportsGui;
namespace fs = std::filesystem;

constexpr double D_SECTION = 4.0, D_PASS = 200.0, D_SPEED = 3.0, D_RATE = 10.0;
constexpr int I_SECTIONS = 3, I_PASSES = 3;
constexpr int I_OFF = -1; // tag of the legs driven with the sections off

// "Feature Count" of every layer in ogrinfo's summary (-so -al).
std::map<std::string, int> clFeatureCounts(const std::string& strFile)
{
    std::map<std::string, int> cl;
    std::stringstream clLines(TestSupport::strReaderOutput("ogrinfo", {"-ro", "-so", "-al", strFile}));
    std::string strLayer;
    for (std::string strLine; std::getline(clLines, strLine);) {
        if (strLine.rfind("Layer name: ", 0) == 0)
            strLayer = strLine.substr(12);
        else if (strLine.rfind("Feature Count: ", 0) == 0)
            cl[strLayer] = std::stoi(strLine.substr(15));
    }
    return cl;
}

class JobScenario : public CJobScreenRig {
protected:
    // The passes, north, south and north again, joined by turns with the
    // sections off; SWM on while a leg sprays.
    void vDriveJob()
    {
        COrvaneModel& rcl = rclModel();
        {
            CModel::CDeferUpdate clDefer(&rcl, CModel::I_NOTIFY_APPLICATION);
            rcl.vSetMaxSections(I_SECTIONS); // as the section cable reports them
            rcl.vSetHaveBoomControl(true);
            for (int i = 0; i < I_SECTIONS; ++i)
                rcl.vSetSectionWidth(i, D_SECTION);
            rcl.vSetNumSections(I_SECTIONS);
            rcl.vSetSwmMode(CModel::I_SWM_MODE_OFF);
        }
        const double dBoom = D_SECTION * I_SECTIONS;
        TestSupport::CDrivePath clPath(xy(D_FIELD_EAST + dBoom / 2, D_FIELD_NORTH - 10.0), 0.0);
        for (int i = 0; i < I_PASSES; ++i) {
            clPath.vStraight(10.0, I_OFF);
            clPath.vStraight(D_PASS, i);
            clPath.vStraight(10.0, I_OFF);
            if (i + 1 < I_PASSES)
                clPath.vTurn(dBoom / 2, i % 2 == 0 ? TestSupport::D_PI : -TestSupport::D_PI, I_OFF);
        }
        TestSupport::CModelDrive clDrive(rcl, D_RATE, (14 * 3600 + 30 * 60) * 1000);
        int iTag = I_OFF;
        for (TestSupport::CPathWalk clWalk(clPath, D_SPEED, D_RATE); !clWalk.bDone();) {
            const TestSupport::SDrivePose stPose = clWalk.stNext();
            if ((stPose.iTag >= 0) != (iTag >= 0))
                rcl.vSetSwmMode(stPose.iTag >= 0 ? CModel::I_SWM_MODE_ON : CModel::I_SWM_MODE_OFF);
            iTag = stPose.iTag;
            clDrive.vFix(stPose.stPoint);
            vNextPass(); // the map driver's deferred coverage writes
        }
        TimeStuff::stFakeTime = {I_PINNED_TIME, 0};
    }
};

TEST_F(JobScenario, DrivenJobSavedFromTheJobViewReadsBack)
{
    vSetUpVariant(GuiHelpers::Vga);
    COverlayManager::vDestroy(); // the main window puts the overlays on its screen area
    const std::string strStick = TestSupport::rclProcessBoardRoot().strPath("/media/sda1");
    fs::remove_all(strStick);
    fs::create_directories(strStick);

    // The settings view's wizards probe for the modules: on the multiplexer,
    // where no module answers.
    TestSupport::CCanMuxd clMux;
    ASSERT_TRUE(clMux.bReady());
    // The console's views, the realtime view first; the language manager
    // before them, as main makes it (the settings view's culture wizard
    // lists its languages).
    CLanguageManager::vSetFolderForTests(QString::fromStdString(BoardPath::strHostPath("/no-languages")));
    CLanguageManager::vInitialize(qApp);
    // The job's boom in the store: the boom tab's wizards hand the stored
    // widths to the model.
    COrvaneConfigData& rclCfg = OrvaneConfigData::clCfg();
    rclCfg.vSetSwathWidth(static_cast<float>(D_SECTION * I_SECTIONS));
    rclCfg.vSetSwmBoomSections(I_SECTIONS);
    rclCfg.vSetSwmWidthSection1(static_cast<float>(D_SECTION));
    rclCfg.vSetSwmWidthSection2(static_cast<float>(D_SECTION));
    rclCfg.vSetSwmWidthSection3(static_cast<float>(D_SECTION));
    // The culture wizard sets the process's zone from the store.
    rclCfg.vSetTimezone("America/Chicago");
    CConsoleViewFactory clViews;
    IViewFactory::vInstall(&clViews);
    OrvaneConfigData::clCfg().vSetActiveView(OrvaneCommon::RealtimeView);
    auto pclWindow = std::make_unique<CMainWindow>();
    pclWindow->show();
    pclWindow->vReadyToRun();
    // The test hands the fixes to the model itself, and no module answers.
    TestSupport::vHoldGpsLossCheck();
    TestSupport::vHoldModuleProbes();
    CGuiArbitrator* pclStack = pclWindow->pclGetGuiArbitrator();
    ASSERT_EQ(pclStack->eGetCurrentView(), OrvaneCommon::RealtimeView);
    auto* pclJobView = qobject_cast<CJobGui*>(pclStack->pclGetView(OrvaneCommon::JobView));
    ASSERT_NE(pclJobView, nullptr);
    auto* pclRealtime = qobject_cast<MapViewGui::CMapViewGui*>(pclStack->pclGetView(OrvaneCommon::RealtimeView));
    ASSERT_NE(pclRealtime, nullptr);

    vAddBoundary(3 * D_SECTION * I_PASSES, D_PASS);
    vDriveJob();

    CRecordObjectSet* pclSet = rclModel().pclGetRecordObjectSet();
    ASSERT_NE(pclSet, nullptr);
    int iRecords = 0;
    for (auto it = pclSet->begin(0); it != pclSet->end(); ++it)
        if (const auto* pcl = dynamic_cast<const CPolylineRecord*>(*it)) {
            EXPECT_GE(pcl->uiGetCount(), 2u);
            ++iRecords;
        }
    EXPECT_GE(iRecords, I_PASSES);
    const CPolylineRecord::SAppliedSummary st = CPolylineRecord::stGetAppliedSummary(pclSet);
    ASSERT_TRUE(st.bAnyRecorded && st.bTimesValid && st.bHavePosition);
    // Three passes of the boom's width.
    EXPECT_NEAR(st.dTotalArea, I_PASSES * D_PASS * D_SECTION * I_SECTIONS, 0.05 * st.dTotalArea);

    // The menu, the job view on its areas page; the reports tab, save-all, Yes.
    pclRealtime->vShowControls(); // the side bars may have hidden themselves
    vTap(pclRealtime->pclGetButton(MapViewGui::CMapViewGui::I_HOME));
    vTap(pclStack->pclGetViewSwitcher()->pclGetButton(OrvaneCommon::JobView));
    ASSERT_EQ(pclStack->eGetCurrentView(), OrvaneCommon::JobView);
    m_clTime.vAdvanceMs(2000); // the tab's slide
    ASSERT_EQ(pclJobView->pclGetPageStack()->currentIndex(), OrvaneCommon::AreasPage);
    auto* pclBounded = pclJobView->pclGetAreasPage()->findChild<QLabel*>(QStringLiteral("pclBoundedLabel"));
    ASSERT_NE(pclBounded, nullptr);
    EXPECT_EQ(pclBounded->text(), QStringLiteral("Bounded: 0.72 ha"));
    vTap(pclJobView->pclGetButtonBar()->pclGetTabBar()->pclGetButton(OrvaneCommon::ReportsPage));
    m_clTime.vAdvanceMs(2000);
    ASSERT_EQ(pclJobView->pclGetPageStack()->currentIndex(), OrvaneCommon::ReportsPage);
    CJobReportsGui* pclReports = pclJobView->pclGetReportsPage();
    vTap(pclReports->pclGetButtons()->pclGetButton(CJobReportsGui::SaveAllButton));
    EXPECT_EQ(clOverlayTexts(), QStringList{"Save all data to thumb drive?"});
    ASSERT_TRUE(bAnswer(CJobReportsGui::I_YES));
    EXPECT_EQ(clOverlayTexts(), (QStringList{"Saved PDF report to thumb drive.", "Saved Google data to thumb drive.",
                                             "Saved ESRI data to thumb drive."}));
    vCloseOverlays();
    EXPECT_TRUE(pclWindow->pclGetScreenWidget()->grab().save(KitTest::clPicturesDir() +
                                                              QStringLiteral("/scenario-job-view.png")));
    // Home: the menu.
    vTap(pclJobView->pclGetHomeButton());
    EXPECT_EQ(pclStack->eGetCurrentView(), OrvaneCommon::MatrixMenuView);
    pclWindow.reset();
    IViewFactory::vInstall(nullptr);

    const fs::path clDay = fs::path(strStick) / "Reports" / "2025_Dec_16";
    const std::string strPdf = (clDay / "report.pdf").string();
    for (const char* pc : {"report.pdf", "report.kml", "report_region.shp", "report_region.shx", "report_region.dbf",
                           "report_region.prj"})
        EXPECT_TRUE(fs::is_regular_file(clDay / pc)) << pc;

    // The report's figures: the job's summary in the report's texts.
    const QDateTime clStart = ReportFormat::clRecordTime(st.tvFirst), clEnd = ReportFormat::clRecordTime(st.tvLast);
    const std::vector<QString> aclFigures = {
        "Start Date: " + ReportFormat::clDateText(clStart),
        "Start Time: " + ReportFormat::clTimeText(clStart),
        "End Date: " + ReportFormat::clDateText(clEnd),
        "End Time: " + ReportFormat::clTimeText(clEnd),
        "Total Run Time: " + ReportFormat::clDurationText(static_cast<int>(clStart.secsTo(clEnd))),
        "Total App Time: " + ReportFormat::clDurationText(st.iDuration),
        "Latitude: " + QString::number(st.dLatitude, 'g', 6),
        "Longitude: " + QString::number(st.dLongitude, 'g', 6),
        "Implement Width: " + ReportFormat::clLengthText(st.dMaxWidth, false),
        "Area of Field: " + ReportFormat::clAreaText(st.dTotalArea, false),
        "Area/Hr: " + ReportFormat::clAreaRateText(clStart, clEnd, st.dTotalArea, false),
        "Report Created: 12/16/25 at 9:15 AM"};
    const std::vector<std::string> astrPages = TestSupport::astrPdfPages(strPdf);
    ASSERT_EQ(astrPages.size(), 2u);
    for (const QString& cl : aclFigures)
        EXPECT_NE(astrPages[0].find(cl.toStdString()), std::string::npos) << cl.toStdString() << "\n" << astrPages[0];
    EXPECT_NE(astrPages[0].find("Implement Width: 12.00 m"), std::string::npos);

    // Page 2: the coverage, three boom widths across and a pass long. The
    // report and its pages stay with the pictures.
    const std::string strPictures = KitTest::clPicturesDir().toStdString() + "/scenario-report";
    fs::copy_file(strPdf, strPictures + ".pdf", fs::copy_options::overwrite_existing);
    TestSupport::clPdfPagePicture(strPdf, 1, 72, strPictures + "-1.png");
    const QImage clPage = TestSupport::clPdfPagePicture(strPdf, 2, 72, strPictures + "-2.png");
    ASSERT_FALSE(clPage.isNull());
    int x0 = clPage.width(), x1 = -1, y0 = clPage.height(), y1 = -1;
    for (int y = 0; y < clPage.height(); ++y)
        for (int x = 0; x < clPage.width(); ++x)
            if (clPage.pixelColor(x, y).saturation() > 60)
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    ASSERT_GE(x1, x0) << "page 2 is blank";
    const double dAspect = static_cast<double>(x1 - x0 + 1) / (y1 - y0 + 1);
    EXPECT_NEAR(dAspect, (I_PASSES * D_SECTION * I_SECTIONS) / D_PASS, 0.02);

    // The KML file's applied folder and the region layer: a feature per record.
    const std::map<std::string, int> clKml = clFeatureCounts((clDay / "report.kml").string());
    ASSERT_EQ(clKml.count("Applied"), 1u);
    EXPECT_EQ(clKml.at("Applied"), iRecords);
    EXPECT_EQ(clFeatureCounts((clDay / "report_region.shp").string()),
              (std::map<std::string, int>{{"report_region", iRecords}}));
}

} // namespace
