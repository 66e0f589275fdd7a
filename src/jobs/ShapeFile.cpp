/*
 * Writes one shapefile layer and completes its files at close. Vertices arrive through vAddVertex
 * and wait in parallel arrays until vEndShape has vFlushShape hand them to shapelib and then adds
 * the attribute row; vertices not ended before bClose are not written. Failed writes do not throw:
 * they gather in m_clIo, which the file hooks also count into, and bClose turns them into one
 * answer. The shapelib calls on the geometry run inside a CHookScope, where the hooks find the
 * folder and the failure state.
 */
#include "jobs/ShapeFile.h"

#include "jobs/ShapeExceptions.h"

#include <charconv>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace SowvanShape {

namespace {

struct SPrjLine {
    const char* pcText;
    size_t uiWidth; // padded with spaces to this width, then a newline
};

// The widths leave out the newline: 59 + 1 for the first line and 57 + 1 for each of the five
// others make 350 bytes.
const SPrjLine s_astGeographic[] = {
    {"GEOGCS[", 59},
    {"   \"GCS_WGS_1984\",", 57},
    {"   DATUM[\"D_WGS_1984\",", 57},
    {"         SPHEROID[\"WGS_1984\", 6378137, 298.257223563]],", 57},
    {"   PRIMEM[\"Greenwich\", 0],", 57},
    {"   UNIT[\"Degree\",0.017453292519943295]]", 57},
};

// "%d" is the zone, "%f" the central meridian.
const SPrjLine s_astUTM[] = {
    {"PROJCS[", 71},
    {" \"WGS_1984_UTM_Zone_%dN\",", 69},
    {" GEOGCS[\"GCS_WGS_1984\",", 69},
    {"  DATUM[\"D_WGS_1984\", SPHEROID[\"WGS_1984\",6378137,298.257223563]],", 67},
    {"  PRIMEM[\"Greenwich\",0],", 69},
    {"  UNIT[\"Degree\",0.017453292519943295]],", 69},
    {"  PROJECTION[\"Transverse_Mercator\"],", 69},
    {"  PARAMETER[\"latitude_of_origin\",0],", 69},
    {"  PARAMETER[\"central_meridian\",%f],", 69},
    {"  PARAMETER[\"scale_factor\",0.9996],", 69},
    {"  PARAMETER[\"false_easting\",500000],", 69},
    {"  PARAMETER[\"false_northing\",0],", 69},
    {"  UNIT[\"Meter\",1]]", 69},
};

// The padding is an unsigned subtraction, so a text longer than its width would wrap round to a
// huge count. A changed or added line must fit its width.
template <size_t N>
std::string strPadded(const SPrjLine (&astLines)[N])
{
    std::string str;
    for (const SPrjLine& st : astLines) {
        str += st.pcText;
        str.append(st.uiWidth - std::strlen(st.pcText), ' ');
        str += '\n';
    }
    return str;
}

// Replaces the first occurrence only, and changes nothing when there is none.
void vReplace(std::string& rstr, const char* pcFrom, const std::string& strTo)
{
    const size_t ui = rstr.find(pcFrom);
    if (ui != std::string::npos)
        rstr.replace(ui, std::strlen(pcFrom), strTo);
}

// printf's "%f": six decimals, C locale.
std::string strFixed6(double dValue)
{
    char ac[64];
    const std::to_chars_result st = std::to_chars(ac, ac + sizeof ac, dValue, std::chars_format::fixed, 6);
    return std::string(ac, st.ptr);
}

} // namespace

int iToSHPType(EShapeType eKind)
{
    switch (eKind) {
    case ePoint:
        return SHPT_POINT;
    case ePointM:
        return SHPT_POINTM;
    case ePointZ:
        return SHPT_POINTZ;
    case eArc:
        return SHPT_ARC;
    case eArcM:
        return SHPT_ARCM;
    case eArcZ:
        return SHPT_ARCZ;
    case ePolygon:
        return SHPT_POLYGON;
    case ePolygonM:
        return SHPT_POLYGONM;
    case ePolygonZ:
        return SHPT_POLYGONZ;
    case eMultiPoint:
        return SHPT_MULTIPOINT;
    case eMultiPointM:
        return SHPT_MULTIPOINTM;
    case eMultiPointZ:
        return SHPT_MULTIPOINTZ;
    default:
        return SHPT_NULL;
    }
}

bool bHasZ(EShapeType eKind)
{
    return eKind == ePointZ || eKind == eArcZ || eKind == ePolygonZ || eKind == eMultiPointZ;
}

