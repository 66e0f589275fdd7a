/*
 * Checks polyline records both as text and as objects: the lines each write mode produces, what
 * the reader makes of intact and damaged bodies, and the length, area and summary figures worked
 * out from the points. vFill builds in memory the same record 12 that S_HEADER_12, S_POINT_1 and
 * S_POINT_2 spell out as text, so a change to one side needs the same change on the other. iRead
 * goes the opposite way: it puts a body behind a file header, moves to the record's start line and
 * lets the record parse from there. The UTM frame registered here and the time zone set in the
 * summary test apply to the whole process.
 */
#include "fielddata/PolylineRecord.h"

#include "AppliedFile.h"
#include "TextFile.h"
#include "UtmFrame.h"

#include "core/TimeStuff.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

::testing::Environment* const s_pclFrame = ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

using AppliedFile::clAt;

// The first field joins day and time: 11234 is day 234 of 2011 and 120000.50 is 12:00:00.5. The
// last field is the id of the owning record, which is how the reader tells the points of mixed
// records apart.
const char S_POINT_1[] = "$PL___,11234120000.50,50.1234567,8.5123456,312.25,12\r\n";
const char S_POINT_2[] = "$PL___,11234120001.50,50.1235567,8.5124456,312.75,12\r\n";

class PolylineRecordTest : public TestSupport::CFileTest {
protected:
    // Record 12 of width 18 m with rates 12.5 and 15, the two points of S_POINT_1 and S_POINT_2.
    static void vFill(CPolylineRecord& cl, int iPoints = 2)
    {
        // Id, width and rates go in before any point, because in live mode the first vAddElement
        // already writes the header with them.
        cl.vSetID(12);
        cl.fWidth = 18.0f;
        cl.fActualRate = 12.5f;
        cl.fTargetRate = 15.0f;
        CPosition clFirst = clAt(50.1234567, 8.5123456, 312.25f, 11234, 120000.5f);
        CPosition clSecond = clAt(50.1235567, 8.5124456, 312.75f, 11234, 120001.5f);
        cl.vAddElement(&clFirst);
        if (iPoints > 1)
            cl.vAddElement(&clSecond);
    }

    // Reads the first record of a file body (after the header lines).
    int iRead(const std::string& strBody, CPolylineRecord* pclRecord)
    {
        // The body starts after "$SDATA", so a case supplies only record lines, and may end in the
        // middle of a line.
        const std::string strName = strMake("r.rcd", std::string(AppliedFile::S_HEADER) + "$SDATA\r\n" + strBody);
        CGMFile clFile(strName.c_str(), 0);
        EXPECT_EQ(clFile.iOpen(CGMFile::Read), 0);
        char acLine[CDefine::I_MAXLENGTH + 1];
        // Only five characters are compared, so both "$SPLR_" and the uncorrected "$SPLRU" stop
        // the loop. A non-zero result from iGetString, as at the end of the file, stops it too.
        while (clFile.iGetString(acLine, CDefine::I_MAXLENGTH) == 0 && std::strncmp(acLine, "$SPLR", 5) != 0) {
        }
        // The loop has already consumed the header line, and iGetFromFile has to parse it itself,
        // so the file is put back by one line.
        clFile.vRewindLine();
        return pclRecord->iGetFromFile(&clFile);
    }
};

// The actual rate stands before the target rate, 12.50 and then 15.00. "str" and the underscore
// after "$SPLR" are what a record writes when eMethod and ucFormat are left at their defaults, as
// vFill leaves them.
const std::string S_HEADER_12 = "$SPLR_,12,str,18.00000,12.50,15.00,\"\"\r\n";

} // namespace

