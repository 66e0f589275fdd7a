// The frames of the full-screen menus' buttons (the view menu, the pattern
// menu): each menu's style sheet with %1 the border width and radius, which
// scale with the screen (2 pixels at 320 pixels wide).
#pragma once

#include <QString>

namespace MenuButtonStyle {

// pcStyle with every %1 the scaled screen width / 160, in whole pixels.
QString clScaled(const char* pcStyle);

// The pattern and camera menus' buttons: a dark slate frame, and red for the
// pattern, camera or bank on show.
QString clPlain();
QString clMarked();

} // namespace MenuButtonStyle
