/*
 * Draws a rounded panel whose title, text, pictures and button grid appear when content arrives
 * and go when it is emptied. The setters build or remove these parts in nested layouts, and the
 * button signals are passed on with the form's own pointer added, so one receiver can serve
 * several forms. The button grid and its spacer sit in the main layout only while there are
 * buttons; m_iButtonCount tells who owns them and must change together with that.
 */
#include "guikit/FormWidget.h"

#include "guikit/GuiHelpers.h"
#include "guikit/OrvanePushButton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QVariant>

#include <cassert>

CFormWidget::CFormWidget(QWidget* pclParent)
    : QWidget(pclParent),
      m_pclMainLayout(new QVBoxLayout(this)),
      m_pclContentLayout(new QHBoxLayout()),
      m_pclButtonLayout(new QGridLayout()),
      m_pclButtonSpacer(new QSpacerItem(10, 10, QSizePolicy::Minimum, QSizePolicy::Minimum))
{
    m_pclMainLayout->addLayout(m_pclContentLayout);
    // Unscaled: the same on every screen variant.
    m_pclMainLayout->setContentsMargins(20, 20, 20, 20);
    // At 320 x 240 the form can range from 160 x 120 up to the whole screen.
    setMinimumSize(GuiHelpers::clGetScaledSize(4));
    setMaximumSize(GuiHelpers::clGetScaledSize(2));
}

CFormWidget::~CFormWidget()
{
    if (m_iButtonCount == 0) {
        // Not in the main layout, so not deleted with it.
        delete m_pclButtonLayout;
        delete m_pclButtonSpacer;
    }
}

void CFormWidget::vSetTitle(const QString& clTitle)
{
    if (clTitle.isEmpty()) {
        vRemoveTitle();
        return;
    }
    if (m_pclTitleLabel == nullptr) {
        m_pclTitleLabel = pclNewWrappedLabel();
        m_pclTitleLabel->setProperty("fontsize", QStringLiteral("small"));
        // Index 0 keeps the title on top even when other parts were added earlier.
        m_pclMainLayout->insertWidget(0, m_pclTitleLabel);
    }
    m_pclTitleLabel->setText(clTitle);
}

void CFormWidget::vSetText(const QString& clText)
{
    if (clText.isEmpty()) {
        vRemoveText();
        return;
    }
    if (m_pclTextLabel == nullptr) {
        m_pclTextLabel = pclNewWrappedLabel();
        const QSize clLargest = GuiHelpers::clGetScaledSize(2);
        m_pclTextLabel->setMaximumSize(clLargest);
        // At least half the screen width, 160 pixels at 320 x 240, which limits how often the text
        // wraps.
        m_pclTextLabel->setMinimumSize(clLargest.width() / 2, 10);
        // Behind the first picture if there is one, else at the front; an existing second picture
        // moves right either way.
        m_pclContentLayout->insertWidget(m_pclFirstPixmapLabel != nullptr ? 1 : 0, m_pclTextLabel);
    }
    m_pclTextLabel->setText(clText);
}

void CFormWidget::vSetPixmap(const QPixmap& clPixmap, bool bFirst)
{
    if (clPixmap.isNull()) {
        vRemovePixmap(bFirst);
        return;
    }
    // A reference to the member itself, so that the new label below is stored in it.
    QLabel*& rpclLabel = bFirst ? m_pclFirstPixmapLabel : m_pclSecondPixmapLabel;
    if (rpclLabel == nullptr) {
        rpclLabel = new QLabel(this);
        // First at the front, second at the end: the order holds whichever part is set first.
        if (bFirst)
            m_pclContentLayout->insertWidget(0, rpclLabel);
        else
            m_pclContentLayout->addWidget(rpclLabel);
    }
    rpclLabel->setPixmap(clPixmap);
}

