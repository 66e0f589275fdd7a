/*
 * Sets a section mask from the first byte, then delivers the whole input, that byte included, to
 * the module through a memory port and checks what it reports and writes back.
 */
#include <cstddef>
#include <cstdint>
#include <vector>

#include "MemoryComPort.h"
#include "modules/SWMComPortTransport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    TestSupport::CMemoryComPort clPort;
    CSWMComPortTransport clTransport(&clPort);
    SwathmarkProtocol::CSwathmark clModule(&clTransport);
    // The multiplication repeats the byte in all four bytes of the mask: 0x12 gives 0x12121212.
    if (uiSize > 0)
        clModule.vSetSections(pucData[0] * 0x01010101u);
    clPort.vReceive(std::vector<uint8_t>(pucData, pucData + uiSize));
    if (clModule.uiGetSectionStatus() > 0x3FFFFFFFu || clModule.iGetSectionCount() > 31)
        __builtin_trap();
    // Every byte written is a whole packet: acknowledgements and the mask.
    if (clPort.m_clOut.size() % CSWMComPortTransport::PACKET_LENGTH != 0)
        __builtin_trap();
    return 0;
}
