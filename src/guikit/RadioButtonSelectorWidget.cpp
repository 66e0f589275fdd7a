/*
 * Shows a detail display beside a column of radio buttons and reports the choice by id. The
 * constructor builds the two halves and joins them in one row. A tap and a call of
 * vSetCheckedButton both go through vCheck, which moves the mark, and then emit ButtonReleased; a
 * release on the detail display is passed on as IconReleased.
 */
#include "guikit/RadioButtonSelectorWidget.h"

#include "guikit/CustomRadioButton.h"
#include "guikit/DetailDisplayWidget.h"
#include "guikit/GuiHelpers.h"
#include "guikit/ImageCache.h"
#include "guikit/OrvanePushButton.h"
#include "guikit/StyleSheetUrl.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QVBoxLayout>

#include <cassert>

// The list must hold no null pointers, as the loops over it use each entry unchecked.
CRadioButtonSelectorWidget::CRadioButtonSelectorWidget(const QList<CCustomRadioButton*>& aclButtons,
                                                       QWidget* pclParent)
    : QWidget(pclParent, Qt::WindowFlags()), m_aclButtons(aclButtons)
{
    // Both steps come first, because they create the layouts that the row takes in below.
    vCreateDetailDisplayLayout();
    vCreateRadioButtonLayout();
    QHBoxLayout* pclRow = new QHBoxLayout();
    pclRow->setContentsMargins(0, 0, 0, 0);
    pclRow->addLayout(m_pclDetailLayout);
    pclRow->addLayout(m_pclButtonLayout);
    QVBoxLayout* pclOuter = new QVBoxLayout();
    pclOuter->setContentsMargins(0, 0, 0, 0);
    // The stretches 4 and 1 share the height: of 500 pixels the row gets about 400 and the space
    // below it 100, minimum sizes permitting.
    pclOuter->addLayout(pclRow, 4);
    pclOuter->addStretch(1);
    // Installing the layout makes the detail display and the buttons children of the selector, so
    // Qt deletes them with it.
    setLayout(pclOuter);
}

CRadioButtonSelectorWidget::~CRadioButtonSelectorWidget() = default;

void CRadioButtonSelectorWidget::vCreateDetailDisplayLayout()
{
    m_pclDetailDisplay = new CDetailDisplayWidget(0, nullptr);
    m_pclDetailLayout = new QVBoxLayout();
    m_pclDetailLayout->addWidget(m_pclDetailDisplay);
    m_pclDetailLayout->setAlignment(Qt::AlignCenter);
    // The empty qOverload picks the ButtonReleased without parameters, which is wired straight to
    // the selector's own signal.
    const bool bOkay = static_cast<bool>(connect(m_pclDetailDisplay, qOverload<>(&CDetailDisplayWidget::ButtonReleased),
                                                 this, &CRadioButtonSelectorWidget::IconReleased));
    assert(bOkay);
    (void)bOkay;
}

void CRadioButtonSelectorWidget::vCreateRadioButtonLayout()
{
    m_pclButtonLayout = new QVBoxLayout();
    // Equal stretches here and after the last button keep the column centred vertically.
    m_pclButtonLayout->addStretch(2);
    bool bOkay = true;
    for (CCustomRadioButton* pclButton : m_aclButtons) {
        m_pclButtonLayout->addWidget(pclButton);
        bOkay = bOkay && static_cast<bool>(connect(pclButton, &CCustomRadioButton::ButtonReleased, this,
                                                   &CRadioButtonSelectorWidget::vButtonReleased));
    }
    assert(bOkay);
    (void)bOkay;
    m_pclButtonLayout->addStretch(2);
    m_pclButtonLayout->setAlignment(Qt::AlignLeft | Qt::AlignHCenter | Qt::AlignVCenter);

    const int iSize = GuiHelpers::iScaled(31);
    const QSize clSize(iSize, iSize);
    QString clChecked;
    QString clUnchecked;
    // Both pictures are needed; if either cannot be had, no sheet is set and the buttons keep
    // their look.
    if (ImageCache::bGetCachedImageFile(QStringLiteral(":/images/radio_on.svg"), clSize, clChecked) &&
        ImageCache::bGetCachedImageFile(QStringLiteral(":/images/radio_off.svg"), clSize, clUnchecked))
        vSetIndicatorStyle(clChecked, clUnchecked, iSize);
}

void CRadioButtonSelectorWidget::vSetIndicatorStyle(const QString& clCheckedFile, const QString& clUncheckedFile,
                                                    int iSize)
{
    // The paths are quoted: a data directory with a blank or ")" in its name
    // would end an unquoted url() early and spoil the whole sheet.
    const QString clSheet = QStringLiteral("QRadioButton::indicator { width: %1px; height: %1px; }"
                                           "QRadioButton::indicator::checked { image: url(%2); }"
                                           "QRadioButton::indicator::unchecked { image: url(%3); }")
                                .arg(iSize)
                                .arg(GuiHelpers::clQuotedUrl(clCheckedFile), GuiHelpers::clQuotedUrl(clUncheckedFile));
    // The size fills both %1 places. The two paths go in with one arg call, so a "%3" inside the
    // first path is not taken for a placeholder.
    for (CCustomRadioButton* pclButton : m_aclButtons)
        pclButton->setStyleSheet(clSheet);
}

void CRadioButtonSelectorWidget::vSetTitle(const QString& clTitle)
{
    m_pclDetailDisplay->vSetText(0, clTitle);
}

void CRadioButtonSelectorWidget::vSetIcon(const QIcon& clIcon)
{
    m_pclDetailDisplay->pclGetButton()->vSetIcon(clIcon, GuiHelpers::clGetScaledSize(17));
}

CCustomRadioButton* CRadioButtonSelectorWidget::pclGetButton(int iId) const
{
    // If two buttons share an id, the earlier one in the list is returned.
    for (CCustomRadioButton* pclButton : m_aclButtons) {
        if (pclButton->iGetId() == iId)
            return pclButton;
    }
    return nullptr;
}

void CRadioButtonSelectorWidget::vCheck(int iId, bool bRepaint)
{
    for (CCustomRadioButton* pclButton : m_aclButtons) {
        // Qt ignores unchecking the checked button of an auto-exclusive group. Going from id 1 to
        // id 3, the false for 1 has no effect; the true for 3 then clears 1.
        pclButton->setChecked(pclButton->iGetId() == iId);
        if (bRepaint)
            pclButton->repaint();
    }
}

void CRadioButtonSelectorWidget::vSetCheckedButton(int iId)
{
    vCheck(iId, false);
    // Emitted for calls from code as well, so a receiver that calls vSetCheckedButton
    // unconditionally would recurse.
    emit ButtonReleased(iId);
}

void CRadioButtonSelectorWidget::vButtonReleased(int iId)
{
    // Repaints at once, so the new mark is drawn before receivers of ButtonReleased start work
    // that may take long.
    vCheck(iId, true);
    emit ButtonReleased(iId);
}
