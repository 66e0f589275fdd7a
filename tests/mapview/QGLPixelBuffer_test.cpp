// The image source on Qt's pixel buffer. Qt gives GL contexts here only on
// an X server, so the GL cases start a private Xvfb (a free display number
// from -displayfd, its own cookie file in a temporary folder), run Qt's
// offscreen platform on it (GLX) and stop the server when the process ends.
// Without Xvfb or GL they skip. The pictures go to tests/mapview/shots/.
// They run with leak checking: every module of the GL stack is kept loaded
// until LeakSanitizer reports, so the suppressions can name it.
#include "mapview/QGLPixelBuffer.h"

#include "devices/XvfbServer.h"

#include <QApplication>
#include <QGLFormat>
#include <QGLPixelBuffer>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include "LoadedLibraries.h"
#include "MapPictures.h"
#include "Process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <sys/prctl.h>
#include <vector>

namespace {

using namespace TestSupport;

// An Xvfb of this process only, stopped (and its folder removed) by the
// process that started it.
class CPrivateXServer {
public:
    CPrivateXServer()
    {
        std::string strDir = (std::filesystem::temp_directory_path() / "orvane-xvfb-XXXXXX").string();
        if (::mkdtemp(strDir.data()) == nullptr) {
            m_strError = "no temporary folder";
            return;
        }
        m_strDir = strDir;
        m_strAuth = m_strDir + "/Xauthority";
        if (!XvfbServer::bWriteCookieFile(m_strAuth)) {
            m_strError = "cannot write the cookie file";
            return;
        }
        m_pclServer = std::make_unique<XvfbServer::CXvfb>(m_strAuth, 64, 64, m_strDir + "/xvfb.log", 10000);
        m_strError = m_pclServer->strError();
    }
    ~CPrivateXServer()
    {
        if (::getpid() != m_iOwner) // a forked child of the test
            return;
        m_pclServer.reset();
        if (!m_strDir.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(m_strDir, ec);
        }
    }
    CPrivateXServer(const CPrivateXServer&) = delete;
    CPrivateXServer& operator=(const CPrivateXServer&) = delete;

    // Empty when the server runs.
    const std::string& strError() const { return m_strError; }
    const std::string& strDisplay() const { return m_pclServer->strDisplay(); }
    const std::string& strAuthFile() const { return m_strAuth; }

private:
    pid_t m_iOwner = ::getpid();
    std::unique_ptr<XvfbServer::CXvfb> m_pclServer;
    std::string m_strDir, m_strAuth, m_strError;
};

// Qt's offscreen platform on the private server, made on first use. The
// application ends before the server, and both before the static
// destructors run (Qt's own statics may be gone by then).
class CGLPlatform : public testing::Environment {
public:
    static CGLPlatform& rclGet() { return *s_pclInstance; }

    // Empty when Qt makes GL contexts.
    const std::string& strWhyNot()
    {
        if (!m_bTried)
            vStart();
        return m_strWhyNot;
    }

    void TearDown() override
    {
        if (m_pclApp)
            vKeepLoadedLibraries();
        m_pclApp.reset();
        m_pclServer.reset();
    }

private:
    void vStart()
    {
        m_bTried = true;
        m_pclServer = std::make_unique<CPrivateXServer>();
        if (!m_pclServer->strError().empty()) {
            m_strWhyNot = "no private X server: " + m_pclServer->strError();
            return;
        }
        ::setenv("DISPLAY", m_pclServer->strDisplay().c_str(), 1);
        ::setenv("XAUTHORITY", m_pclServer->strAuthFile().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int s_iArgc = 1;
        static char s_acName[] = "orvane-test";
        static char* s_apcArgv[] = {s_acName, nullptr};
        m_pclApp = std::make_unique<QApplication>(s_iArgc, s_apcArgv);
        QOpenGLContext clProbe;
        if (!clProbe.create())
            m_strWhyNot = "Qt's offscreen platform makes no GL context on " + m_pclServer->strDisplay();
    }

    static CGLPlatform* const s_pclInstance;
    std::unique_ptr<CPrivateXServer> m_pclServer;
    std::unique_ptr<QApplication> m_pclApp;
    bool m_bTried = false;
    std::string m_strWhyNot;
};

// gtest owns it.
CGLPlatform* const CGLPlatform::s_pclInstance =
    static_cast<CGLPlatform*>(testing::AddGlobalTestEnvironment(new CGLPlatform));

class QGLPixelBufferOnX : public testing::Test {
protected:
    void SetUp() override
    {
        const std::string& strWhyNot = CGLPlatform::rclGet().strWhyNot();
        if (!strWhyNot.empty())
            GTEST_SKIP() << strWhyNot;
    }

