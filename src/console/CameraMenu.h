// What the two camera menus share besides their button styles
// (MenuButtonStyle.h): the place of their button matrix (the whole screen).
#pragma once

class CButtonMatrixWidget;
class QWidget;

namespace CameraMenu {

// The matrix becomes the only item of the menu's layout.
void vLayOutMatrix(QWidget* pclMenu, CButtonMatrixWidget* pclMatrix);
// The matrix at (0, 0) with the full screen's size.
void vFitMatrix(CButtonMatrixWidget* pclMatrix);

} // namespace CameraMenu
