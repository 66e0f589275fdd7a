// modulesim: the console's CAN modules played as one client of canmuxd. Any
// of the section-driver cable (source 0xB0, 6 sections, or 0xB4, 15), the
// steering or tilt module (0xD0) and the video selector (0xB5) answer the
// console's requests as the real modules do; knobs delay or withhold the
// answers, and a control socket sends reports from a module. Every frame a
// module receives is recorded in sim/modulesim.log under the board root.
#include "core/BoardPath.h"
#include "devices/KSCanMux.h"
#include "devices/StopSignals.h"
#include "devices/UnixSocket.h"
#include "modules/CanIds.h"
#include "modules/Skarden.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

using APayload = std::vector<uint8_t>;

// Milliseconds on the steady clock, so a change of the system time moves neither due times nor log
// stamps. Reply due times, the reconnect timer and the record lines all share this one scale.
int64_t llNowMs()
{
    // The zero point is fixed by the first call, not by process start. In main that call is the
    // connect test of the loop's first pass, which gives 0 and so lets the first connect go ahead
    // at once.
    static const auto s_tStart = std::chrono::steady_clock::now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - s_tStart).count();
}

std::string strHex(const APayload& auc)
{
    std::string str;
    char ac[4];
    for (uint8_t uc : auc) {
        std::snprintf(ac, sizeof ac, "%02X", uc);
        str += ac;
    }
    // An empty payload becomes "-", so a record line keeps its three space-separated fields.
    return str.empty() ? "-" : str;
}

// Turns the HEX part of a send command into bytes. Spaces may stand anywhere, so "30 01" and
// "3001" both give 0x30, 0x01. On failure rauc may hold the bytes parsed so far, so callers must
// test the result first.
bool bParseHex(const std::string& str, APayload& rauc)
{
    rauc.clear();
    std::string strDigits;
    for (char c : str)
        if (c != ' ')
            strDigits += c;
    // Sixteen digits are eight bytes, the most a classic CAN frame carries. No digits at all
    // passes and yields an empty payload.
    if (strDigits.size() % 2 != 0 || strDigits.size() > 16)
        return false;
    for (size_t i = 0; i < strDigits.size(); i += 2) {
        char* pcEnd = nullptr;
        const std::string strByte = strDigits.substr(i, 2);
        const long l = std::strtol(strByte.c_str(), &pcEnd, 16);
        if (*pcEnd != '\0')
            return false;
        rauc.push_back(static_cast<uint8_t>(l));
    }
    return true;
}

// State common to the three played modules. ucSource is the address their frames are sent from,
// and iDelayMs is added to the time a request is handled.
struct SModule {
    bool bOn = false;
    uint8_t ucSource = 0;
    int iDelayMs = 0;
    // Holds back answers alone: a silent module still records its frames and takes over the
    // settings in them.
    bool bSilent = false;
};

// Splits the protocol's 32-bit encoding of a value into four bytes, most significant first, the
// form used in both the default table and the stored set commands.
APayload aucCoded(float fValue)
{
    const uint32_t ul = SkardenProtocol::ulEncodeValue(fValue);
    return {static_cast<uint8_t>(ul >> 24), static_cast<uint8_t>(ul >> 16), static_cast<uint8_t>(ul >> 8),
            static_cast<uint8_t>(ul)};
}

// The module's tuning before the console sets any: look-ahead 4 s,
// aggressiveness and proportional gain 25, no integral or derivative gain,
// sensitivity 9, front-wheel steering, antenna 3.81 m high.
std::map<int, APayload> mapDefaultValues()
{
    // Keys are the reply codes that carry the values. 0x36 and 0x37 are single bytes, the others
    // four coded bytes; vSteer must keep to the same widths when it stores a new value.
    return {{0x31, aucCoded(4.0f)}, {0x32, aucCoded(25.0f)}, {0x33, aucCoded(25.0f)}, {0x34, aucCoded(0.0f)},
            {0x35, aucCoded(0.0f)}, {0x36, {9}},              {0x37, {1}},              {0x38, aucCoded(3.81f)}};
}

// An answer waiting for its time. The source address is copied in when it is queued, so sending
// needs no look-up of the module.
struct SReply {
    int64_t llDueMs;
    uint8_t ucSource;
    APayload auc;
};

