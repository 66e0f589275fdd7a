// Object sets against keyed files: writing, reading, the loader's result
// codes and damaged files.
#include "core/Clock.h"
#include "core/GMFile.h"
#include "core/Keyword.h"
#include "fielddata/AgPoint.h"
#include "fielddata/GeoObjectSet.h"
#include "fielddata/GuidanceUtil.h"

#include "TestKinds.h"
#include "TextFile.h"
#include "UtmFrame.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

// GoogleTest takes ownership of the frame, so nothing here deletes it. The call runs while statics
// are initialised, ahead of RUN_ALL_TESTS, so the frame is set up before the first test. The
// pointer itself is not read again.
static ::testing::Environment* const s_pclFrame =
    ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

using TestKinds::clAt;
using TestKinds::CTestChain;

namespace {

// Position part of a point line: day 12123 and time 101530.25 run together without a comma, then
// come latitude, longitude and altitude. pclPointAt uses the same day and time, so a point made
// there at 50.1234567, 8.7654321, 123.45 must be written as exactly this text.
const char* const I_POS = "12123101530.25,50.1234567,8.7654321,123.45";

std::string strHeader(const std::string& strTitle, const std::string& strVersion = "1.4")
{
    return "$FH___,\"" + strTitle + "\"\r\n$FV___," + strVersion + "\r\n$MDAT_,01022024\r\n";
}

// The last line gets its line end too, so the result can be joined directly to a header or to
// further lines.
std::string strLines(std::initializer_list<std::string> astrLines)
{
    std::string str;
    for (const std::string& s : astrLines)
        str += s + "\r\n";
    return str;
}

// The tail is appended as it stands and has to bring its own leading comma, as in ",1,str,...".
std::string strPoint(const std::string& strKeyword, const std::string& strTail)
{
    return strKeyword + "," + I_POS + strTail;
}

// Latitude and chain number vary, the rest is fixed. A line with a one-digit chain number is 49
// characters long, so it fits the buffer with room to spare; snprintf would cut a longer one
// instead of overrunning.
std::string strVertex(unsigned int uiChain, double dLatitude)
{
    char ac[128];
    std::snprintf(ac, sizeof ac, "$TV___,12123101530.25,%.7f,8.5000000,0.00,%u", dLatitude, uiChain);
    return ac;
}

// The file without its three header lines.
std::string strBody(const std::string& strFile)
{
    // Each search starts behind the line end found before, and the 2 steps over CR and LF. The
    // text must hold at least three line ends: npos + 2 wraps to 1 and the search would start over
    // near the beginning.
    size_t uiAt = 0;
    for (int i = 0; i < 3; ++i)
        uiAt = strFile.find("\r\n", uiAt) + 2;
    return strFile.substr(uiAt);
}

// Returns a heap object that the caller has to place somewhere; the tests here hand it straight to
// a set with vAddElement. The time 101530.25 is exactly representable as a float, so no rounding
// shows up in the written text.
CAgPoint* pclPointAt(unsigned int uiID, double dLat, double dLon, float fAlt)
{
    const CPosition::SLatLonPos stLatLon(dLat, dLon, fAlt, 12123, 101530.25f);
    CAgPoint* pcl = new CAgPoint;
    pcl->vSetID(uiID);
    pcl->vSetPosition(CPosition(&stLatLon));
    return pcl;
}

class ObjectSetFile : public TestSupport::CFileTest {
protected:
    // Runs before each test of the fixture. Chains have to be registered per class before a file
    // is loaded, because the tests expect their start records to turn into objects of these
    // classes.
    void SetUp() override
    {
        TestKinds::vRegisterChain<CGeoData::I_CLASS_POLYGON>();
        TestKinds::vRegisterChain<CGeoData::I_CLASS_POLYGON_BND>();
        TestKinds::vRegisterChain<CGeoData::I_CLASS_POLYLINE_RCD>();
        TestKinds::vRegisterChain<CGeoData::I_CLASS_GUIDELINE>();
    }

