// The three families' configuration commands, byte for byte, on a port in
// memory. Pauses are recorded in the stream as "{ms}".
#include "devices/AutonomousJSeries.h"
#include "devices/AutonomousNovatel.h"
#include "devices/AutonomousV1.h"

#include "MemoryComPort.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace {

using TestSupport::CMemoryComPort;
using SPRNMask = CGPSConfigurer::SPRNMask;

// Output string of the port under test, so that pauses and commands fall into one sequence. It is
// global because the pause hook is a plain function that gets only the milliseconds; outside a
// GPSConfigurerTest case it is null.
std::string* s_pstrStream = nullptr;

void vRecordPause(unsigned uiMs)
{
    if (s_pstrStream != nullptr)
        *s_pstrStream += "{" + std::to_string(uiMs) + "}";
}

// "01 6E 91" -> the three bytes.
std::string strHex(const std::string& strText)
{
    // A step of 3 passes over two digits and a space. The loop needs a whole pair, so a single
    // digit left at the end is ignored.
    std::string str;
    for (size_t ui = 0; ui + 1 < strText.size(); ui += 3)
        str += static_cast<char>(std::stoi(strText.substr(ui, 2), nullptr, 16));
    return str;
}

SPRNMask stMask(std::initializer_list<int> aiPRNs)
{
    // The order of the list is lost: the mask is a set, and {134, 122} is sent lowest first.
    SPRNMask st;
    for (const int i : aiPRNs)
        st.vSelect(i);
    return st;
}

SPRNMask stAllPRNs()
{
    // A full mask counts as automatic, just as an empty one does. V1 still tells the two apart:
    // empty disables SBAS, full enables it with PRN 0.
    SPRNMask st;
    for (int i = CGPSConfigurer::I_FIRST_PRN; i <= CGPSConfigurer::I_LAST_PRN; ++i)
        st.vSelect(i);
    return st;
}

enum EFamily { JSeries, Novatel, V1 };

// One row of the table: a new configurer is brought into its state by fnSetUp, the output so far
// is thrown away, and what fnDo then writes must equal strExpected, pauses included.
struct SCase {
    const char* pcName;
    EFamily eFamily;
    // Brings the configurer to the state the case starts from; not recorded.
    std::function<void(CGPSConfigurer&)> fnSetUp;
    // The recorded operation.
    std::function<void(CGPSConfigurer&)> fnDo;
    std::string strExpected;
};

// The same frame goes out twice with a pause after each. This constant and those below must stand
// above AST_CASES, whose initialisers read them: globals of one file are initialised from top to
// bottom.
const std::string S_COMMIT = strHex("01 6E 91 01 40 41 01") + "{10}" + strHex("01 6E 91 01 40 41 01") + "{10}";
// Also sent twice, but with a pause only between the two; where one is needed afterwards,
// strNovatelMode adds it.
const std::string S_RESET = "$PMCAG,000,0*58\r\n{10}$PMCAG,000,0*58\r\n";
// The leading pause belongs to the sbascontrol command that the table puts in front.
const std::string S_V1_SBAS_TAIL = "{50}WAAS17 0 1 0 126 255 0 0 0 0 0 0 0\r\n{50}";

// Builds the expected mode change: a first frame, the reset pair, the mode frame and the commit,
// with a pause of 10 between the steps. Only the mode frame differs between the cases.
std::string strNovatelMode(const std::string& strModeFrame)
{
    return strHex("01 3F C0 08 55 47 50 53 2D 31 30 30 05 03") + "{10}" + S_RESET + "{10}" + strHex(strModeFrame) +
        "{10}" + S_COMMIT;
}

const std::string S_MODE_CORRECTED = "01 53 AC 15 02 78 00 40 00 00 00 00 00 00 00 00 03 00 00 00 00 00 00 00 00 D2 01";
// Expected too when type 0 is asked for without corrections, as the option has an effect only with
// them.
const std::string S_MODE_NONE = "01 53 AC 15 02 78 00 40 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 CF 01";
const std::string S_MODE_TYPE0 = "01 53 AC 15 8C 78 78 40 00 00 00 00 00 00 00 00 05 00 00 00 00 00 00 00 00 D6 02";

const auto fnNothing = [](CGPSConfigurer&) {};

