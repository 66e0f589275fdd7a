/*
 * Writes three kinds of polyline object, plain, interval and handgun, compares the text byte for
 * byte and reads it back. The kinds differ in their start and end lines but share the "$PL" vertex
 * line, whose last field is the number of the object it belongs to. Text goes through two helpers:
 * strWritten writes an object to a new file and returns the content, and iRead finds a start line
 * in a given body and calls the object's own reader. Other tests set up objects by calls alone,
 * where the order of the calls decides what counts as start and what as end.
 */
#include "fielddata/Polyline.h"

#include "AppliedFile.h"
#include "TextFile.h"
#include "UtmFrame.h"

#include "fielddata/PolylineHandgun.h"
#include "fielddata/PolylineInterval.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

::testing::Environment* const s_pclFrame = ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

using AppliedFile::clAt;

const std::string S_V1 = "$PL___,11234120000.50,50.1234567,8.5123456,312.25,3\r\n";
// The "H" in "$PL__H" is the text form of flag 0x80, which clHazard sets on a position.
const std::string S_V2 = "$PL__H,11234120001.50,50.1235567,8.5124456,312.75,3\r\n";

class PolylineTest : public TestSupport::CFileTest {
protected:
    // Reads the first object whose start keyword begins with pcStart from a file body.
    template <typename TKind>
    int iRead(const std::string& strBody, TKind* pclObject, const char* pcStart)
    {
        const std::string strName = strMake("o.gmf", std::string(AppliedFile::S_HEADER) + "$SDATA\r\n" + strBody);
        CAgFile clFile(strName.c_str());
        EXPECT_EQ(clFile.iOpen(CAgFile::Read), 0);
        char acLine[CDefine::I_MAXLENGTH + 1];
        // The first five characters decide, so "$SPL_" finds "$SPL__" and "$SPL_U" but not
        // "$SPLI_". pcStart has to supply all five, or nothing would match.
        while (clFile.iGetString(acLine, CDefine::I_MAXLENGTH) == 0 && std::strncmp(acLine, pcStart, 5) != 0) {
        }
        // The reader expects to parse the start line itself, so the line just consumed is given
        // back.
        clFile.vRewindLine();
        return pclObject->iGetFromFile(&clFile);
    }

    std::string strWritten(CGeoData& clObject)
    {
        const std::string strName = strPath("w.gmf");
        // A test calls this several times with the same name, and each result must hold one write
        // only. The first time there is no file to remove, so the result of the call is ignored.
        std::remove(strName.c_str());
        CAgFile clFile(strName.c_str());
        EXPECT_EQ(clFile.iCreate(), 0);
        m_iWrite = clObject.iWriteToFile(&clFile);
        // Closed before reading, so that nothing is left in a buffer and missing from the returned
        // text.
        clFile.iClose();
        return strRead(strName);
    }

    // Result code of the latest strWritten call, kept here because that method returns the text;
    // the next call overwrites it.
    int m_iWrite = 0;
};

// Works on a copy, so the caller's position stays without the flag.
CPosition clHazard(CPosition cl)
{
    cl.vSetFlag(0x80);
    return cl;
}

} // namespace

