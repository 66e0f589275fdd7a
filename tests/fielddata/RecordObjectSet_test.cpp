#include "fielddata/RecordObjectSet.h"

#include "AppliedFile.h"
#include "TextFile.h"
#include "UtmFrame.h"

#include "fielddata/PolylineInterval.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <sys/resource.h>

namespace {

::testing::Environment* const s_pclFrame = ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

using AppliedFile::bSameRecord;
using AppliedFile::vpRecords;

class RecordObjectSetTest : public TestSupport::CFileTest {
protected:
    // A record recorded live into the open file, handed to the set at its
    // second point as the guidance engine does; closed unless bOpen. The
    // points lie on whole ten-millionths of a degree, so they read back exactly.
    static CPolylineRecord* pclRecordLive(CRecordObjectSet& clSet, CGMFile& clFile, unsigned int uiID, int iPoints,
                                          double dLatitude, bool bOpen = false)
    {
        CPolylineRecord* pcl = new CPolylineRecord;
        pcl->uiID = uiID;
        pcl->fWidth = 18.0f;
        pcl->fActualRate = 1.0f;
        pcl->vSetWriteMode(CPolylineRecord::I_WRITE_LIVE, &clFile);
        for (int i = 0; i < iPoints; ++i) {
            CPosition cl = AppliedFile::clAt(dLatitude, 8.5 + 0.00002 * i, 300.5f, 11234, 120000.0f + i);
            pcl->vAddElement(&cl);
            if (pcl->uiCount == 2)
                clSet.vAddElement(pcl);
        }
        if (!bOpen)
            pcl->vClose();
        return pcl;
    }

    static void vExpectSameRecords(const CGeoObjectSet& clA, const CGeoObjectSet& clB)
    {
        const std::vector<const CPolylineRecord*> vpA = vpRecords(clA);
        const std::vector<const CPolylineRecord*> vpB = vpRecords(clB);
        ASSERT_EQ(vpA.size(), vpB.size());
        for (size_t i = 0; i < vpA.size(); ++i)
            EXPECT_TRUE(bSameRecord(*vpA[i], *vpB[i])) << "record " << vpA[i]->uiID;
    }

    // A session interval of two positions, written whole into the open file
    // when the session ends.
    static CPolylineInterval* pclIntervalWhole(CRecordObjectSet& clSet, CGMFile& clFile, unsigned int uiNumber,
                                               double dLatitude)
    {
        auto* pcl = new CPolylineInterval;
        pcl->vSetID(uiNumber);
        pcl->vSetType(CPolylineInterval::I_TYPE_SESSION);
        pcl->vSetFileMode(2, &clFile);
        CPolylineInterval::SApplicationState stStart = {10.0, 100.0, 5.0}, stEnd = {25.5, 400.0, 305.0};
        CPosition clFirst = AppliedFile::clAt(dLatitude, 8.5, 300.5f, 11234, 120000.0f);
        CPosition clLast = AppliedFile::clAt(dLatitude, 8.5001, 300.5f, 11234, 120100.0f);
        pcl->vSetApplicationState(&stStart, &clFirst);
        pcl->vSetApplicationState(&stEnd, &clLast);
        clSet.vAddElement(pcl);
        return pcl;
    }

    // Objects of an applied file by kind (interval or not) and number.
    struct SObjectKey {
        bool bInterval = false;
        unsigned int uiNumber = 0;
        bool operator<(const SObjectKey& o) const
        {
            return bInterval != o.bInterval ? bInterval < o.bInterval : uiNumber < o.uiNumber;
        }
    };
    struct SExpected {
        bool bStart = false;
        unsigned int uiPoints = 0;
        bool bEnd = false;
    };

    // The set holds exactly the expected objects that have a start and a
    // point (plus iOthers more), each with its count of points, closed when
    // its end was read.
    static void vExpectObjects(const CGeoObjectSet& clSet, const std::map<SObjectKey, SExpected>& mapExpected,
                               size_t iOthers = 0)
    {
        std::map<SObjectKey, const CGeoData*> mapFound;
        size_t uiObjects = 0;
        CGeoObjectSet::SObjectNode* pst = nullptr;
        for (clSet.vGetHead(&pst); pst != nullptr; pst = pst->pstNext, ++uiObjects) {
            const CGeoData* pcl = pst->pclObject;
            const bool bInterval = pcl->ucClass == CGeoData::I_CLASS_POLYLINE_ITV;
            const unsigned int uiNumber = bInterval ? static_cast<const CPolylineInterval*>(pcl)->uiID
                                                    : static_cast<const CPolylineRecord*>(pcl)->uiID;
            mapFound.emplace(SObjectKey{bInterval, uiNumber}, pcl);
        }
        size_t uiWanted = iOthers;
        for (const auto& [stKey, stWant] : mapExpected) {
            if (!stWant.bStart || stWant.uiPoints == 0)
                continue;
            ++uiWanted;
            const std::string strWhat = std::string(stKey.bInterval ? "interval " : "record ") +
                                        std::to_string(stKey.uiNumber);
            const auto it = mapFound.find(stKey);
            if (it == mapFound.end()) {
                ADD_FAILURE() << strWhat << " missing";
                continue;
            }
            EXPECT_EQ(it->second->uiGetCountToWrite(), stWant.uiPoints) << strWhat;
            EXPECT_EQ(it->second->eState, stWant.bEnd ? CGeoData::I_DATA_CLOSED : CGeoData::I_DATA_PARTIAL)
                << strWhat;
        }
        EXPECT_EQ(uiObjects, uiWanted);
    }

