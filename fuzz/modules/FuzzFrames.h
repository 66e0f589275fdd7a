// Fuzz helper: splits the input into CAN frames (a length byte, taken modulo
// 9, then up to that many data bytes) and queues each on a CAN transport
// that sends nowhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "modules/ModuleTransport.h"

template <class TCanTransport>
class CSilentTransport : public TCanTransport {
public:
    bool bSendCanMsg(uint32_t, const uint8_t*, int, int) override { return true; }

    // Queues every frame of the input; returns the number queued.
    int iQueueFrames(const uint8_t* pucData, size_t uiSize)
    {
        int iFrames = 0;
        size_t i = 0;
        while (i < uiSize) {
            const int iLength = pucData[i++] % 9;
            uint8_t auc[8] = {};
            int iCopy = 0;
            for (; iCopy < iLength && i < uiSize; ++iCopy)
                auc[iCopy] = pucData[i++];
            this->vQueueReceived(auc, iCopy);
            ++iFrames;
        }
        return iFrames;
    }
};

// A float made of four input bytes (any bit pattern: NaN, infinities).
inline float fFloatAt(const uint8_t* pucData, size_t uiSize, size_t uiAt)
{
    uint8_t auc[4] = {};
    for (size_t i = 0; i < 4 && uiAt + i < uiSize; ++i)
        auc[i] = pucData[uiAt + i];
    float f;
    std::memcpy(&f, auc, sizeof f);
    return f;
}
