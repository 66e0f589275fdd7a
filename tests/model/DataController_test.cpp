// The job data controller: file locations, what an empty save writes, the
// record counter after a load, loads that fail, the applied file across
// reloads and saves, and saves whose writes fail.
#include "JobData.h"

#include "BoardRoot.h"
#include "Process.h"
#include "UtmFrame.h"

#include "core/FileStuff.h"
#include "fielddata/Guideline.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <map>
#include <sys/resource.h>
#include <sys/stat.h>

using JobData::clAt;
using JobData::strRead;

namespace {

// The tests drive the job data controller through real files under a board root that belongs to
// the fixture. The fixture's model is filled by the two helpers or by live recording, and its
// controller writes that data to disk. Where a test must prove what the file itself holds, a
// second model and controller load the same path, so nothing can come from the first model's
// memory. Model and controller share the applied file object: a load puts it into the model for
// appending, and a failed load must take it out again.
[[maybe_unused]] ::testing::Environment* const s_pclFrame =
    ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

// What follows the three header lines of a keyed file.
std::string strAfterHeader(const std::string& strBytes)
{
    // After each round uiAt stands just behind a line end. For "a", "b", "c" and "X" joined by
    // line ends it goes 3, 6, 9, and the result is "X". Fewer than three line ends stop the loop
    // at npos.
    size_t uiAt = 0;
    for (int i = 0; i < 3 && uiAt != std::string::npos; ++i) {
        uiAt = strBytes.find("\r\n", uiAt);
        if (uiAt != std::string::npos)
            uiAt += 2;
    }
    // A file that ends right after its third header line gives an empty string, which stays
    // distinct from the marker for a missing header.
    return uiAt == std::string::npos ? std::string("<no header>") : strBytes.substr(uiAt);
}

class DataController : public ::testing::Test {
protected:
    // Every path the tests save to lies in this directory. A fatal failure here keeps the test
    // body from running.
    void SetUp() override { ASSERT_TRUE(FileStuff::bMakeDirectories(CDataController::clGetDataDirectory())); }

    // A model holding one record line per entry of the list, ids as given.
    void vFillRecords(JobData::CJobModel& rclModel, const std::vector<unsigned int>& auiIDs)
    {
        for (unsigned int uiID : auiIDs) {
            // vStartLine gives the new line the counter's next number, so the counter is set one
            // below the wanted id. Ids must be 1 or more, since 0 would wrap the unsigned value. A
            // repeated id gives several records with the same number.
            rclModel.m_uiRecordCounter = uiID - 1;
            rclModel.vStartLine(4.0f);
            for (int j = 0; j < 3; ++j)
                rclModel.vAddPoint(clAt(10.0 * uiID, 3.0 * j));
            rclModel.vFinishLine();
        }
    }

    void vAddGuideline(JobData::CJobModel& rclModel, unsigned int uiID)
    {
        // The model must already have a guideline set, as a new one does; the circle set, by
        // contrast, starts out null. Id 2 gives a line from (0, 20) to (100, 50), so different ids
        // give different lines.
        auto* pcl = new CGuideline();
        pcl->vSetID(uiID);
        pcl->vSetBoomWidth(9.0);
        CPosition clA = clAt(0, 10.0 * uiID), clB = clAt(100, 10.0 * uiID + 30);
        pcl->vAddElement(&clA, true);
        pcl->vAddElement(&clB, true);
        rclModel.m_pclGuidelines->vAddElement(pcl);
    }

    // Members are built in this order and destroyed in reverse: the controller takes the model's
    // address, so the model must come first and outlive it.
    TestSupport::CBoardRoot m_clRoot;
    JobData::CJobModel m_clModel;
    JobData::CController m_clController{&m_clModel};
};

} // namespace

