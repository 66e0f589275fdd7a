/*
 * Builds a KML tree in memory from field objects and writes it out as XML. The tree grows through
 * a stack of open containers: the constructor puts the document at the bottom, opening a folder
 * attaches it to the top container and pushes it, closing pops it, and new features go to whatever
 * is on top. An object is matched to its class by clConvert, which hands it to a builder for its
 * geometry and style; positions become degrees on the way. The stream is not touched until
 * bWriteKML, so all adding has to come before it.
 */
#include "jobs/KMLMaker.h"

#include "jobs/PolylineHelpers.h"
#include "jobs/XmlFileSerializer.h"

#include "fielddata/AgPointBase.h"
#include "fielddata/GeoObjectSet.h"
#include "fielddata/GuideCircle.h"
#include "fielddata/GuidelineBase.h"
#include "fielddata/PolygonBoundary.h"
#include "fielddata/Polyline.h"
#include "fielddata/PolylineRecord.h"

#include <kml/convenience/convenience.h>

#include <cassert>
#include <iostream>
#include <new>

namespace SowvanKML {

namespace {

// Fetched once, at program start.
kmldom::KmlFactory* const s_pclFactory = kmldom::KmlFactory::GetFactory();

// One segment per degree of the circle.
constexpr int I_CIRCLE_SEGMENTS = 360;

// Latitude and longitude (degrees) of a position; 0 and 0 without one.
CPosition::SLatLonPos stDegrees(const CPosition& rclPosition)
{
    CPosition::SLatLonPos st;
    rclPosition.iGetLatLonPos(&st);
    return st;
}

// Outline points are bare x and y, so they are wrapped in a CPosition to take the same conversion
// as recorded positions.
CPosition::SLatLonPos stDegrees(const xy& stPoint) { return stDegrees(CPosition(stPoint.x, stPoint.y, -1, -1)); }

// Latitude comes first, as libkml's call wants it, although KML text lists longitude first.
void vAddCoordinate(const kmldom::CoordinatesPtr& rclCoordinates, const CPosition::SLatLonPos& st, double dAltitude)
{
    rclCoordinates->add_latlngalt(st.dLatitude, st.dLongitude, dAltitude);
}

// Appends the positions of an edge of a record's outline.
struct SCoordinateAdder {
    // A counted pointer: adders made from the same one append to one shared list, which is how the
    // two edges of a record end up in a single ring.
    kmldom::CoordinatesPtr clCoordinates;
    // Has to agree with the order in which the caller hands over the segments: true when going
    // from first to last, false from last to first.
    bool bForward;
    double dAltitude;
    // Belongs to the adder and not to the list, so a second adder on a list that already has
    // points still writes its own first point.
    bool bAnyAdded = false;

