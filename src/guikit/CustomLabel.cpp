/*
 * Builds a label that keeps the id given at construction, with or without text.
 */
#include "guikit/CustomLabel.h"

CCustomLabel::CCustomLabel(int iId, QWidget* pclParent) : QLabel(pclParent, Qt::WindowFlags()), m_iId(iId) {}

CCustomLabel::CCustomLabel(int iId, const QString& clText, QWidget* pclParent) : CCustomLabel(iId, pclParent)
{
    setText(clText);
}

CCustomLabel::~CCustomLabel() = default;
