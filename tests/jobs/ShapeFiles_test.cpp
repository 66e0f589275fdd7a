// The shapefile writer, the coverage export and the stick folder they write
// into: the files read back with shapelib, the .prj byte for byte, the typed
// cells, a stick whose contents try to send the writes elsewhere, and files
// that fail after a number of bytes.
#include "jobs/DBFFile.h"
#include "jobs/ShapeExceptions.h"
#include "jobs/ShapeExporter.h"
#include "jobs/ShapeFile.h"
#include "jobs/StickFolder.h"

#include "BoardRoot.h"
#include "ChildTest.h"
#include "ConsoleLog.h"
#include "LocalPlane.h"
#include "TextFile.h"

#include "core/Breadcrumbs.h"
#include "devices/DebugOutput.h"
#include "fielddata/Guideline.h"
#include "fielddata/PolygonBoundary.h"
#include "fielddata/PolylineRecord.h"

#include <gtest/gtest.h>

#include <shapefil.h>

#include <array>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sys/resource.h>
#include <unistd.h>

namespace {

::testing::Environment* const s_pclFrame = ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

// The console stream opens once, under the process's board root, before any
// test makes a board root of its own.
class CConsoleFirst : public ::testing::Environment {
public:
    void SetUp() override
    {
        TestSupport::rclProcessBoardRoot();
        DebugOutput::clConsoleStream() << std::flush;
    }
};
::testing::Environment* const s_pclConsole = ::testing::AddGlobalTestEnvironment(new CConsoleFirst);

using namespace SowvanShape;
using StickFolder::CStickFolder;
using TestSupport::clAt;
namespace fs = std::filesystem;

const std::vector<SFieldDefinition> s_astWidth = {SFieldDefinition{"width", 13, 8, eDouble}};

CRecord clWidthRow(double dWidth)
{
    CRecord cl(s_astWidth);
    cl.rclGetField("width").vSet(dWidth);
    return cl;
}

CPolylineRecord* pclRecord(const std::vector<xy>& astPoints, float fWidth)
{
    auto* pcl = new CPolylineRecord;
    pcl->fWidth = fWidth;
    for (const xy& st : astPoints)
        pcl->vAddElementCopy(clAt(st.x, st.y));
    return pcl;
}

// A stick under a temporary board root, with the folder "Reports" open.
class ShapeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(strMount());
        m_clFolder = CStickFolder(strMount(), {"Reports"});
        ASSERT_TRUE(m_clFolder.bIsOpen());
    }
    std::string strMount() const { return m_clRoot.strPath("/media/sda1"); }
    std::string strFile(const std::string& strName) const { return strMount() + "/Reports/" + strName; }
    bool bExists(const std::string& strName) const
    {
        std::error_code ec;
        return fs::exists(fs::symlink_status(strFile(strName), ec));
    }

    TestSupport::CBoardRoot m_clRoot;
    CStickFolder m_clFolder;
};

// What shapelib reads of a layer.
struct SLayer {
    int iType = -1, iShapes = -1, iRows = -1;
    std::vector<std::vector<std::array<double, 3>>> aastVertices; // x, y, m
    std::vector<std::vector<int>> aaiParts;
    std::vector<std::string> astrFirstCell;

    explicit SLayer(const std::string& strBase)
    {
        SHPHandle h = SHPOpen(strBase.c_str(), "rb");
        if (h != nullptr) {
            SHPGetInfo(h, &iShapes, &iType, nullptr, nullptr);
            for (int i = 0; i < iShapes; ++i) {
                SHPObject* pst = SHPReadObject(h, i);
                aastVertices.emplace_back();
                for (int v = 0; v < pst->nVertices; ++v)
                    aastVertices.back().push_back({pst->padfX[v], pst->padfY[v], pst->padfM ? pst->padfM[v] : 0.0});
                aaiParts.emplace_back(pst->panPartStart, pst->panPartStart + pst->nParts);
                SHPDestroyObject(pst);
            }
            SHPClose(h);
        }
        DBFHandle d = DBFOpen(strBase.c_str(), "rb");
        if (d != nullptr) {
            iRows = DBFGetRecordCount(d);
            for (int i = 0; i < iRows; ++i)
                astrFirstCell.push_back(DBFReadStringAttribute(d, i, 0));
            DBFClose(d);
        }
    }
};

// ---------------------------------------------------------------- the writer

