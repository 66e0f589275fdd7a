/*
 * Arranges the entries in one or two rows and joins their release signals into one. The
 * constructor fills the rows, places them in the main layout and only then adds the stretches,
 * whose insert positions count on the rows being there. Later calls find an entry by comparing the
 * current id of its button, so a changed id takes effect at once.
 */
#include "guikit/HomeButtonsWidget.h"

#include "guikit/DetailDisplayWidget.h"
#include "guikit/GuiHelpers.h"
#include "guikit/OrvanePushButton.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QVBoxLayout>

#include <cassert>

// The queue is copied, so the caller's container is not needed afterwards, but the pointer must
// not be null.
CHomeButtonsWidget::CHomeButtonsWidget(QQueue<CDetailDisplayWidget*>* pclEntries, QWidget* pclParent)
    : QWidget(pclParent), m_clEntries(*pclEntries)
{
    vCreateButtonRows();
    m_pclMainLayout = new QVBoxLayout();
    m_pclMainLayout->setContentsMargins(0, 0, 0, 0);
    m_pclMainLayout->addLayout(m_pclFirstRow);
    if (m_clEntries.size() > 4)
        m_pclMainLayout->addLayout(m_pclSecondRow);
    vAddStretches();
    // Here the entries in the placed rows become children of this widget, which then owns them.
    setLayout(m_pclMainLayout);
    if (m_clEntries.size() <= 4) {
        delete m_pclSecondRow; // never placed, so no layout owns it
        m_pclSecondRow = nullptr;
    }
}

CHomeButtonsWidget::~CHomeButtonsWidget() = default;

void CHomeButtonsWidget::vCreateButtonRows()
{
    m_pclFirstRow = new QHBoxLayout();
    m_pclSecondRow = new QHBoxLayout();
    const int iCount = m_clEntries.size();
    // Six entries give 4 + 2 and nine give 4 + 5: the second row has no upper limit.
    const int iFirstRow = iCount <= 4 ? iCount : (iCount == 5 ? 3 : 4);
    bool bOkay = true;
    for (int k = 0; k < iCount; ++k) {
        CDetailDisplayWidget* pclEntry = m_clEntries.at(k);
        pclEntry->pclGetButton()->setIconSize(GuiHelpers::clGetScaledSize(8));
        pclEntry->vSetLabelHidden(0, true);
        (k < iFirstRow ? m_pclFirstRow : m_pclSecondRow)->addWidget(pclEntry);
        // The signal is overloaded, so the int form has to be picked by name.
        bOkay = bOkay && static_cast<bool>(connect(pclEntry, qOverload<int>(&CDetailDisplayWidget::ButtonReleased),
                                                   this, &CHomeButtonsWidget::ButtonReleased));
    }
    assert(bOkay);
    (void)bOkay;
}

void CHomeButtonsWidget::vAddStretches()
{
    // With seven or more entries neither branch applies, and both rows stay without stretches.
    const int iCount = m_clEntries.size();
    if (iCount <= 4) {
        m_pclMainLayout->insertStretch(0, 1);
        m_pclMainLayout->addStretch(5);
    } else if (iCount <= 6) {
        m_pclMainLayout->insertStretch(0, 1);
        // Position 2, because the stretch before it moved the first row to position 1. The column
        // becomes stretch 1, row, stretch 1, row, stretch 3.
        m_pclMainLayout->insertStretch(2, 1);
        m_pclMainLayout->addStretch(3);
        // The second row's two entries: 10, entry, 7 (or 3 for six), entry, 10.
        m_pclSecondRow->insertStretch(0, 10);
        m_pclSecondRow->insertStretch(2, iCount == 5 ? 7 : 3);
        m_pclSecondRow->addStretch(10);
    }
}

COrvanePushButton* CHomeButtonsWidget::pclGetButton(int iId) const
{
    const CDetailDisplayWidget* pclEntry = pclGetEntry(iId);
    return pclEntry != nullptr ? pclEntry->pclGetButton() : nullptr;
}

CDetailDisplayWidget* CHomeButtonsWidget::pclGetEntry(int iId) const
{
    for (CDetailDisplayWidget* pclEntry : m_clEntries) {
        if (pclEntry->pclGetButton()->iGetId() == iId)
            return pclEntry;
    }
    return nullptr;
}

void CHomeButtonsWidget::vSetButtonDetail(int iId, const QString& clDetail)
{
    for (CDetailDisplayWidget* pclEntry : m_clEntries) {
        // Text 1 is the detail line; text 0 is the title hidden in vCreateButtonRows.
        if (pclEntry->pclGetButton()->iGetId() == iId)
            pclEntry->vSetText(1, clDetail);
    }
}

void CHomeButtonsWidget::vSetButtonIcon(int iId, const QIcon& clIcon)
{
    for (CDetailDisplayWidget* pclEntry : m_clEntries) {
        if (pclEntry->pclGetButton()->iGetId() == iId)
            pclEntry->pclGetButton()->setIcon(clIcon);
    }
}