TEST_F(PolylineTest, RecordsAreByteExactAndReadBack)
{
    CPolyline cl;
    cl.vSetID(3);
    cl.vSetAttribute("North edge");
    CPosition clFirst = clAt(50.1234567, 8.5123456, 312.25f, 11234, 120000.5f);
    cl.vAddElement(&clFirst);
    // One vertex is too few to write: the file stays empty and the result is I_RES_NO_ELEMENT.
    EXPECT_EQ(strWritten(cl), "");
    EXPECT_EQ(m_iWrite, CGeoData::I_RES_NO_ELEMENT);
    CPosition clSecond = clHazard(clAt(50.1235567, 8.5124456, 312.75f, 11234, 120001.5f));
    cl.vAddElement(&clSecond);
    const std::string strStart = "$SPL__,3,str,\"North edge\"\r\n";
    // Still open, so the text has no end line; vClose below adds "$EPL__,3" and nothing else.
    EXPECT_EQ(strWritten(cl), strStart + S_V1 + S_V2);
    cl.vClose();
    const std::string strClosed = strStart + S_V1 + S_V2 + "$EPL__,3\r\n";
    EXPECT_EQ(strWritten(cl), strClosed);
    EXPECT_EQ(m_iWrite, 0);

    CPolyline clBack;
    ASSERT_EQ(iRead(strClosed, &clBack, "$SPL_"), 0);
    EXPECT_EQ(clBack.eState, CGeoData::I_DATA_CLOSED);
    EXPECT_TRUE(clBack == cl);
    EXPECT_TRUE(clBack.pstLast->clPosition.bTestFlag(0x80));
    // A second pass through the writer must give the same bytes, which also covers what the
    // comparison with cl might leave out.
    EXPECT_EQ(strWritten(clBack), strClosed);

    // Uncorrected, marked and without a name.
    CPolyline clPlain;
    clPlain.vSetID(4);
    clPlain.ucFormat = 2;
    clPlain.eMethod = CGeoData::I_METHOD_MARK;
    clPlain.vAddElement(&clFirst);
    // The same position twice is enough to reach two vertices: repeats are neither merged nor
    // refused.
    clPlain.vAddElement(&clFirst);
    // 17 is the length of the whole start line including its line end.
    EXPECT_EQ(strWritten(clPlain).substr(0, 17), "$SPL_U,4,mrk,\"\"\r\n");
    CPolyline clPlainBack;
    // One vertex is enough for reading, although writing needs two.
    ASSERT_EQ(iRead("$SPL_U,4,mrk,\"\"\r\n$PL___,11234120000.50,50.1234567,8.5123456,312.25,4\r\n", &clPlainBack,
                    "$SPL_"),
              0);
    EXPECT_EQ(clPlainBack.ucFormat, 2);
    EXPECT_EQ(clPlainBack.eMethod, CGeoData::I_METHOD_MARK);
    // An empty name is kept as a null pointer, not as an empty string, so code that uses
    // pcAttribute has to allow for null.
    EXPECT_EQ(clPlainBack.pcAttribute, nullptr);
}

// A vertex without a location is written in the time-only form and reads back.
TEST_F(PolylineTest, TimeOnlyVertexReadsBack)
{
    CPolyline cl;
    cl.vSetID(9);
    // Only day and time are set. Without a location BIT_HAVE_DATA stays clear, and the vertex is
    // written with three empty fields between the time and the number.
    CPosition clTimeOnly;
    clTimeOnly.iYYDDD = 11234;
    clTimeOnly.vSetTimeHMS(120005.25f);
    CPosition clLocated = clAt(50.1234567, 8.5123456, 312.25f, 11234, 120006.0f);
    cl.vAddElement(&clTimeOnly);
    cl.vAddElement(&clLocated);
    cl.vClose();
    const std::string strLines = strWritten(cl);
    EXPECT_EQ(strLines, "$SPL__,9,str,\"\"\r\n$PL___,11234120005.25,,,,9\r\n"
                        "$PL___,11234120006.00,50.1234567,8.5123456,312.25,9\r\n$EPL__,9\r\n");
    CPolyline clBack;
    ASSERT_EQ(iRead(strLines, &clBack, "$SPL_"), 0);
    // Both vertices count for a plain polyline, whereas a polyline record skips a point line that
    // has only a time.
    ASSERT_EQ(clBack.uiCount, 2u);
    const CPosition& clFirst = clBack.pstFirst->clPosition;
    EXPECT_FALSE(clFirst.bTestFlag(CPosition::BIT_HAVE_DATA));
    EXPECT_EQ(clFirst.iYYDDD, 11234);
    EXPECT_FLOAT_EQ(clFirst.fMsToHMS(), 120005.25f);
    EXPECT_TRUE(clBack.pstLast->clPosition == clLocated);
    EXPECT_EQ(strWritten(clBack), strLines);
}

