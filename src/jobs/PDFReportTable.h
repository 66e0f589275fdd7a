// The grid of text cells the PDF report builds its sections from: rows and
// columns with relative heights and widths and one text per cell. It draws
// into a given rectangle with the painter's pen, brush and font, so the
// report decides how headers and bodies look; lengths are the painter's
// units. GUI thread only.
#pragma once

#include <QString>
#include <QVector>

class QPainter;
class QRectF;

namespace OrvaneReports {

class CPDFReportTable {
public:
    // Both counts above 0; every ratio 1.0, every text empty.
    CPDFReportTable(int iRows, int iColumns);
    ~CPDFReportTable();

    // Rows and columns outside the table, and ratios not above 0, stop the program.
    void vSetText(int iRow, int iColumn, const QString& clText);
    void vSetWidthRatio(int iColumn, double dRatio);
    void vSetHeightRatio(int iRow, double dRatio);
    // Keeps the ratios and texts of the rows, columns and cells that remain;
    // new ones get 1.0 and the empty text.
    void vResize(int iRows, int iColumns);
    void vClearText();
    void vResetWidthRatios();
    void vResetHeightRatios();

    int iRows() const { return m_iRows; }
    int iColumns() const { return m_iColumns; }
    const QString& clText(int iRow, int iColumn) const;
    double dWidthRatio(int iColumn) const;
    double dHeightRatio(int iRow) const;

    // Every cell outlined and filled (QPainter::drawRects), its text on one
    // line per line break, left-aligned and vertically centred, dInset in
    // from the left edge and cut at the cell's right edge.
    void vDraw(QPainter* pclPainter, double dInset, const QRectF& clRect) const;

private:
    // Cells are stored column by column: (row r, column c) is m_iRows * c + r.
    int iIndex(int iRow, int iColumn) const;
    // The borders from dStart over dLength: one more than there are ratios.
    static QVector<double> adBorders(double dStart, double dLength, const QVector<double>& adRatios);

    int m_iRows;
    int m_iColumns;
    QVector<double> m_clWidthRatios;
    QVector<double> m_clHeightRatios;
    QVector<QString> m_clTexts;
};

} // namespace OrvaneReports