TEST_F(DataController, FileLocationsLieUnderTheDataDirectory)
{
    const char* pcHome = std::getenv("HOME");
    // The value is copied because the pointer from getenv need not stay valid once the environment
    // changes. Afterwards pcHome only tells whether HOME was set at all.
    const std::string strHome = pcHome != nullptr ? pcHome : "";
    ::unsetenv("HOME"); // without HOME the board's directory, whoever runs the test
    const std::string strData = m_clRoot.strRoot() + "/usr/local/orvane/share/data";
    EXPECT_EQ(CDataController::clGetDataDirectory(), strData);
    EXPECT_EQ(CDataController::clGetConfigDirectory(), m_clRoot.strRoot() + "/usr/local/orvane/share/config");
    // The number is padded with zeros to four digits: 7 becomes S0007 and 139 becomes S0139.
    EXPECT_EQ(CDataController::clGetConfigFileName(7), m_clRoot.strRoot() + "/usr/local/orvane/share/config/S0007");
    EXPECT_EQ(CDataController::clGetConfigFileName(139), m_clRoot.strRoot() + "/usr/local/orvane/share/config/S0139");
    EXPECT_EQ(CDataController::clGetAppliedFileName(), strData + "/applied.rcd");
    EXPECT_EQ(CDataController::clGetBoundariesFileName(), strData + "/boundaries.bnd");
    EXPECT_EQ(CDataController::clGetGuidelinesFileName(), strData + "/guidelines.gln");
    EXPECT_EQ(CDataController::clGetGuideCirclesFileName(), strData + "/guidecircles.gln");
    EXPECT_EQ(CDataController::clGetGuidePolygonsFileName(), strData + "/guidepolygons.gln");
    EXPECT_EQ(CDataController::clGetQuadtreeFileName(), strData + "/quadtree.dat");
    EXPECT_EQ(CDataController::clGetLastRunFileName(), strData + "/lastrun.txt");
    // The checks above are EXPECTs, so a failing one still gets here and HOME is put back for the
    // tests that follow in this process.
    if (pcHome != nullptr)
        ::setenv("HOME", strHome.c_str(), 1);
}

TEST_F(DataController, EmptySetsSaveBareDataBlocksThatLoadBack)
{
    const std::string strGuidelines = CDataController::clGetGuidelinesFileName();
    const std::string strCircles = CDataController::clGetGuideCirclesFileName();
    const std::string strPolygons = CDataController::clGetGuidePolygonsFileName();
    const std::string strBoundaries = CDataController::clGetBoundariesFileName();
    const std::string strApplied = CDataController::clGetAppliedFileName();
    // Nothing has been loaded or recorded yet, so the circle, polygon, boundary and applied sets
    // are null. Saving them must still succeed and write a file.
    ASSERT_TRUE(m_clController.bSaveGuidelines(strGuidelines));
    ASSERT_TRUE(m_clController.bSaveGuideCircles(strCircles));
    ASSERT_TRUE(m_clController.bSaveGuidePolygons(strPolygons));
    ASSERT_TRUE(m_clController.bSaveBoundaries(strBoundaries));
    ASSERT_TRUE(m_clController.bSaveAppliedData(strApplied));
    for (const std::string& str : {strGuidelines, strCircles, strPolygons, strBoundaries})
        EXPECT_EQ(strAfterHeader(strRead(str)), "$SDATA\r\n$EDATA\r\n") << str;
    EXPECT_EQ(strRead(strGuidelines).substr(0, 30), "$FH___,\"Harrowdale GLN File\"\r\n");
    // No record set: an empty open data block, so that appends after a load are found.
    EXPECT_EQ(strAfterHeader(strRead(strApplied)), "$SDATA\r\n");

    ASSERT_TRUE(m_clController.bLoadAppliedData(strApplied));
    // The applied set was null before; loading an empty block creates a set with no objects, and
    // the model now appends through the controller's own file object.
    ASSERT_NE(m_clModel.m_pclApplied, nullptr);
    EXPECT_EQ(m_clModel.m_pclApplied->uiGetObjCount(), 0u);
    EXPECT_EQ(m_clModel.m_pclRecordFile, m_clController.pclAppliedFile());
    EXPECT_TRUE(m_clController.bLoadGuidelines(strGuidelines));
    EXPECT_EQ(m_clModel.m_pclGuidelines->uiGetObjCount(), 0u);
    // A boundary file without a usable boundary is no boundary.
    EXPECT_FALSE(m_clController.bLoadBoundaries(strBoundaries));
    EXPECT_EQ(m_clModel.m_pclBoundary, nullptr);
}

