#include "model/DataController.h"

#include "core/BufferedGMFile.h"
#include "core/FileStuff.h"
#include "core/GMFile.h"
#include "core/Keyword.h"
#include "devices/KSFamily.h"
#include "fielddata/AgPoint.h"
#include "fielddata/BoundaryObjectSet.h"
#include "fielddata/GuidanceUtil.h"
#include "fielddata/GuideAdaptiveCurve.h"
#include "fielddata/GuideCircle.h"
#include "fielddata/GuideCurvedAB.h"
#include "fielddata/GuidePolygon.h"
#include "fielddata/GuidePolygonSet.h"
#include "fielddata/Guideline.h"
#include "fielddata/Polygon.h"
#include "fielddata/PolygonBoundary.h"
#include "fielddata/Polyline.h"
#include "fielddata/PolylineInterval.h"
#include "fielddata/PolylineRecord.h"
#include "fielddata/RecordObjectSet.h"
#include "model/SettingsFile.h"

#include <algorithm>
#include <cassert>
#include <fstream>
#include <iostream>
#include <unistd.h>

namespace {

// A file being saved, written in large blocks, that remembers its first
// failed write: object writers do not all hand their file results on, and a
// set's own result (400 for an empty set, 5000 for a one-point record) says
// nothing about the file. What is still held when the body ends is written
// by iClose, whose result the save looks at as well.
class CSaveFile : public CBufferedGMFile {
public:
    explicit CSaveFile(const std::string& strPath) : CBufferedGMFile(strPath.c_str(), 0) {}

    int iPutString(const char* pcText, bool bNewLine) override
    {
        const int iResult = CBufferedGMFile::iPutString(pcText, bNewLine);
        if (iResult != I_RES_SUCCESS && m_iFirstFailure == I_RES_SUCCESS)
            m_iFirstFailure = iResult;
        return iResult;
    }
    int iGetFirstFailure() const { return m_iFirstFailure; }

private:
    int m_iFirstFailure = I_RES_SUCCESS;
};

// The kept applied file. A power cut while appending can leave a last line
// without its line end, cut anywhere: cut inside its record number it would
// still parse, as a point of another record. Such a line costs itself only:
// it is not read, and it is cut off before appending starts again (where
// completing it with a line end would make it permanent).
class CAppliedFile : public CGMFile {
public:
    explicit CAppliedFile(const std::string& strPath) : CGMFile(strPath.c_str(), 0) {}

    int iOpen(EAccess eAccess) override
    {
        if (eAccess != Read) {
            vDropCutLine();
            return CGMFile::iOpen(eAccess);
        }
        const int iResult = CGMFile::iOpen(eAccess);
        if (iResult == I_RES_SUCCESS)
            vFindCutLine();
        return iResult;
    }

    int iGetString(char* pcBuffer, unsigned long ulCharsToRead) override
    {
        long lAt = 0;
        if (m_lCutAt >= 0 && iGetPosition(&lAt) == I_RES_SUCCESS && lAt >= m_lCutAt)
            return I_RES_END_OF_FILE;
        return CGMFile::iGetString(pcBuffer, ulCharsToRead);
    }

private:
    // After the header check: where a last line without a line end starts.
    void vFindCutLine()
    {
        m_lCutAt = -1;
        long lDataStart = 0;
        unsigned long ulSize = 0;
        if (iGetPosition(&lDataStart) != I_RES_SUCCESS || iGetFileSize(&ulSize) != I_RES_SUCCESS ||
            ulSize <= static_cast<unsigned long>(lDataStart))
            return;
        // A record line is shorter than the buffer, so its start lies in it.
        char acTail[CDefine::I_MAXLENGTH + 2];
        const unsigned long ulData = static_cast<unsigned long>(lDataStart);
        const unsigned long ulFrom = std::max(ulData, ulSize - std::min<unsigned long>(ulSize, sizeof acTail));
        const size_t uiWanted = ulSize - ulFrom;
        size_t uiGot = 0;
        if (iSetPosition(static_cast<long>(ulFrom), 0) == I_RES_SUCCESS &&
            iRead(acTail, 1, uiWanted, &uiGot) == I_RES_SUCCESS && uiGot == uiWanted &&
            !(uiGot >= 2 && acTail[uiGot - 2] == '\r' && acTail[uiGot - 1] == '\n')) {
            size_t uiStart = uiGot; // just after the tail's last CR LF
            while (uiStart >= 2 && !(acTail[uiStart - 2] == '\r' && acTail[uiStart - 1] == '\n'))
                --uiStart;
            if (uiStart >= 2 || ulFrom == ulData) {
                m_lCutAt = static_cast<long>(ulFrom + (uiStart >= 2 ? uiStart : 0));
                m_ulCutSize = ulSize;
            }
        }
        iSetPosition(lDataStart, 0);
    }