void CFormWidget::vSetButtonCount(int iButtonRow, int iButtonColumn)
{
    assert(iButtonRow >= 0 && iButtonColumn >= 0);
    const int iCount = iButtonRow * iButtonColumn;
    // Equal totals need no new buttons: going from 2 x 3 to 3 x 2 keeps all six and just places
    // them again. Shapes such as 0 x 5 and 0 x 0 both count as no buttons.
    if (iCount == m_iButtonCount) {
        if (iCount == 0 || (iButtonRow == m_iButtonRows && iButtonColumn == m_iButtonColumns))
            return;
        m_iButtonRows = iButtonRow;
        m_iButtonColumns = iButtonColumn;
        vLayOutButtons();
        return;
    }
    if (iCount == 0) {
        vDeleteAllButtons();
        return;
    }
    // With the first buttons the spacer and the grid enter the main layout, which owns them from
    // here on.
    if (m_iButtonCount == 0) {
        m_pclMainLayout->addItem(m_pclButtonSpacer);
        m_pclMainLayout->addLayout(m_pclButtonLayout);
    }
    // The size before the append is the new button's id, so id and list index stay equal.
    while (m_clButtons.size() < iCount)
        m_clButtons.append(pclCreateNewButton(m_clButtons.size()));
    // Dropping from the end leaves the remaining ids without gaps.
    while (m_clButtons.size() > iCount)
        vDeleteButton(m_clButtons.takeLast());
    // Set before vLayOutButtons(), which divides by the column count.
    m_iButtonRows = iButtonRow;
    m_iButtonColumns = iButtonColumn;
    m_iButtonCount = iCount;
    vLayOutButtons();
}

void CFormWidget::vSetButtonText(int iButtonIndex, const QString& clText)
{
    pclGetButton(iButtonIndex)->setText(clText);
}

void CFormWidget::vSetButtonIcon(int iButtonIndex, const QIcon& clIcon)
{
    pclGetButton(iButtonIndex)->setIcon(clIcon);
}

CIdPushButton* CFormWidget::pclGetButton(int iButtonIndex) const
{
    // vSetButtonText() and vSetButtonIcon() rely on this check. The index is also the id that the
    // button was created with.
    assert(iButtonIndex >= 0 && iButtonIndex < m_iButtonCount);
    return m_clButtons.at(iButtonIndex);
}

void CFormWidget::vSetButtonSpacing(int iSpacing)
{
    m_pclButtonLayout->setSpacing(iSpacing);
}

void CFormWidget::vAdjustToContent()
{
    // Activating first recomputes the nested layouts' cached hints.
    m_pclMainLayout->activate();
    adjustSize();
}

QString CFormWidget::clGetTitle() const
{
    return m_pclTitleLabel != nullptr ? m_pclTitleLabel->text() : QString();
}

QString CFormWidget::clGetText() const
{
    return m_pclTextLabel != nullptr ? m_pclTextLabel->text() : QString();
}

const QPixmap* CFormWidget::pclGetPixmap(bool bFirst) const
{
    const QLabel* pclLabel = bFirst ? m_pclFirstPixmapLabel : m_pclSecondPixmapLabel;
    if (pclLabel == nullptr)
        return nullptr;
    // The label's own picture, valid while the label lives (Qt 5.15 marks
    // the pointer form deprecated in favour of a copy).
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    return pclLabel->pixmap();
    QT_WARNING_POP
}

void CFormWidget::vRemoveTitle()
{
    vDeleteLabel(m_pclTitleLabel);
}

void CFormWidget::vRemoveText()
{
    vDeleteLabel(m_pclTextLabel);
}

void CFormWidget::vRemovePixmap(bool bFirst)
{
    vDeleteLabel(bFirst ? m_pclFirstPixmapLabel : m_pclSecondPixmapLabel);
}

void CFormWidget::paintEvent(QPaintEvent*)
{
    // The scaled sizes are taken once, so a later change of the screen scale does not reach a form
    // that has already painted.
    if (!m_bPaintToolsReady) {
        m_clOutlinePen = QPen(QColor(250, 175, 64), GuiHelpers::iScaled(3), Qt::SolidLine);
        m_clFillBrush = QBrush(QColor(198, 198, 198));
        m_iInset = GuiHelpers::iScaled(2);
        m_iRadius = GuiHelpers::iScaled(10);
        m_bPaintToolsReady = true;
    }
    QPainter clPainter(this);
    clPainter.setPen(m_clOutlinePen);
    clPainter.setBrush(m_clFillBrush);
    // Pulled in on every side because half of the outline's width falls outside the rectangle and
    // would be cut off at the edge. At scale 1 the inset is 2 for a pen 3 wide.
    clPainter.drawRoundedRect(rect().adjusted(m_iInset, m_iInset, -m_iInset, -m_iInset), m_iRadius, m_iRadius,
                              Qt::AbsoluteSize);
}

