// A job driven through the guidance engine (two straight passes, a pass with
// a bend, a closed loop and a record of one position), with a boundary, a
// guideline, a circle and a point, exported onto the stand-in stick as the
// reports page does it, then read back by libkml and by GDAL: the KML through
// GDAL's LIBKML and KML drivers and the region shapefile, with the rings,
// the widths and the strips' areas in UTM.
#include "jobs/KMLMaker.h"
#include "jobs/PolylineHelpers.h"
#include "jobs/ShapeExporter.h"
#include "jobs/StickFolder.h"

#include "BoardRoot.h"
#include "GuidanceDrive.h"
#include "LocalPlane.h"
#include "Process.h"
#include "ReaderPrograms.h"
#include "TextFile.h"

#include "fielddata/AgPoint.h"
#include "fielddata/GuideCircle.h"
#include "fielddata/Guideline.h"
#include "fielddata/PolygonBoundary.h"
#include "fielddata/PolylineRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace TestSupport;
namespace fs = std::filesystem;

::testing::Environment* const s_pclFrame = ::testing::AddGlobalTestEnvironment(new CUtmFrame(50.0, 8.5));

constexpr double D_WIDTH = 12.0; // m
constexpr double D_SPEED = 3.0;  // m/s
constexpr double D_RATE = 10.0;  // Hz
constexpr int I_OFF = -1;        // tag of the legs driven without spraying
constexpr int I_SINGLE = 4;      // tag of the leg that sprays at one fix only

// The job: every leg tagged k >= 0 sprays; the legs between do not. The
// loop runs north, turns right by three quarters and drives west over its
// own start, so that its end cap crosses its start cap.
CDrivePath clJobPath()
{
    CDrivePath cl(xy(I_ORIGIN_EAST, I_ORIGIN_NORTH), 0.0); // north
    cl.vStraight(120.0, 0);                                 // a straight pass
    cl.vTurn(D_WIDTH / 2, D_PI, I_OFF);
    cl.vStraight(120.0, 1);                                 // and back, south
    cl.vTurn(20.0, -D_PI / 2, I_OFF);
    cl.vStraight(30.0, I_OFF);
    cl.vStraight(60.0, 2);                                  // a pass with a bend
    cl.vTurn(40.0, D_PI / 2, 2);
    cl.vStraight(60.0, 2);
    cl.vStraight(40.0, I_OFF);
    cl.vTurn(30.0, D_PI / 2, I_OFF);                        // now west, then north
    cl.vTurn(30.0, D_PI / 2, I_OFF);
    cl.vStraight(20.0, 3);                                  // the loop
    cl.vTurn(20.0, 1.5 * D_PI, 3);
    cl.vStraight(22.0, 3);
    cl.vStraight(40.0, I_OFF);
    cl.vStraight(0.3, I_SINGLE);                            // one fix only
    cl.vStraight(30.0, I_OFF);
    return cl;
}

// One feature as ogrinfo prints it.
struct SFeature {
    std::string strLayer;
    std::map<std::string, std::string> clFields; // name -> value text
    std::string strGeometryType;                  // "POLYGON M", "POINT", ...
    std::vector<std::vector<double>> aadTuples;   // of the first ring or line
};

bool bStartsWith(const std::string& str, const std::string& strPrefix) { return str.rfind(strPrefix, 0) == 0; }

// "OGRFeature(<layer>):<n>": the layer.
bool bFeatureStart(const std::string& strLine, std::string* pstrLayer)
{
    const size_t uiEnd = strLine.rfind("):");
    if (!bStartsWith(strLine, "OGRFeature(") || uiEnd == std::string::npos || uiEnd + 2 == strLine.size() ||
        strLine.find_first_not_of("0123456789", uiEnd + 2) != std::string::npos)
        return false;
    *pstrLayer = strLine.substr(11, uiEnd - 11);
    return true;
}

