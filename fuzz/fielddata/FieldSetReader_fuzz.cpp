// Arbitrary bytes as the data of a boundary, headland or rate-map file behind
// a valid header: every reader answers a result code, what was loaded can be
// queried and written again, and a set that loaded whole saves, loads again
// and saves the same.
#include "FuzzRoundTrip.h"

#include "core/GMFile.h"
#include "core/Keyword.h"
#include "fielddata/BoundaryObjectSet.h"
#include "fielddata/GuidanceUtil.h"
#include "fielddata/GuidePolygonSet.h"
#include "fielddata/Region.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

const std::string& strWorkDir()
{
    static const std::string s_strDir = [] {
        // In memory where the machine has it, since closing a file flushes it to storage.
        const char* pcTmp = std::getenv("TMPDIR");
        std::string strBase = pcTmp != nullptr && *pcTmp != '\0' ? pcTmp : "/tmp";
        if (::access("/dev/shm", W_OK) == 0)
            strBase = "/dev/shm";
        std::string strTemplate = strBase + "/fieldfuzz-XXXXXX";
        if (::mkdtemp(&strTemplate[0]) == nullptr)
            std::abort();
        static std::string s_strKeep = strTemplate;
        std::atexit([] {
            for (const char* pc : {"/in.bnd", "/in.gln", "/in.arm", "/out.bnd", "/out.gln", "/out.arm", "/again.bnd",
                                   "/again.gln", "/again.arm"})
                ::unlink((s_strKeep + pc).c_str());
            ::rmdir(s_strKeep.c_str());
        });
        return strTemplate;
    }();
    return s_strDir;
}

// A header of the type, then the bytes as they come.
std::string strMakeInput(int iType, const char* pcName, const uint8_t* pucData, size_t uiSize)
{
    const std::string strFile = strWorkDir() + pcName;
    ::unlink(strFile.c_str());
    {
        CGMFile clFile(strFile.c_str(), iType);
        clFile.iCreate();
        clFile.iOpen(CGMFile::Write);
        clFile.iClose();
    }
    FILE* pstFile = std::fopen(strFile.c_str(), "ab");
    if (pstFile == nullptr)
        std::abort();
    if (uiSize > 0 && std::fwrite(pucData, 1, uiSize, pstFile) != uiSize)
        std::abort();
    std::fclose(pstFile);
    return strFile;
}

void vWriteBack(int iType, const char* pcName, const CGeoObjectSet& clSet)
{
    const std::string strFile = strWorkDir() + pcName;
    ::unlink(strFile.c_str());
    CGMFile clFile(strFile.c_str(), iType);
    clFile.iCreate();
    if (clFile.iOpen(CGMFile::Write) != 0)
        return;
    clFile.iPutStartData();
    clSet.iWriteToFile(&clFile, 0, nullptr, nullptr);
    clFile.iPutEndData();
    clFile.iClose();
}

// Written, loaded again and written again, both writes the same: only for a
// set that loaded whole, as the console saves only those.
template <typename TSet>
void vRoundTrip(int iLoaded, const TSet& clSet, int iType, const char* pcOut, const char* pcAgain)
{
    if (iLoaded == Guidance::I_LOAD_SUCCESS)
        FuzzRoundTrip::vCheck(clSet, iType, strWorkDir() + pcOut, strWorkDir() + pcAgain);
}

int iLoad(int iType, const char* pcName, const uint8_t* pucData, size_t uiSize, CGeoObjectSet* pclSet)
{
    const std::string strFile = strMakeInput(iType, pcName, pucData, uiSize);
    CGMFile clFile(strFile.c_str(), iType);
    CGeoObjectSet::SFileErrorInfo stError;
    return Guidance::iLoadObjectSet(&clFile, pclSet, &stError);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    // The queries below need the program-wide frame even when the input holds no position.
    static const bool s_bFrame = [] {
        CPosition::SLatLonPos stOrigin;
        stOrigin.dLatitude = 50.0;
        stOrigin.dLongitude = 8.5;
        CPosition clFrame(&stOrigin);
        return CPosition::bUTMValid();
    }();
    (void)s_bFrame;
    {
        CBoundaryObjectSet clSet(0, 0);
        const int iLoaded = iLoad(CKeyword::I_FT_BND, "/in.bnd", pucData, uiSize, &clSet);
        double dArea = 0.0;
        clSet.iGetArea(&dArea);
        clSet.bHasUsableBoundary();
        clSet.bIsInside(xy(500000.0, 5540000.0));
        vWriteBack(CKeyword::I_FT_BND, "/out.bnd", clSet);
        vRoundTrip(iLoaded, clSet, CKeyword::I_FT_BND, "/out.bnd", "/again.bnd");
    }
    {
        CGuidePolygonSet clSet(0, 0);
        const int iLoaded = iLoad(CKeyword::I_FT_GLN, "/in.gln", pucData, uiSize, &clSet);
        CPosition clVehicle(500000.0, 5540000.0, -1, -1);
        clSet.vSetVehicle(clVehicle, 1.0);
        double dDistance = 0.0;
        CGuidePolygon::EDirection eDirection = CGuidePolygon::OnLine;
        clSet.uiSelectNearest(&dDistance, &eDirection);
        clSet.bInsideGuidePolygon(xy(500000.0, 5540000.0));
        clSet.dGetGuideArea();
        vWriteBack(CKeyword::I_FT_GLN, "/out.gln", clSet);
        vRoundTrip(iLoaded, clSet, CKeyword::I_FT_GLN, "/out.gln", "/again.gln");
    }
    {
        CRegion::bRegisterKind();
        CGeoObjectSet clSet(0, 0);
        clSet.vSetFileType(CKeyword::I_FT_ARM);
        const int iLoaded = iLoad(CKeyword::I_FT_ARM, "/in.arm", pucData, uiSize, &clSet);
        CPosition clPos(500000.0, 5540000.0, -1, -1);
        for (CGeoObjectSet::iterator it = clSet.begin(CGeoData::I_CLASS_REGION); it != clSet.end(); ++it) {
            float afRates[CRegion::I_CHANNELS] = {};
            int iChanges = 0;
            int iAmbiguous = 0;
            static_cast<CRegion*>(*it)->iGetRegionRates(&clPos, 1, CPolygonARM::SPointDouble{0.5, 0.5}, afRates,
                                                         &iChanges, &iAmbiguous);
        }
        vWriteBack(CKeyword::I_FT_ARM, "/out.arm", clSet);
        vRoundTrip(iLoaded, clSet, CKeyword::I_FT_ARM, "/out.arm", "/again.arm");
    }
    return 0;
}
