/*
 * Puts a menu's button matrix into a layout without margins and sizes it to the screen.
 */
#include "console/CameraMenu.h"

#include "guikit/ButtonMatrixWidget.h"
#include "guikit/GuiHelpers.h"

#include <QVBoxLayout>

namespace CameraMenu {

namespace {

constexpr int I_FULL_SCREEN = 2; // widget size kind

} // namespace

void vLayOutMatrix(QWidget* pclMenu, CButtonMatrixWidget* pclMatrix)
{
    QVBoxLayout* pclLayout = new QVBoxLayout();
    pclLayout->setContentsMargins(0, 0, 0, 0);
    pclLayout->addWidget(pclMatrix);
    pclMenu->setLayout(pclLayout);
}

void vFitMatrix(CButtonMatrixWidget* pclMatrix)
{
    // The size comes from the screen, not from the menu, so the menu's own size plays no part.
    pclMatrix->move(0, 0);
    pclMatrix->resize(GuiHelpers::clGetScaledSize(I_FULL_SCREEN));
}

} // namespace CameraMenu
