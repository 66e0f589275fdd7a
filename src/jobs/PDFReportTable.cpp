/*
 * Splits a rectangle into a grid of text cells and paints it. Row heights and column widths are
 * kept as relative shares and become coordinates only while vDraw runs, so one table fits
 * rectangles of different sizes. The setters, vResize and the resets prepare shares and texts
 * beforehand; vDraw reads them and leaves the table unchanged. The texts lie in one flat vector
 * whose layout depends on the row count.
 */
#include "jobs/PDFReportTable.h"

#include <QPainter>
#include <QRectF>

#include <algorithm>
#include <cassert>
#include <numeric>

namespace OrvaneReports {

CPDFReportTable::CPDFReportTable(int iRows, int iColumns)
    : m_iRows(iRows)
    , m_iColumns(iColumns)
    , m_clWidthRatios(iColumns, 1.0)
    , m_clHeightRatios(iRows, 1.0)
    , m_clTexts(iRows * iColumns)
{
    assert(iRows > 0 && iColumns > 0);
}

CPDFReportTable::~CPDFReportTable() = default;

int CPDFReportTable::iIndex(int iRow, int iColumn) const
{
    assert(iRow >= 0 && iRow < m_iRows);
    assert(iColumn >= 0 && iColumn < m_iColumns);
    // With 2 rows and 3 columns, row 1 of column 2 lies at 2 * 2 + 1 = 5.
    return m_iRows * iColumn + iRow;
}

void CPDFReportTable::vSetText(int iRow, int iColumn, const QString& clText)
{
    m_clTexts[iIndex(iRow, iColumn)] = clText;
}

// The reference points into the table's own storage, so it must not be kept across vResize, which
// replaces that storage.
const QString& CPDFReportTable::clText(int iRow, int iColumn) const
{
    return m_clTexts[iIndex(iRow, iColumn)];
}

void CPDFReportTable::vSetWidthRatio(int iColumn, double dRatio)
{
    assert(iColumn >= 0 && iColumn < m_iColumns);
    // adBorders divides by the sum of the ratios; positive ratios keep that sum above 0.
    assert(dRatio > 0.0);
    m_clWidthRatios[iColumn] = dRatio;
}

void CPDFReportTable::vSetHeightRatio(int iRow, double dRatio)
{
    assert(iRow >= 0 && iRow < m_iRows);
    assert(dRatio > 0.0);
    m_clHeightRatios[iRow] = dRatio;
}

double CPDFReportTable::dWidthRatio(int iColumn) const
{
    assert(iColumn >= 0 && iColumn < m_iColumns);
    return m_clWidthRatios[iColumn];
}

double CPDFReportTable::dHeightRatio(int iRow) const
{
    assert(iRow >= 0 && iRow < m_iRows);
    return m_clHeightRatios[iRow];
}

void CPDFReportTable::vResize(int iRows, int iColumns)
{
    assert(iRows > 0 && iColumns > 0);
    QVector<double> clHeights(iRows, 1.0);
    QVector<double> clWidths(iColumns, 1.0);
    QVector<QString> clTexts(iRows * iColumns);
    const int iKeptRows = std::min(iRows, m_iRows);
    const int iKeptColumns = std::min(iColumns, m_iColumns);
    std::copy_n(m_clHeightRatios.cbegin(), iKeptRows, clHeights.begin());
    std::copy_n(m_clWidthRatios.cbegin(), iKeptColumns, clWidths.begin());
    // Texts move cell by cell because the index depends on the row count: growing from 1 to 3 rows
    // takes the first text of column 1 from index 1 to index 3. The members must hold the old
    // counts until this is done.
    for (int c = 0; c < iKeptColumns; ++c)
        for (int r = 0; r < iKeptRows; ++r)
            clTexts[iRows * c + r] = m_clTexts[m_iRows * c + r];
    m_iRows = iRows;
    m_iColumns = iColumns;
    m_clHeightRatios = std::move(clHeights);
    m_clWidthRatios = std::move(clWidths);
    m_clTexts = std::move(clTexts);
}

void CPDFReportTable::vClearText()
{
    std::fill(m_clTexts.begin(), m_clTexts.end(), QString());
}

void CPDFReportTable::vResetWidthRatios()
{
    m_clWidthRatios.fill(1.0);
}

void CPDFReportTable::vResetHeightRatios()
{
    m_clHeightRatios.fill(1.0);
}

// Each border adds one ratio's share of the length to the border before it: start 10, length 90
// and ratios 1 and 2 give 10, 40 and 100.
QVector<double> CPDFReportTable::adBorders(double dStart, double dLength, const QVector<double>& adRatios)
{
    const double dSum = std::accumulate(adRatios.cbegin(), adRatios.cend(), 0.0);
    QVector<double> ad(adRatios.size() + 1);
    ad[0] = dStart;
    for (int i = 0; i < adRatios.size(); ++i)
        ad[i + 1] = ad[i] + dLength * adRatios[i] / dSum;
    return ad;
}

void CPDFReportTable::vDraw(QPainter* pclPainter, double dInset, const QRectF& clRect) const
{
    assert(pclPainter != nullptr);
    const QVector<double> adX = adBorders(clRect.left(), clRect.width(), m_clWidthRatios);
    const QVector<double> adY = adBorders(clRect.top(), clRect.height(), m_clHeightRatios);
    for (int r = 0; r < m_iRows; ++r) {
        for (int c = 0; c < m_iColumns; ++c) {
            const QRectF clCell(QPointF(adX[c], adY[r]), QPointF(adX[c + 1], adY[r + 1]));
            // The box comes before the text, since its fill would cover text already drawn.
            pclPainter->drawRects(&clCell, 1);
            QRectF clTextRect = clCell;
            clTextRect.setLeft(clCell.left() + dInset);
            // drawText cuts what does not fit at the rectangle's edges.
            pclPainter->drawText(clTextRect, Qt::AlignLeft | Qt::AlignVCenter, clText(r, c));
        }
    }
}

} // namespace OrvaneReports