    // A whole rewrite as the data controller saves the set, into a new file.
    static void vSaveAll(const CRecordObjectSet& clSet, const std::string& strFile)
    {
        std::remove(strFile.c_str());
        CGMFile clSave(strFile.c_str(), 0);
        ASSERT_EQ(clSave.iCreate(), 0);
        ASSERT_EQ(clSave.iOpen(CGMFile::Write), 0);
        ASSERT_EQ(clSave.iPutStartData(), 0);
        const_cast<CRecordObjectSet&>(clSet).vWriteHeader(&clSave);
        EXPECT_EQ(clSet.iWriteToFile(&clSave, 1, nullptr, nullptr), 0);
        EXPECT_EQ(clSave.iClose(), 0);
    }

    std::unique_ptr<CRecordObjectSet> pclLoadBody(const std::string& strBody, int* piLoad = nullptr)
    {
        return AppliedFile::pclLoad(strMake("body.rcd", std::string(AppliedFile::S_HEADER) + "$SDATA\r\n" + strBody),
                                    piLoad);
    }
};

} // namespace

// Written, appended to in a later session while the file stays open, read back equal.
TEST_F(RecordObjectSetTest, WrittenAppendedWhileOpenAndReadBackEqual)
{
    const std::string strName = strPath("applied.rcd");
    ASSERT_TRUE(AppliedFile::bCreate(strName));
    CRecordObjectSet clRecorded(0, 0);
    clRecorded.vSetFileType(CKeyword::I_FT_RCD);
    {
        CGMFile clFile(strName.c_str(), 0);
        ASSERT_EQ(clFile.iOpen(CGMFile::Write), 0);
        pclRecordLive(clRecorded, clFile, 1, 5, 50.01);
        pclRecordLive(clRecorded, clFile, 2, 3, 50.02);
        EXPECT_EQ(clFile.iClose(), 0);
    }
    int iLoad = 0;
    std::unique_ptr<CRecordObjectSet> pclBack = AppliedFile::pclLoad(strName, &iLoad);
    ASSERT_EQ(iLoad, Guidance::I_LOAD_SUCCESS);
    vExpectSameRecords(clRecorded, *pclBack);

    // The next session appends while the file is held open: a reader sees
    // every line at once, the open record as a partial one.
    CGMFile clFile(strName.c_str(), 0);
    ASSERT_EQ(clFile.iOpen(CGMFile::Write), 0);
    pclRecordLive(clRecorded, clFile, 3, 4, 50.03);
    CPolylineRecord* pclOpen = pclRecordLive(clRecorded, clFile, 4, 6, 50.04, true);
    pclBack = AppliedFile::pclLoad(strName, &iLoad);
    ASSERT_EQ(iLoad, Guidance::I_LOAD_SUCCESS);
    EXPECT_EQ(pclOpen->eState, CGeoData::I_DATA_PARTIAL);
    vExpectSameRecords(clRecorded, *pclBack);
    pclOpen->vClose();
    EXPECT_EQ(clFile.iClose(), 0);
    pclBack = AppliedFile::pclLoad(strName, &iLoad);
    vExpectSameRecords(clRecorded, *pclBack);

    // A whole rewrite as the data controller saves it reads back the same.
    const std::string strSaved = strPath("saved.rcd");
    {
        CGMFile clSave(strSaved.c_str(), 0);
        ASSERT_EQ(clSave.iCreate(), 0);
        ASSERT_EQ(clSave.iOpen(CGMFile::Write), 0);
        ASSERT_EQ(clSave.iPutStartData(), 0);
        pclBack->vWriteHeader(&clSave);
        EXPECT_EQ(pclBack->iWriteToFile(&clSave, 1, nullptr, nullptr), 0);
        EXPECT_EQ(clSave.iClose(), 0);
    }
    std::unique_ptr<CRecordObjectSet> pclResaved = AppliedFile::pclLoad(strSaved, &iLoad);
    ASSERT_EQ(iLoad, Guidance::I_LOAD_SUCCESS);
    vExpectSameRecords(clRecorded, *pclResaved);
}