TEST_F(PolylineTest, ReadingRecoversAndRefuses)
{
    const std::string strStart = "$SPL__,3,str,\"x\"\r\n";
    struct SCase {
        const char* pcName;
        std::string strBody;
        int iResult;
        unsigned int uiVertices;
        CGeoData::EState eState;
    };
    // Lines that carry number 4, and a vertex line that can't be parsed, are skipped, and S_V2
    // after them still counts. "03" is compared as a number and therefore does end polyline 3,
    // which leaves S_V2 unread. Without an end line the state is partial. A start line with number
    // 0, a missing comma or an unknown method is refused, as is a start with no vertex, and the
    // object then stays empty with state none.
    const SCase astCases[] = {
        {"no end record", strStart + S_V1 + S_V2, 0, 2, CGeoData::I_DATA_PARTIAL},
        {"another polyline's end between", strStart + S_V1 + "$EPL__,4\r\n" + S_V2 + "$EPL__,3\r\n", 0, 2,
         CGeoData::I_DATA_CLOSED},
        {"another polyline's vertex between", strStart + S_V1 + "$PL___,11234120000.50,50.1,8.5,1.00,4\r\n" + S_V2, 0,
         2, CGeoData::I_DATA_PARTIAL},
        {"damaged vertex line", strStart + S_V1 + "$PL___,broken,3\r\n" + S_V2 + "$EPL__,3\r\n", 0, 2,
         CGeoData::I_DATA_CLOSED},
        {"end number 03", strStart + S_V1 + "$EPL__,03\r\n" + S_V2, 0, 1, CGeoData::I_DATA_CLOSED},
        {"no vertex", strStart + "$EPL__,3\r\n", CGeoData::I_RES_BAD_START, 0, CGeoData::I_DATA_NONE},
        {"number 0", "$SPL__,0,str,\"x\"\r\n" + S_V1, CGeoData::I_RES_BAD_START, 0, CGeoData::I_DATA_NONE},
        {"no comma after the number", "$SPL__,3str,\"x\"\r\n" + S_V1, CGeoData::I_RES_BAD_START, 0,
         CGeoData::I_DATA_NONE},
        {"method not mrk or str", "$SPL__,3,abc,\"x\"\r\n" + S_V1, CGeoData::I_RES_BAD_START, 0, CGeoData::I_DATA_NONE},
    };
    for (const SCase& st : astCases) {
        CPolyline cl;
        EXPECT_EQ(iRead(st.strBody, &cl, "$SPL_"), st.iResult) << st.pcName;
        EXPECT_EQ(cl.uiCount, st.uiVertices) << st.pcName;
        EXPECT_EQ(cl.eState, st.eState) << st.pcName;
    }
    // A name longer than a polyline keeps loses its end.
    CPolyline clLong;
    ASSERT_EQ(iRead("$SPL__,3,str,\"" + std::string(200, 'n') + "\"\r\n" + S_V1, &clLong, "$SPL_"), 0);
    // 73 of the 200 characters are dropped, yet the read still succeeds.
    EXPECT_EQ(std::strlen(clLong.pcAttribute), 127u);
}

TEST_F(PolylineTest, SamePositionsInReverseOrderAreIdentical)
{
    CPolyline clA, clB, clC;
    // clA runs through (500000, 5540000), (500001, 5540002) and (500002, 5540004), and clB through
    // the same three from the far end. clC has the eastings of clA but a constant northing, so it
    // shares only the first point.
    for (int i = 0; i < 3; ++i) {
        CPosition cl = AppliedFile::clGrid(500000.0 + i, 5540000.0 + 2 * i);
        clA.vAddElement(&cl);
        CPosition clBack = AppliedFile::clGrid(500002.0 - i, 5540004.0 - 2 * i);
        clB.vAddElement(&clBack);
        CPosition clOther = AppliedFile::clGrid(500000.0 + i, 5540000.0);
        clC.vAddElement(&clOther);
    }
    EXPECT_TRUE(clA.bIsIdentical(clB));
    EXPECT_TRUE(clB.bIsIdentical(clA));
    EXPECT_TRUE(clA.bIsNotIdentical(clC));
    CGeoObjectSet clSet(0, 0);
    clSet.vAddElement(new CPolyline(&clA, 1));
    // The set holds a copy of clA, and clB is found in it although its order is reversed:
    // membership goes by positions, not by object.
    EXPECT_TRUE(clSet.bIsAnIdenticalMember(&clB));
    EXPECT_FALSE(clSet.bIsAnIdenticalMember(&clC));
}

