// rxsetup: finds which receiver family answers on one of the board's serial
// ports, tells the GPS driver the family, and sets the receiver's NMEA
// sentences, their rates, the differential source and the SBAS satellites.
#include "core/Shims.h"
#include "devices/DeviceNode.h"
#include "devices/GPSConfigurer.h"
#include "devices/GPSDetector.h"
#include "devices/GpsDriverRecords.h"
#include "devices/KSFamilyComPort.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <set>
#include <unistd.h>

namespace {

constexpr int I_PORT_BAUD = 19200;
constexpr unsigned I_PAUSE_BEFORE_DIFFERENTIAL_MS = 1000;

// What the command line asks for; the names are those of the summary.
struct SRxSettings {
    // The defaults are what a run without options applies. GGA has no output flag because
    // vApplySettings always switches it on; -F only changes its rate.
    bool bAllowType0 = false;
    bool bOutputGSA = false;
    bool bOutputVTG = false;
    bool bOutputGSV = false;
    bool bOutputZDA = false;
    // Rates are in Hz, so the 0.2 for ZDA means one sentence every 5 seconds.
    float fGGAFrequency = 5.0f;
    float fVTGFrequency = 5.0f;
    float fZDAFrequency = 0.2f;
    float fGSAFrequency = 0.0f;
    float fGSVFrequency = 0.0f;
    // A set, so a PRN given twice counts once and the summary lists them in ascending order.
    std::set<int> PRNs;
    bool bUncorrectedOnly = false;
    bool bCorrectedOnly = false;
    bool bHelp = false;
    bool bError = false;
    // Points into argv, so it needs no freeing; null means that no port was given.
    const char* pcPort = nullptr;
};

void vPrintUsage(const char* pcProgram)
{
    static const char* const s_apcLines[] = {
        "   Options:",
        "       -0    Permit RTCM type 0 messages.",
        "       -a    Output GSA strings",
        "       -A #  Frequency of GSA strings",
        "       -C    Allow corrected GPS data only.",
        "       -F #  Frequency of GGA messages",
        "       -g    Output GSV strings",
        "       -G #  Frequency of GSV messages",
        "       -p #  PRN number that should be enabled",
        "       -U    Allow uncorrected GPS data only.",
        "       -v    Output VTG strings",
        "       -V #  Frequency of VTG strings",
        "       -z    Output ZDA strings",
        "       -Z #  Frequency of ZDA strings",
        "",
        "Note- You may specify either -U or -C, but not",
        "both.",
    };
    std::printf("Usage: %s [options] port          \n", pcProgram);
    for (const char* pcLine : s_apcLines)
        std::printf("%-52s\n", pcLine);
    std::printf("\n");
}

// A rate is a finite number of Hz, 0 or more, written in full: "abc", "5x",
// "-1", "inf" and "nan" are refused (a rate the float cannot hold as well).
bool bParseRate(char cOption, const char* pcText, float* pfHz)
{
    // strtod leaves pcEnd at the first character it did not use: at the start for "abc", at the
    // "x" for "5x". Both tests on pcEnd are needed to refuse the two.
    char* pcEnd = nullptr;
    const double dHz = std::strtod(pcText, &pcEnd);
    // Narrowed before the checks because 1e39 is finite as a double but not as a float.
    const float fHz = static_cast<float>(dHz);
    if (pcEnd == pcText || *pcEnd != '\0' || !std::isfinite(dHz) || !std::isfinite(fHz) || dHz < 0.0) {
        std::fprintf(stderr, "Invalid frequency for -%c (%s): a number of Hz, 0 or more\n", cOption, pcText);
        return false;
    }
    *pfHz = fHz;
    return true;
}

// Adds one PRN from the command line. One outside the configurer's range only sets bError, so
// parsing goes on and later bad options are reported too; main then ends before the port is
// opened.
void vAddPRN(SRxSettings& rst, const char* pcText)
{
    const int iPRN = std::atoi(pcText);
    if (iPRN < CGPSConfigurer::I_FIRST_PRN || iPRN > CGPSConfigurer::I_LAST_PRN) {
        std::fprintf(stderr, "Invalid PRN# (%s)\n", pcText);
        rst.bError = true;
        return;
    }
    rst.PRNs.insert(iPRN);
}

// Gives the field that a rate option fills, so that the five options share one parsing branch. The
// default stands for 'Z', the only other letter the caller passes. The pointer is good only as
// long as rst lives.
float* pfRateOf(SRxSettings& rst, int iOption)
{
    switch (iOption) {
    case 'A':
        return &rst.fGSAFrequency;
    case 'G':
        return &rst.fGSVFrequency;
    case 'F':
        return &rst.fGGAFrequency;
    case 'V':
        return &rst.fVTGFrequency;
    default:
        return &rst.fZDAFrequency;
    }
}

SRxSettings stParseOptions(int argc, char** argv)
{
    SRxSettings st;
    int iOption;
    // A colon marks an option whose argument arrives in optarg. For an unknown option or a missing
    // argument getopt returns '?', which lands in the default branch as an error.
    while ((iOption = ::getopt(argc, argv, "h0aA:CF:gG:p:UvV:zZ:")) != -1) {
        switch (iOption) {
        case 'h': st.bHelp = true; break;
        case '0': st.bAllowType0 = true; break;
        case 'a': st.bOutputGSA = true; break;
        case 'g': st.bOutputGSV = true; break;
        case 'v': st.bOutputVTG = true; break;
        case 'z': st.bOutputZDA = true; break;
        case 'U': st.bUncorrectedOnly = true; break;
        case 'C': st.bCorrectedOnly = true; break;
        case 'p': vAddPRN(st, ::optarg); break;
        case 'A':
        case 'G':
        case 'F':
        case 'V':
        case 'Z':
            if (!bParseRate(static_cast<char>(iOption), ::optarg, pfRateOf(st, iOption)))
                st.bError = true;
            break;
        default: st.bError = true; break;
        }
    }
    // Checked after the loop, so the order of -U and -C does not matter.
    if (st.bUncorrectedOnly && st.bCorrectedOnly)
        st.bError = true;
    // optind is now at the first operand, which is the port; further operands are ignored.
    if (::optind < argc)
        st.pcPort = argv[::optind];
    return st;
}

const char* pcYesNo(bool b)
{
    return b ? "Yes" : "No";
}

// Shows what was asked for, not what the receiver took: main calls it before the port is opened.
// pcPort must not be null here.
void vPrintSummary(const SRxSettings& rst)
{
    std::printf("Need to configure GPS on port %s with settings:\n", rst.pcPort);
    std::printf("  bAllowType0   %s\n", pcYesNo(rst.bAllowType0));
    std::printf("  bOutputGSA    %s\n", pcYesNo(rst.bOutputGSA));
    std::printf("  fGSAFrequency %g\n", static_cast<double>(rst.fGSAFrequency));
    std::printf("  fGGAFrequency %g\n", static_cast<double>(rst.fGGAFrequency));
    std::printf("  PRNs          ");
    for (const int iPRN : rst.PRNs)
        std::printf("%d ", iPRN);
    std::printf("\n");
    std::printf("  bOutputVTG    %s\n", pcYesNo(rst.bOutputVTG));
    std::printf("  fVTGFrequency %g\n", static_cast<double>(rst.fVTGFrequency));
    std::printf("  bOutputGSV    %s\n", pcYesNo(rst.bOutputGSV));
    std::printf("  fGSVFrequency %g\n", static_cast<double>(rst.fGSVFrequency));
    std::printf("  bOutputZDA    %s\n", pcYesNo(rst.bOutputZDA));
    std::printf("  fZDAFrequency %g\n", static_cast<double>(rst.fZDAFrequency));
    // At most one of the two flags is set by now, as main has already ended when both were given.
    const char* pcGPS = rst.bUncorrectedOnly ? "Uncorrected only" : rst.bCorrectedOnly ? "Corrected only" : "Any";
    std::printf("  GPS           %s\n", pcGPS);
    // The receivers have no "corrected only" mode.
    if (rst.bCorrectedOnly)
        std::printf("  The receiver is not told; the console's GPS requirement decides which fixes count.\n");
}

// Tells the driver the receiver family. The driver's control node goes to
// rpclControl, which the caller keeps until the program ends (null when it
// cannot be opened).
void vSetDriverReceiverType(CGPSDetector::EGPSType eType, std::unique_ptr<KSFamily::CDeviceNode>& rpclControl)
{
    // A failure here or in the ioctl below is printed but does not stop the run: the receiver is
    // still configured and the exit status stays 0.
    rpclControl = KSFamily::pclOpenDeviceNode("/dev/ksgps_ctl", O_RDWR);
    if (!rpclControl) {
        std::perror("open gps_ctl");
        return;
    }
    if (rpclControl->iIoctlValue(KSGPS_IOCT_SET_RECEIVER_TYPE, CGPSDetector::eDriverReceiverType(eType)) < 0)
        std::perror("ioctl KSGPS_IOCT_SET_RECEIVER_TYPE");
}

// Hands the settings to the configurer, the sentences first and the differential source last. Each
// sentence gets its on/off state and then its rate, also when it is off.
void vApplySettings(CGPSConfigurer& rclConfigurer, const SRxSettings& rst)
{
    // Without any -p no PRN is selected, and the mask is passed on as constructed.
    CGPSConfigurer::SPRNMask stPRNs;
    for (const int iPRN : rst.PRNs)
        stPRNs.vSelect(iPRN);
    rclConfigurer.vSetGGAOutput(true);
    rclConfigurer.vSetGGARate(rst.fGGAFrequency);
    rclConfigurer.vSetGSAOutput(rst.bOutputGSA);
    rclConfigurer.vSetGSARate(rst.fGSAFrequency);
    rclConfigurer.vSetGSVOutput(rst.bOutputGSV);
    rclConfigurer.vSetGSVRate(rst.fGSVFrequency);
    rclConfigurer.vSetVTGOutput(rst.bOutputVTG);
    rclConfigurer.vSetVTGRate(rst.fVTGFrequency);
    rclConfigurer.vSetZDAOutput(rst.bOutputZDA);
    rclConfigurer.vSetZDAOutput(rst.bOutputZDA);
    rclConfigurer.vSetZDARate(rst.fZDAFrequency);
    // The pause separates the sentence settings from the differential ones and adds a full second
    // to each run.
    Shims::Sleep(I_PAUSE_BEFORE_DIFFERENTIAL_MS);
    // Corrections are refused only with -U. With -C the arguments are the same as with neither
    // option, since that choice is left to the console.
    rclConfigurer.vSetDifferential(stPRNs, !rst.bUncorrectedOnly, rst.bAllowType0);
}

} // namespace

