/*
 * Stacks a title, an icon button and a detail line, and colours the texts through font tags
 * according to the error state. The plain detail text is kept beside its label so that a change of
 * state can write it again in the other colour. A button release leaves in two forms, with and
 * without the id.
 */
#include "guikit/DetailDisplayWidget.h"

#include "guikit/OrvanePushButton.h"

#include <QLabel>
#include <QVBoxLayout>

#include <cassert>

CDetailDisplayWidget::CDetailDisplayWidget(int iId, QWidget* pclParent) : QWidget(pclParent, Qt::WindowFlags())
{
    // Must come first, as it creates the layout installed next.
    vCreateWidget(iId);
    setLayout(m_pclLayout);
}

CDetailDisplayWidget::~CDetailDisplayWidget() = default;

void CDetailDisplayWidget::vCreateWidget(int iId)
{
    m_pclButton = new COrvanePushButton(iId, nullptr);
    m_pclButton->setFocusPolicy(Qt::NoFocus);

    m_pclTitleLabel = new QLabel();
    m_pclTitleLabel->setAlignment(Qt::AlignCenter);
    m_pclTitleLabel->setWordWrap(true);
    m_pclDetailLabel = new QLabel();
    m_pclDetailLabel->setAlignment(Qt::AlignCenter);
    m_pclDetailLabel->setWordWrap(false);

    m_pclLayout = new QVBoxLayout();
    m_pclLayout->addWidget(m_pclTitleLabel);
    m_pclLayout->addWidget(m_pclButton);
    m_pclLayout->addWidget(m_pclDetailLabel);
    m_pclLayout->setAlignment(m_pclTitleLabel, Qt::AlignHCenter);
    m_pclLayout->setAlignment(m_pclButton, Qt::AlignCenter);
    m_pclLayout->setAlignment(m_pclDetailLabel, Qt::AlignCenter);
    m_pclLayout->setSpacing(0);
    m_pclLayout->setContentsMargins(0, 0, 0, 0);

    // Both overloads are connected, so a receiver should listen to one of them to act once per
    // release.
    bool bOkay = static_cast<bool>(connect(m_pclButton, &CIdPushButton::Released, this,
                                           qOverload<int>(&CDetailDisplayWidget::ButtonReleased)));
    bOkay = bOkay && static_cast<bool>(connect(m_pclButton, &QAbstractButton::released, this,
                                               qOverload<>(&CDetailDisplayWidget::ButtonReleased)));
    assert(bOkay);
    (void)bOkay;
}

void CDetailDisplayWidget::vSetText(int iLine, const QString& clText)
{
    // The tags make QLabel show rich text, so markup inside clText takes effect as well.
    const QString clTagged = (m_bError ? QStringLiteral("<font color=\"red\">") : QStringLiteral("<font color=\"black\">")) +
                             clText + QStringLiteral("</font>");
    if (iLine == 0) {
        m_pclTitleLabel->setText(clTagged);
    } else {
        m_pclDetailLabel->setText(clTagged);
        m_clDetailText = clText;
    }
}

void CDetailDisplayWidget::vSetErrorState(bool bError)
{
    if (bError == m_bError)
        return;
    m_bError = bError;
    // The title is not rewritten and keeps the colour it was last written in.
    vSetText(1, m_clDetailText);
}

void CDetailDisplayWidget::vSetLabelHidden(int iLine, bool bHidden)
{
    (iLine == 0 ? m_pclTitleLabel : m_pclDetailLabel)->setHidden(bHidden);
}

QLabel* CDetailDisplayWidget::pclGetLabel(int iLine) const
{
    if (iLine == 0)
        return m_pclTitleLabel;
    if (iLine == 1)
        return m_pclDetailLabel;
    // Unlike vSetText(), where other line numbers mean the detail line, this accepts just 0 and 1.
    return nullptr;
}