TEST_F(PolylineRecordTest, LinesAreByteExactInEveryWriteMode)
{
    const std::string strTwoPoints = S_HEADER_12 + S_POINT_1 + S_POINT_2;
    const std::string strClosed = strTwoPoints + "$EPLR_,12\r\n";

    // Live: header with the first point, a line per point, the end at close.
    {
        CAgFile clFile(strPath("live.rcd").c_str());
        ASSERT_EQ(clFile.iCreate(), 0);
        CPolylineRecord cl;
        cl.vSetWriteMode(CPolylineRecord::I_WRITE_LIVE, &clFile);
        vFill(cl, 1);
        // The file is read back while clFile is still open, so this holds only if the lines reach
        // the file with each vAddElement and not at close.
        EXPECT_EQ(strRead(strPath("live.rcd")), S_HEADER_12 + S_POINT_1);
        CPosition clSecond = clAt(50.1235567, 8.5124456, 312.75f, 11234, 120001.5f);
        cl.vAddElement(&clSecond);
        EXPECT_EQ(strRead(strPath("live.rcd")), strTwoPoints);
        cl.vClose();
        EXPECT_EQ(strRead(strPath("live.rcd")), strClosed);
        EXPECT_EQ(cl.iGetWriteResult(), 0);
    }
    // Whole record at close.
    {
        CAgFile clFile(strPath("close.rcd").c_str());
        ASSERT_EQ(clFile.iCreate(), 0);
        CPolylineRecord cl;
        cl.vSetWriteMode(CPolylineRecord::I_WRITE_CLOSE, &clFile);
        vFill(cl);
        // In this mode nothing may reach the file before vClose, not even the header.
        EXPECT_EQ(strRead(strPath("close.rcd")), "");
        cl.vClose();
        EXPECT_EQ(strRead(strPath("close.rcd")), strClosed);
    }
    // Written by hand: partial without its end line; uncorrected and marked.
    {
        CAgFile clFile(strPath("whole.rcd").c_str());
        ASSERT_EQ(clFile.iCreate(), 0);
        CPolylineRecord cl;
        vFill(cl);
        // The record is still open here, so its text stops after the last point, just as a live
        // record looks before vClose.
        EXPECT_EQ(cl.iWriteToFile(&clFile), 0);
        // Format 2 turns "$SPLR_" into "$SPLRU" and the mark method turns "str" into "mrk"; the
        // point and end lines stay the same.
        cl.ucFormat = 2;
        cl.eMethod = CGeoData::I_METHOD_MARK;
        // No write mode was set, so closing changes the state only and adds no text. The next
        // write therefore appends the second copy directly after the first, now with its end line.
        cl.vClose();
        EXPECT_EQ(cl.iWriteToFile(&clFile), 0);
        EXPECT_EQ(strRead(strPath("whole.rcd")),
                  strTwoPoints + "$SPLRU,12,mrk,18.00000,12.50,15.00,\"\"\r\n" + S_POINT_1 + S_POINT_2 + "$EPLR_,12\r\n");
    }
}

TEST_F(PolylineRecordTest, OnePointRecordHasNoAreaAndWritesOnlyLive)
{
    CAgFile clFile(strPath("one.rcd").c_str());
    ASSERT_EQ(clFile.iCreate(), 0);
    CPolylineRecord clWhole;
    vFill(clWhole, 1);
    // Area is width times length, and a single point has no length.
    EXPECT_EQ(clWhole.dGetArea(), 0.0);
    // A record written as a whole needs two points. With fewer, the call reports I_RES_NO_ELEMENT
    // and leaves the file untouched.
    EXPECT_EQ(clWhole.iWriteToFile(&clFile), CGeoData::I_RES_NO_ELEMENT);
    clWhole.vSetWriteMode(CPolylineRecord::I_WRITE_CLOSE, &clFile);
    // Closing succeeds even though there is too little to write: the state becomes closed and the
    // file remains empty. A closed state is thus no proof that the record was written.
    clWhole.vClose();
    EXPECT_EQ(clWhole.eState, CGeoData::I_DATA_CLOSED);
    EXPECT_EQ(strRead(strPath("one.rcd")), "");

    // Live mode writes the header with the first point, before it can know whether a second will
    // follow, so a one-point record does end up in the file, complete with its end line. The
    // expected text holds this record alone because the attempts above wrote nothing.
    CPolylineRecord clLive;
    clLive.vSetWriteMode(CPolylineRecord::I_WRITE_LIVE, &clFile);
    vFill(clLive, 1);
    clLive.vClose();
    EXPECT_EQ(strRead(strPath("one.rcd")), S_HEADER_12 + S_POINT_1 + "$EPLR_,12\r\n");
}

