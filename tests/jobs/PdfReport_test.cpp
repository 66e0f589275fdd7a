// The PDF report and its table. The table is drawn into images and probed
// by pixel; the report is written once per paper size (a filled-in job with
// a page-2 painter) plus once bare (nothing set, no painter, no company),
// then read back by poppler: pdfinfo for pages, sizes and creator, pdftotext
// for every text, pdftoppm and word boxes for the layout.
#include "jobs/PDFReport.h"
#include "jobs/PDFReportTable.h"

#include "core/TimeStuff.h"

#include "FakeClock.h"
#include "ReaderPrograms.h"
#include "KitTestApp.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using OrvaneReports::CPDFReport;
using OrvaneReports::CPDFReportTable;
using KitTest::clPicturesDir;

// ---------------------------------------------------------------- the table

bool bDark(const QImage& cl, int x, int y)
{
    return qGray(cl.pixel(x, y)) < 128;
}

// The table drawn with a 1-pixel black pen, no brush, into (0, 0, w, h).
QImage clDrawTable(const CPDFReportTable& rclTable, int w, int h, double dInset = 2.0)
{
    QImage cl(w + 1, h + 1, QImage::Format_RGB32);
    cl.fill(Qt::white);
    QPainter clPainter(&cl);
    clPainter.setPen(QPen(Qt::black, 1.0));
    clPainter.setBrush(Qt::NoBrush);
    QFont clFont = clPainter.font();
    clFont.setPixelSize(12);
    clPainter.setFont(clFont);
    rclTable.vDraw(&clPainter, dInset, QRectF(0, 0, w, h));
    return cl;
}

// x of every column with a vertical border along row y (runs of dark pixels
// down the whole height).
std::vector<int> aiVerticalBorders(const QImage& cl, int iTop, int iBottom)
{
    std::vector<int> ai;
    for (int x = 0; x < cl.width(); ++x) {
        bool bAll = true;
        for (int y = iTop; y <= iBottom && bAll; ++y)
            bAll = bDark(cl, x, y);
        if (bAll)
            ai.push_back(x);
    }
    return ai;
}

TEST(PdfReportTable, OneByOneFillsItsRectangle)
{
    CPDFReportTable clTable(1, 1);
    clTable.vSetText(0, 0, QStringLiteral("Customer"));
    const QImage cl = clDrawTable(clTable, 200, 40);
    cl.save(clPicturesDir() + QStringLiteral("/table-1x1.png"));
    EXPECT_EQ(aiVerticalBorders(cl, 2, 38), (std::vector<int>{0, 200}));
    for (int x = 0; x <= 200; x += 50) {
        EXPECT_TRUE(bDark(cl, x, 0)) << x;
        EXPECT_TRUE(bDark(cl, x, 40)) << x;
    }
    // The text: left, after the inset, centred in height.
    int iDark = 0;
    for (int x = 3; x < 80; ++x)
        iDark += bDark(cl, x, 20) || bDark(cl, x, 19) || bDark(cl, x, 21);
    EXPECT_GT(iDark, 5);
    EXPECT_FALSE(bDark(cl, 150, 20));
}

TEST(PdfReportTable, WidthRatiosGiveTheColumnsTheirShares)
{
    CPDFReportTable clTable(2, 6);
    const double ad[] = {2.04, 1.76, 1, 1, 1, 1};
    for (int c = 0; c < 6; ++c)
        clTable.vSetWidthRatio(c, ad[c]);
    // 780 pixels: 2.04 / 7.8 is 204, 1 / 7.8 is 100.
    const QImage cl = clDrawTable(clTable, 780, 60);
    EXPECT_EQ(aiVerticalBorders(cl, 2, 58), (std::vector<int>{0, 204, 380, 480, 580, 680, 780}));
    // Equal rows: the border between them at half the height.
    for (int x : {100, 300, 700})
        EXPECT_TRUE(bDark(cl, x, 30)) << x;
}