    // Saves a set as the data controller does: data block between $SDATA and $EDATA.
    std::string strSave(const std::string& strName, const CGeoObjectSet& clSet, int iOrdered)
    {
        // The checks are EXPECT and not ASSERT because ASSERT macros return without a value and so
        // do not compile in a function that returns a string. After a failed step the path is
        // still returned, and the caller's own checks run on whatever was written.
        const std::string strFile = strPath(strName);
        CGMFile clFile(strFile.c_str(), 0);
        EXPECT_EQ(clFile.iCreate(), 0);
        EXPECT_EQ(clFile.iOpen(CGMFile::Write), 0);
        clFile.iPutStartData();
        EXPECT_EQ(clSet.iWriteToFile(&clFile, iOrdered, nullptr, nullptr), 0);
        clFile.iPutEndData();
        EXPECT_EQ(clFile.iClose(), 0);
        return strFile;
    }

    // Loads a file into a set of the type; the loader's result.
    int iLoad(const std::string& strFile, int iType, CGeoObjectSet& clSet, CGeoObjectSet::SFileErrorInfo* pstError,
              int* piFailures = nullptr)
    {
        // The file is handed over unopened, so opening it is left to the loader, and a missing
        // file or a wrong type comes back as its result code. File and set are given the same
        // type.
        CGMFile clFile(strFile.c_str(), iType);
        clSet.vSetFileType(iType);
        const int iResult = Guidance::iLoadObjectSet(&clFile, &clSet, pstError);
        // The failure count belongs to the file object, which ends with this method, so it has to
        // be fetched here after the load.
        if (piFailures != nullptr)
            *piFailures = clFile.iGetReadFailures();
        return iResult;
    }

    // Lists the numbers in the order the set iterates them. Class 0 stands for all classes: a set
    // with points 1 and 2 and chain 3 gives {1, 2, 3}, while asking for points alone gives {1, 2}.
    static std::vector<unsigned int> auiIds(CGeoObjectSet& clSet, int iClass = 0)
    {
        std::vector<unsigned int> aui;
        for (auto it = clSet.begin(iClass); it != clSet.end(); ++it)
            aui.push_back((*it)->uiGetID());
        return aui;
    }
};

} // namespace

