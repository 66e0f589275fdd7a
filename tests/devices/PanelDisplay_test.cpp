// panelhost's display file: what the reader takes, the writer's round trip,
// and the client's lookup, which changes nothing unless it finds a display.
#include "devices/PanelDisplay.h"

#include "BoardRoot.h"
#include "Process.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace TestSupport;

namespace {

// pcDisplay is null in the rows that are refused and is read just for those that are taken.
struct SCase {
    const char* pcName;
    std::string strText;
    bool bTaken;
    const char* pcDisplay;
};

// Both entries have to be present and acceptable; order, unknown lines and a missing last line end
// do not matter. In the row that is too long the extra text is a comment line, so its length alone
// is the reason for the refusal.
const SCase G_ASTCASES[] = {
    {"as written", "DISPLAY=:12\nXAUTHORITY=/r/sim/panelhost.xauth\n", true, ":12"},
    {"other order, other lines, no last line end", "# x\nXAUTHORITY=/a\nFOO=1\nDISPLAY=:0.1", true, ":0.1"},
    {"no cookie path", "DISPLAY=:3\n", false, nullptr},
    {"no display", "XAUTHORITY=/a\n", false, nullptr},
    {"a display over the network", "DISPLAY=otherhost:0\nXAUTHORITY=/a\n", false, nullptr},
    {"no display number", "DISPLAY=:\nXAUTHORITY=/a\n", false, nullptr},
    {"a relative cookie path", "DISPLAY=:3\nXAUTHORITY=a\n", false, nullptr},
    {"a control character", "DISPLAY=:3\nXAUTHORITY=/a\r\n", false, nullptr},
    {"empty", "", false, nullptr},
    {"longer than 4096 bytes", "DISPLAY=:3\nXAUTHORITY=/a\n" + std::string(5000, '#'), false, nullptr},
};

} // namespace

TEST(PanelDisplay, ReadsOnlyALocalDisplayAndACookiePath)
{
    for (const SCase& rst : G_ASTCASES) {
        SCOPED_TRACE(rst.pcName);
        // Filled with a marker so that a refused text can be seen to leave the caller's display
        // untouched.
        PanelDisplay::SDisplay st{"unchanged", "unchanged"};
        EXPECT_EQ(PanelDisplay::bParse(rst.strText, st), rst.bTaken);
        EXPECT_EQ(st.strDisplay, rst.bTaken ? rst.pcDisplay : "unchanged");
    }
}

// The file goes through a temporary name: nothing else is left in sim/.
TEST(PanelDisplay, WriteReadRemove)
{
    CBoardRoot clRoot;
    // Both values come back exactly as given, one per line and each with a line end, which is the
    // form the reader's first case takes.
    ASSERT_TRUE(PanelDisplay::bWrite({":5", clRoot.strPath("/sim/panelhost.xauth")}));
    EXPECT_EQ(strReadFile(PanelDisplay::strDisplayFile()),
              "DISPLAY=:5\nXAUTHORITY=" + clRoot.strPath("/sim/panelhost.xauth") + "\n");
    int iFiles = 0;
    for ([[maybe_unused]] const auto& rcl : std::filesystem::directory_iterator(clRoot.strPath("/sim")))
        ++iFiles;
    EXPECT_EQ(iFiles, 1);
    PanelDisplay::SDisplay st;
    ASSERT_TRUE(PanelDisplay::bRead(st));
    EXPECT_EQ(st.strDisplay, ":5");
    // The writer refuses a display on another host just as the reader does, so it cannot produce a
    // file that the reader would turn down for this.
    EXPECT_FALSE(PanelDisplay::bWrite({"host:5", "/a"}));
    EXPECT_TRUE(PanelDisplay::bRemove());
    EXPECT_FALSE(PanelDisplay::bRead(st));
    // Removing a file that is already gone counts as success: the result says that no file is
    // left, not that one was deleted.
    EXPECT_TRUE(PanelDisplay::bRemove());
}

TEST(PanelDisplay, LookupTakesTheFileOnlyWithoutADisplay)
{
    CBoardRoot clRoot;
    std::filesystem::create_directories(clRoot.strPath("/sim"));
    // Hides the type of the same name above. Here a null variable means unset, which the table
    // keeps apart from an empty one.
    struct SCase {
        const char* pcName;
        const char* pcDisplay;
        const char* pcPlatform;
        const char* pcFile; // null: no file
        bool bTaken;
    };
    const SCase astCases[] = {
        {"nothing given, a file", nullptr, nullptr, "DISPLAY=:8\nXAUTHORITY=/c\n", true},
        {"empty variables count as none", "", "", "DISPLAY=:8\nXAUTHORITY=/c\n", true},
        {"DISPLAY given", ":1", nullptr, "DISPLAY=:8\nXAUTHORITY=/c\n", false},
        {"QT_QPA_PLATFORM given", nullptr, "offscreen", "DISPLAY=:8\nXAUTHORITY=/c\n", false},
        {"no file", nullptr, nullptr, nullptr, false},
        {"a file without a display", nullptr, nullptr, "DISPLAY=x\n", false},
    };
    for (const SCase& rst : astCases) {
        SCOPED_TRACE(rst.pcName);
        // The three variables are set anew for each case, so a case that took the file does not
        // pass its display on to the next.
        const CScopedVariable clDisplay("DISPLAY", rst.pcDisplay);
        const CScopedVariable clPlatform("QT_QPA_PLATFORM", rst.pcPlatform);
        const CScopedVariable clAuthority("XAUTHORITY", "/before");
        (void)PanelDisplay::bRemove();
        if (rst.pcFile != nullptr)
            vWriteFile(PanelDisplay::strDisplayFile(), rst.pcFile);
        EXPECT_EQ(PanelDisplay::bUsePanelDisplay(), rst.bTaken);
        // getenv() gives null for an unset variable, and a std::string must not be built from
        // null. The placeholder also keeps unset distinct from empty.
        const auto strVar = [](const char* pcName) {
            const char* pc = std::getenv(pcName);
            return pc != nullptr ? std::string(pc) : std::string("(unset)");
        };
        const auto strWas = [](const char* pc) { return pc != nullptr ? std::string(pc) : std::string("(unset)"); };
        // When the file is taken all three variables change together, and the platform becomes
        // xcb. Otherwise each keeps its former state. XAUTHORITY is set in every case, so having
        // it does not count as a display given.
        EXPECT_EQ(strVar("DISPLAY"), rst.bTaken ? ":8" : strWas(rst.pcDisplay));
        EXPECT_EQ(strVar("XAUTHORITY"), rst.bTaken ? "/c" : "/before");
        EXPECT_EQ(strVar("QT_QPA_PLATFORM"), rst.bTaken ? "xcb" : strWas(rst.pcPlatform));
    }
}
