// The render buffers on the real event loop with offscreen widgets: frame
// pacing by the render delay, dropped requests, unbinding, statistics, and
// the pictures of the QImage and pbuffer-bridge buffers.
#include "mapview/EglHelper.h"
#include "mapview/MVBaseLayer.h"
#include "mapview/MVBufferQGL.h"
#include "mapview/MVBufferQGLBridge.h"
#include "mapview/MVBufferQImage.h"
#include "mapview/MVLayerScalingGrid.h"
#include "mapview/MVLayerVehicle.h"
#include "mapview/MVScene.h"
#include "mapview/MVViewRTP.h"
#include "mapview/QGLBridge.h"

#include "FakeClock.h"
#include "MapPictures.h"
#include "QtApp.h"

#include "notifiers/RenderStatistics.h"

#include <GLES/gl.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace TestSupport;

// Makes the one QApplication of the process on the first call and hands out the same one
// afterwards. QApplication keeps referring to argc and argv, so these are static too and live as
// long as it does.
QApplication& rclApp()
{
    static int s_iArgc = 1;
    static char s_acName[] = "orvane-test";
    static char* s_apcArgv[] = {s_acName, nullptr};
    // Has to be set before the application is constructed, because the platform plugin is chosen
    // there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication s_clApp(s_iArgc, s_apcArgv);
    return s_clApp;
}

// Counts the draw passes that reach it.
class CCountingLayer : public CMVBaseLayer {
public:
    CCountingLayer() : CMVBaseLayer("counting", NewLayerId()) {}
    void Draw(const CMVBaseView*, IMVBaseRenderer*) override { ++m_iDraws; }
    void Reset() override {}
    int m_iDraws = 0;
};

// Counts paint events and shows the buffer's frame, as the map widgets do.
class CMapWidget : public QWidget {
public:
    void paintEvent(QPaintEvent*) override
    {
        ++m_iPaints;
        // Null while the rig is still building its buffer, when the widget is already shown.
        if (m_pclBuffer != nullptr)
            m_pclBuffer->Paint();
    }
    IMVBaseBuffer* m_pclBuffer = nullptr;
    int m_iPaints = 0;
};

// A base class rather than a member: bases are built before members, so the application exists by
// the time the rig's QWidget is constructed.
struct SApp {
    SApp() { rclApp(); }
};

// Wires a shown widget, a buffer of the given type, a scene with one counting layer and a view.
// The constructor arguments after the widget are passed on to the buffer.
template <class TBuffer>
struct SRig : SApp {
    template <class... TArgs>
    explicit SRig(TArgs... args)
    {
        // The size is set before the buffer and scene are joined; tests rely on a first frame of
        // 320 x 240.
        clWidget.resize(320, 240);
        clWidget.show();
        pclBuffer = std::make_unique<TBuffer>(&clWidget, args...);
        clWidget.m_pclBuffer = pclBuffer.get();
        pclLayer = new CCountingLayer;
        clScene.AddLayer(pclLayer);
        clScene.vSetView(&clView);
        clScene.vSetBuffer(pclBuffer.get());
    }
    ~SRig()
    {
        // Both are unbound while everything is still alive. Members go in reverse order, so the
        // view dies first, then the scene, then the buffer, which must no longer point to that
        // scene.
        clScene.vSetBuffer(nullptr);
        clScene.vSetView(nullptr); // the view goes before the scene
    }
    // The dirty mark is what makes the request draw: on a clean scene RequestRender runs no draw
    // pass.
    void vRequestDirty()
    {
        clScene.SetDirty(true);
        pclBuffer->RequestRender();
    }
    bool bSettle(int iTimeoutMs = 3000)
    {
        return bRunEventsUntil([this] { return !pclBuffer->IsPending(); }, iTimeoutMs);
    }

    CMapWidget clWidget;
    std::unique_ptr<TBuffer> pclBuffer;
    CMVScene clScene;
    CMVViewRTP clView;
    CCountingLayer* pclLayer = nullptr; // owned by the scene
};