// Rates are turned into what each family takes. JSeries rounds GGA, VTG and ZDA to 5, 1 or .2, so
// 3 Hz sends 5 and 0.3 Hz sends .2. V1 sends the period, 1 / rate: 5 Hz gives 0.2 and the default
// 0.2 Hz gives 5.0. Setting a rate does not switch an output on, which is why most rate cases do
// so in their set-up; GGA on V1 needs none, being on since construction.
const SCase AST_CASES[] = {
    // JSeries: rates rounded to what the receiver offers.
    {"JSeries GGA 10 Hz", JSeries, [](CGPSConfigurer& r) { r.vSetGGAOutput(true); },
     [](CGPSConfigurer& r) { r.vSetGGARate(10.0f); }, "\r\n$JASC,GPGGA,5\r\n"},
    {"JSeries GGA 0.3 Hz", JSeries, [](CGPSConfigurer& r) { r.vSetGGAOutput(true); },
     [](CGPSConfigurer& r) { r.vSetGGARate(0.3f); }, "\r\n$JASC,GPGGA,.2\r\n"},
    {"JSeries GGA 0.6 Hz", JSeries, [](CGPSConfigurer& r) { r.vSetGGAOutput(true); },
     [](CGPSConfigurer& r) { r.vSetGGARate(0.6f); }, "\r\n$JASC,GPGGA,1\r\n"},
    {"JSeries GGA off", JSeries, fnNothing, [](CGPSConfigurer& r) { r.vSetGGAOutput(false); }, "\r\n$JASC,GPGGA,0\r\n"},
    {"JSeries ZDA on at the default rate", JSeries, fnNothing, [](CGPSConfigurer& r) { r.vSetZDAOutput(true); },
     "\r\n$JASC,GPZDA,.2\r\n"},
    {"JSeries ZDA 1 Hz but off", JSeries, fnNothing, [](CGPSConfigurer& r) { r.vSetZDARate(1.0f); },
     "\r\n$JASC,GPZDA,0\r\n"},
    {"JSeries VTG on at 3 Hz", JSeries, [](CGPSConfigurer& r) { r.vSetVTGOutput(true); },
     [](CGPSConfigurer& r) { r.vSetVTGRate(3.0f); }, "\r\n$JASC,GPVTG,5\r\n"},
    {"JSeries GSA 0.5 Hz", JSeries, [](CGPSConfigurer& r) { r.vSetGSAOutput(true); },
     [](CGPSConfigurer& r) { r.vSetGSARate(0.5f); }, "\r\n$JASC,GPGSA,1\r\n"},
    // An output that is on is never sent ",0" (the -a / -g default rate is 0).
    {"JSeries GSA on at 0 Hz", JSeries, [](CGPSConfigurer& r) { r.vSetGSAOutput(true); },
     [](CGPSConfigurer& r) { r.vSetGSARate(0.0f); }, "\r\n$JASC,GPGSA,1\r\n"},
    {"JSeries GSV on at 0.05 Hz", JSeries, [](CGPSConfigurer& r) { r.vSetGSVOutput(true); },
     [](CGPSConfigurer& r) { r.vSetGSVRate(0.05f); }, "\r\n$JASC,GPGSV,1\r\n"},
    {"JSeries PRNs 122 and 134", JSeries, fnNothing,
     [](CGPSConfigurer& r) { r.vSetDifferential(stMask({134, 122}), true, false); },
     "\r\n$JDIFF,WAAS\r\n$JWAASPRN,122,134\r\n"},
    {"JSeries PRN 135 alone", JSeries, fnNothing,
     [](CGPSConfigurer& r) { r.vSetDifferential(stMask({135}), true, true); }, "\r\n$JDIFF,WAAS\r\n$JWAASPRN,135\r\n"},
    {"JSeries three PRNs: the two lowest", JSeries, fnNothing,
     [](CGPSConfigurer& r) { r.vSetDifferential(stMask({138, 125, 121}), true, false); },
     "\r\n$JDIFF,WAAS\r\n$JWAASPRN,121,125\r\n"},
    {"JSeries no PRN", JSeries, fnNothing, [](CGPSConfigurer& r) { r.vSetDifferential(stMask({}), true, false); },
     "\r\n$JDIFF,WAAS\r\n$JWAASPRN,,,AUTO\r\n"},
    {"JSeries every PRN, uncorrected", JSeries, fnNothing,
     [](CGPSConfigurer& r) { r.vSetDifferential(stAllPRNs(), false, false); }, "\r\n$JDIFF,NONE\r\n$JWAASPRN,,,AUTO\r\n"},
    {"JSeries beacon mode", JSeries, fnNothing,
     [](CGPSConfigurer& r) { static_cast<CAutonomousJSeries&>(r).vSetDifferentialMode(2); }, "\r\n$JDIFF,BEACON\r\n"},
    {"JSeries unknown mode", JSeries, fnNothing,
     [](CGPSConfigurer& r) { static_cast<CAutonomousJSeries&>(r).vSetDifferentialMode(3); }, ""},

    // Novatel: the whole configuration sentence every time.
    {"Novatel GGA 5 Hz, GSA 1 Hz", Novatel,
     [](CGPSConfigurer& r) {
         // Novatel's sentence names all five outputs, so a change to GSA must repeat the state of
         // GGA, whose 5 Hz is sent as 999. The set-up leaves both on, and the recorded call
         // changes only the GSA rate.
         r.vSetGGAOutput(true);
         r.vSetGGARate(5.0f);
         r.vSetGSAOutput(true);
     },
     [](CGPSConfigurer& r) { r.vSetGSARate(1.0f); }, "$PMCAG,005,0,GGA,999,GSA,001,GSV,000,VTG,000,ZDA,000*29\r\n"},
    // On below 2 Hz is "001", also below 1 Hz: "000" would switch it off.
    {"Novatel ZDA on at the default 0.2 Hz", Novatel, [](CGPSConfigurer& r) { r.vSetGGAOutput(true); },
     [](CGPSConfigurer& r) { r.vSetZDAOutput(true); }, "$PMCAG,005,0,GGA,999,GSA,000,GSV,000,VTG,000,ZDA,001*29\r\n"},
    {"Novatel GGA 1.9 Hz", Novatel, [](CGPSConfigurer& r) { r.vSetGGAOutput(true); },
     [](CGPSConfigurer& r) { r.vSetGGARate(1.9f); }, "$PMCAG,005,0,GGA,001,GSA,000,GSV,000,VTG,000,ZDA,000*20\r\n"},
    {"Novatel GGA 0 Hz", Novatel, [](CGPSConfigurer& r) { r.vSetGGAOutput(true); },
     [](CGPSConfigurer& r) { r.vSetGGARate(0.0f); }, "$PMCAG,005,0,GGA,001,GSA,000,GSV,000,VTG,000,ZDA,000*20\r\n"},
    {"Novatel everything off", Novatel, fnNothing, [](CGPSConfigurer& r) { r.vSetVTGRate(20.0f); },
     "$PMCAG,005,0,GGA,000,GSA,000,GSV,000,VTG,000,ZDA,000*21\r\n"},
    {"Novatel differential, automatic mask", Novatel, fnNothing,
     [](CGPSConfigurer& r) { r.vSetDifferential(stMask({}), true, false); },
     strNovatelMode(S_MODE_CORRECTED) + S_RESET + strHex("01 5A A5 0C 55 47 50 53 2D 30 47 35 00 00 00 00 24 03") +
         strHex("01 5A A5 0C 55 47 50 53 2D 30 47 34 00 00 00 00 23 03") + S_COMMIT},
    // Bits for the PRNs not selected; 128 and 136 have none.
    {"Novatel PRN bits", Novatel, fnNothing,
     [](CGPSConfigurer& r) { r.vSetDifferential(stMask({120, 128, 129, 135, 136, 138}), false, false); },
     strNovatelMode(S_MODE_NONE) + S_RESET + strHex("01 5A A5 0C 55 47 50 53 2D 30 47 35 3E 01 00 00 63 03") +
         strHex("01 5A A5 0C 55 47 50 53 2D 30 47 34 00 00 00 7F A2 03") + S_COMMIT},
    {"Novatel mode with type 0", Novatel, fnNothing,
     [](CGPSConfigurer& r) { static_cast<CAutonomousNovatel&>(r).vSetDifferentialMode(true, true); },
     strNovatelMode(S_MODE_TYPE0)},
    {"Novatel type 0 without corrections", Novatel, fnNothing,
     [](CGPSConfigurer& r) { static_cast<CAutonomousNovatel&>(r).vSetDifferentialMode(false, true); },
     strNovatelMode(S_MODE_NONE)},

    // V1: LOG / UNLOG with the period, each followed by a pause.
    {"V1 VTG on at 5 Hz", V1, fnNothing, [](CGPSConfigurer& r) { r.vSetVTGOutput(true); },
     "LOG GPVTG ONTIME 0.2\r\n{50}"},
    {"V1 VTG off", V1, [](CGPSConfigurer& r) { r.vSetVTGOutput(true); },
     [](CGPSConfigurer& r) { r.vSetVTGOutput(false); }, "UNLOG GPVTG\r\n{50}"},
    {"V1 GGA 5 Hz", V1, fnNothing, [](CGPSConfigurer& r) { r.vSetGGARate(5.0f); },
     "UNLOG GPGGA\r\n{50}LOG GPGGALONG ONTIME 0.2\r\n{50}"},
    {"V1 GGA 2 Hz", V1, fnNothing, [](CGPSConfigurer& r) { r.vSetGGARate(2.0f); },
     "UNLOG GPGGA\r\n{50}LOG GPGGALONG ONTIME 0.5\r\n{50}"},
    {"V1 ZDA on at the default rate", V1, fnNothing, [](CGPSConfigurer& r) { r.vSetZDAOutput(true); },
     "LOG GPZDA ONTIME 5.0\r\n{50}"},
    // Rate 0 (the -a / -g default) would be "ONTIME inf": once a second.
    {"V1 GSA on at 0 Hz", V1, [](CGPSConfigurer& r) { r.vSetGSAOutput(true); },
     [](CGPSConfigurer& r) { r.vSetGSARate(0.0f); }, "LOG GPGSA ONTIME 1.0\r\n{50}"},
    {"V1 GSV on at an infinite rate", V1, [](CGPSConfigurer& r) { r.vSetGSVOutput(true); },
     [](CGPSConfigurer& r) { r.vSetGSVRate(std::numeric_limits<float>::infinity()); }, "LOG GPGSV ONTIME 1.0\r\n{50}"},
    {"V1 no PRN: no SBAS", V1, fnNothing, [](CGPSConfigurer& r) { r.vSetDifferential(stMask({}), true, true); },
     "sbascontrol disable auto 0 none\r\n" + S_V1_SBAS_TAIL},
    {"V1 PRNs 131 and 125 with type 0", V1, fnNothing,
     [](CGPSConfigurer& r) { r.vSetDifferential(stMask({131, 125}), true, true); },
     "sbascontrol enable auto 125 zerototwo\r\n" + S_V1_SBAS_TAIL},
    {"V1 every PRN", V1, fnNothing, [](CGPSConfigurer& r) { r.vSetDifferential(stAllPRNs(), true, false); },
     "sbascontrol enable auto 0 none\r\n" + S_V1_SBAS_TAIL},
    {"V1 PRNs, uncorrected", V1, fnNothing, [](CGPSConfigurer& r) { r.vSetDifferential(stMask({122}), false, true); },
     "sbascontrol disable auto 0 none\r\n" + S_V1_SBAS_TAIL},
};

