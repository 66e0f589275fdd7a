// Arbitrary bytes as a job data file read into an object set of any file
// type, then written out again: the reader must answer a result code and
// keep only objects that the writers can store; a set that loaded whole
// saves, loads again and saves the same.
//
// Input: byte 0 chooses the file type (one with a factory list: a set of a
// type without one must not be read); with bit 0 of byte 1 set the
// rest follows a valid header of that type, so that most inputs reach the
// data block.
#include "FuzzRoundTrip.h"

#include "core/GMFile.h"
#include "core/Keyword.h"
#include "fielddata/AgPoint.h"
#include "fielddata/GeoObjectSet.h"
#include "fielddata/GuidanceUtil.h"
#include "fielddata/GuideAdaptiveCurve.h"
#include "fielddata/GuideCircle.h"
#include "fielddata/GuideCurvedAB.h"
#include "fielddata/GuidePolygon.h"
#include "fielddata/Guideline.h"
#include "fielddata/Polygon.h"
#include "fielddata/PolygonBoundary.h"
#include "fielddata/Polyline.h"
#include "fielddata/PolylineInterval.h"
#include "fielddata/PolylineRecord.h"
#include "fielddata/Region.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
        std::string strTemplate = strBase + "/setfuzz-XXXXXX";
        if (::mkdtemp(&strTemplate[0]) == nullptr)
            std::abort();
        return strTemplate;
    }();
    return s_strDir;
}

void vCleanUp()
{
    ::unlink((strWorkDir() + "/input.dat").c_str());
    ::unlink((strWorkDir() + "/output.dat").c_str());
    ::unlink((strWorkDir() + "/again.dat").c_str());
    ::rmdir(strWorkDir().c_str());
}

bool bSetUp()
{
    // One frame for the whole run, as the console has after its first fix.
    CPosition::SLatLonPos st;
    st.dLatitude = 50.0;
    st.dLongitude = 8.5;
    CPosition clFirst(&st);
    // Every kind that a factory list names, as the console registers them.
    CAgPoint::bRegisterKind();
    CPolygon::bRegisterKind();
    CPolygonBoundary::bRegisterKind();
    CPolyline::bRegisterKind();
    CPolylineRecord::bRegisterKind();
    CPolylineInterval::bRegisterKind();
    CGuideline::bRegisterKind();
    CGuideCurvedAB::bRegisterKind();
    CGuideCircle::bRegisterKind();
    CGuideAdaptiveCurve::bRegisterKind();
    CGuidePolygon::bRegisterKind();
    CRegion::bRegisterKind();
    strWorkDir();
    std::atexit(vCleanUp);
    return true;
}

void vWrite(const std::string& strFile, const std::string& strBytes)
{
    FILE* pstFile = std::fopen(strFile.c_str(), "wb");
    if (pstFile == nullptr)
        std::abort();
    if (!strBytes.empty() && std::fwrite(strBytes.data(), 1, strBytes.size(), pstFile) != strBytes.size())
        std::abort();
    std::fclose(pstFile);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    static const bool s_bReady = bSetUp();
    (void)s_bReady;
    if (uiSize < 2)
        return 0;
    static const int s_aiTypes[] = {CKeyword::I_FT_GMF, CKeyword::I_FT_BND, CKeyword::I_FT_RCD,
                                    CKeyword::I_FT_GLN, CKeyword::I_FT_ARM, CKeyword::I_FT_EVP};
    const int iType = s_aiTypes[pucData[0] % 6];
    std::string strBytes;
    if ((pucData[1] & 1) != 0) {
        char acTitle[CDefine::I_MAXLENGTH];
        CKeyword::vGetFileType(iType, acTitle, sizeof acTitle);
        strBytes = std::string("$FH___,\"") + acTitle + "\"\r\n$FV___,1.4\r\n$MDAT_,01022024\r\n";
    }
    strBytes.append(reinterpret_cast<const char*>(pucData + 2), uiSize - 2);
    const std::string strInput = strWorkDir() + "/input.dat";
    vWrite(strInput, strBytes);

    CGeoObjectSet clSet(0, 0);
    clSet.vSetFileType(iType);
    CGMFile clFile(strInput.c_str(), iType);
    CGeoObjectSet::SFileErrorInfo stError;
    const int iLoaded = Guidance::iLoadObjectSet(&clFile, &clSet, &stError);

    CGeoData::SExtents stExtents;
    clSet.vGetExtents(&stExtents, 0);
    double adRange[2];
    clSet.iGetAltitudeRange(adRange);

    // What was read can be stored again.
    const std::string strOutput = strWorkDir() + "/output.dat";
    ::unlink(strOutput.c_str());
    CGMFile clOut(strOutput.c_str(), iType);
    if (clOut.iCreate() == 0 && clOut.iOpen(CGMFile::Write) == 0) {
        clOut.iPutStartData();
        clSet.iWriteToFile(&clOut, 1, nullptr, nullptr);
        clOut.iPutEndData();
        clOut.iClose();
    }
    // The applied file is written open-ended, as the console saves it.
    if (iLoaded == Guidance::I_LOAD_SUCCESS)
        FuzzRoundTrip::vCheck(clSet, iType, strOutput, strWorkDir() + "/again.dat", iType != CKeyword::I_FT_RCD);
    return 0;
}
