#include "console/MenuButtonStyle.h"

#include "guikit/GuiHelpers.h"

namespace MenuButtonStyle {

namespace {
constexpr int I_FULL_SCREEN = 2; // widget size kind
}

QString clScaled(const char* pcStyle)
{
    return QString::fromLatin1(pcStyle).arg(GuiHelpers::clGetScaledSize(I_FULL_SCREEN).width() / 160);
}

} // namespace MenuButtonStyle