// The four points cover the combinations of flag 0x80 and format 2. Neither gives "$PT___", the
// flag "$PT__H", the format "$PT__U". With both, the flag decides the keyword and the format moves
// to a trailing ",U", so neither mark is lost.
TEST_F(ObjectSetFile, PointsRoundTripByteExact)
{
    // Longitude 8.7654321 lies in UTM zone 32, which spans 6 to 12 degrees east. The set read back
    // is built with the same zone and hemisphere.
    CGeoObjectSet clSet(32, CDefine::NORTH);
    clSet.vSetFileType(CKeyword::I_FT_GMF);
    CAgPoint* pcl = pclPointAt(1, 50.1234567, 8.7654321, 123.45f);
    pcl->vSetAttribute("gate");
    clSet.vAddElement(pcl);
    pcl = pclPointAt(2, 50.1234567, 8.7654321, 123.45f);
    pcl->eMethod = CGeoData::I_METHOD_MARK;
    pcl->clPosition.vSetFlag(0x80);
    pcl->vSetAttribute("rock");
    clSet.vAddElement(pcl);
    pcl = pclPointAt(3, 50.1234567, 8.7654321, 123.45f);
    pcl->ucFormat = 2;
    clSet.vAddElement(pcl);
    pcl = pclPointAt(4, 50.1234567, 8.7654321, 123.45f);
    pcl->ucFormat = 2;
    pcl->clPosition.vSetFlag(0x80);
    pcl->vSetAttribute("stone");
    clSet.vAddElement(pcl);

    const std::string strFile = strSave("points.gmf", clSet, 1);
    // Compared as one string, so order, line ends and the empty name of point 3, which never had
    // an attribute set, are all checked byte for byte.
    EXPECT_EQ(strBody(strRead(strFile)), strLines({"$SDATA",
                                                   strPoint("$PT___", ",1,str,\"gate\""),
                                                   strPoint("$PT__H", ",2,mrk,\"rock\""),
                                                   strPoint("$PT__U", ",3,str,\"\""),
                                                   strPoint("$PT__H", ",4,str,\"stone\",U"),
                                                   "$EDATA"}));

    CGeoObjectSet clBack(32, CDefine::NORTH);
    CGeoObjectSet::SFileErrorInfo stError;
    ASSERT_EQ(iLoad(strFile, CKeyword::I_FT_GMF, clBack, &stError), Guidance::I_LOAD_SUCCESS);
    EXPECT_EQ(stError.iResult, 0);
    EXPECT_EQ(clBack.uiGetObjCount(), 4u);
    EXPECT_EQ(clBack.uiGetObjCount(CGeoData::I_CLASS_POINT), 4u);
    // Both cursors start at the first object and then advance in step. This relies on the loader
    // keeping the order of the file.
    clSet.vResetCursor();
    clBack.vResetCursor();
    CGeoData* pclA = nullptr;
    CGeoData* pclB = nullptr;
    while (clSet.uiGetNextObject(&pclA, 0) != 0) {
        // Has to be an ASSERT: if the loaded set ran out early, the casts and comparisons below
        // would work on a stale or null pointer.
        ASSERT_NE(clBack.uiGetNextObject(&pclB, 0), 0u);
        const CAgPoint& a = *static_cast<CAgPoint*>(pclA);
        const CAgPoint& b = *static_cast<CAgPoint*>(pclB);
        EXPECT_TRUE(a == b);
        // The casts select the comparison of the base class, which the line above does not call by
        // itself.
        EXPECT_TRUE(static_cast<const CGeoData&>(a) == static_cast<const CGeoData&>(b)) << a.uiID;
        EXPECT_EQ(a.uiID, b.uiID);
        EXPECT_EQ(a.clPosition.m_usBitFlags, b.clPosition.m_usBitFlags) << a.uiID;
        EXPECT_EQ(a.clPosition.iYYDDD, b.clPosition.iYYDDD);
        EXPECT_EQ(a.clPosition.iMsOfDay, b.clPosition.iMsOfDay);
        // Altitude is written with two decimals, so reading it back may be off by half a
        // hundredth.
        EXPECT_NEAR(a.clPosition.fAltitude, b.clPosition.fAltitude, 0.005);
        // EXPECT_STREQ treats a null pointer and an empty string as different. Point 3 has no
        // attribute but is written as "", so both forms are mapped to "" first.
        EXPECT_STREQ(a.pcGetAttribute() ? a.pcGetAttribute() : "", b.pcGetAttribute() ? b.pcGetAttribute() : "");
    }
    // The hazard point with the uncorrected position keeps both marks.
    const CAgPoint* pclBoth = static_cast<const CAgPoint*>(pclB);
    // pclB still points to the last object, point 4: the call that ended the loop returned 0 for
    // clSet before clBack was asked again.
    EXPECT_TRUE(pclBoth->clPosition.bTestFlag(0x80));
    EXPECT_EQ(pclBoth->ucFormat, 2);
}

