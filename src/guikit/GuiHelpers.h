// The screen variant and its scale factor, the scale helpers every widget
// sizes itself with, and the small helpers the screens share: model and view
// names, float texts, the splash file, unique names on the thumb drive, the
// model queries, the application style sheet and screenshots.
//
// Every pixel constant of the interface is a value for the 320 x 240 design;
// it is multiplied by the factor (screen width / 320) in single precision and
// truncated toward zero. The screen state is set once at start-up, before the
// first widget is built. GUI thread only.
#pragma once

#include "guikit/OrvaneCommon.h"

#include <QPoint>
#include <QSize>
#include <QString>

#include <string>

class QApplication;
class QWidget;

namespace GuiHelpers {

enum EScreenType : int {
    QVga = 0,   // 320 x 240, factor 1.0
    HSVga = 1,  // 400 x 300, 1.25
    Vga = 2,    // 640 x 480, 2.0
    SVga = 3,   // 800 x 600, 2.5
    Custom = 4, // any size cut to 4:3, width / 320
};

// Screen state (initially QVga 320 x 240, factor 1.0).
// Stores the type; QVga to SVga also take their width and height; any other
// value keeps the stored size. The factor becomes width / 320.
void vSetScreenType(EScreenType eType);
// One of the four fixed sizes selects its variant; any other size selects
// Custom with the largest 4:3 area that fits (800 x 480 gives 640 x 480).
void vSetScreenSize(int iWidth, int iHeight);
// The start-up path of main: the resolution option, then for Custom the
// explicit size when there is one, else the primary screen's geometry.
// Needs the Qt application object.
void vSetScreenAtStartup(EScreenType eOption, bool bExplicitSize, int iWidth, int iHeight);
EScreenType eGetScreenType();
int iGetScreenWidth();
int iGetScreenHeight();
// Sets the factor to width / 320 again and returns it.
float fGetScaleFactor();
// "QVga", "HSVga", "Vga", "SVga", "Custom"; "Unk" for any other value.
// Names the per-variant resources (":/styles/%1/sowvan", ":/%1/sowvan_splash.png").
QString clGetScreenTypeName();
// "Tessary Small" (QVga, Vga), "Tessary Large" (HSVga, SVga),
// "Tessary (Custom)"; "Unk" for any other value.
QString clGetConsoleModelName();

// Scaling: value x factor, truncated.
int iScaled(int iValue);
QSize clScaledSize(int iWidth, int iHeight);
// Widget size of a numbered kind 0-24 (see the table in GuiHelpers.cpp),
// scaled; (-1, -1) for any other kind.
QSize clGetScaledSize(int iKind);
// Top-left corner of a numbered position 0-3, scaled; (0, 0) for any other.
QPoint clGetScaledPosition(int iKind);

// "InvalidView" .. "SwmView"; "BadView" for any other value.
const char* pcGetViewName(OrvaneCommon::EViews eView);

// What the kit asks of the current model. The owner of the model installs
// an answer; while none is installed there is no model: no acceptable GPS
// and no boom control.
class IModelStatus {
public:
    virtual ~IModelStatus() = default;
    virtual bool bHaveAcceptableGps() const = 0;
    virtual bool bHaveBoomControl() const = 0;
};
// Not owned; nullptr removes it.
void vSetModelStatus(const IModelStatus* pclStatus);
// The last fix does not meet the GPS requirement.
bool bGpsUnacceptable();
// Section-control hardware is present.
bool bHaveBoomControl();

// QString::toFloat (C-locale syntax only); 0 when the text is not a number.
// For texts of files.
float fStringToFloat(const QString& clText);
// "%L1" of the value in fixed notation with that many decimals: the default
// locale's decimal point and group separators.
QString clFloatToString(float fValue, int iDecimals);
// Reads a text that clFloatToString wrote, or that was typed in the same
// language: the default locale's decimal point, group separators accepted;
// 0 when the text is not a number. For texts shown on screen.
float fDisplayStringToFloat(const QString& clText);

// The program's folder, the native separator and "splashscreen.png".
QString clGetSplashScreenFile();
bool bSplashScreenFileExists();

// Whether the console's device layer is present (true in the console's
// builds); it chooses the screenshot folder. The query is read by the
// start-up step and replaceable for the host's tests.
bool bIsEmbedded();
void vSetEmbeddedQuery(bool (*pfIsEmbedded)());

// A path on the thumb drive for a new file: base + extension, else
// base(2) + extension, base(3) + extension, ... up to base(9999). A name
// counts as taken when anything but a directory has it (a symbolic link,
// dangling or not, is taken). Empty when every name is taken; the plain name
// when the thumb drive is not mounted.
QString clGetUniqueThumbDrivePath(const char* pcBase, const char* pcExtension);

// Screenshots: "shot%1.png" (three digits at least) in the screenshot folder:
// the thumb drive on the console, else "share/screenshots" below the data
// directory. The counter stands on the first free number from 1 on.
std::string clGetScreenshotDirectory();
QString clGetScreenshotFileName();
// Counter + 1, again while anything has the resulting name.
void vNextScreenshotNumber();
// Renders the widget into a PNG and writes it under the current name as a
// new file (never through or over an existing name: a taken number is
// skipped); the counter moves on whether or not a file was written. True
// only when a file was written; a failed write is reported on the
// diagnostics stream.
bool bTakeScreenshot(QWidget* pclWidget);
void vTakeScreenshot(QWidget* pclWidget);
// Start-up step (runs during static initialisation; tests call it again
// after pointing the board root elsewhere): sets the folder, creates it off
// the console, sets the counter on the first free number. Returns true.
bool bInitScreenshotDirectory();

// Resource name of the variant's style sheet, ":/styles/<variant>/sowvan".
QString clGetStyleSheetResource();
// Sets the variant's style sheet (read as Latin-1) on the application;
// false, and nothing set, when the resource cannot be read.
bool bSetApplicationStyleSheet(QApplication& rclApp);

// One "$PVLT,DBG,<text>" line on the diagnostics stream (standard error).
void vWriteDiagnostic(const QString& clText);

} // namespace GuiHelpers
