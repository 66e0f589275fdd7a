// A saved applied set is byte for byte the file that a line-by-line write
// with the exact conversion of every point gives: big varied sets (negative
// and odd altitudes, hazard points, times up to the end of the day, a record
// left open, the largest record number) in the north, the south and at 3.5
// degrees from the central meridian. Each frame in a child of its own.
#include "core/BufferedGMFile.h"
#include "core/GMFile.h"
#include "core/Keyword.h"
#include "fielddata/PolylineRecord.h"
#include "fielddata/RecordLine.h"
#include "fielddata/RecordObjectSet.h"

#include "ChildTest.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>

namespace {

struct SStart {
    double dLatitude, dLongitude; // degrees
};

// Records of iPoints points each, from every start: tracks 0.6 to 1.4 m a
// step, turning, with values drawn from the lists below.
void vFill(CRecordObjectSet* pclSet, std::initializer_list<SStart> astStarts, int iRecords, int iPoints)
{
    static const float s_afAltitudes[] = {0.0f, -0.004f, -0.005f, 0.005f, -99.99f, -3.25f, 250.0f, 9999.99f,
                                          -1234.565f, 312.45f, -0.995f};
    static const int s_aiDates[] = {11234, 99365, 1, 26001};
    std::mt19937 clRandom(4);
    unsigned int uiID = 0;
    for (const SStart& stStart : astStarts) {
        CPosition::SLatLonPos stLL;
        stLL.dLatitude = stStart.dLatitude;
        stLL.dLongitude = stStart.dLongitude;
        const CPosition clStart(&stLL);
        double dN = clStart.dNorthing, dE = clStart.dEasting;
        double dHeading = 0.001 * static_cast<double>(clRandom() % 6283);
        for (int r = 0; r < iRecords; ++r) {
            CPolylineRecord* pcl = new CPolylineRecord;
            pcl->uiID = r == 1 ? 4294967295u : ++uiID;
            pcl->fWidth = r % 3 == 0 ? 36.576f : 12.0f;
            pcl->fActualRate = 1.5f;
            int iMs = static_cast<int>(clRandom() % 86400000u);
            for (int i = 0; i < iPoints; ++i) {
                dHeading += 0.0003 * (static_cast<double>(clRandom() % 201) - 100.0);
                const double dStep = 0.6 + 0.0001 * static_cast<double>(clRandom() % 8001);
                dN += dStep * std::cos(dHeading);
                dE += dStep * std::sin(dHeading);
                CPosition cl(dE, dN, -1, -1, s_afAltitudes[clRandom() % std::size(s_afAltitudes)]);
                cl.iYYDDD = s_aiDates[clRandom() % std::size(s_aiDates)];
                // Past the end of the day now and then: the last milliseconds are written too.
                iMs = (iMs + 200 + static_cast<int>(clRandom() % 3)) % 86400000;
                cl.vSetMsOfDay(i % 500 == 7 ? 86399999 - static_cast<int>(clRandom() % 20) : iMs);
                if (clRandom() % 50 == 0)
                    cl.vSetFlag(RecordLine::I_HAZARD_BIT);
                pcl->vAddElement(&cl);
            }
            if (r != 2)
                pcl->vClose();
            pclSet->vAddElement(pcl);
        }
    }
}

// The save as the data controller makes it.
std::string strSaved(CRecordObjectSet* pclSet, const std::string& strPath)
{
    CBufferedGMFile clFile(strPath.c_str(), CKeyword::I_FT_RCD);
    EXPECT_EQ(clFile.iCreate(), 0);
    EXPECT_EQ(clFile.iOpen(CGMFile::Write), 0);
    clFile.iPutStartData();
    pclSet->vWriteHeader(&clFile);
    EXPECT_EQ(pclSet->iWriteToFile(&clFile, 1, nullptr, nullptr), 0);
    EXPECT_EQ(clFile.iClose(), 0);
    return TestSupport::strReadFile(strPath);
}

// The same set written line by line, every point converted exactly.
std::string strExact(CRecordObjectSet* pclSet, const std::string& strPath)
{
    CGMFile clFile(strPath.c_str(), CKeyword::I_FT_RCD);
    EXPECT_EQ(clFile.iCreate(), 0);
    EXPECT_EQ(clFile.iOpen(CGMFile::Write), 0);
    clFile.iPutStartData();
    CGeoObjectSet::SObjectNode* pstNode = nullptr;
    for (pclSet->vGetHead(&pstNode); pstNode != nullptr; pstNode = pstNode->pstNext) {
        CPolylineRecord* pcl = static_cast<CPolylineRecord*>(pstNode->pclObject);
        pcl->vWriteStart(&clFile);
        char acTail[16];
        std::snprintf(acTail, sizeof acTail, ",%u", pcl->uiID);
        for (const CPosition& cl : *pcl) {
            CPosition::SLatLonPos st;
            EXPECT_EQ(cl.iGetLatLonPos(&st), CPosition::I_RES_SUCCESS);
            EXPECT_EQ(clFile.iPutKeyedPosStringFaster(cl.bTestFlag(RecordLine::I_HAZARD_BIT)
                                                          ? CPolylineRecord::POINT_HAZARD
                                                          : CPolylineRecord::POINT,
                                                      &st, acTail),
                      0);
        }
        if (pcl->eState == CGeoData::I_DATA_CLOSED)
            pcl->vWriteEnd(&clFile);
    }
    EXPECT_EQ(clFile.iClose(), 0);
    return TestSupport::strReadFile(strPath);
}

// The first line where two files differ, for the failure message.
std::string strFirstDifference(const std::string& strA, const std::string& strB)
{
    size_t ui = 0;
    while (ui < strA.size() && ui < strB.size() && strA[ui] == strB[ui])
        ++ui;
    const size_t uiLine = strA.rfind('\n', ui == 0 ? 0 : ui - 1);
    const size_t uiFrom = uiLine == std::string::npos ? 0 : uiLine + 1;
    return "saved: " + strA.substr(uiFrom, 60) + "\nexact: " + strB.substr(uiFrom, 60);
}

class RecordSaveText : public TestSupport::CFileTest {
protected:
    void vExpectExactText(std::initializer_list<SStart> astStarts, int iRecords, int iPoints)
    {
        TestSupport::vExpectInChild([&] {
            CRecordObjectSet clSet(0, 0);
            clSet.vSetFileType(CKeyword::I_FT_RCD);
            vFill(&clSet, astStarts, iRecords, iPoints);
            const std::string strA = strSaved(&clSet, strPath("saved.rcd"));
            const std::string strB = strExact(&clSet, strPath("exact.rcd"));
            EXPECT_GT(strA.size(), static_cast<size_t>(iRecords * iPoints * 45));
            EXPECT_TRUE(strA == strB) << strFirstDifference(strA, strB);
        });
    }
};

} // namespace

TEST_F(RecordSaveText, NorthernSetIsSavedAsTheExactConversionWritesIt)
{
    // The first start chooses the frame: zone 32 north; then its edges.
    vExpectExactText({{50.0, 8.5}, {47.2, 5.5}, {54.9, 12.5}, {71.0, 9.0}}, 6, 3000);
}

TEST_F(RecordSaveText, SouthernSetIsSavedAsTheExactConversionWritesIt)
{
    // Zone 56 south, its edges, and north of the equator in that frame.
    vExpectExactText({{-33.0, 151.2}, {-36.5, 149.5}, {-12.0, 156.5}, {0.005, 153.0}}, 6, 3000);
}