TEST(RenderBuffers, RequestsDuringADelayFoldIntoOneMoreFrame)
{
    SRig<CMVBufferQImage> st;
    st.pclBuffer->SetRenderDelay(100);
    st.vRequestDirty();
    st.vRequestDirty();
    st.vRequestDirty();
    // The first request draws at once and starts the delay. The second and third only set the
    // again flag, so there are two passes in the end, not three.
    EXPECT_EQ(st.pclLayer->m_iDraws, 1);
    EXPECT_TRUE(st.pclBuffer->IsAgain());
    ASSERT_TRUE(bRunEventsUntil([&] { return st.pclLayer->m_iDraws == 2; }));
    ASSERT_TRUE(st.bSettle());
    EXPECT_EQ(st.pclLayer->m_iDraws, 2);
    EXPECT_FALSE(st.pclBuffer->IsAgain());
}

TEST(RenderBuffers, NegativeDelayFinishesAtOnceZeroAtTheNextTurn)
{
    CFakeClock clClock;
    SRig<CMVBufferQImage> st;
    st.pclBuffer->SetRenderDelay(-1);
    clClock.vAdvanceMs(10000); // the next finished frame closes the period
    // Cleared to zeros so that a buffer kind other than 0 proves that a frame finished after this
    // point.
    rstRenderStatistics() = SRenderStatistics{};
    st.vRequestDirty();
    EXPECT_FALSE(st.pclBuffer->IsPending());
    EXPECT_EQ(rstRenderStatistics().iBufferKind, 3); // finished inside RequestRender

    st.pclBuffer->SetRenderDelay(0);
    EXPECT_EQ(st.pclBuffer->GetRenderDelay(), 0);
    st.vRequestDirty();
    // With a delay of 0 the frame is drawn but its finish waits for the event loop, which the next
    // line turns once.
    EXPECT_TRUE(st.pclBuffer->IsPending());
    QCoreApplication::processEvents();
    EXPECT_FALSE(st.pclBuffer->IsPending());
}

TEST(RenderBuffers, HiddenWidgetDrawsNothingAndSetsNoAgainFlag)
{
    SRig<CMVBufferQImage> st;
    st.clWidget.hide();
    st.vRequestDirty();
    EXPECT_EQ(st.pclLayer->m_iDraws, 0);
    EXPECT_FALSE(st.pclBuffer->IsPending());
    EXPECT_FALSE(st.pclBuffer->IsAgain());
}

// The two buffers that show an image paint the last frame again.
template <class TBuffer, class... TArgs>
void vExpectCleanSceneOnlyRepaints(TArgs... args)
{
    SRig<TBuffer> st(args...);
    st.pclBuffer->SetRenderDelay(-1);
    st.vRequestDirty();
    ASSERT_EQ(st.pclLayer->m_iDraws, 1);
    ASSERT_FALSE(st.clScene.IsDirty());
    // Delivers the paint events left from the first frame, so that a later rise of the count
    // belongs to the second request.
    QCoreApplication::processEvents();
    const int iPaints = st.clWidget.m_iPaints;
    st.pclBuffer->RequestRender();
    EXPECT_EQ(st.pclLayer->m_iDraws, 1);
    EXPECT_FALSE(st.pclBuffer->IsPending());
    // The repaint arrives through the event loop, not inside RequestRender, hence the wait.
    ASSERT_TRUE(bRunEventsUntil([&] { return st.clWidget.m_iPaints > iPaints; }));
}

TEST(RenderBuffers, CleanSceneOnlyRepaints)
{
    vExpectCleanSceneOnlyRepaints<CMVBufferQImage>();
    vExpectCleanSceneOnlyRepaints<CMVBufferQGLBridge>(false);
}

TEST(RenderBuffers, UnbindingDuringAPendingFrameLeavesItUnfinished)
{
    CFakeClock clClock;
    SRig<CMVBufferQImage> st;
    st.pclBuffer->SetRenderDelay(50);
    // Moves the clock past a whole statistics period, so that a finished frame would be bound to
    // publish its buffer kind.
    clClock.vAdvanceMs(10000);
    rstRenderStatistics() = SRenderStatistics{};
    st.vRequestDirty();
    st.vRequestDirty(); // again flag
    st.clScene.vSetBuffer(nullptr);
    EXPECT_EQ(st.pclBuffer->GetScene(), nullptr);
    EXPECT_FALSE(st.pclBuffer->IsPending());
    // Unbinding ends the pending state but leaves the again flag as it was.
    EXPECT_TRUE(st.pclBuffer->IsAgain());
    // The condition is never true, so this simply runs events for 120 ms, well past the 50 ms
    // delay in which the frame would have finished.
    bRunEventsUntil([] { return false; }, 120);
    EXPECT_EQ(rstRenderStatistics().iBufferKind, 0); // never finished
    EXPECT_EQ(st.pclLayer->m_iDraws, 1);
}

