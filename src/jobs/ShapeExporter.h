// The job's coverage as shapefiles: each recorded coverage polyline becomes
// the polygon of the strip its implement covered, in the region layer
// "<base>_region" (ePolygonM, WGS 84 longitude and latitude) with the
// attribute "width". A second form, a centre-line layer "<base>_lines" and a
// layer of cross marks "<base>_hash", has no caller in the console.
//
// The geometry is computed in metres of the program-wide UTM frame and
// converted vertex by vertex. Every layer comes into being with the first
// record that needs it and is complete only once finished: vFinish closes
// the layers and reports a failure; the destructor finishes silently.
#pragma once

#include "jobs/ShapeExceptions.h"
#include "jobs/ShapeFile.h"
#include "jobs/ShapeRecord.h"
#include "jobs/StickFolder.h"

#include "core/Position.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class CGeoData;
class CPolylineRecord;

namespace SowvanShape {
namespace GeoData {

// The attribute of a region: the record's width.
class CStandardRecordRegionInfo {
public:
    explicit CStandardRecordRegionInfo(const CPolylineRecord& rclRecord);
    const std::vector<SFieldDefinition>& rclGetFieldDefinitions() const { return m_astDefinitions; }
    // "width": the record's width in metres (a float, widened).
    CRecord clGetRecord() const;

private:
    const CPolylineRecord& m_rclRecord;
    std::vector<SFieldDefinition> m_astDefinitions;
};

// The attributes of one position.
class CShapePointInfoBase {
public:
    virtual ~CShapePointInfoBase() = default;
    virtual const std::vector<SFieldDefinition>& rclGetFieldDefinitions() const = 0;
    virtual CRecord clGetRecord(const CPosition& rclPosition) = 0;
};

// The positions of one record, taken in order: "LAT", "LON", "ELEVATION",
// and the strip's left and right edge at the last position taken.
class CStandardRecordPointInfo : public CShapePointInfoBase {
public:
    explicit CStandardRecordPointInfo(const CPolylineRecord& rclRecord);

    const std::vector<SFieldDefinition>& rclGetFieldDefinitions() const override { return m_astDefinitions; }
    // Takes the position (vUpdate), then its latitude, longitude and altitude.
    CRecord clGetRecord(const CPosition& rclPosition) override;
    // The first position is only remembered; one equal to the previous
    // (within 1e-5 m) changes nothing; any other gives the pair at it, half
    // the width to the left and to the right of the way from the previous.
    void vUpdate(const CPosition& rclPosition);
    const std::pair<CPosition, CPosition>& rclGetCurrentPair(const CPosition& rclPosition);
    // A pair was made (a second, different position was taken).
    bool bHavePair() const { return m_bHavePair; }

private:
    const CPolylineRecord& m_rclRecord;
    std::vector<SFieldDefinition> m_astDefinitions;
    CPosition m_clPrevious;
    bool m_bFirst = true;
    bool m_bHavePair = false;
    std::pair<CPosition, CPosition> m_clPair;
};

class CShapeExporter {
public:
    // Layers go into the folder (which need not outlive the exporter), named
    // after strBaseName (UTF-8); nothing is created yet.
    CShapeExporter(const StickFolder::CStickFolder& rclFolder, const std::string& strBaseName);
    // Finishes the layers that exist; never throws.
    ~CShapeExporter();
    CShapeExporter(const CShapeExporter&) = delete;
    CShapeExporter& operator=(const CShapeExporter&) = delete;

    // A coverage record goes into the region layer; a null object and every
    // other kind change nothing. The writer's exceptions pass through.
    void vAddGeoData(const CGeoData* pclObject);
    void vAddRegion(const CPolylineRecord& rclRecord);
    void vAddLinesAndHashes(const CPolylineRecord& rclRecord);
    // Closes the layers (lines, hash, region), each completely; throws
    // CWriteFailed when anything of any layer did not reach its files, the
    // .prj included. Later calls do nothing.
    void vFinish();
    // Whether a layer was made (a save with no coverage records makes none).
    bool bMadeAnyLayer() const { return m_bMadeLayer; }

private:
    StickFolder::CStickFolder m_clFolder;
    std::string m_strBaseName;
    std::unique_ptr<CPositionShapeFile> m_pclLines;
    std::unique_ptr<CPositionShapeFile> m_pclHash;
    std::unique_ptr<CPositionShapeFile> m_pclRegion;
    bool m_bMadeLayer = false;
    bool m_bFinished = false;
};

} // namespace GeoData
} // namespace SowvanShape
