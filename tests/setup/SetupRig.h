// What the setup wizards' test programs share: the program's board root (the
// console stream, the settings files and the icon cache lie under it), the
// settings object reset to its defaults for every test, the console's model
// made current, a shown host window of the screen's size with the overlay
// manager on it, taps on the footer and the keypads, the footer's state as
// text, and the pictures kept under pictures/setup. The stand-ins a program
// needs for all its tests come as environments: boardsim as the GPS driver,
// canmuxd with modulesim.
#pragma once

#include "console/LanguageManager.h"
#include "guikit/GuiHelpers.h"
#include "guikit/ImageCache.h"
#include "guikit/NumericEntryWidget.h"
#include "guikit/NumericKeypadWidget.h"
#include "guikit/OrvanePushButton.h"
#include "guikit/OverlayManager.h"
#include "guikit/PickListWidget.h"
#include "guikit/PopupMessage.h"
#include "guikit/FormWidget.h"
#include "model/OrvaneConfigData.h"
#include "notifiers/GPSNotifier.h"
#include "providers/SwmProvider.h"
#include "setup/WizardStepWidget.h"

#include "BoardRoot.h"
#include "ConsoleLog.h"
#include "ConsoleModelRig.h"
#include "FakeClock.h"
#include "KitTestApp.h"
#include "ProbedModules.h"
#include "Process.h"
#include "QtApp.h"
#include "StandIns.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace SetupTest {

// After the kit's QApplication: the board root of the process, the icon
// cache and screenshot folders under it, the settings object. With
// bSettleCableProbe the cable provider's one probe runs now and finds no
// cable, on a fake clock with canmuxd and no module on the bus, so that no
// probe falls into a test's event loop.
class CSetupEnvironment : public ::testing::Environment {
public:
    explicit CSetupEnvironment(bool bSettleCableProbe) : m_bSettleCableProbe(bSettleCableProbe) {}

    void SetUp() override
    {
        TestSupport::rclProcessBoardRoot();
        ImageCache::bInitCacheDirectory();
        GuiHelpers::bInitScreenshotDirectory();
        OrvaneConfigData::clCfg();
        if (!m_bSettleCableProbe)
            return;
        m_pclMux = std::make_unique<TestSupport::CCanMuxd>();
        ASSERT_TRUE(m_pclMux->bReady());
        TestSupport::CFakeClock clClock;
        bool bFinished = false;
        const QMetaObject::Connection cl = QObject::connect(
            &SwmProvider::clSwmProvider(), &SwmProvider::CSwmProvider::FinishedPolling, [&] { bFinished = true; });
        ASSERT_TRUE(TestSupport::bRunEventsUntil([&] { return bFinished; }));
        QObject::disconnect(cl);
    }
    void TearDown() override { m_pclMux.reset(); }

private:
    bool m_bSettleCableProbe;
    std::unique_ptr<TestSupport::CCanMuxd> m_pclMux;
};

// boardsim for the whole program. Register it after the setup environment.
class CBoardSimEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_pclSim = std::make_unique<TestSupport::CBoardSim>();
        ASSERT_TRUE(m_pclSim->bReady());
    }
    void TearDown() override { m_pclSim.reset(); }

private:
    std::unique_ptr<TestSupport::CBoardSim> m_pclSim;
};

// boardsim as the GPS driver for the whole program, up before the GPS
// notifier (made with the first model) opens the driver. Register it after
// the setup environment.
class CGpsDriverEnvironment : public CBoardSimEnvironment {
public:
    void SetUp() override
    {
        CBoardSimEnvironment::SetUp();
        if (!::testing::Test::HasFatalFailure())
            GPSNotifier::clGPSNotifier();
    }
};

// canmuxd and modulesim playing the modules named ("-s", "tilt") for the
// whole program, both providers' probes run to their end before the first
// test (unless bProbe is false: a test then probes them itself). Register it
// after the setup environment (without its cable probe).
class CModuleEnvironment : public ::testing::Environment {
public:
    explicit CModuleEnvironment(std::vector<std::string> astrModules, bool bProbe = true)
        : m_astrModules(std::move(astrModules)), m_bProbe(bProbe)
    {
    }