TEST_F(ShapeTest, PolygonMLayerWithRowsPairedToShapes)
{
    {
        CPositionShapeFile clLayer(m_clFolder, "strip", eCreate, ePolygonM, s_astWidth);
        clLayer.vEndShape(clWidthRow(1.0)); // no vertices: neither shape nor row
        const std::vector<xy> astRing = {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}};
        for (size_t i = 0; i < astRing.size(); ++i)
            clLayer.vAddPoint(clAt(astRing[i].x, astRing[i].y), 0.5 * static_cast<double>(i));
        clLayer.vEndShape(clWidthRow(2.5));
        clLayer.vAddPoint(clAt(20, 0), 0);
        clLayer.vAddPoint(clAt(20, 5), 0);
        clLayer.vAddPoint(clAt(25, 0), 0);
        clLayer.vEndShape(clWidthRow(3.0));
        EXPECT_TRUE(clLayer.bClose());
    }
    const SLayer st(strFile("strip"));
    EXPECT_EQ(st.iType, 25);
    ASSERT_EQ(st.iShapes, 2);
    ASSERT_EQ(st.iRows, 2);
    EXPECT_EQ(st.aaiParts[0], std::vector<int>{0});
    ASSERT_EQ(st.aastVertices[0].size(), 5u);
    const CPosition clCorner = clAt(0, 10);
    EXPECT_DOUBLE_EQ(st.aastVertices[0][1][0], clCorner.dGetLongitude());
    EXPECT_DOUBLE_EQ(st.aastVertices[0][1][1], clCorner.dGetLatitude());
    EXPECT_EQ(st.aastVertices[0][4][2], 2.0);
    EXPECT_EQ(st.astrFirstCell, (std::vector<std::string>{"2.50000000", "3.00000000"}));
    EXPECT_TRUE(bExists("strip.prj"));
}

TEST_F(ShapeTest, PointKindsWriteAShapePerVertex)
{
    {
        CPositionShapeFile clLayer(m_clFolder, "points", eCreate, ePoint, s_astWidth);
        clLayer.vAddPoint(clAt(0, 0), 7.0);
        clLayer.vAddPoint(clAt(1, 0), 7.0);
        clLayer.vEndShape(clWidthRow(1.0)); // the vertices are gone: no row
    }
    const SLayer st(strFile("points"));
    EXPECT_EQ(st.iType, 1);
    EXPECT_EQ(st.iShapes, 2);
    EXPECT_EQ(st.iRows, 0);
}

TEST_F(ShapeTest, FailuresOfOpeningAndOfRows)
{
    EXPECT_THROW(CPositionShapeFile(m_clFolder, "r", eReadOnly, ePolygonM, s_astWidth), CNotImplemented);
    EXPECT_THROW(CPositionShapeFile(m_clFolder, "r", eReadWrite, ePolygonM, s_astWidth), CNotImplemented);
    EXPECT_FALSE(bExists("r.shp"));

    // No definitions: after the .shp and .shx, which stay, closed.
    EXPECT_THROW(CPositionShapeFile(m_clFolder, "nofields", eCreate, ePolygonM, {}), CNoFieldDefinitions);
    EXPECT_TRUE(bExists("nofields.shp") && bExists("nofields.shx"));
    EXPECT_FALSE(bExists("nofields.dbf"));
    EXPECT_EQ(SLayer(strFile("nofields")).iShapes, 0);

    CPositionShapeFile clLayer(m_clFolder, "rows", eCreate, ePolygonM, s_astWidth);
    clLayer.vAddPoint(clAt(0, 0), 0);
    EXPECT_THROW(clLayer.vEndShape(CRecord(s_astWidth)), CUninitializedField);
    clLayer.vAddPoint(clAt(0, 0), 0);
    try {
        clLayer.vEndShape(clWidthRow(10000.0));
        ADD_FAILURE() << "no exception";
    } catch (const CDoubleAttributeFailed& cl) {
        EXPECT_EQ(cl.m_iField, 0);
        EXPECT_EQ(cl.m_dValue, 10000.0);
    }
    EXPECT_TRUE(clLayer.bClose());
    // Both shapes are written. The first row was never assigned: no cell of
    // it is written. The second did not fit its column, after shapelib had
    // appended the row for it.
    const SLayer st(strFile("rows"));
    EXPECT_EQ(st.iShapes, 2);
    EXPECT_EQ(st.iRows, 1);
}

