// What the tabbed full-screen views (the job and settings views) share: the
// background picture, the height of the tab bar above the page stack and the
// home button at the lower left that leads back to the main menu.
#pragma once

class COrvanePushButton;
class QLabel;
class QWidget;

namespace ViewChrome {

// Height of the tab bar: int(screen height x 0.27027) in single precision
// (64 at 320 x 240); the page stack fills the screen below it.
int iTabBarHeight();

// ":/images/settings_background.svg" over the whole screen, a child of the view at (0, 0).
QLabel* pclCreateBackground(QWidget* pclView);

// ":/images/home.svg" at size kind 7 (40 x 40 at 320 x 240), a child of the
// view W / 160 pixels from its lower left corner, transparent, without
// focus, raised above its siblings. The caller connects released().
COrvanePushButton* pclCreateHomeButton(QWidget* pclView);

} // namespace ViewChrome
