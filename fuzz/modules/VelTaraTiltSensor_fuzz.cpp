/*
 * Feeds one fuzz input to the tilt sensor code in two ways: byte by byte into its parsers, then as
 * the replies that its request methods read. The subclass replaces the port calls, so writes go
 * nowhere and reads consume the input from front to back.
 */
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FakeClock.h"
#include "modules/VelTaraTiltSensor.h"

namespace {

// Every line read is the next piece of the input up to a line feed.
class CInputSensor : public CVelTaraTiltSensor {
public:
    CInputSensor(const uint8_t* puc, size_t ui) : CVelTaraTiltSensor(nullptr), m_clInput(reinterpret_cast<const char*>(puc), ui) {}
    int iWriteString(const char*) override { return 0; }
    // Keeps the pending bytes, so a purge before a request cannot discard the replies still to be
    // read.
    int iPurgeInput() override { return 0; }
    int iReadTermString(char* pcBuf, char cTerm, unsigned long ulMax, unsigned long* pulRead, long lTimeoutMs) override
    {
        // Each read costs its full timeout on the fake clock, so waits based on that clock run out
        // without real delay.
        TestSupport::CFakeClock::vAdvanceMs(lTimeoutMs);
        *pulRead = 0;
        if (m_uiAt >= m_clInput.size())
            return 1;
        // With "ab\ncd" and a line feed as cTerm, reads give "ab\n", then "cd", then 1 with a
        // count of 0.
        while (m_uiAt < m_clInput.size() && *pulRead < ulMax) {
            const char c = m_clInput[m_uiAt++];
            pcBuf[(*pulRead)++] = c;
            if (c == cTerm)
                break;
        }
        if (*pulRead < ulMax)
            pcBuf[*pulRead] = 0;
        return 0;
    }

private:
    std::string m_clInput;
    size_t m_uiAt = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    TestSupport::CFakeClock clClock;
    CInputSensor clSensor(pucData, uiSize);
    double dEast = 0.0, dNorth = 0.0;
    int iStatus = 0;
    for (size_t i = 0; i < uiSize; ++i) {
        clSensor.bParseTilt(static_cast<char>(pucData[i]), &dEast, &dNorth);
        clSensor.bParseStatus(static_cast<char>(pucData[i]), &iStatus);
    }
    CVelTaraTiltSensor::clReplyBody(std::string(reinterpret_cast<const char*>(pucData), uiSize));

    // The input as the module's replies.
    std::string clVersion, clRevision;
    clSensor.bGetFirmwareText(&clVersion, &clRevision);
    unsigned short ausParams[CVelTaraTiltSensor::I_PARAM_COUNT];
    clSensor.bReadParams(ausParams);
    clSensor.bCalibrationStep1();
    clSensor.bCalibrationStep2();
    clSensor.bQueryTilt(true);
    return 0;
}