    void vDropCutLine()
    {
        if (m_lCutAt < 0)
            return;
        unsigned long ulSize = 0;
        if (iFileExists(&ulSize) == 1 && ulSize == m_ulCutSize && ::truncate(pcGetFileName(), m_lCutAt) == 0)
            std::cerr << "$PVLT,DBG,applied file: cut last line dropped before appending" << std::endl;
        m_lCutAt = -1;
    }

    long m_lCutAt = -1;
    unsigned long m_ulCutSize = 0;
};

// Every kind the job files hold. The object sets find kinds by registration,
// and a static library drops the objects of kinds nothing names.
void vRegisterJobKinds()
{
    static const bool s_bDone = CAgPoint::bRegisterKind() && CPolygon::bRegisterKind() &&
                                CPolygonBoundary::bRegisterKind() && CPolyline::bRegisterKind() &&
                                CPolylineRecord::bRegisterKind() && CPolylineInterval::bRegisterKind() &&
                                CGuideline::bRegisterKind() && CGuideCurvedAB::bRegisterKind() &&
                                CGuideCircle::bRegisterKind() && CGuideAdaptiveCurve::bRegisterKind() &&
                                CGuidePolygon::bRegisterKind();
    (void)s_bDone;
}

void vReport(const char* pcWhat, const std::string& strPath, int iCode)
{
    std::cerr << "$PVLT,DBG,job data: " << pcWhat << " " << strPath << " (" << iCode << ")" << std::endl;
}

// True when the file's last line is the data-end record: a save writes it last.
bool bEndsWithEndData(const std::string& strPath)
{
    std::ifstream clIn(strPath, std::ios::binary | std::ios::ate);
    const std::streamoff lSize = clIn ? static_cast<std::streamoff>(clIn.tellg()) : 0;
    char ac[32] = {};
    const std::streamoff lTail = std::min<std::streamoff>(lSize, sizeof ac);
    if (lTail == 0 || !clIn.seekg(lSize - lTail) || !clIn.read(ac, lTail))
        return false;
    std::string str(ac, static_cast<size_t>(lTail));
    while (!str.empty() && (str.back() == '\n' || str.back() == '\r'))
        str.pop_back();
    const size_t uiStart = str.rfind('\n');
    return str.substr(uiStart == std::string::npos ? 0 : uiStart + 1) == CKeyword::END_DATA &&
           (uiStart != std::string::npos || lTail == lSize);
}

// The copy of a job file that a load reads. A finished save removes its "~",
// so a "~" found here means the save was cut: the file beside it may be
// incomplete and the "~" the only whole copy. The file is taken when it
// proves itself whole by its data-end record (then only the removal of the
// "~" was cut, and it is done now); otherwise the "~" is read, and kept until
// a save writes a whole new file. bEndRecord: the kind closes with one.
std::string strCopyToLoad(const std::string& strPath, bool bEndRecord)
{
    const std::string strBackup = FileStuff::clBackupName(strPath);
    if (!FileStuff::bIsFile(strBackup))
        return strPath;
    if (bEndRecord && bEndsWithEndData(strPath)) {
        std::cerr << "$PVLT,DBG,job data: a save was cut before its backup was dropped, loading the whole " << strPath
                  << std::endl;
        (void)FileStuff::bDeleteFile(strBackup);
        return strPath;
    }
    std::cerr << "$PVLT,DBG,job data: a save of " << strPath << " was cut, loading the backup " << strBackup
              << std::endl;
    return strBackup;
}

// Points the file at the copy to read, keeping the type of the job file's name.
void vUseCopy(CGMFile& rclFile, const std::string& strCopy)
{
    if (strCopy != rclFile.pcGetFileName())
        rclFile.vSetFileName(strCopy.c_str(), rclFile.iGetFileType());
}

} // namespace

CDataController::CDataController()
{
    vRegisterJobKinds();
}

CDataController::~CDataController()
{
    delete m_pclAppliedFile;
}

