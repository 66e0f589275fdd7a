// Test helpers for the job data controller: a model that owns the job's data
// sets the way the application model does and records spray lines the way
// the guidance engine does (live into the kept applied file), a controller
// over it (or over the application model itself, TestSupport::CModelRig),
// and positions that survive a file round trip exactly.
#pragma once

#include "core/GMFile.h"
#include "core/Position.h"
#include "fielddata/BoundaryObjectSet.h"
#include "fielddata/GeoObjectSet.h"
#include "fielddata/GuideCircle.h"
#include "fielddata/GuidePolygonSet.h"
#include "fielddata/PolylineRecord.h"
#include "fielddata/RecordObjectSet.h"
#include "model/DataController.h"
#include "model/JobDataModel.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace JobData {

// x metres east and y metres north of 50 N 8.5 E (zone 32 north), rounded to
// the seven decimals of a degree that the files keep.
inline CPosition clAt(double x, double y, float fTimeHMS = 120000.0f)
{
    CPosition::SLatLonPos st;
    st.dLatitude = std::round((50.0 + y / 111200.0) * 1e7) / 1e7;
    st.dLongitude = std::round((8.5 + x / 71600.0) * 1e7) / 1e7;
    st.fAltitude = 100.0f;
    st.iYYDDD = 26350;
    st.fTimeHMS = fTimeHMS;
    return CPosition(&st);
}

inline std::string strRead(const std::string& strPath)
{
    std::ifstream cl(strPath, std::ios::binary);
    std::ostringstream clOut;
    clOut << cl.rdbuf();
    return clOut.str();
}

inline void vWrite(const std::string& strPath, const std::string& strBytes)
{
    std::ofstream(strPath, std::ios::binary) << strBytes;
}

// Owns the job's sets: whoever replaces a set deletes the one it held.
class CJobModel : public IJobDataModel {
public:
    CJobModel() : m_pclGuidelines(new CGeoObjectSet(0, 0)) { m_pclGuidelines->vSetFileType(CKeyword::I_FT_GLN); }
    ~CJobModel() override
    {
        vFinishLine();
        delete m_pclGuidelines;
        delete m_pclCircles;
        delete m_pclNecklace;
        delete m_pclBoundary;
        delete m_pclApplied;
    }
    CJobModel(const CJobModel&) = delete;
    CJobModel& operator=(const CJobModel&) = delete;

    CGeoObjectSet* pclGetGuidelineSet() override { return m_pclGuidelines; }
    CGuideCircle* pclGetGuideCircleSet() override
    {
        if (m_pclCircles == nullptr)
            return nullptr;
        m_pclCircles->vResetCursor();
        return static_cast<CGuideCircle*>(m_pclCircles->pclGetNextObject(CGeoData::I_CLASS_GUIDECIRCLE));
    }
    CGuidePolygonSet* pclGetGuidePolygonSet() override
    {
        return m_pclNecklace != nullptr && m_pclNecklace->uiGetObjCount(CGeoData::I_CLASS_POLYGON_GUIDE) > 0
                   ? m_pclNecklace
                   : nullptr;
    }
    CRecordObjectSet* pclGetRecordObjectSet() override { return m_pclApplied; }
    CBoundaryObjectSet* pclGetBoundarySet() override { return m_pclBoundary; }

    void vSetGuidanceRecordSet(CGMFile* pclFile) override
    {
        if (pclFile != m_pclRecordFile)
            vFinishLine();
        m_pclRecordFile = pclFile;
        ++m_iRecordFileChanges;
    }
    void vRaiseRecordCounter(unsigned int uiCounter) override
    {
        if (uiCounter > m_uiRecordCounter)
            m_uiRecordCounter = uiCounter;
    }
    void vClearAppliedData() override
    {
        vFinishLine();
        vReplace(m_pclApplied, static_cast<CGeoObjectSet*>(nullptr), false);
    }

    void vSwitchGuidelineData(CGeoObjectSet* pclSet, bool bKeep) override { vReplace(m_pclGuidelines, pclSet, bKeep); }
    void vSwitchGuideCircleData(CGeoObjectSet* pclSet, bool bKeep) override { vReplace(m_pclCircles, pclSet, bKeep); }
    void vSwitchNecklaceData(CGeoObjectSet* pclSet, bool bKeep) override { vReplace(m_pclNecklace, pclSet, bKeep); }
    void vSwitchBoundaryData(CGeoObjectSet* pclSet, bool bKeep) override { vReplace(m_pclBoundary, pclSet, bKeep); }
    void vSwitchAppliedData(CGeoObjectSet* pclSet, bool bKeep) override
    {
        vFinishLine();
        vReplace(m_pclApplied, pclSet, bKeep);
    }

