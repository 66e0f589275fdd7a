// Whatever a reader accepts, the matching writer writes back: for every job
// file kind, files holding lines that the readers once accepted but the
// writers could not write back (times beyond the day or with more decimals,
// altitudes and rates beyond their floats, longitudes far from the frame,
// hazard marks, the largest record number, polygons cut before their end
// record) load, save without aborting, and load again to the same data.
#include "JobData.h"

#include "BoardRoot.h"
#include "ModelRig.h"
#include "UtmFrame.h"

#include "core/FileStuff.h"
#include "core/GMFile.h"
#include "guidance/Guidance.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using JobData::EFileKind;
using JobData::strData;

namespace {

[[maybe_unused]] ::testing::Environment* const s_pclFrame =
    ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

struct SOddFile {
    const char* pcWhat;
    EFileKind eKind;
    std::vector<std::string> astLines; // the data block
    const char* pcKept;                // in what a save writes ("" for no check)
    const char* pcGone;                // never in what a save writes ("" for no check)
    bool bLoads = true;                // false: the reader refuses the file, which stays as it was
    bool bCut = false;                 // the file ends without its data end, as one cut while written
};

void PrintTo(const SOddFile& rst, std::ostream* pclOut)
{
    *pclOut << rst.pcWhat;
}

// Lines of the job files around one odd line.
std::string strPoint(const char* pcKey, const char* pcTime, const char* pcLatLonAlt, unsigned int uiNumber)
{
    return std::string(pcKey) + ",26350" + pcTime + "," + pcLatLonAlt + "," + std::to_string(uiNumber);
}

std::vector<std::string> astRecord(const char* pcHeader, const std::string& strOdd, unsigned int uiNumber = 7)
{
    return {pcHeader,
            strPoint("$PL___", "120000.00", "50.0000000,8.5000000,100.00", uiNumber),
            strOdd,
            strPoint("$PL___", "120002.00", "50.0002000,8.5000000,100.00", uiNumber),
            "$EPLR_," + std::to_string(uiNumber)};
}

std::vector<std::string> astRecord(const std::string& strOdd)
{
    return astRecord("$SPLR_,7,str,6.0,1.0,0.0,\"\"", strOdd);
}

std::vector<std::string> astCurve(const std::string& strOdd)
{
    return {"$SGT__,7,8.00000,0,0,0,1,\"\"",
            strPoint("$GT___", "120000.00", "50.0000000,8.5000000,100.00", 7),
            strPoint("$GT___", "120001.00", "50.0002000,8.5000100,100.00", 7),
            strOdd,
            strPoint("$GT___", "120003.00", "50.0006000,8.5000300,100.00", 7),
            strPoint("$GT___", "120004.00", "50.0008000,8.5000400,100.00", 7),
            "$EGT__,7"};
}

// A square of some 100 m with the odd vertex on its east side.
std::vector<std::string> astPolygon(const char* pcStart, const char* pcEnd, const std::string& strOdd)
{
    return {std::string(pcStart) + ",1,str,ext,\"\"",
            strPoint("$PG___", "120000.00", "50.0000000,8.5000000,0.00", 1),
            strPoint("$PG___", "120000.00", "50.0010000,8.5000000,0.00", 1),
            strPoint("$PG___", "120000.00", "50.0010000,8.5015000,0.00", 1),
            strOdd,
            strPoint("$PG___", "120000.00", "50.0000000,8.5015000,0.00", 1),
            std::string(pcEnd) + ",1"};
}

std::vector<std::string> astBoundary(const std::string& strOdd)
{
    return astPolygon("$SPGB_", "$EPGB_", strOdd);
}

std::vector<std::string> astHeadland(const std::string& strOdd)
{
    return astPolygon("$SPGG_", "$EPGG_", strOdd);
}

// Lines before a polygon numbered 2 whose file was cut after its vertices,
// before its end record; a save writes the other lines after the polygon.
std::vector<std::string> astCutPolygon(std::vector<std::string> astBefore, const char* pcStart)
{
    astBefore.push_back(std::string(pcStart) + ",2,mrk,unk,\"\"");
    astBefore.push_back(strPoint("$PG___", "120000.00", "50.0002000,8.5002000,0.00", 2));
    astBefore.push_back(strPoint("$PG___", "120000.00", "50.0008000,8.5002000,0.00", 2));
    astBefore.push_back(strPoint("$PG___", "120000.00", "50.0008000,8.5012000,0.00", 2));
    return astBefore;
}

const SOddFile AST_ODD[] = {
    {"applied: seconds beyond 59", JobData::I_APPLIED,
     astRecord(strPoint("$PL___", "235961.00", "50.0001000,8.5000000,100.00", 7)), "", "235961"},
    {"applied: minutes beyond 59", JobData::I_APPLIED,
     astRecord(strPoint("$PL___", "126100.00", "50.0001000,8.5000000,100.00", 7)), "", "1261"},
    {"applied: time with four decimals", JobData::I_APPLIED,
     astRecord(strPoint("$PL___", "235900.9999", "50.0001000,8.5000000,100.00", 7)), "26350235901.00", "235999"},
    {"applied: the last hundredth of the day", JobData::I_APPLIED,
     astRecord(strPoint("$PL___", "235959.99", "50.0001000,8.5000000,100.00", 7)), "26350235959.9", "240000"},
    {"applied: altitude that is the float 1e7", JobData::I_APPLIED,
     astRecord(strPoint("$PL___", "120001.00", "50.0001000,8.5000000,9999999.99", 7)), "", "10000000.00"},
    {"applied: rates beyond the float range", JobData::I_APPLIED,
     astRecord("$SPLR_,7,str,6.0,1e39,-1e39,\"\"", strPoint("$PL___", "120001.00", "50.0001000,8.5000000,1.00", 7)),
     "", "inf"},
    {"applied: longitude far from the frame", JobData::I_APPLIED,
     astRecord(strPoint("$PL___", "120001.00", "50.0001000,179.9999999,100.00", 7)), "", "179.9999999"},
    {"applied: hazard point", JobData::I_APPLIED,
     astRecord(strPoint("$PL__H", "120001.00", "50.0001000,8.5000000,100.00", 7)),
     "$PL__H,26350120001.00,50.0001000,8.5000000,100.00,7", ""},
    {"applied: the largest record number", JobData::I_APPLIED,
     astRecord("$SPLR_,4294967295,str,6.0,1.0,0.0,\"\"",
               strPoint("$PL___", "120001.00", "50.0001000,8.5000000,100.00", 4294967295u), 4294967295u),
     "$EPLR_,4294967295", ""},

    {"curved guideline: seconds beyond 59", JobData::I_GUIDELINES,
     astCurve(strPoint("$GT___", "235961.00", "50.0004000,8.5000200,100.00", 7)), "", "235961"},
    {"curved guideline: time with four decimals", JobData::I_GUIDELINES,
     astCurve(strPoint("$GT___", "235900.9999", "50.0004000,8.5000200,100.00", 7)), "26350235901.00", "235999"},
    {"curved guideline: altitude that is the float 1e7", JobData::I_GUIDELINES,
     astCurve(strPoint("$GT___", "120002.00", "50.0004000,8.5000200,9999999.99", 7)), "", "10000000.00"},
    {"curved guideline: longitude far from the frame", JobData::I_GUIDELINES,
     astCurve(strPoint("$GT___", "120002.00", "50.0004000,179.9999999,100.00", 7)), "", "179.9999999"},
    {"straight guideline: longitude far from the frame", JobData::I_GUIDELINES,
     {"$GL___,4,50.0,8.5,50.001,179.9999999,10.0,0,0,0,1,\"\"",
      "$GL___,5,50.0,8.5,50.001,8.5,10.0,0,0,0,1,\"\""},
     "$GL___,5,", "179.9999999"},

    {"guide circle: longitude far from the frame", JobData::I_GUIDECIRCLES,
     {"$GC___,9,50,8.5,50,179.9999999,50,8.5,60.0,12.0,-1,0,-1,0"}, "", "179.9999999"},

    {"headland: time with four decimals", JobData::I_GUIDEPOLYGONS,
     astHeadland(strPoint("$PG___", "235900.9999", "50.0005000,8.5016000,0.00", 1)), "26350235901.00", "235999"},
    {"headland: hazard vertex", JobData::I_GUIDEPOLYGONS,
     astHeadland(strPoint("$PG__H", "120000.00", "50.0005000,8.5016000,0.00", 1)), "$PG__H", ""},
    {"headland: altitude that is the float 1e7", JobData::I_GUIDEPOLYGONS,
     astHeadland(strPoint("$PG___", "120000.00", "50.0005000,8.5016000,9999999.99", 1)), "", "10000000.00", false},

    {"boundary: seconds beyond 59", JobData::I_BOUNDARIES,
     astBoundary(strPoint("$PG___", "235961.00", "50.0005000,8.5016000,0.00", 1)), "", "235961", false},
    {"boundary: altitude that is the float 1e7", JobData::I_BOUNDARIES,
     astBoundary(strPoint("$PG___", "120000.00", "50.0005000,8.5016000,9999999.99", 1)), "", "10000000.00", false},
    {"boundary: longitude far from the frame", JobData::I_BOUNDARIES,
     astBoundary(strPoint("$PG___", "120000.00", "50.0005000,179.9999999,0.00", 1)), "", "179.9999999", false},
    {"boundary: hazard vertex", JobData::I_BOUNDARIES,
     astBoundary(strPoint("$PG__H", "120000.00", "50.0005000,8.5016000,0.00", 1)), "$PG__H", ""},

    // A polygon read without its end record stays open; the save writes it
    // before the objects that came first in the file, and closes it with its
    // end record so that their lines are not read as its own.
    {"headland: guide polygon cut before its end record, a boundary after it in the save", JobData::I_GUIDEPOLYGONS,
     astCutPolygon(astBoundary(strPoint("$PG___", "120000.00", "50.0005000,8.5016000,0.00", 1)), "$SPGG_"),
     "$EPGG_,2\r\n$SPGB_,1,", "", true, true},
    {"boundary: polygon cut before its end record, a polyline after it in the save", JobData::I_BOUNDARIES,
     astCutPolygon([] {
         std::vector<std::string> ast = astBoundary(strPoint("$PG___", "120000.00", "50.0005000,8.5016000,0.00", 1));
         ast.push_back("$SPL__,5,str,\"\"");
         ast.push_back(strPoint("$PL___", "120000.00", "50.0003000,8.5003000,0.00", 5));
         ast.push_back(strPoint("$PL___", "120000.00", "50.0004000,8.5003000,0.00", 5));
         ast.push_back("$EPL__,5");
         return ast;
     }(), "$SPG__"),
     "$EPG__,2\r\n$SPL__,5,", "", true, true},
};

// The job file as a keyed file of its type: header, data block, and the
// data end except in the open-ended applied file and in a cut one.
void vWriteJobFile(const std::string& strPath, EFileKind eKind, const std::vector<std::string>& astLines,
                   bool bCut = false)
{
    CGMFile clFile(strPath.c_str(), 0);
    ASSERT_EQ(clFile.iCreate(), CGMFile::I_RES_SUCCESS);
    ASSERT_EQ(clFile.iOpen(CGMFile::Write), CGMFile::I_RES_SUCCESS);
    clFile.iPutStartData();
    for (const std::string& str : astLines)
        clFile.iPutString(str.c_str(), true);
    if (eKind != JobData::I_APPLIED && !bCut)
        clFile.iPutEndData();
    ASSERT_EQ(clFile.iClose(), CGMFile::I_RES_SUCCESS);
}

class DataControllerOddLines : public ::testing::TestWithParam<SOddFile> {
protected:
    void SetUp() override { ASSERT_TRUE(FileStuff::bMakeDirectories(CDataController::clGetDataDirectory())); }

