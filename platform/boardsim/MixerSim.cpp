/*
 * Answers the mixer's range, channel and volume ioctls from plain members. Tests set the range and
 * channel count through properties, and the handlers read them at each call, so a change counts
 * from the next request on. Volumes go the other way: the ioctl stores them and mixer.volume shows
 * them.
 */
#include "MixerSim.h"

#include "SimRecords.h"
#include "devices/HostSystemRequests.h"

#include <cerrno>
#include <sstream>

namespace BoardSim {

std::vector<SNodeEntry> CMixerSim::aclNodes()
{
    return {SNodeEntry{PC_HOST_MIXER_NODE,
                       {{HOST_IOCG_MIXER_RANGE, "MIXER_RANGE", I_CALL_RECORD_OUT,
                         [this](SCall& rstCall) {
                             vRecordOut(rstCall, HOST_SMIXERRANGE{m_iMin, m_iMax});
                             return 0;
                         }},
                        {HOST_IOC_MIXER_CHANNELS, "MIXER_CHANNELS", I_CALL_VALUE,
                         [this](SCall&) { return m_iChannels >= 31 ? 0x7FFFFFFF : (1 << m_iChannels) - 1; }},
                        {HOST_IOCT_MIXER_VOLUME, "MIXER_VOLUME", I_CALL_RECORD_IN,
                         [this](SCall& rstCall) {
                             const HOST_SMIXERVOLUME st = stRecordIn<HOST_SMIXERVOLUME>(rstCall);
                             // The check keeps the index below inside m_aiVolumes and must come
                             // first. With 2 channels, channel 2 is refused with EINVAL and no
                             // volume changes.
                             if (st.iChannel < 0 || st.iChannel >= m_iChannels) {
                                 rstCall.iErrno = EINVAL;
                                 return -1;
                             }
                             m_aiVolumes[static_cast<size_t>(st.iChannel)] = st.iValue;
                             rstCall.strNote = "channel=" + std::to_string(st.iChannel) + " value=" + std::to_string(st.iValue);
                             return 0;
                         }}},
                       PC_BOARD_RECORD}};
}

std::vector<SProperty> CMixerSim::aclProperties()
{
    SProperty stRange{"mixer.range", [this] { return std::to_string(m_iMin) + " " + std::to_string(m_iMax); },
                      [this](const std::string& strValue) {
                          std::istringstream cl(strValue);
                          int iMin = 0, iMax = 0;
                          // Takes exactly two integers with nothing but white space after them: "0
                          // 63" and "5 5" pass, "5 4" and "0 63 x" do not. Both members are set
                          // only after the check, so a refused text leaves the old range whole.
                          if (!(cl >> iMin >> iMax) || !(cl >> std::ws).eof() || iMin > iMax)
                              return false;
                          m_iMin = iMin;
                          m_iMax = iMax;
                          return true;
                      }};
    SProperty stChannels{"mixer.channels", [this] { return std::to_string(m_iChannels); },
                         [this](const std::string& strValue) {
                             const int i = std::stoi(strValue);
                             // The channels ioctl returns one bit per channel, (1 << 2) - 1 = 3
                             // for two. At 31 it is 0x7FFFFFFF, the largest int; one more bit
                             // would make the result negative, which the server takes as a
                             // failure.
                             if (i < 0 || i > 31)
                                 return false;
                             m_iChannels = i;
                             return true;
                         }};
    SProperty stVolume{"mixer.volume", [this] {
                           std::string str;
                           // Channels never set show as -1.
                           for (int i = 0; i < m_iChannels; ++i)
                               str += (i > 0 ? " " : "") + std::to_string(m_aiVolumes[static_cast<size_t>(i)]);
                           return str;
                       },
                       nullptr};
    return {stRange, stChannels, stVolume};
}

} // namespace BoardSim
