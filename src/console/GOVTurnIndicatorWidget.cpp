/*
 * Turns each position update into a steering angle and paints it as a tilting bar above a fixed
 * base bar. The signaller's PositionCategory signal drives PositionCategory(), which works out a
 * target angle, moves the shown angle part of the way there and asks for a repaint. paintEvent()
 * reads just the stored angle and the valid flag. The smoothing keeps its state in m_dRate and
 * m_dAngle between updates, and setVisible() resets both.
 */
#include "console/GOVTurnIndicatorWidget.h"

#include "fielddata/GuidelineBase.h"
#include "geometry/Constants.h"
#include "guikit/GuiHelpers.h"
#include "guikit/ImageCache.h"
#include "model/OrvaneModel.h"
#include "model/Signaller.h"

#include <QPainter>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace VideoGui {

namespace {

constexpr int I_FULL_SCREEN = 2; // widget size kind
constexpr double D_RADIANS_TO_DEGREES = 180.0 / CompGeom::I_PI;

} // namespace

CGOVTurnIndicatorWidget::CGOVTurnIndicatorWidget(QWidget* pclParent) : QWidget(pclParent)
{
    const QSize clScreen = GuiHelpers::clGetScaledSize(I_FULL_SCREEN);
    const double dWidth = clScreen.width(), dHeight = clScreen.height();
    // Truncated from the unrounded products.
    m_iTopWidth = static_cast<int>(dWidth * 0.4);
    // Both bars are six times as wide as high, and both sizes come from the screen width: at 1280
    // pixels the top bar is 512 by 85 (85.33 truncated).
    m_iTopHeight = static_cast<int>(dWidth * 0.4 / 6.0);
    m_iBaseWidth = static_cast<int>(dWidth * 0.3);
    m_iBaseHeight = static_cast<int>(dWidth * 0.3 / 6.0);
    m_iCentreX = static_cast<int>(dWidth * 0.5);
    m_iCentreY = static_cast<int>(dHeight * 0.75);
    m_clTopImage = ImageCache::clGetPixmap(":/images/turn_indicator_top.svg", QSize(m_iTopWidth, m_iTopHeight));
    m_clBaseImage = ImageCache::clGetPixmap(":/images/turn_indicator_bottom.svg", QSize(m_iBaseWidth, m_iBaseHeight));
    const bool bOkay = static_cast<bool>(connect(&clSignaller(), &OrvaneSignaller::CSignaller::PositionCategory, this,
                                                 &CGOVTurnIndicatorWidget::PositionCategory));
    assert(bOkay);
    (void)bOkay;
}

CGOVTurnIndicatorWidget::~CGOVTurnIndicatorWidget() = default;

void CGOVTurnIndicatorWidget::PositionCategory(CModel& rclModel)
{
    if (!isVisible())
        return;
    double dParallel = 0.0, dDistance = 0.0;
    CGuidelineBase::EDirection eDirection = CGuidelineBase::OnLine;
    bool bOnApplied = false;
    const double dSpeed = rclModel.bKnowVelocity() ? rclModel.dGetSpeed() : 0.0;
    if (!rclModel.bKnowVelocity() || dSpeed < D_MIN_SPEED ||
        !rclModel.bGetGuidanceState(&dParallel, &dDistance, &eDirection, &bOnApplied)) {
        // The angle and rate stay as they are, so the next valid fix carries on smoothing from
        // them.
        m_bValid = false;
        update();
        return;
    }
    if (eDirection == CGuidelineBase::MoveToLeft)
        dDistance = -dDistance;
    // The sign gives the side, negative for left. With 1 m off the line at 2 m/s and a look-ahead
    // of 4, atan2(1, 8) gives about 7.1 degrees.
    const double dTarget = std::clamp(std::atan2(dDistance, dSpeed * rclModel.dGetLookAhead()) * D_RADIANS_TO_DEGREES,
                                      -D_MAX_ANGLE, D_MAX_ANGLE);
    if (m_bValid && m_dAngle == dTarget)
        return;
    // The rate is smoothed first and then moves the angle. From rest with a target of 10, the rate
    // becomes 6.5 and the angle 4.225; the next fix gives about 6.03 and 8.14.
    m_dRate += D_SMOOTHING * (dTarget - m_dAngle - m_dRate);
    m_dAngle += D_SMOOTHING * m_dRate;
    m_bValid = true;
    update();
}

void CGOVTurnIndicatorWidget::setVisible(bool bVisible)
{
    // Clearing the flag also lets the first fix past the equality test in PositionCategory() when
    // its target is exactly 0.
    m_bValid = false;
    QWidget::setVisible(bVisible);
    if (!bVisible)
        return;
    m_dAngle = 0.0;
    m_dRate = 0.0;
    // This must follow QWidget::setVisible(), because PositionCategory() returns at once while the
    // widget is hidden.
    if (COrvaneModel* pclModel = clSignaller().pclCurrentModel())
        PositionCategory(*pclModel);
}

void CGOVTurnIndicatorWidget::paintEvent(QPaintEvent*)
{
    QPainter clPainter(this);
    clPainter.resetTransform();
    clPainter.drawPixmap(m_iCentreX - m_iBaseWidth / 2, m_iCentreY - m_iBaseHeight / 2, m_clBaseImage);
    if (!m_bValid)
        return;
    // The bar turns about the middle of its top edge, 0.6 of its height
    // above the base bar's centre.
    clPainter.translate(m_iCentreX, m_iCentreY - static_cast<int>(m_iTopHeight * 1.2 * 0.5));
    clPainter.rotate(m_dAngle);
    clPainter.translate(-(m_iTopWidth / 2), 0);
    clPainter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    clPainter.drawPixmap(0, 0, m_clTopImage);
}

} // namespace VideoGui
