// The glue below the render buffers: the pbuffer image source on the
// program's EGL display, the map plane of EglHelper, and the display
// controller's blending requests as boardsim records them.
#include "mapview/EglHelper.h"
#include "mapview/IpuBlending.h"
#include "mapview/QGLBridge.h"

#include "BoardRecord.h"
#include "StandIns.h"
#include "TextFile.h"

#include <GLES/gl.h>

#include <QImage>

#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <thread>

namespace {

using namespace TestSupport;

// Zero here is opaque black: the alpha byte has to be FF. An image with no pixels passes too, so
// the size needs its own check.
bool bAllZero(const QImage& rclImage)
{
    for (int y = 0; y < rclImage.height(); ++y)
        for (int x = 0; x < rclImage.width(); ++x)
            if (rclImage.pixel(x, y) != 0xFF000000u)
                return false;
    return true;
}

TEST(QGLBridge, AsksForRgb565Depth24Pbuffer)
{
    const std::vector<EGLint> aiExpected = {EGL_RED_SIZE,   5,  EGL_GREEN_SIZE,   6,
                                            EGL_BLUE_SIZE,  5,  EGL_ALPHA_SIZE,   0,
                                            EGL_DEPTH_SIZE, 24, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                            EGL_NONE};
    EXPECT_EQ(CQGLBridge::aiConfigAttributes(false, false), aiExpected);
    // The list is name and value in turns, so odd indices hold values: red and alpha go to 8 bits,
    // and depth from 24 to 0.
    const std::vector<EGLint> aiTrue = CQGLBridge::aiConfigAttributes(true, true);
    EXPECT_EQ(aiTrue[1], 8);
    EXPECT_EQ(aiTrue[7], 8);
    EXPECT_EQ(aiTrue[9], 0);
}

TEST(QGLBridge, ResizeKeepsOrRenewsTheTarget)
{
    CQGLBridge clBridge(320, 180, false, false);
    ASSERT_NE(clBridge.GetImage(), nullptr);
    EXPECT_EQ(clBridge.GetImage()->size(), QSize(320, 180));
    // The bridge leaves its context current, so plain GL calls draw on its pbuffer; CreateImage
    // then copies the pixels into the image.
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    QImage* pclImage = clBridge.CreateImage();
    EXPECT_EQ(pclImage->pixel(10, 10), 0xFFFF0000u);

    const EGLSurface surface = clBridge.GetSurface();
    const EGLContext context = clBridge.GetContext();
    clBridge.Resize(320, 180);
    EXPECT_EQ(clBridge.GetSurface(), surface);
    EXPECT_EQ(clBridge.GetContext(), context);
    EXPECT_EQ(clBridge.GetImage(), pclImage);
    EXPECT_EQ(pclImage->pixel(10, 10), 0xFFFF0000u); // the last read-back stays

    // Another size gives a black image of that size, so the bridge is asked for it again and the
    // old pointer is no longer used.
    clBridge.Resize(64, 48);
    EXPECT_EQ(clBridge.GetWidth(), 64);
    EXPECT_EQ(clBridge.GetHeight(), 48);
    ASSERT_NE(clBridge.GetImage(), nullptr);
    EXPECT_EQ(clBridge.GetImage()->size(), QSize(64, 48));
    EXPECT_TRUE(bAllZero(*clBridge.GetImage()));
    // The new pbuffer is current and reads back what is drawn on it.
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(clBridge.CreateImage()->pixel(63, 47), 0xFF0000FFu);
}

TEST(QGLBridge, CreateImageReportsQueuedErrorsAndReturnsTheImage)
{
    CQGLBridge clBridge(16, 16, false, false);
    // GL only queues this error; CreateImage finds it later, prints it and still returns its
    // image. The capture starts in between to catch that print.
    glMatrixMode(0x1234); // invalid enum
    testing::internal::CaptureStdout();
    QImage* pclImage = clBridge.CreateImage();
    const std::string strOut = testing::internal::GetCapturedStdout();
    EXPECT_EQ(pclImage, clBridge.GetImage());
    EXPECT_EQ(strOut.rfind("Error(s) in (or before) ", 0), 0u) << strOut;
    EXPECT_NE(strOut.find("):\r\nAn unacceptable value is specified for an enumerated argument.\r\n"), std::string::npos)
        << strOut;
}

TEST(QGLBridgeDeath, ZeroWidthStops)
{
    EXPECT_DEATH(
        {
            CQGLBridge clBridge(16, 16, false, false);
            clBridge.Resize(0, 16);
        },
        "width>0");
}

TEST(EglHelper, MapPlaneKeepsItsPixelsAtSwap)
{
    ASSERT_EQ(EglHelper::init(), 1);
    // init clears the plane and swaps once.
    ASSERT_EQ(EglHelper::aucPlane().size(), size_t(EglHelper::I_PLANE_WIDTH) * EglHelper::I_PLANE_HEIGHT * 4);
    EXPECT_EQ(EglHelper::aucPlane()[0], 0);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(EglHelper::swap(), 1);
    const std::vector<uint8_t>& auc = EglHelper::aucPlane();
    EXPECT_EQ((std::vector<uint8_t>(auc.begin(), auc.begin() + 4)), (std::vector<uint8_t>{0, 0xFF, 0, 0xFF}));
    EXPECT_EQ(EglHelper::doneCurrent(), 1);
    EXPECT_EQ(EglHelper::makeCurrent(), 1);
    // Byte 1 of the plane is FF after the green clear, so the 0 read next shows that release wiped
    // it. Release also gives up the display, without which the next init would stop the program.
    EXPECT_EQ(EglHelper::release(), 1);
    // release leaves the plane empty.
    EXPECT_EQ(EglHelper::aucPlane()[1], 0);
}

// The context made current by another thread cannot be made current here:
// release reports it and keeps display, surface and context.
TEST(EglHelper, ReleaseThatCannotMakeTheContextCurrentKeepsEverything)
{
    ASSERT_EQ(EglHelper::init(), 1);
    // A context can be current on one thread only, so this thread gives it up before the holder
    // takes it.
    ASSERT_EQ(EglHelper::doneCurrent(), 1);
    // Stages: 0 at the start, 1 once the holder has the context, 2 when this thread has seen
    // release fail and the holder may let go.
    std::atomic<int> iStage{0};
    std::thread clHolder([&iStage] {
        EXPECT_EQ(EglHelper::makeCurrent(), 1);
        iStage = 1;
        while (iStage != 2)
            std::this_thread::yield();
        // Freed before the thread ends, so that the main thread can take the context again and
        // release it for good.
        EXPECT_EQ(EglHelper::doneCurrent(), 1);
        eglReleaseThread();
    });
    while (iStage != 1)
        std::this_thread::yield();
    testing::internal::CaptureStdout();
    EXPECT_EQ(EglHelper::release(), -1);
    const std::string strOut = testing::internal::GetCapturedStdout();
    EXPECT_EQ(strOut.rfind("release:", 0), 0u) << strOut;
    EXPECT_NE(strOut.find(" egl error 0x3002\n"), std::string::npos) << strOut; // EGL_BAD_ACCESS
    iStage = 2;
    clHolder.join();
    // Everything is still there: the context can be made current and released.
    EXPECT_EQ(EglHelper::makeCurrent(), 1);
    EXPECT_EQ(EglHelper::release(), 1);
}

TEST(EglHelperDeath, InitTwiceStops)
{
    // The pattern is the assertion's text with EGL_NO_DISPLAY expanded by the preprocessor, hence
    // the escaped brackets.
    EXPECT_DEATH(
        {
            EglHelper::init();
            EglHelper::init();
        },
        "m_disp==\\(\\(EGLDisplay\\)0\\)");
}

// Counts on the earlier tests having released the display, as the child starts with this process's
// state.
TEST(EglHelperDeath, UseBeforeInitStops) { EXPECT_DEATH(EglHelper::swap(), "m_disp!=\\(\\(EGLDisplay\\)0\\)"); }

class IpuBlending : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_clSim.bReady()); }

    static std::vector<std::string> astrRecord()
    {
        // The file is read anew at each call and holds the requests since the test began, so the
        // expected lists grow from one check to the next. Lines about opening the device are left
        // out.
        std::istringstream clIn(strReadFile(BoardSimProtocol::strRecordFile("mxc_ipu.log")));
        std::vector<std::string> astr;
        for (std::string str; std::getline(clIn, str);)
            if (str.find(" open") == std::string::npos)
                astr.push_back(str);
        return astr;
    }

    CBoardRoot m_clRoot;
    // Declared after m_clRoot, so it is built after it and destroyed first.
    CBoardSim m_clSim;
};

