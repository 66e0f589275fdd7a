/*
 * Lays out a set of push buttons in one line and passes their presses and releases on as its own
 * signals carrying the button id. The constructor builds the inner button layout, connects the
 * buttons and wraps that layout in an outer one; the lookups and setters then search the copied
 * queue by id.
 */
#include "guikit/ButtonBarWidget.h"

#include "guikit/OrvanePushButton.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QVBoxLayout>
#include <QVariant>

#include <cassert>

// Dereferences pclButtons at once, so it must not be null; later changes to the caller's queue are
// not seen here.
CButtonBarWidget::CButtonBarWidget(QQueue<COrvanePushButton*>* pclButtons, ELayoutOrientation eOrientation,
                                   QWidget* pclParent)
    : QWidget(pclParent), m_clButtons(*pclButtons)
{
    const bool bHorizontal = eOrientation == Horizontal;
    vCreateButtonLayout(bHorizontal);
    // The outer layout runs across the button line. vCreateButtonLayout has to come first, as it
    // sets m_pclButtonLayout.
    QBoxLayout* pclOuter = bHorizontal ? static_cast<QBoxLayout*>(new QVBoxLayout()) : new QHBoxLayout();
    pclOuter->setContentsMargins(0, 0, 0, 0);
    pclOuter->addLayout(m_pclButtonLayout);
    setLayout(pclOuter);
}

CButtonBarWidget::~CButtonBarWidget() = default;

void CButtonBarWidget::vCreateButtonLayout(bool bHorizontal)
{
    m_pclButtonLayout = bHorizontal ? static_cast<QBoxLayout*>(new QHBoxLayout()) : new QVBoxLayout();
    m_pclButtonLayout->setContentsMargins(0, 0, 0, 0);
    bool bOkay = true;
    for (COrvanePushButton* pclButton : m_clButtons) {
        // Keeps a press from taking the keyboard focus away from another widget.
        pclButton->setFocusPolicy(Qt::NoFocus);
        pclButton->setProperty("transparent", true);
        m_pclButtonLayout->addWidget(pclButton);
        bOkay = bOkay && static_cast<bool>(
                             connect(pclButton, &CIdPushButton::Pressed, this, &CButtonBarWidget::vButtonPressed));
        bOkay = bOkay && static_cast<bool>(
                             connect(pclButton, &CIdPushButton::Released, this, &CButtonBarWidget::vButtonReleased));
    }
    // The connects stand outside the assert so that they still run when NDEBUG removes it.
    assert(bOkay);
    (void)bOkay;
}

void CButtonBarWidget::vButtonPressed(int iId)
{
    emit ButtonPressed(iId);
}

// Virtual, so an override receives the releases instead and must emit ButtonReleased itself if
// listeners are to hear of them.
void CButtonBarWidget::vButtonReleased(int iId)
{
    emit ButtonReleased(iId);
}

COrvanePushButton* CButtonBarWidget::pclGetButton(int iId) const
{
    for (COrvanePushButton* pclButton : m_clButtons) {
        if (pclButton->iGetId() == iId)
            return pclButton;
    }
    return nullptr;
}

bool CButtonBarWidget::bIsAnyButtonDown() const
{
    for (const COrvanePushButton* pclButton : m_clButtons) {
        if (pclButton->isDown())
            return true;
    }
    return false;
}

void CButtonBarWidget::vSetButtonVisible(int iId, bool bVisible)
{
    // No stop at the first match, since several buttons may share an id; an unknown id changes
    // nothing.
    for (COrvanePushButton* pclButton : m_clButtons) {
        if (pclButton->iGetId() == iId)
            pclButton->setVisible(bVisible);
    }
}

void CButtonBarWidget::vSetButtonEnabled(int iId, bool bEnabled)
{
    for (COrvanePushButton* pclButton : m_clButtons) {
        if (pclButton->iGetId() == iId)
            pclButton->setEnabled(bEnabled);
    }
}

void CButtonBarWidget::vSetButtonIcon(int iId, const QIcon& clIcon, const QSize& clSize)
{
    for (COrvanePushButton* pclButton : m_clButtons) {
        if (pclButton->iGetId() == iId)
            pclButton->vSetIcon(clIcon, clSize);
    }
}
