/*
 * Builds region and event records as text lines, puts them through real files in the test's folder
 * and compares what comes back with values worked out by hand. Region tests share one shape, a 100
 * m square with a 20 m hole, whose corners are laid out in metres and turned into degrees by way
 * of the global frame. The lines then go through a file into an object set, from which the region
 * is taken for checks of rates, areas, lookups and a second save. Events are written and parsed
 * singly, without a set.
 */
#include "FieldFixtures.h"
#include "TextFile.h"
#include "UtmFrame.h"

#include "core/Keyword.h"
#include "fielddata/Region.h"
#include "fielddata/SprayEvent.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace FieldFixtures;

// Registered during static initialisation, because googletest must know its environments before
// the tests start. It also takes ownership, so nothing here deletes the frame.
static ::testing::Environment* const s_pclFrame =
    ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

namespace {

// Lines of a "$SPG__" polygon record around the corners (degrees near the frame's origin).
std::vector<std::string> astPolygonLines(int iNumber, const char* pcRing, const Corners& astCorners)
{
    std::vector<std::string> ast;
    ast.push_back("$SPG__," + std::to_string(iNumber) + ",mrk," + pcRing + ",\"\"");
    for (const auto& st : astCorners) {
        CPosition cl = clAt(st.first, st.second);
        CPosition::SLatLonPos stLL;
        cl.iGetLatLonPos(&stLL);
        char ac[200];
        // Nine decimals of a degree are about 0.1 mm on the ground, so rounding in the text hardly
        // moves a corner. The time field reads as year 24, day 100, 12:00:00.00, and the last
        // field repeats the polygon's number.
        std::snprintf(ac, sizeof ac, "$PG___,24100120000.00,%.9f,%.9f,0.00,%d", stLL.dLatitude, stLL.dLongitude, iNumber);
        ast.emplace_back(ac);
    }
    ast.push_back("$EPG__," + std::to_string(iNumber));
    return ast;
}

// Region 4 with targets (1, 12.50) and (3, 0.00): a 100 m square with a 20 m hole in its middle.
std::vector<std::string> astRegionLines(const std::string& strStart = "$SRG__,4,1,12.50,3,0.00",
                                        const std::string& strEnd = "$ERG__,4", const std::string& strBetween = "")
{
    std::vector<std::string> ast = {strStart};
    const auto astOuter = astPolygonLines(1, "ext", {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    const auto astHole = astPolygonLines(2, "int", {{40, 40}, {60, 40}, {60, 60}, {40, 60}});
    ast.insert(ast.end(), astOuter.begin(), astOuter.end());
    // The extra line lands between the end of the outer ring and the start of the hole. An empty
    // string adds no line at all, rather than a blank one.
    if (!strBetween.empty())
        ast.push_back(strBetween);
    ast.insert(ast.end(), astHole.begin(), astHole.end());
    ast.push_back(strEnd);
    return ast;
}

class RegionFile : public TestSupport::CFileTest {
protected:
    int iLoad(const std::vector<std::string>& astLines, CGeoObjectSet* pclSet, CGeoObjectSet::SFileErrorInfo* pstError)
    {
        const std::string strFile = strPath("map.arm");
        // One test may load several times under this same name, so the previous map is removed
        // first. On the first call there is nothing to remove, and the result is ignored.
        std::remove(strFile.c_str());
        vWriteDataFile(strFile, CKeyword::I_FT_ARM, astLines);
        return iLoadSet(strFile, CKeyword::I_FT_ARM, pclSet, pstError);
    }
    CRegion* pclRegion(CGeoObjectSet& clSet)
    {
        // The search runs on from the cursor, so without the reset a second call on the same set
        // would start behind the region already found.
        clSet.vResetCursor();
        return static_cast<CRegion*>(clSet.pclGetNextObject(CGeoData::I_CLASS_REGION));
    }
};

} // namespace

TEST_F(RegionFile, ReadsTargetsAndPolygonsAndWritesThemBack)
{
    CRegion::bRegisterKind();
    CGeoObjectSet clSet(0, 0);
    clSet.vSetFileType(CKeyword::I_FT_ARM);
    ASSERT_EQ(iLoad(astRegionLines(), &clSet, nullptr), Guidance::I_LOAD_SUCCESS);
    CRegion* pcl = pclRegion(clSet);
    ASSERT_NE(pcl, nullptr);
    EXPECT_EQ(pcl->uiID, 4u);
    // Channel n owns bit n - 1, so channels 1 and 3 give binary 101. Channel 3 is in the mask
    // although its rate is 0.00: being named counts, not the amount.
    EXPECT_EQ(pcl->ulChannelMask, 0b101ul);
    ASSERT_NE(pcl->pstTargets, nullptr);
    EXPECT_EQ(pcl->pstTargets->siChannel, 3); // newest first
    EXPECT_FLOAT_EQ(pcl->fGetRate(1), 12.5f);
    // A channel without a target answers -1, which keeps it apart from channel 3 with its real
    // rate of zero.
    EXPECT_FLOAT_EQ(pcl->fGetRate(2), -1.0f);
    EXPECT_EQ(pcl->uiGetObjCount(), 2u);
    // dGetArea takes the hole off, 100 x 100 - 20 x 20 = 9600 square metres, while the field fArea
    // below keeps the full 10000 of the outer ring.
    EXPECT_NEAR(pcl->dGetArea(), 10000.0 - 400.0, 2.0);
    EXPECT_NEAR(pcl->fArea, 10000.0f, 2.0f);

    // Written back the targets stand as they were read, so the list reads back the same.
    const std::string strOut = strPath("out.arm");
    ASSERT_EQ(iSaveSet(strOut, CKeyword::I_FT_ARM, clSet), 0);
    EXPECT_NE(strRead(strOut).find("$SRG__,4,1,12.50,3,0.00\r\n"), std::string::npos);
    CGeoObjectSet clAgain(0, 0);
    clAgain.vSetFileType(CKeyword::I_FT_ARM);
    ASSERT_EQ(iLoadSet(strOut, CKeyword::I_FT_ARM, &clAgain), Guidance::I_LOAD_SUCCESS);
    CRegion* pclAgain = pclRegion(clAgain);
    ASSERT_NE(pclAgain, nullptr);
    EXPECT_EQ(pclAgain->pstTargets->siChannel, 3);
    EXPECT_EQ(pclAgain->uiGetCount(), pcl->uiGetCount());
    EXPECT_NEAR(pclAgain->dGetArea(), pcl->dGetArea(), 0.5);

    // The copy the sets make holds its own polygons and answers the same.
    CRegion clCopy(pcl, 9);
    EXPECT_EQ(clCopy.uiID, 9u);
    EXPECT_EQ(clCopy.uiGetObjCount(), 2u);
    // The tolerance is far tighter than for the set read back, since a copy in memory goes through
    // no rounding to text.
    EXPECT_NEAR(clCopy.dGetArea(), pcl->dGetArea(), 1e-9);
}

// A channel named twice: the rate read last counts, also after saves.
TEST_F(RegionFile, ChannelNamedTwiceKeepsItsRateThroughSaves)
{
    CRegion::bRegisterKind();
    const auto pclNewSet = [] {
        auto pcl = std::make_unique<CGeoObjectSet>(0, 0);
        pcl->vSetFileType(CKeyword::I_FT_ARM);
        return pcl;
    };
    std::unique_ptr<CGeoObjectSet> pclSet = pclNewSet();
    ASSERT_EQ(iLoad(astRegionLines("$SRG__,4,1,12.50,1,20.00"), pclSet.get(), nullptr), Guidance::I_LOAD_SUCCESS);
    ASSERT_NE(pclRegion(*pclSet), nullptr);
    EXPECT_FLOAT_EQ(pclRegion(*pclSet)->fGetRate(1), 20.0f);
    // Two rounds, because a save that turned the targets round would put 20.00 before 12.50, read
    // back as 12.5, and be turned right again by the next save. Checking after both rounds catches
    // this.
    for (const char* pcName : {"first.arm", "second.arm"}) {
        const std::string strOut = strPath(pcName);
        ASSERT_EQ(iSaveSet(strOut, CKeyword::I_FT_ARM, *pclSet), 0);
        EXPECT_NE(strRead(strOut).find("$SRG__,4,1,12.50,1,20.00\r\n"), std::string::npos) << pcName;
        // A fresh set holds just what the file gave, so the second round saves the result of the
        // first and not the original lines.
        pclSet = pclNewSet();
        ASSERT_EQ(iLoadSet(strOut, CKeyword::I_FT_ARM, pclSet.get()), Guidance::I_LOAD_SUCCESS);
        ASSERT_NE(pclRegion(*pclSet), nullptr);
        EXPECT_FLOAT_EQ(pclRegion(*pclSet)->fGetRate(1), 20.0f) << pcName;
    }
}

TEST_F(RegionFile, MalformedRegionsAreRefused)
{
    CRegion::bRegisterKind();
    struct SCase {
        const char* pcName;
        std::vector<std::string> astLines;
    };
    // The number 0 case changes the end line to 0 as well, so that it is the number that is
    // refused and not a mismatch between start and end. The degenerate polygon is a ring of a
    // single point.
    const SCase astCases[] = {
        {"channel 11", astRegionLines("$SRG__,4,11,1.00")},
        {"channel 0", astRegionLines("$SRG__,4,0,1.00")},
        {"channel without comma", astRegionLines("$SRG__,4,1")},
        {"number 0", astRegionLines("$SRG__,0,1,1.00", "$ERG__,0")},
        {"comment between polygons", astRegionLines("$SRG__,4,1,1.00", "$ERG__,4", "$CMT__,\"note\"")},
        {"end of another region", astRegionLines("$SRG__,4,1,1.00", "$ERG__,5")},
        {"degenerate polygon", {"$SRG__,4,1,1.00", "$SPG__,1,mrk,ext,\"\"",
                                 "$PG___,24100120000.00,50.0000000,8.5000000,0.00,1", "$EPG__,1", "$ERG__,4"}},
    };
    for (const SCase& st : astCases) {
        SCOPED_TRACE(st.pcName);
        CGeoObjectSet clSet(0, 0);
        clSet.vSetFileType(CKeyword::I_FT_ARM);
        CGeoObjectSet::SFileErrorInfo stError;
        EXPECT_EQ(iLoad(st.astLines, &clSet, &stError), Guidance::I_LOAD_FAILED);
        // The load itself reports just failure; the reason comes through the error structure and
        // is the same code for every case here.
        EXPECT_EQ(stError.iResult, CRegion::I_RES_BAD_REGION);
    }
}

TEST_F(RegionFile, RatesAtPositionsCountEnteringAndLeaving)
{
    CRegion::bRegisterKind();
    CGeoObjectSet clSet(0, 0);
    clSet.vSetFileType(CKeyword::I_FT_ARM);
    ASSERT_EQ(iLoad(astRegionLines(), &clSet, nullptr), Guidance::I_LOAD_SUCCESS);
    CRegion* pcl = pclRegion(clSet);
    ASSERT_NE(pcl, nullptr);
    // The steps below stay at least 5 m from the nearest edge, so with this half metre of offset
    // none of them is ambiguous.
    const CPolygonARM::SPointDouble stOffset{0.5, 0.0};
    struct SStep {
        double dX, dY;
        unsigned long ulInside;
        int iChanges;
    };
    const SStep astSteps[] = {
        {50, 50, 0, 0},  // in the hole
        {30, 50, 1, 1},  // into the ring
        {35, 35, 1, 1},
        {150, 50, 0, 2}, // out of the region
        {-5, 50, 0, 2},
    };
    // Declared outside the loop because the lookup adds to it: the expected values are running
    // totals. Starting in the hole counts nothing, entering the ring makes 1, leaving the region
    // makes 2, and staying on the same side leaves the total as it is.
    int iChanges = 0;
    for (const SStep& st : astSteps) {
        SCOPED_TRACE(testing::Message() << st.dX << ", " << st.dY);
        float afRates[CRegion::I_CHANNELS] = {};
        CPosition cl = clAt(st.dX, st.dY);
        int iAmbiguous = 0;
        EXPECT_EQ(pcl->iGetRegionRates(&cl, 1, stOffset, afRates, &iChanges, &iAmbiguous), st.ulInside);
        EXPECT_EQ(iChanges, st.iChanges);
        if (st.ulInside != 0) {
            EXPECT_FLOAT_EQ(afRates[0], 12.5f);
            EXPECT_FLOAT_EQ(afRates[2], 0.0f);
        }
    }
    // Straddling the outer edge the earlier decision stands and the lookup says so.
    float afRates[CRegion::I_CHANNELS] = {};
    // With an offset of 2 m this spans 97.5 to 101.5 across the edge at 100. The last step was
    // outside, so the answer stays 0 although 99.5 itself lies within the square.
    CPosition clEdge = clAt(99.5, 50);
    int iAmbiguous = 0;
    EXPECT_EQ(pcl->iGetRegionRates(&clEdge, 1, CPolygonARM::SPointDouble{2.0, 0.0}, afRates, &iChanges, &iAmbiguous), 0ul);
    EXPECT_EQ(iAmbiguous, 1);

    CRegion::SRegionStats stStats;
    // The limits start beyond any real rate, so that the first rate met can replace them.
    for (int i = 0; i < CRegion::I_CHANNELS; ++i) {
        stStats.afMinRate[i] = 1e9f;
        stStats.afMinPositiveRate[i] = 1e9f;
        stStats.afMaxRate[i] = -1e9f;
    }
    pcl->vGetStatistics(&stStats, 1);
    EXPECT_EQ(stStats.aiCount[0], 1);
    // Channel 3 has a target, but its rate of zero is not counted.
    EXPECT_EQ(stStats.aiCount[2], 0);
    // Material is rate times area without the hole, 12.5 x 9600 = 120000. An area error of 2
    // square metres would shift it by 25, hence the tolerance of 30.
    EXPECT_NEAR(stStats.adMaterial[0], 12.5 * 9600.0, 30.0);
    EXPECT_NEAR(stStats.adPositiveArea[0], 9600.0, 2.0);
    EXPECT_EQ(stStats.uiObjects, 2u);
    // Eight point lines were read, four a ring, yet the count is ten, that is five a ring.
    EXPECT_EQ(stStats.uiPoints, 10u);
}

TEST(RegionLookup, RegionWithoutPolygonsHoldsNoGround)
{
    CRegion clEmpty;
    float afRates[CRegion::I_CHANNELS] = {};
    int iChanges = 0;
    CPosition cl = clAt(0, 0);
    EXPECT_EQ(clEmpty.iGetRegionRates(&cl, 1, CPolygonARM::SPointDouble{}, afRates, &iChanges, nullptr), 0ul);
    EXPECT_EQ(iChanges, 0);
    // The null file shows that emptiness is settled before the file is touched.
    EXPECT_EQ(clEmpty.iWriteToFile(nullptr), CGeoData::I_RES_NO_ELEMENT);
}

class EventFile : public TestSupport::CFileTest {};

TEST_F(EventFile, HazardEventRoundTrip)
{
    CSprayEvent clEvent;
    CPosition clTime;
    clTime.iYYDDD = 24100;
    // The number reads as hhmmss, here 12:34:56.5. A float still holds the half second exactly at
    // this size, so the text can be compared digit by digit.
    clTime.vSetTimeHMS(123456.5f);
    clTime.vSetFlag(CSprayEvent::I_HAZARD_BIT);
    clEvent.vSetTime(clTime);
    clEvent.uiID = 7;
    clEvent.eMethod = CGeoData::I_METHOD_MARK;
    clEvent.vSetAttribute("Pump");
    EXPECT_EQ(clEvent.uiGetCount(), 0u);
    // An event has no points of its own, hence the count of 0 above, but it still takes one line
    // in the file.
    EXPECT_EQ(clEvent.uiGetCountToWrite(), 1u);

    const std::string strFile = strPath("events.evp");
    {
        CGMFile clFile(strFile.c_str(), CKeyword::I_FT_EVP);
        clFile.iCreate();
        ASSERT_EQ(clFile.iOpen(CGMFile::Write), 0);
        ASSERT_EQ(clEvent.iWriteToFile(&clFile), 0);
        clFile.iClose();
    }
    const std::string strBytes = strRead(strFile);
    // The flag set on the time turns the keyword's last character into H. The three empty fields
    // after the time are where a position would stand.
    EXPECT_NE(strBytes.find("$EV__H,24100123456.50,,,,7,mrk,\"Pump\"\r\n"), std::string::npos) << strBytes;

    CGMFile clFile(strFile.c_str(), CKeyword::I_FT_EVP);
    ASSERT_EQ(clFile.iOpen(CGMFile::Read), 0);
    CSprayEvent clBack;
    char acLine[CDefine::I_MAXLENGTH + 1];
    // Starts as a failure, so a file without an event line cannot pass the assertion after the
    // loop.
    int iResult = CGeoData::I_RES_NO_ELEMENT;
    while (clFile.iGetString(acLine, CDefine::I_MAXLENGTH) == 0) {
        // Five characters are compared because the sixth varies: an underscore for a plain event,
        // H for a hazard.
        if (std::strncmp(acLine, "$EV__", 5) == 0) {
            iResult = clBack.iLoad(acLine);
            break;
        }
    }
    ASSERT_EQ(iResult, 0);
    EXPECT_EQ(clBack.uiID, 7u);
    EXPECT_EQ(clBack.eMethod, CGeoData::I_METHOD_MARK);
    EXPECT_TRUE(clBack.clPosition.bTestFlag(CSprayEvent::I_HAZARD_BIT));
    EXPECT_STREQ(clBack.pcAttribute, "Pump");
    EXPECT_EQ(clBack.clPosition.iYYDDD, 24100);
    EXPECT_EQ(clBack.clPosition.iMsOfDay, clTime.iMsOfDay);
    EXPECT_EQ(clBack.eState, CGeoData::I_DATA_CLOSED);
    char acInfo[200];
    clBack.vGetInfoText(acInfo, sizeof acInfo, nullptr, nullptr);
    // Finding the text at position 0 makes this a test of the beginning; whatever follows the day
    // is left open. Year and day both come from 24100.
    EXPECT_EQ(std::string(acInfo).rfind("Object: Event - Hazard\nID: 7\nName: Pump\nYear: 2024\nDay: 100\n", 0), 0u)
        << acInfo;
}

TEST(SprayEventParse, BrokenLinesAreRefused)
{
    struct SCase {
        const char* pcLine;
        int iResult;
    };
    // The first line is sound and proves that the others fail through their one change. A time
    // that cannot be read or does not exist gives a bad record, number 0 a bad start, and the
    // remaining faults no element.
    const SCase astCases[] = {
        {"$EV___,24100123456.50,,,,7,str,\"\"", 0},
        {"$EV___,24100123456.50,,,,0,str,\"\"", CGeoData::I_RES_BAD_START},
        {"$EV___,24100123456.50,,,,7str,\"\"", CGeoData::I_RES_NO_ELEMENT},
        {"$EV___,24100123456.50,,,,7,abc,\"\"", CGeoData::I_RES_NO_ELEMENT},
        {"$EV___,24100123456.50,50.0,8.5,0.00,7,str,\"\"", CGeoData::I_RES_NO_ELEMENT}, // carries a position
        {"$EV___,garbage-garbage-garbage", CAgFile::I_RES_BAD_RECORD},
        {"$EV___,2410012", CGeoData::I_RES_NO_ELEMENT},
        {"$EV___,24100239998.00,,,,7,str,\"\"", CAgFile::I_RES_BAD_RECORD}, // 23:99:98, not a time of day
        {"$PT___,24100123456.50,,,,7,str,\"\"", CGeoData::I_RES_NO_ELEMENT},
    };
    for (const SCase& st : astCases) {
        CSprayEvent clEvent;
        // iLoad takes a writable buffer, which a string literal is not, so every case is parsed
        // from its own copy.
        std::string strLine = st.pcLine;
        EXPECT_EQ(clEvent.iLoad(strLine.data()), st.iResult) << st.pcLine;
    }
}
