// The reports page: the dated folders one save after another, save-all's
// files, the entries following the stick, the HTML summary, US units in the
// HTML and the PDF, page 2's coverage picture (pdftoppm), and the saves that
// must not pass for a success: a stick pulled before Yes, every folder of the
// day taken, names a translation spoils, files the writers cannot create,
// no applied data; answers that find their own query's save only.
#include "jobs/JobReportsGui.h"

#include "guikit/DetailDisplayWidget.h"
#include "guikit/HomeButtonsWidget.h"
#include "guikit/OrvanePushButton.h"
#include "guikit/WaitMessage.h"
#include "mapview/MVDriver.h"
#include "mapview/MVLayerApplied.h"
#include "mapview/MVQuadWrite.h"

#include "JobScreenRig.h"
#include "QtApp.h"
#include "ReaderPrograms.h"
#include "TableTranslator.h"
#include "TextFile.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace JobTest;
using JobReportsGui::CJobReportsGui;
using TestSupport::CTableTranslator;
namespace fs = std::filesystem;

// The sorted names in a folder ("" entries for none).
std::vector<std::string> astrNames(const fs::path& clFolder)
{
    // A folder that does not exist gives an empty list here: with the error code passed, the
    // iterator starts at its end instead of throwing. Callers therefore can't tell a missing
    // folder from an empty one.
    std::vector<std::string> astr;
    std::error_code ec;
    for (const fs::directory_entry& cl : fs::directory_iterator(clFolder, ec))
        astr.push_back(cl.path().filename().string());
    // Directory iteration has no set order, so the names are sorted before they are compared with
    // fixed lists.
    std::sort(astr.begin(), astr.end());
    return astr;
}

// Kept in the order astrNames() returns: '.' sorts before '_', so report.kml and report.pdf come
// ahead of the report_region files.
const std::vector<std::string> ASTR_SAVE_ALL = {"report.kml", "report.pdf", "report_region.dbf",
                                                "report_region.prj", "report_region.shp", "report_region.shx"};


// The text of every wait message the overlay manager shows, in order.
class CWaitRecorder : public QObject {
public:
    // A filter on the application object sees the events of every widget in its thread, so wait
    // messages need not be known to the recorder in advance.
    CWaitRecorder() { QCoreApplication::instance()->installEventFilter(this); }
    ~CWaitRecorder() override { QCoreApplication::instance()->removeEventFilter(this); }
    QStringList m_aclShown;

protected:
    bool eventFilter(QObject* pclObject, QEvent* pclEvent) override
    {
        // The text is read at the moment the message is shown, so the record survives even if the
        // message is closed before the save returns.
        if (pclEvent->type() == QEvent::Show)
            if (auto* pcl = qobject_cast<CWaitMessage*>(pclObject))
                m_aclShown.append(pcl->pclGetFormWidget()->clGetText());
        // False lets the event go on to the widget; the recorder only watches.
        return false;
    }
};

// Fixture for the tests below: an empty stick folder and a new page per test, with helpers that
// tap an entry, answer its question and collect the overlay texts.
class ReportsPage : public CJobScreenRig {
protected:
    void SetUp() override
    {
        CJobScreenRig::SetUp();
        // Left-over folders would push the first save on to a numbered name, so the stick starts
        // out empty. It must exist before the page is made, because a page built without a stick
        // has its entries disabled.
        fs::remove_all(strStick());
        fs::create_directories(strStick());
        vMakePage();
    }
    void TearDown() override
    {
        // The page goes before the base class tears down what it stands on, and the pointer is
        // cleared so that nothing deletes it twice.
        delete m_pclPage;
        m_pclPage = nullptr;
        fs::remove_all(strStick());
        CJobScreenRig::TearDown();
    }
    void vMakePage()
    {
        // Also used in mid-test to build a second page. On the first call the pointer is null and
        // the delete does nothing.
        delete m_pclPage;
        m_pclPage = new CJobReportsGui(&m_clWindow);
        m_pclPage->show();
    }