class CSim {
public:
    std::map<std::string, SModule> mapModules{{"cable", {false, 0xB0}}, {"steer", {false, 0xD0}},
                                               {"selector", {false, 0xB5}}};
    int iSteerId = 1;
    bool bProtoVer = true;
    bool bAck = true;
    // Section bits as last set by the console or by the cable.sections knob; the low 24 bits are
    // used.
    uint32_t uiSections = 0;
    uint8_t ucSwitch = 0;
    uint8_t ucActive = 0x01;
    // The selector's knobs: its input count (4 or 8), the camera mask, and
    // when it reports its input status: 0 only when a test sends it, 1 after
    // each acknowledged SelectMultiInputs, 2 also right after its SoftwareVer.
    int iInputs = 4, iDetected = 0x07, iStatus = 1;
    std::map<int, APayload> mapSteerValues = mapDefaultValues(); // value bytes last set, by reply code
    // One queue for all modules, in the order the answers were made. Answers with equal delay
    // therefore leave in that order, while a delay lowered in between lets a later answer overtake
    // an earlier one.
    std::vector<SReply> astPending;
    // -1 means not connected. vReadMux resets it on loss, and the main loop takes that as the sign
    // to connect again.
    int iMuxFd = -1;
    int iRecordFd = -1;

    // Entry point for frames from the mux: picks the module by CAN id, records the payload, then
    // hands it to that module's handler. Frames for other ids or for modules not switched on leave
    // no trace.
    void vReceive(uint32_t uiId, const APayload& auc)
    {
        const char* pcModule = uiId == CanIds::I_STEERING_MODULE_ID   ? "steer"
                               : uiId == CanIds::I_SECTION_CABLE_ID   ? "cable"
                               : uiId == CanIds::I_VIDEO_SELECTOR_ID  ? "selector"
                                                                      : nullptr;
        if (pcModule == nullptr || !mapModules[pcModule].bOn)
            return;
        // Recording comes before the empty check and before any silence or delay applies, so the
        // log shows what arrived whether or not it was answered.
        vRecord(pcModule, auc);
        // The handlers read auc[0] without a check of their own and rely on this return.
        if (auc.empty())
            return;
        const std::string strModule = pcModule;
        if (strModule == "steer")
            vSteer(auc);
        else if (strModule == "cable")
            vCable(auc);
        else
            vSelector(auc);
    }

    // Queues an answer rather than sending it, which lets the delay knob work without blocking the
    // loop. Delay and silence are read here, so changing them later leaves answers already queued
    // as they are.
    void vReply(const std::string& strModule, const APayload& auc)
    {
        const SModule& st = mapModules[strModule];
        if (!st.bSilent)
            astPending.push_back({llNowMs() + st.iDelayMs, st.ucSource, auc});
    }

    // Sends the answers whose time has come; the main loop calls it at the end of each pass. An
    // answer that falls due while the mux is disconnected is dropped, since the result of bSend is
    // not used.
    void vSendDue()
    {
        const int64_t llNow = llNowMs();
        for (size_t i = 0; i < astPending.size();) {
            if (astPending[i].llDueMs <= llNow) {
                bSend(astPending[i].ucSource, astPending[i].auc);
                // The next element moves into slot i, so the index must stay put after an erase.
                astPending.erase(astPending.begin() + static_cast<long>(i));
            } else {
                ++i;
            }
        }
    }

    // Poll timeout until the earliest queued answer, held between 0 and 100 ms. Due at 530 with
    // the clock at 500 gives 30; due at 5000 gives 100; overdue gives 0. The 100 ms ceiling also
    // wakes the loop to retry the mux connection.
    int iNextDueMs() const
    {
        int64_t llNext = -1;
        for (const SReply& st : astPending)
            llNext = llNext < 0 ? st.llDueMs : std::min(llNext, st.llDueMs);
        return llNext < 0 ? 100 : static_cast<int>(std::clamp<int64_t>(llNext - llNowMs(), 0, 100));
    }

    // Packs one extended frame from ucSource to the console address and sends it. Both queued
    // answers and the control socket's send command end here; the latter skips the queue, so delay
    // and silence do not touch it.
    bool bSend(uint8_t ucSource, const APayload& auc)
    {
        if (iMuxFd < 0)
            return false;
        // Bytes past the payload stay 0x30, while the length field carries the real payload size.
        uint8_t aucData[8] = {0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30};
        std::copy(auc.begin(), auc.begin() + static_cast<long>(std::min<size_t>(auc.size(), 8)), aucData);
        uint8_t aucFrame[KSCanMux::I_FRAME_BYTES];
        KSCanMux::Packing::bPack(aucFrame, KSCanMux::PC_FRAME_FORMAT, KSCanMux::I_KIND_CAN_FRAME,
                                 KSCanMux::I_FORMAT_EXTENDED, CanIds::uiProprietaryA(CanIds::I_CONSOLE_ADDRESS, ucSource),
                                 static_cast<uint8_t>(auc.size()), aucData);
        // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would
        // end the process. A short send counts as failure too.
        return ::send(iMuxFd, aucFrame, sizeof aucFrame, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof aucFrame);
    }