// The point is added before the guideline, so the two orders can be told apart. Ordered writing
// puts the guideline first, list order begins with the point.
TEST_F(ObjectSetFile, OrderedWriteGroupsByTheFactory)
{
    // This keyword is static and therefore shared by all chains. It is put back at the end of the
    // test, since other tests expect a chain to start with "$SPG__".
    CTestChain::s_pcStartKeyword = "$GL___";
    CGeoObjectSet clSet(0, 0);
    clSet.vSetFileType(CKeyword::I_FT_GLN);
    clSet.vAddElement(pclPointAt(7, 50.1, 8.5, 0.0f));
    CTestChain* pclLine = new CTestChain(CGeoData::I_CLASS_GUIDELINE);
    pclLine->vSetID(3);
    pclLine->vAddElement(clAt(500000, 5500000));
    clSet.vAddElement(pclLine);

    int iCallbacks = 0;
    // Without a capture the lambda can convert to a plain function pointer, so the counter travels
    // through the void pointer argument.
    const auto pfCount = [](void* pv) { ++*static_cast<int*>(pv); };
    {
        const std::string strFile = strPath("ordered.gln");
        CGMFile clFile(strFile.c_str(), 0);
        ASSERT_EQ(clFile.iCreate(), 0);
        ASSERT_EQ(clFile.iOpen(CGMFile::Write), 0);
        EXPECT_EQ(clSet.iWriteToFile(&clFile, 1, pfCount, &iCallbacks), 0);
        clFile.iClose();
        const std::string strBodyText = strBody(strRead(strFile));
        // rfind with start position 0 can only match at the very beginning, which makes this a
        // "starts with" test.
        EXPECT_EQ(strBodyText.rfind("$GL___,3\r\n", 0), 0u) << strBodyText;
        EXPECT_NE(strBodyText.find("$PT___,"), std::string::npos);
    }
    // One call for each of the two objects written.
    EXPECT_EQ(iCallbacks, 2);
    {
        const std::string strFile = strPath("listorder.gln");
        CGMFile clFile(strFile.c_str(), 0);
        ASSERT_EQ(clFile.iCreate(), 0);
        ASSERT_EQ(clFile.iOpen(CGMFile::Write), 0);
        EXPECT_EQ(clSet.iWriteToFile(&clFile, 0, nullptr, nullptr), 0);
        clFile.iClose();
        EXPECT_EQ(strBody(strRead(strFile)).rfind("$PT___,", 0), 0u);
    }
    CTestChain::s_pcStartKeyword = "$SPG__";
}

// First case: the set is not empty, but its only point is default-constructed without number or
// position. That counts as nothing to write, and the file keeps its header and nothing else.
TEST_F(ObjectSetFile, NothingToWriteAndWriteFailures)
{
    CGeoObjectSet clEmpty(0, 0);
    clEmpty.vAddElement(new CAgPoint);
    const std::string strFile = strMake("empty.gmf", strHeader("Harrowdale GMF File"));
    CGMFile clFile(strFile.c_str(), 0);
    ASSERT_EQ(clFile.iOpen(CGMFile::Write), 0);
    EXPECT_EQ(clEmpty.iWriteToFile(&clFile, 0, nullptr, nullptr), CGeoObjectSet::I_RES_NOTHING_TO_WRITE);
    clFile.iClose();
    EXPECT_EQ(strRead(strFile), strHeader("Harrowdale GMF File"));

    // A line that does not reach the file is reported, not passed over.
    CGeoObjectSet clSet(0, 0);
    clSet.vAddElement(pclPointAt(1, 50.1, 8.5, 0.0f));
    // The same file object is reopened for reading, so the first line written fails. The set
    // passes on the code of the file unchanged instead of one of its own.
    ASSERT_EQ(clFile.iOpen(CGMFile::Read), 0);
    EXPECT_EQ(clSet.iWriteToFile(&clFile, 0, nullptr, nullptr), CGMFile::I_RES_READ_ONLY);
}

