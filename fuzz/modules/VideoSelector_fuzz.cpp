/*
 * Turns the fuzz input into a sequence of operations on a video selector: requests,
 * acknowledgement timeouts and received frames in any order. Each step takes an operation byte and
 * an argument byte, and frame steps also consume the bytes that follow. The timer overrides do
 * nothing, so a timeout happens only when the input asks for it.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFrames.h"
#include "modules/VideoSelector.h"

namespace {

class CSelector : public VideoSelectorProtocol::CVideoSelector {
public:
    using CVideoSelector::CVideoSelector;
    void vStartAckTimer(int) override {}
    void vStopAckTimer() override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    CSilentTransport<CVideoSelectorCanTransport> clTransport;
    CSelector clSelector(&clTransport);
    // Interleave received frames, requests and timer expiries.
    size_t i = 0;
    while (i < uiSize) {
        const uint8_t ucOp = pucData[i++];
        const int iArg = i < uiSize ? pucData[i++] : 0;
        switch (ucOp % 8) {
        case 0: clSelector.vSelectInputs({iArg % 12, iArg / 12}); break;
        // The top bit does not affect ucOp % 8, so both flip values are reachable; the first
        // argument runs from -100 to 155.
        case 1: clSelector.vSetFlip(iArg - 100, ucOp & 0x80); break;
        case 2: clSelector.vSetMirrors({iArg, iArg + 1, iArg + 2}); break;
        case 3: clSelector.vActivateNextInput(); break;
        case 4: clSelector.vActivatePrevInput(); break;
        case 5: clSelector.vHandleAckTimeout(); break;
        default: {
            const size_t uiWant = static_cast<size_t>(iArg % 9) + 1;
            // Clipped to the bytes left, which may be none.
            const size_t uiTake = uiWant < uiSize - i ? uiWant : uiSize - i;
            clTransport.iQueueFrames(pucData + i, uiTake);
            i += uiTake;
            clSelector.vProcessPendingMessages();
            break;
        }
        }
    }
    std::string clVersion, clRevision;
    clSelector.bGetSoftwareVersion(clVersion, clRevision, false, false);
    (void)clSelector.iGetMaxInputs();
    return 0;
}
