// The parts every run screen makes alike: the side bars and their buttons
// (40 x 40 buttons with a 40 x 40 icon and the style property
// "transparent", in a vertical self-hiding bar of 50 x 180, scaled), the
// transparent click area over the whole screen, the guidance bar along the
// top and the status bar. Each is a child of the screen, shown; the screen
// connects it.
#pragma once

#include <QPoint>
#include <QQueue>

class CGuidanceBarWidget;
class CHiddenPushButton;
class CHidingButtonBarWidget;
class COrvanePushButton;
class CStatusBarWidget;
class QSlider;
class QWidget;

namespace RunScreenParts {

// A bar button with that id and icon (a resource path), a child of pclParent until a bar takes it.
COrvanePushButton* pclBarButton(int iId, const char* pcIcon, QWidget* pclParent);
// The vertical hiding bar over the queued buttons, at that (scaled) corner, shown.
CHidingButtonBarWidget* pclSideBar(QQueue<COrvanePushButton*>* pclButtons, const QPoint& clAt, QWidget* pclParent);
// At (0, 0), the whole screen.
CHiddenPushButton* pclActivateButton(QWidget* pclScreen);
// At (0, 0), 320 x 60.
CGuidanceBarWidget* pclGuidanceBar(QWidget* pclScreen);
// Where the bar places itself.
CStatusBarWidget* pclStatusBar(QWidget* pclScreen);
// The vertical zoom indicator (0..100) left of the right bar; it only shows
// the zoom: disabled, no focus, not shown.
QSlider* pclZoomIndicator(QWidget* pclScreen);

} // namespace RunScreenParts
