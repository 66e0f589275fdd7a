#include "guikit/IdPushButton.h"

#include "guikit/ImageCache.h"

#include <QIcon>
#include <QMouseEvent>

#include <cassert>

CIdPushButton::CIdPushButton(QWidget* pclParent) : QPushButton(pclParent), m_iId(0)
{
    vInit();
}

CIdPushButton::CIdPushButton(int iId, QWidget* pclParent) : QPushButton(pclParent), m_iId(iId)
{
    vInit();
}

CIdPushButton::CIdPushButton(int iId, const QString& clText, QWidget* pclParent)
    : QPushButton(pclParent), m_iId(iId)
{
    setText(clText);
    vInit();
}

CIdPushButton::CIdPushButton(const char* pcIcon, const QSize& clSize, QWidget* pclParent)
    : CIdPushButton(0, pcIcon, clSize, pclParent)
{
}

CIdPushButton::CIdPushButton(int iId, const char* pcIcon, const QSize& clSize, QWidget* pclParent)
    : QPushButton(pclParent), m_iId(iId)
{
    vSetIcon(pcIcon, clSize);
    vInit();
}

void CIdPushButton::vInit()
{
    setFocusPolicy(Qt::NoFocus);
    const bool bPressedOk = static_cast<bool>(connect(this, &QAbstractButton::pressed, this, &CIdPushButton::OnPressed));
    const bool bReleasedOk =
        static_cast<bool>(connect(this, &QAbstractButton::released, this, &CIdPushButton::OnReleased));
    assert(bPressedOk && bReleasedOk);
    (void)bPressedOk;
    (void)bReleasedOk;
}

void CIdPushButton::vSetIcon(const QIcon& clIcon, const QSize& clSize)
{
    setIcon(clIcon);
    setIconSize(clSize);
}

void CIdPushButton::vSetIcon(const char* pcIcon, const QSize& clSize)
{
    vSetIcon(QIcon(clLoadPixmap(QString::fromLatin1(pcIcon), clSize)), clSize);
}

int CIdPushButton::iGetCancelMargin()
{
    return 0;
}

void CIdPushButton::mousePressEvent(QMouseEvent* pclEvent)
{
    if (m_bPressed)
        return; // a second touch during a press
    if (pclEvent->button() != Qt::LeftButton) {
        // The base ignores it too; a press begun here would never see its
        // release, and the button would take no touch again.
        pclEvent->ignore();
        return;
    }
    m_bPressed = true;
    QAbstractButton::mousePressEvent(pclEvent);
}

void CIdPushButton::mouseMoveEvent(QMouseEvent* pclEvent)
{
    if (!m_bPressed)
        return;
    const int iMargin = iGetCancelMargin();
    if (rect().adjusted(-iMargin, -iMargin, iMargin, iMargin).contains(pclEvent->pos()))
        return;
    // The finger slid away: the press ends without a click, and moving back
    // does not resume it. setDown(false) also stops auto-repeat.
    m_bPressed = false;
    setDown(false);
    emit Cancelled(m_iId);
}

void CIdPushButton::mouseReleaseEvent(QMouseEvent*)
{
    if (!m_bPressed)
        return;
    // Not the base class's release: a release outside the button but within
    // the margin still clicks.
    setDown(false);
    m_bPressed = false;
    emit released();
    emit clicked(false);
    if (isCheckable()) {
        nextCheckState();
        emit Toggled(m_iId, isChecked());
    }
}

void CIdPushButton::OnPressed()
{
    emit Pressed(m_iId);
}

void CIdPushButton::OnReleased()
{
    emit Released(m_iId);
}
