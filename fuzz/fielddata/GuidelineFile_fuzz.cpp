// Arbitrary bytes as a guideline file: the lines, curves, circles and
// adaptive curves read from it load, guide, and save without stopping the
// program; what was saved loads again and saves the same.
#include "FuzzRoundTrip.h"

#include "core/GMFile.h"
#include "core/Keyword.h"
#include "fielddata/GeoObjectSet.h"
#include "fielddata/GuidanceUtil.h"
#include "fielddata/GuideAdaptiveCurve.h"
#include "fielddata/GuideCircle.h"
#include "fielddata/GuideCurvedAB.h"
#include "fielddata/Guideline.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// One scratch folder per process, removed at exit; in memory where the
// machine has it, since closing a file flushes it to storage.
std::string s_strFolder;

// The files go first, because rmdir removes only an empty directory. A new name passed to strPath
// must be added here too, or the folder stays behind.
void vRemoveFolder()
{
    ::unlink((s_strFolder + "/in.gln").c_str());
    ::unlink((s_strFolder + "/out.gln").c_str());
    ::unlink((s_strFolder + "/again.gln").c_str());
    ::rmdir(s_strFolder.c_str());
}

// An empty s_strFolder marks the first call, which makes the folder and registers its removal.
// Later calls only join the name to it.
std::string strPath(const char* pcName)
{
    if (s_strFolder.empty()) {
        std::string strTemplate = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm/glnfuzz-XXXXXX" : "/tmp/glnfuzz-XXXXXX";
        // mkdtemp replaces the X characters in place, so the template holds the real folder name
        // afterwards.
        if (::mkdtemp(&strTemplate[0]) == nullptr)
            std::abort();
        s_strFolder = strTemplate;
        std::atexit(&vRemoveFolder);
    }
    return s_strFolder + "/" + pcName;
}

// Moves a vehicle position around one loaded object, taking offsets from the object's own centre
// or first point so that the positions stay near it wherever the file placed it.
void vGuide(CGeoData* pclObject)
{
    // East and north offsets: from a point at (1000, 2000) the second pair gives (1037.5, 1988).
    const double adPoints[][2] = {{0.0, 0.0}, {37.5, -12.0}, {-400.0, 250.0}};
    for (const auto& p : adPoints) {
        // static_cast checks nothing at run time, so the class code must single out circles before
        // the rest are treated as CGuidelineBase.
        if (pclObject->ucClass == CGeoData::I_CLASS_GUIDECIRCLE) {
            auto* pclCircle = static_cast<CGuideCircle*>(pclObject);
            const xy c = pclCircle->clGetCenter();
            pclCircle->bUpdatePass(CPosition(c.x + p[0], c.y + p[1], -1, -1));
            continue;
        }
        auto* pclLine = static_cast<CGuidelineBase*>(pclObject);
        // Without a first point there is nothing to offset from, and the dereference below would
        // fail.
        if (pclLine->iInitialized() == 0 || pclLine->pstFirst == nullptr)
            continue;
        const CPosition& clA = pclLine->pstFirst->clPosition;
        pclLine->bUpdatePositionSwitchPass(CPosition(clA.dEasting + p[0], clA.dNorthing + p[1], -1, -1), 1.0);
        double d = 0;
        CGuidelineBase::EDirection e = CGuidelineBase::OnLine;
        pclLine->vGetDirectionsToLine(&d, &e, nullptr, nullptr);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    // Being static, this registers the kinds once, before the first load. The && chain stops at
    // the first one that returns false.
    static const bool s_bKinds = CGuideline::bRegisterKind() && CGuideCurvedAB::bRegisterKind() &&
                                 CGuideCircle::bRegisterKind() && CGuideAdaptiveCurve::bRegisterKind();
    (void)s_bKinds;
    const std::string strIn = strPath("in.gln");
    FILE* pstFile = std::fopen(strIn.c_str(), "wb");
    if (pstFile == nullptr)
        std::abort();
    if (uiSize > 0 && std::fwrite(pucData, 1, uiSize, pstFile) != uiSize)
        std::abort();
    // Closing flushes the buffered bytes, so the reader below sees the whole input.
    std::fclose(pstFile);

    CGeoObjectSet clSet(0, 0);
    clSet.vSetFileType(CKeyword::I_FT_GLN);
    CGMFile clIn(strIn.c_str(), CKeyword::I_FT_GLN);
    if (Guidance::iLoadObjectSet(&clIn, &clSet, nullptr) != Guidance::I_LOAD_SUCCESS)
        return 0;
    // An empty set leaves nothing to guide or to compare.
    if (clSet.uiGetObjCount() == 0)
        return 0;
    for (auto it = clSet.begin(0); it != clSet.end(); ++it)
        vGuide(*it);

    // Runs after the guiding, so the set is saved in the state those updates left it in. out.gln
    // comes from this set, again.gln from its reloaded copy.
    FuzzRoundTrip::vCheck(clSet, CKeyword::I_FT_GLN, strPath("out.gln"), strPath("again.gln"));
    return 0;
}