TEST(ShapeValues, TypedCells)
{
    enum EOp { SetText, SetInt, SetDouble, GetDouble, GetInt, GetText };
    struct SCase {
        EFieldType eType;
        EOp eOp;
        const char* pcResult; // the value read back, or the exception
    };
    const SCase astCases[] = {
        {eString, SetText, "abc"},          {eString, SetInt, "42"},          {eString, SetDouble, "2.500000"},
        {eString, GetDouble, "CInvalidType"}, {eString, GetInt, "CInvalidType"}, {eString, GetText, ""},
        {eInteger, SetText, "CInvalidType"}, {eInteger, SetInt, "42"},        {eInteger, SetDouble, "CInvalidType"},
        {eInteger, GetDouble, "0"},          {eInteger, GetInt, "0"},          {eInteger, GetText, "0"},
        {eDouble, SetText, "CInvalidType"}, {eDouble, SetInt, "42.000000"},  {eDouble, SetDouble, "2.500000"},
        {eDouble, GetDouble, "0"},           {eDouble, GetInt, "CInvalidType"}, {eDouble, GetText, "0.000000"},
        {eLogical, SetText, "CInternalError"}, {eLogical, SetInt, "CInternalError"},
        {eLogical, GetText, "CInternalError"}, {eInvalid, SetDouble, "CInternalError"},
        {eInvalid, GetDouble, "CInternalError"}, {eInvalid, GetInt, "CInternalError"},
    };
    for (const SCase& st : astCases) {
        SCOPED_TRACE(std::to_string(st.eType) + "/" + std::to_string(st.eOp));
        CFieldValue cl(st.eType);
        EXPECT_TRUE(cl.bIsNull());
        EXPECT_FALSE(cl.bIsAssigned());
        std::string strResult;
        try {
            switch (st.eOp) {
            case SetText:
                cl.vSet(std::string("abc"));
                break;
            case SetInt:
                cl.vSet(42);
                break;
            case SetDouble:
                cl.vSet(2.5);
                break;
            case GetDouble:
                strResult = std::to_string(static_cast<int>(cl.dGet()));
                break;
            case GetInt:
                strResult = std::to_string(cl.iGet());
                break;
            case GetText:
                strResult = cl.strGet();
                break;
            }
            if (st.eOp <= SetDouble) {
                EXPECT_TRUE(cl.bIsAssigned());
                EXPECT_FALSE(cl.bIsNull());
                strResult = cl.strGet();
            }
        } catch (const CInvalidType&) {
            strResult = "CInvalidType";
            // An assignment that throws still marks the value assigned, its content as it was.
            if (st.eOp <= SetDouble) {
                EXPECT_TRUE(cl.bIsAssigned());
                EXPECT_EQ(cl.strGet(), st.eType == eInteger ? "0" : st.eType == eDouble ? "0.000000" : "");
            }
        } catch (const CInternalError&) {
            strResult = "CInternalError";
        }
        EXPECT_EQ(strResult, st.pcResult);
    }
    CFieldValue clNull(eDouble);
    clNull.vSet(3.0);
    clNull.vSetNull();
    EXPECT_TRUE(clNull.bIsNull() && clNull.bIsAssigned());
    EXPECT_EQ(clNull.dGet(), 0.0);

    EXPECT_THROW(CRecord({SFieldDefinition{"ok", 13, 8, eDouble}, SFieldDefinition{"flag", 1, 0, eLogical}}),
                 CInvalidType);
    CRecord clRecord({SFieldDefinition{"a", 13, 8, eInteger}, SFieldDefinition{"a", 13, 8, eString},
                      SFieldDefinition{"B", 13, 8, eDouble}});
    EXPECT_EQ(clRecord.iGetFieldIndex("a"), 0);
    EXPECT_EQ(clRecord.iGetFieldIndex("B"), 2);
    try {
        clRecord.iGetFieldIndex("b");
        ADD_FAILURE();
    } catch (const CNoSuchField& cl) {
        EXPECT_EQ(cl.m_iField, -1);
        EXPECT_EQ(cl.m_strName, "b");
    }
    try {
        clRecord.rclGetField(3);
        ADD_FAILURE();
    } catch (const CNoSuchField& cl) {
        EXPECT_EQ(cl.m_iField, 3);
        EXPECT_EQ(cl.m_strName, "");
    }
    EXPECT_EQ(iToSHPType(ePolygonM), 25);
    EXPECT_EQ(iToSHPType(static_cast<EShapeType>(12)), 0);
    EXPECT_TRUE(bHasM(ePointZ) && bHasZ(ePointZ) && bHasM(eArcM) && !bHasZ(eArcM) && !bHasM(ePolygon));
    EXPECT_EQ(eCvt(FTDate), eInvalid); // shapelib 1.5's date type, which nothing writes
    EXPECT_EQ(eCvt(eInvalid), FTInvalid);
}