const char* const G_PCENABLE = "/dev/mxc_ipu IPU_SDC_SET_GLOBAL_ALPHA 01 00 00 00 FF 00 00 00";
const char* const G_PCKEY = "/dev/mxc_ipu IPU_SDC_SET_COLOR_KEY FF F7 6F 0A 01 00 00 00 08 04 08 00";

TEST_F(IpuBlending, EnableSendsAlphaThenKeyAndDisableTurnsAlphaOff)
{
    ipu_blending_enable();
    EXPECT_EQ(astrRecord(), (std::vector<std::string>{G_PCENABLE, G_PCKEY}));
    EXPECT_EQ(strSimProperty("ipu.key"), std::to_string(0x080408));
    // Disable prints a line that starts with its name even when the request succeeds, and does so
    // on stdout; failures of enable go to stderr.
    testing::internal::CaptureStdout();
    ipu_blending_disable();
    EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("ipu_blending_disable:", 0), 0u);
    EXPECT_EQ(astrRecord(), (std::vector<std::string>{G_PCENABLE, G_PCKEY,
                                                      "/dev/mxc_ipu IPU_SDC_SET_GLOBAL_ALPHA 00 00 00 00 00 00 00 00"}));
    EXPECT_EQ(strSimProperty("ipu.alpha"), "0");
}

TEST_F(IpuBlending, FailedAlphaStillSetsTheKey)
{
    // Armed before enable, so that it hits the first of the two requests. The failure is recorded
    // and reported, and the key request is sent all the same.
    ASSERT_EQ(CBoardSim::strCommand("fail /dev/mxc_ipu IPU_SDC_SET_GLOBAL_ALPHA").rfind("ok", 0), 0u);
    testing::internal::CaptureStderr();
    ipu_blending_enable();
    EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("ERROR IPU_SDC_SET_GLOBAL_ALPHA ioctl:", 0), 0u);
    EXPECT_EQ(astrRecord(), (std::vector<std::string>{"/dev/mxc_ipu IPU_SDC_SET_GLOBAL_ALPHA failed (injected)", G_PCKEY}));
    // Only the next request fails.
    ipu_blending_enable();
    EXPECT_EQ(astrRecord(), (std::vector<std::string>{"/dev/mxc_ipu IPU_SDC_SET_GLOBAL_ALPHA failed (injected)", G_PCKEY,
                                                      G_PCENABLE, G_PCKEY}));
}

TEST(IpuBlendingWithoutDevice, OpenFailureSkipsTheRequests)
{
    // Kept outside the IpuBlending fixture, which would start boardsim and give enable a device to
    // open.
    CBoardRoot clRoot; // no boardsim
    testing::internal::CaptureStderr();
    ipu_blending_enable();
    EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("ERROR opening /dev/mxc_ipu:", 0), 0u);
}

} // namespace