    // Runs one control line and returns the reply text. set writes through the pointer from piFind
    // into a knob; the caller must then run vSyncKnobs(true) to carry it over to the values the
    // handlers use.
    std::string strCommand(const std::string& strLine)
    {
        std::istringstream clIn(strLine);
        std::string strVerb, strName;
        clIn >> strVerb >> strName;
        if (strVerb == "ping")
            return "ok";
        if (strVerb == "send") {
            std::string strRest;
            std::getline(clIn, strRest);
            APayload auc;
            // The module must be switched on, since its source address goes into the frame. The
            // name is looked up with count first because operator[] would add an unknown one to
            // the map.
            if (mapModules.count(strName) == 0 || !mapModules[strName].bOn || !bParseHex(strRest, auc))
                return "error send MODULE HEX";
            return bSend(mapModules[strName].ucSource, auc) ? "ok" : "error not connected";
        }
        int* piKnob = piFind(strName);
        if (piKnob == nullptr)
            return "error unknown name " + strName;
        if (strVerb == "get")
            return "ok " + std::to_string(*piKnob);
        long lValue = 0;
        // A set without a readable number falls through to the usage error and leaves the knob
        // unchanged.
        if (strVerb == "set" && clIn >> lValue) {
            *piKnob = static_cast<int>(lValue);
            return "ok";
        }
        return "error ping | get NAME | set NAME VALUE | send MODULE HEX";
    }

private:
    // Integer copies of values that have another type or sit in another place, so that piFind can
    // hand out an int pointer for any knob. vSyncKnobs moves them both ways.
    int m_iProtoVer = 1, m_iAck = 1, m_iSections = 0, m_iSilent[3] = {}, m_iSteerId = 1;

    // Maps a name such as "steer.delay" to its integer, or returns null for an unknown module or
    // knob. Delay and silent exist for all three modules; the rest are matched by full name.
    int* piFind(const std::string& strName)
    {
        // Refreshes the copies first, so that get reports the current state.
        vSyncKnobs(false);
        // These indexes must match the order of s_apc in vSyncKnobs, as both address m_iSilent.
        static const std::map<std::string, int> s_mapIndex{{"cable", 0}, {"steer", 1}, {"selector", 2}};
        const size_t uiDot = strName.find('.');
        if (uiDot == std::string::npos || mapModules.count(strName.substr(0, uiDot)) == 0)
            return nullptr;
        const std::string strModule = strName.substr(0, uiDot), strKnob = strName.substr(uiDot + 1);
        if (strKnob == "delay")
            return &mapModules[strModule].iDelayMs;
        if (strKnob == "silent")
            return &m_iSilent[s_mapIndex.at(strModule)];
        if (strName == "selector.protover")
            return &m_iProtoVer;
        if (strName == "selector.ack")
            return &m_iAck;
        if (strName == "selector.inputs")
            return &iInputs;
        if (strName == "selector.detected")
            return &iDetected;
        if (strName == "selector.status")
            return &iStatus;
        if (strName == "cable.sections")
            return &m_iSections;
        if (strName == "steer.id")
            return &m_iSteerId;
        return nullptr;
    }

public:
    // The integer knobs of the control socket and the values they stand for.
    void vSyncKnobs(bool bFromKnobs)
    {
        static const char* s_apc[3] = {"cable", "steer", "selector"};
        for (int i = 0; i < 3; ++i) {
            if (bFromKnobs)
                mapModules[s_apc[i]].bSilent = m_iSilent[i] != 0;
            else
                m_iSilent[i] = mapModules[s_apc[i]].bSilent ? 1 : 0;
        }
        if (bFromKnobs) {
            bProtoVer = m_iProtoVer != 0;
            bAck = m_iAck != 0;
            // Keeps the 24 bits a cable command can carry, so setting the knob to -1 switches on
            // all 24.
            uiSections = static_cast<uint32_t>(m_iSections) & 0xFFFFFFu;
            iSteerId = m_iSteerId;
        } else {
            m_iProtoVer = bProtoVer ? 1 : 0;
            m_iAck = bAck ? 1 : 0;
            m_iSections = static_cast<int>(uiSections);
            m_iSteerId = iSteerId;
        }
    }

private:
    void vRecord(const char* pcModule, const APayload& auc)
    {
        if (iRecordFd < 0)
            return;
        // Gives lines such as "steer 30 1234": module, payload in hex, milliseconds. The line goes
        // out in one write to a file opened for appending.
        const std::string strLine =
            std::string(pcModule) + " " + strHex(auc) + " " + std::to_string(llNowMs()) + "\n";
        if (::write(iRecordFd, strLine.data(), strLine.size()) < 0)
            std::perror("modulesim: record");
    }