    static QOpenGLFunctions* pclGL() { return QOpenGLContext::currentContext()->functions(); }

    static int iDepthBits()
    {
        GLint i = -1;
        pclGL()->glGetIntegerv(GL_DEPTH_BITS, &i);
        return i;
    }
};

bool bNear(QRgb uiGot, QRgb uiWanted, int iTolerance)
{
    return std::max({std::abs(qRed(uiGot) - qRed(uiWanted)), std::abs(qGreen(uiGot) - qGreen(uiWanted)),
                     std::abs(qBlue(uiGot) - qBlue(uiWanted))}) <= iTolerance;
}

struct SFormatCase {
    bool bTrueColour, bDepth;
    int iRed, iGreen, iBlue, iAlpha, iDepth;
    const char* pcName;
};

const SFormatCase G_ASTFORMATS[] = {
    {false, true, 5, 6, 5, 0, 24, "rgb565-depth24"},
    {false, false, 5, 6, 5, 0, 0, "rgb565-nodepth"},
    {true, true, 8, 8, 8, 8, 24, "rgba8888-depth24"},
    {true, false, 8, 8, 8, 8, 0, "rgba8888-nodepth"},
};

TEST(QGLPixelBuffer, AsksForTheFormatOfItsFlags)
{
    for (const SFormatCase& st : G_ASTFORMATS) {
        SCOPED_TRACE(st.pcName);
        const QGLFormat clFormat = CQGLPixelBuffer::clFormat(st.bTrueColour, st.bDepth);
        EXPECT_TRUE(clFormat.rgba());
        EXPECT_EQ(clFormat.redBufferSize(), st.iRed);
        EXPECT_EQ(clFormat.greenBufferSize(), st.iGreen);
        EXPECT_EQ(clFormat.blueBufferSize(), st.iBlue);
        EXPECT_EQ(clFormat.alphaBufferSize(), st.iAlpha);
        EXPECT_EQ(clFormat.alpha(), st.bTrueColour);
        EXPECT_EQ(clFormat.depth(), st.bDepth);
        EXPECT_EQ(clFormat.depthBufferSize(), st.iDepth);
    }
}

TEST(QGLPixelBufferDeath, ZeroSizeStops)
{
    EXPECT_DEATH(CQGLPixelBuffer(0, 16, false, true), "width>0");
    EXPECT_DEATH(CQGLPixelBuffer(16, 0, false, true), "height>0");
}

// Without a GL platform Qt makes no valid pixel buffer: nothing can be made
// current and the image is empty, but nothing stops. Runs in a child with
// its own application on the offscreen platform without a display.
TEST(QGLPixelBufferWithoutGL, GainContextIsFalse)
{
    if (QCoreApplication::instance() != nullptr)
        GTEST_SKIP() << "needs a process without a Qt application (run it alone)";
    CChild clChild([] {
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        int iArgc = 1;
        char acName[] = "orvane-test";
        char* apcArgv[] = {acName, nullptr};
        QApplication clApp(iArgc, apcArgv);
        CQGLPixelBuffer clBuffer(64, 48, false, true);
        std::printf("gain %d, size %dx%d, image %s", clBuffer.GainContext(), clBuffer.GetWidth(),
                    clBuffer.GetHeight(), clBuffer.GetImage() == nullptr ? "none" : "some");
        clBuffer.Resize(64, 48);
        const QImage* pclImage = clBuffer.CreateImage();
        std::printf(", created %s\n", pclImage == clBuffer.GetImage() && pclImage->isNull() ? "a null image" : "?");
        clBuffer.ReleaseContext();
        return 0;
    });
    const SChildResult st = clChild.stWait();
    EXPECT_EQ(st.iExitStatus, 0) << st.strErr;
    EXPECT_EQ(st.strOut, "gain 0, size 0x0, image none, created a null image\n") << st.strErr;
}

// LeakSanitizer reports after the static destructors, when Qt has unloaded
// its plugins and the GL driver its modules. Kept loaded, every library the
// GL stack had mapped is still there then, so a leak made in one of them has
// a module name that the suppressions match. A child records what was loaded
// as the application goes and looks again from a handler that runs just
// before the report: after every clean-up of Qt and the driver. The child
// that kept them then ends through the report (in the sanitizer tree it
// fails on any leak left unmatched); the other ends there.
std::vector<std::string> g_astrAtTearDown;
bool g_bKept = false;

TEST(QGLPixelBufferLeakReport, EveryModuleOfTheGLStackIsLoadedAtTheReport)
{
    if (QCoreApplication::instance() != nullptr)
        GTEST_SKIP() << "needs a process without a Qt application (run it alone)";
    CPrivateXServer clServer;
    if (!clServer.strError().empty())
        GTEST_SKIP() << "no private X server: " << clServer.strError();
    for (const bool bKeep : {false, true}) {
        CChild clChild([&clServer, bKeep] {
            g_bKept = bKeep;
            std::atexit([] {
                for (const std::string& str : g_astrAtTearDown)
                    if (!bLibraryLoaded(str))
                        std::printf("gone: %s\n", str.c_str());
                std::fflush(stdout);
                if (!g_bKept)
                    ::_exit(0);
            });
            ::setenv("DISPLAY", clServer.strDisplay().c_str(), 1);
            ::setenv("XAUTHORITY", clServer.strAuthFile().c_str(), 1);
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            int iArgc = 1;
            char acName[] = "orvane-test";
            char* apcArgv[] = {acName, nullptr};
            auto pclApp = std::make_unique<QApplication>(iArgc, apcArgv);
            {
                CQGLPixelBuffer clBuffer(16, 16, false, true);
                if (!clBuffer.GainContext())
                    return 3;
                clBuffer.CreateImage();
                clBuffer.ReleaseContext();
            }
            g_astrAtTearDown = astrLoadedLibraries();
            if (bKeep)
                vKeepLoadedLibraries();
            pclApp.reset();
            return 0;
        });
        const SChildResult st = clChild.stWait();
        if (st.iExitStatus == 3)
            GTEST_SKIP() << "Qt's offscreen platform makes no GL context here";
        EXPECT_EQ(st.iExitStatus, 0) << st.strErr;
        if (bKeep)
            EXPECT_EQ(st.strOut, "") << "unloaded before the report although kept";
        else
            std::printf("Not kept, unloaded before the report:\n%s", st.strOut.c_str());
    }
}

// Both formats clear to the field colour with an orange lower-left quarter;
// the image comes back upright, with a depth buffer when the flag asks.
TEST_F(QGLPixelBufferOnX, CreateImageReturnsWhatWasDrawn)
{
    const QRgb uiField = qRgb(0, 128, 51), uiOrange = qRgb(255, 128, 0);
    for (const SFormatCase& st : {G_ASTFORMATS[0], G_ASTFORMATS[3]}) { // each flag both ways
        SCOPED_TRACE(st.pcName);
        CQGLPixelBuffer clBuffer(96, 64, st.bTrueColour, st.bDepth);
        ASSERT_TRUE(clBuffer.GainContext());
        EXPECT_EQ(clBuffer.GetWidth(), 96);
        EXPECT_EQ(clBuffer.GetHeight(), 64);
        if (st.bDepth) { // sizes are minimums to GLX: without the flag a depth buffer may still come
            EXPECT_GE(iDepthBits(), 24);
        }
        QOpenGLFunctions* pcl = pclGL();
        const float* pf = pfFieldColour();
        pcl->glClearColor(pf[0], pf[1], pf[2], 1.0f);
        pcl->glClear(GL_COLOR_BUFFER_BIT);
        pcl->glEnable(GL_SCISSOR_TEST);
        pcl->glScissor(0, 0, 48, 32); // GL's origin is the lower left
        pcl->glClearColor(1.0f, 0.5f, 0.0f, 1.0f);
        pcl->glClear(GL_COLOR_BUFFER_BIT);
        pcl->glDisable(GL_SCISSOR_TEST);

        QImage* pclImage = clBuffer.CreateImage();
        ASSERT_NE(pclImage, nullptr);
        EXPECT_EQ(pclImage, clBuffer.GetImage());
        ASSERT_EQ(pclImage->size(), QSize(96, 64));
        const int iTolerance = st.bTrueColour ? 1 : 8; // 5/6/5 may keep fewer bits
        EXPECT_TRUE(bNear(pclImage->pixel(5, 60), uiOrange, iTolerance)) << std::hex << pclImage->pixel(5, 60);
        EXPECT_TRUE(bNear(pclImage->pixel(47, 32), uiOrange, iTolerance)) << std::hex << pclImage->pixel(47, 32);
        EXPECT_TRUE(bNear(pclImage->pixel(48, 32), uiField, iTolerance)) << std::hex << pclImage->pixel(48, 32);
        EXPECT_TRUE(bNear(pclImage->pixel(47, 31), uiField, iTolerance)) << std::hex << pclImage->pixel(47, 31);
        EXPECT_TRUE(bNear(pclImage->pixel(90, 3), uiField, iTolerance)) << std::hex << pclImage->pixel(90, 3);
        EXPECT_TRUE(pclImage->save(QString::fromStdString(strPictureFolder() + "/pixelbuffer-96x64-" + st.pcName + ".png")));
        clBuffer.ReleaseContext();
        EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);
    }
}

TEST_F(QGLPixelBufferOnX, ResizeKeepsOrRenewsTheBuffer)
{
    CQGLPixelBuffer clBuffer(64, 48, false, true);
    QGLPixelBuffer* pclPixelBuffer = clBuffer.GetPixelBuffer();
    ASSERT_TRUE(clBuffer.GainContext());
    pclGL()->glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    pclGL()->glClear(GL_COLOR_BUFFER_BIT);
    QImage* pclImage = clBuffer.CreateImage();
    EXPECT_EQ(pclImage->pixel(10, 10), 0xFFFF0000u);

    clBuffer.Resize(64, 48);
    EXPECT_EQ(clBuffer.GetPixelBuffer(), pclPixelBuffer);
    EXPECT_EQ(clBuffer.GetImage(), pclImage);
    EXPECT_EQ(pclImage->pixel(10, 10), 0xFFFF0000u);

    clBuffer.ReleaseContext();
    clBuffer.Resize(32, 24);
    EXPECT_EQ(clBuffer.GetWidth(), 32);
    EXPECT_EQ(clBuffer.GetHeight(), 24);
    EXPECT_EQ(clBuffer.GetImage(), nullptr); // the image went with the old buffer
    // The new buffer is current and reads back what is drawn on it.
    ASSERT_NE(QOpenGLContext::currentContext(), nullptr);
    pclGL()->glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    pclGL()->glClear(GL_COLOR_BUFFER_BIT);
    pclImage = clBuffer.CreateImage();
    ASSERT_EQ(pclImage->size(), QSize(32, 24));
    EXPECT_EQ(pclImage->pixel(31, 23), 0xFF0000FFu);
}

TEST_F(QGLPixelBufferOnX, CreateImageReportsQueuedErrorsAndReturnsTheImage)
{
    CQGLPixelBuffer clBuffer(16, 16, false, true);
    ASSERT_TRUE(clBuffer.GainContext());
    pclGL()->glEnable(0x1234); // invalid enum
    testing::internal::CaptureStdout();
    QImage* pclImage = clBuffer.CreateImage();
    const std::string strOut = testing::internal::GetCapturedStdout();
    EXPECT_EQ(pclImage, clBuffer.GetImage());
    EXPECT_EQ(pclImage->size(), QSize(16, 16));
    EXPECT_EQ(strOut.rfind("Error(s) in (or before) ", 0), 0u) << strOut;
    EXPECT_NE(strOut.find("):\r\nAn unacceptable value is specified for an enumerated argument.\r\n"), std::string::npos)
        << strOut;
}

} // namespace