    TestSupport::CBoardRoot m_clRoot;
};

} // namespace

TEST_P(DataControllerOddLines, LoadSaveLoadGivesTheSameData)
{
    const SOddFile& rst = GetParam();
    const JobData::SFileKind& rstKind = JobData::rstFileKind(rst.eKind);
    const std::string strPath = rstKind.pfPath();
    ASSERT_NO_FATAL_FAILURE(vWriteJobFile(strPath, rst.eKind, rst.astLines, rst.bCut));

    std::string strSaved;
    {
        JobData::CJobModel clModel;
        JobData::CController clController(&clModel);
        if (!rst.bLoads) {
            // A polygon whose vertex is refused is refused whole.
            const std::string strBefore = JobData::strRead(strPath);
            EXPECT_FALSE((clController.*rstKind.pfLoad)(strPath));
            EXPECT_EQ(JobData::strRead(strPath), strBefore);
            return;
        }
        ASSERT_TRUE((clController.*rstKind.pfLoad)(strPath));
        ASSERT_TRUE((clController.*rstKind.pfSave)(strPath));
        strSaved = strData(strPath);
    }
    if (*rst.pcKept != '\0') {
        EXPECT_NE(strSaved.find(rst.pcKept), std::string::npos) << strSaved;
    }
    if (*rst.pcGone != '\0') {
        EXPECT_EQ(strSaved.find(rst.pcGone), std::string::npos) << strSaved;
    }

    JobData::CJobModel clModel;
    JobData::CController clController(&clModel);
    ASSERT_TRUE((clController.*rstKind.pfLoad)(strPath));
    ASSERT_TRUE((clController.*rstKind.pfSave)(strPath));
    EXPECT_EQ(strData(strPath), strSaved);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, DataControllerOddLines, ::testing::ValuesIn(AST_ODD));

