/*
 * Runs the simulated devices behind sockets. bStart() collects each device's nodes and properties
 * and opens the sockets; vRun() then polls them all in one thread, so handlers and property
 * setters never run at the same time. A node connection must first send a hello that picks its
 * channel: requests go through the node's table to a device handler, while notices only flow out
 * to the reader. Control connections send text commands, which read or set properties or arm a
 * fault that a later request uses up.
 */
#include "Server.h"

#include "core/BoardPath.h"
#include "devices/BoardSimProtocol.h"
#include "devices/IoctlCode.h"
#include "devices/StopSignals.h"
#include "devices/UnixSocket.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace BoardSim {

using namespace BoardSimProtocol;

namespace {

// Gives "/a/b" for "/a/b/c", and "/" both for "/c" and for a path without a slash.
std::string strParent(const std::string& strPath)
{
    const size_t uiSlash = strPath.rfind('/');
    return uiSlash == std::string::npos || uiSlash == 0 ? std::string("/") : strPath.substr(0, uiSlash);
}

// Header and payload leave in a single send so that the reader gets them as one message. A reader
// that has gone must not raise SIGPIPE, and a full queue must not stall the loop; in both cases
// the reply is dropped.
void vSendReply(int iFd, int iResult, int iErrno, const std::vector<uint8_t>& aucPayload)
{
    std::vector<uint8_t> aucMsg(sizeof(SReply) + aucPayload.size());
    const SReply stReply{iResult, iErrno, static_cast<uint32_t>(aucPayload.size()), 0};
    std::memcpy(aucMsg.data(), &stReply, sizeof stReply);
    if (!aucPayload.empty())
        std::memcpy(aucMsg.data() + sizeof stReply, aucPayload.data(), aucPayload.size());
    ::send(iFd, aucMsg.data(), aucMsg.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

} // namespace

void vRecordLine(const std::string& strFile, const std::string& strLine)
{
    const std::string strPath = strRecordFile(strFile);
    // The file is opened afresh for each line, so a test may delete it between requests and it is
    // created again. O_NOFOLLOW makes the open fail if the file's name is a symbolic link.
    const int iFd = ::open(strPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (iFd < 0) {
        std::perror(strPath.c_str());
        return;
    }
    const std::string strOut = strLine + "\n";
    if (::write(iFd, strOut.data(), strOut.size()) != static_cast<ssize_t>(strOut.size()))
        std::perror(strPath.c_str());
    ::close(iFd);
}

// Also cleans up after a bStart() that failed halfway: descriptors still at -1 are skipped, and a
// socket file is removed only if this server listened on it.
CServer::~CServer()
{
    for (SConnection& rst : m_aclConnections)
        if (rst.iFd >= 0)
            ::close(rst.iFd);
    for (const SNode& rst : m_aclNodes) {
        if (rst.iListenFd >= 0) {
            ::close(rst.iListenFd);
            ::unlink(rst.strHostPath.c_str());
        }
    }
    if (m_iControlFd >= 0) {
        ::close(m_iControlFd);
        ::unlink(m_strControlPath.c_str());
    }
}

bool CServer::bStart()
{
    m_strControlPath = strControlSocket();
    if (!BoardPath::bMakeDirs(strParent(m_strControlPath))) {
        std::perror(strParent(m_strControlPath).c_str());
        return false;
    }
    // The devices stay in m_aclDevices for the server's whole life, because the handlers and
    // properties collected below capture pointers to them.
    m_aclDevices = aclMakeDevices(*this);
    for (const auto& pclDevice : m_aclDevices) {
        for (SNodeEntry& rstEntry : pclDevice->aclNodes()) {
            SNode stNode;
            stNode.strBoardPath = rstEntry.strBoardPath;
            stNode.strHostPath = BoardPath::strHostPath(rstEntry.strBoardPath);
            stNode.aclRequests = std::move(rstEntry.aclRequests);
            stNode.strRecordFile = rstEntry.strRecordFile;
            if (!BoardPath::bMakeDirs(strParent(stNode.strHostPath)) ||
                (stNode.iListenFd = UnixSocket::iListen(stNode.strHostPath)) < 0) {
                std::perror(stNode.strHostPath.c_str());
                return false;
            }
            m_aclNodes.push_back(std::move(stNode));
        }
        for (SProperty& rstProperty : pclDevice->aclProperties())
            m_aclProperties.push_back(std::move(rstProperty));
    }
    // The control socket is opened last, so a client that can connect to it finds every node
    // already listening.
    m_iControlFd = UnixSocket::iListen(m_strControlPath);
    if (m_iControlFd < 0) {
        std::perror(m_strControlPath.c_str());
        return false;
    }
    return true;
}

void CServer::vRun()
{
    while (!StopSignals::bStopRequested()) {
        // Rebuilt on each round in a fixed layout: the control socket at 0, node i at 1 + i, then
        // the connections from uiFirstConn on. With 10 nodes, connection 0 is at index 11. The
        // loops below rely on this to get from a poll entry back to its node or connection.
        std::vector<pollfd> astPoll;
        astPoll.push_back({m_iControlFd, POLLIN, 0});
        for (const SNode& rstNode : m_aclNodes)
            astPoll.push_back({rstNode.iListenFd, POLLIN, 0});
        const size_t uiFirstConn = astPoll.size();
        for (const SConnection& rstConn : m_aclConnections)
            astPoll.push_back({rstConn.iFd, POLLIN, 0});
        // Waits without a time limit. An interrupted wait goes back to the loop's condition, where
        // a stop request is noticed.
        if (StopSignals::iPoll(astPoll.data(), astPoll.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            std::perror("poll");
            return;
        }
        // Connections first: accepting appends to m_aclConnections.
        for (size_t i = uiFirstConn; i < astPoll.size(); ++i)
            if (astPoll[i].revents != 0)
                vServe(m_aclConnections[i - uiFirstConn]);
        if (astPoll[0].revents & POLLIN)
            vAccept(m_iControlFd, -1);
        for (size_t i = 0; i < m_aclNodes.size(); ++i)
            if (astPoll[1 + i].revents & POLLIN)
                vAccept(m_aclNodes[i].iListenFd, static_cast<int>(i));
        // Closed connections are only marked with -1 while they are served and are removed here,
        // at the end of the round. Erasing them earlier would shift the indices that astPoll is
        // matched by.
        m_aclConnections.erase(std::remove_if(m_aclConnections.begin(), m_aclConnections.end(),
                                              [](const SConnection& rst) { return rst.iFd < 0; }),
                               m_aclConnections.end());
    }
}

// A new connection starts with uiChannel 0, which makes vServe() treat a node's first message as
// the hello. A failed accept is dropped, and the loop goes on.
void CServer::vAccept(int iListenFd, int iNode)
{
    const int iFd = ::accept4(iListenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (iFd < 0)
        return;
    SConnection stConn;
    stConn.iFd = iFd;
    stConn.iNode = iNode;
    m_aclConnections.push_back(stConn);
}

void CServer::vClose(SConnection& rstConn)
{
    ::close(rstConn.iFd);
    rstConn.iFd = -1;
}

void CServer::vServe(SConnection& rstConn)
{
    std::vector<uint8_t> aucMsg(I_MAX_DATAGRAM + 1);
    const ssize_t iGot = ::recv(rstConn.iFd, aucMsg.data(), aucMsg.size(), MSG_DONTWAIT);
    // Nothing to read after all: the connection stays open for the next round. Any other error, or
    // a length of 0, closes it.
    if (iGot < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return;
    if (iGot <= 0) {
        vClose(rstConn); // the reader closed the node
        return;
    }
    const size_t uiBytes = static_cast<size_t>(iGot);
    // The node index is tested first because a control connection also keeps uiChannel 0 and would
    // otherwise be taken for one that still owes its hello.
    if (rstConn.iNode < 0)
        vControl(rstConn, std::string(reinterpret_cast<const char*>(aucMsg.data()), uiBytes));
    else if (rstConn.uiChannel == 0)
        vHello(rstConn, aucMsg.data(), uiBytes);
    else if (rstConn.uiChannel == I_CHANNEL_REQUESTS)
        vRequest(rstConn, aucMsg.data(), uiBytes);
    // Anything a reader sends on its notice channel is ignored.
}

void CServer::vHello(SConnection& rstConn, const uint8_t* puc, size_t uiBytes)
{
    SHello stHello{};
    // Copied only at the exact size, so a short message is never read past its end; the test below
    // refuses any other length.
    if (uiBytes == sizeof stHello)
        std::memcpy(&stHello, puc, sizeof stHello);
    if (uiBytes != sizeof stHello || stHello.uiMagic != I_MAGIC || stHello.uiVersion != I_VERSION ||
        (stHello.uiChannel != I_CHANNEL_REQUESTS && stHello.uiChannel != I_CHANNEL_NOTICES)) {
        vSendReply(rstConn.iFd, -1, EPROTO, {});
        vClose(rstConn);
        return;
    }
    // From here on vServe() sends messages to vRequest() or ignores them. Only the request channel
    // records an open, so a reader that also connects for notices adds no second line.
    rstConn.uiChannel = stHello.uiChannel;
    if (stHello.uiChannel == I_CHANNEL_REQUESTS) {
        const SNode& rstNode = m_aclNodes[static_cast<size_t>(rstConn.iNode)];
        vRecord(rstNode, rstNode.strBoardPath + " open");
    }
    vSendReply(rstConn.iFd, 0, 0, {});
}

void CServer::vRecord(const SNode& rstNode, const std::string& strLine)
{
    if (!rstNode.strRecordFile.empty())
        vRecordLine(rstNode.strRecordFile, strLine);
}

// Checks the message's form, finds the table entry, checks that the call suits its kind, applies a
// pending fault, and only then runs the handler. Calls refused before the fault step are answered
// but not recorded, and leave the fault waiting for the next well-formed call.
void CServer::vRequest(SConnection& rstConn, const uint8_t* puc, size_t uiBytes)
{
    SRequest stRequest{};
    // Must come before the size comparison: the subtraction there is unsigned and would wrap for a
    // message shorter than the header.
    if (uiBytes < sizeof stRequest) {
        vSendReply(rstConn.iFd, -1, EINVAL, {});
        return;
    }
    std::memcpy(&stRequest, puc, sizeof stRequest);
    if (stRequest.uiSize != uiBytes - sizeof stRequest) {
        vSendReply(rstConn.iFd, -1, EINVAL, {});
        return;
    }
    const SNode& rstNode = m_aclNodes[static_cast<size_t>(rstConn.iNode)];
    // Writes are looked up under 0, whatever number the message carries, so a node that accepts
    // write() needs an entry with uiRequest 0.
    const uint32_t uiRequest = stRequest.uiOperation == I_OP_WRITE ? 0 : stRequest.uiRequest;
    const auto itEntry = std::find_if(rstNode.aclRequests.begin(), rstNode.aclRequests.end(),
                                      [uiRequest](const SRequestEntry& rst) { return rst.uiRequest == uiRequest; });
    if (itEntry == rstNode.aclRequests.end()) {
        // As a driver without the request (or without write()).
        vSendReply(rstConn.iFd, -1, stRequest.uiOperation == I_OP_WRITE ? EINVAL : ENOTTY, {});
        return;
    }
    // An ioctl number holds the size of its record. Records handed in must have exactly this size,
    // and so must those a handler fills.
    const size_t uiRecord = IoctlCode::uiSize(uiRequest);
    bool bFits = false;
    switch (itEntry->eKind) {
    case I_CALL_RECORD_IN:
    case I_CALL_RECORD_INOUT:
        bFits = stRequest.uiOperation == I_OP_IOCTL && stRequest.uiSize == uiRecord;
        break;
    case I_CALL_RECORD_OUT:
        bFits = stRequest.uiOperation == I_OP_IOCTL && stRequest.uiSize == 0;
        break;
    case I_CALL_VALUE:
        bFits = (stRequest.uiOperation == I_OP_IOCTL_VALUE || stRequest.uiOperation == I_OP_IOCTL) &&
                stRequest.uiSize == 0;
        break;
    case I_CALL_WRITE:
        bFits = stRequest.uiOperation == I_OP_WRITE;
        break;
    }
    if (!bFits) {
        vSendReply(rstConn.iFd, -1, EINVAL, {});
        return;
    }
    const std::string strRequest = rstNode.strBoardPath + " " + itEntry->pcName;
    const auto itFault = m_aeFaults.find({rstNode.strBoardPath, itEntry->pcName});
    const bool bRecordOut = itEntry->eKind == I_CALL_RECORD_OUT || itEntry->eKind == I_CALL_RECORD_INOUT;
    EFault eFault = I_FAULT_ERROR;
    bool bFault = false;
    // Erased before use, so a fault hits one call only. An error fault answers EIO without running
    // the handler, which leaves the device's state alone. A short or long fault needs a record to
    // hand back; on other kinds of request it acts as an error.
    if (itFault != m_aeFaults.end()) {
        eFault = itFault->second;
        bFault = true;
        m_aeFaults.erase(itFault);
        if (eFault == I_FAULT_ERROR || !bRecordOut) {
            vRecord(rstNode, strRequest + " failed (injected)");
            vSendReply(rstConn.iFd, -1, EIO, {});
            return;
        }
    }
    SCall stCall;
    stCall.uiRequest = uiRequest;
    stCall.uiValue = stRequest.uiValue;
    // Points into the receive buffer of vServe(), so a handler must copy what it wants to keep.
    stCall.pucIn = puc + sizeof stRequest;
    stCall.uiInBytes = stRequest.uiSize;
    const int iResult = itEntry->fnHandler(stCall);
    std::string strNote = stCall.strNote;
    // A handler that leaves no note gets the plain value: brightness 40 is recorded as
    // "/dev/ks8051_led KSLED_IOCT_BRIGHTNESS 40".
    if (strNote.empty() && itEntry->eKind == I_CALL_VALUE)
        strNote = std::to_string(stCall.uiValue);
    const std::string strLine = strRequest + (strNote.empty() ? "" : " " + strNote);
    if (iResult < 0) {
        vRecord(rstNode, strLine + " failed");
        vSendReply(rstConn.iFd, -1, stCall.iErrno > 0 ? stCall.iErrno : EIO, {});
        return;
    }
    // Catches a device whose table entry and record type disagree. The reader gets EIO, and the
    // message on stderr names the request and both sizes.
    if (bRecordOut && stCall.aucOut.size() != uiRecord) {
        std::fprintf(stderr, "boardsim: %s filled %zu bytes, not %zu\n", strRequest.c_str(), stCall.aucOut.size(),
                     uiRecord);
        vRecord(rstNode, strLine + " failed");
        vSendReply(rstConn.iFd, -1, EIO, {});
        return;
    }
    // The handler has run, so the device has changed as in a normal call, and the reply still
    // reports success. A 16-byte record leaves as 8 bytes or as 20, the last four being zero.
    if (bFault) {
        // A record of the wrong size, as a driver built with another layout would hand back.
        stCall.aucOut.resize(eFault == I_FAULT_SHORT ? uiRecord / 2 : uiRecord + 4);
        vRecord(rstNode, strLine + (eFault == I_FAULT_SHORT ? " short record (injected)" : " long record (injected)"));
    } else {
        vRecord(rstNode, strLine);
    }
    vSendReply(rstConn.iFd, iResult, 0, stCall.aucOut);
}

void CServer::vControl(SConnection& rstConn, const std::string& strLine)
{
    // The command is finished before the reply goes out, so any notice that a "set" causes has
    // been sent by the time the client reads "ok".
    const std::string strReply = strCommand(strLine);
    ::send(rstConn.iFd, strReply.data(), strReply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

std::string CServer::strCommand(const std::string& strLine)
{
    std::string strText = strLine;
    while (!strText.empty() && (strText.back() == '\n' || strText.back() == '\r'))
        strText.pop_back();
    std::istringstream clIn(strText);
    std::string strVerb, strName;
    clIn >> strVerb >> strName;
    if (strVerb == "ping")
        return "ok";
    if (strVerb == "list") {
        std::string strOut = "ok";
        for (const SProperty& rst : m_aclProperties)
            strOut += " " + rst.strName;
        return strOut;
    }
    const auto itProperty = std::find_if(m_aclProperties.begin(), m_aclProperties.end(),
                                         [&strName](const SProperty& rst) { return rst.strName == strName; });
    // Guards the uses of itProperty below, which would otherwise follow the end iterator.
    if ((strVerb == "get" || strVerb == "set") && itProperty == m_aclProperties.end())
        return "error unknown property '" + strName + "'";
    if (strVerb == "get")
        return "ok " + itProperty->fnGet();
    if (strVerb == "set") {
        std::string strValue;
        // Takes the rest of the line with its spaces, so "set mixer.range 0 63" hands over "0 63".
        // A missing value arrives as an empty text.
        std::getline(clIn >> std::ws, strValue);
        if (!itProperty->fnSet)
            return "error " + strName + " is read-only";
        // Setters use std::stoi, which throws on text without a number and on numbers too large
        // for an int. Uncaught, a mistyped value would end the server.
        try {
            if (!itProperty->fnSet(strValue))
                return "error bad value for " + strName;
        } catch (const std::exception&) {
            return "error bad value for " + strName;
        }
        return "ok";
    }
    if (strVerb == "fail") {
        // Reads the text again from the start and skips the verb, so that strFault() begins at the
        // node's name.
        std::istringstream clArgs(strText);
        clArgs >> strVerb;
        return strFault(clArgs);
    }
    return "error unknown command '" + strVerb + "' (ping, list, get NAME, set NAME VALUE, fail NODE REQUEST [KIND])";
}

// "fail NODE REQUEST [error|short|long]": the next call of the request fails,
// or hands back a record cut to half its size or four bytes too long.
std::string CServer::strFault(std::istream& rclArgs)
{
    // strKind stays empty when the command ends after the request, and the table below maps that
    // to an error fault.
    std::string strNode, strName, strKind;
    rclArgs >> strNode >> strName >> strKind;
    const auto itNode = std::find_if(m_aclNodes.begin(), m_aclNodes.end(),
                                     [&strNode](const SNode& rst) { return rst.strBoardPath == strNode; });
    if (itNode == m_aclNodes.end())
        return "error unknown node '" + strNode + "'";
    if (std::none_of(itNode->aclRequests.begin(), itNode->aclRequests.end(),
                     [&strName](const SRequestEntry& rst) { return strName == rst.pcName; }))
        return "error " + strNode + " has no request '" + strName + "'";
    static const std::map<std::string, EFault> s_aeKinds = {
        {"", I_FAULT_ERROR}, {"error", I_FAULT_ERROR}, {"short", I_FAULT_SHORT}, {"long", I_FAULT_LONG}};
    const auto itKind = s_aeKinds.find(strKind);
    if (itKind == s_aeKinds.end())
        return "error unknown fault '" + strKind + "' (error, short, long)";
    // Each request holds one pending fault at most; a second "fail" before the call replaces the
    // first.
    m_aeFaults[{strNode, strName}] = itKind->second;
    return "ok";
}

// Reached from property setters while vServe() still holds a reference into m_aclConnections, so
// it must not add or remove connections. Readers that connect later do not get earlier notices.
void CServer::vNotify(const std::string& strBoardPath, const void* pvBytes, size_t uiBytes)
{
    for (SConnection& rstConn : m_aclConnections) {
        if (rstConn.iFd < 0 || rstConn.iNode < 0 || rstConn.uiChannel != I_CHANNEL_NOTICES ||
            m_aclNodes[static_cast<size_t>(rstConn.iNode)].strBoardPath != strBoardPath)
            continue;
        // A reader that never reads loses notices once its queue is full;
        // the server never blocks on it.
        ::send(rstConn.iFd, pvBytes, uiBytes, MSG_NOSIGNAL | MSG_DONTWAIT);
    }
}

} // namespace BoardSim
