// BoomSectionView::CBoomSectionView: the boom as seen from behind the
// vehicle, for the section-control screen: the vehicle body with struts out
// to a straight boom, and under the boom one spray fan per section, blue
// while the section sprays and grey while it is off. It follows the
// signaller's section widths and section status and repaints when either
// changes; the fans share the current model's boom width among them.
//
// Geometry is that of the 320 x 240 design; each constant is scaled on its
// own before it is combined. A boom width that is not above 0 (or not a
// number) draws no fans, only the background and the outline.
#pragma once

#include "guidance/SwathManager.h"

#include <QColor>
#include <QWidget>

#include <cstdint>

namespace BoomSectionView {

// RGB (223, 223, 255), opaque: the view's background and the fans' fade.
const QColor& clBackgroundColour();

class CBoomSectionView : public QWidget {
    Q_OBJECT

public:
    // Takes the widths and the status of the current model (none without one).
    explicit CBoomSectionView(QWidget* pclParent);

    const CSwathManager::CSpanWidths& clGetSectionWidths() const { return m_clWidths; }
    uint32_t uiGetSectionStatus() const { return m_uiStatus; }

public slots:
    // Metres per section, in boom order from the left.
    void vSectionsWidthsChanged(const CSwathManager::CSpanWidths& rclSections);
    // Bit i set while section i + 1 sprays.
    void vSectionStatusChanged(uint32_t uiStatus);

protected:
    void paintEvent(QPaintEvent* pclEvent) override;

private:
    void vPaintFans(class QPainter& rclPainter) const;
    void vPaintOutline(QPainter& rclPainter) const;

    CSwathManager::CSpanWidths m_clWidths;
    uint32_t m_uiStatus = 0;
};

} // namespace BoomSectionView
