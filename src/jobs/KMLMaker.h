// The KML export: field objects of the job as a KML 2.2 document, built in
// memory from libkml elements and streamed out as UTF-8 XML by the export's
// own writer (XmlFileSerializer).
//
// Coordinates are longitude and latitude in degrees (WGS 84), converted from
// the program-wide UTM frame position by position. One object per export;
// nothing survives it. Order of use by the reports page: construct,
// vAddJobSummary, vOpenFolder("Applied"), vAddGeoData per record,
// vCloseFolder, bWriteKML.
#pragma once

#include <kml/dom.h>

#include <deque>
#include <ostream>
#include <string>

class CGeoData;
class CGeoObjectSet;

namespace SowvanKML {

// Failures of the export.
class KMLError {
public:
    virtual ~KMLError() = default;
};

// An object the export cannot convert (a null one included).
class UnhandledDataType : public KMLError {
};

class KMLMaker {
public:
    // The 39-character XML declaration, newline included.
    static constexpr const char* S_DECLARATION = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

    // libkml 32-bit colours, aabbggrr.
    static constexpr unsigned I_DEFAULT_LINE = 0xff00ffff;
    static constexpr unsigned I_DEFAULT_POLYGON = 0x407faa55;
    static constexpr unsigned I_BOUNDARY_LINE = 0xffff0000;
    static constexpr unsigned I_BALLOON_TEXT_DEFAULT = 0xff000000;
    static constexpr unsigned I_BALLOON_BACKGROUND_DEFAULT = 0xffffffff;
    static constexpr unsigned I_SUMMARY_TEXT = 0xffcc00ff;
    static constexpr unsigned I_SUMMARY_BACKGROUND = 0xffffffbb;

    // The root with an empty document, the document open for adding.
    KMLMaker();
    KMLMaker(const KMLMaker&) = delete;
    KMLMaker& operator=(const KMLMaker&) = delete;

    // A folder of that name (UTF-8) in the open container, open from now on.
    void vOpenFolder(const std::string& strName);
    // Closes the folder opened last; only folders the caller opened.
    void vCloseFolder();
    // The object as a feature of the open container. Name and description
    // may be null, the style empty (a style by the object's class then).
    // Throws UnhandledDataType (after the line "Unrecognized CGeoDataSet" on
    // standard output) for an object it cannot convert; the document stays
    // as it was and usable. Out of memory inside a conversion leaves the
    // object out.
    void vAddGeoData(const CGeoData* pclObject, const char* pcName, const char* pcDescription,
                     kmldom::StylePtr clStyle);
    // The job-summary placemark: a point at the centre of the first record
    // of the set that has positions, with the description (UTF-8, HTML) as
    // its balloon text. Nothing without such a record.
    void vAddJobSummary(const CGeoObjectSet* pclRecords, const char* pcName, const char* pcDescription);
    // The declaration and the document. False when the tree holds what the
    // writer does not know, when anything was thrown while writing, or when
    // the stream is bad after its flush.
    bool bWriteKML(std::ostream& rclOut);
    // The declaration and libkml's own pretty-printed text of the tree.
    std::string clGetKMLString() const;

    const kmldom::KmlPtr& clRoot() const { return m_kml; }

private:
    kmldom::KmlPtr m_kml;
    std::deque<kmldom::ContainerPtr> m_folderStack; // bottom: the document
};

} // namespace SowvanKML
