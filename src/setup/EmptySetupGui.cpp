/*
 * Builds a page around a single label, whose text the owner sets.
 */
#include "setup/EmptySetupGui.h"

#include <QLabel>
#include <QVBoxLayout>

CEmptySetupGui::CEmptySetupGui(QWidget* pclParent) : CSetupGui(pclParent)
{
    m_pclLabel = new QLabel(this);
    m_pclLabel->setAlignment(Qt::AlignCenter);
    m_pclLabel->setWordWrap(true);
    auto* pclLayout = new QVBoxLayout(this);
    pclLayout->setAlignment(Qt::AlignCenter);
    pclLayout->addWidget(m_pclLabel, 1);
    // With equal stretch factors the label and this space share the height, keeping the text in
    // the upper half.
    pclLayout->addStretch(1);
}

CEmptySetupGui::~CEmptySetupGui() = default;

void CEmptySetupGui::vSetText(const QString& clText)
{
    m_pclLabel->setText(clText);
}