// Every block uses a fresh set, so objects of one case cannot count in the next. stError is
// shared, so it is only checked after a load that is expected to fill it.
TEST_F(ObjectSetFile, LoaderResultCodes)
{
    CGeoObjectSet::SFileErrorInfo stError;
    {
        CGeoObjectSet clSet(0, 0);
        EXPECT_EQ(iLoad(strPath("missing.gmf"), CKeyword::I_FT_GMF, clSet, &stError), Guidance::I_LOAD_CANT_OPEN);
    }
    const std::string strGood = strMake(
        "good.gmf", strHeader("Harrowdale GMF File") + strLines({"$SDATA", strPoint("$PT___", ",1,str,\"a\""), "$EDATA"}));
    {
        // An open file is read from where it stands (after its header) and closed.
        CGMFile clFile(strGood.c_str(), 0);
        // Here the test opens the file itself, unlike iLoad. The set is given its type by hand,
        // because this path does not go through iLoad either.
        ASSERT_EQ(clFile.iOpen(CGMFile::Read), 0);
        CGeoObjectSet clSet(0, 0);
        clSet.vSetFileType(CKeyword::I_FT_GMF);
        EXPECT_EQ(Guidance::iLoadObjectSet(&clFile, &clSet, "unused", &stError), Guidance::I_LOAD_SUCCESS);
        EXPECT_EQ(clSet.uiGetObjCount(), 1u);
        EXPECT_FALSE(clFile.bIsOpen());
    }
    {
        const std::string strRefused = strMake(
            "refused.gmf", strHeader("Harrowdale GMF File") + strLines({"$SDATA", "$SPG__,5007", "$EDATA"}));
        CGeoObjectSet clSet(0, 0);
        // Starts at -1 so that the 0 checked below proves that the count was really fetched. A
        // refused load is not counted as a read failure.
        int iFailures = -1;
        EXPECT_EQ(iLoad(strRefused, CKeyword::I_FT_GMF, clSet, &stError, &iFailures), Guidance::I_LOAD_REFUSED);
        EXPECT_EQ(stError.iResult, CGeoData::I_RES_LOAD_REFUSED);
        EXPECT_EQ(iFailures, 0);
    }
    {
        // A file of another type does not open as this one.
        CGeoObjectSet clSet(0, 0);
        // The good file from above is used again, so only the requested type can be the reason for
        // the result.
        EXPECT_EQ(iLoad(strGood, CKeyword::I_FT_BND, clSet, &stError), Guidance::I_LOAD_CANT_OPEN);
    }
}

// A bad start record costs its own object and the load still succeeds. For the chain with number 0
// this includes its vertex and end lines, which must not end up in another object.
TEST_F(ObjectSetFile, DamagedStartRecordsDropOnlyTheirObject)
{
    const std::string strFile = strMake(
        "damaged.gmf",
        strHeader("Harrowdale GMF File") +
            strLines({"$MTXT_,\"before the data\"", strPoint("$PT___", ",9,str,\"outside the block\""), "$SDATA",
                      strPoint("$PT___", ",1,str,\"first\""), strPoint("$PT___", ",0,str,\"number zero\""),
                      "$XYZ__,unknown record", strPoint("$PTN__", ",5,nte,\"a note\""),
                      strPoint("$PT___", ",2,bad,\"method\""), "$SPG__,0", strVertex(0, 50.1), "$TE___,0",
                      "$PT___,garbage", strPoint("$PT___", ",3,mrk,\"last\""), "$SPG__,4", strVertex(4, 50.2),
                      strVertex(4, 50.3), "$TE___,4", "$EDATA"}));
    CGeoObjectSet clSet(0, 0);
    CGeoObjectSet::SFileErrorInfo stError;
    int iFailures = 0;
    ASSERT_EQ(iLoad(strFile, CKeyword::I_FT_GMF, clSet, &stError, &iFailures), Guidance::I_LOAD_SUCCESS);
    EXPECT_EQ(auiIds(clSet, CGeoData::I_CLASS_POINT), (std::vector<unsigned int>{1, 3}));
    EXPECT_EQ(auiIds(clSet, CGeoData::I_CLASS_POLYGON), (std::vector<unsigned int>{4}));
    // Two points with one element each plus the two vertices of chain 4. A vertex of the dropped
    // chain would make it 5.
    EXPECT_EQ(clSet.uiGetNumElements(), 4u);
    // The report names the first object dropped: the second "$PT__" record.
    EXPECT_EQ(stError.iResult, CGeoData::I_RES_BAD_START);
    EXPECT_EQ(stError.iClass, CGeoData::I_CLASS_POINT);
    // Record 1 is "first" and record 2 "number zero". The point line ahead of "$SDATA" is not
    // counted.
    EXPECT_EQ(stError.uiRecord, 2u);
    // Four start records are bad, but the load counts as one failure.
    EXPECT_EQ(iFailures, 1);
}

