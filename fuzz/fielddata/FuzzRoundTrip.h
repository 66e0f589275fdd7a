// What a reader accepted, the writer writes back: a set that was loaded is
// written, the written file loaded into a new set of the same kind and
// written again, and both writes must be equal (else the target aborts).
#pragma once

#include "core/GMFile.h"
#include "fielddata/GeoObjectSet.h"
#include "fielddata/GuidanceUtil.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace FuzzRoundTrip {

// The set as a job file's data block; what follows the header (whose date
// line changes with the day), empty when the file could not be written.
inline std::string strWrite(const std::string& strPath, int iType, const CGeoObjectSet& clSet, bool bEndData)
{
    ::unlink(strPath.c_str());
    {
        CGMFile clOut(strPath.c_str(), iType);
        if (clOut.iCreate() != 0 || clOut.iOpen(CGMFile::Write) != 0)
            return std::string();
        clOut.iPutStartData();
        clSet.iWriteToFile(&clOut, 1, nullptr, nullptr);
        if (bEndData)
            clOut.iPutEndData();
        clOut.iClose();
    }
    std::ifstream clIn(strPath, std::ios::binary);
    std::ostringstream clBytes;
    clBytes << clIn.rdbuf();
    const std::string strBytes = clBytes.str();
    const size_t uiAt = strBytes.find("$SDATA");
    return uiAt == std::string::npos ? std::string() : strBytes.substr(uiAt);
}

// rclSet was loaded; TSet is its kind, made with (zone, hemisphere) 0.
template <typename TSet>
void vCheck(const TSet& rclSet, int iType, const std::string& strFirst, const std::string& strSecond,
            bool bEndData = true)
{
    const std::string strWritten = strWrite(strFirst, iType, rclSet, bEndData);
    if (strWritten.empty())
        return;
    TSet clAgain(0, 0);
    clAgain.vSetFileType(iType);
    CGMFile clFile(strFirst.c_str(), iType);
    CGeoObjectSet::SFileErrorInfo stError;
    const int iLoaded = Guidance::iLoadObjectSet(&clFile, &clAgain, &stError);
    if (iLoaded != Guidance::I_LOAD_SUCCESS) {
        std::fprintf(stderr, "written set does not load again (%d: result %d, class %d, record %u):\n%s\n", iLoaded,
                     stError.iResult, stError.iClass, stError.uiRecord, strWritten.c_str());
        std::abort();
    }
    const std::string strRewritten = strWrite(strSecond, iType, clAgain, bEndData);
    if (strRewritten != strWritten) {
        std::fprintf(stderr, "set changed by a write and a load:\n%s\n----\n%s\n", strWritten.c_str(),
                     strRewritten.c_str());
        std::abort();
    }
}

} // namespace FuzzRoundTrip