    int iGetUtmZone() const override { return 0; }
    int iGetUtmHemisphere() const override { return 0; }

    // The engine's recording of one spray line: a new id, live into the
    // record file when there is one, in the set from its second point on.
    void vStartLine(float fWidth)
    {
        vFinishLine();
        m_pclLine = new CPolylineRecord;
        m_pclLine->uiID = ++m_uiRecordCounter;
        m_pclLine->fWidth = fWidth;
        m_pclLine->fActualRate = 1.0f;
        m_pclLine->fTargetRate = 1.0f;
        if (m_pclRecordFile != nullptr)
            m_pclLine->vSetWriteMode(CPolylineRecord::I_WRITE_LIVE, m_pclRecordFile);
    }
    void vAddPoint(const CPosition& clPoint)
    {
        m_pclLine->vAddElementCopy(clPoint);
        if (m_pclLine->uiCount == 2) {
            if (m_pclApplied == nullptr) {
                m_pclApplied = new CRecordObjectSet(0, 0);
                m_pclApplied->vSetFileType(CKeyword::I_FT_RCD);
            }
            m_pclApplied->vAddElement(m_pclLine);
        }
    }
    void vFinishLine()
    {
        if (m_pclLine == nullptr)
            return;
        if (m_pclLine->uiCount > 1)
            m_pclLine->vClose();
        else
            delete m_pclLine; // never entered the set
        m_pclLine = nullptr;
    }

    CGeoObjectSet* m_pclGuidelines;
    CGeoObjectSet* m_pclCircles = nullptr;
    CGuidePolygonSet* m_pclNecklace = nullptr;
    CBoundaryObjectSet* m_pclBoundary = nullptr;
    CRecordObjectSet* m_pclApplied = nullptr;
    CGMFile* m_pclRecordFile = nullptr; // not owned
    int m_iRecordFileChanges = 0;
    unsigned int m_uiRecordCounter = 0;
    CPolylineRecord* m_pclLine = nullptr; // being recorded

private:
    template <typename TSet>
    static void vReplace(TSet*& rpclHeld, CGeoObjectSet* pclNew, bool bKeep)
    {
        if (!bKeep)
            delete rpclHeld;
        rpclHeld = static_cast<TSet*>(pclNew);
    }
};

class CController : public CDataController {
public:
    explicit CController(IJobDataModel* pclModel) : m_pclModel(pclModel) {}
    ~CController() override { vReleaseAppliedFile(); }

    void vClearAppliedData() override { m_pclModel->vClearAppliedData(); }
    IJobDataModel* pclGetModel() override { return m_pclModel; }
    CGMFile* pclAppliedFile() const { return m_pclAppliedFile; }

private:
    IJobDataModel* m_pclModel;
};

// One job file kind of the controller: its file, its save and its load.
struct SFileKind {
    const char* pcName;
    std::string (*pfPath)();
    bool (CDataController::*pfSave)(const std::string&);
    bool (CDataController::*pfLoad)(const std::string&);
};

enum EFileKind { I_APPLIED, I_GUIDELINES, I_GUIDECIRCLES, I_GUIDEPOLYGONS, I_BOUNDARIES };

inline const SFileKind& rstFileKind(EFileKind eKind)
{
    static const SFileKind s_ast[] = {
        {"applied", &CDataController::clGetAppliedFileName, &CDataController::bSaveAppliedData,
         &CDataController::bLoadAppliedData},
        {"guidelines", &CDataController::clGetGuidelinesFileName, &CDataController::bSaveGuidelines,
         &CDataController::bLoadGuidelines},
        {"guidecircles", &CDataController::clGetGuideCirclesFileName, &CDataController::bSaveGuideCircles,
         &CDataController::bLoadGuideCircles},
        {"guidepolygons", &CDataController::clGetGuidePolygonsFileName, &CDataController::bSaveGuidePolygons,
         &CDataController::bLoadGuidePolygons},
        {"boundaries", &CDataController::clGetBoundariesFileName, &CDataController::bSaveBoundaries,
         &CDataController::bLoadBoundaries},
    };
    return s_ast[eKind];
}

// What a job file holds after its header (whose date line changes with the day).
inline std::string strData(const std::string& strPath)
{
    const std::string strBytes = strRead(strPath);
    const size_t uiAt = strBytes.find("$SDATA");
    return uiAt == std::string::npos ? std::string() : strBytes.substr(uiAt);
}

} // namespace JobData
