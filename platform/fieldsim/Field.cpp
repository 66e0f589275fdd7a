/*
 * Turns the options or a path file into geometry on the UTM plane and writes the matching job
 * files. Latitudes and longitudes enter through stToPlane and leave through vToLatLon, and the
 * geometry between them is in metres. Both depend on the UTM frame kept in CPosition, which the
 * first conversion chooses, so a start point must be converted before anything uses that frame.
 * Lengths stay in metres, while angles come in as degrees and are turned into radians for the path
 * classes.
 */
#include "Field.h"

#include "core/GMFile.h"
#include "core/Keyword.h"
#include "core/Position.h"
#include "fielddata/BoundaryObjectSet.h"
#include "fielddata/GeoObjectSet.h"
#include "fielddata/Guideline.h"
#include "fielddata/PolygonBoundary.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace FieldSim {

namespace {

double dRadians(double dDegrees) { return dDegrees * TestSupport::D_PI / 180.0; }

CPosition clInPlane(const xy& st) { return CPosition(st.x, st.y, -1, -1); }

// The set written as the console's data controller writes its job files.
bool bWriteSet(const std::string& strPath, CGeoObjectSet& rclSet, std::string& rstrError)
{
    CGMFile clFile(strPath.c_str(), 0);
    // Each step runs just if the ones before it succeeded, so iResult keeps the first failure,
    // which is the one reported.
    int iResult = clFile.iCreate();
    if (iResult == CGMFile::I_RES_SUCCESS)
        iResult = clFile.iOpen(CGMFile::Write);
    if (iResult == CGMFile::I_RES_SUCCESS) {
        clFile.iPutStartData();
        rclSet.vWriteHeader(&clFile);
        iResult = rclSet.iWriteToFile(&clFile, 1, nullptr, nullptr);
        if (iResult == CGMFile::I_RES_SUCCESS)
            iResult = clFile.iPutEndData();
    }
    // Closed even after a failure. A close error counts when all else went well, as the last data
    // may not have reached the file.
    const int iClosed = clFile.iClose();
    if (iResult == CGMFile::I_RES_SUCCESS)
        iResult = iClosed;
    if (iResult != CGMFile::I_RES_SUCCESS)
        rstrError = "cannot write " + strPath + " (" + std::to_string(iResult) + ")";
    return iResult == CGMFile::I_RES_SUCCESS;
}

bool bNumber(const std::string& str, double& rd)
{
    std::istringstream cl(str);
    cl >> rd;
    // Reaching the end of the text shows that nothing follows the number: "12" passes and "12m"
    // does not.
    return !cl.fail() && cl.eof() && std::isfinite(rd);
}

} // namespace

// The plane's x is the easting and its y the northing, although the arguments come as latitude,
// then longitude.
xy stToPlane(double dLatitude, double dLongitude)
{
    CPosition::SLatLonPos stLatLon;
    stLatLon.dLatitude = dLatitude;
    stLatLon.dLongitude = dLongitude;
    const CPosition cl(&stLatLon);
    return xy(cl.dEasting, cl.dNorthing);
}

void vToLatLon(const xy& st, double& rdLatitude, double& rdLongitude)
{
    CPosition::SLatLonPos stLatLon;
    (void)clInPlane(st).iGetLatLonPos(&stLatLon);
    rdLatitude = stLatLon.dLatitude;
    rdLongitude = stLatLon.dLongitude;
}

TestSupport::SPassPlan stPassPlan(const SOptions& st)
{
    TestSupport::SPassPlan stPlan;
    stPlan.stOrigin = stToPlane(st.dStartLatitude, st.dStartLongitude);
    stPlan.dBearing = dRadians(st.dBearingDeg);
    stPlan.dLength = st.dLength;
    stPlan.dRunOut = D_RUN_OUT;
    // Pass 0 lies on the start point's line. Eight passes at 18.288 m end at v = 7 * 18.288 =
    // 128.016.
    for (int k = 0; k < st.iPasses; ++k)
        stPlan.clV.push_back(k * st.dSpacing);
    return stPlan;
}