void CDataController::vSwitchGuidelineData(CGeoObjectSet* pclSet, bool bKeep)
{
    rclModel().vSwitchGuidelineData(pclSet, bKeep);
}

void CDataController::vSwitchAppliedData(CGeoObjectSet* pclSet, bool bKeep)
{
    rclModel().vSwitchAppliedData(pclSet, bKeep);
}

void CDataController::vSwitchBoundaryData(CGeoObjectSet* pclSet, bool bKeep)
{
    rclModel().vSwitchBoundaryData(pclSet, bKeep);
}

void CDataController::vSwitchNecklaceData(CGeoObjectSet* pclSet, bool bKeep)
{
    rclModel().vSwitchNecklaceData(pclSet, bKeep);
}

void CDataController::vSwitchGuideCircleData(CGeoObjectSet* pclSet, bool bKeep)
{
    rclModel().vSwitchGuideCircleData(pclSet, bKeep);
}

IJobDataModel& CDataController::rclModel()
{
    IJobDataModel* pclModel = pclGetModel();
    assert(pclModel != nullptr);
    return *pclModel;
}

// ---- locations ---------------------------------------------------------------

std::string CDataController::clGetDataDirectory()
{
    return FileStuff::clJoinPath(KSFamily::clGetDataDirectory(), "share/data");
}

std::string CDataController::clGetConfigDirectory()
{
    return CSettingsFile::clGetConfigDirectory();
}

std::string CDataController::clGetConfigFileName(int iNumber)
{
    return CSettingsFile::clGetConfigFileName(iNumber);
}

std::string CDataController::clGetAppliedFileName()
{
    return FileStuff::clJoinPath(clGetDataDirectory(), "applied.rcd");
}

std::string CDataController::clGetBoundariesFileName()
{
    return FileStuff::clJoinPath(clGetDataDirectory(), "boundaries.bnd");
}

std::string CDataController::clGetGuidelinesFileName()
{
    return FileStuff::clJoinPath(clGetDataDirectory(), "guidelines.gln");
}

std::string CDataController::clGetGuideCirclesFileName()
{
    return FileStuff::clJoinPath(clGetDataDirectory(), "guidecircles.gln");
}

std::string CDataController::clGetGuidePolygonsFileName()
{
    return FileStuff::clJoinPath(clGetDataDirectory(), "guidepolygons.gln");
}

std::string CDataController::clGetQuadtreeFileName()
{
    return FileStuff::clJoinPath(clGetDataDirectory(), "quadtree.dat");
}

std::string CDataController::clGetLastRunFileName()
{
    return FileStuff::clJoinPath(clGetDataDirectory(), "lastrun.txt");
}

// ---- saving ------------------------------------------------------------------

template <typename TBody>
bool CDataController::bSave(const std::string& strPath, TBody fnBody)
{
    (void)rclModel();
    FileStuff::CFileBackup clBackup(strPath);
    if (FileStuff::bIsFile(strPath)) {
        // The old file could not be moved aside: leave it as it is (a failed
        // backup would delete it as "the new file").
        vReport("cannot move aside", strPath, 0);
        clBackup.vFinish(true);
        return false;
    }
    bool bResult = false;
    {
        CSaveFile clFile(strPath);
        int iResult = clFile.iCreate();
        if (iResult == CGMFile::I_RES_SUCCESS)
            iResult = clFile.iOpen(CGMFile::Write);
        if (iResult == CGMFile::I_RES_SUCCESS) {
            fnBody(clFile);
            iResult = clFile.iGetFirstFailure();
        }
        const int iClosed = clFile.iClose();
        if (iResult == CGMFile::I_RES_SUCCESS)
            iResult = iClosed;
        bResult = iResult == CGMFile::I_RES_SUCCESS;
        if (!bResult)
            vReport("save failed, previous file kept:", strPath, iResult);
    }
    clBackup.vFinish(bResult);
    return bResult;
}

bool CDataController::bSaveGuidelines(const std::string& strPath)
{
    return bSave(strPath, [this](CGMFile& rclFile) {
        CGeoObjectSet* pclSet = rclModel().pclGetGuidelineSet();
        assert(pclSet != nullptr);
        rclFile.iPutStartData();
        pclSet->vWriteHeader(&rclFile);
        (void)pclSet->iWriteToFile(&rclFile, 1, nullptr, nullptr);
        rclFile.iPutEndData();
    });
}