void CFormWidget::resizeEvent(QResizeEvent* pclEvent)
{
    QWidget::resizeEvent(pclEvent);
    emit Resized();
}

void CFormWidget::vButtonPressed(int iId)
{
    emit ButtonPressed(this, iId);
}

void CFormWidget::vButtonReleased(int iId)
{
    emit ButtonReleased(this, iId);
}

void CFormWidget::vButtonToggleChanged(int iId, bool bChecked)
{
    emit ButtonToggleChanged(this, iId, bChecked);
}

CIdPushButton* CFormWidget::pclMakeButton(int iId)
{
    CIdPushButton* pclButton = new COrvanePushButton(iId, this);
    pclButton->setProperty("fontsize", QStringLiteral("small"));
    const QSize clSize = GuiHelpers::clGetScaledSize(3);
    // Equal minimum and maximum fix the size, whatever the text or icon.
    pclButton->setMinimumSize(clSize);
    pclButton->setMaximumSize(clSize);
    return pclButton;
}

CIdPushButton* CFormWidget::pclCreateNewButton(int iId)
{
    CIdPushButton* pclButton = pclMakeButton(iId);
    const bool bOk = connect(pclButton, &CIdPushButton::Pressed, this, &CFormWidget::vButtonPressed) &&
                     connect(pclButton, &CIdPushButton::Released, this, &CFormWidget::vButtonReleased) &&
                     connect(pclButton, &CIdPushButton::Toggled, this, &CFormWidget::vButtonToggleChanged);
    assert(bOk);
    (void)bOk;
    return pclButton;
}

void CFormWidget::vDeleteButton(CIdPushButton* pclButton)
{
    // The connections made in pclCreateNewButton() are undone one by one; disconnect() returns
    // false for one that does not exist, which the assert catches.
    const bool bPressed = disconnect(pclButton, &CIdPushButton::Pressed, this, &CFormWidget::vButtonPressed);
    const bool bReleased = disconnect(pclButton, &CIdPushButton::Released, this, &CFormWidget::vButtonReleased);
    const bool bToggled = disconnect(pclButton, &CIdPushButton::Toggled, this, &CFormWidget::vButtonToggleChanged);
    assert(bPressed && bReleased && bToggled);
    (void)bPressed;
    (void)bReleased;
    (void)bToggled;
    m_pclButtonLayout->removeWidget(pclButton);
    delete pclButton;
}

void CFormWidget::vDeleteAllButtons()
{
    if (m_iButtonCount == 0)
        return;
    // removeItem() does not delete, so both objects stay usable for the next buttons.
    m_pclMainLayout->removeItem(m_pclButtonSpacer);
    m_pclMainLayout->removeItem(m_pclButtonLayout);
    // addLayout() refuses a layout that still has a parent, so without this the grid could not be
    // put back later.
    m_pclButtonLayout->setParent(nullptr); // the form owns it again
    while (!m_clButtons.isEmpty())
        vDeleteButton(m_clButtons.takeLast());
    m_iButtonRows = 0;
    m_iButtonColumns = 0;
    // Zero tells the destructor to delete the spacer and the grid itself.
    m_iButtonCount = 0;
}

void CFormWidget::vLayOutButtons()
{
    // Places from the old shape are cleared before the new one is filled; for a button not yet
    // placed, removeWidget() does nothing.
    for (CIdPushButton* pclButton : qAsConst(m_clButtons))
        m_pclButtonLayout->removeWidget(pclButton);
    // Callers come here with a nonzero count, so the column count is not 0. With 2 columns, button
    // 3 goes to row 1, column 1.
    for (int k = 0; k < m_clButtons.size(); ++k)
        m_pclButtonLayout->addWidget(m_clButtons.at(k), k / m_iButtonColumns, k % m_iButtonColumns);
}

QLabel* CFormWidget::pclNewWrappedLabel()
{
    QLabel* pclLabel = new QLabel(this);
    pclLabel->setWordWrap(true);
    pclLabel->setAlignment(Qt::AlignCenter);
    return pclLabel;
}

// Takes the member by reference to null it, since the setters and getters read null as an absent
// part. For a part that is already gone this changes nothing, as deleting null is allowed.
void CFormWidget::vDeleteLabel(QLabel*& rpclLabel)
{
    // Deleting the widget also takes it out of its layout.
    delete rpclLabel;
    rpclLabel = nullptr;
}
