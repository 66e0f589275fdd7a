// Arbitrary bytes as the .dbf of a layer on the stick: opened for reading,
// its columns and the first rows read cell by cell by type; then opened for
// update, a row appended and the file closed. Every refusal is a
// CShapeException, never a crash; an append that closed cleanly reads back
// one row longer.
#include "jobs/DBFFile.h"
#include "jobs/ShapeExceptions.h"
#include "jobs/StickFolder.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

using namespace SowvanShape;

const std::string& strDirectory()
{
    static const std::string* s_pstrDir = [] {
        // Closing a file syncs it: a memory file system keeps each run short.
        const char* pcTmp = std::getenv("TMPDIR");
        std::string strBase = pcTmp != nullptr && *pcTmp != '\0' ? pcTmp : "/tmp";
        if (pcTmp == nullptr && ::access("/dev/shm", W_OK) == 0)
            strBase = "/dev/shm";
        std::string strTemplate = strBase + "/dbffuzz-XXXXXX";
        if (::mkdtemp(&strTemplate[0]) == nullptr)
            std::abort();
        return new std::string(strTemplate);
    }();
    return *s_pstrDir;
}

const StickFolder::CStickFolder& rclFolder()
{
    static const StickFolder::CStickFolder* s_pcl = [] {
        auto* pcl = new StickFolder::CStickFolder(strDirectory(), {});
        if (!pcl->bIsOpen())
            std::abort();
        return pcl;
    }();
    return *s_pcl;
}

[[maybe_unused]] bool s_bCleanup = [] {
    std::atexit([] {
        rclFolder().bRemove("in.dbf");
        ::rmdir(strDirectory().c_str());
    });
    return true;
}();

void vReadCells(const CRecord& rclRow)
{
    for (int i = 0; i < rclRow.iGetFieldCount(); ++i) {
        const CFieldValue& rcl = rclRow.rclGetField(i);
        if (rcl.bIsNull())
            continue;
        switch (rcl.eGetType()) {
        case eInteger: (void)rcl.iGet(); break;
        case eDouble: (void)rcl.dGet(); break;
        default: (void)rcl.strGet(); break;
        }
    }
}

// Rows read at most: a header may claim any count.
constexpr int I_ROWS = 64;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The write-failure lines of the hooks go nowhere.
    ::setenv("ORVANE_BOARD_ROOT", "/nonexistent/orvane-fuzz", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    const StickFolder::CStickFolder& rcl = rclFolder();
    if (!rcl.bRemove("in.dbf"))
        std::abort();
    const int iFd = rcl.iCreateFile("in.dbf");
    if (iFd < 0 || !StickFolder::bWriteAll(iFd, reinterpret_cast<const char*>(pucData), uiSize) || ::close(iFd) != 0)
        std::abort();

    int iCount = -1;
    try {
        CDBFFile clFile(rcl, "in", eReadOnly, nullptr, 0);
        iCount = clFile.iGetRecordCount();
        for (int i = 0; i < I_ROWS && clFile.bSeek(i, 0); ++i) {
            try {
                vReadCells(clFile.rclGetRecord());
            } catch (const CShapeException&) {
            }
        }
        clFile.bSeek(-1, 2);
        clFile.bSeek(1, 1);
    } catch (const CShapeException&) {
        return 0;
    }

    if (iCount < 0 || iCount >= 1000)
        return 0;
    bool bAppended = false;
    try {
        CDBFFile clFile(rcl, "in", eReadWrite, nullptr, 0);
        CRecord clRow;
        if (clFile.bSeek(0, 0))
            clRow = clFile.rclGetRecord();
        else
            clRow = CRecord(clFile.astGetDefinitions());
        for (int i = 0; i < clRow.iGetFieldCount(); ++i)
            if (!clRow.rclGetField(i).bIsAssigned())
                clRow.rclGetField(i).vSetNull();
        clFile.bSeek(0, 2);
        clFile.rclGetRecord() = clRow;
        clFile.vWriteRecord(true);
        bAppended = clFile.bClose();
    } catch (const CShapeException&) {
    }
    if (bAppended) {
        try {
            CDBFFile clAgain(rcl, "in", eReadOnly, nullptr, 0);
            if (clAgain.iGetRecordCount() != iCount + 1)
                std::abort();
        } catch (const CShapeException&) {
            std::abort();
        }
    }
    return 0;
}