// A power cut while the applied file is appended to: a real file of records
// and application intervals (each written whole when its session ends), cut
// at every offset from the first interval on. Every line whose text is whole
// is kept, the cut one costs itself only (a cut end record gives its
// interval no end state), and no point changes owner: a cut object ends where
// the next object begins, also when the next session appends a record that
// has the cut interval's number. A save and a second load keep it so.
TEST_F(RecordObjectSetTest, PowerCutAtEveryOffsetKeepsEveryPointWithItsOwner)
{
    const std::string strName = strPath("applied.rcd");
    ASSERT_TRUE(AppliedFile::bCreate(strName));
    {
        CRecordObjectSet clSet(0, 0);
        CGMFile clFile(strName.c_str(), 0);
        ASSERT_EQ(clFile.iOpen(CGMFile::Write), 0);
        pclRecordLive(clSet, clFile, 11, 6, 50.01);
        pclIntervalWhole(clSet, clFile, 12, 50.015);
        pclRecordLive(clSet, clFile, 12, 2, 50.02);
        pclIntervalWhole(clSet, clFile, 13, 50.025);
        pclRecordLive(clSet, clFile, 13, 2, 50.03, true);
        ASSERT_EQ(clFile.iClose(), 0);
    }
    const std::string strWhole = strRead(strName);

    // Lines of the whole file: where each one's text ends, the object it
    // belongs to (objects lie one after another: a point line belongs to the
    // header before it), and what it is.
    struct SLine {
        size_t uiTextEnd;
        SObjectKey stObject; // number 0 for lines of no object
        char cKind;          // 'S' start, 'P' point, 'E' end
    };
    std::vector<SLine> vstLines;
    SObjectKey stOpen;
    for (size_t uiStart = 0; uiStart < strWhole.size();) {
        const size_t uiEnd = strWhole.find("\r\n", uiStart);
        const std::string strText = strWhole.substr(uiStart, uiEnd - uiStart);
        SLine st = {uiEnd, {}, ' '};
        const bool bStart = strText.compare(0, 5, "$SPLR") == 0 || strText.compare(0, 5, "$SPLI") == 0;
        const bool bEnd = strText.compare(0, 5, "$EPLR") == 0 || strText.compare(0, 5, "$EPLI") == 0;
        if (bStart || bEnd) {
            st.cKind = bStart ? 'S' : 'E';
            st.stObject = {strText[4] == 'I', static_cast<unsigned int>(std::stoul(strText.substr(7)))};
            if (bStart)
                stOpen = st.stObject;
        } else if (strText.compare(0, 6, "$PL___") == 0) {
            st.cKind = 'P';
            st.stObject = stOpen;
        }
        vstLines.push_back(st);
        uiStart = uiEnd + 2;
    }
    const size_t uiFirstInterval = strWhole.find("$SPLI_,12,");
    ASSERT_NE(uiFirstInterval, std::string::npos);

    // The job's totals come from the intervals whose end record was read
    // whole (each spans 15.5 units, 300 m², 300 m): a cut one adds nothing.
    const auto vExpectTotals = [](CRecordObjectSet& clSet, const std::map<SObjectKey, SExpected>& mapExpected) {
        if (clSet.uiGetObjCount(CGeoData::I_CLASS_POLYLINE_ITV) == 0)
            return;
        double dEnded = 0.0;
        for (const auto& [stKey, stWant] : mapExpected)
            dEnded += stKey.bInterval && stWant.bEnd && stWant.uiPoints > 0 ? 1.0 : 0.0;
        double dMaterial = 0.0, dLength = 0.0;
        EXPECT_NEAR(clSet.dGetTotals(&dMaterial, &dLength, 0, nullptr), 300.0 * dEnded, 1e-9);
        EXPECT_NEAR(dMaterial, 15.5 * dEnded, 1e-9);
        EXPECT_NEAR(dLength, 300.0 * dEnded, 1e-9);
    };

    for (size_t uiCut = uiFirstInterval; uiCut <= strWhole.size(); ++uiCut) {
        SCOPED_TRACE("cut at " + std::to_string(uiCut) + " of " + std::to_string(strWhole.size()));
        std::map<SObjectKey, SExpected> mapExpected;
        for (const SLine& st : vstLines) {
            if (st.stObject.uiNumber == 0 || st.uiTextEnd > uiCut)
                continue;
            SExpected& rst = mapExpected[st.stObject];
            rst.bStart |= st.cKind == 'S';
            rst.uiPoints += st.cKind == 'P' ? 1 : 0;
            rst.bEnd |= st.cKind == 'E';
        }
        const std::string strCut = strMake("cut.rcd", strWhole.substr(0, uiCut));

        ::testing::internal::CaptureStderr();
        int iLoad = 0;
        std::unique_ptr<CRecordObjectSet> pclSet = AppliedFile::pclLoad(strCut, &iLoad);
        const std::string strDiagnostics = ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(iLoad, Guidance::I_LOAD_SUCCESS);
        const bool bOnLineEnd = uiCut >= 2 && strWhole.compare(uiCut - 2, 2, "\r\n") == 0;
        if (!bOnLineEnd) {
            EXPECT_NE(strDiagnostics.find("$PVLT,DBG,applied file: last line cut short"), std::string::npos);
        }
        vExpectObjects(*pclSet, mapExpected);
        vExpectTotals(*pclSet, mapExpected);

        // The next session appends a record with the next free id: it starts
        // on a line of its own, and a cut interval of its number keeps none
        // of its points.
        unsigned int uiNext = 0;
        for (const CPolylineRecord* pcl : vpRecords(*pclSet))
            uiNext = std::max(uiNext, pcl->uiID + 1);
        {
            CRecordObjectSet clNext(0, 0);
            CGMFile clFile(strCut.c_str(), 0);
            ASSERT_EQ(clFile.iOpen(CGMFile::Write), 0);
            pclRecordLive(clNext, clFile, uiNext, 2, 50.05);
            ASSERT_EQ(clFile.iClose(), 0);
        }
        const std::string strAppended = strRead(strCut);
        const size_t uiNew = strAppended.find("$SPLR_," + std::to_string(uiNext) + ",", uiCut);
        ASSERT_NE(uiNew, std::string::npos);
        EXPECT_EQ(strAppended.compare(uiNew - 2, 2, "\r\n"), 0);
        mapExpected[{false, uiNext}] = {true, 2, true};
        pclSet = AppliedFile::pclLoad(strCut, &iLoad);
        ASSERT_EQ(iLoad, Guidance::I_LOAD_SUCCESS);
        vExpectObjects(*pclSet, mapExpected);

        // Saved and loaded again (twice, to the same bytes): an object of one
        // point is not written, every other one comes back with its own.
        for (auto it = mapExpected.begin(); it != mapExpected.end();)
            it = it->second.uiPoints < 2 ? mapExpected.erase(it) : std::next(it);
        const std::string strFirst = strPath("first.rcd"), strSecond = strPath("second.rcd");
        for (const std::string* pstr : {&strFirst, &strSecond}) {
            vSaveAll(*pclSet, *pstr);
            pclSet = AppliedFile::pclLoad(*pstr, &iLoad);
            ASSERT_EQ(iLoad, Guidance::I_LOAD_SUCCESS);
            vExpectObjects(*pclSet, mapExpected);
            vExpectTotals(*pclSet, mapExpected);
        }
        EXPECT_EQ(strRead(strFirst), strRead(strSecond));
    }
}

