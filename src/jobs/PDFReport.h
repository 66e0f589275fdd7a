// The job's application report as a PDF file. Page 1 is a fixed form: the
// title block with the maker's logo, the people, statistics, products and
// conditions tables and the notes box; only the statistics hold values (the
// report texts of ReportFormat.h), the other cells stay empty or carry their
// labels. Page 2, when a painter is given, is whatever that painter draws
// (the reports page draws the applied coverage). Each page has a frame and a
// footer: web address, footer text and page number.
//
// One object per report: built with the unit choice, filled by the setters,
// written once by bGenerate on A4 or US Letter through QPrinter's PDF output
// at high resolution. Lengths on the page are millimetres turned into the
// printer's device pixels. GUI thread only.
#pragma once

#include <QBrush>
#include <QDateTime>
#include <QFont>
#include <QPen>
#include <QStringList>
#include <QRectF>
#include <QString>

#include <sys/time.h>

class QPainter;

namespace OrvaneReports {

class CPDFReportTable;

// The values of setting PaperSizePDF.
enum EPaperSize : int {
    A4 = 0,
    USLetter = 1,
};

// Converts the stored setting (an int, as the settings object hands it
// out); any other value is A4.
EPaperSize ePaperSizeFromSetting(int iValue);

// Draws page 2 of the report into rect (the page's content area), keeping
// dMargin (device pixels) clear on every side.
class IPDFReportPainter {
public:
    virtual void vPaint(QPainter* pclPainter, const QRectF& clRect, double dMargin) = 0;
    virtual ~IPDFReportPainter() = default;
};

class CPDFReport {
public:
    // bUseImperial: acres and feet instead of hectares and metres.
    explicit CPDFReport(bool bUseImperial);
    ~CPDFReport();
    CPDFReport(const CPDFReport&) = delete;
    CPDFReport& operator=(const CPDFReport&) = delete;

    // The company becomes the document's creator (none when empty), the web
    // address goes into the footer's left, the logo file into the title
    // block's left cell (none when empty).
    void vSetMakerInfo(const QString& clCompany, const QString& clWebAddress, const QString& clLogoFile);
    void vSetFooterText(const QString& clText);
    // Not owned; null: no page 2.
    void vSetAppliedPainter(IPDFReportPainter* pclPainter);
    // Record times are local-time conversions of the GPS date and time: the
    // seconds are read as local date and time and relabelled as UTC, which
    // gives the true instant back (the texts show it in local time).
    void vSetTimes(const timeval& stStart, const timeval& stEnd);
    void vSetTimes(const QDateTime& clStart, const QDateTime& clEnd);
    void vSetAreaApplied(double dSquareMetres);
    void vSetImplementWidth(double dMetres);
    void vSetLocation(double dLatitude, double dLongitude);
    void vSetApplicationTime(int iSeconds);

    // Writes the file; false when it cannot be written (the painter cannot
    // begin, a page cannot be started, or the printer reports an error).
    bool bGenerate(const QString& clFileName, bool bLetter);

private:
    // Page 1 sections, each from a top y to the y below what it drew.
    double dDrawTitle();
    double dDrawPeople(double dTop);
    double dDrawStatistics(double dTop);
    double dDrawProducts(double dTop);
    double dDrawConditions(double dTop);
    void vDrawNotes(double dTop);
    void vDrawFooter(int iPage);
    void vDrawAppliedImage();
    // A header is one row across the content width at dTop; the body is
    // the table's rows below it.
    void vDrawHeader(const CPDFReportTable& rclTable, double dTop);
    void vDrawBody(const CPDFReportTable& rclTable, double dTop);
    void vDrawTableHeader(const CPDFReportTable& rclTable, const QRectF& clRect);
    void vDrawTableBody(const CPDFReportTable& rclTable, const QRectF& clRect);
    // A table section: the table's one-row header with those texts, then
    // the same table resized to the body (its column ratios kept) with the
    // body texts, row by row (missing ones empty). Returns the y below it.
    double dDrawSection(CPDFReportTable& rclTable, double dTop, const QStringList& aclHeader, int iBodyRows,
                        int iBodyColumns, const QStringList& aclBody);
    double dNextSectionTop(double dY) const { return dY + 4.0 * m_dUnit; }
    double dMm(double dMillimetres) const { return dMillimetres * m_dUnit; }
    QString clStatisticsText(int iRow, int iColumn) const;
    void vSetUpTools(double dPointsPerMm);

    bool m_bUseImperial;
    QString m_strCompany;
    QString m_strWebAddress;
    QString m_strLogoFile;
    QString m_strFooterText;
    IPDFReportPainter* m_pclAppliedPainter = nullptr;
    bool m_bHaveWidth = false;
    double m_dImplementWidth = 0.0; // m
    bool m_bHaveArea = false;
    double m_dAreaApplied = 0.0; // m²
    bool m_bHaveTimes = false;
    QDateTime m_clStart; // labelled UTC
    QDateTime m_clEnd;
    bool m_bHaveAppTime = false;
    int m_iAppTime = 0; // s
    bool m_bHaveLocation = false;
    double m_dLatitude = 0.0; // degrees
    double m_dLongitude = 0.0;

    // Working state of bGenerate.
    QPainter* m_pclPagePainter = nullptr; // not owned; null outside bGenerate
    double m_dUnit = 1.0;                 // device pixels per millimetre
    double m_dRowHeight = 7.0;            // one table row and the footer band
    QPen m_clFramePen;
    QPen m_clBodyPen;
    QPen m_clHeaderPen;
    QBrush m_clTitleBrush;
    QBrush m_clHeaderBrush;
    QBrush m_clBodyBrush;
    QFont m_clTextFont;
    QFont m_clTitleFont;
    QRectF m_clContentRect; // painter coordinates
};

} // namespace OrvaneReports
