// Test helpers for the console's sounds: the two tone files, which the build
// writes into share/sounds of the build tree, copied into "share/sounds" of
// the data directory under the current board root; and the host sound
// output's record ("sim/sound.log": "<ms> <id> <file> play|stop").
// Link orvane_devices.
#pragma once

#include "BoardRoot.h"

#include "core/FileStuff.h"
#include "devices/BoardSimProtocol.h"
#include "devices/KSFamily.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace TestSupport {

inline const char* const APC_CONSOLE_SOUNDS[] = {"t2200d10x.wav", "t3000d10x.wav"};

// The data directory's sound folder (host path).
inline std::string strSoundFolder() { return FileStuff::clJoinPath(KSFamily::clGetDataDirectory(), "share", "sounds"); }

// Copies both tone files from the build tree; false when one is missing there.
inline bool bInstallConsoleSounds()
{
    std::error_code ec;
    std::filesystem::create_directories(strSoundFolder(), ec);
    for (const char* pc : APC_CONSOLE_SOUNDS) {
        std::filesystem::copy_file(strBinaryDir() + "/share/sounds/" + pc, strSoundFolder() + "/" + pc,
                                   std::filesystem::copy_options::overwrite_existing, ec);
        if (ec)
            return false;
    }
    return true;
}

struct SSoundRequest {
    long long llMs = 0;
    int iId = 0;
    std::string strFile;
    std::string strWhat; // "play" or "stop"
};

inline std::string strSoundRecordPath() { return BoardSimProtocol::strRecordFile("sound.log"); }

// The requests recorded from line uiFrom on.
inline std::vector<SSoundRequest> astSoundRequests(size_t uiFrom = 0)
{
    std::vector<SSoundRequest> ast;
    std::ifstream clIn(strSoundRecordPath());
    size_t uiLine = 0;
    for (std::string str; std::getline(clIn, str); ++uiLine) {
        if (uiLine < uiFrom)
            continue;
        std::istringstream clLine(str);
        SSoundRequest st;
        clLine >> st.llMs >> st.iId >> st.strFile >> st.strWhat;
        ast.push_back(st);
    }
    return ast;
}

// "<id> <what>" of each request from line uiFrom on, e.g. {"3 play", "2 play"}.
inline std::vector<std::string> astrSoundIds(size_t uiFrom = 0)
{
    std::vector<std::string> astr;
    for (const SSoundRequest& st : astSoundRequests(uiFrom))
        astr.push_back(std::to_string(st.iId) + " " + st.strWhat);
    return astr;
}

// Whether a request from line uiFrom on played the sound of that id (6: the
// information tone, as the first fix's GPS quality popup plays it).
inline bool bPlayed(int iId, size_t uiFrom = 0)
{
    for (const SSoundRequest& st : astSoundRequests(uiFrom))
        if (st.iId == iId && st.strWhat == "play")
            return true;
    return false;
}

} // namespace TestSupport