TEST_F(PolylineRecordTest, ReadsARecordAndWritesItBackTheSameWay)
{
    CPolylineRecord cl;
    // The numbers are given in short form, "12.5,0,0", and come back below as
    // "12.50000,0.00,0.00": the reader takes any number of decimals while the writer has fixed
    // ones.
    ASSERT_EQ(iRead("$SPLRU,7,mrk,12.5,0,0,\"\"\r\n"
                    "$PL___,11234120000.50,50.1234567,8.5123456,312.25,7\r\n"
                    "$PL___,11234120001.50,50.1235567,8.5124456,312.75,7\r\n"
                    "$EPLR_,7\r\n",
                    &cl),
              0);
    EXPECT_EQ(cl.uiID, 7u);
    EXPECT_EQ(cl.eMethod, CGeoData::I_METHOD_MARK);
    EXPECT_EQ(cl.ucFormat, 2);
    EXPECT_EQ(cl.uiCount, 2u);
    EXPECT_EQ(cl.eState, CGeoData::I_DATA_CLOSED);
    EXPECT_FLOAT_EQ(cl.fWidth, 12.5f);
    const CPosition& a = cl.pstHead->clPosition;
    const CPosition& b = cl.pstTail->clPosition;
    // The file holds no length, so the reader has to build it from the points. It is the plane
    // distance between eastings and northings, hence the need for a UTM frame, and is narrowed to
    // float like fLength.
    EXPECT_FLOAT_EQ(cl.fLength, static_cast<float>(std::hypot(b.dEasting - a.dEasting, b.dNorthing - a.dNorthing)));

    CAgFile clFile(strPath("back.rcd").c_str());
    ASSERT_EQ(clFile.iCreate(), 0);
    EXPECT_EQ(cl.iWriteToFile(&clFile), 0);
    EXPECT_EQ(strRead(strPath("back.rcd")), "$SPLRU,7,mrk,12.50000,0.00,0.00,\"\"\r\n"
                                            "$PL___,11234120000.50,50.1234567,8.5123456,312.25,7\r\n"
                                            "$PL___,11234120001.50,50.1235567,8.5124456,312.75,7\r\n"
                                            "$EPLR_,7\r\n");
}

TEST_F(PolylineRecordTest, LinesOfOtherRecordsArePassedOver)
{
    CPolylineRecord cl;
    // Record 8 puts a point and an end line among those of record 7. Both must be skipped by id;
    // taking the end line as its own would close record 7 after one point.
    ASSERT_EQ(iRead("$SPLR_,7,str,12.5,1,0,\"\"\r\n"
                    "$PL___,11234120000.50,50.1234567,8.5123456,312.25,7\r\n"
                    "$PL___,11234120000.50,50.2234567,8.5123456,312.25,8\r\n"
                    "$EPLR_,8\r\n"
                    "$PL___,11234120001.50,50.1235567,8.5124456,312.75,7\r\n"
                    "$EPLR_,7\r\n",
                    &cl),
              0);
    EXPECT_EQ(cl.uiCount, 2u);
    EXPECT_EQ(cl.eState, CGeoData::I_DATA_CLOSED);
    // The count alone could hide a mix-up, so the latitude shows that the tail is the record's own
    // second point and not the 50.2234567 of record 8.
    EXPECT_NEAR(cl.pstTail->clPosition.dGetLatitude(), 50.1235567, 1e-9);
}

// What a power cut, a damaged line or a reused id leaves behind costs only the damaged line.
TEST_F(PolylineRecordTest, RecoversFromDamagedAndMissingLines)
{
    const std::string strHeader = "$SPLR_,7,str,12.5,1,0,\"\"\r\n";
    const std::string strP1 = "$PL___,11234120000.50,50.1234567,8.5123456,312.25,7\r\n";
    const std::string strP2 = "$PL___,11234120001.50,50.1235567,8.5124456,312.75,7\r\n";
    struct SCase {
        const char* pcName;
        std::string strBody;
        int iResult;
        unsigned int uiPoints;
        CGeoData::EState eState;
    };
    // Three outcomes are told apart. A line that can't be used is skipped and reading goes on, so
    // strP2 still counts: two points. An end line, or the same id's header again, stops reading,
    // so strP2 is lost: one point, closed after an end line and partial after a header. A start
    // without any usable point is refused and leaves the state at none. "07" ends record 7, and so
    // does the letter "X", while an end line with an empty id is passed over. A point without a
    // location does not count here.
    const SCase astCases[] = {
        {"no end line", strHeader + strP1 + strP2, 0, 2, CGeoData::I_DATA_PARTIAL},
        {"damaged complete point line", strHeader + strP1 + "$PL___,1123412,7\r\n" + strP2 + "$EPLR_,7\r\n", 0, 2,
         CGeoData::I_DATA_CLOSED},
        {"point line cut at the end", strHeader + strP1 + strP2 + "$PL___,11234120002.50,50.12", 0, 2,
         CGeoData::I_DATA_PARTIAL},
        {"id of a point line 0", strHeader + strP1 + "$PL___,11234120001.50,50.1235567,8.5124456,312.75,0\r\n", 0, 1,
         CGeoData::I_DATA_PARTIAL},
        {"time-only point line", strHeader + strP1 + "$PL___,11234120001.50,,,,7\r\n" + strP2, 0, 2,
         CGeoData::I_DATA_PARTIAL},
        {"end line id a letter", strHeader + strP1 + "$EPLR_,X\r\n" + strP2, 0, 1, CGeoData::I_DATA_CLOSED},
        {"end line id 07", strHeader + strP1 + "$EPLR_,07\r\n" + strP2, 0, 1, CGeoData::I_DATA_CLOSED},
        {"end line without id", strHeader + strP1 + "$EPLR_,\r\n" + strP2, 0, 2, CGeoData::I_DATA_PARTIAL},
        {"over-long line", strHeader + strP1 + std::string(500, 'x') + "\r\n" + strP2, 0, 2,
         CGeoData::I_DATA_PARTIAL},
        {"the id's header again", strHeader + strP1 + strHeader + strP2, 0, 1, CGeoData::I_DATA_PARTIAL},
        {"no point", strHeader + "$EPLR_,7\r\n", CGeoData::I_RES_BAD_START, 0, CGeoData::I_DATA_NONE},
    };
    for (const SCase& st : astCases) {
        // A new record for each case, so that points or state of one case can't leak into the
        // next.
        CPolylineRecord cl;
        EXPECT_EQ(iRead(st.strBody, &cl), st.iResult) << st.pcName;
        EXPECT_EQ(cl.uiCount, st.uiPoints) << st.pcName;
        EXPECT_EQ(cl.eState, st.eState) << st.pcName;
    }
}

