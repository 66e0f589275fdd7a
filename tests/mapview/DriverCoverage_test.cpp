// The applied coverage of the map driver beyond the plain save and load: the
// job report's picture, a bad or stale coverage file rebuilt from the
// applied records without touching any job file, and a failed save. Each
// scenario runs in a child process (the driver's origin is process-wide).
#include "mapview/MVQuadRecall.h"
#include "mapview/MVQuadTree.h"
#include "mapview/MVQuadWrite.h"

#include "fielddata/PolylineRecord.h"
#include "fielddata/RecordObjectSet.h"

#include "ChildTest.h"
#include "DriverRig.h"
#include "MapPictures.h"
#include "StandIns.h"
#include "TextFile.h"
#include "UtmFrame.h"

#include <QFile>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <map>
#include <sys/resource.h>

namespace {

using namespace TestSupport;

::testing::Environment* const g_pclFrame = ::testing::AddGlobalTestEnvironment(new CUtmFrame(45.26, 9.16));

bool bExists(const std::string& str) { return QFile::exists(QString::fromStdString(str)); }

// Pixels of the picture that are not the report's white.
int iPainted(const QImage& clImage)
{
    int i = 0;
    for (int y = 0; y < clImage.height(); ++y)
        for (int x = 0; x < clImage.width(); ++x)
            i += (clImage.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu;
    return i;
}

// The report's picture: fitted into 1200 pixels, white, painted with a
// pixel size the layer derives.
QImage clReportPicture(CMVDriver& rclDriver, float* pfWidth = nullptr, float* pfHeight = nullptr)
{
    float fWidth = 0.0f, fHeight = 0.0f;
    rclDriver.vFitAppliedExtents(1200.0f, fWidth, fHeight);
    if (pfWidth != nullptr)
        *pfWidth = fWidth;
    if (pfHeight != nullptr)
        *pfHeight = fHeight;
    QImage clImage(std::max(1, static_cast<int>(fWidth)), std::max(1, static_cast<int>(fHeight)),
                   QImage::Format_RGB16);
    clImage.fill(Qt::white);
    QPainter clPainter(&clImage);
    rclDriver.vPaintAppliedCoverage(&clPainter, static_cast<int>(fWidth), static_cast<int>(fHeight), -1.0f);
    return clImage;
}

// A job of three passes, in metres from the corner of the trees: two 300 m
// strips with a 30 m gap between them and a third, shorter pass across the
// east end of the gap that overlaps the south strip by 20 m and the north
// one by 10 m (no mirror of the picture looks the same).
struct SPass {
    float fX0, fY0, fX1, fY1;
};
const SPass G_ASTPASSES[] = {{0.0f, 0.0f, 300.0f, 60.0f}, {0.0f, 90.0f, 300.0f, 150.0f}, {200.0f, 40.0f, 300.0f, 100.0f}};

// How often the passes cover the point.
int iCoverCount(float x, float y)
{
    int i = 0;
    for (const SPass& st : G_ASTPASSES)
        i += x > st.fX0 && x < st.fX1 && y > st.fY0 && y < st.fY1;
    return i;
}

// Metres from the nearest edge of any pass (within its span).
float fFromEdges(float x, float y)
{
    float f = 1e9f;
    for (const SPass& st : G_ASTPASSES) {
        for (float fEdge : {st.fX0, st.fX1})
            if (y >= st.fY0 && y <= st.fY1)
                f = std::min(f, std::abs(x - fEdge));
        for (float fEdge : {st.fY0, st.fY1})
            if (x >= st.fX0 && x <= st.fX1)
                f = std::min(f, std::abs(y - fEdge));
    }
    return f;
}

// The class of a picture's pixel: 0 white, 1 applied, 2 overlap, -1 other.
int iClassOf(QRgb ui)
{
    const auto bNear = [ui](const float* pf) {
        return std::abs(qRed(ui) - static_cast<int>(pf[0] * 255.0f)) <= 8 &&
               std::abs(qGreen(ui) - static_cast<int>(pf[1] * 255.0f)) <= 8 &&
               std::abs(qBlue(ui) - static_cast<int>(pf[2] * 255.0f)) <= 8;
    };
    if ((ui & 0xFFFFFFu) == 0xFFFFFFu)
        return 0;
    return bNear(CMVQuadRecall::APPLIED_COLOUR) ? 1 : bNear(CMVQuadRecall::OVERLAP_COLOUR) ? 2 : -1;
}

// Every pixel of the report's picture has the colour of the ground under it:
// applied, overlap or the gap's white, as the passes' geometry says, but for
// a band of a cell and a pixel along each edge.
TEST(DriverReportPicture, PassesGapAndOverlapWhereTheGeometryPutsThem)
{
    vExpectInChild([] {
        SDriverRig st;
        {
            CMVLayerApplied* pcl = st.clDriver.pclGetAppliedLayer();
            CMVQuadWrite clWrite(pcl->GetPrimaryTree(), pcl->GetSecondaryTree());
            for (const SPass& stPass : G_ASTPASSES)
                clWrite.SetQuad(stPass.fX0, stPass.fY0, stPass.fX1, stPass.fY0, stPass.fX1, stPass.fY1, stPass.fX0,
                                stPass.fY1);
        }
        const QImage clImage = clReportPicture(st.clDriver);
        ASSERT_EQ(clImage.size(), QSize(1200, 600));
        EXPECT_TRUE(clImage.save(QString::fromStdString(strPictureFolder() + "/driver-report-300x150.png")));
        constexpr float F_PIXELS_PER_METRE = 4.0f;
        // A cell of the trees and a pixel: where an edge may fall either way.
        const float fEdgeBand = CMVQuadTree::CELL_SIZE + 1.0f / F_PIXELS_PER_METRE;
        int aiWanted[3] = {}, aiGot[4] = {}, iWrong = 0;
        for (int py = 0; py < clImage.height(); ++py) {
            for (int px = 0; px < clImage.width(); ++px) {
                // North up: the picture's top row is the field's north edge.
                const float x = (static_cast<float>(px) + 0.5f) / F_PIXELS_PER_METRE;
                const float y = (static_cast<float>(clImage.height() - py) - 0.5f) / F_PIXELS_PER_METRE;
                const int iWanted = std::min(iCoverCount(x, y), 2);
                const int iGot = iClassOf(clImage.pixel(px, py));
                ++aiWanted[iWanted];
                ++aiGot[iGot + 1];
                if (iGot != iWanted && fFromEdges(x, y) > fEdgeBand && iWrong++ < 10)
                    ADD_FAILURE() << "pixel " << px << ", " << py << " (" << x << " m, " << y << " m): class " << iGot
                                  << ", the passes give " << iWanted;
            }
        }
        EXPECT_EQ(iWrong, 0);
        // Areas in pixels, from the geometry: the gap 200 m x 30 m, the
        // overlaps 100 m x (20 m + 10 m), within the pixels along the edges.
        const int iPerMetre2 = 16;
        EXPECT_EQ(aiWanted[0], 200 * 30 * iPerMetre2);
        EXPECT_EQ(aiWanted[2], 100 * (20 + 10) * iPerMetre2);
        const int iEdgePixels = 4 * (1200 + 600);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(aiGot[i + 1], aiWanted[i], iEdgePixels) << "class " << i;
        EXPECT_EQ(aiGot[0], 0) << "pixels of neither colour";
    });
}

TEST(DriverReportPicture, NothingToPaintLeavesThePictureWhite)
{
    vExpectInChild([] {
        {
            SMVMapOptions stOptions;
            stOptions.bDrawAsApplied = false; // no applied layer
            SDriverRig st(stOptions);
            float fWidth = -1.0f, fHeight = -1.0f;
            const QImage clImage = clReportPicture(st.clDriver, &fWidth, &fHeight);
            EXPECT_EQ(fWidth, 0.0f);
            EXPECT_EQ(fHeight, 0.0f);
            EXPECT_EQ(iPainted(clImage), 0);
        }
        SDriverRig st;
        EXPECT_EQ(iPainted(clReportPicture(st.clDriver)), 0) << "no coverage";
        // A picture below one pixel paints nothing (and does not stop the program).
        vCover(st.clDriver, 300.0f, 150.0f);
        QImage clImage(16, 16, QImage::Format_RGB16);
        clImage.fill(Qt::white);
        QPainter clPainter(&clImage);
        st.clDriver.vPaintAppliedCoverage(&clPainter, 0, 0, -1.0f);
        st.clDriver.vPaintAppliedCoverage(&clPainter, 1200, 0, -1.0f);
        clPainter.end();
        EXPECT_EQ(iPainted(clImage), 0);
    });
}

// A job of one applied record: iCount positions a metre apart going east
// from (512300.5, 5012300.5), 12 m wide.
void vAddRecord(SDriverRig& rst, int iCount)
{
    rst.clSets.pclApplied = new CRecordObjectSet(0, 0); // the data sets delete it
    auto* pclRecord = new CPolylineRecord;
    pclRecord->uiID = 1;
    pclRecord->fWidth = 12.0f;
    for (int i = 0; i < iCount; ++i) {
        CPosition cl(512300.5 + i, 5012300.5, -1, -1);
        pclRecord->vAddElement(&cl);
    }
    rst.clSets.pclApplied->vAddElement(pclRecord);
}

// The rebuild hands one record's strip to the layers in batches of 200
// positions that share their boundary points; the box grows over the record.
TEST(DriverCoverageFile, RebuildSendsARecordInBatchesThatShareTheirEnds)
{
    vExpectInChild([] {
        SJobFolder stJob;
        CBoardSim clSim;
        SDriverRig st;
        vAddRecord(st, 1000);
        emit st.clSignaller.LoadAppliedQuadtree(); // no "quadtree.dat", no "applied.rcd": in step, load fails
        const std::vector<CHookLayer::SRecord>& ast = st.pclHooks->m_astRecords;
        ASSERT_EQ(ast.size(), 5u);
        for (size_t ui = 0; ui < ast.size(); ++ui) {
            const std::vector<float>& af = ast[ui].afPoints;
            ASSERT_EQ(af.size(), ui == 0 ? 400u : 402u) << "batch " << ui;
            EXPECT_EQ(ast[ui].fWidth, 12.0f);
            EXPECT_FLOAT_EQ(af[0], ui == 0 ? 0.5f : 200.0f * ui - 0.5f) << "batch " << ui;
            EXPECT_FLOAT_EQ(af[af.size() - 2], 200.0f * (ui + 1) - 0.5f) << "batch " << ui;
            EXPECT_FLOAT_EQ(af[1], 0.5f);
            EXPECT_FLOAT_EQ(ast[ui].fMinX, 0.5f); // the record's box so far
            EXPECT_FLOAT_EQ(ast[ui].fMaxX, 200.0f * (ui + 1) - 0.5f);
            EXPECT_FLOAT_EQ(ast[ui].fMinY, 0.5f);
            EXPECT_FLOAT_EQ(ast[ui].fMaxY, 0.5f);
        }
    });
}

// A saved coverage file of 40 m x 20 m at the origin (512300, 5012300).
void vSaveCoverage()
{
    SDriverRig st;
    st.clDriver.NotifyOrigin(512300.0, 5012300.0);
    vCover(st.clDriver, 40.0f, 20.0f);
    emit st.clSignaller.SaveAppliedQuadtree();
}

// Every file of the job folder with its bytes.
std::map<std::string, std::string> astrJobFiles()
{
    std::map<std::string, std::string> astr;
    for (const auto& rclEntry : std::filesystem::directory_iterator(CDataController::clGetDataDirectory()))
        astr[rclEntry.path().filename().string()] = strReadFile(rclEntry.path().string());
    return astr;
}

// The width of the coverage after a load: 40 m from the file, about 200 m
// from the job's record of 200 positions.
constexpr float F_FILE_WIDTH = 40.0f;
constexpr float F_RECORD_WIDTH = 199.0f;
constexpr int I_RECORD_POSITIONS = 200;

float fLoadedWidth()
{
    SDriverRig st;
    vAddRecord(st, I_RECORD_POSITIONS);
    emit st.clSignaller.LoadAppliedQuadtree();
    return st.clDriver.pclGetAppliedLayer()->GetAppliedWidth();
}

TEST(DriverCoverageFile, StaleFileIsRebuiltFromTheRecords)
{
    for (int iApart : {120, -120, 121, -121}) {
        vExpectInChild([iApart] {
            SJobFolder stJob;
            CBoardSim clSim; // the lightbar of the rebuild
            vSaveCoverage();
            vWriteFile(stJob.strApplied(), "records");
            const time_t t = 1700000000;
            stJob.vSetTime(stJob.strApplied(), t);
            stJob.vSetTime(stJob.strQuad(), t + iApart);
            const float fExpected = std::abs(iApart) <= 120 ? F_FILE_WIDTH : F_RECORD_WIDTH;
            EXPECT_NEAR(fLoadedWidth(), fExpected, 13.0f) << iApart << " s apart";
        });
    }
}

TEST(DriverCoverageFile, BadFileIsRebuiltAndEveryJobFileStaysAsItWas)
{
    const struct {
        const char* pcName;
        std::string (*pfnBad)(const std::string&);
    } ast[] = {
        {"cut", [](const std::string& str) { return str.substr(0, str.size() / 2); }},
        {"garbled", [](const std::string& str) { return std::string(str.size(), '\x5A'); }},
        {"empty", [](const std::string&) { return std::string(); }},
    };
    for (const auto& rst : ast) {
        vExpectInChild([&rst] {
            SJobFolder stJob;
            CBoardSim clSim;
            vSaveCoverage();
            const std::string strWhole = strReadFile(stJob.strQuad());
            ASSERT_GT(strWhole.size(), 8u);
            vWriteFile(stJob.strQuad(), rst.pfnBad(strWhole));
            vWriteFile(stJob.strApplied(), "applied records\n");
            vWriteFile(CDataController::clGetBoundariesFileName(), "boundaries\n");
            vWriteFile(CDataController::clGetGuidelinesFileName(), "guidelines\n");
            const std::map<std::string, std::string> astrBefore = astrJobFiles();
            ASSERT_EQ(astrBefore.size(), 4u);

            EXPECT_NEAR(fLoadedWidth(), F_RECORD_WIDTH, 13.0f) << rst.pcName;
            EXPECT_EQ(astrJobFiles(), astrBefore) << rst.pcName;
        });
    }
}

TEST(DriverCoverageFile, FailedSaveLeavesNoFileAndTheNextLoadRebuilds)
{
    vExpectInChild([] {
        SJobFolder stJob;
        CBoardSim clSim;
        vWriteFile(stJob.strQuad(), "an older coverage file");
        vWriteFile(stJob.strApplied(), "records");
        {
            SDriverRig st;
            st.clDriver.NotifyOrigin(512300.0, 5012300.0);
            vCover(st.clDriver, 40.0f, 20.0f);
            // Files may grow to 16 bytes only: the save's writes fail.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit stOld{};
            ::getrlimit(RLIMIT_FSIZE, &stOld);
            rlimit stSmall = stOld;
            stSmall.rlim_cur = 16;
            ::setrlimit(RLIMIT_FSIZE, &stSmall);
            emit st.clSignaller.SaveAppliedQuadtree();
            ::setrlimit(RLIMIT_FSIZE, &stOld);
        }
        EXPECT_FALSE(bExists(stJob.strQuad())) << "the older file must not pass as in step";
        EXPECT_FALSE(bExists(stJob.strTemp()));
        EXPECT_NEAR(fLoadedWidth(), F_RECORD_WIDTH, 13.0f);
    });
}

} // namespace