// Collects what a configurer writes and how long it pauses in one string. The pause hook is a
// static member shared by the configurers, so SetUp swaps it for vRecordPause, which also spares
// the tests the waiting, and TearDown puts the old one back.
class GPSConfigurerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pfnOldPause = CGPSConfigurer::pfnPause;
        CGPSConfigurer::pfnPause = vRecordPause;
        s_pstrStream = &m_clPort.m_clOut;
    }
    void TearDown() override
    {
        CGPSConfigurer::pfnPause = m_pfnOldPause;
        s_pstrStream = nullptr;
    }

    std::unique_ptr<CGPSConfigurer> pclMake(EFamily eFamily)
    {
        switch (eFamily) {
        case JSeries:
            return std::make_unique<CAutonomousJSeries>(m_clPort);
        case Novatel:
            return std::make_unique<CAutonomousNovatel>(m_clPort);
        // V1 is the default, so that no path ends without a configurer.
        default:
            return std::make_unique<CAutonomousV1>(m_clPort);
        }
    }

    CMemoryComPort m_clPort;
    CGPSConfigurer::FnPause m_pfnOldPause = nullptr;
};

TEST_F(GPSConfigurerTest, CommandsByteForByte)
{
    for (const SCase& rst : AST_CASES) {
        SCOPED_TRACE(rst.pcName);
        // The cases share one port, and at a lower speed such as 9600 the V1 constructor would
        // first send a speed change.
        m_clPort.iSetBaudRate(19200);
        const std::unique_ptr<CGPSConfigurer> pcl = pclMake(rst.eFamily);
        rst.fnSetUp(*pcl);
        // Must follow both construction and set-up, since these write commands as well and only
        // the output of fnDo is compared.
        m_clPort.m_clOut.clear();
        rst.fnDo(*pcl);
        EXPECT_EQ(m_clPort.m_clOut, rst.strExpected);
    }
}

