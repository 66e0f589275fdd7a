// What the console and culture wizards' test programs share: every screen
// variant in turn, the stick folder under the board root, the zone files and
// the local-time link under it, and the board's bytes as a test reads them.
#pragma once

#include "core/BoardPath.h"
#include "guikit/GuiHelpers.h"
#include "providers/BacklightArbitrator.h"

#include "BoardRecord.h"
#include "SetupRig.h"
#include "TextFile.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace SetupTest {

// boardsim for the whole program (the backlight and the mixer), and the
// backlight arbitrator following the store. Register it after the setup
// environment.
class CBacklightEnvironment : public CBoardSimEnvironment {
public:
    void SetUp() override
    {
        CBoardSimEnvironment::SetUp();
        if (!::testing::Test::HasFatalFailure())
            BacklightArbitrator::clBacklightArbitrator();
    }
};

// The levels boardsim's backlight was set to, in order, from record line uiFrom on.
inline std::vector<int> aiBacklightSets(size_t uiFrom = 0)
{
    std::vector<int> ai;
    const std::vector<std::string> astr = TestSupport::astrBoardRecord("/dev/ks8051_backlite KSBKLT_IOCT_SET");
    for (size_t i = uiFrom; i < astr.size(); ++i) {
        const size_t uiDigits = astr[i].find_last_not_of("0123456789");
        ai.push_back(std::stoi(astr[i].substr(uiDigits + 1)));
    }
    return ai;
}
inline size_t uiBacklightMark()
{
    return TestSupport::astrBoardRecord("/dev/ks8051_backlite KSBKLT_IOCT_SET").size();
}

// The five variants; Custom at 1024 x 768. Call before CWizardTest::vUseVariant.
inline std::vector<GuiHelpers::EScreenType> aeAllVariants()
{
    return {GuiHelpers::QVga, GuiHelpers::HSVga, GuiHelpers::Vga, GuiHelpers::SVga, GuiHelpers::Custom};
}
inline void vPrepareVariant(GuiHelpers::EScreenType eType)
{
    if (eType == GuiHelpers::Custom)
        GuiHelpers::vSetScreenSize(1024, 768);
}

// The stick's mount folder (host path); made or removed.
inline std::string strStick()
{
    return BoardPath::strHostPath("/media/sda1");
}
inline void vInsertStick()
{
    std::filesystem::create_directories(strStick());
}
inline void vRemoveStick()
{
    std::error_code ec;
    std::filesystem::remove_all(strStick(), ec);
}

// The board's local-time link and zone folder (host paths).
inline std::string strLocalTime()
{
    return BoardPath::strHostPath("/etc/localtime");
}
inline std::string strZoneFile(const std::string& strZone)
{
    return BoardPath::strHostPath("/usr/share/zoneinfo/") + strZone;
}
// The link's target; "" when there is no link.
inline std::string strLinkTarget(const std::string& strPath)
{
    std::error_code ec;
    const std::filesystem::path cl = std::filesystem::read_symlink(strPath, ec);
    return ec ? std::string() : cl.string();
}

// "/etc" under the root, no link yet, and the zone files named: the host's
// own when it has them, else a stand-in of the same name (the link code
// never reads them).
inline void vPrepareZones(const std::vector<std::string>& astrZones)
{
    std::error_code ec;
    std::filesystem::create_directories(BoardPath::strHostPath("/etc"));
    std::filesystem::remove(strLocalTime(), ec);
    for (const std::string& strZone : astrZones) {
        const std::filesystem::path clFile = strZoneFile(strZone);
        std::filesystem::create_directories(clFile.parent_path());
        std::filesystem::copy_file("/usr/share/zoneinfo/" + strZone, clFile,
                                   std::filesystem::copy_options::overwrite_existing, ec);
        if (ec)
            std::ofstream(clFile, std::ios::binary) << "TZif test zone " << strZone << '\n';
    }
}

} // namespace SetupTest