// A record cut before its end keeps none of the points of a later interval
// of its number, and an interval cut before its end none of a later record's.
TEST_F(RecordObjectSetTest, ObjectsCutBeforeTheirEndsKeepNoPointOfALaterOneOfTheirNumber)
{
    int iLoad = 0;
    std::unique_ptr<CRecordObjectSet> pclSet = pclLoadBody("$SPLR_,4,str,12.00000,1.00,0.00,\"\"\r\n"
                                                           "$PL___,11234120000.00,50.0000000,8.5000000,1.00,4\r\n"
                                                           "$PL___,11234120001.00,50.0000100,8.5000000,1.00,4\r\n"
                                                           "$SPLI_,4,mrk,10.0000,5.00,100.0,\"SESSION\"\r\n"
                                                           "$PL___,11234120002.00,50.0001000,8.5000000,1.00,4\r\n"
                                                           "$SPLR_,5,str,12.00000,1.00,0.00,\"\"\r\n"
                                                           "$PL___,11234120003.00,50.0002000,8.5000000,1.00,5\r\n"
                                                           "$SPLR_,4,str,12.00000,1.00,0.00,\"\"\r\n"
                                                           "$PL___,11234120004.00,50.0003000,8.5000000,1.00,4\r\n"
                                                           "$PL___,11234120005.00,50.0004000,8.5000000,1.00,4\r\n"
                                                           "$EPLR_,4\r\n",
                                                           &iLoad);
    ASSERT_EQ(iLoad, Guidance::I_LOAD_SUCCESS);
    std::map<SObjectKey, SExpected> mapExpected;
    mapExpected[{false, 4}] = {true, 2, false};
    mapExpected[{true, 4}] = {true, 1, false};
    mapExpected[{false, 5}] = {true, 1, false};
    vExpectObjects(*pclSet, mapExpected, 1); // and the second record 4, closed with its own two
    const std::vector<const CPolylineRecord*> vp = vpRecords(*pclSet);
    ASSERT_EQ(vp.size(), 3u);
    EXPECT_EQ(vp[2]->uiID, 4u);
    EXPECT_EQ(vp[2]->uiCount, 2u);
    EXPECT_EQ(vp[2]->eState, CGeoData::I_DATA_CLOSED);
}

