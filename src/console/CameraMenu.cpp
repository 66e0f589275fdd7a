#include "console/CameraMenu.h"

#include "guikit/ButtonMatrixWidget.h"
#include "guikit/GuiHelpers.h"

#include <QVBoxLayout>

namespace CameraMenu {

namespace {

constexpr int I_FULL_SCREEN = 2; // widget size kind

} // namespace

int iBorderWidth()
{
    return GuiHelpers::clGetScaledSize(I_FULL_SCREEN).width() / 160;
}

QString clNormal()
{
    return QStringLiteral("QPushButton { border: %1px solid #2f4f4f; border-radius: %1px; }").arg(iBorderWidth());
}

QString clShown()
{
    return QStringLiteral("QPushButton { border: %1px solid #2f4f4f; border-radius: %1px; background-color: red; }")
        .arg(iBorderWidth());
}

void vLayOutMatrix(QWidget* pclMenu, CButtonMatrixWidget* pclMatrix)
{
    QVBoxLayout* pclLayout = new QVBoxLayout();
    pclLayout->setContentsMargins(0, 0, 0, 0);
    pclLayout->addWidget(pclMatrix);
    pclMenu->setLayout(pclLayout);
}

void vFitMatrix(CButtonMatrixWidget* pclMatrix)
{
    pclMatrix->move(0, 0);
    pclMatrix->resize(GuiHelpers::clGetScaledSize(I_FULL_SCREEN));
}

} // namespace CameraMenu
