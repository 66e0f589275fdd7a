/*
 * Steps through a list of copied entries and displays the active one. The arrows' released signals
 * lead to vUpPressed and vDownPressed, which work out a candidate index, and vSetActiveValue looks
 * one up; all of them end in vSetActiveIndex, the one place that shows an entry's texts and emits
 * ItemChanged. An index of -1 means that no entry is active, as at the start and after
 * vClearItems.
 */
#include "guikit/PickListWidget.h"

#include "guikit/DetailDisplayWidget.h"
#include "guikit/GuiHelpers.h"
#include "guikit/ImageCache.h"
#include "guikit/OrvanePushButton.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cassert>

CPickListWidget::CPickListWidget(QWidget* pclParent, bool bWrapAround) : QWidget(pclParent), m_bWrapAround(bWrapAround)
{
    vCreateButtonLayout();
    vCreateDetailDisplayWidget();
    m_pclRowLayout = new QHBoxLayout();
    // The stretches share the spare width 5 : 5 : 2, since the buttons and the display have factor
    // 0: of 120 spare pixels, 50 go left of the arrows, 50 between and 20 to the right.
    // vSetDetailStretchFactor lets the display take a share.
    m_pclRowLayout->addStretch(5);
    m_pclRowLayout->addLayout(m_pclButtonLayout);
    m_pclRowLayout->addStretch(5);
    m_pclRowLayout->addWidget(m_pclDetailDisplay, 0, Qt::AlignCenter);
    m_pclRowLayout->addStretch(2);
    m_pclOuterLayout = new QVBoxLayout();
    m_pclOuterLayout->addLayout(m_pclRowLayout, 4);
    m_pclOuterLayout->addStretch(1);
    // Also makes this widget the parent of the detail display, which was created without one.
    setLayout(m_pclOuterLayout);
    m_pclDetailDisplay->pclGetButton()->setIconSize(GuiHelpers::clGetScaledSize(17));
}

CPickListWidget::~CPickListWidget()
{
    // The list is a plain heap object outside Qt's parent tree, so it needs its own delete; the
    // layouts and widgets go as children.
    delete m_pclItemList;
}

void CPickListWidget::vCreateButtonLayout()
{
    const QSize clSize = GuiHelpers::clGetScaledSize(24);
    m_pclUpButton = new COrvanePushButton(":/images/arrow_up_black.svg", clSize, this);
    m_pclDownButton = new COrvanePushButton(":/images/arrow_down_black.svg", clSize, this);
    m_pclUpButton->setFocusPolicy(Qt::NoFocus);
    m_pclDownButton->setFocusPolicy(Qt::NoFocus);
    m_pclButtonLayout = new QVBoxLayout();
    m_pclButtonLayout->setSpacing(GuiHelpers::iGetScreenHeight() / 20);
    m_pclButtonLayout->addWidget(m_pclUpButton);
    m_pclButtonLayout->addWidget(m_pclDownButton);
    m_pclButtonLayout->setAlignment(Qt::AlignCenter);
    bool bOkay =
        static_cast<bool>(connect(m_pclUpButton, &QAbstractButton::released, this, &CPickListWidget::vUpPressed));
    bOkay = bOkay && static_cast<bool>(
                         connect(m_pclDownButton, &QAbstractButton::released, this, &CPickListWidget::vDownPressed));
    assert(bOkay);
    (void)bOkay;
}

void CPickListWidget::vCreateDetailDisplayWidget()
{
    m_pclDetailDisplay = new CDetailDisplayWidget(0, nullptr);
    m_pclDetailDisplay->pclGetButton()->setIconSize(GuiHelpers::clGetScaledSize(17));
    m_pclItemList = new QList<SItem>();
    const bool bOkay = static_cast<bool>(connect(m_pclDetailDisplay, qOverload<>(&CDetailDisplayWidget::ButtonReleased),
                                                 this, &CPickListWidget::IconReleased));
    assert(bOkay);
    (void)bOkay;
}

void CPickListWidget::vShowIcon(const QIcon& clIcon)
{
    m_pclDetailDisplay->pclGetButton()->vSetIcon(clIcon, GuiHelpers::clGetScaledSize(17));
}

void CPickListWidget::vAddItem(const SItem& stItem, bool bUniqueValue)
{
    if (bUniqueValue && bHasValue(stItem.iGetValue()))
        return;
    m_pclItemList->append(stItem);
}

void CPickListWidget::vClearItems()
{
    // The index must be reset along with the list, or vSetDefaultIcon would read an entry that is
    // gone. ItemChanged is not emitted.
    m_iActiveIndex = -1;
    m_pclItemList->clear();
    m_pclDetailDisplay->pclGetButton()->setIcon(m_clDefaultIcon);
    m_pclDetailDisplay->vSetText(1, QString());
    m_pclDetailDisplay->vSetText(0, QString());
}