TEST_F(RecordObjectSetTest, WriteFailuresAreReported)
{
    const std::string strName = strPath("limited.rcd");
    CAgFile clFile(strName.c_str());
    ASSERT_EQ(clFile.iCreate(), 0);
    CPolylineRecord clLive;
    clLive.uiID = 5;
    clLive.fWidth = 10.0f;
    clLive.vSetWriteMode(CPolylineRecord::I_WRITE_LIVE, &clFile);
    CPosition clFirst = AppliedFile::clGrid(500000.0, 5540000.0, 11234, 120000.0f);
    clLive.vAddElement(&clFirst);
    const size_t uiWritten = strRead(strName).size();

    // The file may grow by 20 bytes only: the next point line is cut short.
    struct rlimit stOld;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &stOld), 0);
    void (*pfOldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit stTight = stOld;
    stTight.rlim_cur = uiWritten + 20;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &stTight), 0);
    CPosition clSecond = AppliedFile::clGrid(500001.0, 5540000.0, 11234, 120001.0f);
    clLive.vAddElement(&clSecond);
    CPolylineRecord clWhole;
    clWhole.uiID = 6;
    CPosition clA = AppliedFile::clGrid(500000.0, 5540010.0), clB = AppliedFile::clGrid(500003.0, 5540010.0);
    clWhole.vAddElement(&clA);
    clWhole.vAddElement(&clB);
    const int iWhole = clWhole.iWriteToFile(&clFile);
    CRecordObjectSet clSet(0, 0);
    clSet.vSetFileType(CKeyword::I_FT_RCD);
    clSet.vAddElement(new CPolylineRecord(clWhole));
    const int iSet = clSet.iWriteToFile(&clFile, 1, nullptr, nullptr);
    ::setrlimit(RLIMIT_FSIZE, &stOld);
    std::signal(SIGXFSZ, pfOldHandler);

    EXPECT_EQ(clLive.iGetWriteResult(), CAgFile::I_RES_WRITE_FAILED);
    EXPECT_EQ(iWhole, CAgFile::I_RES_WRITE_FAILED);
    EXPECT_EQ(iSet, CAgFile::I_RES_WRITE_FAILED);

    // Once there is room again the next line starts on a line of its own,
    // and a load keeps both whole points.
    CPosition clThird = AppliedFile::clGrid(500002.0, 5540000.0, 11234, 120002.0f);
    clLive.vAddElement(&clThird);
    clLive.vClose();
    EXPECT_EQ(clFile.iClose(), 0);
    const std::string strBytes = strRead(strName);
    const size_t uiThird = strBytes.find("$PL___,11234120002.00");
    ASSERT_NE(uiThird, std::string::npos);
    EXPECT_EQ(strBytes.compare(uiThird - 2, 2, "\r\n"), 0);
    const std::string strLoadable = strMake("loadable.rcd", std::string(AppliedFile::S_HEADER) + "$SDATA\r\n" + strBytes);
    int iLoad = 0;
    std::unique_ptr<CRecordObjectSet> pclBack = AppliedFile::pclLoad(strLoadable, &iLoad);
    ASSERT_EQ(iLoad, Guidance::I_LOAD_SUCCESS);
    ASSERT_GE(vpRecords(*pclBack).size(), 1u);
    EXPECT_EQ(vpRecords(*pclBack)[0]->uiID, 5u);
    EXPECT_EQ(vpRecords(*pclBack)[0]->uiCount, 2u);
}