// "  <name> (<type>) = <value>".
bool bField(const std::string& strLine, std::string* pstrName, std::string* pstrValue)
{
    const size_t uiName = strLine.find(' ', 2);
    const size_t uiEquals = strLine.find(") = ");
    if (!bStartsWith(strLine, "  ") || strLine.size() < 3 || strLine[2] == ' ' || uiName == std::string::npos ||
        uiEquals == std::string::npos || strLine.compare(uiName, 2, " (") != 0 || uiEquals < uiName)
        return false;
    *pstrName = strLine.substr(2, uiName - 2);
    *pstrValue = strLine.substr(uiEquals + 4);
    return true;
}

// "  <TYPE>[ Z|M|ZM] ((x y ..., x y ...))": the type and the tuples' text.
bool bGeometry(const std::string& strLine, std::string* pstrType, std::string* pstrTuples)
{
    const size_t uiOpen = strLine.find(" (");
    if (!bStartsWith(strLine, "  ") || uiOpen == std::string::npos || strLine.back() != ')')
        return false;
    const std::string strType = strLine.substr(2, uiOpen - 2);
    if (strType.empty() || strType.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ ") != std::string::npos)
        return false;
    const size_t uiFirst = strLine.find_first_not_of('(', uiOpen + 1);
    const size_t uiLast = strLine.find_last_not_of(')');
    *pstrType = strType;
    *pstrTuples = uiFirst != std::string::npos && uiLast >= uiFirst ? strLine.substr(uiFirst, uiLast - uiFirst + 1) : "";
    return true;
}

std::vector<SFeature> astFeatures(const std::string& strOutput)
{
    std::vector<SFeature> ast;
    std::stringstream clLines(strOutput);
    std::string strA, strB;
    for (std::string strLine; std::getline(clLines, strLine);) {
        if (bFeatureStart(strLine, &strA)) {
            ast.push_back(SFeature{strA, {}, "", {}});
        } else if (!ast.empty() && bField(strLine, &strA, &strB)) {
            ast.back().clFields[strA] = strB;
        } else if (!ast.empty() && bGeometry(strLine, &strA, &strB)) {
            ast.back().strGeometryType = strA;
            std::stringstream clTuples(strB);
            for (std::string strTuple; std::getline(clTuples, strTuple, ',');) {
                std::stringstream clNumbers(strTuple);
                std::vector<double> ad;
                for (double d; clNumbers >> d;)
                    ad.push_back(d);
                ast.back().aadTuples.push_back(ad);
            }
        }
    }
    return ast;
}

std::vector<SFeature> astOfLayer(const std::vector<SFeature>& ast, const std::string& strLayer)
{
    std::vector<SFeature> astOut;
    for (const SFeature& st : ast)
        if (st.strLayer == strLayer)
            astOut.push_back(st);
    return astOut;
}

// The strip of a record as the exports draw it, in the frame's metres: the
// left edge, then the right edge backwards (forwards when the caps meet),
// closed on the first point, or for KML with caps that meet, ended on the
// left edge's last point.
std::vector<xy> astStripRing(const CPolylineRecord& rclRecord, bool bKml)
{
    std::vector<line> clCentre;
    PolylineHelpers::vMakeSegments(rclRecord.begin(), rclRecord.end(), &clCentre);
    const double dHalf = PolylineHelpers::dHalfWidth(rclRecord);
    const std::vector<line> clLeft = PolylineHelpers::clRecordEdge(clCentre, dHalf, 0);
    const std::vector<line> clRight = PolylineHelpers::clRecordEdge(clCentre, dHalf, 1);
    const bool bMeet = PolylineHelpers::bCapsMeet(clLeft, clRight);
    std::vector<xy> ast{clLeft.front().p0};
    for (const line& cl : clLeft)
        ast.push_back(cl.p1);
    std::vector<xy> astRight{clRight.front().p0};
    for (const line& cl : clRight)
        astRight.push_back(cl.p1);
    if (!bMeet)
        std::reverse(astRight.begin(), astRight.end());
    ast.insert(ast.end(), astRight.begin(), astRight.end());
    ast.push_back(bKml && bMeet ? clLeft.back().p1 : clLeft.front().p0);
    return ast;
}

void vExpectRing(const SFeature& st, const std::vector<xy>& astRing, double dAltitude, const char* pcWhat)
{
    ASSERT_EQ(st.aadTuples.size(), astRing.size()) << pcWhat;
    for (size_t i = 0; i < astRing.size(); ++i) {
        const CPosition cl(astRing[i].x, astRing[i].y, -1, -1);
        ASSERT_EQ(st.aadTuples[i].size(), 3u) << pcWhat;
        EXPECT_NEAR(st.aadTuples[i][0], cl.dGetLongitude(), 1e-8) << pcWhat << " " << i;
        EXPECT_NEAR(st.aadTuples[i][1], cl.dGetLatitude(), 1e-8) << pcWhat << " " << i;
        EXPECT_EQ(st.aadTuples[i][2], dAltitude) << pcWhat << " " << i;
    }
}

class ExportScenario : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The engine records every point it is given (no simplifier).
        m_clRig.rclGuidance().vSetAppliedDataTolerance(0.0);
        CGuidanceDrive clDrive(m_clRig.rclGuidance(), m_clRig.rclVehicle(), D_RATE, 9 * 3600 * 1000);
        const CDrivePath clPath = clJobPath();
        bool bSingleDone = false;
        for (CPathWalk clWalk(clPath, D_SPEED, D_RATE); !clWalk.bDone();) {
            const SDrivePose stPose = clWalk.stNext();
            SSpray stSpray;
            stSpray.bOn = stPose.iTag >= 0 && !(stPose.iTag == I_SINGLE && bSingleDone);
            bSingleDone = bSingleDone || stPose.iTag == I_SINGLE;
            stSpray.fWidth = static_cast<float>(D_WIDTH);
            clDrive.stFix(stPose.stPoint, stSpray);
        }
        m_clRig.rclGuidance().vFinishSprayLine();
        // The engine keeps no record of one position; a job file cut after a
        // record's first point holds one.
        auto* pclOne = new CPolylineRecord;
        pclOne->fWidth = static_cast<float>(D_WIDTH);
        pclOne->vAddElementCopy(clAt(-50, -50));
        rclRecords().vAddElement(pclOne);
        vMakeFieldObjects();
    }

    void vMakeFieldObjects()
    {
        auto* pclBoundary = new CPolygonBoundary;
        for (const CPosition& cl : {clAt(-60, -60), clAt(300, -60), clAt(300, 250), clAt(-60, 250)})
            pclBoundary->vAddElement(cl);
        pclBoundary->vClose();
        m_apclField.emplace_back(pclBoundary);
        auto* pclGuide = new CGuideline;
        pclGuide->vSetID(1);
        pclGuide->vSetBoomWidth(D_WIDTH);
        for (CPosition cl : {clAt(0, 0), clAt(0, 120)})
            pclGuide->vAddElement(&cl, true);
        pclGuide->vSetGuidelineName("AB 1");
        m_apclField.emplace_back(pclGuide);
        auto* pclCircle = new CGuideCircle;
        pclCircle->vSetCircle(xy(I_ORIGIN_EAST + 200.0, I_ORIGIN_NORTH + 100.0), 35.0);
        m_apclField.emplace_back(pclCircle);
        auto* pclPoint = new CAgPoint;
        pclPoint->vSetPosition(clAt(10, -20));
        pclPoint->vSetAttribute("Rock");
        m_apclField.emplace_back(pclPoint);
    }

    CGeoObjectSet& rclRecords() { return *m_clRig.pclAppliedData(); }

    CBoardRoot m_clRoot;
    CGuidanceRig m_clRig{D_WIDTH};
    std::vector<std::unique_ptr<CGeoData>> m_apclField; // boundary, guideline, circle, point
};

