// The frames of the full-screen menus' buttons (the view menu, the pattern
// menu): each menu's style sheet with %1 the border width and radius, which
// scale with the screen (2 pixels at 320 pixels wide).
#pragma once

#include <QString>

namespace MenuButtonStyle {

// pcStyle with every %1 the scaled screen width / 160, in whole pixels.
QString clScaled(const char* pcStyle);

} // namespace MenuButtonStyle