TEST_F(RecordObjectSetTest, ProductHeaderLines)
{
    struct SCase {
        const char* pcLine;
        int iResult;
        int iChannel;
        int iType;
        const char* pcUnitText;
        bool bPerHectare;
        const char* pcName;
    };
    const SCase astCases[] = {
        {"$CSU__,2,T_LIQ,U_USG_AC,1,\"Liquid N\"", 0, 2, 2, "gal/Ac", false, "Liquid N"},
        {"$CSU__,1,T_DRY,U_KG_HA,1,\"Urea\"", 0, 1, 1, "kg/Ha", true, "Urea"},
        {"$CSU__,3,T_XYZ,U_LBS_AC,1,\"Other\"", 0, 3, 7, "lbs/Ac", false, "Other"},
        {"$CSU__,1,T_CNT,U_WHATEVER,1,\"Seed\"", 0, 1, 4, nullptr, false, "Seed"},
        {"$CSU__2,T_LIQ,U_USG_AC,1,\"x\"", CRecordObjectSet::I_RES_BAD_HEADER, 1, 0, nullptr, false, nullptr},
        {"$CSU__,0,T_LIQ,U_USG_AC,1,\"x\"", CRecordObjectSet::I_RES_BAD_HEADER, 1, 0, nullptr, false, nullptr},
        {"$CSU__,-4,T_LIQ,U_USG_AC,1,\"x\"", CRecordObjectSet::I_RES_BAD_HEADER, 1, 0, nullptr, false, nullptr},
        {"$CSU__,2,X_LIQ,U_USG_AC,1,\"x\"", CRecordObjectSet::I_RES_BAD_HEADER, 1, 0, nullptr, false, nullptr},
        {"$CSU__,2,T_LIQ,X_USG_AC,1,\"x\"", CRecordObjectSet::I_RES_BAD_HEADER, 1, 0, nullptr, false, nullptr},
        {"$CSU__,2,T_LIQ", CRecordObjectSet::I_RES_BAD_HEADER, 1, 0, nullptr, false, nullptr},
        {"$CSU__", CRecordObjectSet::I_RES_BAD_HEADER, 1, 0, nullptr, false, nullptr},
        {"$MTXT_,\"no product line\"", CRecordObjectSet::I_RES_NO_HEADER, 1, 0, nullptr, false, nullptr},
    };
    const CRecordObjectSet clDefault(0, 0);
    for (const SCase& st : astCases) {
        const std::string strName =
            strMake("p.rcd", std::string(AppliedFile::S_HEADER) + st.pcLine + "\r\n$SDATA\r\n");
        CRecordObjectSet clSet(0, 0);
        CGMFile clFile(strName.c_str(), 0);
        EXPECT_EQ(clSet.iReadHeader(&clFile), st.iResult) << st.pcLine;
        EXPECT_FALSE(clFile.bIsOpen());
        EXPECT_EQ(clSet.iChannel, st.iChannel) << st.pcLine;
        if (st.iResult != 0)
            continue;
        EXPECT_EQ(clSet.iProductType, st.iType) << st.pcLine;
        if (st.pcUnitText != nullptr) {
            EXPECT_STREQ(clSet.acRateUnitText, st.pcUnitText) << st.pcLine;
        }
        EXPECT_EQ(clSet.bPerHectare, st.bPerHectare) << st.pcLine;
        EXPECT_STREQ(clSet.acProductName, st.pcName) << st.pcLine;
    }
    // Unit texts are the units calculator's; the table below stands in where it has none.
    // A long name stays whole, its short form keeps 18 characters.
    const std::string strName = strMake(
        "p.rcd", std::string(AppliedFile::S_HEADER) + "$CSU__,1,T_LIQ,U_USG_AC,1,\"Thirty characters of name 1234\"\r\n");
    CRecordObjectSet clSet(0, 0);
    CGMFile clFile(strName.c_str(), 0);
    ASSERT_EQ(clSet.iReadHeader(&clFile), 0);
    EXPECT_STREQ(clSet.acProductName, "Thirty characters of name 1234");
    EXPECT_STREQ(clSet.acProductShort, "Thirty characters ");
    EXPECT_EQ(CRecordObjectSet::iTypeFromCode("T_ANH"), 3);
    EXPECT_STREQ(CRecordObjectSet::pcTypeCode(7), "T_UNK");
    EXPECT_STREQ(CRecordObjectSet::pcFallbackUnitText("U_MET_HA"), "metric tons/ha");
    EXPECT_STREQ(CRecordObjectSet::pcFallbackUnitText("U_NOT_A_CODE"), "quant/ac");
    (void)clDefault;
}