std::unique_ptr<TestSupport::CDrivePath> pclReadPathFile(const SOptions& st, std::vector<double>& radWaits,
                                                         std::string& rstrError)
{
    radWaits.clear();
    std::ifstream clIn(st.strPathFile);
    if (!clIn) {
        rstrError = "cannot read " + st.strPathFile;
        return nullptr;
    }
    struct SLeg {
        bool bTurn;
        double dA, dB;
    };
    // The options' values hold until a start or bearing line replaces them.
    double dLatitude = st.dStartLatitude, dLongitude = st.dStartLongitude, dBearing = st.dBearingDeg;
    // Legs are collected first, because the path object needs its start and bearing when it is
    // made. The whole file is thus checked before any of it is built.
    std::vector<SLeg> astLegs;
    double dDistance = 0.0;
    int iLine = 0;
    for (std::string strLine; std::getline(clIn, strLine);) {
        ++iLine;
        // Without a "#" find gives npos, and substr then keeps the whole line.
        strLine = strLine.substr(0, strLine.find('#'));
        std::istringstream clWords(strLine);
        std::vector<std::string> astr;
        for (std::string str; clWords >> str;)
            astr.push_back(str);
        if (astr.empty())
            continue;
        const std::string strWhere = st.strPathFile + ":" + std::to_string(iLine) + ": ";
        double d1 = 0.0, d2 = 0.0;
        // At most one of the two can be true, as they ask for different word counts, so they can
        // share d1.
        const bool bOne = astr.size() == 2 && bNumber(astr[1], d1);
        const bool bTwo = astr.size() == 3 && bNumber(astr[1], d1) && bNumber(astr[2], d2);
        // Just legs close this phase: a wait may stand before the start or bearing line, as its
        // distance is 0 either way.
        if ((astr[0] == "start" || astr[0] == "bearing") && !astLegs.empty()) {
            rstrError = strWhere + astr[0] + " after the first leg";
            return nullptr;
        }
        // A start outside the range falls through to the last branch and is reported as no path
        // item. Longitude 180 is refused, being the same meridian as -180.
        if (astr[0] == "start" && bTwo && std::fabs(d1) <= 84.0 && d2 >= -180.0 && d2 < 180.0) {
            dLatitude = d1;
            dLongitude = d2;
        } else if (astr[0] == "bearing" && bOne) {
            dBearing = d1;
        } else if (astr[0] == "straight" && bOne && d1 > 0.0 && d1 <= 100000.0) {
            astLegs.push_back({false, d1, 0.0});
            dDistance += d1;
        } else if (astr[0] == "turn" && bTwo && d1 > 0.0 && d1 <= 100000.0 && d2 != 0.0 && std::fabs(d2) <= 3600.0) {
            astLegs.push_back({true, d1, d2});
            // The arc's length is the radius times the angle in radians: radius 10 and 180 degrees
            // add about 31.4 m. The sign is dropped, as a left turn is driven forwards too.
            dDistance += d1 * std::fabs(dRadians(d2));
        } else if (astr[0] == "wait" && astr.size() == 1) {
            // The distance driven so far: after "straight 100" a wait stands at 100. Distances do
            // not decrease from line to line, so the list is in the order in which iDrive needs
            // it.
            radWaits.push_back(dDistance);
        } else {
            rstrError = strWhere + "not a path item: " + strLine;
            return nullptr;
        }
    }
    // A file of comments, start lines or waits alone gives nothing to drive.
    if (astLegs.empty()) {
        rstrError = st.strPathFile + ": no leg";
        return nullptr;
    }
    auto pcl = std::make_unique<TestSupport::CDrivePath>(stToPlane(dLatitude, dLongitude), dRadians(dBearing));
    for (size_t i = 0; i < astLegs.size(); ++i) {
        if (astLegs[i].bTurn)
            pcl->vTurn(astLegs[i].dA, dRadians(astLegs[i].dB), static_cast<int>(i));
        else
            pcl->vStraight(astLegs[i].dA, static_cast<int>(i));
    }
    return pcl;
}

bool bWriteJob(const SOptions& st, std::string& rstrError)
{
    // This converts the start point, so the UTM zone and hemisphere are set before the two sets
    // below are made with them.
    const TestSupport::SPassPlan stPlan = stPassPlan(st);
    const double dHalf = st.dSpacing / 2.0;
    // Needs at least one pass, which bParse ensures for values from the command line.
    const double dLastV = stPlan.clV.back();

    CBoundaryObjectSet clBoundaries(CPosition::iUTMZONE, CPosition::iHEMISPHERE);
    clBoundaries.vSetFileType(CKeyword::I_FT_BND);
    auto* pclField = new CPolygonBoundary;
    pclField->vSetID(1);
    pclField->iRingType = 1;
    // The corners go round the rectangle in order. With the default options u runs from 0 to 300
    // and v from -9.144 to 128.016 + 9.144 = 137.16. The run-out for the turns lies outside.
    for (const xy& stCorner : {xy(0.0, -dHalf), xy(st.dLength, -dHalf), xy(st.dLength, dLastV + dHalf),
                               xy(0.0, dLastV + dHalf)})
        pclField->vAddElement(clInPlane(stPlan.stToUtm(stCorner.x, stCorner.y)));
    pclField->vClose();
    clBoundaries.vAddElement(pclField);

    CGeoObjectSet clGuidelines(CPosition::iUTMZONE, CPosition::iHEMISPHERE);
    clGuidelines.vSetFileType(CKeyword::I_FT_GLN);
    auto* pclLine = new CGuideline();
    pclLine->vSetID(1);
    pclLine->vSetBoomWidth(st.dSpacing);
    // The line lies on v = 0, the middle of the first pass, and points in the driving direction.
    CPosition clA = clInPlane(stPlan.stToUtm(0.0, 0.0)), clB = clInPlane(stPlan.stToUtm(st.dLength, 0.0));
    pclLine->vAddElement(&clA, true);
    pclLine->vAddElement(&clB, true);
    clGuidelines.vAddElement(pclLine);

    // If the boundaries cannot be written, the guidelines are not tried, and the error names the
    // first file.
    return bWriteSet(st.strJobDirectory + "/boundaries.bnd", clBoundaries, rstrError) &&
           bWriteSet(st.strJobDirectory + "/guidelines.gln", clGuidelines, rstrError);
}

} // namespace FieldSim