TEST(PdfReportTable, ResizeKeepsWhatRemains)
{
    CPDFReportTable clTable(1, 6);
    const double ad[] = {2.04, 1.76, 1.5, 1.25, 1.1, 0.5};
    for (int c = 0; c < 6; ++c) {
        clTable.vSetWidthRatio(c, ad[c]);
        clTable.vSetText(0, c, QStringLiteral("h%1").arg(c));
    }
    clTable.vSetHeightRatio(0, 2.0);

    clTable.vResize(5, 6);
    ASSERT_EQ(clTable.iRows(), 5);
    ASSERT_EQ(clTable.iColumns(), 6);
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(clTable.dWidthRatio(c), ad[c]);
        EXPECT_EQ(clTable.clText(0, c), QStringLiteral("h%1").arg(c));
        for (int r = 1; r < 5; ++r)
            EXPECT_TRUE(clTable.clText(r, c).isEmpty());
    }
    EXPECT_EQ(clTable.dHeightRatio(0), 2.0);
    for (int r = 1; r < 5; ++r)
        EXPECT_EQ(clTable.dHeightRatio(r), 1.0);

    // Fewer columns drop theirs; growing back gives 1.0 and empty texts.
    clTable.vResize(5, 3);
    clTable.vResize(5, 6);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(clTable.dWidthRatio(c), ad[c]);
        EXPECT_EQ(clTable.clText(0, c), QStringLiteral("h%1").arg(c));
    }
    for (int c = 3; c < 6; ++c) {
        EXPECT_EQ(clTable.dWidthRatio(c), 1.0);
        EXPECT_TRUE(clTable.clText(0, c).isEmpty());
    }
}

TEST(PdfReportTable, LongTextIsCutAtItsCell)
{
    CPDFReportTable clTable(1, 2);
    clTable.vSetText(0, 0, QString(60, QLatin1Char('W')));
    const QImage cl = clDrawTable(clTable, 200, 30);
    cl.save(clPicturesDir() + QStringLiteral("/table-cut.png"));
    // The first cell is full of text up to its border at 100; the second,
    // empty, holds nothing between its borders.
    int iDarkFirst = 0;
    for (int x = 80; x < 99; ++x)
        for (int y = 2; y < 29; ++y)
            iDarkFirst += bDark(cl, x, y);
    EXPECT_GT(iDarkFirst, 20);
    for (int x = 102; x < 199; ++x)
        for (int y = 2; y < 29; ++y)
            ASSERT_FALSE(bDark(cl, x, y)) << x << "," << y;
}

// ---------------------------------------------------------------- the report

constexpr double D_MM_PER_INCH = 25.4;

// Page 2: a grey block over the rectangle less the margin, and what it was given.
class CBlockPainter : public OrvaneReports::IPDFReportPainter {
public:
    void vPaint(QPainter* pclPainter, const QRectF& clRect, double dMargin) override
    {
        m_clRect = clRect;
        m_dMargin = dMargin;
        pclPainter->fillRect(clRect.adjusted(dMargin, dMargin, -dMargin, -dMargin), QColor(90, 90, 90));
        ++m_iCalls;
    }
    QRectF m_clRect;
    double m_dMargin = 0.0;
    int m_iCalls = 0;
};

struct SWritten {
    std::string strFile; // this program's own while it runs (CTest runs the tests in parallel)
    std::string strKept; // under the pictures, from the suite's end
    bool bResult = false;
    std::map<std::string, std::string> clInfo;
    std::vector<std::string> astrPages;
};

// The texts of a row of pdftotext -layout: every run of blanks as one.
std::string strSquashed(const std::string& str)
{
    return QString::fromStdString(str).replace(QRegularExpression(QStringLiteral("[ ]+")), QStringLiteral(" "))
        .toStdString();
}

class PdfReportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ::setenv("TZ", "America/Chicago", 1);
        ::tzset();
        ::setenv("LANG", "C", 1);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        s_pclClock = new TestSupport::CFakeClock;
        // 2025-12-16 09:15 in Chicago.
        TimeStuff::stFakeTime = {1765898100, 0};

        for (bool bLetter : {false, true}) {
            CPDFReport clReport(false);
            vFill(clReport);
            clReport.vSetAppliedPainter(&s_aclPainters[bLetter]);
            s_astSet[bLetter] = stWrite(clReport, bLetter ? "report-set-Letter" : "report-set-A4", bLetter);
        }
        CPDFReport clBare(false);
        clBare.vSetApplicationTime(0);
        s_stBare = stWrite(clBare, "report-bare-A4", false);
    }
    static void TearDownTestSuite()
    {
        for (const SWritten* pst : {&s_astSet[0], &s_astSet[1], &s_stBare})
            std::rename(pst->strFile.c_str(), pst->strKept.c_str());
        delete s_pclClock;
        s_pclClock = nullptr;
        QLocale::setDefault(QLocale::c());
    }

    // A job recorded from GPS 14:30 to 16:00 on 2025-12-16 (day 350).
    static void vFill(CPDFReport& rclReport)
    {
        rclReport.vSetMakerInfo(QStringLiteral("Sowvan"), QStringLiteral("www.sowvan.com"),
                                QStringLiteral(":/logo.png"));
        rclReport.vSetFooterText(QStringLiteral("Tessary Small v2.10"));
        rclReport.vSetTimes(TimeStuff::stFromYYDDDHMS(25350, 143000.0f), TimeStuff::stFromYYDDDHMS(25350, 160000.0f));
        rclReport.vSetAreaApplied(123456.0);
        rclReport.vSetImplementWidth(18.288);
        rclReport.vSetLocation(50.123456, 8.51234567);
        rclReport.vSetApplicationTime(3000);
    }

    static SWritten stWrite(CPDFReport& rclReport, const std::string& strName, bool bLetter)
    {
        SWritten st;
        const std::string strBase = (clPicturesDir() + QLatin1Char('/')).toStdString() + strName;
        st.strFile = strBase + "-" + std::to_string(::getpid()) + ".pdf";
        st.strKept = strBase + ".pdf";
        QFile::remove(QString::fromStdString(st.strFile));
        st.bResult = rclReport.bGenerate(QString::fromStdString(st.strFile), bLetter);
        st.clInfo = TestSupport::clPdfInfo(st.strFile);
        st.astrPages = TestSupport::astrPdfPages(st.strFile);
        return st;
    }

    static inline TestSupport::CFakeClock* s_pclClock = nullptr;
    static inline CBlockPainter s_aclPainters[2];
    static inline SWritten s_astSet[2]; // A4, Letter
    static inline SWritten s_stBare;
};

