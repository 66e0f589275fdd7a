#include "guikit/GuiHelpers.h"

#include "devices/DebugOutput.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>

#include <ostream>

namespace GuiHelpers {

namespace {

// Process-wide screen state of the GUI thread.
EScreenType s_eScreenType = QVga;
int s_iScreenWidth = 320;
int s_iScreenHeight = 240;
float s_fScaleFactor = 1.0f;

const IModelStatus* s_pclModelStatus = nullptr;

struct SFixedScreen {
    int iWidth;
    int iHeight;
};
// By EScreenType, QVga to SVga.
constexpr SFixedScreen AST_FIXED_SCREENS[] = {{320, 240}, {400, 300}, {640, 480}, {800, 600}};
constexpr int I_FIXED_SCREENS = sizeof AST_FIXED_SCREENS / sizeof AST_FIXED_SCREENS[0];

// Widget sizes by kind, for the 320 x 240 design.
constexpr SFixedScreen AST_SIZE_KINDS[] = {
    {320, 180}, // 0 content area below the top bar
    {35, 35},   // 1
    {320, 240}, // 2 the whole screen
    {56, 56},   // 3 form buttons, wait-message icon
    {160, 120}, // 4 smallest form
    {260, 160}, // 5
    {50, 180},  // 6 side button bars of the run screens
    {40, 40},   // 7 buttons of those bars, home buttons
    {48, 48},   // 8 entry icons of the wizard home pages
    {320, 60},  // 9 guidance bar
    {35, 35},   // 10 guidance arrows and marks
    {56, 56},   // 11 matrix menu buttons
    {50, 170},  // 12 field review: left and right pan buttons
    {30, 76},   // 13 their icons
    {170, 50},  // 14 field review: up and down pan buttons
    {76, 30},   // 15 their icons
    {50, 50},   // 16 popup message icons
    {66, 66},   // 17 detail display icon
    {160, 30},  // 18 status bar
    {26, 26},   // 19 status bar icons
    {48, 48},   // 20 job and settings tab bar buttons
    {80, 59},   // 21 tab label of the tabbed bar
    {35, 35},   // 22 job areas page button icons
    {35, 35},   // 23 small setup page icons, wizard step arrows
    {44, 44},   // 24 pick list and test page buttons
};
constexpr int I_SIZE_KINDS = sizeof AST_SIZE_KINDS / sizeof AST_SIZE_KINDS[0];

// Top-left corners by kind, for the 320 x 240 design.
constexpr SFixedScreen AST_POSITION_KINDS[] = {
    {0, 60},   // 0 content area of a run screen
    {0, 60},   // 1 left button bar
    {270, 60}, // 2 right button bar
    {80, 210}, // 3 status bar
};
constexpr int I_POSITION_KINDS = sizeof AST_POSITION_KINDS / sizeof AST_POSITION_KINDS[0];

void vUpdateScaleFactor()
{
    s_fScaleFactor = static_cast<float>(s_iScreenWidth) / 320.0f;
}

} // namespace

void vSetScreenType(EScreenType eType)
{
    s_eScreenType = eType;
    if (eType >= QVga && eType < I_FIXED_SCREENS) {
        s_iScreenWidth = AST_FIXED_SCREENS[eType].iWidth;
        s_iScreenHeight = AST_FIXED_SCREENS[eType].iHeight;
    }
    vUpdateScaleFactor();
}

void vSetScreenSize(int iWidth, int iHeight)
{
    for (int i = 0; i < I_FIXED_SCREENS; ++i) {
        if (AST_FIXED_SCREENS[i].iWidth == iWidth && AST_FIXED_SCREENS[i].iHeight == iHeight) {
            vSetScreenType(static_cast<EScreenType>(i));
            return;
        }
    }
    // Single precision throughout: in double, 1024 x 768 would lose a row.
    s_eScreenType = Custom;
    s_iScreenWidth = iWidth;
    s_iScreenHeight = iHeight;
    const float fRatio = 4.0f / 3.0f;
    const float fHeightForWidth = static_cast<float>(iWidth) / fRatio;
    const float fHeight = static_cast<float>(iHeight);
    if (fHeight < fHeightForWidth)
        s_iScreenWidth = static_cast<int>(fHeight * fRatio); // too wide
    else if (static_cast<float>(iWidth) < fHeight * fRatio)
        s_iScreenHeight = static_cast<int>(fHeightForWidth); // too tall
    vUpdateScaleFactor();
}

void vSetScreenAtStartup(EScreenType eOption, bool bExplicitSize, int iWidth, int iHeight)
{
    vSetScreenType(eOption);
    if (eGetScreenType() != Custom)
        return;
    if (bExplicitSize) {
        vSetScreenSize(iWidth, iHeight);
        return;
    }
    const QScreen* pclScreen = QGuiApplication::primaryScreen();
    if (pclScreen != nullptr)
        vSetScreenSize(pclScreen->geometry().width(), pclScreen->geometry().height());
}

EScreenType eGetScreenType()
{
    return s_eScreenType;
}

int iGetScreenWidth()
{
    return s_iScreenWidth;
}

int iGetScreenHeight()
{
    return s_iScreenHeight;
}

float fGetScaleFactor()
{
    vUpdateScaleFactor();
    return s_fScaleFactor;
}

QString clGetScreenTypeName()
{
    switch (s_eScreenType) {
    case QVga:
        return QStringLiteral("QVga");
    case HSVga:
        return QStringLiteral("HSVga");
    case Vga:
        return QStringLiteral("Vga");
    case SVga:
        return QStringLiteral("SVga");
    case Custom:
        return QStringLiteral("Custom");
    }
    return QStringLiteral("Unk");
}

QString clGetConsoleModelName()
{
    switch (s_eScreenType) {
    case QVga:
    case Vga:
        return QStringLiteral("Tessary Small");
    case HSVga:
    case SVga:
        return QStringLiteral("Tessary Large");
    case Custom:
        return QStringLiteral("Tessary (Custom)");
    }
    return QStringLiteral("Unk");
}

int iScaled(int iValue)
{
    return static_cast<int>(static_cast<float>(iValue) * s_fScaleFactor);
}

QSize clScaledSize(int iWidth, int iHeight)
{
    return QSize(iScaled(iWidth), iScaled(iHeight));
}

QSize clGetScaledSize(int iKind)
{
    if (iKind < 0 || iKind >= I_SIZE_KINDS)
        return QSize(-1, -1);
    return clScaledSize(AST_SIZE_KINDS[iKind].iWidth, AST_SIZE_KINDS[iKind].iHeight);
}

QPoint clGetScaledPosition(int iKind)
{
    if (iKind < 0 || iKind >= I_POSITION_KINDS)
        return QPoint(0, 0);
    return QPoint(iScaled(AST_POSITION_KINDS[iKind].iWidth), iScaled(AST_POSITION_KINDS[iKind].iHeight));
}

const char* pcGetViewName(OrvaneCommon::EViews eView)
{
    static const char* const apcNames[] = {"InvalidView", "MatrixMenuView",  "ConfigView", "RealtimeView",
                                           "FieldReviewView", "JobView", "VideoCameraView", "SwmView"};
    const int iView = static_cast<int>(eView);
    if (iView < 0 || iView >= static_cast<int>(sizeof apcNames / sizeof apcNames[0]))
        return "BadView";
    return apcNames[iView];
}

void vSetModelStatus(const IModelStatus* pclStatus)
{
    s_pclModelStatus = pclStatus;
}

bool bGpsUnacceptable()
{
    return s_pclModelStatus == nullptr || !s_pclModelStatus->bHaveAcceptableGps();
}

bool bHaveBoomControl()
{
    return s_pclModelStatus != nullptr && s_pclModelStatus->bHaveBoomControl();
}

float fStringToFloat(const QString& clText)
{
    bool bOk = false;
    const float fValue = clText.toFloat(&bOk);
    return bOk ? fValue : 0.0f;
}

QString clFloatToString(float fValue, int iDecimals)
{
    return QStringLiteral("%L1").arg(static_cast<double>(fValue), 0, 'f', iDecimals, QLatin1Char(' '));
}

float fDisplayStringToFloat(const QString& clText)
{
    QLocale clLocale;
    clLocale.setNumberOptions(clLocale.numberOptions() & ~QLocale::RejectGroupSeparator);
    bool bOk = false;
    const float fValue = clLocale.toFloat(clText, &bOk);
    return bOk ? fValue : 0.0f;
}

QString clGetSplashScreenFile()
{
    return QCoreApplication::applicationDirPath() + QDir::separator() + QStringLiteral("splashscreen.png");
}

bool bSplashScreenFileExists()
{
    return QFile::exists(clGetSplashScreenFile());
}

QString clGetStyleSheetResource()
{
    return QStringLiteral(":/styles/%1/sowvan").arg(clGetScreenTypeName());
}

bool bSetApplicationStyleSheet(QApplication& rclApp)
{
    QFile clFile(clGetStyleSheetResource());
    if (!clFile.open(QIODevice::ReadOnly)) {
        vWriteDiagnostic(QStringLiteral("No style sheet %1").arg(clFile.fileName()));
        return false;
    }
    rclApp.setStyleSheet(QString::fromLatin1(clFile.readAll()));
    return true;
}

void vWriteDiagnostic(const QString& clText)
{
    DebugOutput::clDebugStream() << "$PVLT,DBG," << clText.toLocal8Bit().constData() << std::endl;
}

} // namespace GuiHelpers
