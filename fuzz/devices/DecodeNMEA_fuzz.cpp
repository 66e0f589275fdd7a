// Receiver bytes through the sentence buffer and the decoders. The first
// byte sets the size of the chunks the stream arrives in.
#include "devices/BufferNMEA.h"
#include "devices/DecodeNMEA.h"
#include "devices/ProcessData.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>

namespace {

int s_iNull = -1; // the duplicate port

void vCheck(bool bOkay)
{
    if (!bOkay)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // No GPS driver: records go nowhere, the receiver type is never found.
    ::setenv("ORVANE_BOARD_ROOT", "/nonexistent/orvane-fuzz", 1);
    s_iNull = ::open("/dev/null", O_WRONLY);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    if (uiSize < 1)
        return 0;
    const size_t uiChunk = pucData[0] % 64 + 1;
    const char* pcStream = reinterpret_cast<const char*>(pucData + 1);
    const size_t uiStream = uiSize - 1;

    CBufferNMEA clBuffer;
    for (size_t uiAt = 0; uiAt < uiStream; uiAt += uiChunk) {
        const size_t uiBytes = uiStream - uiAt < uiChunk ? uiStream - uiAt : uiChunk;
        for (const CTString& cl : clBuffer.clAddNewData(pcStream + uiAt, static_cast<int>(uiBytes), s_iNull)) {
            vCheck(!cl.empty() && cl[0] == '$' && cl.size() <= CBufferNMEA::m_iBufferSize);
            for (const char c : cl)
                vCheck((c >= 0x20 && c <= 0x7E) || c == '\t');
            ProcessData::bProcessNMEAString(nullptr, cl);
        }
        vCheck(clBuffer.iCharacterCount() <= CBufferNMEA::m_iBufferSize);
    }

    // The decoders on the whole text, whatever its checksum.
    const std::vector<CTString> aclFields = CTStringOps::clSplit(CTString(pcStream, uiStream), ",");
    const KS_SGGA stGGA = DecodeNMEA::stDecodeGGA(aclFields);
    if (stGGA.ucValid)
        vCheck(std::fabs(stGGA.dLatitude) <= 90.0 && std::fabs(stGGA.dLongitude) <= 180.00001 &&
               std::isfinite(stGGA.dHdop) && std::isfinite(stGGA.dAltitude));
    const KS_SVTG stVTG = DecodeNMEA::stDecodeVTG(aclFields);
    if (stVTG.ucValid)
        vCheck(std::isfinite(stVTG.dSpeed) && std::isfinite(stVTG.dCourse));
    const KS_SZDA stZDA = DecodeNMEA::stDecodeZDA(aclFields);
    if (stZDA.ucValid)
        vCheck(stZDA.stUtc.iSec >= 0 && stZDA.stUtc.iUsec >= 0 && stZDA.stUtc.iUsec < 1000000);
    return 0;
}