// x and y of one vertex share a conversion; a frame chosen afresh (a new job
// elsewhere) must not be answered from it.
TEST(ShapeValues, VertexDegreesFollowTheFrame)
{
    const CPosition cl = clAt(0.0, 0.0);
    EXPECT_NEAR(dGetY(cl), 50.0, 0.01);
    const double dLongitude = dGetX(cl);
    EXPECT_NEAR(dLongitude, 8.5, 0.01);
    const int iZone = CPosition::iUTMZONE;
    CPosition::iUTMZONE = iZone + 1;
    const double dNext = dGetX(cl);
    CPosition::iUTMZONE = iZone;
    EXPECT_NEAR(dNext - dLongitude, 6.0, 0.01);
    EXPECT_EQ(dGetX(cl), dLongitude);
    EXPECT_EQ(dGetX(CPosition()), 0.0); // no location
}

TEST_F(ShapeTest, ProjectionFiles)
{
    auto strPad = [](const char* pcText, size_t uiWidth) {
        return std::string(pcText) + std::string(uiWidth - std::strlen(pcText), ' ') + "\n";
    };
    const std::string strGeographic = strPad("GEOGCS[", 59) + strPad("   \"GCS_WGS_1984\",", 57) +
                                      strPad("   DATUM[\"D_WGS_1984\",", 57) +
                                      strPad("         SPHEROID[\"WGS_1984\", 6378137, 298.257223563]],", 57) +
                                      strPad("   PRIMEM[\"Greenwich\", 0],", 57) +
                                      strPad("   UNIT[\"Degree\",0.017453292519943295]]", 57);
    ASSERT_EQ(strGeographic.size(), 350u);
    EXPECT_EQ(strProjectionText(eGeographic, -1), strGeographic);
    const std::string strUTM = strProjectionText(eUTM, 14);
    EXPECT_NE(strUTM.find("\n \"WGS_1984_UTM_Zone_14N\",                                            \n"), std::string::npos);
    EXPECT_NE(strUTM.find("  PARAMETER[\"central_meridian\",-99.000000],"), std::string::npos);
    EXPECT_EQ(strUTM.size(), 910u + 8u); // the template, "%f" grown to "-99.000000"
    EXPECT_EQ(std::count(strUTM.begin(), strUTM.end(), '\n'), 13);
    EXPECT_EQ(strProjectionText(static_cast<EProjection>(3), 14), "");

    // The .prj of "x." is x.prj, in a folder of the stick as any other file.
    fs::create_directories(strFile("a"));
    CStickFolder clA = m_clFolder.clSubfolder("a", false);
    for (const auto& st : {std::make_pair(&m_clFolder, "x."), std::make_pair(&clA, "b_region")}) {
        CPositionShapeFile clLayer(*st.first, st.second, eCreate, ePolygonM, s_astWidth);
        EXPECT_TRUE(clLayer.bClose());
    }
    EXPECT_EQ(TestSupport::strReadFile(strFile("x.prj")), strGeographic);
    EXPECT_TRUE(bExists("x.shp") && bExists("x.shx") && bExists("x.dbf"));
    EXPECT_EQ(TestSupport::strReadFile(strFile("a/b_region.prj")), strGeographic);
}