    void vSteer(const APayload& auc)
    {
        const int iCode = auc[0];
        if (iCode == 0x01) {
            vReply("steer", {0x02, '1', '0', '5', 'a', static_cast<uint8_t>(iSteerId)});
        } else if (iCode == 0x30) {
            // One request for the settings yields eight answers, codes 0x31 to 0x38, each a code
            // byte followed by the stored value bytes.
            for (int iReply = 0x31; iReply <= 0x38; ++iReply) {
                APayload aucReply{static_cast<uint8_t>(iReply)};
                const APayload& aucValue = mapSteerValues[iReply];
                aucReply.insert(aucReply.end(), aucValue.begin(), aucValue.end());
                vReply("steer", aucReply);
            }
        } else if (iCode >= 0x40 && iCode <= 0x47) {
            // SetLookAhead .. SetAntennaHeight are answered by 0x31 .. 0x38.
            const bool bByte = iCode == 0x45 || iCode == 0x46;
            const size_t uiBytes = bByte ? 1 : 4;
            // The code shifts down to its reply code: 0x45 becomes 0x45 - 0x40 + 0x31 = 0x36. The
            // value is stored without an answer of its own and shows up in the next reply to 0x30.
            // A frame too short for its value is ignored.
            if (auc.size() >= 1 + uiBytes)
                mapSteerValues[iCode - 0x40 + 0x31] = APayload(auc.begin() + 1, auc.begin() + 1 + uiBytes);
        }
    }

    void vCable(const APayload& auc)
    {
        if (auc[0] == 0x01) {
            vReply("cable", {0x01, 0x00, 0xD2, 'c'}); // 2.10c
        } else if (auc[0] == 0x00 && auc.size() >= 4) {
            // Low byte first: payload bytes 01 02 00 give 0x000201, so bits 0 and 9 are set.
            uiSections = uint32_t(auc[1]) | (uint32_t(auc[2]) << 8) | (uint32_t(auc[3]) << 16);
            vReply("cable", {0x00, auc[1], auc[2], auc[3], 0, 0, 0});
        } else if (auc[0] == 0x02 && auc.size() >= 2) {
            ucSwitch = auc[1];
        }
        // Carries the new section bits into the knob. Without this, any later control line, even a
        // ping, would copy the old knob back over them.
        vSyncKnobs(false);
    }

    // Input status answer built from the state at the time of the call: detected mask, active
    // cameras, input count.
    APayload aucInputStatus() const
    {
        return {0x03, static_cast<uint8_t>(iDetected), ucActive, static_cast<uint8_t>(iInputs)};
    }

    void vSelector(const APayload& auc)
    {
        switch (auc[0]) {
        case 0x01:
            vReply("selector", {0x01, 0x00, 105, 'b'}); // 1.05b
            if (iStatus >= 2)
                vReply("selector", aucInputStatus());
            break;
        case 0xFD:
            if (bProtoVer)
                vReply("selector", {0xFD, 0x00, 10}); // 0.10
            break;
        case 0x04:
            // With acknowledgement off the whole command is ignored: the active mask stays as it
            // was and no status follows.
            if (!bAck || auc.size() < 3)
                break;
            vReply("selector", {0xFE, 0x04, 0x00});
            // Must come before the status answer below, which reports ucActive. Masks 0x01 and
            // 0x04 combine to 0x05.
            ucActive = static_cast<uint8_t>(auc[1] | auc[2]);
            if (iStatus >= 1)
                vReply("selector", aucInputStatus());
            break;
        default: break;
        }
    }
};