int main(int argc, char** argv)
{
    // Line buffering also when stdout is a file or a pipe, so that progress lines appear as they
    // are printed and keep their place among the messages on stderr.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const SRxSettings stSettings = stParseOptions(argc, argv);
    // A missing port counts as an error even with -h: "-h" alone prints the usage and returns 1,
    // "-h" with a port returns 0.
    if (stSettings.bHelp || stSettings.bError || stSettings.pcPort == nullptr) {
        vPrintUsage(argv[0]);
        return stSettings.bError || stSettings.pcPort == nullptr ? 1 : 0;
    }
    // Only the board's receiver ports: the commands go to whatever the name opens.
    if (CKSFamilyComPort::ePortOfName(stSettings.pcPort) == CComPort::NoPort) {
        std::fprintf(stderr, "%s is not a board serial port (/dev/ttymxc0, /dev/ttymxc1 or /dev/ttymxc2)\n",
                     stSettings.pcPort);
        return 1;
    }
    vPrintSummary(stSettings);

    CKSFamilyComPort clPort(stSettings.pcPort);
    clPort.iSetBaudRate(I_PORT_BAUD);
    if (clPort.iOpen() != CComPort::I_RES_SUCCESS) {
        std::perror("open com port");
        return 1;
    }
    CGPSDetector clDetector(clPort);
    // Detection has to come first: its result names the family for the driver, and the same
    // detector then makes the configurer.
    const CGPSDetector::EGPSType eType = clDetector.eDetect(true);
    std::printf("Initializing %s receiver\n", CGPSDetector::pcTypeName(eType));
    // Declared in main so that the control node stays open while the receiver is being configured.
    std::unique_ptr<KSFamily::CDeviceNode> pclControl;
    vSetDriverReceiverType(eType, pclControl);

    std::unique_ptr<CGPSConfigurer> pclConfigurer(clDetector.pclCreateConfigurer());
    vApplySettings(*pclConfigurer, stSettings);
    // Destroyed before the port is closed, so that whatever its destructor still does finds the
    // port open.
    pclConfigurer.reset();
    clPort.iClose();
    return 0;
}
