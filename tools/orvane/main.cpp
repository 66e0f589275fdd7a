// orvane: the console. main brings it up in a fixed order (each step relies
// on the ones before it), runs the event loop, and on the way out does what
// the loop's exit code asks for (ExitSequence.h).
//
// Lifetimes: the application object is made first, as a function-local
// static, so that every singleton made later (the settings, the notifiers,
// the signaller, the data controller, the output drivers) is destroyed
// before it. After the event loop the module glue goes first, then the model,
// then the main window, then the job's data sets.
#include "ConsoleViews.h"

#include "console/ClearEventLoop.h"
#include "console/ExitSequence.h"
#include "console/GuidanceArbitrator.h"
#include "console/LanguageManager.h"
#include "console/MainWindow.h"
#include "console/MapDriverShell.h"
#include "console/ModelStatus.h"
#include "console/ModuleGlue.h"
#include "console/OrvaneArgumentParser.h"
#include "console/PointerEventFilter.h"

#include "core/Keyword.h"
#include "devices/CanBusPower.h"
#include "devices/OrvaneBacklight.h"
#include "devices/PanelDisplay.h"
#include "fielddata/BoundaryObjectSet.h"
#include "fielddata/GuidePolygonSet.h"
#include "fielddata/RecordObjectSet.h"
#include "guidance/GuidanceDataSets.h"
#include "guikit/GuiHelpers.h"
#include "guikit/LegacyTexts.h"
#include "guikit/SplashScreenOverlay.h"
#include "guikit/TimeSource.h"
#include "mapview/EglHelper.h"
#include "mapview/IpuBlending.h"
#include "mapview/MVDriver.h"
#include "model/OrvaneConfigData.h"
#include "model/OrvaneModel.h"
#include "model/Signaller.h"
#include "model/SpeedMinima.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>
#include <iostream>
#include <memory>

// Q_INIT_RESOURCE declares its function in the enclosing namespace: global here.
static void vRegisterResources()
{
    Q_INIT_RESOURCE(orvane);
}

namespace {

using OrvaneArgumentParser::COrvaneArgumentParser;

// Step 1: the application object, before any other function-local static.
QApplication& rclApplication(int& riArgc, char** ppcArgv)
{
    static QApplication s_clApp(riArgc, ppcArgv);
    return s_clApp;
}

// Step 2: the options; on an invalid one (also "--help") the usage follows the parser's message.
bool bParseCommandLine(const QStringList& aclArguments)
{
    if (COrvaneArgumentParser::pclGetInstance()->bParse(aclArguments))
        return true;
    std::cout << COrvaneArgumentParser::clGetUsage().toLocal8Bit().constData() << std::endl;
    return false;
}

// Step 4: the screen variant; Custom without a size takes the primary screen's.
void vSetScreen()
{
    const COrvaneArgumentParser& rcl = *COrvaneArgumentParser::pclGetInstance();
    GuiHelpers::vSetScreenAtStartup(rcl.m_eScreenType, rcl.m_bCustomSize, rcl.m_iCustomWidth, rcl.m_iCustomHeight);
}

// Step 5: the first call makes the settings object and the power notifier.
// Settings that do not load keep their defaults.
void vLoadSettings()
{
    (void)OrvaneConfigData::clCfg().bLoad();
}

// Step 10: the clear-job question, when the option is on and a job file is
// there. False: main returns riExitCode at once.
bool bAskToClearJob(int& riExitCode)
{
    if (!CClearEventLoop::bWanted())
        return true;
    CClearEventLoop clQuery;
    if (clQuery.bShowClearRequest())
        return true;
    riExitCode = clQuery.iGetExitCode();
    return false;
}

// Step 13: the job's five sets, empty, in the UTM frame of the first fix.
void vMakeDataSets(Guidance::CGuidanceDataSets& rclSets)
{
    rclSets.pclApplied = new CRecordObjectSet(0, 0);
    rclSets.pclApplied->vSetFileType(CKeyword::I_FT_RCD);
    rclSets.pclNecklace = new CGuidePolygonSet(0, 0);
    rclSets.pclNecklace->vSetFileType(CKeyword::I_FT_GLN);
    rclSets.pclBoundaries->vSetFileType(CKeyword::I_FT_BND);
}

// Step 14: the model on the sets, with the stored GPS requirement
// (1 uncorrected only, 2 differential only). It makes the GPS notifier.
std::unique_ptr<COrvaneModel> pclMakeModel(Guidance::CGuidanceDataSets& rclSets)
{
    const int iRequirement = OrvaneConfigData::clCfg().eGetGpsRequirement();
    return std::make_unique<COrvaneModel>(rclSets.pclGuidelines, rclSets.pclApplied, rclSets.pclCircles,
                                          rclSets.pclNecklace, rclSets.pclBoundaries, iRequirement == 1,
                                          iRequirement == 2);
}

// Step 16: the speed thresholds, in this order.
void vSetSpeedThresholds(CModel& rclModel)
{
    const COrvaneConfigData& rclCfg = OrvaneConfigData::clCfg();
    vSetDisplaySpeedMin(rclCfg.fGetDisplaySpeedMin());
    vSetRadarSpeedMin(rclCfg.fGetRadarSpeedMin());
    vSetCanBusSpeedMin(rclCfg.fGetCanBusSpeedMin());
    vSetAbscSpeedMin(rclCfg.fGetAbscSpeedMin());
    rclModel.vSetVehicleMinOpSpeed(rclCfg.fGetVehicleMinOpSpeed());
}

bool bFramebufferMapView()
{
    return COrvaneArgumentParser::pclGetInstance()->m_bUseFbMapView;
}

} // namespace

