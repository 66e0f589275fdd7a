// One shapefile layer over shapelib: the geometry (.shp) with its index
// (.shx), the attribute table (.dbf) and the coordinate-system text (.prj),
// all named after one base name in one stick folder.
//
// A layer collects the vertices of one shape at a time (one part, starting
// at its first vertex) and writes it with its attribute row, so the n-th row
// of the .dbf always belongs to the n-th shape. Files are created new,
// never over an existing file (eReplace removes the old entries first, a
// link and not its target). shapelib completes the files only at close:
// bClose writes the .prj and closes the .dbf, then the .shp and .shx, and
// tells whether everything reached the files; the destructor does the same
// silently when bClose was not called.
#pragma once

#include "jobs/DBFFile.h"
#include "jobs/ShapeHooks.h"
#include "jobs/ShapeRecord.h"
#include "jobs/StickFolder.h"

#include "core/Position.h"

#include <shapefil.h>

#include <memory>
#include <string>
#include <vector>

namespace SowvanShape {

enum EShapeType {
    ePoint = 0,
    ePointM = 1,
    ePointZ = 2,
    eArc = 3,
    eArcM = 4,
    eArcZ = 5,
    ePolygon = 6,
    ePolygonM = 7,
    ePolygonZ = 8,
    eMultiPoint = 9,
    eMultiPointM = 10,
    eMultiPointZ = 11,
};

// shapelib's shape type code (SHPT_*); 0 (null shape) for any other value.
int iToSHPType(EShapeType eKind);
// The kind carries measures (the Z kinds too, as in the shapefile standard).
bool bHasM(EShapeType eKind);
bool bHasZ(EShapeType eKind);

// The .prj written at close; any other value writes none.
enum EProjection { eGeographic = 1, eUTM = 2 };

// The .prj text: geographic WGS 84 (350 bytes), or UTM of a northern zone
// with its central meridian 6 x zone - 183 degrees; "" for any other value.
std::string strProjectionText(EProjection eProjection, int iZone);

// x, y and z of a position: longitude and latitude in degrees (WGS 84), and
// the altitude in metres.
double dGetX(const CPosition& rclPosition);
double dGetY(const CPosition& rclPosition);
double dGetZ(const CPosition& rclPosition);

// What a layer does that does not depend on its point type.
class CShapeFileBase {
public:
    // Opens the layer: throws CNotImplemented for eReadOnly and eReadWrite,
    // CCouldNotCreate when the .shp and .shx cannot be created (an existing
    // one of the name included), and what the attribute file throws, after
    // closing the .shp and .shx it made (they stay on disk).
    CShapeFileBase(const StickFolder::CStickFolder& rclFolder, const std::string& strBaseName, EOpenMode eMode,
                   EShapeType eKind, const std::vector<SFieldDefinition>& astDefinitions);
    virtual ~CShapeFileBase();
    CShapeFileBase(const CShapeFileBase&) = delete;
    CShapeFileBase& operator=(const CShapeFileBase&) = delete;

    // Writes the shape under construction, when it has a vertex, and starts a new one.
    void vFlushShape();
    // Ends the shape: when it has vertices it is written with the row (which
    // replaces the attribute file's current record); without, nothing is
    // written.
    void vEndShape(const CRecord& rclRecord);
    // Writes the .prj, closes the .dbf, then the .shp and .shx. False when a
    // write, flush or close of any of them failed (each failure has its line
    // on the console stream). Later calls do nothing and answer the same.
    bool bClose();

    const std::string& strGetBaseName() const { return m_strBaseName; }

protected:
    void vAddVertex(double dX, double dY, double dZ, double dMeasure);

private:
    bool bWriteProjection();

    StickFolder::CStickFolder m_clFolder;
    SHPHandle m_hSHP = nullptr;
    EOpenMode m_eMode;
    EShapeType m_eKind;
    std::vector<double> m_adX, m_adY, m_adZ, m_adM;
    std::vector<int> m_aiPartStarts;
    CIoState m_clIo;
    std::unique_ptr<CDBFFile> m_pclDBF;
    EProjection m_eProjection = eGeographic;
    int m_iUTMZone = -1;
    std::string m_strBaseName;
    bool m_bClosed = false;
    bool m_bCloseResult = true;
};

template <typename TPoint, double (*pfX)(const TPoint&), double (*pfY)(const TPoint&), double (*pfZ)(const TPoint&)>
class CShapeFile : public CShapeFileBase {
public:
    using CShapeFileBase::CShapeFileBase;

    // One vertex of the shape under construction, with its measure (kept
    // only when the kind has measures). A point kind writes each vertex as
    // a shape of its own at once.
    void vAddPoint(const TPoint& rclPoint, double dMeasure) { vAddVertex(pfX(rclPoint), pfY(rclPoint), pfZ(rclPoint), dMeasure); }
};

// The layer of this system: positions as longitude, latitude and altitude.
using CPositionShapeFile = CShapeFile<CPosition, &dGetX, &dGetY, &dGetZ>;

} // namespace SowvanShape