TEST_F(PdfReportTest, PagesSizesAndCreator)
{
    for (const SWritten* pst : {&s_astSet[0], &s_astSet[1], &s_stBare}) {
        SCOPED_TRACE(pst->strFile);
        EXPECT_TRUE(pst->bResult);
        EXPECT_EQ(pst->clInfo.at("Pages"), pst == &s_stBare ? "1" : "2");
    }
    // Qt 5 writes the page box in whole points.
    EXPECT_EQ(s_astSet[0].clInfo.at("Page size"), "595 x 842 pts (A4)");
    EXPECT_EQ(s_stBare.clInfo.at("Page size"), "595 x 842 pts (A4)");
    EXPECT_EQ(s_astSet[1].clInfo.at("Page size"), "612 x 792 pts (letter)");
    EXPECT_EQ(s_astSet[0].clInfo.at("Creator"), "Sowvan");
    EXPECT_EQ(s_stBare.clInfo.at("Creator"), "");
}

TEST_F(PdfReportTest, EverySectionsLabelsAndTheJobsValues)
{
    const std::vector<std::string> astrLabels = {
        "Application", "Report", "Job ID:", "Report Created: 12/16/25 at 9:15 AM", "Customer", "Applicator",
        "Supervisor", "Application Statistics", "Product Name", "EPA Reg#", "Target Rate", "Area Applied",
        "Total Amount", "Acc. Distance", "Weather", "Crop", "Soil Conditions", "Wind Speed:", "Wind Dir:",
        "Temp/Humidity:", "Sky:", "Name:", "Growth:", "Moisture:", "Texture:", "Tillage:", "Condition:",
        "Additional Notes", "Num. Products:",
    };
    // Recorded at GPS 14:30 and 16:00: 8:30 and 10:00 in Chicago.
    const std::vector<std::string> astrValues = {
        "Start Date: 12/16/25", "Start Time: 8:30 AM", "End Date: 12/16/25", "End Time: 10:00 AM",
        "Total Run Time: 1.5 (hours)", "Total App Time: 0.8 (hours)", "Latitude: 50.1235", "Longitude: 8.51235",
        "Implement Width: 18.29 m", "Area of Field: 12.3 (ha)", "Area/Hr: 8.23 (ha)",
    };
    for (const SWritten& st : s_astSet) {
        SCOPED_TRACE(st.strFile);
        ASSERT_EQ(st.astrPages.size(), 2u);
        const std::string strPage1 = strSquashed(st.astrPages[0]);
        for (const std::string& str : astrLabels)
            EXPECT_NE(strPage1.find(str), std::string::npos) << str;
        for (const std::string& str : astrValues)
            EXPECT_NE(strPage1.find(str), std::string::npos) << str;
        for (int iPage = 0; iPage < 2; ++iPage) {
            const std::string strPage = strSquashed(st.astrPages[iPage]);
            const std::string strFooter = "www.sowvan.com Tessary Small v2.10 " + std::to_string(iPage + 1);
            EXPECT_NE(strPage.find(strFooter), std::string::npos) << iPage << ":\n" << strPage;
        }
    }
}

