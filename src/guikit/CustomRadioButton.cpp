/*
 * Gives a radio button an id and repeats its released signal with that id attached. Both
 * constructors end in vInit(), which makes the connection.
 */
#include "guikit/CustomRadioButton.h"

#include <cassert>

CCustomRadioButton::CCustomRadioButton(int iId, QWidget* pclParent) : QRadioButton(pclParent), m_iId(iId)
{
    vInit();
}

CCustomRadioButton::CCustomRadioButton(int iId, const QString& clText, QWidget* pclParent)
    : QRadioButton(pclParent), m_iId(iId)
{
    setText(clText);
    vInit();
}

CCustomRadioButton::~CCustomRadioButton() = default;

void CCustomRadioButton::vInit()
{
    // Without a focus policy, neither a tap nor the tab key moves the keyboard focus here.
    setFocusPolicy(Qt::NoFocus);
    setContentsMargins(0, 0, 0, 0);
    const bool bOkay =
        static_cast<bool>(connect(this, &QAbstractButton::released, this, &CCustomRadioButton::vButtonReleased));
    assert(bOkay);
    (void)bOkay;
}

void CCustomRadioButton::vButtonReleased()
{
    emit ButtonReleased(m_iId);
}
