/*
 * Paints the boom as an outline with one fan per section, whose colour and length show whether its
 * bit is set in the status mask. Widths and status are copies: the constructor takes them from the
 * current model, then the two signals replace them and ask for a repaint. The total boom width is
 * read from the model at each paint. The layout constants are unscaled and go through iScaled
 * before use.
 */
#include "console/BoomSectionView.h"

#include "guikit/GuiHelpers.h"
#include "model/OrvaneModel.h"
#include "model/Signaller.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace BoomSectionView {

namespace {

using GuiHelpers::iScaled;

constexpr int I_PAINTED_AREA = 0; // widget size kind: 320 x 180
// With the inset on both sides the boom runs from 13 to 307 before scaling.
constexpr int I_LEFT = 10, I_RIGHT = 310, I_INSET = 3;
constexpr int I_BOOM_LINE = 60;
constexpr int I_FAN_DEPTH = 50;
constexpr int I_FAN_GAP = 2;
constexpr int I_BODY_WIDTH = 30, I_BODY_HEIGHT = 30;
constexpr int I_OUTLINE_WIDTH = 3;

} // namespace

// Also the end colour of the fans' fades, so that they melt into the background.
const QColor& clBackgroundColour()
{
    static const QColor s_cl(223, 223, 255, 255);
    return s_cl;
}

CBoomSectionView::CBoomSectionView(QWidget* pclParent) : QWidget(pclParent)
{
    OrvaneSignaller::CSignaller& rclSignaller = clSignaller();
    // The signals tell only of changes, so a view made later starts from the model's present
    // values. Without a model it has no widths and draws no fans.
    if (const COrvaneModel* pclModel = rclSignaller.pclCurrentModel()) {
        m_clWidths = pclModel->clGetSectionWidths();
        m_uiStatus = pclModel->uiGetCurrentSprayStatus();
    }
    using OrvaneSignaller::CSignaller;
    const bool bOkay =
        connect(&rclSignaller, &CSignaller::SectionsWidths, this, &CBoomSectionView::vSectionsWidthsChanged) &&
        connect(&rclSignaller, &CSignaller::SectionStatusChanged, this, &CBoomSectionView::vSectionStatusChanged);
    assert(bOkay);
    (void)bOkay;
}

void CBoomSectionView::vSectionsWidthsChanged(const CSwathManager::CSpanWidths& rclSections)
{
    m_clWidths = rclSections;
    // Only schedules the repaint; Qt may join several changes into one paintEvent.
    update();
}

void CBoomSectionView::vSectionStatusChanged(uint32_t uiStatus)
{
    m_uiStatus = uiStatus;
    update();
}

void CBoomSectionView::paintEvent(QPaintEvent* pclEvent)
{
    {
        // The inner block ends this painter before the base class handles the event, as a widget
        // can have only one active painter at a time.
        QPainter clPainter(this);
        clPainter.setRenderHint(QPainter::Antialiasing, true);
        clPainter.setPen(Qt::NoPen);
        clPainter.setBrush(clBackgroundColour());
        clPainter.drawRect(QRect(QPoint(0, 0), GuiHelpers::clGetScaledSize(I_PAINTED_AREA)));
        vPaintFans(clPainter);
        vPaintOutline(clPainter);
    }
    QWidget::paintEvent(pclEvent);
}