TEST_F(PolylineRecordTest, RefusesHeadersThatAreDamagedOrCutShort)
{
    const std::string strPoint = "$PL___,11234120000.50,50.1234567,8.5123456,312.25,7\r\n";
    // The rows cover id 0, a missing comma, an unknown method, a header cut at various places, a
    // width that is not a number, negative or far too large, an infinite rate, and an id that does
    // not fit into 32 bits. Even a lost closing quote counts as cut short.
    const char* apcHeaders[] = {
        "$SPLR_,0,str,12.5,1,0,\"\"",        "$SPLR_,7str,12.5,1,0,\"\"",     "$SPLR_,7,xyz,12.5,1,0,\"\"",
        "$SPLR_,7,str,12.5,1,0,\"",          "$SPLR_,7,str,12.5,1,0,",        "$SPLR_,7,str,12.5,1",
        "$SPLR_,7,str,12.5",                 "$SPLR_,7,str,",                 "$SPLR_,7",
        "$SPLR_,7,str,nan,1,0,\"\"",         "$SPLR_,7,str,-3,1,0,\"\"",      "$SPLR_,7,str,1e9,1,0,\"\"",
        "$SPLR_,7,str,12.5,inf,0,\"\"",      "$SPLR_,99999999999,str,1,1,0,\"\"",
    };
    for (const char* pcHeader : apcHeaders) {
        CPolylineRecord cl;
        // A good point of record 7 follows each header. A record without points gives the same
        // I_RES_BAD_START, so without that point the rows with id 7 would not show that the header
        // is to blame.
        EXPECT_EQ(iRead(std::string(pcHeader) + "\r\n" + strPoint, &cl), CGeoData::I_RES_BAD_START) << pcHeader;
    }
}

// The hazard point keeps its mark through a rewrite; the "H" name is read only.
TEST_F(PolylineRecordTest, HazardPointIsWrittenBackAndHMarkIsReadOnly)
{
    CPolylineRecord cl;
    ASSERT_EQ(iRead("$SPLR_,7,str,12.5,1,0,\"H\"\r\n"
                    "$PL__H,11234120000.50,50.1234567,8.5123456,312.25,7\r\n"
                    "$PL___,11234120001.50,50.1235567,8.5124456,312.75,7\r\n",
                    &cl),
              0);
    EXPECT_TRUE(cl.bHMark);
    // Flag 0x80 stands for the "H" in "$PL__H" and belongs to the single point; bHMark comes from
    // the name in the header and belongs to the record.
    EXPECT_TRUE(cl.pstHead->clPosition.bTestFlag(0x80));
    EXPECT_FALSE(cl.pstTail->clPosition.bTestFlag(0x80));
    CAgFile clFile(strPath("h.rcd").c_str());
    ASSERT_EQ(clFile.iCreate(), 0);
    EXPECT_EQ(cl.iWriteToFile(&clFile), 0);
    // The name comes back empty while the point keeps its "H". There is no end line because the
    // input had none and the record is still partial.
    EXPECT_EQ(strRead(strPath("h.rcd")), "$SPLR_,7,str,12.50000,1.00,0.00,\"\"\r\n"
                                         "$PL__H,11234120000.50,50.1234567,8.5123456,312.25,7\r\n"
                                         "$PL___,11234120001.50,50.1235567,8.5124456,312.75,7\r\n");
}