TEST_F(RecordObjectSetTest, FileWithoutProductReadsAndARewriteKeepsAProduct)
{
    int iLoad = 0;
    std::unique_ptr<CRecordObjectSet> pclPlain = pclLoadBody("", &iLoad);
    ASSERT_EQ(iLoad, Guidance::I_LOAD_SUCCESS);
    EXPECT_EQ(pclPlain->bHaveProduct, 0);
    EXPECT_STREQ(pclPlain->acProductName, CRecordObjectSet(0, 0).acProductName);
    // A damaged version number in the header is no reason to lose the records.
    const std::string strOddVersion =
        strMake("odd.rcd", "$FH___,\"Harrowdale RCD File\"\r\n$FV___,123412000000\r\n$MDAT_,01242011\r\n$SDATA\r\n"
                           "$SPLR_,7,str,12.5,1,0,\"\"\r\n$PL___,11234120000.50,50.1234567,8.5123456,312.25,7\r\n");
    EXPECT_EQ(vpRecords(*AppliedFile::pclLoad(strOddVersion, &iLoad)).size(), 1u);
    EXPECT_EQ(iLoad, Guidance::I_LOAD_SUCCESS);

    std::unique_ptr<CRecordObjectSet> pclProduct =
        pclLoadBody("$CSU__,2,T_LIQ,U_USG_AC,1,\"Liquid N\"\r\n$SPLR_,7,str,12.5,1,0,\"\"\r\n"
                    "$PL___,11234120000.50,50.1234567,8.5123456,312.25,7\r\n"
                    "$PL___,11234120001.50,50.1235567,8.5124456,312.75,7\r\n",
                    &iLoad);
    ASSERT_EQ(iLoad, Guidance::I_LOAD_SUCCESS);
    EXPECT_EQ(pclProduct->bHaveProduct, 1);
    CAgFile clFile(strPath("rewrite.rcd").c_str());
    ASSERT_EQ(clFile.iCreate(), 0);
    pclProduct->vWriteHeader(&clFile);
    pclPlain->vWriteHeader(&clFile);
    EXPECT_EQ(clFile.iClose(), 0);
    EXPECT_EQ(strRead(strPath("rewrite.rcd")), "$CSU__,2,T_LIQ,U_USG_AC,1,\"Liquid N\"\r\n");
}

TEST_F(RecordObjectSetTest, TotalsOfRecordsAndOfIntervals)
{
    // Records of 100 and 300 square metres with actual rates 2 and 0: only the first counts.
    int iLoad = 0;
    std::unique_ptr<CRecordObjectSet> pclSet = pclLoadBody("", &iLoad);
    pclSet->vAddElement(AppliedFile::pclRecord(1, 10.0f, 2.0f, 11, 500000.0, 5540000.0));
    pclSet->vAddElement(AppliedFile::pclRecord(2, 10.0f, 0.0f, 31, 500000.0, 5540100.0));
    double dMaterial = 0.0, dLength = 0.0;
    bool bFromIntervals = true;
    EXPECT_NEAR(pclSet->dGetTotals(&dMaterial, &dLength, 0, &bFromIntervals), 100.0, 1e-6);
    EXPECT_NEAR(dMaterial, 200.0, 1e-6);
    EXPECT_NEAR(dLength, 10.0, 1e-6);
    EXPECT_FALSE(bFromIntervals);
    EXPECT_NEAR(pclSet->dGetAppliedLength(), 10.0, 1e-6);

    // The loaded totals of the same records read from a file, per acre.
    const std::string strBody = "$SPLR_,1,str,10.0,2,0,\"\"\r\n"
                                "$PL___,11234120000.00,50.0000000,8.5000000,1.00,1\r\n"
                                "$PL___,11234120001.00,50.0001000,8.5000000,1.00,1\r\n"
                                "$SPLR_,2,str,10.0,0,0,\"\"\r\n"
                                "$PL___,11234120000.00,50.0010000,8.5000000,1.00,2\r\n"
                                "$PL___,11234120001.00,50.0013000,8.5000000,1.00,2\r\n";
    pclSet = pclLoadBody(strBody, &iLoad);
    ASSERT_EQ(iLoad, Guidance::I_LOAD_SUCCESS);
    const double dFirst = vpRecords(*pclSet)[0]->dGetArea();
    EXPECT_NEAR(pclSet->dLoadedArea, dFirst, 1e-9);
    EXPECT_NEAR(pclSet->dLoadedMaterial, 2.0 * dFirst * 0.000247105381465, 1e-12);

    // Intervals of type SESSION count, others and the open one do not count twice.
    pclSet = pclLoadBody("$SPLI_,1,mrk,10.0000,5.00,100.0,\"SESSION\"\r\n"
                         "$PL___,11234120000.00,50.0000000,8.5000000,1.00,1\r\n"
                         "$EPLI_,1,25.5000,305.00,400.0\r\n"
                         "$SPLI_,2,mrk,0.0,0.0,0.0,\"NO GPS\"\r\n"
                         "$PL___,11234120000.00,,,,2\r\n"
                         "$EPLI_,2,99.0,99.0,99.0\r\n",
                         &iLoad);
    ASSERT_EQ(iLoad, Guidance::I_LOAD_SUCCESS);
    ASSERT_EQ(pclSet->uiGetObjCount(CGeoData::I_CLASS_POLYLINE_ITV), 2u);
    EXPECT_NEAR(pclSet->dGetTotals(&dMaterial, &dLength, 0, &bFromIntervals), 300.0, 1e-9);
    EXPECT_TRUE(bFromIntervals);
    EXPECT_NEAR(dMaterial, 15.5, 1e-9);
    EXPECT_NEAR(dLength, 300.0, 1e-9);
    CPolylineInterval clCurrent;
    clCurrent.bEndSet = true;
    clCurrent.stStart = {0.0, 0.0, 0.0};
    clCurrent.stEnd = {1.0, 2.0, 3.0};
    pclSet->pclCurrentInterval = &clCurrent;
    EXPECT_NEAR(pclSet->dGetTotals(&dMaterial, &dLength, 0, nullptr), 303.0, 1e-9);
    EXPECT_NEAR(dMaterial, 16.5, 1e-9);
    EXPECT_NEAR(dLength, 302.0, 1e-9);
    pclSet->pclCurrentInterval = nullptr;
    EXPECT_EQ(pclSet->dGetTotals(nullptr, nullptr, 1, &bFromIntervals), 0.0);
    EXPECT_FALSE(bFromIntervals);
}

