/*
 * Shows a detail panel with title, icon and detail text beside a column of labels. Titles, detail
 * texts and icons are handed on to the panel, while label texts are matched by id; a release of
 * the panel's button leaves as IconReleased.
 */
#include "guikit/CustomLabelDisplayWidget.h"

#include "guikit/CustomLabel.h"
#include "guikit/DetailDisplayWidget.h"
#include "guikit/GuiHelpers.h"
#include "guikit/OrvanePushButton.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cassert>

CCustomLabelDisplayWidget::CCustomLabelDisplayWidget(const QList<CCustomLabel*>& aclLabels, QWidget* pclParent)
    : QWidget(pclParent), m_aclLabels(aclLabels)
{
    vCreateLabelLayout();
    vCreateDetailDisplayWidget();
    QHBoxLayout* pclRow = new QHBoxLayout();
    pclRow->addWidget(m_pclDetailDisplay, 0, Qt::AlignCenter);
    pclRow->addLayout(m_pclLabelLayout);
    QVBoxLayout* pclOuter = new QVBoxLayout();
    // Stretch 4 to 1 leaves about a fifth of the height free below the row.
    pclOuter->addLayout(pclRow, 4);
    pclOuter->addStretch(1);
    setLayout(pclOuter);
}

CCustomLabelDisplayWidget::~CCustomLabelDisplayWidget() = default;

void CCustomLabelDisplayWidget::vCreateLabelLayout()
{
    m_pclLabelLayout = new QVBoxLayout();
    // Stretch 1 above and 2 below places the labels above the middle, with a third of the spare
    // height over them.
    m_pclLabelLayout->addStretch(1);
    for (CCustomLabel* pclLabel : m_aclLabels)
        m_pclLabelLayout->addWidget(pclLabel);
    m_pclLabelLayout->addStretch(2);
}

void CCustomLabelDisplayWidget::vCreateDetailDisplayWidget()
{
    // Created without a parent; setLayout() in the constructor adopts it.
    m_pclDetailDisplay = new CDetailDisplayWidget(0, nullptr);
    const bool bOkay = static_cast<bool>(connect(m_pclDetailDisplay, qOverload<>(&CDetailDisplayWidget::ButtonReleased),
                                                 this, &CCustomLabelDisplayWidget::IconReleased));
    assert(bOkay);
    (void)bOkay;
}

void CCustomLabelDisplayWidget::vSetTitle(const QString& clTitle)
{
    m_pclDetailDisplay->vSetText(0, clTitle);
}

void CCustomLabelDisplayWidget::vSetDetailText(const QString& clText)
{
    m_pclDetailDisplay->vSetText(1, clText);
}

void CCustomLabelDisplayWidget::vSetIcon(const QIcon& clIcon)
{
    m_pclDetailDisplay->pclGetButton()->vSetIcon(clIcon, GuiHelpers::clGetScaledSize(17));
}

void CCustomLabelDisplayWidget::vSetLabelText(int iId, const QString& clText)
{
    // No early exit, since several labels may share an id.
    for (CCustomLabel* pclLabel : m_aclLabels) {
        if (pclLabel->iGetId() == iId)
            pclLabel->setText(clText);
    }
}
