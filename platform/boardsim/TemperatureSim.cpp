/*
 * Holds one reading for each of two sensors, hands it out on request and lets tests change it
 * through properties. A property writer changes the reading and then calls vNewReading, which
 * stamps it and sends a notice if the sensor has been asked for notices. The request handlers and
 * the property functions work on the same SSensor through a pointer, so a change shows in the next
 * request at once.
 */
#include "TemperatureSim.h"

#include "SimRecords.h"

#include <cerrno>
#include <cmath>
#include <cstdio>

namespace BoardSim {

namespace {
// Zero Celsius is taken as 273.0 K, not 273.15 K, so that whole tenths convert without a
// remainder.
constexpr int32_t I_ZERO_CELSIUS = 2730; // tenths of a kelvin
// 2730 + 400 = 3130, which the celsius property shows as 40.0.
constexpr int32_t I_START_READING = I_ZERO_CELSIUS + 400;
const uint8_t UC_NOTICE = 1;
} // namespace

CTemperatureSim::CTemperatureSim(INoticeSink& rclSink) : m_rclSink(rclSink)
{
    for (int i = 0; i < 2; ++i) {
        m_astSensors[i].strBoardPath = "/dev/ovdigitemp" + std::to_string(i);
        // Both sensors start with a valid reading, so a request made before a test has set
        // anything still gets a usable record.
        m_astSensors[i].stReading.ucValid = 1;
        m_astSensors[i].stReading.stTime = stNow();
        m_astSensors[i].stReading.iTenthsKelvin = I_START_READING;
    }
}

void CTemperatureSim::vNewReading(SSensor& rstSensor)
{
    // The time is renewed before the notice goes out, so whoever reacts to the notice finds the
    // new stamp in the record.
    rstSensor.stReading.stTime = stNow();
    // One bit is enough, whichever of the three requests set it. With no bit set the reading still
    // changes, but silently.
    if (rstSensor.iNotifyMask != 0)
        m_rclSink.vNotify(rstSensor.strBoardPath, &UC_NOTICE, 1);
}

std::vector<SNodeEntry> CTemperatureSim::aclNodes()
{
    std::vector<SNodeEntry> aclOut;
    for (SSensor& rstSensor : m_astSensors) {
        // The handlers keep this pointer. It points into the member array, whose elements do not
        // move, so it is good for as long as this object lives.
        SSensor* pst = &rstSensor;
        SNodeEntry stNode{rstSensor.strBoardPath,
                          {{OVDIGITEMP_IOCG_GETTEMP, "OVDIGITEMP_IOCG_GETTEMP", I_CALL_RECORD_OUT, [pst](SCall& rstCall) {
                                // The failure is tested first, so a failing sensor leaves the
                                // caller's record unwritten. The stored reading is kept and comes
                                // back once iFailing is 0 again.
                                if (pst->iFailing != 0) {
                                    rstCall.iErrno = EIO;
                                    return -1;
                                }
                                vRecordOut(rstCall, pst->stReading);
                                rstCall.strNote = "raw=" + std::to_string(pst->stReading.iTenthsKelvin) +
                                                  " valid=" + std::to_string(pst->stReading.ucValid);
                                return 0;
                            }}},
                          PC_BOARD_RECORD};
        const uint32_t auiNotify[3] = {OVDIGITEMP_IOC_NOTIFY1, OVDIGITEMP_IOC_NOTIFY2, OVDIGITEMP_IOC_NOTIFY3};
        static const char* const s_apcNames[3] = {"OVDIGITEMP_IOC_NOTIFY1", "OVDIGITEMP_IOC_NOTIFY2",
                                                  "OVDIGITEMP_IOC_NOTIFY3"};
        for (int i = 0; i < 3; ++i)
            stNode.aclRequests.push_back({auiNotify[i], s_apcNames[i], I_CALL_VALUE, [pst, i](SCall&) {
                                              // Bits add up and are not cleared here: the first
                                              // and third requests together give 1 + 4 = 5, which
                                              // the notify property shows.
                                              pst->iNotifyMask |= 1 << i;
                                              return 0;
                                          }});
        aclOut.push_back(std::move(stNode));
    }
    return aclOut;
}

std::vector<SProperty> CTemperatureSim::aclSensorProperties(SSensor& rstSensor, const std::string& strPrefix)
{
    SSensor* pst = &rstSensor;
    // Degrees Celsius with one decimal, as the raw tenths give them.
    SProperty stCelsius{strPrefix + ".celsius",
                        [pst] {
                            char ac[32];
                            // A raw 2698 gives (2698 - 2730) / 10.0 = -3.2. Dividing by 10.0
                            // rather than 10 keeps the decimal.
                            std::snprintf(ac, sizeof ac, "%.1f", (pst->stReading.iTenthsKelvin - I_ZERO_CELSIUS) / 10.0);
                            return std::string(ac);
                        },
                        [this, pst](const std::string& strValue) {
                            size_t uiUsed = 0;
                            const double d = std::stod(strValue, &uiUsed);
                            // The whole text must be a number, so "21.5x" is refused. The limit of
                            // 1e6 degrees keeps the value in tenths, at most about 10 million,
                            // well inside 32 bits.
                            if (uiUsed != strValue.size() || !std::isfinite(d) || std::fabs(d) > 1e6)
                                return false;
                            // Rounded rather than cut, since a decimal times ten may fall just
                            // below the whole number. 21.5 becomes 215 + 2730 = 2945.
                            pst->stReading.iTenthsKelvin = static_cast<int32_t>(std::lround(d * 10.0)) + I_ZERO_CELSIUS;
                            // A new temperature makes the reading valid again, so a test that
                            // wants an invalid one must write the valid property after this one.
                            pst->stReading.ucValid = 1;
                            vNewReading(*pst);
                            return true;
                        }};
    SProperty stRaw{strPrefix + ".raw", [pst] { return std::to_string(pst->stReading.iTenthsKelvin); },
                    [this, pst](const std::string& strValue) {
                        size_t uiUsed = 0;
                        const int i = std::stoi(strValue, &uiUsed);
                        if (uiUsed != strValue.size())
                            return false;
                        // Stored as given, without the Celsius offset: "3130" here equals "40.0"
                        // in the celsius property.
                        pst->stReading.iTenthsKelvin = i;
                        pst->stReading.ucValid = 1;
                        vNewReading(*pst);
                        return true;
                    }};
    SProperty stValid{strPrefix + ".valid", [pst] { return std::to_string(pst->stReading.ucValid); },
                      [this, pst](const std::string& strValue) {
                          if (strValue != "0" && strValue != "1")
                              return false;
                          // The temperature stays as it was and just the flag changes. It still
                          // counts as a new reading, with a new time and a notice.
                          pst->stReading.ucValid = static_cast<uint8_t>(strValue == "1");
                          vNewReading(*pst);
                          return true;
                      }};
    return {stCelsius, stRaw, stValid, stIntProperty(strPrefix + ".failing", pst->iFailing, true),
            stIntProperty(strPrefix + ".notify", pst->iNotifyMask, false)};
}

std::vector<SProperty> CTemperatureSim::aclProperties()
{
    // Both sensors get the same five properties and differ in the prefix, as in temp0.raw and
    // temp1.raw.
    std::vector<SProperty> aclOut = aclSensorProperties(m_astSensors[0], "temp0");
    for (SProperty& rst : aclSensorProperties(m_astSensors[1], "temp1"))
        aclOut.push_back(std::move(rst));
    return aclOut;
}

} // namespace BoardSim
