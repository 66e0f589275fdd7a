// The whole map on the real event loop: fixes from the model drive the fake
// signaller into the driver; offscreen map widgets with pbuffer-bridge
// buffers show the running map and the field review in turn. The widget
// grabs go to tests/mapview/shots/driver-*.png and match the QImage
// buffer's picture of the same scene.
#include "mapview/MVBufferQGLBridge.h"
#include "mapview/MVBufferQImage.h"
#include "mapview/MVControlFRP.h"
#include "mapview/MVControlRTP.h"
#include "mapview/MVDriver.h"
#include "mapview/MVLayerApplied.h"

#include "guidance/GuidanceDataSets.h"
#include "model/OrvaneModel.h"

#include "ChildTest.h"
#include "FakeSignaller.h"
#include "GuidanceDrive.h"
#include "MapPictures.h"
#include "QtApp.h"
#include "UtmFrame.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace TestSupport;

::testing::Environment* const g_pclFrame = ::testing::AddGlobalTestEnvironment(new CUtmFrame(45.26, 9.16));

// A map widget as the shell builds one: paint and resize go to its control.
class CMapWidget : public QWidget {
public:
    void paintEvent(QPaintEvent*) override
    {
        if (m_pclControl != nullptr)
            m_pclControl->vPaint();
    }
    void resizeEvent(QResizeEvent*) override
    {
        if (m_pclControl != nullptr)
            m_pclControl->vResize();
    }
    CMVBaseControl* m_pclControl = nullptr;
};

QApplication& rclApp()
{
    static int s_iArgc = 1;
    static char s_acName[] = "orvane-test";
    static char* s_apcArgv[] = {s_acName, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication s_clApp(s_iArgc, s_apcArgv);
    return s_clApp;
}

// One fix of a vehicle driving north with a 12 m boom, spraying.
void vFix(CModelDrive& rclDrive, CFakeSignaller& rclSignaller, COrvaneModel& rclModel, double dNorthing)
{
    const double dEasting = 512345.0;
    rclDrive.vFix(xy(dEasting, dNorthing));
    emit rclSignaller.Position(rclDrive.clLastFix());
    emit rclSignaller.Velocity(5.0, 1.5707963);
    const std::vector<line> aclBoom = {line(dEasting - 6.0, dNorthing - 2.0, dEasting, dNorthing - 2.0),
                                       line(dEasting, dNorthing - 2.0, dEasting + 6.0, dNorthing - 2.0)};
    emit rclSignaller.BoomSectionsMoved(rclModel, aclBoom, 0x3, 0x3, 0x3);
    emit rclModel.PositionHandled();
    QCoreApplication::processEvents();
}

TEST(DriverScenario, RunningMapAndFieldReviewFollowTheDrive)
{
    vExpectInChild([] {
        rclApp();
        Guidance::CGuidanceDataSets clSets;
        COrvaneModel clModel(clSets.pclGuidelines, clSets.pclApplied, clSets.pclCircles, clSets.pclNecklace,
                             clSets.pclBoundaries, false, false);
        CFakeSignaller clSignaller;
        SMVMapOptions stOptions;
        CMVDriver clDriver(&clSignaller, &clModel, &clModel, stOptions);

        CMapWidget clRunning, clReview;
        for (CMapWidget* pcl : {&clRunning, &clReview})
            pcl->resize(320, 240);
        CMVBufferQGLBridge clRunningBuffer(&clRunning, false);
        CMVBufferQGLBridge clReviewBuffer(&clReview, false);
        CMVControlRTP clRunningControl(&clDriver, &clRunningBuffer, true);
        CMVControlFRP clReviewControl(&clDriver, &clReviewBuffer, true);
        clRunning.m_pclControl = &clRunningControl;
        clReview.m_pclControl = &clReviewControl;
        clRunningControl.vSetDelayInRenderLoop(-1);
        clReviewControl.vSetDelayInRenderLoop(-1);

        clRunning.show();
        clRunningControl.vActivate();
        CModelDrive clDrive(clModel, 5.0, 36000000);
        // The boom below is 12 m wide: the swath width the boom bar is divided by.
        emit clSignaller.SwathWidth(12.0);
        for (int i = 0; i < 60; ++i)
            vFix(clDrive, clSignaller, clModel, 5012300.0 + i);
        EXPECT_TRUE(clDriver.bHaveOrigin());
        EXPECT_GT(clDriver.pclGetAppliedLayer()->GetAppliedHeight(), 40.0f);
        clRunningControl.bSetZoomLevel(0.5f);
        const QImage clRunningGrab = clRunning.grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(clRunningGrab.save(QString::fromStdString(strPictureFolder() + "/driver-running.png")));

        // The same scene through the QImage buffer with an unflipped view.
        CMapWidget clSoftware;
        clSoftware.resize(320, 240);
        CMVBufferQImage clSoftwareBuffer(&clSoftware);
        CMVControlRTP clSoftwareControl(&clDriver, &clSoftwareBuffer, false);
        clSoftware.m_pclControl = &clSoftwareControl;
        clSoftwareControl.vSetDelayInRenderLoop(-1);
        clRunningControl.vDeactivate();
        clRunning.hide();
        clSoftware.show();
        clSoftwareControl.vActivate();
        clSoftwareControl.bSetZoomLevel(0.5f);
        const QImage clSoftwareImage = CMVBufferQImage::pclGetFrameImage()->copy();
        QImage clDiff;
        const SPictureDiff stDiff = stComparePictures(clRunningGrab, clSoftwareImage, 8, &clDiff);
        bWritePictures("driver-running-vs-qimage", clRunningGrab, clSoftwareImage, clDiff);
        EXPECT_LT(stDiff.dShare(), 0.03);
        clSoftwareControl.vDeactivate();
        clSoftware.hide();

        // Field review: the whole field.
        clReview.show();
        clReviewControl.vActivate();
        clReviewControl.bZoomExtents();
        for (int i = 60; i < 70; ++i)
            vFix(clDrive, clSignaller, clModel, 5012300.0 + i);
        const QImage clReviewGrab = clReview.grab().toImage();
        EXPECT_TRUE(clReviewGrab.save(QString::fromStdString(strPictureFolder() + "/driver-review.png")));
        EXPECT_NE(clReviewGrab.convertToFormat(QImage::Format_RGB32), clRunningGrab); // the plan view of the field
        clReviewControl.vDeactivate();
    });
}

} // namespace