TEST_F(PolylineRecordTest, LengthIsASinglePrecisionRunningSum)
{
    CPolylineRecord cl;
    // 20001 points make 20000 steps of 0.1 m along the easting, 2000 m in exact arithmetic.
    for (int i = 0; i <= 20000; ++i) {
        CPosition clPoint = AppliedFile::clGrid(500000.0 + i * 0.1, 5500000.0);
        cl.vAddElement(&clPoint);
    }
    // Each step adds its own float rounding; the sum wanders from 2000 m.
    EXPECT_NE(cl.fLength, 2000.0f);
    EXPECT_NEAR(cl.fLength, 2000.0f, 0.5f);
    // Repeats the sum in the same order and precision, narrowing each step to float before adding
    // it. The comparison is exact, so summing in double or in another order would fail here.
    float fSum = 0.0f;
    for (const CPolylineRecord::SListElement* pst = cl.pstHead; pst->pstNext != nullptr; pst = pst->pstNext)
        fSum += static_cast<float>(std::hypot(pst->pstNext->clPosition.dEasting - pst->clPosition.dEasting,
                                              pst->pstNext->clPosition.dNorthing - pst->clPosition.dNorthing));
    EXPECT_EQ(cl.fLength, fSum);
}

TEST_F(PolylineRecordTest, IteratorWalksBothWays)
{
    CPolylineRecord clEmpty;
    EXPECT_TRUE(clEmpty.begin() == clEmpty.end());

    CPolylineRecord cl;
    vFill(cl);
    CPolylineRecord::iterator it = cl.end();
    --it;
    // Addresses are compared: the iterator hands out the stored position itself, not a copy.
    EXPECT_EQ(&*it, &cl.pstTail->clPosition);
    --it;
    EXPECT_EQ(it, cl.begin());
    // Stepping before the first element must not lose the list, since the next increment has to
    // come back to the first.
    --it; // before the first
    ++it;
    EXPECT_EQ(it, cl.begin());
    int iSteps = 0;
    for (CPolylineRecord::iterator itWalk = cl.begin(); itWalk != cl.end(); ++itWalk)
        ++iSteps;
    EXPECT_EQ(iSteps, 2);
}

TEST_F(PolylineRecordTest, CopyHasThePointsCountLengthAndState)
{
    CPolylineRecord cl;
    vFill(cl);
    cl.vClose();
    const CPolylineRecord clCopy(cl);
    EXPECT_TRUE(AppliedFile::bSameRecord(cl, clCopy));
    EXPECT_EQ(clCopy.fLength, cl.fLength);
    EXPECT_EQ(clCopy.pclFile, nullptr);
    // Different heads show that the copy has list elements of its own instead of sharing those of
    // the original.
    EXPECT_NE(clCopy.pstHead, cl.pstHead);
}

