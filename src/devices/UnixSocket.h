// Local sequenced-packet sockets: the CAN multiplexer link and the board
// stand-in's nodes.
#pragma once

#include <string>
#include <sys/socket.h>
#include <sys/un.h>

namespace UnixSocket {

// Fills an AF_UNIX address; false (errno ENAMETOOLONG) when the path does
// not fit.
bool bMakeAddress(const std::string& strPath, sockaddr_un& rstAddr, socklen_t& ruiLen);

// A new SOCK_SEQPACKET socket connected to the path (close-on-exec,
// blocking); -1 with errno on failure.
int iConnect(const std::string& strPath);

// A listening SOCK_SEQPACKET socket at the path. A stale socket file left
// there is removed first; any other kind of file is left alone (failure).
int iListen(const std::string& strPath, int iBacklog = 16);

// Waits at most iTimeoutMs (-1 without limit) for the events on the
// descriptor; the poll() revents, 0 on time-out, -1 on error. A wait broken
// by a signal continues with the time left on the time library's monotonic
// clock.
int iWait(int iFd, short sEvents, int iTimeoutMs);

} // namespace UnixSocket