TEST_F(PdfReportTest, UnsetValuesLeaveTheLabelsAlone)
{
    ASSERT_EQ(s_stBare.astrPages.size(), 1u);
    const std::string str = strSquashed(s_stBare.astrPages[0]);
    // Each label is followed by the next cell's label, not by a value.
    for (const char* pc : {"Start Date: Total Run Time: Implement Width:", "Start Time: Total App Time: 0 (minutes) Area of Field:",
                           "End Date: Latitude: Area/Hr:", "End Time: Longitude: Num. Products:"})
        EXPECT_NE(str.find(pc), std::string::npos) << pc << "\n" << str;
    // No web address, footer text or creator: the page number alone.
    EXPECT_EQ(str.find("www."), std::string::npos);
    EXPECT_EQ(str.find("Tessary"), std::string::npos);
}

TEST_F(PdfReportTest, PageTwoGetsTheContentRectangleAndAMillimetre)
{
    for (const CBlockPainter& rcl : s_aclPainters) {
        EXPECT_EQ(rcl.m_iCalls, 1);
        EXPECT_NEAR(rcl.m_dMargin, 1200.0 / D_MM_PER_INCH, 0.5); // high resolution: 1200 dpi
        EXPECT_EQ(rcl.m_clRect.topLeft(), QPointF(0, 0));
    }
    // The paper's difference, all of it in the content: A4 is 210 mm by
    // 297, Letter 215.9 by 279.4 (Qt 5: whole points).
    const QRectF clA4 = s_aclPainters[0].m_clRect, clLetter = s_aclPainters[1].m_clRect;
    EXPECT_NEAR(clLetter.width() - clA4.width(), (612 - 595) * 1200.0 / 72, 2.0);
    EXPECT_NEAR(clLetter.height() - clA4.height(), (792 - 842) * 1200.0 / 72, 2.0);
}

// y of the dark rows crossing column x between y0 and y1 (each run once, at its middle).
std::vector<int> aiHorizontalLines(const QImage& cl, int x, int y0, int y1)
{
    std::vector<int> ai;
    int iStart = -1;
    for (int y = y0; y <= y1; ++y) {
        const bool b = qGray(cl.pixel(x, y)) < 160;
        if (b && iStart < 0)
            iStart = y;
        if (!b && iStart >= 0) {
            ai.push_back((iStart + y - 1) / 2);
            iStart = -1;
        }
    }
    return ai;
}

TEST_F(PdfReportTest, SectionsKeepTheirHeightsAndTheNotesReachTheContentBottom)
{
    // At 72 dpi one pixel is one point. Column x crosses every section's
    // borders in a cell that holds no text: just left of the right edge.
    std::vector<int> aiLines[2];
    int aiBottom[2];
    for (int i = 0; i < 2; ++i) {
        const std::string strPng =
            (clPicturesDir() + QLatin1Char('/')).toStdString() + (i ? "report-set-Letter-1.png" : "report-set-A4-1.png");
        const QImage cl = TestSupport::clPdfPagePicture(s_astSet[i].strFile, 1, 72, strPng);
        ASSERT_FALSE(cl.isNull());
        // The frame's right edge: the last dark column along the middle row.
        int iRight = cl.width() - 1;
        while (iRight > 0 && qGray(cl.pixel(iRight, cl.height() / 2)) >= 160)
            --iRight;
        const int x = iRight - 6;
        aiLines[i] = aiHorizontalLines(cl, x, 0, cl.height() - 1);
        ASSERT_GE(aiLines[i].size(), 10u);
        aiBottom[i] = aiLines[i].back();
        // The frame's bottom is the content's: 7 mm above the paper's
        // bottom margin, which is as far below as the frame's top is from the top.
        const int iTop = aiLines[i].front();
        EXPECT_NEAR(cl.height() - aiBottom[i], iTop + 7.0 * 72.0 / D_MM_PER_INCH, 1.5);
    }
    // Same sections, same heights: every border at the same place on both
    // papers but the last (the frame's bottom, where the notes end).
    ASSERT_EQ(aiLines[0].size(), aiLines[1].size());
    for (size_t k = 0; k + 1 < aiLines[0].size(); ++k)
        EXPECT_NEAR(aiLines[0][k], aiLines[1][k], 1) << k;
    EXPECT_NEAR(aiBottom[0] - aiBottom[1], 842 - 792, 1.5);
    // The notes: their header's two borders, then nothing down to the frame.
    const std::vector<int>& ai = aiLines[0];
    const int iNotesHeaderBottom = ai[ai.size() - 2];
    EXPECT_NEAR(iNotesHeaderBottom - ai[ai.size() - 3], 7.0 * 72.0 / D_MM_PER_INCH, 1.5);
    EXPECT_GT(aiBottom[0] - iNotesHeaderBottom, 100);
}

TEST(PdfReportFile, UnwritablePathIsAFailure)
{
    CPDFReport clReport(false);
    EXPECT_FALSE(clReport.bGenerate(QStringLiteral("/nonexistent-folder/of/report.pdf"), false));
}

} // namespace