// Counterpart to a damaged start record: the "x" in the time of the second vertex ends the whole
// load, so point 3 behind it is never reached.
TEST_F(ObjectSetFile, DamagedVertexStopsTheRead)
{
    const std::string strFile = strMake(
        "vertex.gmf", strHeader("Harrowdale GMF File") +
                          strLines({"$SDATA", strPoint("$PT___", ",1,str,\"\""), "$SPG__,2", strVertex(2, 50.1),
                                    "$TV___,1212310153x,50.1,8.5,0.00,2", "$TE___,2", strPoint("$PT___", ",3,str,\"\""),
                                    "$EDATA"}));
    CGeoObjectSet clSet(0, 0);
    CGeoObjectSet::SFileErrorInfo stError;
    int iFailures = 0;
    EXPECT_EQ(iLoad(strFile, CKeyword::I_FT_GMF, clSet, &stError, &iFailures), Guidance::I_LOAD_FAILED);
    EXPECT_EQ(iFailures, 1);
    EXPECT_EQ(stError.iResult, CGeoData::I_RES_BAD_ELEMENT);
    EXPECT_EQ(stError.iClass, CGeoData::I_CLASS_POLYGON);
    // Records are counted per class, so the chain is record 1 although a point precedes it. One
    // vertex had been read when the damaged one came.
    EXPECT_EQ(stError.uiRecord, 1u);
    EXPECT_EQ(stError.uiElements, 1u);
    // Everything before stays, the damaged object with what it read.
    EXPECT_EQ(auiIds(clSet), (std::vector<unsigned int>{1, 2}));
}

TEST_F(ObjectSetFile, FileCutInTheMiddleOfAnObject)
{
    const std::string strWhole =
        strHeader("Harrowdale GMF File") +
        strLines({"$SDATA", strPoint("$PT___", ",1,str,\"one\""), strPoint("$PT___", ",2,str,\"two\""), "$SPG__,3",
                  strVertex(3, 50.1), strVertex(3, 50.2), "$TE___,3", strPoint("$PT___", ",4,str,\"four\"")});
    // Cut inside the last point line: its half line is refused, the rest stays.
    const std::string strCutPoint = strMake("cutpoint.gmf", strWhole.substr(0, strWhole.size() - 12));
    {
        CGeoObjectSet clSet(0, 0);
        CGeoObjectSet::SFileErrorInfo stError;
        EXPECT_EQ(iLoad(strCutPoint, CKeyword::I_FT_GMF, clSet, &stError), Guidance::I_LOAD_SUCCESS);
        EXPECT_EQ(auiIds(clSet), (std::vector<unsigned int>{1, 2, 3}));
        // The 12 characters cut off are the method word, its comma, the quoted name and the line
        // end. The line stops after number 4, which makes it a bad start and not a failed load.
        EXPECT_EQ(stError.iResult, CGeoData::I_RES_BAD_START);
    }
    // Cut inside the chain: the points before it are all there.
    const size_t uiCut = strWhole.find("$TV___") + 30;
    // 30 characters into the first vertex line: 7 for the keyword and comma, 14 for day and time,
    // a comma, and 8 of the 10 characters of the latitude.
    const std::string strCutChain = strMake("cutchain.gmf", strWhole.substr(0, uiCut));
    {
        CGeoObjectSet clSet(0, 0);
        CGeoObjectSet::SFileErrorInfo stError;
        // The result is deliberately not checked; what matters is that points 1 and 2 survive.
        iLoad(strCutChain, CKeyword::I_FT_GMF, clSet, &stError);
        EXPECT_EQ(auiIds(clSet, CGeoData::I_CLASS_POINT), (std::vector<unsigned int>{1, 2}));
    }
    // And a file that stops anywhere never stops the program.
    for (size_t uiLength = 0; uiLength <= strWhole.size(); uiLength += 7) {
        CGeoObjectSet clSet(0, 0);
        CGeoObjectSet::SFileErrorInfo stError;
        iLoad(strMake("cut.gmf", strWhole.substr(0, uiLength)), CKeyword::I_FT_GMF, clSet, &stError);
        EXPECT_LE(clSet.uiGetObjCount(), 4u);
    }
}

