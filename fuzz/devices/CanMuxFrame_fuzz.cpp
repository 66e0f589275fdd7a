// Packets from the multiplexer socket: any bytes must be rejected or decode
// to a frame that packs back to the same bytes.
#include "devices/KSCanMux.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    uint32_t uiId = 0;
    uint8_t aucData[8];
    int iLen = -1;
    bool bExtended = false;
    if (!KSCanMux::bDecodeFrame(pucData, uiSize, &uiId, aucData, &iLen, &bExtended))
        return 0;
    if (uiSize != 15 || iLen < 0 || iLen > 8)
        std::abort();
    if (pucData[1] == 1 || pucData[1] == 2) {
        uint8_t aucFrame[15];
        KSCanMux::Packing::bPack(aucFrame, KSCanMux::PC_FRAME_FORMAT, 1, bExtended ? 2 : 1, uiId, iLen, aucData);
        if (std::memcmp(aucFrame, pucData, 15) != 0)
            std::abort();
    }
    return 0;
}