void vUsage(const char* pcName)
{
    std::fprintf(stderr,
                 "Usage: %s [-c 6|15] [-s steering|tilt] [-v] [-d MODULE=MS]... [-q MODULE]... [-P] [-A]\n"
                 "  Plays CAN modules as a client of canmuxd under $ORVANE_BOARD_ROOT.\n"
                 "  -c  section-driver cable on 0xB0 (6 sections) or 0xB4 (15)\n"
                 "  -s  module on 0xD0 as steering (device id 1) or tilt module (id 2)\n"
                 "  -v  video selector on 0xB5\n"
                 "  -d  answer MODULE (cable, steer, selector) after MS milliseconds\n"
                 "  -q  MODULE never answers\n"
                 "  -P  the selector does not answer GetProtoVer\n"
                 "  -A  the selector never acknowledges a command\n"
                 "  Control socket sim/modulesim.ctl: ping, get NAME, set NAME VALUE, send MODULE HEX\n",
                 pcName);
}

// Applies the command line to the simulator; false makes main print the usage and exit with 1.
// That covers -h too, which has no case of its own.
bool bOptions(int argc, char** argv, CSim& rclSim)
{
    int iOpt;
    // Silences getopt's own messages, as the usage text is printed instead.
    opterr = 0;
    while ((iOpt = ::getopt(argc, argv, "hc:s:vd:q:PA")) != -1) {
        const std::string strArg = optarg ? optarg : "";
        switch (iOpt) {
        case 'c':
            if (strArg != "6" && strArg != "15")
                return false;
            rclSim.mapModules["cable"].bOn = true;
            rclSim.mapModules["cable"].ucSource = strArg == "6" ? CanIds::I_SECTION_CABLE_FIRST_ADDRESS
                                                                : CanIds::I_SECTION_CABLE_LAST_ADDRESS;
            break;
        case 's':
            if (strArg != "steering" && strArg != "tilt")
                return false;
            rclSim.mapModules["steer"].bOn = true;
            rclSim.iSteerId = strArg == "steering" ? 1 : 2;
            break;
        case 'v': rclSim.mapModules["selector"].bOn = true; break;
        case 'd': {
            const size_t uiEq = strArg.find('=');
            if (uiEq == std::string::npos || rclSim.mapModules.count(strArg.substr(0, uiEq)) == 0)
                return false;
            // Text that is not a number gives a delay of 0, as atoi reports no error.
            rclSim.mapModules[strArg.substr(0, uiEq)].iDelayMs = std::atoi(strArg.c_str() + uiEq + 1);
            break;
        }
        case 'q':
            if (rclSim.mapModules.count(strArg) == 0)
                return false;
            rclSim.mapModules[strArg].bSilent = true;
            break;
        case 'P': rclSim.bProtoVer = false; break;
        case 'A': rclSim.bAck = false; break;
        default: return false;
        }
    }
    return true;
}