    static std::string strStick() { return TestSupport::rclProcessBoardRoot().strPath("/media/sda1"); }
    // The day's first folder has no suffix, later ones have "-2", "-3" and so on. The date is that
    // of the save, not of the records: the driven strip is dated 4/30/26.
    static fs::path clDay(const std::string& strSuffix = "")
    {
        return fs::path(strStick()) / "Reports" / ("2025_Dec_16" + strSuffix);
    }
    CDetailDisplayWidget* pclEntry(int iId) const { return m_pclPage->pclGetButtons()->pclGetEntry(iId); }

    // The entry's button, then Yes (or No) to its question; the texts of
    // the overlays that follow, the question's own first.
    QStringList clSave(int iId, int iAnswer = 0)
    {
        // The tap only opens the question. Its text is collected before the answer and the results
        // after it, so in the returned list [0] is the question and [1] the first result.
        vTap(m_pclPage->pclGetButtons()->pclGetButton(iId));
        QStringList acl = clOverlayTexts();
        EXPECT_TRUE(bAnswer(iAnswer));
        acl += clOverlayTexts();
        // Messages left open would turn up in the texts of the next save.
        vCloseOverlays();
        return acl;
    }

    CJobReportsGui* m_pclPage = nullptr;
};

// Four saves in a row, each checked for its messages and for the exact files in its folder. A
// later save must leave the earlier folders alone and take the next free number.
TEST_F(ReportsPage, EverySaveMakesAFolderOfItsOwnAndSaveAllPutsEverythingInOne)
{
    vDriveStrip(120.0);
    CWaitRecorder clWaits;
    EXPECT_EQ(clSave(CJobReportsGui::SavePdfButton),
              (QStringList{"Save PDF report to thumb drive?", "Saved PDF report to thumb drive."}));
    EXPECT_EQ(astrNames(clDay()), std::vector<std::string>{"report.pdf"});
    EXPECT_EQ(clSave(CJobReportsGui::SaveKmlButton),
              (QStringList{"Save Google data to thumb drive?", "Saved Google data to thumb drive."}));
    EXPECT_EQ(astrNames(clDay("-2")), std::vector<std::string>{"report.kml"});
    EXPECT_EQ(clSave(CJobReportsGui::SaveAllButton),
              (QStringList{"Save all data to thumb drive?", "Saved PDF report to thumb drive.",
                           "Saved Google data to thumb drive.", "Saved ESRI data to thumb drive."}));
    EXPECT_EQ(astrNames(clDay("-3")), ASTR_SAVE_ALL);
    // Each save ran under its wait message; none is left once the saves end.
    const QString clDoNotRemove = QStringLiteral("\nDo not remove thumb drive.");
    const QString clPdf = "Please wait, saving PDF data to thumb drive." + clDoNotRemove;
    const QString clKml = "Please wait, saving KML data to thumb drive." + clDoNotRemove;
    const QString clShp = "Please wait, saving ESRI data to thumb drive." + clDoNotRemove;
    // Five messages for three saves: one for the PDF, one for the KML file and three for save-all,
    // in the order the files are written. The shapefile save comes after this check and is not
    // counted.
    EXPECT_EQ(clWaits.m_aclShown, (QStringList{clPdf, clKml, clPdf, clKml, clShp}));
    EXPECT_EQ(clSave(CJobReportsGui::SaveShpButton),
              (QStringList{"Save ESRI data to thumb drive?", "Saved ESRI data to thumb drive."}));
    EXPECT_EQ(astrNames(clDay("-4")), (std::vector<std::string>{"report_region.dbf", "report_region.prj",
                                                                 "report_region.shp", "report_region.shx"}));
    // Four folders for four saves: save-all used a single one for its three kinds of file.
    EXPECT_EQ(astrNames(fs::path(strStick()) / "Reports"),
              (std::vector<std::string>{"2025_Dec_16", "2025_Dec_16-2", "2025_Dec_16-3", "2025_Dec_16-4"}));
}