void CBoomSectionView::vPaintFans(QPainter& rclPainter) const
{
    const COrvaneModel* pclModel = clSignaller().pclCurrentModel();
    const double dTotal = pclModel != nullptr ? pclModel->dGetBoomWidth() : 0.0;
    // No boom to share (a width of 0 is a valid setting): no fans.
    if (m_clWidths.empty() || !std::isfinite(dTotal) || dTotal <= 0.0)
        return;
    const int iCount = static_cast<int>(m_clWidths.size());
    // What the sections share: the boom inside its insets less one gap per section. Unscaled, five
    // sections leave 294 - 10 = 284.
    const int iRoom = (iScaled(I_RIGHT) - iScaled(I_INSET)) - (iScaled(I_LEFT) + iScaled(I_INSET)) -
                      iCount * iScaled(I_FAN_GAP);
    const int iBoomLine = iScaled(I_BOOM_LINE);
    const int iBase = iScaled(I_BOOM_LINE) + iScaled(I_FAN_DEPTH);
    // A section that is off fades out at half the depth: unscaled from 60 to 85, against 110 for
    // one that is on.
    const int iOffEnd = iScaled(I_BOOM_LINE) + iScaled(I_FAN_DEPTH) / 2;
    int x = iScaled(I_LEFT) + iScaled(I_INSET) + iScaled(I_FAN_GAP);
    rclPainter.setPen(Qt::NoPen);
    for (int i = 0; i < iCount; ++i) {
        // Kept within the room, so that a width beyond the boom's cannot overflow.
        const double dShare = std::clamp(static_cast<double>(m_clWidths[static_cast<size_t>(i)]) / dTotal, 0.0, 1.0);
        // Cutting off the fraction keeps fans whose shares add up to at most 1 within the room: a
        // fifth of 284 gives 56, not 57.
        const int iWidth = static_cast<int>(dShare * iRoom);
        const int iMid = (x + x + iWidth) / 2;
        // The mask has 32 bits and a longer shift would be undefined, so sections from index 32 on
        // are drawn as off. A status of 5 lights sections 0 and 2.
        const bool bOn = i < 32 && (m_uiStatus >> i & 1u) != 0;
        QLinearGradient clFade(iMid, iBoomLine, iMid, bOn ? iBase : iOffEnd);
        clFade.setColorAt(0.0, bOn ? QColor(Qt::blue) : QColor(Qt::gray));
        clFade.setColorAt(1.0, clBackgroundColour());
        rclPainter.setBrush(clFade);
        // A triangle with its tip on the boom line and its base below; the fourth point closes it.
        const QPoint aclFan[] = {QPoint(x, iBase), QPoint(x + iWidth, iBase), QPoint(iMid, iBoomLine), QPoint(x, iBase)};
        rclPainter.drawPolygon(aclFan, 4, Qt::OddEvenFill);
        x += iWidth + iScaled(I_FAN_GAP);
    }
}

void CBoomSectionView::vPaintOutline(QPainter& rclPainter) const
{
    const int iLeft = iScaled(I_LEFT) + iScaled(I_INSET);
    const int iRight = iScaled(I_RIGHT) - iScaled(I_INSET);
    const int iBoomLine = iScaled(I_BOOM_LINE);
    const int iHalf = iScaled(I_BODY_WIDTH) / 2;
    const int iTop = iScaled(I_BOOM_LINE) - iScaled(I_BODY_HEIGHT);
    // Unscaled the centre is 13 + 294 / 2 = 160, which puts the body between 145 and 175.
    const int iCentre = iLeft + (iRight - iLeft) / 2;
    rclPainter.setPen(QPen(QBrush(Qt::black), iScaled(I_OUTLINE_WIDTH), Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // The painter still holds the brush of the step before, which would fill the polygon.
    rclPainter.setBrush(Qt::NoBrush);
    // Along the boom line, up to the body's top corners and back; the two lines drawn afterwards
    // add the body's upright sides.
    const QPoint aclBoom[] = {QPoint(iLeft, iBoomLine), QPoint(iRight, iBoomLine), QPoint(iCentre + iHalf, iTop),
                              QPoint(iCentre - iHalf, iTop), QPoint(iLeft, iBoomLine)};
    rclPainter.drawPolygon(aclBoom, 5);
    rclPainter.drawLine(iCentre - iHalf, iBoomLine, iCentre - iHalf, iTop);
    rclPainter.drawLine(iCentre + iHalf, iBoomLine, iCentre + iHalf, iTop);
}

} // namespace BoomSectionView