bool bHasM(EShapeType eKind)
{
    return bHasZ(eKind) || eKind == ePointM || eKind == eArcM || eKind == ePolygonM || eKind == eMultiPointM;
}

std::string strProjectionText(EProjection eProjection, int iZone)
{
    if (eProjection == eGeographic)
        return strPadded(s_astGeographic);
    if (eProjection != eUTM)
        return "";
    std::string str = strPadded(s_astUTM);
    vReplace(str, "%d", std::to_string(iZone));
    vReplace(str, "%f", strFixed6(6.0 * iZone - 183.0));
    return str;
}

namespace {

// A vertex asks for x, then y, of the same position: one conversion serves both.
// The key holds the frame as well, which a new job may choose afresh.
const CPosition::SLatLonPos& rstDegrees(const CPosition& rclPosition)
{
    // NaN compares unequal to everything, itself included, so a fresh key never matches and the
    // first position is converted.
    struct SKey {
        double dEasting = std::nan("");
        double dNorthing = std::nan("");
        int iZone = 0;
        int iHemisphere = 0;
    };
    // Each thread has its own result and key. The returned reference shows the latest conversion
    // only, so a caller must read it before asking for another position, as dGetX and dGetY do.
    thread_local CPosition::SLatLonPos s_st;
    thread_local SKey s_stKey;
    if (!rclPosition.bTestFlag(CPosition::BIT_HAVE_DATA)) {
        s_st = CPosition::SLatLonPos(); // 0, 0 without a location
        // The result was just overwritten, so the old key no longer describes it. Without this
        // reset, the next position equal to that key would get 0, 0.
        s_stKey = SKey();
        return s_st;
    }
    if (rclPosition.dEasting != s_stKey.dEasting || rclPosition.dNorthing != s_stKey.dNorthing ||
        CPosition::iUTMZONE != s_stKey.iZone || CPosition::iHEMISPHERE != s_stKey.iHemisphere) {
        // Starts from a blank result, so nothing of the former position remains in a field the
        // conversion leaves alone.
        s_st = CPosition::SLatLonPos();
        rclPosition.iGetLatLonPos(&s_st);
        s_stKey = {rclPosition.dEasting, rclPosition.dNorthing, CPosition::iUTMZONE, CPosition::iHEMISPHERE};
    }
    return s_st;
}

} // namespace

double dGetX(const CPosition& rclPosition) { return rstDegrees(rclPosition).dLongitude; }
double dGetY(const CPosition& rclPosition) { return rstDegrees(rclPosition).dLatitude; }
double dGetZ(const CPosition& rclPosition) { return static_cast<double>(rclPosition.fAltitude); }

CShapeFileBase::CShapeFileBase(const StickFolder::CStickFolder& rclFolder, const std::string& strBaseName,
                               EOpenMode eMode, EShapeType eKind, const std::vector<SFieldDefinition>& astDefinitions)
    : m_clFolder(rclFolder.clDuplicate()), m_eMode(eMode), m_eKind(eKind), m_strBaseName(strBaseName)
{
    if (eMode == eReadOnly || eMode == eReadWrite)
        throw CNotImplemented();
    const std::string strShp = strLayerFileName(strBaseName, "shp");
    if (eMode == eReplace) {
        // The hooks create files only where none of that name exists, so the old ones have to go
        // first. The result is not tested here: an entry that stays makes the creation below fail
        // and throw. The old .prj goes later, in bWriteProjection.
        m_clFolder.bRemove(strShp);
        m_clFolder.bRemove(strLayerFileName(strBaseName, "shx"));
    }
    if (eMode == eCreate || eMode == eReplace) {
        // Creating opens files by name, so this scope needs the folder; the later ones pass null
        // because they only write to or close open files.
        CHookScope clScope(m_clIo, &m_clFolder, false);
        m_hSHP = SHPCreateLL(strShp.c_str(), iToSHPType(eKind), pstHooks());
        if (m_hSHP == nullptr)
            throw CCouldNotCreate();
    }
    // The destructor does not run for an object whose constructor throws, so the open geometry
    // handle has to be closed here before the exception goes on.
    try {
        m_pclDBF = std::make_unique<CDBFFile>(m_clFolder, strBaseName, eMode, astDefinitions);
    } catch (...) {
        CHookScope clScope(m_clIo, nullptr, false);
        if (m_hSHP != nullptr)
            SHPClose(m_hSHP);
        m_hSHP = nullptr;
        throw;
    }
}

CShapeFileBase::~CShapeFileBase() { bClose(); }

