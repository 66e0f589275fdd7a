// Arbitrary bytes as the coverage file: a load into both trees and into the
// primary alone. A file that loads gives valid trees (the validity check
// counts every live node), saves, and loads again into equal trees; a
// refused one leaves the trees as they were.
#include "mapview/MVQuadDebugger.h"
#include "mapview/MVQuadLoad.h"
#include "mapview/MVQuadSave.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Kept for the whole run: the clean-up at exit still needs it.
const std::string& strDir()
{
    static const std::string* s_pstrDir = [] {
        const char* pcTmp = std::getenv("TMPDIR");
        std::string strBase = pcTmp != nullptr && *pcTmp != '\0' ? pcTmp : "/tmp";
        if (pcTmp == nullptr && ::access("/dev/shm", W_OK) == 0)
            strBase = "/dev/shm"; // no disk behind it
        std::string strTemplate = strBase + "/quadfuzz-XXXXXX";
        if (::mkdtemp(&strTemplate[0]) == nullptr)
            std::abort();
        std::atexit([] {
            ::unlink((strDir() + "/in.dat").c_str());
            ::unlink((strDir() + "/out.dat").c_str());
            ::rmdir(strDir().c_str());
        });
        return new std::string(strTemplate);
    }();
    return *s_pstrDir;
}

void vCheck(bool b)
{
    if (!b)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    const std::string strIn = strDir() + "/in.dat", strOut = strDir() + "/out.dat";
    FILE* pstFile = std::fopen(strIn.c_str(), "wb");
    if (pstFile == nullptr || (uiSize > 0 && std::fwrite(pucData, 1, uiSize, pstFile) != uiSize))
        std::abort();
    std::fclose(pstFile);

    CMVQuadTree clPrimary, clSecondary;
    double dX = 1, dY = 2;
    const int iResult = CMVQuadLoad().Load(strIn.c_str(), dX, dY, &clPrimary, &clSecondary);
    vCheck(CMVQuadDebugger::CheckValidity(&clPrimary, &clSecondary));
    if (iResult != 0) {
        vCheck(clPrimary.GetRoot() == nullptr && clSecondary.GetRoot() == nullptr && dX == 1 && dY == 2);
    } else {
        vCheck(CMVQuadSave().Save(strOut.c_str(), dX, dY, &clPrimary, &clSecondary) == 0);
        CMVQuadTree clPrimary2, clSecondary2;
        double dX2 = 0, dY2 = 0;
        vCheck(CMVQuadLoad().Load(strOut.c_str(), dX2, dY2, &clPrimary2, &clSecondary2) == 0);
        vCheck(CMVQuadNode::Equal(clPrimary.GetRoot(), clPrimary2.GetRoot()));
        vCheck(CMVQuadNode::Equal(clSecondary.GetRoot(), clSecondary2.GetRoot()));
    }
    CMVQuadTree clOnly;
    const int iOnly = CMVQuadLoad().Load(strIn.c_str(), dX, dY, &clOnly, nullptr);
    vCheck(iOnly != 0 || iResult != CMVQuadLoad::I_BAD_PRIMARY);
    return 0;
}
