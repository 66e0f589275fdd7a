/*
 * Queues the input as CAN frames, lets the module process them and reads its state, then passes
 * the first four input bytes as a float to the setters. The silent transport accepts whatever they
 * send.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFrames.h"
#include "modules/Skarden.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    CSilentTransport<CSkardenCanTransport> clTransport;
    SkardenProtocol::CSkarden clModule(&clTransport);
    clTransport.iQueueFrames(pucData, uiSize);
    // Frames must be queued before this call, so that the getters below see their effect.
    clModule.vProcessPendingMessages();
    (void)clModule.ulGetStatus();
    (void)clModule.dGetTiltCorrEasting();
    (void)clModule.dGetScaleFactorX();
    (void)clModule.stGetDisengageInfo();
    std::string clVersion, clRevision;
    clModule.bGetVersion(clVersion, clRevision, false, 0);

    // The value codings with arbitrary float bits.
    const float f = fFloatAt(pucData, uiSize, 0);
    clModule.vSetXtrack(f);
    clModule.vSetLookAhead(f);
    clModule.vSetSteeringPWMDuty(f);
    clModule.vSetSteeringCurvature(f);
    // Inputs shorter than 300 bytes give a negative value, longer ones a positive.
    clModule.vSetSteeringBangValve(static_cast<int>(uiSize) - 300);
    (void)SkardenProtocol::pcGetCommandName(uiSize > 0 ? pucData[0] : 0);
    return 0;
}
