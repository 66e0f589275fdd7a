/*
 * Turns polyline records into shapefile layers. vAddGeoData passes such a record to vAddRegion,
 * which splits it into segments, gets an edge at half the width on either side, joins both edges
 * into one ring and ends the shape with the width as its row. vAddLinesAndHashes instead writes
 * the positions as one line, plus a two-point cross mark once a direction is known;
 * CStandardRecordPointInfo carries the previous position from step to step. Layers are made on
 * first use, and a caller learns of failed writes at the end only by calling vFinish.
 */
#include "jobs/ShapeExporter.h"

#include "jobs/PolylineHelpers.h"
#include "jobs/ShapeExceptions.h"

#include "core/Breadcrumbs.h"
#include "fielddata/PolylineRecord.h"

#include <algorithm>
#include <cmath>

namespace SowvanShape {
namespace GeoData {

namespace {

// Each suffix gives a layer its own set of files: with the base name "job", the region geometry
// goes to "job_region.shp".
const char* const S_REGION_SUFFIX = "_region";
const char* const S_LINES_SUFFIX = "_lines";
const char* const S_HASH_SUFFIX = "_hash";


// A vertex of the program-wide frame at altitude 0.
CPosition clVertex(const xy& stPoint) { return CPosition(stPoint.x, stPoint.y, -1, -1); }

// The start of the first segment and the end of each.
std::vector<xy> astChainPoints(const std::vector<line>& clChain)
{
    // A chain of n segments gives n + 1 points, because each segment is taken to start where the
    // one before it ended. The chain must not be empty, as front() needs an element; vAddRegion
    // tests both edges first.
    std::vector<xy> ast;
    ast.reserve(clChain.size() + 1);
    ast.push_back(clChain.front().p0);
    for (const line& cl : clChain)
        ast.push_back(cl.p1);
    return ast;
}

// A layer that was never made counts as closed without error, so vFinish can treat all three
// pointers alike.
bool bCloseLayer(std::unique_ptr<CPositionShapeFile>& rpclLayer)
{
    return rpclLayer == nullptr || rpclLayer->bClose();
}

} // namespace

// Keeps a reference to the record, not a copy, so the record must outlive this object.
CStandardRecordRegionInfo::CStandardRecordRegionInfo(const CPolylineRecord& rclRecord)
    : m_rclRecord(rclRecord), m_astDefinitions{SFieldDefinition{"width", 13, 8, eDouble}}
{
}

CRecord CStandardRecordRegionInfo::clGetRecord() const
{
    CRecord clRecord(m_astDefinitions);
    clRecord.rclGetField("width").vSet(static_cast<double>(m_rclRecord.fWidth));
    return clRecord;
}

CStandardRecordPointInfo::CStandardRecordPointInfo(const CPolylineRecord& rclRecord)
    : m_rclRecord(rclRecord)
    , m_astDefinitions{SFieldDefinition{"LAT", 13, 8, eDouble}, SFieldDefinition{"LON", 13, 8, eDouble},
                       SFieldDefinition{"ELEVATION", 9, 2, eDouble}}
{
}

CRecord CStandardRecordPointInfo::clGetRecord(const CPosition& rclPosition)
{
    vUpdate(rclPosition);
    CRecord clRecord(m_astDefinitions);
    clRecord.rclGetField("LAT").vSet(rclPosition.dGetLatitude());
    clRecord.rclGetField("LON").vSet(rclPosition.dGetLongitude());
    clRecord.rclGetField("ELEVATION").vSet(static_cast<double>(rclPosition.fAltitude));
    return clRecord;
}

void CStandardRecordPointInfo::vUpdate(const CPosition& rclPosition)
{
    if (m_bFirst) {
        m_clPrevious = rclPosition;
        m_bFirst = false;
        return;
    }
    // A repeated position has no direction, and its length of zero would be a divisor below.
    // Leaving here keeps the pair made before.
    if (rclPosition == m_clPrevious)
        return;
    const double dEast = rclPosition.dEasting - m_clPrevious.dEasting;
    const double dNorth = rclPosition.dNorthing - m_clPrevious.dNorthing;
    const double dLength = std::hypot(dEast, dNorth);
    const double dHalf = PolylineHelpers::dHalfWidth(m_rclRecord);
    // The way from the previous position, turned a quarter to the left and scaled to half the
    // width. Going 10 m east with a half width of 3 m gives an offset of 0 east and 3 north, so
    // the first point lies 3 m north and the second 3 m south.
    const double dOffEast = -dNorth / dLength * dHalf;
    const double dOffNorth = dEast / dLength * dHalf;
    m_clPair.first = rclPosition;
    m_clPair.first.vOffset(dOffEast, dOffNorth);
    m_clPair.second = rclPosition;
    m_clPair.second.vOffset(-dOffEast, -dOffNorth);
    m_bHavePair = true;
    m_clPrevious = rclPosition;
}

const std::pair<CPosition, CPosition>& CStandardRecordPointInfo::rclGetCurrentPair(const CPosition& rclPosition)
{
    vUpdate(rclPosition);
    return m_clPair;
}

CShapeExporter::CShapeExporter(const StickFolder::CStickFolder& rclFolder, const std::string& strBaseName)
    : m_clFolder(rclFolder.clDuplicate()), m_strBaseName(strBaseName)
{
}

CShapeExporter::~CShapeExporter()
{
    // Lines, hash, region: the order the layers are finished in.
    m_pclLines.reset();
    m_pclHash.reset();
    m_pclRegion.reset();
}

void CShapeExporter::vAddGeoData(const CGeoData* pclObject)
{
    // The cast gives null for a null object as well as for another type, so one test covers both.
    const auto* pclRecord = dynamic_cast<const CPolylineRecord*>(pclObject);
    if (pclRecord == nullptr)
        return;
    Breadcrumbs::vMark();
    vAddRegion(*pclRecord);
    Breadcrumbs::vMark();
}

void CShapeExporter::vAddRegion(const CPolylineRecord& rclRecord)
{
    Breadcrumbs::vMark();
    const CStandardRecordRegionInfo clInfo(rclRecord);
    // The layer is made before the geometry is known, so a record without segments still leaves a
    // region layer behind.
    if (m_pclRegion == nullptr) {
        Breadcrumbs::vMark();
        m_pclRegion = std::make_unique<CPositionShapeFile>(m_clFolder, m_strBaseName + S_REGION_SUFFIX, eReplace,
                                                           ePolygonM, clInfo.rclGetFieldDefinitions());
        m_bMadeLayer = true;
    }
    Breadcrumbs::vMark();
    std::vector<line> clCentre;
    PolylineHelpers::vMakeSegments(rclRecord.begin(), rclRecord.end(), &clCentre);
    if (!clCentre.empty()) {
        Breadcrumbs::vMark();
        const double dHalf = PolylineHelpers::dHalfWidth(rclRecord);
        const std::vector<line> clLeft = PolylineHelpers::clRecordEdge(clCentre, dHalf, 0);
        const std::vector<line> clRight = PolylineHelpers::clRecordEdge(clCentre, dHalf, 1);
        if (!clLeft.empty() && !clRight.empty()) {
            Breadcrumbs::vMark();
            const std::vector<xy> astLeft = astChainPoints(clLeft);
            std::vector<xy> astRight = astChainPoints(clRight);
            // The ring runs along the left edge and back along the right one. With left L0, L1 and
            // right R0, R1 the reversal gives L0, L1, R1, R0, L0; when bCapsMeet holds, the right
            // edge keeps its order and follows as R0, R1.
            if (!PolylineHelpers::bCapsMeet(clLeft, clRight))
                std::reverse(astRight.begin(), astRight.end());
            for (const xy& st : astLeft)
                m_pclRegion->vAddPoint(clVertex(st), 0.0);
            for (const xy& st : astRight)
                m_pclRegion->vAddPoint(clVertex(st), 0.0);
            // A polygon ring in a shapefile has to end on the vertex it began with.
            m_pclRegion->vAddPoint(clVertex(astLeft.front()), 0.0);
        }
    }
    Breadcrumbs::vMark();
    // Called even when no vertex was added: vEndShape then writes neither shape nor row, so the
    // two stay in step.
    m_pclRegion->vEndShape(clInfo.clGetRecord());
    Breadcrumbs::vMark();
}

void CShapeExporter::vAddLinesAndHashes(const CPolylineRecord& rclRecord)
{
    const CStandardRecordRegionInfo clRegionInfo(rclRecord);
    CStandardRecordPointInfo clPointInfo(rclRecord);
    if (m_pclLines == nullptr) {
        m_pclLines = std::make_unique<CPositionShapeFile>(m_clFolder, m_strBaseName + S_LINES_SUFFIX, eReplace, eArcM,
                                                          clRegionInfo.rclGetFieldDefinitions());
        m_bMadeLayer = true;
    }
    if (m_pclHash == nullptr)
        m_pclHash = std::make_unique<CPositionShapeFile>(m_clFolder, m_strBaseName + S_HASH_SUFFIX, eReplace, eArcM,
                                                         clPointInfo.rclGetFieldDefinitions());
    for (auto it = rclRecord.begin(); it != rclRecord.end(); ++it) {
        const CPosition& rclPosition = *it;
        m_pclLines->vAddPoint(rclPosition, 0.0);
        // This call also moves clPointInfo on to the position, so it has to come before the test
        // of bHavePair.
        const CRecord clRow = clPointInfo.clGetRecord(rclPosition);
        if (!clPointInfo.bHavePair())
            continue; // the first position: no cross line yet
        // Takes the same position a second time; it equals the remembered one, so the pair stays
        // as clGetRecord left it.
        const std::pair<CPosition, CPosition>& rclPair = clPointInfo.rclGetCurrentPair(rclPosition);
        // Both ends of the cross mark carry the position's time stamp as their measure, while the
        // centre line has 0.
        m_pclHash->vAddPoint(rclPair.first, rclPosition.dGetDateTimeStamp());
        m_pclHash->vAddPoint(rclPair.second, rclPosition.dGetDateTimeStamp());
        m_pclHash->vEndShape(clRow);
    }
    m_pclLines->vEndShape(clRegionInfo.clGetRecord());
}

void CShapeExporter::vFinish()
{
    if (m_bFinished)
        return;
    // Set before closing, so that after a throw a second call returns quietly instead of reporting
    // again.
    m_bFinished = true;
    // Every layer is closed, whatever an earlier one did.
    const bool bLines = bCloseLayer(m_pclLines);
    const bool bHash = bCloseLayer(m_pclHash);
    const bool bRegion = bCloseLayer(m_pclRegion);
    if (!bLines || !bHash || !bRegion)
        throw CWriteFailed();
}

} // namespace GeoData
} // namespace SowvanShape