TEST_F(ShapeTest, RecordPositionsAndSeeking)
{
    const std::vector<SFieldDefinition> astFields = {SFieldDefinition{"n", 5, 0, eInteger},
                                                     SFieldDefinition{"name", 8, 0, eString}};
    {
        CDBFFile clFile(m_clFolder, "table", eCreate, astFields);
        CRecord& rclFresh = clFile.rclGetRecord(); // the append position of a new file
        EXPECT_FALSE(rclFresh.rclGetField(0).bIsAssigned());
        for (int i = 0; i < 3; ++i) {
            CRecord& rcl = clFile.rclGetRecord();
            rcl.rclGetField("n").vSet(i);
            if (i == 1)
                rcl.rclGetField("name").vSetNull();
            else
                rcl.rclGetField("name").vSet(std::string("row") + std::to_string(i));
            clFile.vWriteRecord(true);
        }
        EXPECT_THROW(clFile.vAddField(SFieldDefinition{"late", 13, 8, eInteger}), CFileNotEmpty);
        EXPECT_TRUE(clFile.bClose());
    }
    CDBFFile clRead(m_clFolder, "table", eReadOnly, nullptr, 0);
    ASSERT_EQ(clRead.iGetRecordCount(), 3);
    EXPECT_EQ(clRead.astGetDefinitions().size(), 2u);
    EXPECT_EQ(clRead.astGetDefinitions()[1].strName, "name");
    EXPECT_TRUE(clRead.bSeek(-1, 2));
    EXPECT_EQ(clRead.iGetPosition(), 2);
    EXPECT_EQ(clRead.rclGetRecord().rclGetField("name").strGet(), "row2");
    EXPECT_TRUE(clRead.bSeek(-1, 1));
    EXPECT_TRUE(clRead.rclGetRecord().rclGetField(1).bIsNull());
    EXPECT_EQ(clRead.rclGetRecord().rclGetField(0).iGet(), 1);
    EXPECT_FALSE(clRead.bSeek(5, 0));
    EXPECT_FALSE(clRead.bSeek(7, 9)); // any other whence keeps the position
    EXPECT_EQ(clRead.iGetPosition(), 5);
    EXPECT_TRUE(clRead.bSeek(0, 0));
    EXPECT_TRUE(clRead.bSeek(-3, 2));
    EXPECT_FALSE(clRead.bSeek(-1, 1));
    EXPECT_THROW(clRead.rclGetRecord(), CNoSuchRecord); // before the start
    clRead.bSeek(3, 0);
    EXPECT_THROW(clRead.rclGetRecord(), CNoSuchRecord);
    EXPECT_THROW(clRead.vWriteRecord(false), CBadMode);
    EXPECT_THROW(clRead.vAddField(SFieldDefinition{"x", 13, 8, eInteger}), CBadMode);
    EXPECT_THROW(CDBFFile(m_clFolder, "missing", eReadOnly, nullptr, 0), CCouldNotOpen);

    // A row with more columns than the file is refused before any cell.
    CDBFFile clUpdate(m_clFolder, "table", eReadWrite, nullptr, 0);
    clUpdate.bSeek(0, 2);
    CRecord clWide({astFields[0], astFields[1], SFieldDefinition{"extra", 4, 0, eInteger}});
    for (int i = 0; i < 3; ++i)
        clWide.rclGetField(i).vSetNull();
    clUpdate.rclGetRecord() = clWide;
    EXPECT_THROW(clUpdate.vWriteRecord(true), CNoSuchField);
    EXPECT_EQ(clUpdate.iGetRecordCount(), 3);
    // A row without cells cannot be appended (shapelib adds rows through cells).
    clUpdate.rclGetRecord() = CRecord();
    EXPECT_THROW(clUpdate.vWriteRecord(true), CWriteFailed);
    EXPECT_EQ(clUpdate.iGetPosition(), 3);
    clUpdate.bSeek(1, 0);
    clUpdate.rclGetRecord() = CRecord();
    clUpdate.vWriteRecord(true); // changes no cell of row 1
    EXPECT_EQ(clUpdate.iGetPosition(), 2);
    EXPECT_TRUE(clUpdate.bClose());
    EXPECT_EQ(CDBFFile(m_clFolder, "table", eReadOnly, nullptr, 0).iGetRecordCount(), 3);
}

// ---------------------------------------------------------------- the coverage export

TEST_F(ShapeTest, CoverageRegions)
{
    std::unique_ptr<CPolylineRecord> pclEast(pclRecord({{0, 0}, {100, 0}}, 10.0f));
    std::unique_ptr<CPolylineRecord> pclOne(pclRecord({{50, 50}}, 4.0f));
    std::unique_ptr<CPolylineRecord> pclNorth(pclRecord({{0, 100}, {0, 200}}, 18.288f));
    {
        GeoData::CShapeExporter clExporter(m_clFolder, "report");
        for (const CPolylineRecord* pcl : {pclEast.get(), pclOne.get(), pclNorth.get()})
            clExporter.vAddGeoData(pcl);
        EXPECT_TRUE(clExporter.bMadeAnyLayer());
        EXPECT_NO_THROW(clExporter.vFinish());
    }
    const SLayer st(strFile("report_region"));
    EXPECT_EQ(st.iType, SHPT_POLYGONM);
    ASSERT_EQ(st.iShapes, 2);
    // The single position made neither shape nor row: rows stay with their shapes.
    EXPECT_EQ(st.astrFirstCell, (std::vector<std::string>{"10.00000000", "18.28800011"}));
    const std::vector<xy> astCorners = {{0, 5}, {100, 5}, {100, -5}, {0, -5}, {0, 5}}; // NW NE SE SW NW
    ASSERT_EQ(st.aastVertices[0].size(), astCorners.size());
    for (size_t i = 0; i < astCorners.size(); ++i) {
        const CPosition cl = clAt(astCorners[i].x, astCorners[i].y);
        EXPECT_NEAR(st.aastVertices[0][i][0], cl.dGetLongitude(), 1e-12) << i;
        EXPECT_NEAR(st.aastVertices[0][i][1], cl.dGetLatitude(), 1e-12) << i;
        EXPECT_EQ(st.aastVertices[0][i][2], 0.0);
    }
    EXPECT_EQ(TestSupport::strReadFile(strFile("report_region.prj")), strProjectionText(eGeographic, -1));
    EXPECT_FALSE(bExists("report_region.cpg"));
    const std::string strDbf = TestSupport::strReadFile(strFile("report_region.dbf"));
    ASSERT_GT(strDbf.size(), 29u);
    EXPECT_EQ(static_cast<unsigned char>(strDbf[29]), 87); // LDID/87 in the header
}