// TZ is set to UTC because the expected times are built with timegm, and a local zone would shift
// any that are converted through local time.
TEST(PolylineRecordSummary, SummaryOfAFixtureAndOfAnEmptySet)
{
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    CRecordObjectSet clEmpty(0, 0);
    const CPolylineRecord::SAppliedSummary stNone = CPolylineRecord::stGetAppliedSummary(&clEmpty);
    EXPECT_FALSE(stNone.bAnyRecorded);
    EXPECT_FALSE(stNone.bTimesValid);
    EXPECT_FALSE(stNone.bHavePosition);
    EXPECT_EQ(stNone.dTotalArea, 0.0);
    EXPECT_EQ(stNone.dMaxWidth, 0.0);
    // With no points the first time lies after the last, 2147483647 against 0, so bTimesValid has
    // to be checked before either is used.
    EXPECT_EQ(stNone.tvFirst.tv_sec, 2147483647);
    EXPECT_EQ(stNone.tvFirst.tv_usec, 2147483647);
    EXPECT_EQ(stNone.tvLast.tv_sec, 0);
    EXPECT_EQ(stNone.iDuration, 0);

    // Record 1: 10 points 1 m apart from 12:00:00, 10 m wide; record 2: 5 points from 13:00:00, 12 m
    // wide; a record without points counts its width only.
    CRecordObjectSet clSet(0, 0);
    clSet.vAddElement(AppliedFile::pclRecord(1, 10.0f, 1.0f, 10, 500000.0, 5540000.0));
    CPolylineRecord* pclSecond = new CPolylineRecord;
    pclSecond->uiID = 2;
    pclSecond->fWidth = 12.0f;
    for (int i = 0; i < 5; ++i) {
        // Adding i to 130000 works as seconds only because i stays below 60; the value is hours,
        // minutes and seconds written as one number.
        CPosition cl = AppliedFile::clGrid(500000.0, 5540100.0 + i, 11234, 130000.0f + static_cast<float>(i));
        pclSecond->vAddElement(&cl);
    }
    clSet.vAddElement(pclSecond);
    clSet.vAddElement(AppliedFile::pclRecord(3, 30.0f, 1.0f, 0, 0.0, 0.0));

    const CPolylineRecord::SAppliedSummary st = CPolylineRecord::stGetAppliedSummary(&clSet);
    std::tm stNoon = {};
    // tm_year counts from 1900 and tm_mon from 0.
    stNoon.tm_year = 2011 - 1900;
    stNoon.tm_mon = 7; // August 22nd is day 234 of 2011
    stNoon.tm_mday = 22;
    stNoon.tm_hour = 12;
    const time_t tNoon = ::timegm(&stNoon);
    EXPECT_TRUE(st.bAnyRecorded);
    EXPECT_TRUE(st.bTimesValid);
    // n points make n - 1 steps of 1 m: 10 m times 9 m plus 12 m times 4 m is 138 square metres.
    EXPECT_DOUBLE_EQ(st.dTotalArea, 10.0 * 9.0 + 12.0 * 4.0);
    EXPECT_EQ(st.dMaxWidth, 30.0);
    EXPECT_EQ(st.tvFirst.tv_sec, tNoon);
    EXPECT_EQ(st.tvLast.tv_sec, tNoon + 3600 + 4);
    // Duration adds the time within each record, 9 s and 4 s. The hour between the two records is
    // left out, though it does lie between tvFirst and tvLast.
    EXPECT_EQ(st.iDuration, 9 + 4);
    EXPECT_TRUE(st.bHavePosition);
    // The position reported is the first point of the first record in the set.
    const CPolylineRecord* pclFirst = AppliedFile::vpRecords(clSet)[0];
    EXPECT_DOUBLE_EQ(st.dLatitude, pclFirst->pstHead->clPosition.dGetLatitude());
    EXPECT_DOUBLE_EQ(st.dLongitude, pclFirst->pstHead->clPosition.dGetLongitude());

    // The variables start with values other than those expected, so the checks on them pass only
    // if the call fills them in.
    bool bAny = false, bTimes = false;
    double dArea = 0.0, dWidth = 0.0;
    timeval tvFirst = {}, tvLast = {};
    int iDuration = 0;
    CPolylineRecord::vGetAppliedSummary(&clSet, &bAny, &dArea, &dWidth, &bTimes, &tvFirst, &tvLast, &iDuration);
    EXPECT_TRUE(bAny);
    EXPECT_EQ(iDuration, 13);
    EXPECT_EQ(tvLast.tv_sec, st.tvLast.tv_sec);
}

TEST(PolylineRecordInfo, DescriptionLeavesTheSetCursorJustPastTheRecord)
{
    CRecordObjectSet clSet(0, 0);
    CPolylineRecord* pclFirst = AppliedFile::pclRecord(1, 10.0f, 1.0f, 3, 500000.0, 5540000.0);
    CPolylineRecord* pclSecond = AppliedFile::pclRecord(2, 10.0f, 1.0f, 3, 500000.0, 5540100.0);
    clSet.vAddElement(pclFirst);
    clSet.vAddElement(pclSecond);
    char acText[400];
    // Given a set, the description moves that set's cursor, so calling it inside a loop over the
    // same set changes where the loop continues.
    pclFirst->vGetInfoText(acText, sizeof acText, nullptr, &clSet);
    EXPECT_EQ(clSet.pclGetNextObject(0), pclSecond);
    // Without a set the description still terminates within its buffer.
    char acSmall[4] = {'x', 'x', 'x', 'x'};
    pclSecond->vGetInfoText(acSmall, sizeof acSmall, nullptr, nullptr);
    EXPECT_EQ(acSmall[3], '\0');
}