TEST(RenderBuffers, StatisticsCloseAPeriodOfTenSeconds)
{
    CFakeClock clClock;
    SRig<CMVBufferQImage> st;
    st.pclBuffer->SetRenderDelay(-1);
    clClock.vAdvanceMs(10000);
    st.vRequestDirty(); // closes whatever period ran before
    rstRenderStatistics() = SRenderStatistics{};
    for (int i = 0; i < 49; ++i)
        st.vRequestDirty();
    // Figures are published only when a period closes. The clock has stood still for these 49
    // frames, so nothing is out yet.
    EXPECT_EQ(rstRenderStatistics().iFrames, 0);
    clClock.vAdvanceMs(10000);
    // The fiftieth frame finds 10 seconds gone and closes the period, itself included: 49 + 1 =
    // 50.
    st.vRequestDirty();
    const SRenderStatistics stFirst = rstRenderStatistics();
    EXPECT_EQ(stFirst.iBufferKind, 3);
    EXPECT_EQ(stFirst.iFrames, 50);
    EXPECT_GE(stFirst.dPeriod, 10.0);
    EXPECT_EQ(stFirst.dFlushTime, 0.0);
    EXPECT_GE(stFirst.dRenderTime, 0.0);
    // The next period starts from 0.
    clClock.vAdvanceMs(9000);
    st.vRequestDirty();
    // At 9 seconds the new period is still open, so the old 50 stays. One more second and one more
    // frame close it with 2.
    EXPECT_EQ(rstRenderStatistics().iFrames, 50);
    clClock.vAdvanceMs(1000);
    st.vRequestDirty();
    EXPECT_EQ(rstRenderStatistics().iFrames, 2);
}

TEST(RenderBuffers, SettingTheBoundSceneAgainChangesNothing)
{
    SRig<CMVBufferQImage> st;
    QImage* pclImage = CMVBufferQImage::pclGetFrameImage();
    EXPECT_EQ(pclImage->size(), QSize(320, 240));
    st.pclBuffer->SetScene(&st.clScene);
    // Compares addresses: the frame image has not been replaced by another object.
    EXPECT_EQ(CMVBufferQImage::pclGetFrameImage(), pclImage);
    st.clWidget.resize(200, 100);
    st.pclBuffer->Resize();
    EXPECT_EQ(CMVBufferQImage::pclGetFrameImage()->size(), QSize(200, 100));
    // Resizing the buffer passes the widget's new size on to the view as well.
    EXPECT_EQ(st.clView.GetWidth(), 200);
}

// A small scene of real layers, drawn by the two buffers that show a QImage.
void vAddRealLayers(CMVScene& rclScene)
{
    rclScene.AddLayer(new CMVLayerScalingGrid(CMVLayerScalingGrid::GetLayerId()));
    rclScene.AddLayer(new CMVLayerVehicle(CMVLayerVehicle::GetLayerId()));
    rclScene.SetPosition(10.0f, 20.0f);
    rclScene.SetVelocity(2.0f, 0.5f);
}

