// The KML export's own XML writer: streams a libkml element tree to an output
// stream as indented UTF-8 text instead of building one string.
//
// It walks the element kinds the export builds (kml, Document, Folder,
// Placemark, Style with its line, polygon and balloon styles, Point,
// LineString, Polygon, outerBoundaryIs, LinearRing, coordinates) through
// libkml's visitor and typed getters, writing the fields in the KML 2.2
// schema order libkml uses. Any other element kind, a field the export never
// sets, an id or an unknown element or attribute kept from parsing makes the
// write fail instead of leaving it out silently.
//
// Text: an element opens on a line of its own (two blanks per open element,
// then "<name>"), closes the same way (an empty element too, on two lines);
// a simple field is one line, "<name/>" when empty. Booleans are 1 and 0,
// colours aabbggrr, widths in the stream's default notation, coordinates one
// tuple a line, longitude, latitude and (when set) altitude with 15
// significant digits; every number in the C locale.
#pragma once

#include <kml/dom.h>
#include <kml/dom/visitor.h>

#include <ostream>
#include <string>
#include <vector>

namespace SowvanKML {

class XmlFileSerializer : private kmldom::Visitor {
public:
    explicit XmlFileSerializer(std::ostream& rclOut);
    XmlFileSerializer(const XmlFileSerializer&) = delete;
    XmlFileSerializer& operator=(const XmlFileSerializer&) = delete;
    ~XmlFileSerializer() override;

    // Writes the tree; false when it holds something the writer does not
    // know or when the stream failed. What was written stays in the stream.
    bool bWrite(const kmldom::ElementPtr& rclRoot);

    // The text as XML 1.0 can carry it: invalid UTF-8 and control characters
    // other than tab, line feed and carriage return become U+FFFD.
    static std::string strCleanText(const std::string& strText);
    // A cleaned text as element content: unchanged without & ' < > ", else
    // in a CDATA section; with XML entities instead when the text holds a
    // CDATA opening or "]]>", which a CDATA section cannot carry.
    static std::string strQuote(const std::string& strText);

private:
    void VisitElement(const kmldom::ElementPtr& rclElement) override;
    void VisitKml(const kmldom::KmlPtr& rclKml) override;
    void VisitDocument(const kmldom::DocumentPtr& rclDocument) override;
    void VisitFolder(const kmldom::FolderPtr& rclFolder) override;
    void VisitPlacemark(const kmldom::PlacemarkPtr& rclPlacemark) override;
    void VisitStyle(const kmldom::StylePtr& rclStyle) override;
    void VisitLineStyle(const kmldom::LineStylePtr& rclStyle) override;
    void VisitPolyStyle(const kmldom::PolyStylePtr& rclStyle) override;
    void VisitBalloonStyle(const kmldom::BalloonStylePtr& rclStyle) override;
    void VisitPoint(const kmldom::PointPtr& rclPoint) override;
    void VisitLineString(const kmldom::LineStringPtr& rclLine) override;
    void VisitLinearRing(const kmldom::LinearRingPtr& rclRing) override;
    void VisitPolygon(const kmldom::PolygonPtr& rclPolygon) override;
    void VisitOuterBoundaryIs(const kmldom::OuterBoundaryIsPtr& rclBoundary) override;
    void VisitCoordinates(const kmldom::CoordinatesPtr& rclCoordinates) override;

    // Marks the write failed.
    void vUnsupported();
    // False (and the write failed) for an element that carries what the
    // writer leaves out: unknown or misplaced elements, unknown attributes.
    bool bPlainElement(const kmldom::Element& rclElement);
    // The same for an Object, also refusing an id or a target id.
    bool bPlainObject(const kmldom::Object& rclObject);
    // The feature fields before and after the style selector.
    void vFeatureFields(const kmldom::FeaturePtr& rclFeature);
    void vContainerFeatures(const kmldom::ContainerPtr& rclContainer);
    // The geometry fields in schema order: extrude, then tessellate (a
    // line or polygon), then altitudeMode; each only when set.
    void vExtrude(const kmldom::ExtrudeGeometryCommon& rclGeometry);
    void vTessellate(bool bHas, bool bValue);
    void vAltitudeMode(const kmldom::AltitudeGeometryCommon& rclGeometry);
    void vChild(const kmldom::ElementPtr& rclChild);

    void vIndent();
    void vBegin(const char* pcName);
    void vEnd();
    void vField(const char* pcName, const std::string& strValue);
    void vBool(const char* pcName, bool bValue) { vField(pcName, bValue ? "1" : "0"); }
    void vColor(const char* pcName, const kmlbase::Color32& clColor);
    void vFlushIfFull();

    std::ostream& m_rclOut;
    std::string m_strBuffer;
    std::vector<const char*> m_apcOpen; // names of the open elements, innermost last
    bool m_bFailed = false;
};

} // namespace SowvanKML