    void vAdd(const xy& stPoint)
    {
        vAddCoordinate(clCoordinates, stDegrees(stPoint), dAltitude);
        bAnyAdded = true;
    }
    // Both end points in the adder's order, the first only for the first segment.
    void vAdd(const line& clSegment)
    {
        // Segments A-B and B-C give A, B, C going forward. Backwards, B-C is handed over first and
        // gives C, B, then A-B adds A.
        const xy& stFirst = bForward ? clSegment.p0 : clSegment.p1;
        const xy& stSecond = bForward ? clSegment.p1 : clSegment.p0;
        // Neighbouring segments share a point, so writing both ends each time would double the
        // joints. A segment that starts away from the end of the one before it does not get its
        // start written.
        if (!bAnyAdded)
            vAdd(stFirst);
        vAdd(stSecond);
    }
};

kmldom::LineStylePtr clLineStyle(unsigned uiColour, double dWidth)
{
    kmldom::LineStylePtr cl = s_pclFactory->CreateLineStyle();
    // The bytes run alpha, blue, green, red: I_BOUNDARY_LINE, 0xffff0000, is opaque blue and
    // I_DEFAULT_LINE, 0xff00ffff, opaque yellow.
    cl->set_color(kmlbase::Color32(uiColour));
    cl->set_width(dWidth);
    return cl;
}

// The outline stays on in both cases, so an unfilled shape still shows its line style. The fill
// colour has alpha 0x40, 64 of 255, which lets about three quarters of the map show through.
kmldom::PolyStylePtr clPolyStyle(bool bFill)
{
    kmldom::PolyStylePtr cl = s_pclFactory->CreatePolyStyle();
    cl->set_color(kmlbase::Color32(KMLMaker::I_DEFAULT_POLYGON));
    cl->set_fill(bFill);
    cl->set_outline(true);
    return cl;
}

// The colours are written only where they differ from the balloon's defaults.
kmldom::BalloonStylePtr clBalloonStyle(const std::string& strText, unsigned uiText, unsigned uiBackground)
{
    kmldom::BalloonStylePtr cl = s_pclFactory->CreateBalloonStyle();
    cl->set_text(strText);
    if (uiText != KMLMaker::I_BALLOON_TEXT_DEFAULT)
        cl->set_textcolor(kmlbase::Color32(uiText));
    if (uiBackground != KMLMaker::I_BALLOON_BACKGROUND_DEFAULT)
        cl->set_bgcolor(kmlbase::Color32(uiBackground));
    return cl;
}

// A style with line, polygon and balloon styles; missing ones are the defaults.
kmldom::StylePtr clStyle(kmldom::LineStylePtr clLine, kmldom::PolyStylePtr clPoly, kmldom::BalloonStylePtr clBalloon)
{
    // Defaults are created anew on each call because a libkml element can have one parent at most;
    // a shared default could not be attached to a second style.
    kmldom::StylePtr cl = s_pclFactory->CreateStyle();
    cl->set_linestyle(clLine ? clLine : clLineStyle(KMLMaker::I_DEFAULT_LINE, 1));
    cl->set_polystyle(clPoly ? clPoly : clPolyStyle(false));
    cl->set_balloonstyle(clBalloon ? clBalloon
                                   : clBalloonStyle("", KMLMaker::I_BALLOON_TEXT_DEFAULT,
                                                    KMLMaker::I_BALLOON_BACKGROUND_DEFAULT));
    return cl;
}

// Boundaries and guide circles are filled and get a line of width 2; whatever else arrives without
// a style is a yellow outline of width 1.
kmldom::StylePtr clStyleByClass(const CGeoData* pclObject)
{
    if (dynamic_cast<const CPolygonBoundary*>(pclObject) != nullptr)
        return clStyle(clLineStyle(KMLMaker::I_BOUNDARY_LINE, 2), clPolyStyle(true), nullptr);
    if (dynamic_cast<const CGuideCircle*>(pclObject) != nullptr)
        return clStyle(clLineStyle(KMLMaker::I_DEFAULT_LINE, 2), clPolyStyle(true), nullptr);
    // Points, guidelines, guide polygons, polylines, records and the rest.
    return clStyle(nullptr, nullptr, nullptr);
}

kmldom::PlacemarkPtr clPlacemark(const char* pcName, const char* pcDescription, const kmldom::StylePtr& clGiven,
                                 const CGeoData* pclObject)
{
    kmldom::PlacemarkPtr cl = s_pclFactory->CreatePlacemark();
    cl->set_name(pcName);
    // The name becomes a std::string and must not be null, so clConvert puts a fallback in its
    // place; a null description leaves the element out.
    if (pcDescription != nullptr)
        cl->set_description(pcDescription);
    // A given style is attached itself and not copied. As libkml allows an element one parent, a
    // caller needs a new style for each object.
    cl->set_styleselector(clGiven ? clGiven : clStyleByClass(pclObject));
    return cl;
}

// A ring of the positions in list order, at the altitude.
kmldom::CoordinatesPtr clListCoordinates(const CGeoDataSet& rclList, double dAltitude)
{
    kmldom::CoordinatesPtr cl = s_pclFactory->CreateCoordinates();
    for (auto it = rclList.begin(); it != rclList.end(); ++it)
        vAddCoordinate(cl, stDegrees(it->clPosition), dAltitude);
    return cl;
}

// The altitude mode decides whether the altitudes in the coordinates count. Clamped to the ground,
// the 1.0 from clPolygonFeature is ignored; relative to the ground, a record's outline lies one
// metre above the terrain.
kmldom::PolygonPtr clPolygon(const kmldom::CoordinatesPtr& clCoordinates, int iAltitudeMode)
{
    kmldom::LinearRingPtr clRing = s_pclFactory->CreateLinearRing();
    clRing->set_coordinates(clCoordinates);
    kmldom::OuterBoundaryIsPtr clOuter = s_pclFactory->CreateOuterBoundaryIs();
    clOuter->set_linearring(clRing);
    kmldom::PolygonPtr cl = s_pclFactory->CreatePolygon();
    cl->set_extrude(false);
    cl->set_tessellate(false);
    cl->set_altitudemode(iAltitudeMode);
    cl->set_outerboundaryis(clOuter);
    return cl;
}

kmldom::FeaturePtr clPolylineFeature(const CGeoDataSet& rclList, const char* pcName, const char* pcDescription,
                                     const kmldom::StylePtr& clGiven)
{
    kmldom::PlacemarkPtr cl = clPlacemark(pcName, pcDescription, clGiven, &rclList);
    kmldom::LineStringPtr clLine = s_pclFactory->CreateLineString();
    clLine->set_coordinates(clListCoordinates(rclList, 0.0));
    clLine->set_extrude(true);
    // Makes the line follow the terrain between positions that lie far apart; KML does this just
    // for lines clamped to the ground or sea floor.
    clLine->set_tessellate(true);
    clLine->set_altitudemode(kmldom::ALTITUDEMODE_CLAMPTOGROUND);
    cl->set_geometry(clLine);
    return cl;
}

kmldom::FeaturePtr clPolygonFeature(const CGeoDataSet& rclList, const char* pcName, const kmldom::StylePtr& clGiven)
{
    kmldom::PlacemarkPtr cl = clPlacemark(pcName, nullptr, clGiven, &rclList);
    cl->set_geometry(clPolygon(clListCoordinates(rclList, 1.0), kmldom::ALTITUDEMODE_CLAMPTOGROUND));
    return cl;
}

kmldom::FeaturePtr clCircleFeature(const CGuideCircle& rclCircle, const char* pcName, const kmldom::StylePtr& clGiven)
{
    double dX = 0.0, dY = 0.0, dRadius = 0.0;
    // Of these three results the radius alone is used. It stays in metres, which libkml's circle
    // helper expects together with a centre in degrees.
    rclCircle.vGetCircle(&dX, &dY, &dRadius);
    const CPosition::SLatLonPos stCentre = stDegrees(rclCircle.clGetCenter());
    kmldom::PlacemarkPtr cl = clPlacemark(pcName, nullptr, clGiven, &rclCircle);
    cl->set_geometry(clPolygon(kmlconvenience::CreateCoordinatesCircle(stCentre.dLatitude, stCentre.dLongitude,
                                                                       dRadius, I_CIRCLE_SEGMENTS),
                               kmldom::ALTITUDEMODE_CLAMPTOGROUND));
    return cl;
}

// The swath outline of a record: the left edge in driving order, the right
// edge backwards (in driving order when the strip closes on itself), at
// altitude 1 above the ground.
kmldom::CoordinatesPtr clOutlineCoordinates(const CPolylineRecord& rclRecord, const std::vector<line>& clCentre)
{
    const double dHalf = PolylineHelpers::dHalfWidth(rclRecord);
    const std::vector<line> clLeft = PolylineHelpers::clRecordEdge(clCentre, dHalf, 0);
    const std::vector<line> clRight = PolylineHelpers::clRecordEdge(clCentre, dHalf, 1);
    kmldom::CoordinatesPtr cl = s_pclFactory->CreateCoordinates();
    // The closing points below read the first or last segment of the left edge, which is undefined
    // on an empty vector. The ring is then returned without coordinates.
    if (clLeft.empty() || clRight.empty())
        return cl;
    SCoordinateAdder stLeft{cl, true, 1.0};
    for (const line& clSegment : clLeft)
        stLeft.vAdd(clSegment);
    const bool bInOrder = PolylineHelpers::bCapsMeet(clLeft, clRight);
    // A fresh adder, so the right edge writes its own first point and the ring crosses the strip
    // from the end of the left edge to there.
    SCoordinateAdder stRight{cl, bInOrder, 1.0};
    if (bInOrder) {
        for (const line& clSegment : clRight)
            stRight.vAdd(clSegment);
        // The way back to the left edge runs along the crossing already made, so the cut between
        // the two edges has no width.
        vAddCoordinate(cl, stDegrees(clLeft.back().p1), 1.0);
    } else {
        // Both the segment order and the ends of each segment are reversed; reversing one alone
        // would make the edge zigzag. With two segments a side the ring is L0, L1, L2, R2, R1, R0
        // and, below, L0 again.
        for (auto it = clRight.rbegin(); it != clRight.rend(); ++it)
            stRight.vAdd(*it);
        // A KML ring has to end on the point it started with.
        vAddCoordinate(cl, stDegrees(clLeft.front().p0), 1.0);
    }
    return cl;
}

kmldom::FeaturePtr clRecordFeature(const CPolylineRecord& rclRecord, const char* pcName, const kmldom::StylePtr& clGiven)
{
    std::vector<line> clCentre;
    PolylineHelpers::vMakeSegments(rclRecord.begin(), rclRecord.end(), &clCentre);
    // Without centre segments there is no swath to outline; the null feature is left out by
    // vAddGeoData.
    if (clCentre.empty())
        return nullptr;
    kmldom::PlacemarkPtr cl = clPlacemark(pcName, nullptr, clGiven, &rclRecord);
    cl->set_geometry(clPolygon(clOutlineCoordinates(rclRecord, clCentre), kmldom::ALTITUDEMODE_RELATIVETOGROUND));
    return cl;
}

// Made by libkml's helper and not by clPlacemark, so neither a given style nor one by class is
// set.
kmldom::FeaturePtr clPointFeature(const CAgPointBase& rclPoint)
{
    const char* pcAttribute = rclPoint.pcGetAttribute();
    const CPosition::SLatLonPos st = stDegrees(rclPoint.clPosition);
    return kmlconvenience::CreatePointPlacemark(pcAttribute != nullptr ? pcAttribute : "Point", st.dLatitude,
                                                st.dLongitude);
}

// The feature of an object, or null for none; throws UnhandledDataType.
kmldom::FeaturePtr clConvert(const CGeoData* pclObject, const char* pcName, const char* pcDescription,
                             const kmldom::StylePtr& clStyle)
{
    // The first cast that fits wins, so a class has to be tested ahead of any of its bases in this
    // chain. The parameter clStyle hides the function of that name here.
    if (const auto* pcl = dynamic_cast<const CGuidelineBase*>(pclObject))
        return clPolylineFeature(*pcl, pcName != nullptr ? pcName : pcNonEmptyText(*pcl), pcDescription, clStyle);
    if (const auto* pcl = dynamic_cast<const CPolyline*>(pclObject))
        return clPolylineFeature(*pcl, pcName != nullptr ? pcName : "polyline", pcDescription, clStyle);
    if (const auto* pcl = dynamic_cast<const CGuideCircle*>(pclObject))
        return clCircleFeature(*pcl, pcName != nullptr ? pcName : "guidecircle", clStyle);
    if (const auto* pcl = dynamic_cast<const CPolylineRecord*>(pclObject))
        return clRecordFeature(*pcl, pcName != nullptr ? pcName : "applied", clStyle);
    if (const auto* pcl = dynamic_cast<const CPolygonBoundary*>(pclObject))
        return clPolygonFeature(*pcl, "boundary", clStyle);
    if (const auto* pcl = dynamic_cast<const CPolygon*>(pclObject))
        return clPolygonFeature(*pcl, "polygon", clStyle);
    if (const auto* pcl = dynamic_cast<const CAgPointBase*>(pclObject))
        return clPointFeature(*pcl);
    // A null object also ends up here, since each dynamic_cast of a null pointer gives null.
    std::cout << "Unrecognized CGeoDataSet" << std::endl;
    throw UnhandledDataType();
}

} // namespace

KMLMaker::KMLMaker() : m_kml(s_pclFactory->CreateKml())
{
    kmldom::DocumentPtr clDocument = s_pclFactory->CreateDocument();
    m_kml->set_feature(clDocument);
    m_folderStack.push_back(clDocument);
}

void KMLMaker::vOpenFolder(const std::string& strName)
{
    assert(!m_folderStack.empty());
    kmldom::FolderPtr clFolder = s_pclFactory->CreateFolder();
    clFolder->set_name(strName);
    // Attached while still empty; what is added later shows up through the shared pointer, and a
    // folder left open is still written.
    m_folderStack.back()->add_feature(clFolder);
    m_folderStack.push_back(clFolder);
}

// Closes must match opens. One too many takes the document itself off the stack, and the next add
// has no container.
void KMLMaker::vCloseFolder()
{
    assert(!m_folderStack.empty());
    m_folderStack.pop_back();
}

void KMLMaker::vAddGeoData(const CGeoData* pclObject, const char* pcName, const char* pcDescription,
                           kmldom::StylePtr clStyle)
{
    assert(!m_folderStack.empty());
    kmldom::FeaturePtr clFeature;
    try {
        // The feature is complete before the tree is touched, so an UnhandledDataType passing
        // through here leaves the document as it was.
        clFeature = clConvert(pclObject, pcName, pcDescription, clStyle);
    } catch (const std::bad_alloc&) {
        return;
    }
    if (clFeature)
        m_folderStack.back()->add_feature(clFeature);
}

void KMLMaker::vAddJobSummary(const CGeoObjectSet* pclRecords, const char* pcName, const char* pcDescription)
{
    assert(!m_folderStack.empty());
    // The first record that has positions: the extents need one.
    const CPolylineRecord* pclFirst = nullptr;
    CGeoObjectSet::SObjectNode* pstNode = nullptr;
    pclRecords->vGetHead(&pstNode);
    for (; pstNode != nullptr && pclFirst == nullptr; pstNode = pstNode->pstNext) {
        const auto* pcl = dynamic_cast<const CPolylineRecord*>(pstNode->pclObject);
        // Objects of other classes and records with an empty list are passed over; the loop stops
        // at the first record that is left.
        if (pcl != nullptr && pcl->pstHead != nullptr)
            pclFirst = pcl;
    }
    if (pclFirst == nullptr)
        return;
    CGeoData::SExtents stExtents;
    pclFirst->vGetExtents(&stExtents, CGeoData::I_EXTENTS_LATLON);
    // The extents were asked for in degrees, so their midpoint can be used directly: top 52.5 and
    // bottom 52.3 give latitude 52.4. It is the middle of the bounding box and may lie beside a
    // curved strip.
    kmldom::PlacemarkPtr clSummary = kmlconvenience::CreatePointPlacemark(
        pcName != nullptr ? pcName : "", (stExtents.dTop + stExtents.dBottom) / 2.0,
        (stExtents.dLeft + stExtents.dRight) / 2.0);
    clSummary->set_styleselector(
        clStyle(nullptr, nullptr,
                clBalloonStyle(pcDescription != nullptr ? pcDescription : "", I_SUMMARY_TEXT, I_SUMMARY_BACKGROUND)));
    m_folderStack.back()->add_feature(clSummary);
}

bool KMLMaker::bWriteKML(std::ostream& rclOut)
{
    try {
        rclOut << S_DECLARATION;
        XmlFileSerializer clWriter(rclOut);
        const bool bWritten = clWriter.bWrite(m_kml);
        // Errors such as a full disk may show up only when buffered text is pushed out, so the
        // flush has to come before the stream's state is read.
        rclOut.flush();
        return bWritten && !rclOut.fail();
    } catch (...) {
        return false;
    }
}

// Holds the whole text in memory and uses libkml's writer, so its layout may differ from what
// bWriteKML produces.
std::string KMLMaker::clGetKMLString() const { return S_DECLARATION + kmldom::SerializePretty(m_kml); }

} // namespace SowvanKML