TEST_F(ReportsPage, EntriesFollowTheStick)
{
    for (int iId = 0; iId < 4; ++iId)
        EXPECT_TRUE(pclEntry(iId)->isEnabled()) << iId;
    fs::remove_all(strStick());
    // The page notices the missing stick only while events run, hence the wait. Once entry 0 has
    // changed, the loop below expects the other three to have changed with it, without further
    // events.
    ASSERT_TRUE(TestSupport::bRunEventsUntil([&] { return !pclEntry(0)->isEnabled(); }));
    for (int iId = 0; iId < 4; ++iId)
        EXPECT_FALSE(pclEntry(iId)->isEnabled()) << iId;
    vMakePage(); // built without a stick
    EXPECT_FALSE(pclEntry(3)->isEnabled());
    fs::create_directories(strStick());
    // The new page started with its entries disabled, so this shows that it too watches for a
    // stick that arrives later.
    ASSERT_TRUE(TestSupport::bRunEventsUntil([&] { return pclEntry(3)->isEnabled(); }));
    for (int iId = 0; iId < 4; ++iId)
        EXPECT_TRUE(pclEntry(iId)->isEnabled()) << iId;
}

TEST_F(ReportsPage, JobSummaryHtml)
{
    vDriveStrip(120.0); // from GPS 14:30 on 4/30/26 (9:30 CDT in Chicago), 10 m wide
    // The HTML is built from this summary alone, so the static function can be tested without a
    // save.
    const CPolylineRecord::SAppliedSummary st = CPolylineRecord::stGetAppliedSummary(rclModel().pclGetRecordObjectSet());
    ASSERT_TRUE(st.bAnyRecorded);
    const QString clMetric = CJobReportsGui::clJobSummaryHtml(st, true);
    EXPECT_TRUE(clMetric.startsWith(QStringLiteral(" <b> Job Summary </b> <table>"))) << clMetric.toStdString();
    EXPECT_TRUE(clMetric.endsWith(QStringLiteral(" </table>")));
    EXPECT_EQ(clMetric.count(QStringLiteral("  <tr valign=top><td> ")), 9);
    for (const char* pc : {"<td> Start Date: 4/30/26 </td>", "<td> Start Time: 9:30 AM </td>",
                           "<td> Implement Width: 10.00 m </td>", "<td> Total Run Time: 1 (minutes) </td>"})
        EXPECT_TRUE(clMetric.contains(QLatin1String(pc))) << pc << "\n" << clMetric.toStdString();
    // The strip is 120 m by 10 m, which is 0.12 ha or about 0.297 acres. With one decimal that
    // reads 0.1 ha here and 0.3 ac below; the width of 10 m / 0.3048 reads 32.81 ft.
    EXPECT_TRUE(clMetric.contains(QRegularExpression(QStringLiteral("<td> Applied Area: 0\\.1 \\(ha\\) </td>"))));
    const QString clUS = CJobReportsGui::clJobSummaryHtml(st, false);
    EXPECT_TRUE(clUS.contains(QStringLiteral("<td> Implement Width: 32.81 ft </td>"))) << clUS.toStdString();
    EXPECT_TRUE(clUS.contains(QStringLiteral("<td> Applied Area: 0.3 (ac) </td>"))) << clUS.toStdString();
    EXPECT_TRUE(clUS.contains(QStringLiteral("(ac)/")) || clUS.contains(QStringLiteral("Area/Hr: ")));

    // Nothing recorded: the title and nine rows without values.
    const QString clEmpty = CJobReportsGui::clJobSummaryHtml(CPolylineRecord::SAppliedSummary(), true);
    // Compared as a whole, so the order of the rows and the spacing count too. The two spaces
    // before each closing cell tag are the label's own and the tag's, with an empty value between
    // them.
    EXPECT_EQ(clEmpty, QStringLiteral(" <b> Job Summary </b> <table>"
                                      "  <tr valign=top><td> Start Date:  </td></tr>"
                                      "  <tr valign=top><td> Start Time:  </td></tr>"
                                      "  <tr valign=top><td> End Date:  </td></tr>"
                                      "  <tr valign=top><td> End Time:  </td></tr>"
                                      "  <tr valign=top><td> Total Run Time:  </td></tr>"
                                      "  <tr valign=top><td> Total App Time:  </td></tr>"
                                      "  <tr valign=top><td> Implement Width:  </td></tr>"
                                      "  <tr valign=top><td> Applied Area:  </td></tr>"
                                      "  <tr valign=top><td> Area/Hr:  </td></tr> </table>"));
}

