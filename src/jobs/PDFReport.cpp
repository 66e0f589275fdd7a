/*
 * Draws a report as a PDF through a QPrinter: page 1 holds a title block, four tables and a notes
 * box, and an optional page 2 is filled by a painter the caller supplies. The setters store what
 * is to be printed and have to be called before bGenerate; a statistic that was not set is printed
 * as its label alone. bGenerate works out the scale, the content rectangle, the pens and the
 * fonts, then runs the sections from top to bottom, each taking its top edge and returning its
 * bottom edge. The drawing methods share these values and m_pclPagePainter, which is valid just
 * while bGenerate runs.
 */
#include "jobs/PDFReport.h"

#include "jobs/PDFReportTable.h"
#include "jobs/ReportFormat.h"

#include "core/TimeStuff.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLocale>
#include <QObject>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QStringList>

#include <cassert>

namespace OrvaneReports {

namespace {

// Table rows and the footer band (mm); the inset of cell texts (mm).
constexpr double D_ROW_MM = 7.0;
constexpr double D_TEXT_INSET_MM = 1.0;

// Local date and time relabelled as UTC.
QDateTime clRelabelledAsUtc(QDateTime clDateTime)
{
    // Changes the label and not the clock reading: 14:30 local time becomes 14:30 UTC, with no
    // shift by the zone's offset.
    clDateTime.setTimeSpec(Qt::UTC);
    return clDateTime;
}

// The width is in painter units, so callers convert millimetres with dMm first.
QPen clBlackPen(double dWidth)
{
    return QPen(QBrush(Qt::black), dWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

} // namespace

// Any value that is not USLetter counts as A4, so an unknown setting still gives a usable paper
// size.
EPaperSize ePaperSizeFromSetting(int iValue)
{
    return iValue == USLetter ? USLetter : A4;
}

CPDFReport::CPDFReport(bool bUseImperial) : m_bUseImperial(bUseImperial) {}

CPDFReport::~CPDFReport() = default;

void CPDFReport::vSetMakerInfo(const QString& clCompany, const QString& clWebAddress, const QString& clLogoFile)
{
    m_strCompany = clCompany;
    m_strWebAddress = clWebAddress;
    m_strLogoFile = clLogoFile;
}

void CPDFReport::vSetFooterText(const QString& clText)
{
    m_strFooterText = clText;
}

// Just the pointer is kept: the painter has to outlive bGenerate. Null gives a report of one page.
void CPDFReport::vSetAppliedPainter(IPDFReportPainter* pclPainter)
{
    m_pclAppliedPainter = pclPainter;
}

void CPDFReport::vSetTimes(const timeval& stStart, const timeval& stEnd)
{
    m_clStart = ReportFormat::clRecordTime(stStart);
    m_clEnd = ReportFormat::clRecordTime(stEnd);
    m_bHaveTimes = true;
}

// Both ends are relabelled alike, so the run time and the area rate count the difference between
// the two clock readings.
void CPDFReport::vSetTimes(const QDateTime& clStart, const QDateTime& clEnd)
{
    m_clStart = clRelabelledAsUtc(clStart);
    m_clEnd = clRelabelledAsUtc(clEnd);
    m_bHaveTimes = true;
}

// The flag marks the area as given and not its value, so an area of 0 is still printed and not
// left blank. The setters below work the same way.
void CPDFReport::vSetAreaApplied(double dSquareMetres)
{
    m_dAreaApplied = dSquareMetres;
    m_bHaveArea = true;
}

void CPDFReport::vSetImplementWidth(double dMetres)
{
    m_dImplementWidth = dMetres;
    m_bHaveWidth = true;
}

void CPDFReport::vSetLocation(double dLatitude, double dLongitude)
{
    m_dLatitude = dLatitude;
    m_dLongitude = dLongitude;
    m_bHaveLocation = true;
}

void CPDFReport::vSetApplicationTime(int iSeconds)
{
    m_iAppTime = iSeconds;
    m_bHaveAppTime = true;
}

// Pens are sized in device pixels and fonts in points, hence the two scales. A4 is 595 points over
// 210 mm, about 2.83 points per mm, so the text font gets 8.5 points and the title font 17.
void CPDFReport::vSetUpTools(double dPointsPerMm)
{
    m_clFramePen = clBlackPen(dMm(1.0));
    m_clBodyPen = clBlackPen(dMm(0.5));
    m_clHeaderPen = clBlackPen(dMm(0.25));
    m_clTitleBrush = QBrush(Qt::NoBrush);
    m_clHeaderBrush = QBrush(Qt::lightGray, Qt::SolidPattern);
    m_clBodyBrush = QBrush(Qt::NoBrush);
    m_clTextFont = QGuiApplication::font();
    m_clTextFont.setPointSizeF(3.0 * dPointsPerMm);
    m_clTitleFont = QGuiApplication::font();
    m_clTitleFont.setPointSizeF(6.0 * dPointsPerMm);
}

bool CPDFReport::bGenerate(const QString& clFileName, bool bLetter)
{
    QPrinter clPrinter(QPrinter::HighResolution);
    clPrinter.setOutputFormat(QPrinter::PdfFormat);
    clPrinter.setOutputFileName(clFileName);
    clPrinter.setPageSize(QPageSize(bLetter ? QPageSize::Letter : QPageSize::A4));
    if (!m_strCompany.isEmpty())
        clPrinter.setCreator(m_strCompany);

    // Read after the page size is set, as both scales come from the chosen paper.
    const QPageLayout clLayout = clPrinter.pageLayout();
    const double dPaperMm = clLayout.fullRect(QPageLayout::Millimeter).width();
    const double dPointsPerMm = clLayout.fullRect(QPageLayout::Point).width() / dPaperMm;
    // Device pixels per millimetre. At 1200 dpi an A4 page is about 9921 pixels wide, and 9921 /
    // 210 gives some 47.2. It has to be known before the first dMm.
    m_dUnit = clPrinter.paperRect(QPrinter::DevicePixel).width() / dPaperMm;
    m_dRowHeight = dMm(D_ROW_MM);

    // The printable area in painter coordinates (the painter's origin is its
    // top-left corner), less the footer band at the bottom.
    const QRect clPage = clPrinter.pageRect(QPrinter::DevicePixel).toRect();
    const QRect clPaper = clPrinter.paperRect(QPrinter::DevicePixel).toRect();
    // QRect's right() and bottom() are one less than the edge: left 0 and width 100 give right 99,
    // so the 1 is added to get the full width back.
    m_clContentRect = QRectF(clPage.left(), clPage.top(), clPage.right() + 1 - clPage.left(),
                             clPage.bottom() + 1 - clPage.top());
    // Moves the rectangle from paper to painter coordinates: with the page at left 200 on a paper
    // at 0, the shift is -200 and the content starts at 0.
    m_clContentRect.translate(clPaper.left() - clPage.left(), clPaper.top() - clPage.top());
    // One row is kept free below the content on both pages; vDrawFooter writes into it.
    m_clContentRect.setHeight(m_clContentRect.height() - m_dRowHeight);
    vSetUpTools(dPointsPerMm);

    QPainter clPainter;
    // Fails when the output file cannot be opened, for example. m_pclPagePainter is not set yet,
    // so it does not point to the local painter after this return.
    if (!clPainter.begin(&clPrinter))
        return false;
    m_pclPagePainter = &clPainter;

    // The four tables take 4 + 5 + 6 + 5 = 20 rows of 7 mm, 140 mm in all, besides the title and
    // the gaps. The notes box gets what is left, so rows added to a table make it smaller.
    double y = dDrawTitle();
    y = dDrawPeople(dNextSectionTop(y));
    y = dDrawStatistics(dNextSectionTop(y));
    y = dDrawProducts(dNextSectionTop(y));
    y = dDrawConditions(dNextSectionTop(y));
    vDrawNotes(dNextSectionTop(y));
    vDrawFooter(1);

    bool bOkay = true;
    if (m_pclAppliedPainter != nullptr) {
        // When no second page can be started its drawing is skipped, but the painter is still
        // ended below.
        bOkay = clPrinter.newPage();
        if (bOkay) {
            vDrawAppliedImage();
            vDrawFooter(2);
        }
    }
    // The painter is a local object, so the member must not keep pointing to it.
    m_pclPagePainter = nullptr;
    // Has to come before the printer's state is read, since ending the painter finishes the
    // document and can itself fail.
    if (!clPainter.end())
        bOkay = false;
    return bOkay && clPrinter.printerState() != QPrinter::Error;
}

// Measures its texts before drawing anything, because the height of all three cells follows from
// the text in the right one.
double CPDFReport::dDrawTitle()
{
    QPainter& rclPainter = *m_pclPagePainter;
    const double x = m_clContentRect.left(), y = m_clContentRect.top();
    const double w = m_clContentRect.width(), h = m_clContentRect.height();
    // Metrics of the printer, not of the screen.
    const QFontMetrics clTitleMetrics(m_clTitleFont, rclPainter.device());
    const QFontMetrics clTextMetrics(m_clTextFont, rclPainter.device());

    // The cell reaches down the whole content height, so the measured text is not limited by a
    // block height that is still unknown.
    const QRect clRightCell(static_cast<int>(x + 2.0 * w / 3.0), static_cast<int>(y), static_cast<int>(w / 3.0),
                            static_cast<int>(h));
    const QString clTitle = QObject::tr("Application\nReport\n");
    const QRect clTitleRect = clTitleMetrics.boundingRect(clRightCell, Qt::AlignHCenter, clTitle);

    QRect clInfoArea;
    clInfoArea.setLeft(static_cast<int>(clRightCell.left() + dMm(1.0)));
    // The job text starts where the measured title ends, so a longer translated title pushes it
    // down.
    clInfoArea.setTop(clTitleRect.bottom());
    clInfoArea.setRight(clRightCell.right());
    clInfoArea.setBottom(clRightCell.bottom());
    const QDateTime clNow = QDateTime::fromSecsSinceEpoch(TimeStuff::rstCurrentTime().tv_sec);
    const QString clInfo = QObject::tr("Job ID:\nReport Created: %1 at %2")
                               .arg(ReportFormat::clDateText(clNow), ReportFormat::clTimeText(clNow));
    const QRect clInfoRect = clTextMetrics.boundingRect(clInfoArea, Qt::AlignLeft, clInfo);

    // The bottom of the text is a page coordinate, so the block's top is taken off to get a
    // height; 1 mm is left below the text.
    const double dBlockHeight = clInfoRect.bottom() + dMm(1.0) - y;
    rclPainter.setPen(m_clHeaderPen);
    rclPainter.setBrush(m_clTitleBrush);
    for (int i = 0; i < 3; ++i)
        rclPainter.drawRect(QRectF(x + i * w / 3.0, y, w / 3.0, dBlockHeight));

    if (!m_strLogoFile.isEmpty()) {
        const QPixmap clLogo(m_strLogoFile);
        // A logo that cannot be loaded leaves its cell empty and the report goes on.
        if (!clLogo.isNull()) {
            const double pw = clLogo.width(), ph = clLogo.height();
            const double aw = w / 3.0 - dMm(4.0), ah = dBlockHeight - dMm(4.0);
            // Fits the logo into the cell less 2 mm on each side and keeps its proportions; the
            // smaller of the two scales decides. A 400 by 100 logo in an area of 60 by 30 has
            // scales 0.15 and 0.3, so it becomes 60 by 15.
            const double dw = aw / pw > ah / ph ? pw * ah / ph : aw;
            const double dh = aw / pw > ah / ph ? ah : ph * aw / pw;
            rclPainter.drawPixmap(QRect(static_cast<int>(x + (w / 3.0 - dw) / 2.0),
                                        static_cast<int>(y + (dBlockHeight - dh) / 2.0), static_cast<int>(dw),
                                        static_cast<int>(dh)),
                                  clLogo);
        }
    }

    rclPainter.setPen(m_clBodyPen);
    rclPainter.setBrush(Qt::NoBrush);
    // Drawn after the three cells so that the thicker body pen covers their thin outer lines.
    rclPainter.drawRect(QRectF(x, y, w, dBlockHeight));
    rclPainter.setFont(m_clTitleFont);
    rclPainter.drawText(clTitleRect, Qt::AlignHCenter, clTitle);
    rclPainter.setFont(m_clTextFont);
    rclPainter.drawText(clInfoRect, Qt::AlignLeft, clInfo);
    return y + dBlockHeight;
}

// One table object serves twice: as the single header row, then resized as the body below it. The
// body texts run row by row, so with three columns text 5 goes to row 1, column 2. A list that is
// too short leaves the remaining cells empty; it must not hold more than rows times columns.
double CPDFReport::dDrawSection(CPDFReportTable& rclTable, double dTop, const QStringList& aclHeader, int iBodyRows,
                                int iBodyColumns, const QStringList& aclBody)
{
    for (int c = 0; c < aclHeader.size(); ++c)
        rclTable.vSetText(0, c, aclHeader[c]);
    vDrawHeader(rclTable, dTop);
    // Must follow the header's drawing, which asserts a table of one row.
    rclTable.vResize(iBodyRows, iBodyColumns);
    // Keeps the header's texts out of the body.
    rclTable.vClearText();
    for (int i = 0; i < aclBody.size(); ++i)
        rclTable.vSetText(i / iBodyColumns, i % iBodyColumns, aclBody[i]);
    vDrawBody(rclTable, dTop);
    return dTop + (1 + iBodyRows) * m_dRowHeight;
}

double CPDFReport::dDrawPeople(double dTop)
{
    CPDFReportTable clTable(1, 3);
    return dDrawSection(clTable, dTop,
                        {QObject::tr("Customer"), QObject::tr("Applicator"), QObject::tr("Supervisor")}, 3, 3, {});
}

QString CPDFReport::clStatisticsText(int iRow, int iColumn) const
{
    const bool bUS = m_bUseImperial;
    // Numbers the cells down the columns: row 2 of column 1 is 1 * 4 + 2 = 6, the latitude. The 4
    // has to stay equal to I_ROWS in dDrawStatistics.
    switch (iColumn * 4 + iRow) {
    case 0:
        return QObject::tr("Start Date: %1").arg(m_bHaveTimes ? ReportFormat::clDateText(m_clStart) : QString());
    case 1:
        return QObject::tr("Start Time: %1").arg(m_bHaveTimes ? ReportFormat::clTimeText(m_clStart) : QString());
    case 2:
        return QObject::tr("End Date: %1").arg(m_bHaveTimes ? ReportFormat::clDateText(m_clEnd) : QString());
    case 3:
        return QObject::tr("End Time: %1").arg(m_bHaveTimes ? ReportFormat::clTimeText(m_clEnd) : QString());
    case 4:
        return QObject::tr("Total Run Time: %1")
            .arg(m_bHaveTimes ? ReportFormat::clDurationText(static_cast<int>(m_clStart.secsTo(m_clEnd))) : QString());
    case 5:
        return QObject::tr("Total App Time: %1")
            .arg(m_bHaveAppTime ? ReportFormat::clDurationText(m_iAppTime) : QString());
    case 6:
        // Six significant digits, not six decimals: 52.123456 is printed as 52.1235 and 104.56789
        // as 104.568.
        return QObject::tr("Latitude: %1").arg(m_bHaveLocation ? QString::number(m_dLatitude, 'g', 6) : QString());
    case 7:
        return QObject::tr("Longitude: %1").arg(m_bHaveLocation ? QString::number(m_dLongitude, 'g', 6) : QString());
    case 8:
        return QObject::tr("Implement Width: %1")
            .arg(m_bHaveWidth ? ReportFormat::clLengthText(m_dImplementWidth, bUS) : QString());
    case 9:
        return QObject::tr("Area of Field: %1")
            .arg(m_bHaveArea ? ReportFormat::clAreaText(m_dAreaApplied, bUS) : QString());
    case 10:
        // The rate needs the times as well as the area; if either is missing the value stays
        // blank.
        return QObject::tr("Area/Hr: %1")
            .arg(m_bHaveTimes && m_bHaveArea ? ReportFormat::clAreaRateText(m_clStart, m_clEnd, m_dAreaApplied, bUS)
                                             : QString());
    default:
        return QObject::tr("Num. Products:");
    }
}

double CPDFReport::dDrawStatistics(double dTop)
{
    constexpr int I_ROWS = 4, I_COLUMNS = 3;
    QStringList aclBody;
    // Collected row by row, the order dDrawSection expects, although clStatisticsText numbers its
    // cells by column.
    for (int r = 0; r < I_ROWS; ++r)
        for (int c = 0; c < I_COLUMNS; ++c)
            aclBody.append(clStatisticsText(r, c));
    CPDFReportTable clTable(1, 1);
    return dDrawSection(clTable, dTop, {QObject::tr("Application Statistics")}, I_ROWS, I_COLUMNS, aclBody);
}

double CPDFReport::dDrawProducts(double dTop)
{
    static const double AD_RATIOS[] = {2.04, 1.76, 1.0, 1.0, 1.0, 1.0};
    CPDFReportTable clTable(1, 6);
    // Set before dDrawSection, which draws the header straight away.
    for (int c = 0; c < 6; ++c)
        clTable.vSetWidthRatio(c, AD_RATIOS[c]);
    // The second argument of tr is a note for translators and is not printed, but it is part of
    // the lookup key: changing it loses the existing translation.
    const QStringList aclHeader = {
        QObject::tr("Product Name", "Name of fertilizer/herbicide/pesticide/product"),
        QObject::tr("EPA Reg#", "chemical registration number given by local regulatory agencies"),
        QObject::tr("Target Rate", "Amount per unit of time or distance that should have been applied"),
        QObject::tr("Area Applied", "Area (acres/hectares) where product was applied"),
        QObject::tr("Total Amount", "Amount of product used"),
        QObject::tr("Acc. Distance", "Accumulated distance driven"),
    };
    return dDrawSection(clTable, dTop, aclHeader, 5, 6, {});
}

double CPDFReport::dDrawConditions(double dTop)
{
    // Row by row: wind and sky, crop, soil.
    const QStringList aclBody = {
        QObject::tr("Wind Speed:"),     QObject::tr("Name:"),   QObject::tr("Moisture:"),
        QObject::tr("Wind Dir:"),       QObject::tr("Growth:"), QObject::tr("Texture:"),
        QObject::tr("Temp/Humidity:"),  QString(),              QObject::tr("Tillage:"),
        QObject::tr("Sky:"),            QString(),              QObject::tr("Condition:"),
    };
    CPDFReportTable clTable(1, 3);
    // The list must keep its 4 times 3 entries, blanks included. Without the first blank,
    // "Tillage:" would move from index 8 to 7 and stand under the crop heading.
    return dDrawSection(clTable, dTop, {QObject::tr("Weather"), QObject::tr("Crop"), QObject::tr("Soil Conditions")},
                        4, 3, aclBody);
}

// Does not use dDrawSection because its body is not a number of fixed rows but reaches down to the
// end of the content area. It therefore has to come last on the page.
void CPDFReport::vDrawNotes(double dTop)
{
    CPDFReportTable clTable(1, 1);
    clTable.vSetText(0, 0, QObject::tr("Additional Notes"));
    vDrawHeader(clTable, dTop);
    clTable.vClearText();
    const double dBodyTop = dTop + m_dRowHeight;
    vDrawTableBody(clTable, QRectF(m_clContentRect.left(), dBodyTop, m_clContentRect.width(),
                                   m_clContentRect.bottom() - dBodyTop));
}

void CPDFReport::vDrawHeader(const CPDFReportTable& rclTable, double dTop)
{
    assert(rclTable.iRows() == 1);
    vDrawTableHeader(rclTable, QRectF(m_clContentRect.left(), dTop, m_clContentRect.width(), m_dRowHeight));
}

// dTop is the top of the whole section, header included, so the body starts one row lower.
void CPDFReport::vDrawBody(const CPDFReportTable& rclTable, double dTop)
{
    vDrawTableBody(rclTable, QRectF(m_clContentRect.left(), dTop + m_dRowHeight, m_clContentRect.width(),
                                    rclTable.iRows() * m_dRowHeight));
}

void CPDFReport::vDrawTableHeader(const CPDFReportTable& rclTable, const QRectF& clRect)
{
    // Pen, brush and font are set on each call, as the painter still holds those of the part drawn
    // before.
    m_pclPagePainter->setPen(m_clHeaderPen);
    m_pclPagePainter->setBrush(m_clHeaderBrush);
    m_pclPagePainter->setFont(m_clTextFont);
    rclTable.vDraw(m_pclPagePainter, dMm(D_TEXT_INSET_MM), clRect);
}

void CPDFReport::vDrawTableBody(const CPDFReportTable& rclTable, const QRectF& clRect)
{
    m_pclPagePainter->setPen(m_clBodyPen);
    m_pclPagePainter->setBrush(m_clBodyBrush);
    m_pclPagePainter->setFont(m_clTextFont);
    rclTable.vDraw(m_pclPagePainter, dMm(D_TEXT_INSET_MM), clRect);
}

// Draws the frame around the content as well as the footer line, so it runs after the page's
// content and its thick frame covers the outer table lines.
void CPDFReport::vDrawFooter(int iPage)
{
    QPainter& rclPainter = *m_pclPagePainter;
    rclPainter.setPen(m_clFramePen);
    rclPainter.setBrush(Qt::NoBrush);
    rclPainter.drawRect(m_clContentRect);
    rclPainter.setPen(m_clBodyPen);
    rclPainter.setFont(m_clTextFont);
    // The three texts share this one band and are kept apart by their alignment alone, so long
    // ones can run into each other.
    const QRectF clBand(m_clContentRect.left() + dMm(2.0), m_clContentRect.bottom(),
                        m_clContentRect.width() - dMm(4.0), m_dRowHeight);
    if (!m_strWebAddress.isEmpty())
        rclPainter.drawText(clBand, Qt::AlignLeft | Qt::AlignVCenter, m_strWebAddress);
    if (!m_strFooterText.isEmpty())
        rclPainter.drawText(clBand, Qt::AlignHCenter | Qt::AlignVCenter, m_strFooterText);
    rclPainter.drawText(clBand, Qt::AlignRight | Qt::AlignVCenter, QString::number(iPage));
}

void CPDFReport::vDrawAppliedImage()
{
    assert(m_pclAppliedPainter != nullptr);
    // The margin handed over is m_dUnit, which is 1 mm in device pixels. The painter is not saved
    // and restored around the call, and vDrawFooter resets just pen, brush and font, so an
    // implementation has to undo its own transformation and clipping.
    m_pclAppliedPainter->vPaint(m_pclPagePainter, m_clContentRect, m_dUnit);
}

} // namespace OrvaneReports