bool CDataController::bSaveGuideCircles(const std::string& strPath)
{
    return bSave(strPath, [this](CGMFile& rclFile) {
        rclFile.iPutStartData();
        if (CGuideCircle* pclCircle = rclModel().pclGetGuideCircleSet())
            (void)pclCircle->iWriteToFile(&rclFile);
        rclFile.iPutEndData();
    });
}

bool CDataController::bSaveGuidePolygons(const std::string& strPath)
{
    return bSave(strPath, [this](CGMFile& rclFile) {
        rclFile.iPutStartData();
        if (CGuidePolygonSet* pclSet = rclModel().pclGetGuidePolygonSet()) {
            pclSet->vWriteHeader(&rclFile);
            (void)pclSet->iWriteToFile(&rclFile, 1, nullptr, nullptr);
        }
        rclFile.iPutEndData();
    });
}

bool CDataController::bSaveBoundaries(const std::string& strPath)
{
    return bSave(strPath, [this](CGMFile& rclFile) {
        rclFile.iPutStartData();
        if (CBoundaryObjectSet* pclSet = rclModel().pclGetBoundarySet()) {
            pclSet->vWriteHeader(&rclFile);
            (void)pclSet->iWriteToFile(&rclFile, 1, nullptr, nullptr);
        }
        rclFile.iPutEndData();
    });
}

bool CDataController::bSaveAppliedData(const std::string& strPath)
{
    const bool bResult = bSave(strPath, [this](CGMFile& rclFile) {
        // The data start also without a set: the engine appends to this file
        // after the next load, and a reader looks for records only in the block.
        rclFile.iPutStartData();
        if (CRecordObjectSet* pclSet = rclModel().pclGetRecordObjectSet()) {
            pclSet->vWriteHeader(&rclFile);
            (void)pclSet->iWriteToFile(&rclFile, 1, nullptr, nullptr);
        }
    });
    // The kept file's descriptor still refers to the copy that the save has
    // just discarded (or, after a failed save, to the file restored from it;
    // after a load that took the "~", to that copy): follow the name to the
    // file now at the path.
    if (m_pclAppliedFile != nullptr && m_pclAppliedFile->bIsOpen() &&
        (strPath == m_pclAppliedFile->pcGetFileName() ||
         FileStuff::clBackupName(strPath) == m_pclAppliedFile->pcGetFileName())) {
        m_pclAppliedFile->vSetFileName(strPath.c_str(), 0);
        const int iOpened = m_pclAppliedFile->iOpen(CGMFile::Write);
        if (iOpened != CGMFile::I_RES_SUCCESS) {
            vReport("cannot reopen for appending", strPath, iOpened);
            rclModel().vSetGuidanceRecordSet(nullptr);
        }
    }
    return bResult;
}

// ---- loading -----------------------------------------------------------------

bool CDataController::bLoadSet(const std::string& strPath, CGeoObjectSet* pclSet)
{
    CGMFile clFile(strPath.c_str(), 0);
    vUseCopy(clFile, strCopyToLoad(strPath, true));
    return bLoadSet(clFile, pclSet);
}

bool CDataController::bLoadSet(CGMFile& rclFile, CGeoObjectSet* pclSet)
{
    CGeoObjectSet::SFileErrorInfo stError;
    const int iLoad = Guidance::iLoadObjectSet(&rclFile, pclSet, &stError);
    if (iLoad == Guidance::I_LOAD_SUCCESS)
        return true;
    vReport("load failed, nothing taken from", rclFile.pcGetFileName(),
            iLoad == Guidance::I_LOAD_CANT_OPEN ? 0 : stError.iResult);
    delete pclSet;
    return false;
}

template <typename TSet>
TSet* CDataController::pclNewSet(int iFileType)
{
    IJobDataModel& rcl = rclModel();
    TSet* pclSet = new TSet(rcl.iGetUtmZone(), rcl.iGetUtmHemisphere());
    pclSet->vSetFileType(iFileType);
    return pclSet;
}

bool CDataController::bLoadInto(const std::string& strPath, CGeoObjectSet* pclSet,
                                void (CDataController::*pfSwitch)(CGeoObjectSet*, bool))
{
    if (!bLoadSet(strPath, pclSet))
        return false;
    (this->*pfSwitch)(pclSet, false);
    return true;
}

