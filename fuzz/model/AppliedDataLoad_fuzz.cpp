// Arbitrary bytes as the job's applied-records file through the data
// controller: the load (with its search for a cut last line and the reopen
// for appending, which drops such a line), a save of what was loaded and a
// second load. A file that loaded saves into one that loads again and saves
// the same.
#include "core/GMFile.h"
#include "fielddata/RecordObjectSet.h"
#include "model/DataController.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// Holds what the controller hands over: the applied records and the file.
class CModel : public IJobDataModel {
public:
    ~CModel() override { delete m_pclApplied; }
    CGeoObjectSet* pclGetGuidelineSet() override { return nullptr; }
    CGuideCircle* pclGetGuideCircleSet() override { return nullptr; }
    CGuidePolygonSet* pclGetGuidePolygonSet() override { return nullptr; }
    CRecordObjectSet* pclGetRecordObjectSet() override { return m_pclApplied; }
    CBoundaryObjectSet* pclGetBoundarySet() override { return nullptr; }
    void vSetGuidanceRecordSet(CGMFile* pclFile) override { m_pclFile = pclFile; }
    void vRaiseRecordCounter(unsigned int) override {}
    void vClearAppliedData() override { vSwitchAppliedData(nullptr, false); }
    void vSwitchGuidelineData(CGeoObjectSet* pclSet, bool) override { delete pclSet; }
    void vSwitchGuideCircleData(CGeoObjectSet* pclSet, bool) override { delete pclSet; }
    void vSwitchNecklaceData(CGeoObjectSet* pclSet, bool) override { delete pclSet; }
    void vSwitchBoundaryData(CGeoObjectSet* pclSet, bool) override { delete pclSet; }
    void vSwitchAppliedData(CGeoObjectSet* pclSet, bool) override
    {
        delete m_pclApplied;
        m_pclApplied = static_cast<CRecordObjectSet*>(pclSet);
    }
    int iGetUtmZone() const override { return 0; }
    int iGetUtmHemisphere() const override { return 0; }

    CRecordObjectSet* m_pclApplied = nullptr;
    CGMFile* m_pclFile = nullptr;
};

class CController : public CDataController {
public:
    explicit CController(CModel* pclModel) : m_pclModel(pclModel) {}
    ~CController() override { vReleaseAppliedFile(); }
    void vClearAppliedData() override { m_pclModel->vClearAppliedData(); }
    IJobDataModel* pclGetModel() override { return m_pclModel; }

private:
    CModel* m_pclModel;
};

// Kept for the whole run: the clean-up at exit still needs it.
const std::string& strPath()
{
    static const std::string* s_pstrPath = [] {
        const char* pcTmp = std::getenv("TMPDIR");
        std::string strBase = pcTmp != nullptr && *pcTmp != '\0' ? pcTmp : "/tmp";
        if (pcTmp == nullptr && ::access("/dev/shm", W_OK) == 0)
            strBase = "/dev/shm"; // closing a file syncs it
        std::string strTemplate = strBase + "/appliedfuzz-XXXXXX";
        if (::mkdtemp(&strTemplate[0]) == nullptr)
            std::abort();
        std::atexit([] {
            ::unlink(strPath().c_str());
            ::rmdir(strPath().substr(0, strPath().rfind('/')).c_str());
        });
        return new std::string(strTemplate + "/applied.rcd");
    }();
    return *s_pstrPath;
}

// The file after its header (whose date line changes with the day).
std::string strData()
{
    std::ifstream clIn(strPath(), std::ios::binary);
    std::ostringstream clBytes;
    clBytes << clIn.rdbuf();
    const std::string strBytes = clBytes.str();
    const size_t uiAt = strBytes.find("$SDATA");
    return uiAt == std::string::npos ? std::string() : strBytes.substr(uiAt);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    FILE* pstFile = std::fopen(strPath().c_str(), "wb");
    if (pstFile == nullptr || (uiSize > 0 && std::fwrite(pucData, 1, uiSize, pstFile) != uiSize))
        std::abort();
    std::fclose(pstFile);

    CModel clModel;
    CController clController(&clModel);
    if (!clController.bLoadAppliedData(strPath()))
        return 0;
    if (clModel.m_pclApplied == nullptr)
        std::abort();
    if (!clController.bSaveAppliedData(strPath()))
        return 0;
    // What was saved loads again and saves the same.
    const std::string strSaved = strData();
    CModel clAgainModel;
    CController clAgain(&clAgainModel);
    if (!clAgain.bLoadAppliedData(strPath()) || !clAgain.bSaveAppliedData(strPath()))
        std::abort();
    if (strData() != strSaved) {
        std::fprintf(stderr, "applied data changed by a save and a load:\n%s\n----\n%s\n", strSaved.c_str(),
                     strData().c_str());
        std::abort();
    }
    return 0;
}
