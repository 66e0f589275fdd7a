// The style sheets of the camera menus' buttons: a dark slate border one
// hundred-and-sixtieth of the screen width wide (2 px at 320), and red for
// a camera or bank being shown.
#pragma once

#include <QString>

namespace CameraButtonStyle {

// Border width in pixels at the current screen.
int iBorderWidth();
QString clNormal();
QString clShown();

} // namespace CameraButtonStyle