TEST_F(ReportsPage, PdfInUsUnits)
{
    vDriveStrip(120.0);
    // The page was built in SetUp, before this change, so the save has to look up the units when
    // it runs.
    OrvaneConfigData::clCfg().vSetMetric(false);
    EXPECT_EQ(clSave(CJobReportsGui::SavePdfButton)[1], QStringLiteral("Saved PDF report to thumb drive."));
    const std::vector<std::string> astrPages = TestSupport::astrPdfPages((clDay() / "report.pdf").string());
    ASSERT_EQ(astrPages.size(), 2u);
    EXPECT_NE(astrPages[0].find("Implement Width: 32.81 ft"), std::string::npos) << astrPages[0];
    // The PDF calls this figure "Area of Field", where the HTML summary says "Applied Area"; the
    // value is the same.
    EXPECT_NE(astrPages[0].find("Area of Field: 0.3 (ac)"), std::string::npos) << astrPages[0];
}

TEST_F(ReportsPage, PageTwoHoldsTheCoverageCentredWithItsAspect)
{
    // A 300 x 100 m coverage alone in the map's scene: 3:1.
    CMVDriver* pclDriver = CMVDriver::pclGetInstance();
    // With the records cleared, the quad written below is the only coverage in the scene and its
    // proportions are known exactly.
    rclModel().vClearAppliedData();
    CMVLayerApplied* pclApplied = pclDriver->pclGetAppliedLayer();
    ASSERT_NE(pclApplied, nullptr);
    // Four corners as x, y pairs: (0, 0), (300, 0), (300, 100), (0, 100). The quad goes straight
    // into the layer's trees, past the model, so there is coverage on the map but no record behind
    // it.
    CMVQuadWrite(pclApplied->GetPrimaryTree(), pclApplied->GetSecondaryTree())
        .SetQuad(0.0f, 0.0f, 300.0f, 0.0f, 300.0f, 100.0f, 0.0f, 100.0f);
    // The paper size is set so that the page's dimensions don't depend on the stored setting.
    OrvaneConfigData::clCfg().vSetPaperSizePDF(OrvaneReports::A4);
    EXPECT_EQ(clSave(CJobReportsGui::SavePdfButton)[1], QStringLiteral("Saved PDF report to thumb drive."));
    const std::string strPdf = (clDay() / "report.pdf").string();
    EXPECT_EQ(TestSupport::clPdfInfo(strPdf).at("Page size"), "595 x 842 pts (A4)");

    const QString clPictures = KitTest::clPicturesDir() + QLatin1Char('/');
    // At 72 dpi one pixel is one PDF point, so the measurements below need no scaling. Page 1 is
    // only rendered for its picture file; nothing is measured on it.
    TestSupport::clPdfPagePicture(strPdf, 1, 72, (clPictures + QStringLiteral("report-coverage-1.png")).toStdString());
    const QImage cl =
        TestSupport::clPdfPagePicture(strPdf, 2, 72, (clPictures + QStringLiteral("report-coverage-2.png")).toStdString());
    ASSERT_FALSE(cl.isNull());
    // The frame: the dark rows and columns through the page's middle, its
    // bottom found in a column clear of the footer.
    auto bDark = [&](int x, int y) { return qGray(cl.pixel(x, y)) < 100; };
    // On a page 595 pixels wide this is column 416, right of the middle.
    const int iColumn = cl.width() * 7 / 10;
    int iLeft = 0, iRight = cl.width() - 1, iTop = 0;
    while (iLeft < cl.width() / 2 && !bDark(iLeft, cl.height() / 3))
        ++iLeft;
    while (iRight > cl.width() / 2 && !bDark(iRight, cl.height() / 3))
        --iRight;
    while (iTop < cl.height() / 2 && !bDark(iColumn, iTop))
        ++iTop;
    int iBottom = cl.height() - 1;
    while (iBottom > cl.height() / 2 && !bDark(iColumn, iBottom))
        --iBottom;
    // Each search stops at the page's middle if it meets no dark pixel. Without side lines both
    // would end on the same column, 297 on a page 595 wide, and the test stops here.
    ASSERT_LT(iLeft, iRight);
    // The picture: every pixel of the coverage's colour (neither white nor grey).
    int x0 = cl.width(), x1 = -1, y0 = cl.height(), y1 = -1;
    // Three pixels are left out along each side so that the frame's own line is not taken for
    // coverage.
    for (int y = iTop + 3; y < iBottom - 3; ++y)
        for (int x = iLeft + 3; x < iRight - 3; ++x) {
            const QColor c = cl.pixelColor(x, y);
            if (c.saturation() > 60) {
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        }
    ASSERT_GE(x1, x0) << "page 2 is blank";
    // Points per millimetre, about 2.83; the two margins of 1 mm together take about 5.7 pixels
    // off the frame's width.
    const double dMm = 72.0 / 25.4;
    const double dFrameWidth = iRight - iLeft, dFrameMiddleX = (iLeft + iRight) / 2.0;
    // First and last pixel both belong to the picture, hence the + 1.
    const double dPictureWidth = x1 - x0 + 1, dPictureHeight = y1 - y0 + 1;
    // Wider than high: it fills the width less 1 mm each side.
    EXPECT_NEAR(dPictureWidth, dFrameWidth - 2 * dMm, 2.5);
    EXPECT_NEAR(dPictureWidth / dPictureHeight, 3.0, 0.1);
    EXPECT_NEAR((x0 + x1) / 2.0, dFrameMiddleX, 1.5);
    EXPECT_NEAR((y0 + y1) / 2.0, (iTop + iBottom) / 2.0, 1.5);
}

TEST_F(ReportsPage, StickPulledBeforeYesMakesNothing)
{
    // The steps of clSave() are done singly here, because the stick has to vanish between the
    // question and the Yes.
    vTap(m_pclPage->pclGetButtons()->pclGetButton(CJobReportsGui::SaveAllButton));
    fs::remove_all(strStick());
    ASSERT_TRUE(bAnswer(0));
    // There is no applied data either, yet the last message is a failure and not "No applied data
    // to save.": the missing stick is found first.
    EXPECT_EQ(clOverlayTexts(),
              (QStringList{"Error occured while saving PDF report to thumb drive.",
                           "Failed to save Google data to thumb drive.", "Failed to save ESRI data to thumb drive."}));
    // The save must not recreate the mount folder. The parent's existence shows that only the
    // stick is gone, so creating it would have been possible.
    EXPECT_FALSE(fs::exists(strStick()));
    EXPECT_TRUE(fs::exists(fs::path(strStick()).parent_path()));
}

TEST_F(ReportsPage, EveryFolderOfTheDayTakenIsRefused)
{
    vDriveStrip(60.0);
    // Any entry takes its name: the numbers between the first and the last
    // folder are empty files, cheaper to make and remove than 9998 folders.
    fs::create_directories(clDay());
    // Numbers 2 to 9998, each file created and closed at once by a temporary stream.
    for (int n = 2; n < 9999; ++n)
        std::ofstream(clDay("-" + std::to_string(n)));
    // The last number is a real, empty folder, so the check below can show that a refused save
    // does not write into it.
    fs::create_directory(clDay("-9999"));
    EXPECT_EQ(clSave(CJobReportsGui::SavePdfButton)[1],
              QStringLiteral("Error occured while saving PDF report to thumb drive."));
    EXPECT_EQ(clSave(CJobReportsGui::SaveShpButton)[1], QStringLiteral("Failed to save ESRI data to thumb drive."));
    EXPECT_TRUE(astrNames(clDay("-9999")).empty());
    // The plain name, 9997 files and the last folder make 9999 entries; neither save added one.
    EXPECT_EQ(astrNames(fs::path(strStick()) / "Reports").size(), 9999u);
}

TEST_F(ReportsPage, TranslatedNamesTheFolderRefusesFallBackToEnglish)
{
    vDriveStrip(60.0);
    {
        // The first three translations can't serve as names within the folder: two contain a slash
        // and one is "..". "Applied" is only text inside the KML file, so its translation is kept.
        CTableTranslator clSpoiling({{"Reports", QStringLiteral("../up")},
                                     {"report%1", QStringLiteral("a/b%1")},
                                     {"report", QStringLiteral("..")},
                                     {"Applied", QStringLiteral("Bearbeitete Fläche")}},
                                    "QObject");
        QCoreApplication::installTranslator(&clSpoiling);
        clSave(CJobReportsGui::SaveAllButton);
        QCoreApplication::removeTranslator(&clSpoiling);
    }
    // The folder and all six files have their English names, although the translator was installed
    // during the save.
    EXPECT_EQ(astrNames(clDay()), ASTR_SAVE_ALL);
    EXPECT_EQ(astrNames(fs::path(strStick())), std::vector<std::string>{"Reports"});
    // The folder name goes into the KML as UTF-8.
    EXPECT_NE(TestSupport::strReadFile((clDay() / "report.kml").string()).find("<name>Bearbeitete Fläche</name>"),
              std::string::npos);

    // Usable translations are taken over. The folders are numbered within "Berichte", which is
    // new, so the day's folder has no suffix although "Reports" already holds one.
    CTableTranslator clGerman({{"Reports", QStringLiteral("Berichte")}, {"report%1", QStringLiteral("bericht%1")},
                               {"report", QStringLiteral("bericht")}},
                              "QObject");
    QCoreApplication::installTranslator(&clGerman);
    clSave(CJobReportsGui::SaveAllButton);
    QCoreApplication::removeTranslator(&clGerman);
    EXPECT_EQ(astrNames(fs::path(strStick()) / "Berichte" / "2025_Dec_16"),
              (std::vector<std::string>{"bericht.kml", "bericht.pdf", "bericht_region.dbf", "bericht_region.prj",
                                        "bericht_region.shp", "bericht_region.shx"}));
}

TEST_F(ReportsPage, WritersThatCannotCreateTheirFilesAreReported)
{
    vDriveStrip(60.0);
    // A translation that gives the PDF and the KML file one name (it lacks
    // "%1", Qt warns): the KML file finds it taken. A layer base name that
    // is valid alone but too long with the layer's suffix: the shapefile
    // writer cannot create its files.
    CTableTranslator clClash({{"report%1", QStringLiteral("bericht")}, {"report", QString(250, QLatin1Char('r'))}},
                             "QObject");
    QCoreApplication::installTranslator(&clClash);
    // The PDF is written first and gets the name "bericht"; the KML file comes second and must not
    // overwrite it. For the shapefiles, 250 characters plus "_region.shp" make 261, over the usual
    // limit of 255 for a file name.
    const QStringList acl = clSave(CJobReportsGui::SaveAllButton);
    QCoreApplication::removeTranslator(&clClash);
    EXPECT_EQ(acl, (QStringList{"Save all data to thumb drive?", "Saved PDF report to thumb drive.",
                                "Failed to save Google data to thumb drive.", "Failed to save ESRI data to thumb drive."}));
    // Neither failed writer left a partial file behind.
    EXPECT_EQ(astrNames(clDay()), std::vector<std::string>{"bericht"});
}

TEST_F(ReportsPage, WithoutAppliedDataTheShapefilesSayNothingWasSaved)
{
    // This save writes no shapefile but still uses up the day's first folder name, which is why
    // the save-all below is looked for in "-2".
    EXPECT_EQ(clSave(CJobReportsGui::SaveShpButton),
              (QStringList{"Save ESRI data to thumb drive?", "No applied data to save."}));
    // The PDF still has both pages, the KML file an empty document.
    EXPECT_EQ(clSave(CJobReportsGui::SaveAllButton),
              (QStringList{"Save all data to thumb drive?", "Saved PDF report to thumb drive.",
                           "Saved Google data to thumb drive.", "No applied data to save."}));
    EXPECT_EQ(TestSupport::clPdfInfo((clDay("-2") / "report.pdf").string()).at("Pages"), "2");
    const std::string strKml = TestSupport::strReadFile((clDay("-2") / "report.kml").string());
    EXPECT_NE(strKml.find("<Document"), std::string::npos);
    // An empty document is a valid result for the KML file: the Document element is there, without
    // a single Placemark.
    EXPECT_EQ(strKml.find("<Placemark"), std::string::npos);
}

TEST_F(ReportsPage, EachAnswerSavesItsOwnQuerysDataOnly)
{
    vDriveStrip(60.0);
    // Both questions are open at once, neither answered, so the page has two pending saves and
    // must match each answer to its own.
    vTap(m_pclPage->pclGetButtons()->pclGetButton(CJobReportsGui::SavePdfButton));
    vTap(m_pclPage->pclGetButtons()->pclGetButton(CJobReportsGui::SaveKmlButton));
    EXPECT_EQ(clOverlayTexts(), (QStringList{"Save PDF report to thumb drive?", "Save Google data to thumb drive?"}));
    // The first Yes goes to the PDF's question. The KML question stays open, and no KML file may
    // appear yet.
    ASSERT_TRUE(bAnswer(0));
    EXPECT_EQ(astrNames(clDay()), std::vector<std::string>{"report.pdf"});
    EXPECT_EQ(clOverlayTexts(), (QStringList{"Save Google data to thumb drive?", "Saved PDF report to thumb drive."}));
    ASSERT_TRUE(bAnswer(0));
    EXPECT_EQ(astrNames(clDay("-2")), std::vector<std::string>{"report.kml"});
    vCloseOverlays();

    // No only ends the question; a Yes without a save does nothing and says so.
    EXPECT_EQ(clSave(CJobReportsGui::SaveAllButton, 1), QStringList{"Save all data to thumb drive?"});
    // Starts before the call below so that it catches the message the call writes.
    TestSupport::CConsoleLog clLog;
    ASSERT_TRUE(
        QMetaObject::invokeMethod(m_pclPage, "vResponseButtonClicked", Q_ARG(CPopupQuery*, nullptr), Q_ARG(int, 0)));
    EXPECT_TRUE(clOverlayTexts().isEmpty());
    EXPECT_NE(clLog.strText().find("a Yes without a pending save changes nothing"), std::string::npos);
    // Still the two folders from the answered questions: neither the No nor the stray Yes made a
    // third.
    EXPECT_EQ(astrNames(fs::path(strStick()) / "Reports"), (std::vector<std::string>{"2025_Dec_16", "2025_Dec_16-2"}));
}

} // namespace
