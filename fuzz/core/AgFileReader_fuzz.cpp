// Arbitrary bytes as a keyed data file: every reader must answer a result code.
#include "core/GMFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// The file path is worked out on the first call and kept, so each input overwrites the same file.
const std::string& strWorkFile()
{
    static const std::string s_strFile = [] {
        const char* pcTmp = std::getenv("TMPDIR");
        std::string strTemplate = std::string(pcTmp != nullptr && *pcTmp != '\0' ? pcTmp : "/tmp") + "/agfuzz-XXXXXX";
        if (::mkdtemp(&strTemplate[0]) == nullptr)
            std::abort();
        // The exit handler captures nothing, so it needs a static copy of the directory name. That
        // copy is built before the handler is registered, so it is destroyed only after the
        // handler has run.
        static std::string s_strDir = strTemplate;
        std::atexit([] {
            ::unlink((s_strDir + "/input.gln").c_str());
            ::rmdir(s_strDir.c_str());
        });
        return strTemplate + "/input.gln";
    }();
    return s_strFile;
}

void vWrite(const uint8_t* pucData, size_t uiSize)
{
    FILE* pstFile = std::fopen(strWorkFile().c_str(), "wb");
    if (pstFile == nullptr)
        std::abort();
    if (uiSize > 0 && std::fwrite(pucData, 1, uiSize, pstFile) != uiSize)
        std::abort();
    std::fclose(pstFile);
}

void vReadRecords(CGMFile& clFile)
{
    char acLine[CDefine::I_MAXLENGTH + 1];
    char acKeyword[CDefine::I_KEY_SIZE];
    char acQuoted[CDefine::I_MAXLENGTH + 1];
    // Ends at the first non-zero result or after 200 lines, which bounds the time spent on a long
    // input.
    for (int i = 0; i < 200 && clFile.iGetString(acLine, CDefine::I_MAXLENGTH) == 0; ++i) {
        CPosition::SLatLonPos stLLPos = {};
        const char* pcRest = nullptr;
        CAgFile::iGetKeyedPosString(acLine, acKeyword, &stLLPos, &pcRest);
        CAgFile::iGetKeyedPosStringFaster(acLine, acKeyword, &stLLPos, &pcRest);
        const char* pcCursor = acLine;
        // The body is empty because each call gets the cursor by address. A result of zero or less
        // ends the loop.
        while (CAgFile::iGetQuotedString(acQuoted, &pcCursor) > 0) {
        }
        clFile.iPeekKeyword(acKeyword);
    }
    // The loop may have stopped anywhere in the file, so the searches below start from a full
    // rewind.
    clFile.vFullRewind();
    clFile.iGetNextRecord("$PL___", acLine, CDefine::I_MAXLENGTH, CAgFile::GoToLine, CAgFile::Wrap);
    clFile.iGetNextRecord("$MTXT_", acLine, CDefine::I_MAXLENGTH, CAgFile::ReturnToOrigin, CAgFile::Wrap);
    clFile.iGetHeaderString("$MTXT_", acQuoted);
    clFile.iCheckComplete("$SDATA", "$EDATA");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    vWrite(pucData, uiSize);
    // The first byte picks a type from 1 to 9 and still stays in the file as data: '$' is 36, 36 %
    // 9 is 0, so the type is 1.
    const int iType = uiSize > 0 ? 1 + pucData[0] % 9 : CKeyword::I_FT_GLN;

    CGMFile clFile(strWorkFile().c_str(), iType);
    // The result is not tested, so the readers also run on a file whose open was refused.
    clFile.iOpen(CGMFile::Read);
    vReadRecords(clFile);
    int iZone = 0;
    int iHemisphere = 0;
    clFile.iGetUTMZone(&iZone, &iHemisphere);
    clFile.iClose();

    // Opening for appending checks the header and mends a cut last line.
    CGMFile clAppend(strWorkFile().c_str(), iType);
    if (clAppend.iOpen(CGMFile::Write) == 0)
        clAppend.iPutString("$PL___,fuzz", true);
    clAppend.iClose();
    return 0;
}