bool CDataController::bLoadGuidelines(const std::string& strPath)
{
    return bLoadInto(strPath, pclNewSet<CGeoObjectSet>(CKeyword::I_FT_GLN), &CDataController::vSwitchGuidelineData);
}

bool CDataController::bLoadGuideCircles(const std::string& strPath)
{
    return bLoadInto(strPath, pclNewSet<CGeoObjectSet>(CKeyword::I_FT_GLN), &CDataController::vSwitchGuideCircleData);
}

bool CDataController::bLoadGuidePolygons(const std::string& strPath)
{
    return bLoadInto(strPath, pclNewSet<CGuidePolygonSet>(CKeyword::I_FT_GLN), &CDataController::vSwitchNecklaceData);
}

bool CDataController::bLoadBoundaries(const std::string& strPath)
{
    CBoundaryObjectSet* pclSet = pclNewSet<CBoundaryObjectSet>(CKeyword::I_FT_BND);
    if (!bLoadSet(strPath, pclSet))
        return false;
    if (!pclSet->bHasUsableBoundary()) {
        vReport("no usable boundary in", strPath, 0);
        delete pclSet;
        return false;
    }
    vSwitchBoundaryData(pclSet, false);
    return true;
}

bool CDataController::bLoadAppliedData(const std::string& strPath)
{
    IJobDataModel& rcl = rclModel();
    // The engine must not write through the old file object once it is gone,
    // whether or not this load succeeds.
    vReleaseAppliedFile();
    // The applied file has no data-end record: after a cut save its "~" is
    // trusted, and appends go to that copy until the next save.
    m_pclAppliedFile = new CAppliedFile(strPath);
    vUseCopy(*m_pclAppliedFile, strCopyToLoad(strPath, false));

    CRecordObjectSet* pclSet = pclNewSet<CRecordObjectSet>(CKeyword::I_FT_RCD);
    if (!bLoadSet(*m_pclAppliedFile, pclSet)) {
        rcl.vRaiseRecordCounter(0);
        return false;
    }

    unsigned int uiRecords = 0;
    unsigned int uiLargestID = 0;
    for (auto it = pclSet->begin(CGeoData::I_CLASS_POLYLINE_RCD); it != pclSet->end(); ++it) {
        ++uiRecords;
        uiLargestID = std::max(uiLargestID, static_cast<const CPolylineRecord*>(*it)->uiID);
    }
    rcl.vRaiseRecordCounter(std::max(uiRecords, uiLargestID));

    const int iOpened = m_pclAppliedFile->iOpen(CGMFile::Write);
    if (iOpened == CGMFile::I_RES_SUCCESS)
        rcl.vSetGuidanceRecordSet(m_pclAppliedFile);
    else
        vReport("cannot append to", strPath, iOpened);
    vSwitchAppliedData(pclSet, false);
    for (auto it = pclSet->begin(CGeoData::I_CLASS_POLYLINE_RCD); it != pclSet->end(); ++it)
        (*it)->eState = CGeoData::I_DATA_CLOSED;
    return true;
}

bool CDataController::bCreateNewFile(const std::string& strPath)
{
    (void)FileStuff::bDeleteFile(strPath);
    CSaveFile clFile(strPath);
    int iResult = clFile.iCreate();
    if (iResult == CGMFile::I_RES_SUCCESS)
        iResult = clFile.iOpen(CGMFile::Write);
    if (iResult == CGMFile::I_RES_SUCCESS) {
        clFile.iPutStartData();
        iResult = clFile.iGetFirstFailure();
    }
    const int iClosed = clFile.iClose();
    if (iResult == CGMFile::I_RES_SUCCESS)
        iResult = iClosed;
    if (iResult != CGMFile::I_RES_SUCCESS)
        vReport("cannot start", strPath, iResult);
    return iResult == CGMFile::I_RES_SUCCESS;
}

void CDataController::vRewriteAppliedData(const std::string& strPath)
{
    vClearAppliedData();
    if (strPath.empty())
        return;
    (void)FileStuff::bDeleteFile(strPath);
    bSaveAppliedData(strPath);
    bLoadAppliedData(strPath);
}

void CDataController::vReleaseAppliedFile()
{
    if (m_pclAppliedFile == nullptr)
        return;
    if (IJobDataModel* pclModel = pclGetModel())
        pclModel->vSetGuidanceRecordSet(nullptr);
    delete m_pclAppliedFile;
    m_pclAppliedFile = nullptr;
}
