/*
 * Stands in for the LED driver by keeping the two numbers its ioctls pass by value. The handlers
 * write the members and the read-only properties show them, so a test can read over the control
 * socket what a program last sent.
 */
#include "LightbarSim.h"

#include "SimRecords.h"
#include "devices/BoardRequests.h"

namespace BoardSim {

std::vector<SNodeEntry> CLightbarSim::aclNodes()
{
    return {SNodeEntry{"/dev/ks8051_led",
                       {{KSLED_IOCT_SETLEDS, "KSLED_IOCT_SETLEDS", I_CALL_VALUE,
                         [this](SCall& rstCall) {
                             m_iWord = iValueOf(rstCall);
                             // Takes the place of the decimal the server would note by default: a
                             // word of 255 is recorded as 0xFF.
                             rstCall.strNote = strHex(static_cast<unsigned>(m_iWord));
                             return 0;
                         }},
                        {KSLED_IOCT_BRIGHTNESS, "KSLED_IOCT_BRIGHTNESS", I_CALL_VALUE,
                         [this](SCall& rstCall) {
                             m_iBrightness = iValueOf(rstCall);
                             return 0;
                         }}},
                       PC_BOARD_RECORD}};
}

std::vector<SProperty> CLightbarSim::aclProperties()
{
    return {{"led.word", [this] { return strHex(static_cast<unsigned>(m_iWord)); }, nullptr},
            stIntProperty("led.brightness", m_iBrightness, false)};
}

} // namespace BoardSim
