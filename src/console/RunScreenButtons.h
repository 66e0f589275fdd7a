// The side bars of the run screens and their buttons, made alike on every
// screen: 40 x 40 buttons with a 40 x 40 icon and the style property
// "transparent", in a vertical self-hiding bar of 50 x 180 (scaled).
#pragma once

#include <QPoint>
#include <QQueue>

class CHidingButtonBarWidget;
class COrvanePushButton;
class QWidget;

namespace RunScreenButtons {

// A bar button with that id and icon (a resource path), a child of pclParent until a bar takes it.
COrvanePushButton* pclBarButton(int iId, const char* pcIcon, QWidget* pclParent);
// The vertical hiding bar over the queued buttons, at that (scaled) corner, shown.
CHidingButtonBarWidget* pclSideBar(QQueue<COrvanePushButton*>* pclButtons, const QPoint& clAt, QWidget* pclParent);

} // namespace RunScreenButtons
