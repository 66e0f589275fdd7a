// The whole map on the real event loop: fixes from the model drive the fake
// signaller into the driver; offscreen map widgets with pbuffer-bridge
// buffers show the running map and the field review in turn. The widget
// grabs go to tests/mapview/shots/driver-*.png and match the QImage
// buffer's picture of the same scene. The coverage saved with the job is
// loaded by the next process and shows the same field review.
#include "mapview/MVBufferQGLBridge.h"
#include "mapview/MVBufferQImage.h"
#include "mapview/MVControlFRP.h"
#include "mapview/MVControlRTP.h"
#include "mapview/MVDriver.h"
#include "mapview/MVLayerApplied.h"
#include "mapview/MVLayerVehicle.h"
#include "mapview/MVViewFRP.h"

#include "guidance/GuidanceDataSets.h"
#include "model/OrvaneModel.h"

#include "ChildTest.h"
#include "DriverRig.h"
#include "FakeSignaller.h"
#include "GuidanceDrive.h"
#include "MapPictures.h"
#include "MapWidget.h"
#include "QtApp.h"
#include "UtmFrame.h"

#include <QApplication>
#include <QFile>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace TestSupport;

::testing::Environment* const g_pclFrame = ::testing::AddGlobalTestEnvironment(new CUtmFrame(45.26, 9.16));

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

// Two passes of the 12 m boom between northings 5012310 and 5012369: north
// along easting 512345, then south along 512355, so the passes overlap by
// 2 m between scene x 49 and 51 (origin 512300, 5012300).
void vDriveTwoPasses(CFakeSignaller& rclSignaller, COrvaneModel& rclModel)
{
    CModelDrive clDrive(rclModel, 5.0, 36000000);
    emit rclSignaller.SwathWidth(12.0);
    for (int i = 10; i < 70; ++i)
        vFix(clDrive, rclSignaller, rclModel, 5012300.0 + i);
    const double dEasting = 512355.0;
    for (int i = 69; i >= 10; --i) {
        const double dNorthing = 5012300.0 + i;
        clDrive.vFix(xy(dEasting, dNorthing));
        emit rclSignaller.Position(clDrive.clLastFix());
        emit rclSignaller.Velocity(5.0, -1.5707963);
        const std::vector<line> aclBoom = {line(dEasting + 6.0, dNorthing + 2.0, dEasting, dNorthing + 2.0),
                                           line(dEasting, dNorthing + 2.0, dEasting - 6.0, dNorthing + 2.0)};
        emit rclSignaller.BoomSectionsMoved(rclModel, aclBoom, 0x3, 0x3, 0x3);
        emit rclModel.PositionHandled();
        QCoreApplication::processEvents();
    }
}

// The field review of the coverage alone (the vehicle hidden: the next
// process has none), at the closest zoom around scene (50, 40), grabbed from
// an offscreen widget with a pbuffer-bridge buffer and written as
// tests/mapview/shots/<name>.png.
QImage clReviewCoverage(CMVDriver& rclDriver, const std::string& strName)
{
    CMapWidget clReview;
    clReview.resize(320, 240);
    CMVBufferQGLBridge clBuffer(&clReview, false);
    CMVControlFRP clControl(&rclDriver, &clBuffer, true);
    clReview.m_pclControl = &clControl;
    clControl.vSetDelayInRenderLoop(-1);
    clControl.vSetLayerVisible(CMVLayerVehicle::GetLayerId(), false);
    clReview.show();
    clControl.vActivate();
    clControl.bSetZoomLevel(0.0f);
    clControl.bSetCentre(50.0f, 40.0f);
    const QImage clGrab = clReview.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(clGrab.save(QString::fromStdString(strPictureFolder() + "/" + strName + ".png")));

    // Single coverage, the overlap and bare field where the drive put them.
    const CMVViewFRP* pclView = clControl.pclGetViewFRP();
    int ax[3] = {}, ay[3] = {};
    const float afX[3] = {44.0f, 50.0f, 25.0f};
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(bScenePixel(*pclView, afX[i], 40.0f, 0.0f, &ax[i], &ay[i]));
    const QRgb rgbCovered = clGrab.pixel(ax[0], ay[0]), rgbOverlap = clGrab.pixel(ax[1], ay[1]);
    const QRgb rgbField = clGrab.pixel(ax[2], ay[2]);
    EXPECT_NEAR(qGreen(rgbField), 128, 8) << strName << ": the field colour";
    EXPECT_NE(rgbCovered, rgbField) << strName;
    EXPECT_NE(rgbOverlap, rgbCovered) << strName;
    clControl.vDeactivate();
    return clGrab;
}

TEST(DriverScenario, CoverageSavedWithTheJobShowsTheSameInTheNextProcess)
{
    SJobFolder stJob; // the job folder both processes use
    vExpectInChild([] {
        rclApp();
        SDriverRig st; // model, signaller and driver
        vDriveTwoPasses(st.clSignaller, st.clModel);
        EXPECT_DOUBLE_EQ(st.clDriver.dGetOriginNorthing(), 5012300.0);
        clReviewCoverage(st.clDriver, "driver-coverage-saved");
        emit st.clSignaller.SaveAppliedQuadtree();
    });
    ASSERT_TRUE(QFile::exists(QString::fromStdString(stJob.strQuad())));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(stJob.strTemp())));

    vExpectInChild([] {
        rclApp();
        SDriverRig st;
        emit st.clSignaller.LoadAppliedQuadtree(); // as the data controller asks at start-up
        EXPECT_DOUBLE_EQ(st.clDriver.dGetOriginEasting(), 512300.0);
        EXPECT_DOUBLE_EQ(st.clDriver.dGetOriginNorthing(), 5012300.0);
        const QImage clLoaded = clReviewCoverage(st.clDriver, "driver-coverage-loaded");

        QImage clSaved(QString::fromStdString(strPictureFolder() + "/driver-coverage-saved.png"));
        ASSERT_FALSE(clSaved.isNull());
        QImage clDiff;
        const SPictureDiff stDiff = stComparePictures(clSaved, clLoaded, 2, &clDiff);
        clDiff.save(QString::fromStdString(strPictureFolder() + "/driver-coverage-diff.png"));
        EXPECT_LT(stDiff.dShare(), 0.02) << stDiff.iDiffering << " pixels differ";
    });
}

} // namespace
