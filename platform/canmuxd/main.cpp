// canmuxd: stands in for the board's CAN multiplexer daemon. Every 15-byte
// frame a client writes reaches every other client, as on a bus.
#include "core/BoardPath.h"
#include "devices/KSCanMux.h"
#include "devices/StopSignals.h"
#include "devices/UnixSocket.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

void vUsage(const char* pcName)
{
    std::fprintf(stderr,
                 "Usage: %s [-r recordfile]\n"
                 "  Relays CAN frames between the clients of the multiplexer socket under $ORVANE_BOARD_ROOT.\n"
                 "  -r  append every relayed frame to recordfile as a line of 15 hex bytes\n",
                 pcName);
}

// Gives two upper-case digits a byte with single spaces between them, so a 15-byte frame becomes
// 44 characters and a newline.
std::string strHexLine(const uint8_t* puc, size_t uiBytes)
{
    std::string strLine;
    // Room for a space, two digits and the terminating zero.
    char acByte[4];
    for (size_t i = 0; i < uiBytes; ++i) {
        std::snprintf(acByte, sizeof acByte, i == 0 ? "%02X" : " %02X", puc[i]);
        strLine += acByte;
    }
    return strLine + "\n";
}

} // namespace

int main(int argc, char** argv)
{
    std::string strRecord;
    int iOpt;
    // Keeps getopt from printing its own message, so a bad option yields just the usage text.
    opterr = 0;
    while ((iOpt = ::getopt(argc, argv, "hr:")) != -1) {
        if (iOpt == 'r') {
            strRecord = optarg;
        } else {
            vUsage(argv[0]);
            return iOpt == 'h' ? 0 : 1;
        }
    }
    // Installed before the socket exists, so that a stop request during the start also leads to
    // the orderly end that removes the socket.
    if (!StopSignals::bInstall()) {
        std::perror("canmuxd: signals");
        return 1;
    }

    int iRecordFd = -1;
    if (!strRecord.empty()) {
        // Appending keeps the frames of earlier runs. O_NOFOLLOW makes the open fail if the file's
        // name is itself a symbolic link.
        iRecordFd = ::open(strRecord.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (iRecordFd < 0) {
            std::perror(strRecord.c_str());
            return 1;
        }
    }
    const std::string strPath = KSCanMux::strServerPath();
    // The part before the last slash: "/a/b/can" gives "/a/b". It has to exist before the socket
    // can be bound in it.
    const std::string strDir = strPath.substr(0, strPath.rfind('/'));
    if (!BoardPath::bMakeDirs(strDir)) {
        std::perror(strDir.c_str());
        return 1;
    }
    const int iListenFd = UnixSocket::iListen(strPath);
    // The listening socket must not block, because the accept loop below ends when accept4 finds
    // no one left. A blocking one would stop the relay there.
    if (iListenFd < 0 || ::fcntl(iListenFd, F_SETFL, O_NONBLOCK) != 0) {
        std::perror(strPath.c_str());
        return 1;
    }
    std::printf("canmuxd: ready\n");
    std::fflush(stdout);

    std::vector<int> aiClients;
    while (!StopSignals::bStopRequested()) {
        // Built anew each round, since clients come and go. Entry 0 is the listening socket, so
        // the clients start at 1.
        std::vector<pollfd> astPoll{{iListenFd, POLLIN, 0}};
        for (int iFd : aiClients)
            astPoll.push_back({iFd, POLLIN, 0});
        // Waits without a time limit. An interrupted wait goes back to the loop's condition, where
        // a stop request is noticed.
        if (StopSignals::iPoll(astPoll.data(), astPoll.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            std::perror("poll");
            break;
        }
        // Everyone who connected before a frame was written is on the bus
        // when it is relayed.
        if (astPoll[0].revents & POLLIN) {
            int iFd;
            // New clients join aiClients but not astPoll: they receive frames relayed in this
            // round and are first read in the next.
            while ((iFd = ::accept4(iListenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0)
                aiClients.push_back(iFd);
        }
        // The loop runs over astPoll, so erasing a closed client from aiClients does not disturb
        // it.
        for (size_t i = 1; i < astPoll.size(); ++i) {
            if (astPoll[i].revents == 0)
                continue;
            const int iFrom = astPoll[i].fd;
            // Larger than a frame, so that a packet of 20 bytes is seen as 20 and dropped, not cut
            // to 15 and relayed.
            uint8_t aucPacket[64];
            const ssize_t iGot = ::recv(iFrom, aucPacket, sizeof aucPacket, MSG_DONTWAIT);
            if (iGot < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            // Zero means that the client has closed its end. Errors other than the two above end
            // the connection in the same way.
            if (iGot <= 0) {
                ::close(iFrom);
                // The number must leave the list along with the close, since the system may give
                // it to the next client that is accepted.
                aiClients.erase(std::find(aiClients.begin(), aiClients.end(), iFrom));
                continue;
            }
            if (iGot != KSCanMux::I_FRAME_BYTES) {
                std::fprintf(stderr, "canmuxd: dropped a packet of %zd bytes\n", iGot);
                continue;
            }
            // A client whose queue is full misses this frame instead of holding up the others, and
            // one that has just gone raises no SIGPIPE. Its own entry in the poll list leads to
            // its removal.
            for (int iTo : aiClients)
                if (iTo != iFrom)
                    ::send(iTo, aucPacket, static_cast<size_t>(iGot), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (iRecordFd >= 0) {
                // The line is built first and written in one call, so that each frame is appended
                // as a whole line.
                const std::string strLine = strHexLine(aucPacket, static_cast<size_t>(iGot));
                if (::write(iRecordFd, strLine.data(), strLine.size()) < 0)
                    std::perror("record");
            }
        }
    }
    for (int iFd : aiClients)
        ::close(iFd);
    ::close(iListenFd);
    ::unlink(strPath.c_str());
    return 0;
}