TEST_F(RecordObjectSetTest, IntervalsCutBeforeTheirEndsKeepTheirOwnVerticesThroughSaves)
{
    // Two intervals of one number, both cut before their end records: each
    // takes the vertex lines up to the next start of its number.
    int iLoad = 0;
    std::unique_ptr<CRecordObjectSet> pclSet = pclLoadBody("$SPLI_,2,mrk,10.0000,5.00,100.0,\"SESSION\"\r\n"
                                                           "$PL___,11234120000.00,50.0000000,8.5000000,1.00,2\r\n"
                                                           "$PL___,11234120050.00,50.0000500,8.5000000,1.00,2\r\n"
                                                           "$SPLI_,2,mrk,10.0000,5.00,100.0,\"SESSION\"\r\n"
                                                           "$PL___,11234120100.00,50.0001000,8.5000000,1.00,2\r\n"
                                                           "$PL___,11234120200.00,50.0002000,8.5000000,1.00,2\r\n",
                                                           &iLoad);
    ASSERT_EQ(iLoad, Guidance::I_LOAD_SUCCESS);
    ASSERT_EQ(pclSet->uiGetObjCount(CGeoData::I_CLASS_POLYLINE_ITV), 2u);
    std::vector<unsigned int> auiCounts;
    CGeoObjectSet::SObjectNode* pstNode = nullptr;
    for (pclSet->vGetHead(&pstNode); pstNode != nullptr; pstNode = pstNode->pstNext)
        if (pstNode->pclObject->ucClass == CGeoData::I_CLASS_POLYLINE_ITV)
            auiCounts.push_back(pstNode->pclObject->uiGetCount());
    std::sort(auiCounts.begin(), auiCounts.end());
    EXPECT_EQ(auiCounts, (std::vector<unsigned int>{2u, 2u}));

    const std::string strFirst = strPath("first.rcd"), strSecond = strPath("second.rcd");
    for (const std::string* pstr : {&strFirst, &strSecond}) {
        CGMFile clSave(pstr->c_str(), 0);
        ASSERT_EQ(clSave.iCreate(), 0);
        ASSERT_EQ(clSave.iOpen(CGMFile::Write), 0);
        clSave.iPutStartData();
        ASSERT_EQ(pclSet->iWriteToFile(&clSave, 1, nullptr, nullptr), 0);
        clSave.iClose();
        pclSet = AppliedFile::pclLoad(*pstr, &iLoad);
        ASSERT_EQ(iLoad, Guidance::I_LOAD_SUCCESS);
    }
    EXPECT_EQ(TestSupport::strReadFile(strFirst), TestSupport::strReadFile(strSecond));
    EXPECT_EQ(pclSet->uiGetObjCount(CGeoData::I_CLASS_POLYLINE_ITV), 2u);
}

TEST_F(RecordObjectSetTest, ExtentsCountTheSwathWidthOfAppliedRecords)
{
    CRecordObjectSet clSet(0, 0);
    CPolylineRecord* pclRecord = AppliedFile::pclRecord(1, 10.0f, 1.0f, 2, 500000.0, 5540000.0, 100.0);
    clSet.vAddElement(pclRecord);
    CGeoData::SExtents st;
    clSet.vGetExtents(&st, 0);
    EXPECT_DOUBLE_EQ(st.dLeft, 500000.0 - 5.0);
    EXPECT_DOUBLE_EQ(st.dRight, 500100.0 + 5.0);
    EXPECT_DOUBLE_EQ(st.dBottom, 5540000.0 - 5.0);
    EXPECT_DOUBLE_EQ(st.dTop, 5540000.0 + 5.0);
    clSet.vGetExtents(&st, 1);
    EXPECT_NEAR(st.dTop, pclRecord->pstHead->clPosition.dGetLatitude(), 1e-9);

    pclRecord->fActualRate = 0.0f;
    clSet.vGetExtents(&st, 0);
    EXPECT_EQ(st.dTop, -1e9);
    EXPECT_EQ(st.dBottom, 1e9);
    EXPECT_EQ(st.dLeft, 1e9);
    EXPECT_EQ(st.dRight, -1e9);
}