TEST_F(GPSConfigurerTest, V1BelowItsSpeedIsMovedTo19200AndGetsGGA)
{
    // Sent by the V1 constructor at either speed: GGA at 5 Hz, a period of 0.2, then the quality
    // command.
    const std::string strStart = "UNLOG GPGGA\r\n{50}LOG GPGGALONG ONTIME 0.2\r\n{50}GGAQUALITY 1 WAAS 2\r\n";
    m_clPort.iSetBaudRate(9600);
    CAutonomousV1 clAt9600(m_clPort);
    // The speed command comes before the others and is followed by a longer pause of 100. The port
    // itself must then stand at 19200 too, or the two ends would no longer understand each other.
    EXPECT_EQ(m_clPort.m_clOut, "COM 19200\r\n{100}" + strStart);
    EXPECT_EQ(m_clPort.iGetBaudRate(), 19200);

    m_clPort.m_clOut.clear();
    CAutonomousV1 clAt19200(m_clPort);
    EXPECT_EQ(m_clPort.m_clOut, strStart);
    EXPECT_EQ(m_clPort.iGetBaudRate(), 19200);
}

TEST(GPSConfigurerRates, JSeriesRounding)
{
    // Neighbouring rows show the limits. Fast: 3 and above gives 5, from 0.6 on 1, from 0.1 on
    // 0.2, below that 0. Slow: 0.5 and above gives 1, otherwise 0. NaN also ends at 0. This is the
    // bare rounding; the command for an output that is on replaces the 0, as GSA at 0 Hz in
    // AST_CASES is sent as 1.
    const struct {
        float fHz, fFast, fSlow;
    } ast[] = {
        {10.0f, 5.0f, 1.0f}, {3.0f, 5.0f, 1.0f}, {2.99f, 1.0f, 1.0f}, {0.6f, 1.0f, 1.0f}, {0.59f, 0.2f, 1.0f},
        {0.5f, 0.2f, 1.0f},  {0.49f, 0.2f, 0.0f}, {0.1f, 0.2f, 0.0f}, {0.09f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f},
        {std::nanf(""), 0.0f, 0.0f},
    };
    for (const auto& rst : ast) {
        SCOPED_TRACE(rst.fHz);
        EXPECT_EQ(CAutonomousJSeries::fRoundFastRate(rst.fHz), rst.fFast);
        EXPECT_EQ(CAutonomousJSeries::fRoundSlowRate(rst.fHz), rst.fSlow);
    }
}

TEST(GPSConfigurerMask, AutomaticMeansAllOrNone)
{
    SPRNMask st;
    EXPECT_TRUE(st.bAutomatic());
    st.vSelect(119); // outside: ignored
    st.vSelect(139);
    // PRNs out of range leave no trace, so the mask is still empty.
    EXPECT_EQ(st.iCount(), 0);
    st.vSelect(138);
    EXPECT_FALSE(st.bAutomatic());
    EXPECT_EQ(st.iNthSelected(0), 138);
    // The index starts at 0, and -1 says that no further PRN is selected.
    EXPECT_EQ(st.iNthSelected(1), -1);
    EXPECT_TRUE(stAllPRNs().bAutomatic());
}

} // namespace
