// fixrelay: reads NMEA from the GPS receiver's serial port, finds its speed,
// decodes GGA, VTG and ZDA into the GPS driver's records and hands them to
// the driver; mirrors the raw bytes to a duplicate port and a save file.
#include "core/BoardPath.h"
#include "devices/BaudSetter.h"
#include "devices/BufferNMEA.h"
#include "devices/DeviceNode.h"
#include "devices/GPSDefinitions.h"
#include "devices/GpsDriverRecords.h"
#include "devices/ProcessData.h"
#include "devices/SerialPortStuff.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/select.h>
#include <unistd.h>

namespace {

constexpr int I_READ_BYTES = 180;
constexpr int I_READ_BUFFER = 200;

struct SOptions {
    bool bDetach = true;
    bool bQuiet = false;
    const char* pcSaveFile = nullptr;
    // The receiver port as named (board path when it is the default).
    std::string strGpsPort = GPSDefinitions::pcDefaultGPSPortName;
    bool bGpsPortNamed = false;
    const char* pcDupPort = nullptr;
};

void vUsage(const char* pcProgram)
{
    std::fprintf(stderr, "Usage: %s [-n] [gpsport [dupport]]\n", pcProgram);
    std::fprintf(stderr, "   -f  [filename] Save to a file \n");
    std::fprintf(stderr, "   -n  Don't detach \n");
    std::fprintf(stderr, "   -q  quiet \n");
}

SOptions stParseOptions(int argc, char** argv)
{
    SOptions st;
    ::opterr = 0;
    int iOption;
    while ((iOption = ::getopt(argc, argv, "nhqf:")) != -1) {
        switch (iOption) {
        case 'n':
            st.bDetach = false;
            break;
        case 'q':
            st.bQuiet = true;
            break;
        case 'f':
            st.pcSaveFile = ::optarg;
            break;
        case 'h':
            vUsage(argv[0]);
            std::exit(0);
        default:
            vUsage(argv[0]);
            std::exit(1);
        }
    }
    if (::optind < argc) {
        st.strGpsPort = argv[::optind];
        st.bGpsPortNamed = true;
    }
    if (::optind + 1 < argc)
        st.pcDupPort = argv[::optind + 1];
    return st;
}

// Names from the command line are opened as they stand, and never through a
// symbolic link: a link could point a root daemon's writes anywhere. The
// built-in default is a board path.
int iOpenNamed(const std::string& strName, bool bNamedOutside, int iFlags)
{
    if (bNamedOutside)
        return ::open(strName.c_str(), iFlags | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
    return ::open(BoardPath::strHostPath(strName).c_str(), iFlags | O_NOCTTY | O_CLOEXEC, 0644);
}

void vCopyName(char* pcField, const char* pcName)
{
    std::strncpy(pcField, pcName, I_PORT_NAME_BYTES - 1);
    pcField[I_PORT_NAME_BYTES - 1] = '\0';
}

void vWriteUnchecked(int iFd, const char* pcData, size_t uiBytes)
{
    if (iFd >= 0) {
        [[maybe_unused]] const ssize_t iWritten = ::write(iFd, pcData, uiBytes);
    }
}

// A receiver port that hung up (a USB receiver unplugged: reads give end of
// file or EIO at once) is closed and opened again by name once a second,
// so the daemon neither spins on the dead descriptor nor stays deaf after
// the receiver comes back.
bool bIsHangUp(ssize_t iGot, int iErrno)
{
    return iGot == 0 || (iGot < 0 && (iErrno == EIO || iErrno == ENXIO || iErrno == ENODEV));
}

} // namespace

int main(int argc, char** argv)
{
    const SOptions stOptions = stParseOptions(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    std::unique_ptr<KSFamily::CDeviceNode> pclControl = KSFamily::pclOpenDeviceNode("/dev/ksgps_ctl", O_RDWR);
    if (!pclControl) {
        std::perror("open gps_ctl");
        return 1;
    }

    KS_SPORTINFO stPorts{};
    vCopyName(stPorts.acGpsPort, stOptions.strGpsPort.c_str());

    int iGpsFd = iOpenNamed(stOptions.strGpsPort, stOptions.bGpsPortNamed, O_RDWR);
    if (iGpsFd < 0) {
        std::perror("open tty");
        return 1;
    }
    SerialPortStuff::vMakeRawTTY(iGpsFd);

    int iDupFd = -1;
    if (stOptions.pcDupPort != nullptr) {
        // Non-blocking: a duplicate port that cannot take the bytes loses
        // them rather than stopping the fixes.
        iDupFd = iOpenNamed(stOptions.pcDupPort, true, O_WRONLY | O_NONBLOCK);
        if (iDupFd < 0) {
            std::perror("open dup. port");
        } else {
            vCopyName(stPorts.acDupPort, stOptions.pcDupPort);
            SerialPortStuff::vMakeRawTTY(iDupFd);
        }
    }

    SerialPortStuff::CBaudSetter clBaud(iGpsFd, B19200, pclControl.get(), iDupFd);

    int iSaveFd = -1;
    if (stOptions.pcSaveFile != nullptr) {
        // A fresh file each run: what is there is replaced, not overwritten
        // from the start with a stale tail left behind.
        iSaveFd = iOpenNamed(stOptions.pcSaveFile, true, O_WRONLY | O_CREAT | O_TRUNC);
        if (iSaveFd < 0)
            std::perror("open save file");
    }

    if (pclControl->iIoctl(KSGPS_IOCT_SETDUPPORT, &stPorts) < 0)
        std::perror("ioctl SETDUPPORT");
    if (pclControl->iIoctl(KSGPS_IOCT_SETGPSPORT, &stPorts) < 0)
        std::perror("ioctl SETGPSPORT");

    CBufferNMEA clBuffer;

    if (stOptions.bDetach) {
        if (!stOptions.bQuiet)
            std::printf("Detaching\n");
        std::fflush(stdout);
        if (::daemon(1, 0) != 0) {
            std::perror("detaching from ctty");
            return 1;
        }
    } else if (!stOptions.bQuiet) {
        std::printf("Connected to port %s\n", stOptions.strGpsPort.c_str());
        if (stOptions.pcDupPort != nullptr)
            std::printf("Duplicating output to port %s\n", stOptions.pcDupPort);
    }

    for (;;) {
        fd_set stRead, stExcept;
        FD_ZERO(&stRead);
        FD_ZERO(&stExcept);
        if (iGpsFd >= 0) {
            FD_SET(iGpsFd, &stRead);
            FD_SET(iGpsFd, &stExcept);
        }
        timeval stTimeout{0, 1000000};
        const int iReady = ::select(iGpsFd + 1, &stRead, nullptr, &stExcept, &stTimeout);
        if (iGpsFd < 0) {
            // A second after the hang-up (or the last attempt): try again.
            iGpsFd = iOpenNamed(stOptions.strGpsPort, stOptions.bGpsPortNamed, O_RDWR);
            if (iGpsFd >= 0) {
                SerialPortStuff::vMakeRawTTY(iGpsFd);
                clBaud.vSetReceiverPort(iGpsFd);
            }
            clBaud.vHandleAutoBaud();
            continue;
        }
        if (iReady <= 0) {
            clBaud.vHandleAutoBaud();
            continue;
        }
        if (!FD_ISSET(iGpsFd, &stRead))
            continue;

        char acData[I_READ_BUFFER] = {};
        const ssize_t iGot = ::read(iGpsFd, acData, I_READ_BYTES);
        if (iGot <= 0) {
            if (bIsHangUp(iGot, errno)) {
                ::close(iGpsFd);
                iGpsFd = -1;
                clBaud.vSetReceiverPort(-1);
            }
            clBaud.vHandleAutoBaud();
            continue;
        }
        for (const CTString& clSentence : clBuffer.clAddNewData(acData, static_cast<int>(iGot), iDupFd))
            if (ProcessData::bProcessNMEAString(pclControl.get(), clSentence))
                clBaud.vGotData();
        vWriteUnchecked(iDupFd, acData, static_cast<size_t>(iGot));
        vWriteUnchecked(iSaveFd, acData, static_cast<size_t>(iGot));
        clBaud.vHandleAutoBaud();
    }
}