TEST_F(DataController, RecordCounterRisesPastTheLoadedRecords)
{
    vFillRecords(m_clModel, {1, 2, 3, 4, 5, 9});
    const std::string strApplied = CDataController::clGetAppliedFileName();
    ASSERT_TRUE(m_clController.bSaveAppliedData(strApplied));

    JobData::CJobModel clModel;
    JobData::CController clController(&clModel);
    ASSERT_TRUE(clController.bLoadAppliedData(strApplied));
    // The counter becomes the larger of highest id and record count: here max(9, 6) = 9, so the
    // next line cannot reuse a loaded number.
    EXPECT_EQ(clModel.m_uiRecordCounter, 9u);
    ASSERT_EQ(clModel.m_pclApplied->uiGetObjCount(CGeoData::I_CLASS_POLYLINE_RCD), 6u);
    for (auto it = clModel.m_pclApplied->begin(0); it != clModel.m_pclApplied->end(); ++it)
        EXPECT_EQ((*it)->eState, CGeoData::I_DATA_CLOSED);

    // More records than the largest id: the count wins.
    JobData::CJobModel clThird;
    // Three records share id 1, so the highest id is 1 but the count is 3, and the counter must
    // end at 3.
    vFillRecords(clThird, {1, 1, 1});
    JobData::CController clThirdController(&clThird);
    ASSERT_TRUE(clThirdController.bSaveAppliedData(strApplied));
    JobData::CJobModel clFourth;
    JobData::CController clFourthController(&clFourth);
    ASSERT_TRUE(clFourthController.bLoadAppliedData(strApplied));
    EXPECT_EQ(clFourth.m_uiRecordCounter, 3u);
}

// A load that fails gives the model nothing and leaves the file as it was.
TEST_F(DataController, FailedLoadsTakeNothingAndLeaveTheFiles)
{
    vAddGuideline(m_clModel, 1);
    const std::string strGuidelines = CDataController::clGetGuidelinesFileName();
    ASSERT_TRUE(m_clController.bSaveGuidelines(strGuidelines));
    const std::string strGood = strRead(strGuidelines);
    std::string strOtherTitle = strGood;
    // Three letters replace three, so the file keeps its length and everything outside the title
    // stays byte for byte.
    strOtherTitle.replace(strOtherTitle.find("GLN File"), 3, "BND");

    struct SCase {
        const char* pcName;
        const char* pcFile;
        std::string strBytes; // empty: no file
    };
    const SCase astCases[] = {
        {"missing guidelines", "guidelines.gln", ""},
        {"guidelines with another type's title", "guidelines.gln", strOtherTitle},
        {"circles with another type's title", "guidecircles.gln", strOtherTitle},
        {"polygons with another type's title", "guidepolygons.gln", strOtherTitle},
        {"boundaries with another type's title", "boundaries.bnd", strOtherTitle},
        {"applied records with another type's title", "applied.rcd", strOtherTitle},
        {"missing applied records", "applied.rcd", ""},
    };
    for (const SCase& st : astCases) {
        SCOPED_TRACE(st.pcName);
        const std::string strPath = FileStuff::clJoinPath(CDataController::clGetDataDirectory(), st.pcFile);
        // This clears what the save above or an earlier case left under the name, without which
        // the "missing" cases would find a file. The result is ignored because often there is
        // none.
        FileStuff::bDeleteFile(strPath);
        if (!st.strBytes.empty())
            JobData::vWrite(strPath, st.strBytes);
        CGeoObjectSet* const pclGuidelines = m_clModel.m_pclGuidelines;
        const std::map<std::string, bool (CDataController::*)(const std::string&)> astLoad = {
            {"guidelines.gln", &CDataController::bLoadGuidelines},
            {"guidecircles.gln", &CDataController::bLoadGuideCircles},
            {"guidepolygons.gln", &CDataController::bLoadGuidePolygons},
            {"boundaries.bnd", &CDataController::bLoadBoundaries},
            {"applied.rcd", &CDataController::bLoadAppliedData}};
        // The file name picks the loader. at() throws for a name without an entry, where
        // operator[] would not even compile on the const map.
        EXPECT_FALSE((m_clController.*astLoad.at(st.pcFile))(strPath));
        // Comparing the pointer shows that the very same set is still in place, not an equal
        // replacement.
        EXPECT_EQ(m_clModel.m_pclGuidelines, pclGuidelines);
        EXPECT_EQ(m_clModel.m_pclCircles, nullptr);
        EXPECT_EQ(m_clModel.m_pclNecklace, nullptr);
        EXPECT_EQ(m_clModel.m_pclBoundary, nullptr);
        EXPECT_EQ(m_clModel.m_pclApplied, nullptr);
        EXPECT_EQ(m_clModel.m_pclRecordFile, nullptr);
        if (st.strBytes.empty())
            EXPECT_FALSE(FileStuff::bIsFile(strPath));
        else
            EXPECT_EQ(strRead(strPath), st.strBytes);
        EXPECT_FALSE(FileStuff::bIsFile(strPath + "~"));
    }
}