TEST_F(PolylineTest, IntervalCountersRecordsAndTimeOnlyPositions)
{
    // Start and end lines carry running counters for volume, area and distance, in that order,
    // with four, two and one decimals.
    const std::string strBody = "$SPLI_,2,mrk,10.0000,5.00,100.0,\"SESSION\"\r\n"
                                "$PL___,11234120000.00,50.0000000,8.5000000,1.00,2\r\n"
                                "$PL___,11234121000.00,50.0010000,8.5000000,1.00,2\r\n"
                                "$EPLI_,2,25.5000,305.00,400.0\r\n";
    CPolylineInterval cl;
    ASSERT_EQ(iRead(strBody, &cl, "$SPLI"), 0);
    EXPECT_EQ(cl.iGetType(), CPolylineInterval::I_TYPE_SESSION);
    EXPECT_EQ(cl.eState, CGeoData::I_DATA_CLOSED);
    // Each quantity is the end counter less the start counter: 25.5 - 10 = 15.5 liters, 305 - 5 =
    // 300 square meters and 400 - 100 = 300 meters.
    EXPECT_DOUBLE_EQ(cl.dGetVolume("liters"), 15.5);
    EXPECT_DOUBLE_EQ(cl.dGetArea("sq meters"), 300.0);
    EXPECT_DOUBLE_EQ(cl.dGetDistance("meters"), 300.0);
    EXPECT_NEAR(cl.dGetDistance("kilometers"), 0.3, 1e-12);
    EXPECT_EQ(strWritten(cl), strBody);

    // Without its end record: partial, every quantity 0.
    CPolylineInterval clOpen;
    ASSERT_EQ(iRead(strBody.substr(0, strBody.find("$EPLI_")), &clOpen, "$SPLI"), 0);
    EXPECT_EQ(clOpen.eState, CGeoData::I_DATA_PARTIAL);
    EXPECT_EQ(clOpen.dGetVolume("liters"), 0.0);
    EXPECT_EQ(clOpen.dGetArea("sq meters"), 0.0);
    // An end record cut short (a later append may have ended its line) is no
    // end: the interval stays partial without quantities, and is written
    // back so, never with an end state of unknown values.
    const size_t uiEnd = strBody.find("$EPLI_");
    // The writer puts one digit after the point of the last counter, so a last field without that
    // digit shows that the line was cut. Taking "40" as complete would give a distance of 40 - 100
    // = -60.
    for (const char* pcCut : {"$EPLI_,2,25.5000,", "$EPLI_,2,25.5000,305.00,40", "$EPLI_,2,25.5000,305.00,400."}) {
        CPolylineInterval clCut;
        ASSERT_EQ(iRead(strBody.substr(0, uiEnd) + pcCut + "\r\n", &clCut, "$SPLI"), 0) << pcCut;
        EXPECT_EQ(clCut.eState, CGeoData::I_DATA_PARTIAL) << pcCut;
        EXPECT_FALSE(clCut.bEndSet) << pcCut;
        EXPECT_EQ(clCut.dGetDistance("meters"), 0.0) << pcCut;
        // Written back up to the last vertex only; the cut end line is dropped, not completed.
        EXPECT_EQ(strWritten(clCut), strBody.substr(0, uiEnd)) << pcCut;
    }

    // Time-only vertices: no GPS, no positions handed out, but written back whole.
    const std::string strNoGps = "$SPLI_,3,mrk,0.0000,0.00,0.0,\"NO GPS\"\r\n$PL___,11234120000.00,,,,3\r\n"
                                 "$PL___,11234120500.00,,,,3\r\n$EPLI_,3,1.0000,2.00,3.0\r\n";
    CPolylineInterval clNoGps;
    ASSERT_EQ(iRead(strNoGps, &clNoGps, "$SPLI"), 0);
    EXPECT_TRUE(clNoGps.bNoGps);
    // uiGetCount leaves out vertices without a location and uiGetCountToWrite includes them. A
    // writer that went by the first would lose both lines of this interval.
    EXPECT_EQ(clNoGps.uiGetCount(), 0u);
    EXPECT_EQ(clNoGps.uiGetCountToWrite(), 2u);
    CPosition* pclPosition = nullptr;
    EXPECT_EQ(clNoGps.uiGetNextPosition(&pclPosition), 0u);
    double dE = 0.0, dN = 0.0;
    EXPECT_EQ(clNoGps.uiGetNextPosToDraw(dE, dN), 0u);
    EXPECT_EQ(strWritten(clNoGps), strNoGps);

    // The type must be one the reader knows: an empty, unknown or missing one is refused, just
    // like number 0 or an unknown method.
    const char* apcRefused[] = {
        "$SPLI_,3,mrk,1.0,2.0,3.0,\"\"",     "$SPLI_,3,mrk,1.0,2.0,3.0,\"OTHER\"", "$SPLI_,3,mrk,1.0,2.0",
        "$SPLI_,0,mrk,1.0,2.0,3.0,\"SESSION\"", "$SPLI_,3,xyz,1.0,2.0,3.0,\"SESSION\"",
    };
    for (const char* pcStart : apcRefused) {
        CPolylineInterval clRefused;
        // A usable vertex follows each start line, so the refusal is not due to an interval
        // without vertices.
        EXPECT_EQ(iRead(std::string(pcStart) + "\r\n$PL___,11234120000.00,50.0000000,8.5000000,1.00,3\r\n",
                        &clRefused, "$SPLI"),
                  CGeoData::I_RES_BAD_START)
            << pcStart;
    }
}

