#include "setup/SetupGui.h"

#include <QEvent>
#include <QShowEvent>

CSetupGui::CSetupGui(QWidget* pclParent) : QWidget(pclParent)
{
}

CSetupGui::~CSetupGui() = default;

void CSetupGui::showEvent(QShowEvent* pclEvent)
{
    if (pclEvent->spontaneous() || !m_bRetranslatePending)
        return;
    m_bRetranslatePending = false;
    vRetranslate();
}

void CSetupGui::changeEvent(QEvent* pclEvent)
{
    // The texts follow at the next show; the other changes (style, palette,
    // enabled) keep QWidget's handling.
    if (pclEvent->type() == QEvent::LanguageChange)
        m_bRetranslatePending = true;
    else
        QWidget::changeEvent(pclEvent);
}