TEST_F(ShapeTest, OnlyCoverageRecordsMakeFiles)
{
    auto* pclGuide = new CGuideline;
    pclGuide->vSetID(1);
    pclGuide->vSetBoomWidth(10.0);
    for (CPosition cl : {clAt(0, 0), clAt(0, 100)})
        pclGuide->vAddElement(&cl, true);
    std::unique_ptr<CGeoData> pclGuideOwner(pclGuide);
    CPolygonBoundary clBoundary;
    for (const CPosition& cl : {clAt(0, 0), clAt(30, 0), clAt(30, 30)})
        clBoundary.vAddElement(cl);
    clBoundary.vClose();
    {
        GeoData::CShapeExporter clExporter(m_clFolder, "report");
        clExporter.vAddGeoData(nullptr);
        clExporter.vAddGeoData(pclGuide);
        clExporter.vAddGeoData(&clBoundary);
        EXPECT_FALSE(clExporter.bMadeAnyLayer());
        clExporter.vFinish();
    }
    EXPECT_TRUE(fs::is_empty(strFile("")));

    // A width that does not fit "width" leaves the export, after the earlier records.
    std::unique_ptr<CPolylineRecord> pclFine(pclRecord({{0, 0}, {10, 0}}, 4.0f));
    std::unique_ptr<CPolylineRecord> pclWide(pclRecord({{0, 0}, {10, 0}}, 10000.0f));
    GeoData::CShapeExporter clExporter(m_clFolder, "wide");
    clExporter.vAddGeoData(pclFine.get());
    EXPECT_THROW(clExporter.vAddGeoData(pclWide.get()), CDoubleAttributeFailed);
    clExporter.vFinish();
    const SLayer st(strFile("wide_region"));
    EXPECT_EQ(st.iShapes, 2);
    ASSERT_EQ(st.iRows, 2); // the failed cell's row, as shapelib appended it
    EXPECT_EQ(st.astrFirstCell[0], "4.00000000");
}

TEST_F(ShapeTest, CentreLinesAndCrossMarks)
{
    std::unique_ptr<CPolylineRecord> pcl(pclRecord({{0, 0}, {10, 0}, {10, 0}, {20, 0}}, 4.0f));
    {
        GeoData::CShapeExporter clExporter(m_clFolder, "report");
        clExporter.vAddLinesAndHashes(*pcl);
        clExporter.vFinish();
    }
    const SLayer stLines(strFile("report_lines"));
    EXPECT_EQ(stLines.iType, SHPT_ARCM);
    EXPECT_EQ(stLines.iShapes, 1);
    EXPECT_EQ(stLines.astrFirstCell, std::vector<std::string>{"4.00000000"});
    // No cross line at the first position; the repeated one draws the last again.
    const SLayer stHash(strFile("report_hash"));
    ASSERT_EQ(stHash.iShapes, 3);
    EXPECT_EQ(stHash.iRows, 3);
    EXPECT_EQ(stHash.aastVertices[0], stHash.aastVertices[1]);
    EXPECT_NEAR(stHash.aastVertices[0][0][1], clAt(10, 2).dGetLatitude(), 1e-12); // left of travel east
    EXPECT_NEAR(stHash.aastVertices[0][1][1], clAt(10, -2).dGetLatitude(), 1e-12);
}