TEST_F(PolylineTest, IntervalStatesFromTheRecordingSide)
{
    CPolylineInterval cl;
    cl.vSetID(5);
    cl.vSetType(CPolylineInterval::I_TYPE_SESSION);
    // Distance and area are set first because vSetVolume is the call that takes all three counters
    // as a state. Here, with a position, it fixes the start at 1, 20 and 10.
    cl.vSetDistance(10.0);
    cl.vSetArea(20.0);
    CPosition clStart = clAt(50.0, 8.5, 1.0f, 11234, 120000.0f);
    cl.vSetVolume(1.0, &clStart);
    EXPECT_TRUE(cl.bStarted);
    EXPECT_EQ(cl.eState, CGeoData::I_DATA_PARTIAL);
    cl.vSetDistance(110.0);
    cl.vSetArea(220.0);
    cl.vSetVolume(0.5, nullptr); // not above the start: nothing applied
    EXPECT_FALSE(cl.bEndSet);
    // 4.0 lies above the starting 1.0, so it becomes the end state, and the volume is the
    // difference, 3.0.
    cl.vSetVolume(4.0, nullptr);
    EXPECT_TRUE(cl.bEndSet);
    EXPECT_DOUBLE_EQ(cl.dGetVolume(nullptr), 3.0);
    CPosition clEnd = clAt(50.001, 8.5, 1.0f, 11234, 120100.0f);
    CPolylineInterval::SApplicationState stEnd = cl.stEnd;
    // The same end counters are applied again, this time with a position. The interval has already
    // started, so they count as its end, and it becomes closed.
    cl.vSetApplicationState(&stEnd, &clEnd);
    EXPECT_EQ(cl.eState, CGeoData::I_DATA_CLOSED);
    CPolylineInterval::SApplicationState st;
    CPosition* pclAt = nullptr;
    cl.vGetApplicationState(CPolylineInterval::I_EVENT_END, &st, &pclAt);
    // The state gives back the counter as it was set, 220, and not the 200 covered since the
    // start.
    EXPECT_EQ(st.dArea, 220.0);
    EXPECT_TRUE(*pclAt == clEnd);
    // The start record says "mrk" whatever the method.
    cl.eMethod = CGeoData::I_METHOD_STREAM;
    // The first 20 characters reach just past the start volume, far enough to show both the method
    // and the counter.
    EXPECT_EQ(strWritten(cl).substr(0, 20), "$SPLI_,5,mrk,1.0000,");
}

