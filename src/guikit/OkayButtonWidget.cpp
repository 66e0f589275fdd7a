/*
 * Builds a page from a label above a row with an OK button and an icon button, and passes their
 * releases on as its own signals. It holds no state beyond its widgets and acts on nothing itself,
 * so the owner must connect OkayButtonClicked and IconClicked.
 */
#include "guikit/OkayButtonWidget.h"

#include "guikit/DetailDisplayWidget.h"
#include "guikit/GuiHelpers.h"
#include "guikit/OrvanePushButton.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

#include <cassert>

COkayButtonWidget::COkayButtonWidget(QWidget* pclParent) : QWidget(pclParent)
{
    // Both helpers create the layouts that the row takes in, so they run first.
    vCreateButtonLayout();
    vCreateDetailDisplayLayout();
    m_pclRowLayout = new QHBoxLayout();
    m_pclRowLayout->addLayout(m_pclButtonLayout);
    m_pclRowLayout->addLayout(m_pclDetailLayout);
    vCreateLabel();
    QVBoxLayout* pclOuter = new QVBoxLayout();
    // The stretches 1, 2 and 1 give the button row about half of the height and the label about a
    // quarter.
    pclOuter->addWidget(m_pclLabel, 1, Qt::AlignHCenter);
    pclOuter->addLayout(m_pclRowLayout, 2);
    pclOuter->addStretch(1);
    setLayout(pclOuter);
}

COkayButtonWidget::~COkayButtonWidget() = default;

void COkayButtonWidget::vCreateButtonLayout()
{
    const int iSide = GuiHelpers::iScaled(56);
    m_pclOkayButton = new COrvanePushButton(":/images/okay.svg", QSize(iSide, iSide), this);
    m_pclButtonLayout = new QVBoxLayout();
    m_pclButtonLayout->addWidget(m_pclOkayButton);
    m_pclButtonLayout->setAlignment(Qt::AlignCenter);
    const bool bOkay = static_cast<bool>(
        connect(m_pclOkayButton, &QAbstractButton::released, this, &COkayButtonWidget::OkayButtonClicked));
    assert(bOkay);
    (void)bOkay;
}

void COkayButtonWidget::vCreateDetailDisplayLayout()
{
    // Created without a parent; it gets this widget as parent when the constructor installs the
    // outer layout.
    m_pclDetailDisplay = new CDetailDisplayWidget(0, nullptr);
    // With both text lines hidden, the detail display serves as an icon button only.
    m_pclDetailDisplay->vSetLabelHidden(1, true);
    m_pclDetailDisplay->vSetLabelHidden(0, true);
    m_pclDetailLayout = new QVBoxLayout();
    m_pclDetailLayout->addWidget(m_pclDetailDisplay);
    m_pclDetailLayout->setAlignment(Qt::AlignCenter);
    const bool bOkay = static_cast<bool>(connect(m_pclDetailDisplay, qOverload<>(&CDetailDisplayWidget::ButtonReleased),
                                                 this, &COkayButtonWidget::IconClicked));
    assert(bOkay);
    (void)bOkay;
}

void COkayButtonWidget::vCreateLabel()
{
    m_pclLabel = new QLabel();
    m_pclLabel->setAlignment(Qt::AlignCenter);
    // Maximum keeps the label from growing beyond its size hint, so it stays as large as its text
    // needs.
    m_pclLabel->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    m_pclLabel->setContentsMargins(0, 0, 0, 0);
}

void COkayButtonWidget::vSetText(const QString& clText)
{
    m_pclLabel->setText(clText);
}

void COkayButtonWidget::vSetIcon(const QIcon& clIcon)
{
    m_pclDetailDisplay->pclGetButton()->vSetIcon(clIcon, GuiHelpers::clGetScaledSize(17));
}

void COkayButtonWidget::vSetDetailText(const QString& clText)
{
    m_pclDetailDisplay->vSetText(1, clText);
}