// Drains the mux socket until it has no more data, treating what each recv returns as one frame.
// Frames that do not decode or have a standard id are skipped.
void vReadMux(CSim& rclSim)
{
    uint8_t aucPacket[64];
    for (;;) {
        const ssize_t iGot = ::recv(rclSim.iMuxFd, aucPacket, sizeof aucPacket, MSG_DONTWAIT);
        if (iGot < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        // Zero means the peer closed; other errors are handled alike. Answers still queued are
        // kept, and those that fall due after the reconnect are sent then.
        if (iGot <= 0) { // the daemon went away: connect to its successor
            ::close(rclSim.iMuxFd);
            rclSim.iMuxFd = -1;
            return;
        }
        uint32_t uiId = 0;
        uint8_t aucData[8];
        int iLen = 0;
        bool bExtended = false;
        if (KSCanMux::bDecodeFrame(aucPacket, static_cast<size_t>(iGot), &uiId, aucData, &iLen, &bExtended) && bExtended)
            rclSim.vReceive(uiId, APayload(aucData, aucData + iLen));
    }
}

// Reads what one control client has sent, runs it as a single command and returns the reply
// without a newline. A client that hung up is closed and taken off the list.
void vServeControl(int iFd, CSim& rclSim, std::vector<int>& raiClients)
{
    char ac[512];
    const ssize_t iGot = ::recv(iFd, ac, sizeof ac - 1, MSG_DONTWAIT);
    if (iGot < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (iGot <= 0) {
        ::close(iFd);
        raiClients.erase(std::find(raiClients.begin(), raiClients.end(), iFd));
        return;
    }
    std::string strLine(ac, static_cast<size_t>(iGot));
    while (!strLine.empty() && (strLine.back() == '\n' || strLine.back() == '\r'))
        strLine.pop_back();
    const std::string strReply = rclSim.strCommand(strLine);
    // Makes a set take effect. It runs after every command, which is harmless as long as knobs and
    // values were in step beforehand.
    rclSim.vSyncKnobs(true);
    ::send(iFd, strReply.data(), strReply.size(), MSG_NOSIGNAL);
}

} // namespace

int main(int argc, char** argv)
{
    CSim clSim;
    if (!bOptions(argc, argv, clSim)) {
        vUsage(argv[0]);
        return 1;
    }
    if (!StopSignals::bInstall()) {
        std::perror("modulesim: signals");
        return 1;
    }
    // Takes -q, -P, -A and the device id over into the knobs. Otherwise the first control line
    // would put the knobs' initial values back over the options.
    clSim.vSyncKnobs(false);

    const std::string strSimDir = BoardPath::strRoot() + "/sim";
    const std::string strControl = strSimDir + "/modulesim.ctl";
    if (!BoardPath::bMakeDirs(strSimDir)) {
        std::perror(strSimDir.c_str());
        return 1;
    }
    // Appends, so records of earlier runs remain in the log; O_NOFOLLOW makes the open fail if the
    // path is a symbolic link.
    clSim.iRecordFd = ::open((strSimDir + "/modulesim.log").c_str(),
                             O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    const int iListenFd = UnixSocket::iListen(strControl);
    // The listening socket must not block, because the accept loop below runs until accept4 fails
    // for lack of a waiting client.
    if (clSim.iRecordFd < 0 || iListenFd < 0 || ::fcntl(iListenFd, F_SETFL, O_NONBLOCK) != 0) {
        std::perror("modulesim");
        return 1;
    }
    bool bReady = false;
    int64_t llNextConnectMs = 0;
    std::vector<int> aiClients;
    while (!StopSignals::bStopRequested()) {
        // Tries at most about every 100 ms, so an absent daemon does not turn the loop into a busy
        // one.
        if (clSim.iMuxFd < 0 && llNowMs() >= llNextConnectMs) {
            clSim.iMuxFd = UnixSocket::iConnect(KSCanMux::strServerPath());
            llNextConnectMs = llNowMs() + 100;
        }
        // Printed once, at the first connection, and not repeated after a reconnect. The flush
        // gets the line out at once even when stdout is a pipe.
        if (clSim.iMuxFd >= 0 && !bReady) {
            bReady = true;
            std::printf("modulesim: ready\n");
            std::fflush(stdout);
        }
        // Rebuilt on each pass, with fixed places: 0 is the listener, 1 the mux, clients from 2
        // on. While disconnected, entry 1 holds -1, a descriptor poll ignores.
        std::vector<pollfd> astPoll{{iListenFd, POLLIN, 0}, {clSim.iMuxFd, POLLIN, 0}};
        for (int iFd : aiClients)
            astPoll.push_back({iFd, POLLIN, 0});
        // An interrupted wait is no error: revents are still 0 from the set-up, so the pass goes
        // on to the due answers and the loop then tests for a stop request.
        if (StopSignals::iPoll(astPoll.data(), astPoll.size(), clSim.iNextDueMs()) < 0 && errno != EINTR) {
            std::perror("poll");
            break;
        }
        if (astPoll[0].revents & POLLIN) {
            int iFd;
            while ((iFd = ::accept4(iListenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0)
                aiClients.push_back(iFd);
        }
        if (clSim.iMuxFd >= 0 && astPoll[1].revents != 0)
            vReadMux(clSim);
        // Walks astPoll rather than aiClients, because vServeControl may erase from the latter.
        // Clients accepted in this pass are first polled in the next one.
        for (size_t i = 2; i < astPoll.size(); ++i)
            if (astPoll[i].revents != 0)
                vServeControl(astPoll[i].fd, clSim, aiClients);
        // Comes after reading, so an answer without delay to a request just read goes out in the
        // same pass.
        clSim.vSendDue();
    }
    for (int iFd : aiClients)
        ::close(iFd);
    if (clSim.iMuxFd >= 0)
        ::close(clSim.iMuxFd);
    ::close(iListenFd);
    ::unlink(strControl.c_str());
    return 0;
}