    void SetUp() override
    {
        m_pclMux = std::make_unique<TestSupport::CCanMuxd>();
        ASSERT_TRUE(m_pclMux->bReady());
        m_pclModules = std::make_unique<TestSupport::CModuleSim>(m_astrModules);
        ASSERT_TRUE(m_pclModules->bReady());
        if (!m_bProbe)
            return;
        bool bFound = false;
        ASSERT_TRUE(TestSupport::bProbeModules(nullptr, &bFound));
        ASSERT_TRUE(bFound);
    }
    void TearDown() override
    {
        m_pclModules.reset();
        m_pclMux.reset();
    }

private:
    std::vector<std::string> m_astrModules;
    bool m_bProbe;
    std::unique_ptr<TestSupport::CCanMuxd> m_pclMux;
    std::unique_ptr<TestSupport::CModuleSim> m_pclModules;
};

// canmuxd and modulesim playing the video selector (its knobs set by the
// tests, before the selector object's probe) for the whole program; no
// probe run here. Register it after the setup environment (without its
// cable probe).
class CSelectorEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        s_pclMux = new TestSupport::CCanMuxd;
        ASSERT_TRUE(s_pclMux->bReady());
        s_pclModules = new TestSupport::CModuleSim({"-v"});
        ASSERT_TRUE(s_pclModules->bReady());
    }
    void TearDown() override
    {
        delete s_pclModules;
        delete s_pclMux;
        s_pclModules = nullptr;
        s_pclMux = nullptr;
    }

private:
    // Deleted by TearDown only: a forked child's exit must not stop them.
    static inline TestSupport::CCanMuxd* s_pclMux = nullptr;
    static inline TestSupport::CModuleSim* s_pclModules = nullptr;
};

// main makes the language manager before the settings view: here with the
// two test languages (none without the Linguist tools: the built-in one).
class CLanguageEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
#ifdef ORVANE_TEST_QM_DIR
        CLanguageManager::vSetFolderForTests(QStringLiteral(ORVANE_TEST_QM_DIR));
#else
        CLanguageManager::vSetFolderForTests(QString::fromStdString(BoardPath::strHostPath("/no-languages")));
#endif
        CLanguageManager::vInitialize(qApp);
    }
};

// In each test program, after the includes.
inline bool bRegisterEnvironment(bool bSettleCableProbe)
{
    ::testing::AddGlobalTestEnvironment(new CSetupEnvironment(bSettleCableProbe));
    return true;
}

inline COrvaneConfigData& rclCfg()
{
    return OrvaneConfigData::clCfg();
}

// Taps, the footer and the keypads.
inline void vTap(QWidget* pclWidget)
{
    ASSERT_NE(pclWidget, nullptr);
    QTest::mouseClick(pclWidget, Qt::LeftButton);
}

// Keys of the entry's keypad: digits, '.' the language's point, 'C' clear.
inline void vType(CNumericEntryWidget* pclEntry, const std::string& strKeys)
{
    for (char c : strKeys) {
        const int iKey = c == '.'   ? CNumericKeypadWidget::I_KEY_POINT
                         : c == 'C' ? CNumericKeypadWidget::I_KEY_CLEAR
                                    : c - '0';
        vTap(pclEntry->pclGetKeypad()->pclGetButton(iKey));
    }
}

// The icon shows the image at the scaled size of the kind (the footer's arrows by default).
inline bool bSameImage(const QIcon& clIcon, const char* pcName, int iSizeKind = 23)
{
    const QSize clSize = GuiHelpers::clGetScaledSize(iSizeKind);
    return clIcon.pixmap(clSize).toImage() == ImageCache::clGetPixmap(pcName, clSize).toImage();
}

// "<counter> back|- counter|- flag|arrow|?": what the footer shows.
inline std::string strFooter(const CWizardStepWidget& rclFooter)
{
    const QIcon clIcon = rclFooter.pclGetForwardButton()->icon();
    const char* pcIcon = bSameImage(clIcon, ":/images/finish_flag.svg")       ? "flag"
                         : bSameImage(clIcon, ":/images/arrow_right_green.svg") ? "arrow"
                                                                                 : "?";
    std::ostringstream cl;
    cl << rclFooter.pclGetStepLabel()->text().toStdString()
       << (rclFooter.pclGetBackButton()->isHidden() ? " -" : " back")
       << (rclFooter.pclGetStepLabel()->isHidden() ? " -" : " counter")
       << (rclFooter.pclGetForwardButton()->isHidden() ? " hidden" : "") << ' ' << pcIcon;
    return cl.str();
}

