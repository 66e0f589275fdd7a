// What the two camera menus share: their button styles (a dark slate border
// one hundred-and-sixtieth of the screen width wide, 2 px at 320, and red for
// a camera or bank being shown) and the place of their button matrix (the
// whole screen).
#pragma once

#include <QString>

class CButtonMatrixWidget;
class QWidget;

namespace CameraMenu {

// Border width in pixels at the current screen.
int iBorderWidth();
QString clNormal();
QString clShown();

// The matrix becomes the only item of the menu's layout.
void vLayOutMatrix(QWidget* pclMenu, CButtonMatrixWidget* pclMatrix);
// The matrix at (0, 0) with the full screen's size.
void vFitMatrix(CButtonMatrixWidget* pclMatrix);

} // namespace CameraMenu