TEST_F(ShapeTest, TheExportLeavesBreadcrumbs)
{
    std::unique_ptr<CPolylineRecord> pcl(pclRecord({{0, 0}, {10, 0}}, 4.0f));
    GeoData::CShapeExporter clExporter(m_clFolder, "report");
    clExporter.vAddGeoData(pcl.get());
    ASSERT_NE(Breadcrumbs::pclLastTrail, nullptr);
    const Breadcrumbs::CTrail& rcl = *Breadcrumbs::pclLastTrail;
    EXPECT_NE(std::string(rcl.pcUnit()).find("ShapeExporter.cpp"), std::string::npos);
    EXPECT_GT(rcl.iCount(), 5);

    // A ring of the last 15 marks of this unit.
    for (int i = 1; i <= 20; ++i)
        Breadcrumbs::vMark(i);
    EXPECT_EQ(Breadcrumbs::pclLastTrail, &Breadcrumbs::rclUnitTrail());
    EXPECT_EQ(Breadcrumbs::rclUnitTrail().iCount(), 15);
    EXPECT_EQ(Breadcrumbs::rclUnitTrail().iLine(0), 20);
    EXPECT_EQ(Breadcrumbs::rclUnitTrail().iLine(14), 6);
    EXPECT_EQ(Breadcrumbs::rclUnitTrail().iLine(15), 0);
}

// ---------------------------------------------------------------- the stick

// Every entry below a folder, with the bytes of each file and the target of each link.
std::map<std::string, std::string> clSnapshot(const std::string& strDir)
{
    std::map<std::string, std::string> cl;
    for (const auto& e : fs::recursive_directory_iterator(strDir)) {
        const fs::file_status st = fs::symlink_status(e.path());
        if (fs::is_symlink(st))
            cl[e.path()] = "-> " + fs::read_symlink(e.path()).string();
        else if (fs::is_regular_file(st))
            cl[e.path()] = TestSupport::strReadFile(e.path());
        else
            cl[e.path()] = "dir";
    }
    return cl;
}

TEST(StickFolders, NamesAndLinksThatWouldLeadElsewhere)
{
    TestSupport::CBoardRoot clRoot;
    const std::string strMount = clRoot.strPath("/media/sda1");
    const std::string strElsewhere = clRoot.strPath("/elsewhere");
    fs::create_directories(strMount);
    fs::create_directories(strElsewhere);
    TestSupport::vWriteFile(strElsewhere + "/report_region.shp", "keep me");
    const auto clBefore = clSnapshot(strElsewhere);

    // "Reports" as a link to another folder.
    fs::create_directory_symlink(strElsewhere, strMount + "/Reports");
    const CStickFolder clLinked(strMount, {"Reports"});
    EXPECT_FALSE(clLinked.bIsOpen());
    EXPECT_NE(clLinked.iError(), 0);
    EXPECT_THROW(GeoData::CShapeExporter(clLinked, "report").vAddGeoData(
                     std::unique_ptr<CPolylineRecord>(pclRecord({{0, 0}, {10, 0}}, 4.0f)).get()),
                 CCouldNotCreate);
    fs::remove(strMount + "/Reports");

    // Components are made where missing; names that are no single component are refused.
    const CStickFolder clFolder(strMount, {"Reports", "2025_Dec_16"});
    ASSERT_TRUE(clFolder.bIsOpen());
    EXPECT_TRUE(fs::is_directory(strMount + "/Reports/2025_Dec_16"));
    for (const std::string& strName : {std::string(""), std::string("."), std::string(".."), std::string("a/b"),
                                       std::string("a\0b", 3), std::string(NAME_MAX + 1, 'n')}) {
        EXPECT_FALSE(CStickFolder::bIsValidName(strName)) << strName;
        EXPECT_FALSE(clFolder.clSubfolder(strName, false).bIsOpen());
        EXPECT_EQ(clFolder.iCreateFile(strName), -1);
        EXPECT_FALSE(CStickFolder(strMount, {"Reports", strName}).bIsOpen());
    }
    EXPECT_TRUE(CStickFolder::bIsValidName(std::string(NAME_MAX, 'n')));
    EXPECT_TRUE(clFolder.clSubfolder("new", true).bIsOpen());
    EXPECT_FALSE(clFolder.clSubfolder("new", true).bIsOpen()); // taken now
    EXPECT_EQ(clFolder.clSubfolder("new", true).iError(), EEXIST);

    // A dangling link where the layer goes: replacing removes the link, creating refuses.
    const std::string strLink = strMount + "/Reports/2025_Dec_16/report_region.shp";
    fs::create_symlink(strElsewhere + "/new_target.shp", strLink);
    EXPECT_THROW(CPositionShapeFile(clFolder, "report_region", eCreate, ePolygonM, s_astWidth), CCouldNotCreate);
    EXPECT_TRUE(fs::is_symlink(strLink));
    {
        GeoData::CShapeExporter clExporter(clFolder, "report");
        clExporter.vAddGeoData(std::unique_ptr<CPolylineRecord>(pclRecord({{0, 0}, {10, 0}}, 4.0f)).get());
        clExporter.vFinish();
    }
    EXPECT_FALSE(fs::is_symlink(strLink));
    EXPECT_EQ(SLayer(strMount + "/Reports/2025_Dec_16/report_region").iShapes, 1);

    // A file that exists is never written over: the .prj of a new layer.
    TestSupport::vWriteFile(strMount + "/Reports/2025_Dec_16/taken.prj", "old");
    {
        CPositionShapeFile clLayer(clFolder, "taken", eCreate, ePolygonM, s_astWidth);
        EXPECT_FALSE(clLayer.bClose());
        // The console stream lies under the process's board root (CConsoleFirst).
        const std::string strConsole = TestSupport::strReadFile(TestSupport::rclProcessBoardRoot().strPath("/dev/console"));
        EXPECT_NE(strConsole.find("$PVLT,DBG,Shapefile taken.prj: not created: File exists\n"), std::string::npos)
            << strConsole;
    }
    EXPECT_EQ(TestSupport::strReadFile(strMount + "/Reports/2025_Dec_16/taken.prj"), "old");
    // eCreate over an existing .shp: refused, the file untouched.
    TestSupport::vWriteFile(strMount + "/Reports/2025_Dec_16/old.shp", "old shapes");
    EXPECT_THROW(CPositionShapeFile(clFolder, "old", eCreate, ePolygonM, s_astWidth), CCouldNotCreate);
    EXPECT_EQ(TestSupport::strReadFile(strMount + "/Reports/2025_Dec_16/old.shp"), "old shapes");

    EXPECT_EQ(clSnapshot(strElsewhere), clBefore);
}