TEST(RenderBuffers, BridgeAndQImageBuffersDrawTheSamePicture)
{
    SRig<CMVBufferQImage> stQt;
    stQt.pclBuffer->SetRenderDelay(-1);
    vAddRealLayers(stQt.clScene);
    stQt.clScene.SetDirty(true);
    stQt.pclBuffer->RequestRender();
    // A deep copy, because the frame image is reached through a static function and the comparison
    // comes only after the second rig has drawn.
    const QImage clQt = CMVBufferQImage::pclGetFrameImage()->copy();

    SRig<CMVBufferQGLBridge> stGL(false);
    // Only the GL side is flipped, so both pictures have the same way up and can be compared pixel
    // by pixel.
    stGL.clView.SetFlipY(true);
    stGL.pclBuffer->SetRenderDelay(-1);
    vAddRealLayers(stGL.clScene);
    stGL.clScene.SetDirty(true);
    stGL.pclBuffer->RequestRender();
    ASSERT_NE(CMVBufferQGLBridge::pclGetImageSource()->GetImage(), nullptr);
    const QImage clGL = CMVBufferQGLBridge::pclGetImageSource()->GetImage()->copy();
    ASSERT_EQ(clGL.size(), QSize(320, 240));
    QImage clDiff;
    const SPictureDiff stDiff = stComparePictures(clGL, clQt, 8, &clDiff);
    bWritePictures("buffers-320x240", clGL, clQt, clDiff);
    // Equality is not asked for: the share of differing pixels has to stay under 3 percent.
    EXPECT_LT(stDiff.dShare(), 0.03);
    // The grab of the widget shows the read-back image.
    const QImage clGrab = stGL.clWidget.grab().toImage();
    EXPECT_EQ(clGrab.pixel(5, 5), clGL.pixel(5, 5));
}

TEST(RenderBuffers, FramebufferBufferDrawsIntoTheMapPlane)
{
    ASSERT_EQ(EglHelper::init(), 1);
    {
        // The inner block destroys the buffer and its widget before EGL is released below.
        SRig<CMVBufferQGL> st;
        EXPECT_EQ(st.clWidget.palette().color(QPalette::Window), QColor(8, 4, 8));
        EXPECT_TRUE(st.clWidget.autoFillBackground());
        st.pclBuffer->SetRenderDelay(20);
        st.vRequestDirty();
        ASSERT_TRUE(st.bSettle());
        // The bytes of a pixel lie blue, green, red. 0.5 * 255 is about 128 and 0.2 * 255 is 51;
        // the tolerance of 8 is about one step of a 5-bit channel.
        const std::vector<uint8_t>& auc = EglHelper::aucPlane();
        // The field colour (0, 0.5, 0.2) at the bottom-left pixel, through 5/6/5 bits.
        EXPECT_NEAR(auc[2], 0, 8);
        EXPECT_NEAR(auc[1], 128, 8);
        EXPECT_NEAR(auc[0], 51, 8);
        // A clean scene does nothing.
        st.pclBuffer->RequestRender();
        EXPECT_FALSE(st.pclBuffer->IsPending());
        // The GL viewport follows a resize.
        st.clWidget.resize(400, 300);
        st.pclBuffer->Resize();
        // glGetIntegerv answers for the current context, so it must be made current for the query.
        // Entries 2 and 3 of the viewport are width and height.
        EglHelper::makeCurrent();
        GLint aiViewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, aiViewport);
        EglHelper::doneCurrent();
        EXPECT_EQ(aiViewport[2], 400);
        EXPECT_EQ(aiViewport[3], 300);
    }
    EXPECT_EQ(EglHelper::release(), 1);
}

// Each buffer names itself on the standard output as it is made.
TEST(RenderBuffers, EachBufferAnnouncesItself)
{
    rclApp();
    QWidget clWidget;
    // The buffer is built and destroyed inside fnMake, so the exact match also rules out output
    // from its destructor.
    const auto strAnnouncement = [](const std::function<void()>& fnMake) {
        testing::internal::CaptureStdout();
        fnMake();
        return testing::internal::GetCapturedStdout();
    };
    EXPECT_EQ(strAnnouncement([&] { CMVBufferQImage clBuffer(&clWidget); }), "Using QImage Buffer\n");
    EXPECT_EQ(strAnnouncement([&] { CMVBufferQGLBridge clBuffer(&clWidget, false); }), "Using QGLBridge\n");
    EXPECT_EQ(strAnnouncement([&] { CMVBufferQGL clBuffer(&clWidget); }), "Using VarrowFb\n");
}

TEST(RenderBuffersDeath, NullWidgetStops)
{
    rclApp();
    // The pattern is the text of the failed condition, in which NULL appears as GCC's __null.
    EXPECT_DEATH(CMVBufferQImage(nullptr), "widget!=__null");
}

} // namespace
