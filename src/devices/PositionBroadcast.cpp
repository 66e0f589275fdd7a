// DebugOutput::vBroadcastPosition: the current position as a UDP datagram
// for tools on the local network.
#include "devices/DebugOutput.h"

#include "core/Position.h"
#include "modules/Packing.h"

#include <arpa/inet.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace DebugOutput {

namespace {

// Three 4-byte fields and two single bytes make 3 x 4 + 2 = 14, the size below; the two constants
// and the bPack arguments must change together.
constexpr const char* PC_DATAGRAM_FORMAT = "!LLLBB";
constexpr size_t I_DATAGRAM_BYTES = 14;

struct SBroadcast {
    pid_t iPid = 0;
    int iFd = -1;
    bool bReady = false;
    std::vector<sockaddr_in> astAddresses;
};

// Text without a leading number gives 0 and, like 70000, falls back to the default port.
int iPort()
{
#ifndef ORVANE_BOARD
    const char* pc = std::getenv("ORVANE_BROADCAST_PORT");
    const long l = pc != nullptr ? std::strtol(pc, nullptr, 10) : 0;
    if (l >= 1 && l <= 65535)
        return static_cast<int>(l);
#endif
    return I_BROADCAST_PORT;
}

// The machine's IPv4 broadcast addresses; off the board only loopback, so
// that nothing leaves this machine.
bool bListAddresses(std::vector<sockaddr_in>& rastOut)
{
    sockaddr_in stAddr{};
    stAddr.sin_family = AF_INET;
    stAddr.sin_port = htons(static_cast<uint16_t>(iPort()));
#ifdef ORVANE_BOARD
    ifaddrs* pstList = nullptr;
    if (::getifaddrs(&pstList) != 0)
        return false;
    for (const ifaddrs* pst = pstList; pst != nullptr; pst = pst->ifa_next) {
        // An interface may have no address at all, so the null test comes before the family is
        // read.
        if (pst->ifa_addr == nullptr || pst->ifa_addr->sa_family != AF_INET || (pst->ifa_flags & IFF_BROADCAST) == 0 ||
            pst->ifa_broadaddr == nullptr)
            continue;
        stAddr.sin_addr = reinterpret_cast<const sockaddr_in*>(pst->ifa_broadaddr)->sin_addr;
        rastOut.push_back(stAddr);
    }
    ::freeifaddrs(pstList);
#else
    stAddr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    rastOut.push_back(stAddr);
#endif
    return true;
}

bool bSetUp(SBroadcast& rst)
{
    // A failed set-up leaves bReady false and the next broadcast tries again; without the clear,
    // that retry would add the addresses a second time. After a success the list is not renewed,
    // so interfaces that come up later are not served.
    rst.astAddresses.clear();
    if (!bListAddresses(rst.astAddresses))
        return false;
    rst.iFd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (rst.iFd < 0) {
        std::perror("socket");
        return false;
    }
    const int iOn = 1;
    // Without SO_BROADCAST the system refuses to send to a broadcast address.
    if (::setsockopt(rst.iFd, SOL_SOCKET, SO_BROADCAST, &iOn, sizeof iOn) != 0) {
        std::perror("setsockopt");
        ::close(rst.iFd);
        rst.iFd = -1;
        return false;
    }
    rst.iPid = ::getpid();
    rst.bReady = true;
    return true;
}

// Whole centimetres, the fraction cut off, as the field's 32 bits; 0 for a
// value that is no number or far beyond any UTM coordinate.
uint32_t uiCentimetres(double dMetres)
{
    // 1.239 m becomes 123. The limit of 4.0e9 stays below 2^32, so a positive value keeps its size
    // in the field.
    const double d = std::trunc(dMetres * 100.0);
    if (!std::isfinite(d) || std::fabs(d) > 4.0e9)
        return 0;
    // Goes through a signed integer because converting a negative double straight to an unsigned
    // type is undefined. -1.5 m becomes -150 and is sent as 4294967146.
    return static_cast<uint32_t>(static_cast<int64_t>(d));
}

} // namespace

void vBroadcastPosition(const CPosition& rclPosition)
{
    static SBroadcast s_stBroadcast;
    if (!s_stBroadcast.bReady && !bSetUp(s_stBroadcast))
        return;
    uint8_t aucDatagram[I_DATAGRAM_BYTES];
    Packing::bPack(aucDatagram, PC_DATAGRAM_FORMAT, static_cast<uint32_t>(s_stBroadcast.iPid),
                   uiCentimetres(rclPosition.dEasting), uiCentimetres(rclPosition.dNorthing),
                   static_cast<uint8_t>(CPosition::iUTMZONE), static_cast<uint8_t>(CPosition::iHEMISPHERE));
    // The results of sendto are not looked at, so one unreachable network does not keep the
    // datagram from the others.
    for (const sockaddr_in& rstAddress : s_stBroadcast.astAddresses)
        ::sendto(s_stBroadcast.iFd, aucDatagram, sizeof aucDatagram, MSG_NOSIGNAL,
                 reinterpret_cast<const sockaddr*>(&rstAddress), sizeof rstAddress);
}

} // namespace DebugOutput