TEST(StickFolders, OutputFiles)
{
    TestSupport::CBoardRoot clRoot;
    fs::create_directories(clRoot.strPath("/media/sda1"));
    EXPECT_EQ(CStickFolder::strMountFolder(), clRoot.strPath("/media/sda1"));
    const CStickFolder clFolder(CStickFolder::strMountFolder(), {"Reports"});
    StickFolder::COutFile clOut(clFolder.iCreateFile("report.kml"));
    const std::string strBig(200000, 'k');
    clOut << "head" << strBig;
    EXPECT_TRUE(clOut.bClose());
    EXPECT_EQ(TestSupport::strReadFile(clRoot.strPath("/media/sda1/Reports/report.kml")), "head" + strBig);
    StickFolder::COutFile clTaken(clFolder.iCreateFile("report.kml")); // exists: no descriptor
    clTaken << "x";
    EXPECT_TRUE(clTaken.bad());
    EXPECT_FALSE(clTaken.bClose());
}

// Writes fail once a file reaches n bytes (the file size limit), as on a
// full stick: the finish reports it, and so does the output stream.
TEST(StickFolders, WritesThatFailAfterSomeBytesAreReported)
{
    TestSupport::CBoardRoot clRoot;
    fs::create_directories(clRoot.strPath("/media/sda1"));
    for (const rlim_t uiLimit : {rlim_t{0}, rlim_t{100}, rlim_t{300}, rlim_t{2000}}) {
        TestSupport::vExpectInChild([&] {
            std::signal(SIGXFSZ, SIG_IGN);
            const CStickFolder clFolder(clRoot.strPath("/media/sda1"), {std::to_string(uiLimit)});
            ASSERT_TRUE(clFolder.bIsOpen());
            const rlimit st = {uiLimit, uiLimit};
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &st), 0);
            std::vector<std::unique_ptr<CPolylineRecord>> apcl;
            GeoData::CShapeExporter clExporter(clFolder, "report");
            bool bFinishFailed = false, bThrown = false;
            try {
                for (int i = 0; i < 20; ++i) {
                    apcl.emplace_back(pclRecord({{0, 10.0 * i}, {50, 10.0 * i}, {100, 10.0 * i + 3}}, 4.0f));
                    clExporter.vAddGeoData(apcl.back().get());
                }
                bThrown = true;
                clExporter.vFinish();
                bThrown = false;
            } catch (const CWriteFailed&) {
                bFinishFailed = bThrown;
                bThrown = true;
            } catch (const CShapeException&) {
                bThrown = true; // a small limit: the layer or a row could not be made
            }
            EXPECT_TRUE(bThrown);
            // With room for the .dbf (20 rows) but not the .shp, only the finish can tell.
            EXPECT_TRUE(bFinishFailed || uiLimit != 2000);
            StickFolder::COutFile clOut(clFolder.iCreateFile("report.kml"));
            clOut << std::string(5000, 'k');
            EXPECT_FALSE(clOut.bClose());
        });
    }
}

} // namespace