TEST_F(ObjectSetFile, OpenBlockFindsInterleavedObjects)
{
    // An applied-records file grows while work goes on: no $EDATA, and the
    // lines of two records interleave.
    const std::string strBodyLines = strLines({"$SDATA", "$SPLR_,1", strVertex(1, 50.1), "$SPLR_,2", strVertex(2, 50.2),
                                               strVertex(1, 50.3), "$TE___,1", strVertex(2, 50.4), "$TE___,2"});
    const std::string strOpen = strMake("open.rcd", strHeader("Harrowdale RCD File") + strBodyLines);
    CGeoObjectSet clOpen(0, 0);
    CGeoObjectSet::SFileErrorInfo stError;
    ASSERT_EQ(iLoad(strOpen, CKeyword::I_FT_RCD, clOpen, &stError), Guidance::I_LOAD_SUCCESS);
    EXPECT_EQ(auiIds(clOpen), (std::vector<unsigned int>{1, 2}));
    // Two vertices for each record, although their lines alternate in the file.
    EXPECT_EQ(clOpen.uiGetNumElements(), 4u);
    EXPECT_FALSE(clOpen.bReadComplete());

    // Closed by $EDATA the block is read straight through: the first record
    // consumed the second one's start.
    const std::string strClosed =
        strMake("closed.rcd", strHeader("Harrowdale RCD File") + strBodyLines + strLines({"$EDATA"}));
    // A new set is needed, or the records of the first load would still be in it.
    CGeoObjectSet clClosed(0, 0);
    ASSERT_EQ(iLoad(strClosed, CKeyword::I_FT_RCD, clClosed, &stError), Guidance::I_LOAD_SUCCESS);
    EXPECT_EQ(auiIds(clClosed), (std::vector<unsigned int>{1}));
    EXPECT_TRUE(clClosed.bReadComplete());
}

// Points 1, 2 and 3 each follow over-long lines, so a leftover piece taken for a line of its own,
// or a swallowed neighbour, would change the list. The 600 characters stand before "$SDATA" to
// show that the block is still found.
TEST_F(ObjectSetFile, OverLongLinesCostOnlyThemselves)
{
    // 350 characters put the carriage return just past what one read takes.
    const std::string strFile =
        strMake("long.gmf", strHeader("Harrowdale GMF File") +
                                strLines({std::string(600, 'm'), "$SDATA", strPoint("$PT___", ",1,str,\"\""),
                                          "$PT___" + std::string(344, 'x'), strPoint("$PT___", ",2,str,\"\""),
                                          std::string(351, 'y'), std::string(1000, 'z'),
                                          strPoint("$PT___", ",3,str,\"\""), "$EDATA"}));
    CGeoObjectSet clSet(0, 0);
    CGeoObjectSet::SFileErrorInfo stError;
    ASSERT_EQ(iLoad(strFile, CKeyword::I_FT_GMF, clSet, &stError), Guidance::I_LOAD_SUCCESS);
    EXPECT_EQ(auiIds(clSet), (std::vector<unsigned int>{1, 2, 3}));
}

