// The map driver fed by a fake signaller and a real console model: origin,
// lost fixes, A/B points, the redraw rule, the report's fitted size and the
// coverage file. Each scenario runs in a child process (the driver's scene
// origin and the model's cycle memory are process-wide).
#include "mapview/MVBaseBuffer.h"
#include "mapview/MVBaseLayer.h"
#include "mapview/MVDriver.h"
#include "mapview/MVLayerApplied.h"
#include "mapview/MVQuadTree.h"
#include "mapview/MVQuadWrite.h"
#include "mapview/MVViewRTP.h"

#include "guidance/GuidanceDataSets.h"
#include "model/DataController.h"
#include "model/OrvaneModel.h"

#include "BoardRecord.h"
#include "ChildTest.h"
#include "DriverRig.h"
#include "GuidanceDrive.h"
#include "QtApp.h"
#include "StandIns.h"
#include "TextFile.h"
#include "UtmFrame.h"

#include "core/FileStuff.h"
#include "devices/OrvaneLED.h"
#include "fielddata/PolylineRecord.h"
#include "fielddata/RecordObjectSet.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>
#include <utime.h>

namespace {

using namespace TestSupport;

::testing::Environment* const g_pclFrame = ::testing::AddGlobalTestEnvironment(new CUtmFrame(45.26, 9.16));

// The predicate is never true, so the event loop runs for the whole iMs. Timers and queued calls
// that fall due in that time are delivered before it returns.
void vSettle(int iMs)
{
    bRunEventsUntil([] { return false; }, iMs);
}

TEST(MapDriver, FirstFixSetsTheOriginOnTheHundredMetreGrid)
{
    vExpectInChild([] {
        SDriverRig st;
        CModelDrive clDrive(st.clModel, 5.0, 36000000);
        // Six fixes 1 m apart, from northing 5012340.6 up to 5012345.6, so the last one is the
        // position checked below.
        for (int i = 5; i >= 0; --i) // driving north; the vehicle model holds the fix
            clDrive.vFix(xy(512345.6, 5012345.6 - i));
        ASSERT_TRUE(st.clModel.bHaveAcceptableGps());
        ASSERT_TRUE(st.clModel.bHaveVehiclePosition());
        // The model has to hold its fix before the signal goes out, because the driver treats a
        // position as lost when the model has no acceptable GPS.
        emit st.clSignaller.Position(clDrive.clLastFix());
        EXPECT_TRUE(st.clDriver.bHaveOrigin());
        // The origin is the fix rounded down to whole hundreds: 512345.6 gives 512300, and the
        // remaining 45.6 is the scene coordinate. Scene positions are floats, which near 5012345
        // could only step by 0.5 m, hence the offset.
        EXPECT_DOUBLE_EQ(st.clDriver.dGetOriginEasting(), 512300.0);
        EXPECT_DOUBLE_EQ(st.clDriver.dGetOriginNorthing(), 5012300.0);
        ASSERT_EQ(st.pclHooks->m_adOrigins.size(), 1u);
        EXPECT_EQ(st.pclHooks->m_adOrigins[0], std::make_pair(512300.0, 5012300.0));
        EXPECT_NEAR(st.clDriver.GetX(), 45.6f, 1e-3f);
        EXPECT_NEAR(st.clDriver.GetY(), 45.6f, 1e-3f);
        // A later fix far away keeps the origin.
        clDrive.vFix(xy(512345.6, 5012346.6));
        emit st.clSignaller.Position(CPosition(612345.0, 5012345.6, -1, -1));
        EXPECT_EQ(st.pclHooks->m_adOrigins.size(), 1u);
        // The coordinate comes from the signal's position, not from the model's fix: 612345 -
        // 512300 = 100045. Floats of that size are about 0.008 apart, so the tolerance is wider
        // than above.
        EXPECT_NEAR(st.clDriver.GetX(), 100045.0f, 0.02f);
    });
}

TEST(MapDriver, FixWithoutAcceptableGpsIsLostAndKeepsTheVehicle)
{
    vExpectInChild([] {
        SDriverRig st;
        CModelDrive clDrive(st.clModel, 5.0, 36000000, 0); // no quality: not acceptable
        clDrive.vFix(xy(512345.6, 5012345.6));
        // A known position set beforehand shows that the lost fix neither moves the vehicle nor
        // resets it to zero.
        st.clDriver.SetPosition(3.0f, 4.0f);
        emit st.clSignaller.Position(clDrive.clLastFix());
        EXPECT_EQ(st.pclHooks->m_iLost, 1);
        EXPECT_FALSE(st.clDriver.bHaveOrigin());
        EXPECT_EQ(st.clDriver.GetX(), 3.0f);
        EXPECT_EQ(st.clDriver.GetY(), 4.0f);
    });
}

TEST(MapDriver, GuidePointsWithOnlyBValid)
{
    vExpectInChild([] {
        SDriverRig st;
        // A carries coordinates although it is not valid. The origin has to come from B, 500120.5
        // and 5000230.25 rounded down to hundreds; taken from A it would be 0, 0.
        emit st.clSignaller.GuidelinePointsChanged(false, CPosition(1.0, 2.0, -1, -1), true,
                                                   CPosition(500120.5, 5000230.25, -1, -1));
        EXPECT_DOUBLE_EQ(st.clDriver.dGetOriginEasting(), 500100.0);
        EXPECT_DOUBLE_EQ(st.clDriver.dGetOriginNorthing(), 5000200.0);
        ASSERT_EQ(st.pclHooks->m_astAB.size(), 1u);
        const CHookLayer::SAB& rst = st.pclHooks->m_astAB[0];
        EXPECT_FALSE(rst.bA);
        // An invalid point is passed on as 0, 0 rather than as its offset from the origin, which
        // would be about -500099 for this A.
        EXPECT_EQ(rst.ax, 0.0f);
        EXPECT_EQ(rst.ay, 0.0f);
        EXPECT_TRUE(rst.bB);
        EXPECT_NEAR(rst.bx, 20.5f, 1e-4f);
        EXPECT_NEAR(rst.by, 30.25f, 1e-4f);
        // With neither point valid the layers are still told, so that markers shown earlier can
        // go.
        emit st.clSignaller.GuidelinePointsChanged(false, CPosition(), false, CPosition());
        EXPECT_FALSE(st.pclHooks->m_astAB.back().bB);
        EXPECT_EQ(st.pclHooks->m_astAB.back().bx, 0.0f);
    });
}

TEST(MapDriver, BoundaryRebuildWithoutBoundaryOnlyClears)
{
    vExpectInChild([] {
        SDriverRig st;
        // The old boundaries are cleared first and the polygons of the current ones would follow;
        // the model has none here, so clearing is all that happens.
        emit st.clModel.BoundaryDataSwitched();
        EXPECT_EQ(st.pclHooks->m_iBoundariesCleared, 1);
        EXPECT_TRUE(st.pclHooks->m_astPolygons.empty());
    });
}

// Two ways lead to a render: a handled fix asks for one on the next turn of the event loop, any
// other notification starts a 500 ms timer. The waits below are chosen to fall clearly on either
// side of these times.
TEST(MapDriver, OneRenderPerHandledFixAndOneAfterQuietNotifications)
{
    vExpectInChild([] {
        SDriverRig st;
        st.vBind();
        emit st.clModel.PositionHandled();
        EXPECT_EQ(st.clBuffer.m_iRequests, 0); // not on the fix path
        vSettle(100);
        EXPECT_EQ(st.clBuffer.m_iRequests, 1);
        emit st.clModel.PositionHandled();
        emit st.clModel.PositionHandled(); // repeats collapse
        vSettle(100);
        EXPECT_EQ(st.clBuffer.m_iRequests, 2);
        vSettle(600); // the handled fixes stopped the 500 ms timer
        EXPECT_EQ(st.clBuffer.m_iRequests, 2);

        emit st.clSignaller.SectionStatusChanged(0x3);
        // 400 ms is still short of the timer's 500 ms; the further 300 ms make 700 and take it
        // past. The last wait of 600 ms shows that the timer fires once and does not repeat.
        vSettle(400);
        EXPECT_EQ(st.clBuffer.m_iRequests, 2);
        vSettle(300);
        EXPECT_EQ(st.clBuffer.m_iRequests, 3);
        vSettle(600);
        EXPECT_EQ(st.clBuffer.m_iRequests, 3);
    });
}

// A 12 m boom of two sections, spraying, at the northing.
std::vector<line> aclBoomAt(double dNorthing)
{
    // The sections meet at easting 512345: the left one spans 512339 to 512345, the right one
    // 512345 to 512351.
    const double e = 512345.0;
    return {line(e - 6.0, dNorthing, e, dNorthing), line(e, dNorthing, e + 6.0, dNorthing)};
}

// Flattens the sections into x, y floats relative to the driver's origin, p0 before p1, so two
// sections give eight floats. The origin is subtracted before the cast to float; the other way
// round the centimetres would be lost.
std::vector<float> afScene(const CMVDriver& rclDriver, const std::vector<line>& acl)
{
    std::vector<float> af;
    for (const line& cl : acl)
        for (const xy& st : {cl.p0, cl.p1}) {
            af.push_back(static_cast<float>(st.x - rclDriver.dGetOriginEasting()));
            af.push_back(static_cast<float>(st.y - rclDriver.dGetOriginNorthing()));
        }
    return af;
}

// The driver only queues boom movements while the signal is being handled and writes them to the
// coverage tree later. A second layer that gets the same movements directly serves as the
// reference: once the queue has been worked off, both must hold equal trees.
TEST(MapDriver, BoomCoverageIsWrittenAfterTheFixPathInOrder)
{
    vExpectInChild([] {
        SDriverRig st;
        st.vBind();
        auto* pclApplied = static_cast<CMVLayerApplied*>(st.clDriver.FindLayer(CMVLayerApplied::GetLayerId()));
        ASSERT_NE(pclApplied, nullptr);
        const CMVQuadTree* pclTree = pclApplied->GetPrimaryTree();
        // The same movements straight into a layer of its own, as written at once;
        // a fix without GPS in between: no strip joins across it.
        CMVLayerApplied clAtOnce(true, CMVLayerApplied::GetLayerId());
        for (int i = 0; i < 12; ++i) {
            // The loss comes between movements 5 and 6. The driver must write what it has queued
            // before it passes the loss on, otherwise a strip would join 5 and 6 and the trees
            // would differ.
            if (i == 6) {
                emit st.clSignaller.Position(CPosition(512345.0, 5012306.0, -1, -1)); // the model has no fix
                clAtOnce.OnPositionLost();
            }
            const std::vector<line> acl = aclBoomAt(5012300.0 + i);
            // Taken before the signal, so that any writing inside the emitting call would show as
            // a change of height.
            const float fBefore = pclTree->GetAABB()->GetHeight();
            emit st.clSignaller.BoomSectionsMoved(st.clModel, acl, 0x3, 0x3, 0x3);
            clAtOnce.OnBoomSections(afScene(st.clDriver, acl), 0x3, 0x3);
            EXPECT_EQ(pclTree->GetAABB()->GetHeight(), fBefore) << i; // not inside the emitting call
            // The loss wrote the movements before it, strips of 5 m.
            EXPECT_EQ(pclTree->GetRoot() != nullptr, i >= 6) << i;
        }
        // Twelve movements have been sent, but only the first six, northings 5012300 to 5012305,
        // are in the tree: 5 m. The six after the loss are still queued.
        EXPECT_NEAR(pclTree->GetAABB()->GetHeight(), 5.0f, 0.2f);
        ASSERT_NE(clAtOnce.GetPrimaryTree()->GetRoot(), nullptr);
        // One turn of the event loop writes the rest; from here on the driver's trees must match
        // the reference in every node.
        QCoreApplication::processEvents();
        EXPECT_TRUE(CMVQuadNode::Equal(pclTree->GetRoot(), clAtOnce.GetPrimaryTree()->GetRoot()));
        EXPECT_TRUE(CMVQuadNode::Equal(pclApplied->GetSecondaryTree()->GetRoot(),
                                       clAtOnce.GetSecondaryTree()->GetRoot()));
        EXPECT_EQ(pclTree->GetAABB()->GetHeight(), clAtOnce.GetPrimaryTree()->GetAABB()->GetHeight());
        EXPECT_EQ(st.clBuffer.m_iRequests, 0); // without a handled fix the render waits its 500 ms
    });
}

TEST(MapDriver, FitAppliedExtents)
{
    vExpectInChild([] {
        // The longer side gets the full 1200 and the other keeps the proportion: 300 x 150 m gives
        // 1200 x 600, 100 x 400 m gives 300 x 1200. Without coverage both sizes are 0.
        const struct {
            float w, h, fWidth, fHeight;
        } ast[] = {{300.0f, 150.0f, 1200.0f, 600.0f}, {100.0f, 400.0f, 300.0f, 1200.0f}, {0.0f, 0.0f, 0.0f, 0.0f}};
        for (const auto& rst : ast) {
            SDriverRig st;
            if (rst.w > 0.0f)
                vCover(st.clDriver, rst.w, rst.h);
            // Started at -1 so that the zeros expected without coverage must have been written by
            // the call.
            float fWidth = -1.0f, fHeight = -1.0f;
            st.clDriver.vFitAppliedExtents(1200.0f, fWidth, fHeight);
            EXPECT_NEAR(fWidth, rst.fWidth, 1200.0f * 0.01f) << rst.w << " x " << rst.h;
            EXPECT_NEAR(fHeight, rst.fHeight, 1200.0f * 0.01f) << rst.w << " x " << rst.h;
        }
        // Longer than 1200:1 still gives a picture of at least one pixel.
        SDriverRig st;
        // To scale the height would be 0.6 * 1200 / 3000 = 0.24, less than one pixel, so it has to
        // be raised to at least 1 while the width stays at 1200.
        vCover(st.clDriver, 3000.0f, 0.6f);
        float fWidth = 0.0f, fHeight = 0.0f;
        st.clDriver.vFitAppliedExtents(1200.0f, fWidth, fHeight);
        EXPECT_EQ(fWidth, 1200.0f);
        EXPECT_GE(fHeight, 1.0f);
    });
}

TEST(MapDriverCoverageFile, EmptyTreeRemovesTheFileAndWritesNothing)
{
    vExpectInChild([] {
        SJobFolder stJob;
        // An old file is put in place first: with no coverage to save, it must go, or a later load
        // would bring back coverage that no longer exists.
        vWriteFile(stJob.strQuad(), "old");
        SDriverRig st;
        emit st.clSignaller.SaveAppliedQuadtree();
        EXPECT_FALSE(QFile::exists(QString::fromStdString(stJob.strQuad())));
        EXPECT_FALSE(QFile::exists(QString::fromStdString(stJob.strTemp())));
    });
}

TEST(MapDriverCoverageFile, SaveAndReportRightAfterAMovementHoldIt)
{
    vExpectInChild([] {
        SJobFolder stJob;
        {
            // The inner block destroys the first rig before the second one loads, so what is
            // checked at the end can only have come from the file.
            SDriverRig st;
            for (int i = 0; i < 11; ++i)
                emit st.clSignaller.BoomSectionsMoved(st.clModel, aclBoomAt(5012300.0 + i), 0x3, 0x3, 0x3);
            float fWidth = 0.0f, fHeight = 0.0f;
            // The movements are still queued at this point, so the fit has to write them itself
            // before measuring. Eleven booms 1 m apart cover 12 m x 10 m, which gives 1200 x 1000.
            st.clDriver.vFitAppliedExtents(1200.0f, fWidth, fHeight); // no event-loop turn in between
            EXPECT_NEAR(fWidth, 1200.0f, 1.0f); // 12 m x 10 m
            EXPECT_NEAR(fHeight, 1000.0f, 12.0f);
            // Takes the coverage from northing 5012310 on to 5012320 and is followed at once by
            // the save. The 20 m read back below show that this last movement reached the file.
            emit st.clSignaller.BoomSectionsMoved(st.clModel, aclBoomAt(5012320.0), 0x3, 0x3, 0x3);
            emit st.clSignaller.SaveAppliedQuadtree();
        }
        SDriverRig st;
        emit st.clSignaller.LoadAppliedQuadtree();
        EXPECT_NEAR(st.clDriver.pclGetAppliedLayer()->GetAppliedHeight(), 20.0f, 0.5f);
        EXPECT_NEAR(st.clDriver.pclGetAppliedLayer()->GetAppliedWidth(), 12.0f, 0.5f);
    });
}

TEST(MapDriverCoverageFile, InStepWithinOneHundredTwentySeconds)
{
    vExpectInChild([] {
        SJobFolder stJob;
        {
            SDriverRig st;
            // Gives the file an origin to store; the new driver further down has none of its own
            // until it loads the file.
            st.clDriver.NotifyOrigin(512300.0, 5012300.0);
            vCover(st.clDriver, 40.0f, 20.0f);
            emit st.clSignaller.SaveAppliedQuadtree();
            ASSERT_TRUE(QFile::exists(QString::fromStdString(stJob.strQuad())));
            EXPECT_FALSE(QFile::exists(QString::fromStdString(stJob.strTemp())));
        }
        // With no records file there is nothing to compare the coverage file with, and it counts
        // as in step.
        EXPECT_TRUE(CMVDriver::bCoverageFileInStep()); // no records at all
        vWriteFile(stJob.strApplied(), "");
        const time_t t = 1700000000;
        stJob.vSetTime(stJob.strApplied(), t);
        // The limit of 120 s is inclusive and applies in both directions, whichever of the two
        // files is the newer one; one second more and they are out of step.
        for (int iApart : {120, -120}) {
            stJob.vSetTime(stJob.strQuad(), t + iApart);
            EXPECT_TRUE(CMVDriver::bCoverageFileInStep()) << iApart;
        }
        for (int iApart : {121, -121}) {
            stJob.vSetTime(stJob.strQuad(), t + iApart);
            EXPECT_FALSE(CMVDriver::bCoverageFileInStep()) << iApart;
        }
        // At 120 s the file is loaded: its origin and coverage.
        stJob.vSetTime(stJob.strQuad(), t + 120);
        SDriverRig st;
        emit st.clSignaller.LoadAppliedQuadtree();
        EXPECT_TRUE(st.clDriver.bHaveOrigin());
        EXPECT_NEAR(st.clDriver.pclGetAppliedLayer()->GetAppliedWidth(), 40.0f, 1.0f);
        // At 121 s it is rebuilt from the records (there are none: empty coverage).
        stJob.vSetTime(stJob.strQuad(), t + 121);
        emit st.clSignaller.LoadAppliedQuadtree();
        // The driver still held the 40 m loaded just before, so an empty tree shows that a rebuild
        // drops the old coverage even when no records follow.
        EXPECT_EQ(st.clDriver.pclGetAppliedLayer()->GetPrimaryTree()->GetRoot(), nullptr);
        EXPECT_EQ(strReadFile(stJob.strApplied()), "");
    });
}

TEST(MapDriverCoverageFile, CutFileRebuildsAndLeavesTheFilesAlone)
{
    vExpectInChild([] {
        SJobFolder stJob;
        {
            SDriverRig st;
            st.clDriver.NotifyOrigin(512300.0, 5012300.0);
            vCover(st.clDriver, 40.0f, 20.0f);
            emit st.clSignaller.SaveAppliedQuadtree();
        }
        const std::string strWhole = strReadFile(stJob.strQuad());
        // More than eight bytes, so that the half kept below is neither empty nor the whole file.
        ASSERT_GT(strWhole.size(), 8u);
        const std::string strCut = strWhole.substr(0, strWhole.size() / 2);
        vWriteFile(stJob.strQuad(), strCut);
        SDriverRig st;
        emit st.clSignaller.LoadAppliedQuadtree();
        // A file that ends halfway must not leave half a tree behind: the coverage falls back to
        // the records, and there are none.
        EXPECT_EQ(st.clDriver.pclGetAppliedLayer()->GetPrimaryTree()->GetRoot(), nullptr);
        // Neither the failed load nor the rebuild may delete or overwrite the file.
        EXPECT_EQ(strReadFile(stJob.strQuad()), strCut);
    });
}

// The LED words the rebuild wrote, in order, as boardsim recorded them.
std::vector<std::string> astrLedWrites()
{
    // Cuts the device name and the common start of the request names off each line, which leaves
    // texts such as "SETLEDS 0x0" or "BRIGHTNESS 30".
    std::vector<std::string> astr;
    for (const std::string& str : astrBoardRecord("/dev/ks8051_led KSLED_IOCT_"))
        astr.push_back(str.substr(std::string("/dev/ks8051_led KSLED_IOCT_").size()));
    return astr;
}

// The text expected for a bar lit from LED 0 to iLast, with LED 5 set on its own afterwards:
// strWord(8, false) lights 0 to 8 without 5, strWord(-1, true) lights 5 alone. iLast must stay
// below iNumLEDs. The word itself comes from uiLedWord(), so the tests check which LEDs are lit,
// not how they are packed into bits.
std::string strWord(int iLast, bool bCentre)
{
    bool ab[Orvane::LED::iNumLEDs] = {};
    for (int i = 0; i <= iLast; ++i)
        ab[i] = true;
    // Has to follow the loop, which would otherwise overwrite the centre LED once iLast reaches 5.
    ab[5] = bCentre;
    char ac[32];
    std::snprintf(ac, sizeof ac, "SETLEDS 0x%X", Orvane::LED::uiLedWord(ab));
    return ac;
}

TEST(MapDriverCoverageFile, RebuildOfAThousandPositionsShowsProgressOnTheLightbar)
{
    vExpectInChild([] {
        SJobFolder stJob;
        CBoardSim clSim;
        ASSERT_TRUE(clSim.bReady());
        Orvane::LED::vSetBrightness(70);
        ASSERT_EQ(Orvane::LED::iGetBrightness(), 178);
        SDriverRig st;
        st.clSets.pclApplied = new CRecordObjectSet(0, 0); // the data sets delete it
        CPolylineRecord* pclRecord = new CPolylineRecord;
        pclRecord->uiID = 1;
        pclRecord->fWidth = 12.0f;
        // A thousand positions 1 m apart in a straight line east, 999 m from first to last.
        for (int i = 0; i < 1000; ++i) {
            CPosition cl(512300.5 + i, 5012300.5, -1, -1);
            pclRecord->vAddElement(&cl);
        }
        st.clSets.pclApplied->vAddElement(pclRecord);
        vWriteFile(stJob.strApplied(), "records");
        // Setting the brightness above may already have left writes in the record. Their number is
        // remembered so that only those made during the rebuild are compared.
        const std::vector<std::string> astrBefore = astrLedWrites();

        emit st.clSignaller.LoadAppliedQuadtree(); // no "quadtree.dat": rebuild
        // Nothing set an origin before, so the rebuild takes it from the records: 512300.5 rounded
        // down to hundreds.
        EXPECT_DOUBLE_EQ(st.clDriver.dGetOriginEasting(), 512300.0);
        EXPECT_NEAR(st.clDriver.pclGetAppliedLayer()->GetAppliedWidth(), 999.0f, 13.0f);
        std::vector<std::string> astr = astrLedWrites();
        astr.erase(astr.begin(), astr.begin() + static_cast<long>(astrBefore.size()));
        // The bar is cleared and dimmed to 30, then grows in five steps up to LED 10 while the
        // centre LED flips at each step. At the end the centre LED alone is lit and the brightness
        // is put back to 178.
        const std::vector<std::string> astrExpected = {
            "SETLEDS 0x0",        "BRIGHTNESS 30",       strWord(1, true),  strWord(3, false), strWord(6, true),
            strWord(8, false),    strWord(10, true),     strWord(-1, true), "BRIGHTNESS 178"};
        EXPECT_EQ(astr, astrExpected);
        EXPECT_EQ(Orvane::LED::iGetBrightness(), 178); // 70 % stays 70 %
    });
}

} // namespace
