/*
 * Runs the input through one receiver twice, first as a stream from a memory port, then as a
 * single string given to each decoder in turn. The decoders therefore start from the state that
 * the stream left behind.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "MemoryComPort.h"
#include "modules/Receiver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    // The input as received bytes, read sentence by sentence.
    TestSupport::CMemoryComPort clPort;
    CReceiver clReceiver(&clPort);
    clPort.vReceive(std::string(reinterpret_cast<const char*>(pucData), uiSize));
    int iType = 0;
    // A result of 300 ends the loop only once the port is empty too; the limit of 64 reads ends it
    // otherwise.
    for (int i = 0; i < 64 && !(clReceiver.iReadSentence(&iType) == 300 && clPort.m_clIn.empty()); ++i) {
    }
    if (clReceiver.iGetSatelliteCount() > CInterpretGPS::I_MAX_SATELLITES ||
        clReceiver.iGetSatelliteStatusCount() > CInterpretGPS::I_MAX_SATELLITES ||
        clReceiver.iGetBPCount() > CReceiver::I_MAX_BP_FLAGS)
        __builtin_trap();

    // The input as one sentence handed to every decoder.
    const std::string clText(reinterpret_cast<const char*>(pucData), uiSize);
    // The string adds the terminator that the raw input lacks; the decoders see the text up to its
    // first zero byte.
    const char* pc = clText.c_str();
    CReceiver::iTestChecksum(pc);
    clReceiver.iDecodeGGA(pc);
    clReceiver.iDecodeVTG(pc);
    clReceiver.iDecodeZDA(pc);
    clReceiver.iDecodeRRE(pc);
    clReceiver.iDecodeSAT(pc);
    clReceiver.iDecodeMSG(pc);
    clReceiver.iDecodeVLB(pc);
    clReceiver.iDecodeVLTStatus(pc);
    (void)clReceiver.iGetStationNumber();
    return 0;
}
