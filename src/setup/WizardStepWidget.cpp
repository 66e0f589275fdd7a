/*
 * Lays out a back arrow, a counter and a forward arrow in one row, places the row by scaled sizes
 * along the bottom of the page area, and passes arrow releases on as StepBack and StepForward. It
 * keeps no step itself: its user answers the signals and sets text, icons and visibility by
 * element number. The three children must exist before the layout takes them, so vCreateLabels
 * runs first.
 */
#include "setup/WizardStepWidget.h"

#include "guikit/GuiHelpers.h"
#include "guikit/OrvanePushButton.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVariant>

#include <cassert>

namespace {

// Size kinds: the wizard's page area and the footer arrows.
constexpr int I_PAGE_AREA = 0;
constexpr int I_ARROW = 23;

} // namespace

CWizardStepWidget::CWizardStepWidget(QWidget* pclParent) : QWidget(pclParent)
{
    vCreateLabels();
    QHBoxLayout* pclLayout = new QHBoxLayout();
    // Takes up the spare width on the left, which pushes the three elements to the right edge.
    pclLayout->addStretch(5);
    pclLayout->addWidget(m_pclBackButton);
    pclLayout->addWidget(m_pclStepLabel);
    pclLayout->addWidget(m_pclForwardButton);
    setLayout(pclLayout);

    // x from 150 (scaled) to the page's right edge, the bottom 1.75 button
    // heights of the page (61 of 180 rows at the base screen).
    const QSize clPage = GuiHelpers::clGetScaledSize(I_PAGE_AREA);
    // The cast drops the fraction: an arrow 35 high gives 61.25, hence 61 rows.
    const int iHeight = static_cast<int>(GuiHelpers::clGetScaledSize(I_ARROW).height() * 1.75);
    const int iLeft = GuiHelpers::iScaled(150);
    // The top is the page height less the footer's own, so on 180 rows it starts at 119 and ends
    // with the page.
    setGeometry(iLeft, clPage.height() - iHeight, clPage.width() - iLeft, iHeight);
}

CWizardStepWidget::~CWizardStepWidget() = default;

void CWizardStepWidget::vCreateLabels()
{
    const QSize clSize = GuiHelpers::clGetScaledSize(I_ARROW);
    m_pclBackButton = new COrvanePushButton(":/images/arrow_left_red.svg", clSize, this);
    // Pressing an arrow leaves the keyboard focus where it was on the page.
    m_pclBackButton->setFocusPolicy(Qt::NoFocus);
    m_pclBackButton->setProperty("transparent", true);
    m_pclStepLabel = new QLabel(); // adopted by the layout
    m_pclStepLabel->setProperty("transparent", true);
    m_pclForwardButton = new COrvanePushButton(":/images/arrow_right_green.svg", clSize, this);
    m_pclForwardButton->setFocusPolicy(Qt::NoFocus);
    m_pclForwardButton->setProperty("transparent", true);

    bool bOkay = static_cast<bool>(
        connect(m_pclBackButton, &QAbstractButton::released, this, &CWizardStepWidget::StepBack));
    bOkay = bOkay && static_cast<bool>(
                         connect(m_pclForwardButton, &QAbstractButton::released, this, &CWizardStepWidget::StepForward));
    assert(bOkay);
    (void)bOkay;
}

QWidget* CWizardStepWidget::pclElement(int iElement) const
{
    switch (iElement) {
    case BackLabel: return m_pclBackButton;
    case StepLabel: return m_pclStepLabel;
    case ForwardLabel: return m_pclForwardButton;
    default: return nullptr;
    }
}

void CWizardStepWidget::vSetVisible(int iElement, bool bVisible)
{
    // The new variable hides the method of the same name within its own initialiser, hence the
    // explicit this. An unknown element gives null and is skipped.
    if (QWidget* pclElement = this->pclElement(iElement))
        pclElement->setVisible(bVisible);
}

void CWizardStepWidget::vSetText(int iElement, const QString& clText)
{
    switch (iElement) {
    case BackLabel: m_pclBackButton->setText(clText); break;
    case StepLabel: m_pclStepLabel->setText(clText); break;
    case ForwardLabel: m_pclForwardButton->setText(clText); break;
    default: break;
    }
}

void CWizardStepWidget::vSetIcon(int iElement, const QIcon& clIcon)
{
    switch (iElement) {
    case BackLabel: m_pclBackButton->setIcon(clIcon); break;
    // Stops a debug build; with NDEBUG the call has no effect.
    case StepLabel: assert(1 == 0); break;
    case ForwardLabel: m_pclForwardButton->setIcon(clIcon); break;
    default: break;
    }
}
