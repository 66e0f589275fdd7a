/*
 * Turns a mouse press or release into a signal and accepts the event, so that Qt does not hand it
 * to the parent.
 */
#include "guikit/HiddenPushButton.h"

#include <QMouseEvent>
#include <QVariant>

CHiddenPushButton::CHiddenPushButton(QWidget* pclParent) : QWidget(pclParent)
{
    setFocusPolicy(Qt::NoFocus);
    setProperty("transparent", true);
}

void CHiddenPushButton::mousePressEvent(QMouseEvent* pclEvent)
{
    pclEvent->accept();
    emit Pressed();
}

void CHiddenPushButton::mouseReleaseEvent(QMouseEvent* pclEvent)
{
    pclEvent->accept();
    emit Released();
}