void CShapeFileBase::vAddVertex(double dX, double dY, double dZ, double dMeasure)
{
    m_adX.push_back(dX);
    m_adY.push_back(dY);
    m_adZ.push_back(dZ);
    // Pushed for kinds without measures too, so that the four arrays keep the same length.
    m_adM.push_back(bHasM(m_eKind) ? dMeasure : 0.0);
    if (m_eKind == ePoint || m_eKind == ePointM || m_eKind == ePointZ)
        vFlushShape();
}

void CShapeFileBase::vFlushShape()
{
    if (m_adX.empty())
        return;
    // No part start was given, so the whole shape is one part beginning at vertex 0.
    if (m_aiPartStarts.empty())
        m_aiPartStarts.push_back(0);
    if (m_hSHP != nullptr) {
        CHookScope clScope(m_clIo, nullptr, false);
        // The first -1 leaves the shape without a number, and the -1 passed to SHPWriteObject
        // appends it at the end of the file. Null part types make every part a plain ring.
        SHPObject* pstShape = SHPCreateObject(iToSHPType(m_eKind), -1, static_cast<int>(m_aiPartStarts.size()),
                                              m_aiPartStarts.data(), nullptr, static_cast<int>(m_adX.size()),
                                              m_adX.data(), m_adY.data(), m_adZ.data(), m_adM.data());
        if (pstShape == nullptr || SHPWriteObject(m_hSHP, -1, pstShape) < 0)
            m_clIo.vFailed(strLayerFileName(m_strBaseName, "shp") + ": shape not written");
        SHPDestroyObject(pstShape);
    }
    // Cleared whether or not the write succeeded, so that the next shape does not begin with these
    // vertices.
    m_adX.clear();
    m_adY.clear();
    m_adZ.clear();
    m_adM.clear();
    m_aiPartStarts.clear();
}

void CShapeFileBase::vEndShape(const CRecord& rclRecord)
{
    if (m_adX.empty())
        return;
    // Tells a layer that takes shapes from one that was closed or opened nothing. In the latter
    // cases the vertices are dropped, and no row may be written for them.
    const bool bOpen = m_hSHP != nullptr;
    vFlushShape();
    if (!bOpen)
        return;
    m_pclDBF->rclGetRecord() = rclRecord;
    m_pclDBF->vWriteRecord(true);
}

bool CShapeFileBase::bWriteProjection()
{
    const std::string strText = strProjectionText(m_eProjection, m_iUTMZone);
    if (strText.empty())
        return true;
    const std::string strName = strLayerFileName(m_strBaseName, "prj");
    // iCreateFile makes a new file, so when replacing, an old .prj has to be removed first.
    if (m_eMode == eReplace)
        m_clFolder.bRemove(strName);
    const int iFd = m_clFolder.iCreateFile(strName);
    if (iFd < 0) {
        m_clIo.vFailed(strName + ": not created: " + std::strerror(errno));
        return false;
    }
    const bool bWritten = StickFolder::bWriteAll(iFd, strText.data(), strText.size());
    // Saved at once because close may overwrite errno. The descriptor is closed even after a
    // failed write, and the message then names the write's error and not the close's.
    const int iWriteErrno = errno;
    const bool bClosed = ::close(iFd) == 0;
    if (bWritten && bClosed)
        return true;
    m_clIo.vFailed(strName + ": not written: " + std::strerror(bWritten ? errno : iWriteErrno));
    return false;
}

bool CShapeFileBase::bClose()
{
    if (m_bClosed)
        return m_bCloseResult;
    // Set before the work, so that a later call, the destructor's included, gets the stored answer
    // and closes nothing twice.
    m_bClosed = true;
    if (m_hSHP == nullptr) { // a mode that opens nothing
        m_bCloseResult = (m_pclDBF == nullptr || m_pclDBF->bClose()) && !m_clIo.bFailed();
        return m_bCloseResult;
    }
    // The result can be ignored, since each failure in there is also counted in m_clIo, which is
    // read at the end.
    bWriteProjection();
    const bool bDBF = m_pclDBF == nullptr || m_pclDBF->bClose();
    if (m_hSHP != nullptr) {
        CHookScope clScope(m_clIo, nullptr, false);
        SHPClose(m_hSHP);
        m_hSHP = nullptr;
    }
    // Has to be read after SHPClose: shapelib writes its headers while closing, and a failure
    // there is counted only then.
    m_bCloseResult = bDBF && !m_clIo.bFailed();
    return m_bCloseResult;
}

} // namespace SowvanShape