// A reload that fails must not leave the engine writing through the old file
// object, and the line being recorded is finished before that object goes.
TEST_F(DataController, FailedReloadStopsAllWritingIntoTheOldFile)
{
    const std::string strApplied = CDataController::clGetAppliedFileName();
    ASSERT_TRUE(m_clController.bCreateNewFile(strApplied));
    EXPECT_EQ(strAfterHeader(strRead(strApplied)), "$SDATA\r\n");
    ASSERT_TRUE(m_clController.bLoadAppliedData(strApplied));
    ASSERT_NE(m_clModel.m_pclRecordFile, nullptr);
    m_clModel.vStartLine(5.0f);
    for (int j = 0; j < 4; ++j)
        m_clModel.vAddPoint(clAt(0, 2.0 * j));
    // Starting a second line while the first is open ends the first, without a call to
    // vFinishLine.
    m_clModel.vStartLine(5.0f);
    m_clModel.vAddPoint(clAt(20, 0)); // a line of one point, writing live

    // The file is replaced by one of another type (a different job's file, say).
    const std::string strForeign = "$FH___,\"Harrowdale BND File\"\r\n$FV___,1.4\r\n$MDAT_,01242011\r\n$SDATA\r\n";
    JobData::vWrite(strApplied + ".other", strForeign);
    // The rename puts a different file under the name instead of overwriting the old file's bytes.
    ASSERT_TRUE(FileStuff::bRename(strApplied + ".other", strApplied));
    EXPECT_FALSE(m_clController.bLoadAppliedData(strApplied));
    // The null record file is what keeps later lines in memory only; the null line shows that the
    // open one was ended by the load.
    EXPECT_EQ(m_clModel.m_pclRecordFile, nullptr);
    EXPECT_EQ(m_clModel.m_pclLine, nullptr);
    EXPECT_EQ(strRead(strApplied), strForeign);
    // Work goes on in memory.
    m_clModel.vStartLine(5.0f);
    m_clModel.vAddPoint(clAt(30, 0));
    m_clModel.vAddPoint(clAt(30, 5));
    m_clModel.vFinishLine();
    EXPECT_EQ(strRead(strApplied), strForeign);
    // Three lines were started, with four, one and two points. Two records are expected, as the
    // line with a single point is not kept.
    EXPECT_EQ(m_clModel.m_pclApplied->uiGetObjCount(), 2u);
}

// A rewrite starts the file afresh and the engine appends to the new one.
TEST_F(DataController, RewriteStartsAnEmptyFileThatTakesNewWork)
{
    const std::string strApplied = CDataController::clGetAppliedFileName();
    vFillRecords(m_clModel, {1, 2});
    ASSERT_TRUE(m_clController.bSaveAppliedData(strApplied));
    ASSERT_TRUE(m_clController.bLoadAppliedData(strApplied));
    m_clController.vRewriteAppliedData(strApplied);
    ASSERT_NE(m_clModel.m_pclApplied, nullptr);
    EXPECT_EQ(m_clModel.m_pclApplied->uiGetObjCount(), 0u);
    EXPECT_EQ(strAfterHeader(strRead(strApplied)), "$SDATA\r\n");
    EXPECT_EQ(m_clModel.m_pclRecordFile, m_clController.pclAppliedFile());
    // No save follows: with the record file set, recording alone must bring record 3 into the new
    // file, where the second controller finds it.
    vFillRecords(m_clModel, {3});

    JobData::CJobModel clModel;
    JobData::CController clController(&clModel);
    ASSERT_TRUE(clController.bLoadAppliedData(strApplied));
    ASSERT_EQ(clModel.m_pclApplied->uiGetObjCount(), 1u);
    // The count was asserted first because begin() may only be dereferenced on a set that is not
    // empty.
    EXPECT_EQ(static_cast<CPolylineRecord*>(*clModel.m_pclApplied->begin(0))->uiID, 3u);
}