TEST_F(ObjectSetFile, BoundaryFileKinds)
{
    const std::string strFile = strMake(
        "field.bnd", strHeader("Harrowdale BND File") +
                         strLines({"$SDATA", "$SPGB_,1", strVertex(1, 50.1), "$TE___,1", "$SPG__,2", strVertex(2, 50.2),
                                   "$TE___,2", strPoint("$PTN__", ",3,nte,\"skipped\""),
                                   strPoint("$PT___", ",4,str,\"kept\""), "$EDATA"}));
    CGeoObjectSet clSet(0, 0);
    CGeoObjectSet::SFileErrorInfo stError;
    ASSERT_EQ(iLoad(strFile, CKeyword::I_FT_BND, clSet, &stError), Guidance::I_LOAD_SUCCESS);
    EXPECT_EQ(auiIds(clSet, CGeoData::I_CLASS_POLYGON_BND), (std::vector<unsigned int>{1}));
    EXPECT_EQ(auiIds(clSet, CGeoData::I_CLASS_POLYGON), (std::vector<unsigned int>{2}));
    EXPECT_EQ(auiIds(clSet, CGeoData::I_CLASS_POINT), (std::vector<unsigned int>{4}));
    // The total shows that the note was not stored under some other class either.
    EXPECT_EQ(clSet.uiGetObjCount(), 3u);
}

// A file without "$SDATA" loads successfully and stays empty, even though it contains a valid
// point line.
TEST_F(ObjectSetFile, NoDataBlockAndOldVersions)
{
    const std::string strNoBlock =
        strMake("noblock.gmf", strHeader("Harrowdale GMF File") + strLines({strPoint("$PT___", ",1,str,\"\"")}));
    CGeoObjectSet clSet(0, 0);
    CGeoObjectSet::SFileErrorInfo stError;
    EXPECT_EQ(iLoad(strNoBlock, CKeyword::I_FT_GMF, clSet, &stError), Guidance::I_LOAD_SUCCESS);
    EXPECT_EQ(clSet.uiGetObjCount(), 0u);
    EXPECT_EQ(clSet.iFixOldDate(5070), 5070);

    const std::string strOld =
        strMake("old.gmf", strHeader("Harrowdale GMF File", "1.3") + strLines({"$SDATA", "$EDATA"}));
    EXPECT_EQ(iLoad(strOld, CKeyword::I_FT_GMF, clSet, &stError), Guidance::I_LOAD_SUCCESS);
    // The set answers according to the file loaded last, so the order of load and query matters.
    // 5070 splits into year 5 and day 70: the year part 5000 stays and only the day is converted,
    // for 2005.
    EXPECT_EQ(clSet.iFixOldDate(5070), 5000 + CClock::iFixOldDayOfYear(70, 2005));
}

// While the mode is on, each added position goes to the file at once. The number is set first
// because the start record carries it. clFile is declared before the chain and so outlives the
// pointer the chain keeps.
TEST_F(ObjectSetFile, ImmediateWritingOfAppendedPositions)
{
    const std::string strFile = strPath("live.gmf");
    CGMFile clFile(strFile.c_str(), 0);
    ASSERT_EQ(clFile.iCreate(), 0);
    CTestChain cl;
    cl.vSetID(6);
    cl.vSetFileMode(CGeoDataSet::I_FILE_MODE_IMMEDIATE, &clFile);
    cl.vAddElement(clAt(TestKinds::E0, TestKinds::N0));
    cl.vAddElement(clAt(TestKinds::E0 + 1, TestKinds::N0));
    cl.vSetFileMode(0, nullptr); // keeps the file
    EXPECT_EQ(cl.pclFile, &clFile);
    cl.vAddElement(clAt(TestKinds::E0 + 2, TestKinds::N0));
    clFile.iClose();
    const std::string strText = strRead(strFile);
    EXPECT_EQ(strText.rfind("$SPG__,6\r\n$TV___,", 0), 0u) << strText;
    size_t uiLines = 0;
    // The step of 2 moves past the line end just found; without it the search would find the same
    // one forever.
    for (size_t uiAt = 0; (uiAt = strText.find("\r\n", uiAt)) != std::string::npos; uiAt += 2)
        ++uiLines;
    // The start record and two vertices. The third position was added after the mode was switched
    // off and stays in memory only.
    EXPECT_EQ(uiLines, 3u);
}
