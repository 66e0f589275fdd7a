// touchalign: calibrates the touch screen outside the console. Its window
// (MainWindow.h) runs the console's calibration dialog, which stores the
// board's calibration file that the console applies. No options of its own;
// the exit status is the event loop's, 0 after OK.
#include "MainWindow.h"

#include "console/PointerEventFilter.h"
#include "devices/OrvaneBacklight.h"
#include "devices/PanelDisplay.h"
#include "guikit/GuiHelpers.h"

#include <QApplication>

namespace {

constexpr int I_BRIGHTNESS_PERCENT = 70;

} // namespace

int main(int argc, char** argv)
{
    // Off the board, without a display of its own: panelhost's, when it runs one.
    (void)PanelDisplay::bUsePanelDisplay();
    Orvane::Backlight::vSetBrightness(I_BRIGHTNESS_PERCENT);
    QApplication clApp(argc, argv);
    Q_INIT_RESOURCE(orvane);
    // The dialog's crosses follow the screen; touches go through the stored
    // calibration, as in the console.
    GuiHelpers::vSetScreenAtStartup(GuiHelpers::Custom, false, 0, 0);
    CPointerEventFilter::vInstall();
    TouchAlign::CMainWindow clWindow;
    clWindow.show();
    return clApp.exec();
}
