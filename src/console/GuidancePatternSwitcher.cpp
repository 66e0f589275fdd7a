/*
 * Offers the patterns as buttons whose ids are the pattern values, so an id released in the grid
 * turns straight back into a pattern and leaves as ChangeGuidancePattern. Pressing a button does
 * not move the mark: that follows the signaller's NewPattern, so the menu shows what is in force
 * rather than what was asked for. The buttons and the grid must exist before the layout and the
 * first marking.
 */
#include "console/GuidancePatternSwitcher.h"
#include "console/MenuButtonStyle.h"

#include "guikit/ButtonMatrixWidget.h"
#include "guikit/GuiHelpers.h"
#include "guikit/OrvanePushButton.h"
#include "model/OrvaneModel.h"
#include "model/Signaller.h"

#include <QResizeEvent>
#include <QVBoxLayout>

#include <cassert>

namespace {

constexpr int I_FULL_SCREEN = 2; // widget size kinds
constexpr int I_MENU_BUTTON = 3;
constexpr int I_COLUMNS = 3;

} // namespace

CGuidancePatternSwitcher::CGuidancePatternSwitcher(QWidget* pclParent) : QWidget(pclParent)
{
    vCreateMatrixMenu();
    QVBoxLayout* pclLayout = new QVBoxLayout();
    pclLayout->setContentsMargins(0, 0, 0, 0); // the grid fills the menu, as resizeEvent puts it
    pclLayout->addWidget(m_pclGrid);
    setLayout(pclLayout);
    const COrvaneModel* pclModel = clSignaller().pclCurrentModel();
    // NewPattern reports only later changes, so the pattern already in force is read here. Without
    // a model the no-guidance button is marked.
    vSetActivePattern(pclModel != nullptr ? pclModel->eCurrentGuidancePattern() : Guidance::I_PATTERN_NONE);
}

QString CGuidancePatternSwitcher::clPlainStyle()
{
    return MenuButtonStyle::clPlain();
}

QString CGuidancePatternSwitcher::clCurrentPatternStyle()
{
    return MenuButtonStyle::clMarked();
}

void CGuidancePatternSwitcher::vCreateMatrixMenu()
{
    const QSize clSize = GuiHelpers::clGetScaledSize(I_MENU_BUTTON);
    // Creation order is grid order, as each button joins the queue at once: with three columns,
    // A-B, curve and circle come first, then freeform, no guidance and the placeholder.
    auto pclMake = [&](int iId, const char* pcIcon) {
        COrvanePushButton* pcl = new COrvanePushButton(iId, pcIcon, clSize, this);
        pcl->setFixedSize(clSize);
        m_clButtons.enqueue(pcl);
        return pcl;
    };
    m_pclStraightAB = pclMake(Guidance::I_PATTERN_AB, ":/images/straight_ab.svg");
    m_pclCurvedAB = pclMake(Guidance::I_PATTERN_CURVE_AB, ":/images/curved_ab.svg");
    m_pclCirclePivot = pclMake(Guidance::I_PATTERN_CIRCLE, ":/images/circle_pivot.svg");
    m_pclFreeform = pclMake(Guidance::I_PATTERN_CONTOUR, ":/images/freeform.svg");
    m_pclNoGuidance = pclMake(Guidance::I_PATTERN_NONE, ":/images/cancel_guidance.svg");
    m_pclPlaceholder = pclMake(Guidance::I_PATTERN_NONE, ":/images/blank.svg");
    // It shares its id with the no-guidance button, so if enabled, a press on the blank picture
    // would ask for no guidance.
    m_pclPlaceholder->setEnabled(false);

    m_pclGrid = new CButtonMatrixWidget(&m_clButtons, I_COLUMNS, this);
    const bool bOkay =
        connect(m_pclGrid, &CButtonMatrixWidget::ButtonReleased, this, &CGuidancePatternSwitcher::vButtonPressed) &&
        connect(m_pclGrid, &CButtonMatrixWidget::CancelReleased, this, &CGuidancePatternSwitcher::CancelPressed) &&
        connect(&clSignaller(), &OrvaneSignaller::CSignaller::NewPattern, this,
                &CGuidancePatternSwitcher::vSetActivePattern);
    assert(bOkay);
    (void)bOkay;
}

// For I_PATTERN_NONE this gives the no-guidance button, never the placeholder with the same id.
COrvanePushButton* CGuidancePatternSwitcher::pclGetButton(CGuidance::EPattern ePattern) const
{
    switch (ePattern) {
    case Guidance::I_PATTERN_NONE:
        return m_pclNoGuidance;
    case Guidance::I_PATTERN_AB:
        return m_pclStraightAB;
    case Guidance::I_PATTERN_CONTOUR:
        return m_pclFreeform;
    case Guidance::I_PATTERN_CIRCLE:
        return m_pclCirclePivot;
    case Guidance::I_PATTERN_CURVE_AB:
        return m_pclCurvedAB;
    default:
        return nullptr;
    }
}

void CGuidancePatternSwitcher::vButtonPressed(int iId)
{
    // Only ids that match a listed pattern reach the cast.
    switch (iId) {
    case Guidance::I_PATTERN_NONE:
    case Guidance::I_PATTERN_AB:
    case Guidance::I_PATTERN_CONTOUR:
    case Guidance::I_PATTERN_CIRCLE:
    case Guidance::I_PATTERN_CURVE_AB:
        emit ChangeGuidancePattern(static_cast<CGuidance::EPattern>(iId));
        break;
    default:
        break;
    }
}

void CGuidancePatternSwitcher::vSetActivePattern(CGuidance::EPattern ePattern)
{
    const QString clPlain = clPlainStyle();
    // Clearing all buttons first means the previous pattern need not be remembered. A pattern
    // without a button then leaves none marked.
    for (COrvanePushButton* pcl : m_clButtons)
        pcl->setStyleSheet(clPlain);
    if (COrvanePushButton* pcl = pclGetButton(ePattern))
        pcl->setStyleSheet(clCurrentPatternStyle());
}

void CGuidancePatternSwitcher::resizeEvent(QResizeEvent* pclEvent)
{
    // The grid gets the scaled full-screen size, whatever size the menu itself has been given.
    m_pclGrid->setGeometry(QRect(QPoint(0, 0), GuiHelpers::clGetScaledSize(I_FULL_SCREEN)));
    QWidget::resizeEvent(pclEvent);
}
