/*
 * Builds the two button style sheets from one border width, taken anew at each call.
 */
#include "console/CameraButtonStyle.h"

#include "guikit/GuiHelpers.h"

namespace CameraButtonStyle {

namespace {

constexpr int I_FULL_SCREEN = 2; // widget size kind

} // namespace

int iBorderWidth()
{
    // Integer division: 320 gives 2, 800 gives 5, and a width under 160 gives 0.
    return GuiHelpers::clGetScaledSize(I_FULL_SCREEN).width() / 160;
}

QString clNormal()
{
    // One arg() fills both places of %1.
    return QStringLiteral("QPushButton { border: %1px solid #2f4f4f; border-radius: %1px; }").arg(iBorderWidth());
}

QString clShown()
{
    return QStringLiteral("QPushButton { border: %1px solid #2f4f4f; border-radius: %1px; background-color: red; }")
        .arg(iBorderWidth());
}

} // namespace CameraButtonStyle
