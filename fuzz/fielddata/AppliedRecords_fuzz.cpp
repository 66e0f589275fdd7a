// Arbitrary bytes as an applied-records file: loading it the way the data
// controller does, then every use the console makes of a loaded set (totals,
// extents, summary, the record mesh and its queries, a rewrite) must answer
// without a crash, and the rewrite loads again and rewrites the same.
#include "FuzzRoundTrip.h"

#include "core/GMFile.h"
#include "core/Keyword.h"
#include "fielddata/GuidanceUtil.h"
#include "fielddata/PolylineRecord.h"
#include "fielddata/RecordMesh.h"
#include "fielddata/RecordObjectSet.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Kept for the whole run: the clean-up at exit still needs it.
const std::string& strDirectory()
{
    static const std::string* s_pstrDir = [] {
        // Closing a file syncs it: a memory file system keeps each run short.
        const char* pcTmp = std::getenv("TMPDIR");
        std::string strBase = pcTmp != nullptr && *pcTmp != '\0' ? pcTmp : "/tmp";
        if (pcTmp == nullptr && ::access("/dev/shm", W_OK) == 0)
            strBase = "/dev/shm";
        std::string strTemplate = strBase + "/rcdfuzz-XXXXXX";
        if (::mkdtemp(&strTemplate[0]) == nullptr)
            std::abort();
        return new std::string(strTemplate);
    }();
    return *s_pstrDir;
}

const std::string& strIn()
{
    static const std::string* s_pstrIn = new std::string(strDirectory() + "/input.rcd");
    return *s_pstrIn;
}

void vWrite(const uint8_t* pucData, size_t uiSize)
{
    FILE* pstFile = std::fopen(strIn().c_str(), "wb");
    if (pstFile == nullptr)
        std::abort();
    if (uiSize > 0 && std::fwrite(pucData, 1, uiSize, pstFile) != uiSize)
        std::abort();
    std::fclose(pstFile);
}

[[maybe_unused]] bool s_bCleanup = [] {
    std::atexit([] {
        ::unlink(strIn().c_str());
        ::unlink((strDirectory() + "/out.rcd").c_str());
        ::unlink((strDirectory() + "/again.rcd").c_str());
        ::rmdir(strDirectory().c_str());
    });
    return true;
}();

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    {
        // The program-wide frame, chosen once as the first position of a job would.
        static const CPosition s_clFrame = [] {
            CPosition::SLatLonPos st;
            st.dLatitude = 50.0;
            st.dLongitude = 8.5;
            return CPosition(&st);
        }();
        (void)s_clFrame;
    }
    vWrite(pucData, uiSize);
    CRecordObjectSet clSet(0, 0);
    clSet.vSetFileType(CKeyword::I_FT_RCD);
    CGMFile clFile(strIn().c_str(), 0);
    CGeoObjectSet::SFileErrorInfo stError;
    const int iLoaded = Guidance::iLoadObjectSet(&clFile, &clSet, &stError);

    double dMaterial = 0.0, dLength = 0.0;
    bool bFromIntervals = false;
    clSet.dGetTotals(&dMaterial, &dLength, 0, &bFromIntervals);
    clSet.dGetTotals(&dMaterial, &dLength, 1, &bFromIntervals);
    if (clSet.uiGetNumElements() > 0) {
        CGeoData::SExtents stExtents;
        clSet.vGetExtents(&stExtents, 0);
        clSet.vGetExtents(&stExtents, 1);
    }
    CPolylineRecord::stGetAppliedSummary(&clSet);

    CRecordMesh clMesh(12.5);
    clMesh.vAddRecords(&clSet, 0.0, 0.0);
    const CPosition* pclFirst = CRecordMesh::pclGetFirstPoint(&clSet);
    if (pclFirst != nullptr) {
        clMesh.uiFindSegments(pclFirst->dEasting, pclFirst->dNorthing, 10.0, false);
        clMesh.uiFindSegments(pclFirst->dEasting, pclFirst->dNorthing, 50.0, true);
    }

    char acText[512];
    CGeoObjectSet::SObjectNode* pstNode = nullptr;
    clSet.vGetHead(&pstNode);
    for (int i = 0; pstNode != nullptr && i < 20; pstNode = pstNode->pstNext, ++i)
        pstNode->pclObject->vGetInfoText(acText, sizeof acText, nullptr, &clSet);

    // A rewrite as the data controller saves it (an open data block), which
    // loads again and rewrites the same.
    if (iLoaded == Guidance::I_LOAD_SUCCESS)
        FuzzRoundTrip::vCheck(clSet, CKeyword::I_FT_RCD, strDirectory() + "/out.rcd", strDirectory() + "/again.rcd",
                              false);
    return 0;
}