TEST_F(ExportScenario, ReadBackByLibkmlAndGdal)
{
    const std::string strOgr = strFindProgram("ogrinfo");
    ASSERT_FALSE(strOgr.empty()) << "ogrinfo not found: install gdal-bin (run.sh lists it)";

    std::vector<const CPolylineRecord*> apclRecords;
    for (auto it = rclRecords().begin(0); it != rclRecords().end(); ++it)
        if (const auto* pcl = dynamic_cast<const CPolylineRecord*>(*it))
            apclRecords.push_back(pcl);
    ASSERT_EQ(apclRecords.size(), 5u); // two passes, the bend, the loop, one position
    ASSERT_EQ(apclRecords.back()->uiGetCount(), 1u);
    std::vector<const CPolylineRecord*> apclDrawn(apclRecords.begin(), apclRecords.end() - 1);
    auto bCapsMeet = [](const CPolylineRecord& rcl) {
        std::vector<line> clCentre;
        PolylineHelpers::vMakeSegments(rcl.begin(), rcl.end(), &clCentre);
        const double dHalf = PolylineHelpers::dHalfWidth(rcl);
        return PolylineHelpers::bCapsMeet(PolylineHelpers::clRecordEdge(clCentre, dHalf, 0),
                                          PolylineHelpers::clRecordEdge(clCentre, dHalf, 1));
    };
    EXPECT_FALSE(bCapsMeet(*apclDrawn[2])); // the bend
    EXPECT_TRUE(bCapsMeet(*apclDrawn[3]));  // the loop over its start

    // As the reports page does it, into a date folder on the stick.
    fs::create_directories(m_clRoot.strPath("/media/sda1"));
    const StickFolder::CStickFolder clFolder(StickFolder::CStickFolder::strMountFolder(), {"Reports", "2025_Dec_16"});
    ASSERT_TRUE(clFolder.bIsOpen());
    SowvanKML::KMLMaker clMaker;
    clMaker.vAddJobSummary(&rclRecords(), "Job Summary", " <b> Job Summary </b> <table>");
    clMaker.vOpenFolder("Applied");
    for (const CPolylineRecord* pcl : apclRecords)
        clMaker.vAddGeoData(pcl, nullptr, nullptr, nullptr);
    clMaker.vCloseFolder();
    clMaker.vOpenFolder("Field");
    for (const auto& pcl : m_apclField)
        clMaker.vAddGeoData(pcl.get(), nullptr, nullptr, nullptr);
    clMaker.vCloseFolder();
    StickFolder::COutFile clKml(clFolder.iCreateFile("report.kml"));
    ASSERT_TRUE(clMaker.bWriteKML(clKml));
    ASSERT_TRUE(clKml.bClose());
    {
        SowvanShape::GeoData::CShapeExporter clExporter(clFolder, "report");
        for (const CPolylineRecord* pcl : apclRecords)
            clExporter.vAddGeoData(pcl);
        for (const auto& pcl : m_apclField)
            clExporter.vAddGeoData(pcl.get());
        ASSERT_NO_THROW(clExporter.vFinish());
    }
    const std::string strDir = clFolder.strPath() + "/";
    for (const char* pc : {"report.kml", "report_region.shp", "report_region.shx", "report_region.dbf",
                           "report_region.prj"})
        EXPECT_TRUE(fs::is_regular_file(strDir + pc)) << pc;

    // libkml: the file reads back as the tree.
    std::string strErrors;
    const kmldom::ElementPtr clParsed = kmldom::Parse(strReadFile(strDir + "report.kml"), &strErrors);
    ASSERT_TRUE(clParsed) << strErrors;
    EXPECT_EQ(kmldom::SerializePretty(clParsed), kmldom::SerializePretty(clMaker.clRoot()));

    // GDAL's two KML readers: the summary, the four strips, the four field objects.
    const SChildResult stLibkml = stRunProgram(strOgr, {"-ro", "-al", strDir + "report.kml"});
    const SChildResult stKml =
        stRunProgram(strOgr, {"--config", "GDAL_SKIP", "LIBKML", "-ro", "-al", strDir + "report.kml"});
    ASSERT_EQ(stLibkml.iExitStatus, 0) << stLibkml.strErr;
    ASSERT_EQ(stKml.iExitStatus, 0) << stKml.strErr;
    EXPECT_NE(stLibkml.strOut.find("using driver `LIBKML'"), std::string::npos);
    EXPECT_NE(stKml.strOut.find("using driver `KML'"), std::string::npos);
    for (const SChildResult* pst : {&stLibkml, &stKml}) {
        const std::vector<SFeature> ast = astFeatures(pst->strOut);
        ASSERT_EQ(ast.size(), 9u) << pst->strOut.substr(0, 2000);
        const std::vector<SFeature> astApplied = astOfLayer(ast, "Applied");
        const std::vector<SFeature> astField = astOfLayer(ast, "Field");
        ASSERT_EQ(astApplied.size(), apclDrawn.size());
        ASSERT_EQ(astField.size(), 4u);
        for (size_t i = 0; i < apclDrawn.size(); ++i) {
            EXPECT_EQ(astApplied[i].clFields.at("Name"), "applied");
            EXPECT_EQ(astApplied[i].strGeometryType, "POLYGON Z");
            vExpectRing(astApplied[i], astStripRing(*apclDrawn[i], true), 1.0, "KML strip");
        }
        EXPECT_EQ(astField[0].clFields.at("Name"), "boundary");
        EXPECT_EQ(astField[1].clFields.at("Name"), "AB 1");
        EXPECT_EQ(astField[1].strGeometryType, "LINESTRING Z");
        EXPECT_EQ(astField[2].clFields.at("Name"), "guidecircle");
        EXPECT_EQ(astField[2].aadTuples.size(), 360u);
        EXPECT_EQ(astField[3].clFields.at("Name"), "Rock");
        EXPECT_EQ(astField[3].strGeometryType, "POINT");
        EXPECT_EQ(std::count_if(ast.begin(), ast.end(),
                                [](const SFeature& st) { return st.clFields.count("Name") && st.clFields.at("Name") == "Job Summary"; }),
                  1);
    }

    // The region shapefile, through SQLite with its area in UTM zone 32.
    const SChildResult stShape = stRunProgram(
        strOgr, {"-ro", "-dialect", "SQLite", "-sql",
                 "SELECT *, ST_Area(ST_Transform(geometry, 32632)) AS utm_area FROM report_region",
                 strDir + "report_region.shp"});
    ASSERT_EQ(stShape.iExitStatus, 0) << stShape.strErr;
    const std::vector<SFeature> astRegions = astFeatures(stShape.strOut);
    ASSERT_EQ(astRegions.size(), apclDrawn.size()) << stShape.strOut.substr(0, 2000);
    for (size_t i = 0; i < apclDrawn.size(); ++i) {
        const CPolylineRecord& rcl = *apclDrawn[i];
        EXPECT_EQ(astRegions[i].strGeometryType, "POLYGON M");
        EXPECT_DOUBLE_EQ(std::stod(astRegions[i].clFields.at("width")), static_cast<double>(rcl.fWidth));
        vExpectRing(astRegions[i], astStripRing(rcl, false), 0.0, "shapefile strip");
    }
    // The straight passes: width x length, whatever the UTM conversion of GDAL.
    for (size_t i = 0; i < 2; ++i) {
        const double dArea = apclDrawn[i]->dGetArea();
        EXPECT_NEAR(std::stod(astRegions[i].clFields.at("utm_area")), dArea, 0.005 * dArea) << i;
    }
}

} // namespace
