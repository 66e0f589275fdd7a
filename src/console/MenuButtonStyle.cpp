/*
 * Fills the border size into the menu buttons' style sheets from the scaled screen width.
 */
#include "console/MenuButtonStyle.h"

#include "guikit/GuiHelpers.h"

namespace MenuButtonStyle {

namespace {
constexpr int I_FULL_SCREEN = 2; // widget size kind
const char* const PC_PLAIN = "QPushButton { border: %1px solid #2f4f4f; border-radius: %1px; }";
const char* const PC_MARKED =
    "QPushButton { border: %1px solid #2f4f4f; border-radius: %1px; background-color: red; }";
} // namespace

QString clScaled(const char* pcStyle)
{
    // Whole-number division drops the fraction: 1024 pixels give 6, and a width below 160 gives 0.
    return QString::fromLatin1(pcStyle).arg(GuiHelpers::clGetScaledSize(I_FULL_SCREEN).width() / 160);
}

QString clPlain() { return clScaled(PC_PLAIN); }

QString clMarked() { return clScaled(PC_MARKED); }

} // namespace MenuButtonStyle