void CPickListWidget::vSetActiveIndex(int iIndex)
{
    assert(iIndex >= 0);
    assert(iIndex < m_pclItemList->count());
    if (iIndex == m_iActiveIndex)
        return;
    const SItem stItem = m_pclItemList->at(iIndex);
    vShowIcon(stItem.clGetIcon().isNull() ? m_clDefaultIcon : stItem.clGetIcon());
    m_pclDetailDisplay->vSetText(1, stItem.clGetDetailText());
    m_pclDetailDisplay->vSetText(0, stItem.clGetText());
    // Set before the signal, so a slot that asks iGetActiveIndex, or chooses another entry, starts
    // from the new state.
    m_iActiveIndex = iIndex;
    emit ItemChanged(stItem.iGetValue());
}

void CPickListWidget::vSetActiveValue(int iValue)
{
    const int iIndex = iGetIndexOfValue(iValue);
    if (iIndex < 0) {
        GuiHelpers::vWriteDiagnostic(QStringLiteral("pick list: no entry has the value %1; the choice stays").arg(iValue));
        return;
    }
    vSetActiveIndex(iIndex);
}

int CPickListWidget::iGetIndexOfValue(int iValue) const
{
    // With duplicate values the first entry wins; later ones are reached by index or by stepping.
    for (int i = 0; i < m_pclItemList->count(); ++i) {
        if (m_pclItemList->at(i).iGetValue() == iValue)
            return i;
    }
    return -1;
}

bool CPickListWidget::bHasValue(int iValue) const
{
    return iGetIndexOfValue(iValue) >= 0;
}

bool CPickListWidget::bIsEmpty() const
{
    return m_pclItemList->isEmpty();
}

void CPickListWidget::vSetDefaultIcon(const QIcon& clIcon)
{
    m_clDefaultIcon = clIcon;
    // Redraws only if the active choice falls back on the default icon. The test for -1 comes
    // first, because at() needs a valid index.
    if (m_iActiveIndex < 0 || m_pclItemList->at(m_iActiveIndex).clGetIcon().isNull())
        vShowIcon(m_clDefaultIcon);
}

void CPickListWidget::vSetButtonIcon(int iWhich, const QString& clImagePath)
{
    COrvanePushButton* pclButton = pclGetButton(iWhich);
    if (pclButton == nullptr)
        return;
    const QSize clSize = GuiHelpers::clGetScaledSize(24);
    pclButton->vSetIcon(QIcon(ImageCache::clGetPixmap(clImagePath, clSize)), clSize);
}

COrvanePushButton* CPickListWidget::pclGetButton(int iWhich) const
{
    if (iWhich == 0)
        return m_pclUpButton;
    if (iWhich == 1)
        return m_pclDownButton;
    return nullptr;
}

QLabel* CPickListWidget::pclGetDetailLabel(int iLine) const
{
    return m_pclDetailDisplay->pclGetLabel(iLine);
}

void CPickListWidget::vSetDetailStretchFactor(int iStretch)
{
    m_pclRowLayout->setStretchFactor(m_pclDetailDisplay, iStretch);
}

void CPickListWidget::vUpPressed()
{
    if (m_pclItemList->isEmpty())
        return;
    // From -1 this gives 0, the first entry. With three entries, 2 leads to 3, which wraps to 0 or
    // is ignored. In a wrapping list of one, the candidate is the active index again and
    // vSetActiveIndex ignores it.
    int iCandidate = m_iActiveIndex + 1;
    if (iCandidate >= m_pclItemList->count()) {
        if (!m_bWrapAround)
            return;
        iCandidate = 0;
    }
    vSetActiveIndex(iCandidate);
}

void CPickListWidget::vDownPressed()
{
    if (m_pclItemList->isEmpty())
        return;
    // With nothing active, -1 leads to -2: a wrapping list then picks its last entry, any other
    // stays without a choice.
    int iCandidate = m_iActiveIndex - 1;
    if (iCandidate < 0) {
        if (!m_bWrapAround)
            return;
        iCandidate = m_pclItemList->count() - 1;
    }
    vSetActiveIndex(iCandidate);
}

void CPickListWidget::showEvent(QShowEvent* pclEvent)
{
    if (!pclEvent->spontaneous())
        emit vShow();
    QWidget::showEvent(pclEvent);
}

void CPickListWidget::hideEvent(QHideEvent* pclEvent)
{
    if (!pclEvent->spontaneous())
        emit vHide();
    QWidget::hideEvent(pclEvent);
}