// The old file moved aside cannot be, or the new one cannot be written: the
// save fails and the previous file stays as it was.
TEST_F(DataController, SavesThatCannotWriteKeepThePreviousFiles)
{
    vFillRecords(m_clModel, {1});
    vAddGuideline(m_clModel, 1);
    const std::string strApplied = CDataController::clGetAppliedFileName();
    const std::string strGuidelines = CDataController::clGetGuidelinesFileName();
    const std::string strCircles = CDataController::clGetGuideCirclesFileName();
    ASSERT_TRUE(m_clController.bSaveAppliedData(strApplied));
    ASSERT_TRUE(m_clController.bSaveGuidelines(strGuidelines));
    ASSERT_TRUE(m_clController.bSaveGuideCircles(strCircles));
    // These are the bytes both failure blocks compare against. The circle file holds only a bare
    // data block, as no circle set exists yet.
    const std::map<std::string, std::string> astBefore = {
        {strApplied, strRead(strApplied)}, {strGuidelines, strRead(strGuidelines)}, {strCircles, strRead(strCircles)}};
    // Enough new content that no file fits under the size limit below.
    vFillRecords(m_clModel, {2, 3, 4, 5, 6, 7, 8});
    for (unsigned int ui = 2; ui < 12; ++ui)
        vAddGuideline(m_clModel, ui);
    auto* pclCircle = new CGuideCircle();
    pclCircle->vSetID(1);
    pclCircle->vSetCircle(clAt(0, 0).dEasting, clAt(0, 0).dNorthing, 50.0);
    pclCircle->vSetBoomWidth(12.0);
    // Assigning directly relies on the pointer being null here; a set already in place would be
    // lost without being freed.
    m_clModel.m_pclCircles = new CGeoObjectSet(0, 0);
    m_clModel.m_pclCircles->vSetFileType(CKeyword::I_FT_GLN);
    m_clModel.m_pclCircles->vAddElement(pclCircle);

    const auto vExpectUnchanged = [&]() {
        for (const auto& st : astBefore) {
            EXPECT_EQ(strRead(st.first), st.second) << st.first;
            EXPECT_FALSE(FileStuff::bIsFile(st.first + "~")) << st.first;
        }
    };
    {
        SCOPED_TRACE("file size limit");
        // The limit and the signal setting last for the whole process, so they are confined to a
        // child while the files it touches are the parent's.
        const TestSupport::SChildResult st = TestSupport::stRunInChild([&]() {
            // By default this signal ends the process. Ignored, it lets the write return an error,
            // which the save must then handle.
            std::signal(SIGXFSZ, SIG_IGN);
            // With header lines as long as those of strForeign above, the count is 30 + 12 + 17
            // bytes plus 8 for the data start, 67 in all, which leaves 5 for an object.
            const rlimit stLimit{72, 72}; // header and data start fit, the first object does not
            if (::setrlimit(RLIMIT_FSIZE, &stLimit) != 0)
                return 9;
            // Each save that wrongly succeeds adds its own bit: status 6 would mean guidelines and
            // circles. The 9 for a failed setrlimit lies outside the possible 0 to 7.
            int iWrong = 0;
            iWrong += m_clController.bSaveAppliedData(strApplied) ? 1 : 0;
            iWrong += m_clController.bSaveGuidelines(strGuidelines) ? 2 : 0;
            iWrong += m_clController.bSaveGuideCircles(strCircles) ? 4 : 0;
            return iWrong;
        });
        EXPECT_EQ(st.iExitStatus, 0) << st.strErr;
        vExpectUnchanged();
    }
    {
        SCOPED_TRACE("backup name taken by a directory");
        for (const auto& st : astBefore) {
            // A file cannot be renamed onto a directory, and the file put inside keeps the
            // directory from being removed as an empty one. The mkdir also needs the name to be
            // free, so the block before must have left no backup.
            ASSERT_EQ(::mkdir((st.first + "~").c_str(), 0755), 0);
            JobData::vWrite(st.first + "~/keep", "x");
        }
        EXPECT_FALSE(m_clController.bSaveAppliedData(strApplied));
        EXPECT_FALSE(m_clController.bSaveGuidelines(strGuidelines));
        EXPECT_FALSE(m_clController.bSaveGuideCircles(strCircles));
        // vExpectUnchanged does not fit here, since it demands that nothing be a file under the
        // backup name but says nothing about the directory's content, which must survive too.
        for (const auto& st : astBefore) {
            EXPECT_EQ(strRead(st.first), st.second) << st.first;
            EXPECT_EQ(strRead(st.first + "~/keep"), "x");
        }
    }
}