TEST_F(PolylineTest, HandgunPaths)
{
    CPolylineHandgun cl(0);
    cl.vSetID(6);
    CPolylineHandgun::SHandgunData stEnd = {7.5, 40.0};
    cl.vSetData(&stEnd, false); // before the start: kept, but no quantities
    EXPECT_FALSE(cl.bEndSet);
    EXPECT_EQ(cl.dGetVolume(nullptr), 0.0);
    CPolylineHandgun::SHandgunData stStart = {2.5, 10.0};
    cl.vSetData(&stStart, true);
    // The end is given again, now that there is a start to measure from: 7.5 - 2.5 = 5 for the
    // volume and 40 - 10 = 30 for the distance.
    cl.vSetData(&stEnd, false);
    EXPECT_DOUBLE_EQ(cl.dGetVolume(nullptr), 5.0);
    EXPECT_DOUBLE_EQ(cl.dGetPathDistance(nullptr), 30.0);
    // One foot is 0.3048 m, so 30 m come to about 98.4 feet.
    EXPECT_NEAR(cl.dGetPathDistance("feet"), 30.0 / 0.3048, 1e-9);
    for (float fTime : {120000.0f, 120010.0f}) {
        CPosition clTime;
        clTime.iYYDDD = 11234;
        clTime.vSetTimeHMS(fTime);
        cl.vAddElement(&clTime);
    }
    cl.vClose();
    const std::string strLines = strWritten(cl);
    EXPECT_EQ(strLines, "$SHG__,6,0,2.5000,10.0\r\n$PL___,11234120000.00,,,,6\r\n$PL___,11234120010.00,,,,6\r\n"
                        "$EHG__,6,7.5000,40.0\r\n");
    // Neither vertex has a location, so the count and the filtered walk find nothing, while the
    // unfiltered walk hands out the first vertex and returns 1.
    EXPECT_EQ(cl.uiGetCount(), 0u);
    CPosition clOut;
    EXPECT_EQ(cl.uiGetNextPosition(&clOut), 0u);
    EXPECT_EQ(cl.uiGetNextPositionUnfiltered(&clOut), 1u);
    char acLabel[8];
    EXPECT_FALSE(cl.bGetLabelText(acLabel, sizeof acLabel, nullptr));

    // Built with 3 on purpose: the 0 found in ucFormat afterwards can only come from the file.
    CPolylineHandgun clBack(3);
    ASSERT_EQ(iRead(strLines, &clBack, "$SHG_"), 0);
    EXPECT_EQ(clBack.ucFormat, 0);
    EXPECT_EQ(clBack.uiCount, 2u);
    EXPECT_DOUBLE_EQ(clBack.dGetVolume("liters"), 5.0);
    // A located vertex in GPS mode 0 is refused (and skipped).
    CPolylineHandgun clMixed(3);
    ASSERT_EQ(iRead("$SHG__,6,0,2.5000,10.0\r\n$PL___,11234120000.00,50.0000000,8.5000000,1.00,6\r\n"
                    "$PL___,11234120010.00,,,,6\r\n",
                    &clMixed, "$SHG_"),
              0);
    // Only the time-only vertex remains. The located one is passed over without failing the read.
    EXPECT_EQ(clMixed.uiCount, 1u);
    // The vertex line is one that mode 0 accepts, so it is the mode 5 in the start line that is
    // refused, even though the object itself was built with 3.
    CPolylineHandgun clMode5(3);
    EXPECT_EQ(iRead("$SHG__,6,5,2.5000,10.0\r\n$PL___,11234120000.00,,,,6\r\n", &clMode5, "$SHG_"),
              CGeoData::I_RES_BAD_START);
}