// A record numbered 4294967295 raises the engine's counter to the top: the
// next spray line gets a number again (never 0, which marks no record), and
// the job saves and loads with both records.
TEST(DataControllerRecordCounter, LargestRecordNumberStillLeavesNumbersToHandOut)
{
    TestSupport::CBoardRoot clRoot;
    ASSERT_TRUE(FileStuff::bMakeDirectories(CDataController::clGetDataDirectory()));
    const std::string strPath = CDataController::clGetAppliedFileName();
    ASSERT_NO_FATAL_FAILURE(vWriteJobFile(
        strPath, JobData::I_APPLIED,
        astRecord("$SPLR_,4294967295,str,6.0,1.0,0.0,\"\"",
                  strPoint("$PL___", "120001.00", "50.0001000,8.5000000,100.00", 4294967295u), 4294967295u)));
    {
        TestSupport::CModelRig clRig;
        TestSupport::CTestModel& clModel = clRig.rclModel();
        JobData::CController clController(&clModel);
        ASSERT_TRUE(clController.bLoadAppliedData(strPath));
        EXPECT_EQ(clModel.rclEngine().uiGetRecordCounter(), 4294967295u);
        CGuidance& rcl = clModel.rclEngine();
        clModel.vSetAppliedDataTolerance(0.0);
        rcl.bSetNewActiveState(6.0f, 0.0f, 0.0);
        for (int j = 0; j < 5; ++j)
            rcl.vNewPosition(JobData::clAt(30.0, 5.0 * j, 120100.0f + static_cast<float>(j)), true, true);
        rcl.vFinishSprayLine();
        EXPECT_EQ(clModel.rclEngine().uiGetRecordCounter(), 1u);
        ASSERT_TRUE(clController.bSaveAppliedData(strPath));
    }
    TestSupport::CModelRig clRig;
    JobData::CController clController(&clRig.rclModel());
    ASSERT_TRUE(clController.bLoadAppliedData(strPath));
    std::vector<unsigned int> auiIDs;
    CRecordObjectSet* pclSet = clRig.rclModel().pclGetRecordObjectSet();
    ASSERT_NE(pclSet, nullptr);
    for (auto it = pclSet->begin(CGeoData::I_CLASS_POLYLINE_RCD); it != pclSet->end(); ++it)
        auiIDs.push_back(static_cast<const CPolylineRecord*>(*it)->uiID);
    EXPECT_EQ(auiIDs, (std::vector<unsigned int>{4294967295u, 1u}));
}
