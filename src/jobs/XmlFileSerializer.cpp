/*
 * Walks a KML element tree as a visitor and writes it as indented XML text to a stream. bWrite
 * resets the state and starts at the root; a Visit method opens its tag, writes the simple fields,
 * passes child elements back through vChild and closes the tag. Text collects in m_strBuffer and
 * goes out in large pieces. Content the checks find no output for sets m_bFailed instead of being
 * dropped; that flag stops further descent while open tags are still closed, and bWrite returns
 * false, possibly after part of the document has gone out.
 */
#include "jobs/XmlFileSerializer.h"

#include <charconv>
#include <cstring>

namespace SowvanKML {

namespace {

// A threshold, not a limit: the buffer can pass it by the text added since the last check.
constexpr size_t I_FLUSH_SIZE = 256 * 1024;
constexpr const char* S_NEWLINE = "\n";
constexpr const char* S_INDENT = "  ";
constexpr const char* S_REPLACEMENT = "\xEF\xBF\xBD"; // U+FFFD in UTF-8

// "%.*g" of the value in the C locale, whatever the process's locale.
void vAppendNumber(std::string& rstrOut, double dValue, int iPrecision)
{
    // At the 15 digits used here the longest finite form is 22 characters, with sign, point and an
    // exponent such as e-308. A decimal comma from the locale would break the coordinate tuples,
    // where the comma is the separator.
    char ac[32];
    const std::to_chars_result st = std::to_chars(ac, ac + sizeof ac, dValue, std::chars_format::general, iPrecision);
    rstrOut.append(ac, st.ptr);
}

// Length of the well-formed UTF-8 sequence at uiAt, or 0 when the bytes there
// are not one (the maximal invalid part is then one byte, to be replaced).
size_t uiSequenceLength(const std::string& str, size_t uiAt)
{
    // uiAt must lie inside the string. Bytes C3 A9 give 2; C0 and C1 could start only overlong
    // forms and give 0, as does a stray continuation byte.
    const auto uc = static_cast<unsigned char>(str[uiAt]);
    if (uc < 0x80)
        return 1;
    size_t uiLength = 0;
    unsigned char ucLow = 0x80, ucHigh = 0xBF; // range of the second byte
    if (uc >= 0xC2 && uc <= 0xDF) {
        uiLength = 2;
    } else if (uc >= 0xE0 && uc <= 0xEF) {
        uiLength = 3;
        if (uc == 0xE0)
            ucLow = 0xA0; // no overlong forms
        if (uc == 0xED)
            ucHigh = 0x9F; // no surrogates
    } else if (uc >= 0xF0 && uc <= 0xF4) {
        uiLength = 4;
        // F0 with a second byte below 90 would encode a code point under U+10000, which has a
        // shorter form.
        if (uc == 0xF0)
            ucLow = 0x90;
        if (uc == 0xF4)
            ucHigh = 0x8F; // nothing beyond U+10FFFF
    } else {
        return 0;
    }
    if (uiAt + uiLength > str.size())
        return 0;
    for (size_t i = 1; i < uiLength; ++i) {
        const auto ucNext = static_cast<unsigned char>(str[uiAt + i]);
        const unsigned char ucMin = i == 1 ? ucLow : 0x80;
        const unsigned char ucMax = i == 1 ? ucHigh : 0xBF;
        if (ucNext < ucMin || ucNext > ucMax)
            return 0;
    }
    return uiLength;
}

// Code points XML 1.0 cannot carry, and the other control characters:
// C0 but tab, line feed and carriage return; DEL and C1; U+FFFE and U+FFFF.
bool bRefused(const std::string& str, size_t uiAt, size_t uiLength)
{
    // Expects a sequence that uiSequenceLength accepted, as it reads the following bytes without a
    // length check.
    const auto uc0 = static_cast<unsigned char>(str[uiAt]);
    if (uiLength == 1)
        return (uc0 < 0x20 && uc0 != '\t' && uc0 != '\n' && uc0 != '\r') || uc0 == 0x7F;
    const auto uc1 = static_cast<unsigned char>(str[uiAt + 1]);
    if (uiLength == 2)
        return uc0 == 0xC2 && uc1 < 0xA0; // U+0080 .. U+009F
    if (uiLength == 3)
        return uc0 == 0xEF && uc1 == 0xBF && static_cast<unsigned char>(str[uiAt + 2]) >= 0xBE;
    return false;
}

// nullptr for any other value lets vAltitudeMode fail the run instead of writing a wrong name.
const char* pcAltitudeModeName(int iMode)
{
    switch (iMode) {
    case kmldom::ALTITUDEMODE_CLAMPTOGROUND:
        return "clampToGround";
    case kmldom::ALTITUDEMODE_RELATIVETOGROUND:
        return "relativeToGround";
    case kmldom::ALTITUDEMODE_ABSOLUTE:
        return "absolute";
    default:
        return nullptr;
    }
}

} // namespace

// Keeps only a reference, so the stream must outlive the serializer's use of it.
XmlFileSerializer::XmlFileSerializer(std::ostream& rclOut) : m_rclOut(rclOut) {}

XmlFileSerializer::~XmlFileSerializer() = default;

bool XmlFileSerializer::bWrite(const kmldom::ElementPtr& rclRoot)
{
    // State left by an earlier run, failed or not, is cleared so that one object can write several
    // trees.
    m_bFailed = false;
    m_apcOpen.clear();
    m_strBuffer.clear();
    vChild(rclRoot);
    m_rclOut.write(m_strBuffer.data(), static_cast<std::streamsize>(m_strBuffer.size()));
    m_strBuffer.clear();
    // The stream itself is not flushed here, so an error in its own buffer can still turn up when
    // the caller flushes or closes it.
    return !m_bFailed && !m_rclOut.fail();
}

std::string XmlFileSerializer::strCleanText(const std::string& strText)
{
    std::string strOut;
    strOut.reserve(strText.size());
    for (size_t i = 0; i < strText.size();) {
        const size_t uiLength = uiSequenceLength(strText, i);
        // A byte that starts no valid sequence is replaced alone, so a cut-off E2 82 gives two
        // replacement characters; a well-formed but refused sequence such as C2 85 is replaced as
        // a whole by one.
        if (uiLength == 0 || bRefused(strText, i, uiLength)) {
            strOut += S_REPLACEMENT;
            i += uiLength == 0 ? 1 : uiLength;
            continue;
        }
        strOut.append(strText, i, uiLength);
        i += uiLength;
    }
    return strOut;
}

std::string XmlFileSerializer::strQuote(const std::string& strText)
{
    if (strText.find_first_of("&'<>\"") == std::string::npos)
        return strText;
    // Text holding the section's end mark would close a CDATA section early, so text with either
    // mark is escaped character by character. With neither mark present, a & b goes unchanged into
    // one section.
    if (strText.find("<![CDATA[") == std::string::npos && strText.find("]]>") == std::string::npos)
        return "<![CDATA[" + strText + "]]>";
    std::string strOut;
    strOut.reserve(strText.size() + 16);
    for (const char c : strText) {
        switch (c) {
        case '&':
            strOut += "&amp;";
            break;
        case '<':
            strOut += "&lt;";
            break;
        case '>':
            strOut += "&gt;";
            break;
        case '"':
            strOut += "&quot;";
            break;
        case '\'':
            strOut += "&apos;";
            break;
        default:
            strOut += c;
        }
    }
    return strOut;
}

void XmlFileSerializer::vUnsupported() { m_bFailed = true; }

void XmlFileSerializer::vChild(const kmldom::ElementPtr& rclChild)
{
    // After a failure nothing deeper is visited, so callers can simply go on to their vEnd. A null
    // element is itself a failure.
    if (m_bFailed)
        return;
    if (!rclChild) {
        vUnsupported();
        return;
    }
    rclChild->Accept(this);
}

bool XmlFileSerializer::bPlainElement(const kmldom::Element& rclElement)
{
    // Content libkml kept without recognising or placing it would be lost in the output, so it
    // fails the run. The result also reflects earlier failures, not just this element.
    if (rclElement.get_unknown_elements_array_size() != 0 || rclElement.get_misplaced_elements_array_size() != 0 ||
        rclElement.GetUnknownAttributes() != nullptr)
        vUnsupported();
    return !m_bFailed;
}

bool XmlFileSerializer::bPlainObject(const kmldom::Object& rclObject)
{
    if (rclObject.has_id() || rclObject.has_targetid())
        vUnsupported();
    return bPlainElement(rclObject);
}

// Fallback for element types without a writer of their own: they fail the run instead of vanishing
// from the output.
void XmlFileSerializer::VisitElement(const kmldom::ElementPtr&) { vUnsupported(); }

void XmlFileSerializer::VisitKml(const kmldom::KmlPtr& rclKml)
{
    if (!bPlainElement(*rclKml) || rclKml->has_hint() || rclKml->has_networklinkcontrol()) {
        vUnsupported();
        return;
    }
    vBegin("kml");
    if (rclKml->has_feature())
        vChild(rclKml->get_feature());
    vEnd();
}

void XmlFileSerializer::VisitDocument(const kmldom::DocumentPtr& rclDocument)
{
    // These are the lists of schemas and shared styles; the document's own single style selector
    // passes through vFeatureFields.
    if (rclDocument->get_schema_array_size() != 0 || rclDocument->get_styleselector_array_size() != 0) {
        vUnsupported();
        return;
    }
    vBegin("Document");
    vFeatureFields(rclDocument);
    vContainerFeatures(rclDocument);
    vEnd();
}

void XmlFileSerializer::VisitFolder(const kmldom::FolderPtr& rclFolder)
{
    // No check here: vFeatureFields runs the object check, after the tag is already open.
    vBegin("Folder");
    vFeatureFields(rclFolder);
    vContainerFeatures(rclFolder);
    vEnd();
}

void XmlFileSerializer::VisitPlacemark(const kmldom::PlacemarkPtr& rclPlacemark)
{
    vBegin("Placemark");
    vFeatureFields(rclPlacemark);
    if (rclPlacemark->has_geometry())
        vChild(rclPlacemark->get_geometry());
    vEnd();
}

void XmlFileSerializer::vFeatureFields(const kmldom::FeaturePtr& rclFeature)
{
    const kmldom::Feature& rcl = *rclFeature;
    // The fields tested here have no output below, so the presence of one fails the run.
    // Supporting another field means writing it at its place in KML's element order and removing
    // its test from this condition.
    if (!bPlainObject(rcl) || rcl.has_visibility() || rcl.has_open() || rcl.has_atomauthor() ||
        rcl.has_atomlink() || rcl.has_address() || rcl.has_xaladdressdetails() || rcl.has_phonenumber() ||
        rcl.has_snippet() || rcl.has_abstractview() || rcl.has_timeprimitive() || rcl.has_styleurl() ||
        rcl.has_region() || rcl.has_extendeddata() || rcl.has_gx_balloonvisibility()) {
        vUnsupported();
        return;
    }
    if (rcl.has_name())
        vField("name", rcl.get_name());
    if (rcl.has_description())
        vField("description", rcl.get_description());
    if (rcl.has_styleselector())
        vChild(rcl.get_styleselector());
}

void XmlFileSerializer::vContainerFeatures(const kmldom::ContainerPtr& rclContainer)
{
    for (size_t i = 0; i < rclContainer->get_feature_array_size() && !m_bFailed; ++i)
        vChild(rclContainer->get_feature_array_at(i));
}

void XmlFileSerializer::VisitStyle(const kmldom::StylePtr& rclStyle)
{
    if (!bPlainObject(*rclStyle) || rclStyle->has_iconstyle() || rclStyle->has_labelstyle() ||
        rclStyle->has_liststyle()) {
        vUnsupported();
        return;
    }
    // Sub-styles go out in the order of the KML schema, so a new one has to be inserted at its
    // schema position.
    vBegin("Style");
    if (rclStyle->has_linestyle())
        vChild(rclStyle->get_linestyle());
    if (rclStyle->has_polystyle())
        vChild(rclStyle->get_polystyle());
    if (rclStyle->has_balloonstyle())
        vChild(rclStyle->get_balloonstyle());
    vEnd();
}

void XmlFileSerializer::VisitLineStyle(const kmldom::LineStylePtr& rclStyle)
{
    if (!bPlainObject(*rclStyle) || rclStyle->has_colormode()) {
        vUnsupported();
        return;
    }
    vBegin("LineStyle");
    if (rclStyle->has_color())
        vColor("color", rclStyle->get_color());
    if (rclStyle->has_width()) {
        std::string strWidth;
        vAppendNumber(strWidth, rclStyle->get_width(), 6); // the stream's default notation
        vField("width", strWidth);
    }
    vEnd();
}

void XmlFileSerializer::VisitPolyStyle(const kmldom::PolyStylePtr& rclStyle)
{
    if (!bPlainObject(*rclStyle) || rclStyle->has_colormode()) {
        vUnsupported();
        return;
    }
    vBegin("PolyStyle");
    if (rclStyle->has_color())
        vColor("color", rclStyle->get_color());
    if (rclStyle->has_fill())
        vBool("fill", rclStyle->get_fill());
    if (rclStyle->has_outline())
        vBool("outline", rclStyle->get_outline());
    vEnd();
}

void XmlFileSerializer::VisitBalloonStyle(const kmldom::BalloonStylePtr& rclStyle)
{
    if (!bPlainObject(*rclStyle) || rclStyle->has_displaymode()) {
        vUnsupported();
        return;
    }
    vBegin("BalloonStyle");
    if (rclStyle->has_bgcolor())
        vColor("bgColor", rclStyle->get_bgcolor());
    if (rclStyle->has_textcolor())
        vColor("textColor", rclStyle->get_textcolor());
    // The text may hold HTML; the quoting in vField makes it character data, so its tags do not
    // become XML elements.
    if (rclStyle->has_text())
        vField("text", rclStyle->get_text());
    vEnd();
}

void XmlFileSerializer::vExtrude(const kmldom::ExtrudeGeometryCommon& rclGeometry)
{
    if (rclGeometry.has_extrude())
        vBool("extrude", rclGeometry.get_extrude());
}

void XmlFileSerializer::vTessellate(bool bHas, bool bValue)
{
    if (bHas)
        vBool("tessellate", bValue);
}

void XmlFileSerializer::vAltitudeMode(const kmldom::AltitudeGeometryCommon& rclGeometry)
{
    // The gx extension is refused even next to a plain altitudeMode. The caller's tag is open by
    // now; the caller continues to its vEnd and closes it.
    if (rclGeometry.has_gx_altitudemode()) {
        vUnsupported();
        return;
    }
    if (!rclGeometry.has_altitudemode())
        return;
    const char* pcName = pcAltitudeModeName(rclGeometry.get_altitudemode());
    if (pcName == nullptr) {
        vUnsupported();
        return;
    }
    vField("altitudeMode", pcName);
}

void XmlFileSerializer::VisitPoint(const kmldom::PointPtr& rclPoint)
{
    // bPlainObject has recorded the failure already, so returning is enough.
    if (!bPlainObject(*rclPoint))
        return;
    vBegin("Point");
    vExtrude(*rclPoint);
    vAltitudeMode(*rclPoint);
    if (rclPoint->has_coordinates())
        vChild(rclPoint->get_coordinates());
    vEnd();
}

void XmlFileSerializer::VisitLineString(const kmldom::LineStringPtr& rclLine)
{
    if (!bPlainObject(*rclLine))
        return;
    vBegin("LineString");
    vExtrude(*rclLine);
    vTessellate(rclLine->has_tessellate(), rclLine->get_tessellate());
    vAltitudeMode(*rclLine);
    if (rclLine->has_coordinates())
        vChild(rclLine->get_coordinates());
    vEnd();
}

void XmlFileSerializer::VisitLinearRing(const kmldom::LinearRingPtr& rclRing)
{
    if (!bPlainObject(*rclRing))
        return;
    vBegin("LinearRing");
    vExtrude(*rclRing);
    vTessellate(rclRing->has_tessellate(), rclRing->get_tessellate());
    vAltitudeMode(*rclRing);
    if (rclRing->has_coordinates())
        vChild(rclRing->get_coordinates());
    vEnd();
}

void XmlFileSerializer::VisitPolygon(const kmldom::PolygonPtr& rclPolygon)
{
    // Inner boundaries are holes; leaving them out would fill them in, so a polygon with holes is
    // refused.
    if (!bPlainObject(*rclPolygon) || rclPolygon->get_innerboundaryis_array_size() != 0) {
        vUnsupported();
        return;
    }
    vBegin("Polygon");
    vExtrude(*rclPolygon);
    vTessellate(rclPolygon->has_tessellate(), rclPolygon->get_tessellate());
    vAltitudeMode(*rclPolygon);
    if (rclPolygon->has_outerboundaryis())
        vChild(rclPolygon->get_outerboundaryis());
    vEnd();
}

void XmlFileSerializer::VisitOuterBoundaryIs(const kmldom::OuterBoundaryIsPtr& rclBoundary)
{
    if (!bPlainElement(*rclBoundary))
        return;
    vBegin("outerBoundaryIs");
    if (rclBoundary->has_linearring())
        vChild(rclBoundary->get_linearring());
    vEnd();
}

void XmlFileSerializer::VisitCoordinates(const kmldom::CoordinatesPtr& rclCoordinates)
{
    if (!bPlainElement(*rclCoordinates))
        return;
    vBegin("coordinates");
    const size_t uiCount = rclCoordinates->get_coordinates_array_size();
    for (size_t i = 0; i < uiCount && !m_bFailed; ++i) {
        const kmlbase::Vec3 clTuple = rclCoordinates->get_coordinates_array_at(i);
        // One tuple per line: longitude 8.5, latitude 47.25 and altitude 400 give 8.5,47.25,400.
        // No space may stand inside a tuple, as white space separates tuples.
        vIndent();
        vAppendNumber(m_strBuffer, clTuple.get_longitude(), 15);
        m_strBuffer += ',';
        vAppendNumber(m_strBuffer, clTuple.get_latitude(), 15);
        if (clTuple.has_altitude()) {
            m_strBuffer += ',';
            vAppendNumber(m_strBuffer, clTuple.get_altitude(), 15);
        }
        m_strBuffer += S_NEWLINE;
        // Checked per tuple because a long line is one single element, and waiting for its vEnd
        // would hold all of it in memory.
        vFlushIfFull();
    }
    vEnd();
}

void XmlFileSerializer::vIndent()
{
    // The depth is the number of open tags: with three open, the line starts with six spaces.
    for (size_t i = 0; i < m_apcOpen.size(); ++i)
        m_strBuffer += S_INDENT;
}

void XmlFileSerializer::vBegin(const char* pcName)
{
    vIndent();
    m_strBuffer += '<';
    m_strBuffer += pcName;
    m_strBuffer += '>';
    m_strBuffer += S_NEWLINE;
    // Pushed after the indent, so the start tag stands at its parent's inner depth. The pointer is
    // stored, not the text: the name must live until the matching vEnd, as string literals do.
    m_apcOpen.push_back(pcName);
}

void XmlFileSerializer::vEnd()
{
    // Needs an open tag, since back() on an empty stack is undefined. The pop precedes vIndent so
    // that the end tag lines up with its start tag.
    const char* pcName = m_apcOpen.back();
    m_apcOpen.pop_back();
    vIndent();
    m_strBuffer += "</";
    m_strBuffer += pcName;
    m_strBuffer += '>';
    m_strBuffer += S_NEWLINE;
    vFlushIfFull();
}

void XmlFileSerializer::vField(const char* pcName, const std::string& strValue)
{
    vIndent();
    m_strBuffer += '<';
    m_strBuffer += pcName;
    // Testing the raw value is enough: cleaning replaces bad bytes and removes none, so text that
    // is not empty stays so.
    if (strValue.empty()) {
        m_strBuffer += "/>";
    } else {
        m_strBuffer += '>';
        m_strBuffer += strQuote(strCleanText(strValue));
        m_strBuffer += "</";
        m_strBuffer += pcName;
        m_strBuffer += '>';
    }
    m_strBuffer += S_NEWLINE;
}

void XmlFileSerializer::vColor(const char* pcName, const kmlbase::Color32& clColor)
{
    // KML orders a color as alpha, blue, green, red, so opaque red is ff0000ff.
    vField(pcName, clColor.to_string_abgr());
}

void XmlFileSerializer::vFlushIfFull()
{
    if (m_strBuffer.size() < I_FLUSH_SIZE)
        return;
    m_rclOut.write(m_strBuffer.data(), static_cast<std::streamsize>(m_strBuffer.size()));
    m_strBuffer.clear();
    // Ends the walk early instead of building the rest for a broken stream.
    if (m_rclOut.fail())
        m_bFailed = true;
}

} // namespace SowvanKML