// The help popup on screen: "title|text", "" when none.
inline std::string strShownHelp()
{
    if (!COverlayManager::bIsInitialised())
        return "";
    auto* pclPopup = qobject_cast<CPopupMessage*>(COverlayManager::pclGetInstance()->pclGetShownOverlay());
    if (pclPopup == nullptr)
        return "";
    const CFormWidget* pclForm = pclPopup->pclGetFormWidget();
    return (pclForm->clGetTitle() + QLatin1Char('|') + pclForm->clGetText()).toStdString();
}

// Every setting as settingctl lists it (one run of the program): ID name -> value text.
inline std::map<std::string, std::string> astListedSettings()
{
    const TestSupport::SChildResult st =
        TestSupport::stRunProgram(TestSupport::strBinaryDir() + "/tools/settingctl/settingctl", {});
    EXPECT_EQ(st.iExitStatus, 0) << st.strErr;
    std::map<std::string, std::string> ast;
    std::istringstream clIn(st.strOut);
    for (std::string strLine; std::getline(clIn, strLine);) {
        const size_t uiArrow = strLine.find(" ->  ");
        if (uiArrow == std::string::npos)
            continue;
        std::string strName = strLine.substr(0, uiArrow);
        strName.erase(strName.find_last_not_of(' ') + 1);
        ast[strName] = strLine.substr(uiArrow + 5);
    }
    return ast;
}

// Each test: the settings object at its defaults (no change signals), a
// fresh console model made current, the QVga screen and a shown host window
// with the overlay manager; the wizard under test is made by the test as a
// child of the host (vHost).
class CWizardTest : public ::testing::Test {
public:
    COrvaneModel& rclModel() { return m_pclModel->rclModel(); }
    QWidget* pclHost() { return m_pclHost.get(); }

protected:
    void SetUp() override
    {
        vUseVariant(GuiHelpers::QVga);
        rclCfg().vSetDefaults();
        m_pclModel = std::make_unique<TestSupport::CConsoleModelRig>();
    }

    void TearDown() override
    {
        m_pclHost.reset();
        COverlayManager::vDestroy();
        m_pclModel.reset();
    }

    // The screen variant and its style sheet; a new host window of the
    // screen's size, shown, with the overlay manager on it.
    void vUseVariant(GuiHelpers::EScreenType eType)
    {
        m_pclHost.reset();
        COverlayManager::vDestroy();
        GuiHelpers::vSetScreenType(eType);
        ASSERT_TRUE(GuiHelpers::bSetApplicationStyleSheet(*qApp));
        m_pclHost = std::make_unique<QWidget>();
        m_pclHost->setAutoFillBackground(true);
        QPalette clPalette = m_pclHost->palette();
        clPalette.setColor(QPalette::Window, Qt::white);
        m_pclHost->setPalette(clPalette);
        m_pclHost->resize(GuiHelpers::clGetScaledSize(2));
        COverlayManager::vInitialize(m_pclHost.get());
        m_pclHost->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pclHost.get()));
    }

    // A wizard made on the host, at the page area's size, shown.
    template <class TWizard>
    std::unique_ptr<TWizard> pclShowWizard()
    {
        auto pcl = std::make_unique<TWizard>(m_pclHost.get());
        pcl->resize(GuiHelpers::clGetScaledSize(0));
        pcl->show();
        return pcl;
    }

    // The wizard as seen: kept as pictures/setup/<name>_<variant>.png.
    void vKeepPicture(QWidget& rclWizard, const QString& clName)
    {
        QCoreApplication::processEvents();
        const QImage clImage = rclWizard.grab().toImage();
        EXPECT_EQ(clImage.size(), GuiHelpers::clGetScaledSize(0));
        const QString clFile =
            KitTest::clPicturesDir() + QStringLiteral("/%1_%2.png").arg(clName, GuiHelpers::clGetScreenTypeName());
        EXPECT_TRUE(clImage.save(clFile, "PNG")) << clFile.toStdString();
    }

    // The whole screen with its overlays: pictures/setup/<name>_<variant>.png.
    void vKeepScreenPicture(const QString& clName)
    {
        QCoreApplication::processEvents();
        const QString clFile =
            KitTest::clPicturesDir() + QStringLiteral("/%1_%2.png").arg(clName, GuiHelpers::clGetScreenTypeName());
        EXPECT_TRUE(m_pclHost->grab().save(clFile, "PNG")) << clFile.toStdString();
    }

    KitTest::CRecordingPlayer m_clSounds;
    std::unique_ptr<TestSupport::CConsoleModelRig> m_pclModel;
    std::unique_ptr<QWidget> m_pclHost;
};

} // namespace SetupTest