int main(int argc, char** argv)
{
    // Off the board, without a display of its own: panelhost's, when it runs one.
    (void)PanelDisplay::bUsePanelDisplay();
    // 1. Application object and compiled-in resources.
    QApplication& rclApp = rclApplication(argc, argv);
    vRegisterResources();

    // 2. Command line. Nothing else has started yet.
    if (!bParseCommandLine(QCoreApplication::arguments()))
        return 0;
    static CMapDriverShell s_clMapShell; // before anything makes the map driver
    CMVDriver::vSetShell(&s_clMapShell);

    // 3. CAN bus power (waits 1 s).
    KSFamily::CAN::vSetBusPower(1);
    // 4. Screen variant and scale.
    vSetScreen();
    // 5. Settings.
    vLoadSettings();
    // 6. Languages, also for the legacy text table; then the stored touch
    // calibration, in force for every later touch.
    CLanguageManager::vInitialize(nullptr);
    (void)LegacyTexts::bInstallTranslator();
    CPointerEventFilter::vInstall();
    // 7. The variant's style sheet; without one the console runs unstyled.
    (void)GuiHelpers::bSetApplicationStyleSheet(rclApp);
    // 8. Backlight.
    Orvane::Backlight::vSetBrightness(OrvaneConfigData::clCfg().iGetLcdBrightness());
    // 9. Main window, shown at once.
    std::unique_ptr<CMainWindow> pclMainWindow = std::make_unique<CMainWindow>();
    pclMainWindow->show();
    // 10. Clear-job question.
    int iExitCode = 0;
    if (!bAskToClearJob(iExitCode))
        return iExitCode;
    // 11. The start-up clock: the question's time is not counted.
    const qint64 llStartMs = ITimeSource::pclGetInstance()->llNowMs();
    // 12. Splash, painted before start-up goes on.
    CSplashScreenOverlay::vShowStartupSplash();
    // 13. Data sets.
    Guidance::CGuidanceDataSets clSets;
    vMakeDataSets(clSets);
    // 14. Model.
    std::unique_ptr<COrvaneModel> pclModel = pclMakeModel(clSets);
    // 15. The signaller follows the model; the kit asks it through the model status.
    clSignaller().vSetCurrentModel(pclModel.get());
    static CModelStatus s_clModelStatus;
    GuiHelpers::vSetModelStatus(&s_clModelStatus);
    // 16. Speed thresholds.
    vSetSpeedThresholds(*pclModel);
    // 17. The controllers and viewers of the modules, in main's frame;
    // 18. the output singletons and the sound manager (ModuleGlue.h). The
    // guidance arbitrator first: the lightbar reads its modes from its first refresh.
    (void)GuidanceArbitrator::CGuidanceArbitrator::pclGetInstance();
    CModuleGlue clGlue;
    clGlue.vCreate();
    // 19. Framebuffer map view.
    if (bFramebufferMapView()) {
        (void)EglHelper::init();
        ipu_blending_enable();
    }
    // 20. The views (the screens from the console's view factory), the job data and the first view.
    static CConsoleViewFactory s_clViews; // outlives the view stack
    IViewFactory::vInstall(&s_clViews);
    pclMainWindow->vReadyToRun();
    // 21. Framebuffer map view: blending once more.
    if (bFramebufferMapView())
        ipu_blending_enable();
    // 22. Start-up time.
    std::printf("Startup time took %fs\r\n", static_cast<double>(ITimeSource::pclGetInstance()->llNowMs() - llStartMs) * 0.001);
    std::fflush(stdout);
    // 23. Event loop.
    const int iLoopCode = QApplication::exec();

    // Exit: power off, restart or the loop's own code.
    const int iResult = ExitSequence::iRunExitSequence(iLoopCode);
    if (bFramebufferMapView()) {
        ipu_blending_disable();
        (void)EglHelper::release();
    }
    clGlue.vDestroy();
    GuiHelpers::vSetModelStatus(nullptr);
    pclModel.reset();
    pclMainWindow.reset();
    return iResult;
}
