// settingctl run as its own process on a temporary board root.

#include "core/BoardPath.h"
#include "model/OrvaneConfigDataValues.h"

#include "BoardRoot.h"
#include "Process.h"
#include "SettingFiles.h"

#include <gtest/gtest.h>

#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace TestSupport;
using Store = COrvaneConfigDataValues;

namespace {

using SRun = SChildResult;

// Runs settingctl with the arguments; the board root is inherited.
SRun stRun(const std::vector<std::string>& vstrArgs)
{
    // The path is built from the test binaries' folder, so the freshly built tool is run rather
    // than one found through PATH. The string must stay alive until execv, because the argument
    // array points into it.
    const std::string strProgram = strBinaryDir() + "/tools/settingctl/settingctl";
    std::vector<char*> vpcArgv;
    // execv takes an array of non-const char pointers, hence the casts. Nothing is copied: the
    // entries point into strProgram and the caller's strings, and both outlive the call.
    vpcArgv.push_back(const_cast<char*>(strProgram.c_str()));
    for (const std::string& str : vstrArgs)
        vpcArgv.push_back(const_cast<char*>(str.c_str()));
    // execv finds the end of the arguments by this null entry and would read past the array
    // without it.
    vpcArgv.push_back(nullptr);
    return stRunInChild([&] {
        ::execv(strProgram.c_str(), vpcArgv.data());
        // Reached only when execv fails, since a successful call doesn't return. 127 is the
        // shell's status for a command not found and matches no status expected here, so a tool
        // that can't be started fails the check.
        return 127;
    });
}

std::vector<std::string> vstrLines(const std::string& str)
{
    std::vector<std::string> v;
    std::istringstream is(str);
    // getline drops the newline and gives the same lines whether or not the last one ends with it.
    // Empty output gives an empty vector.
    for (std::string strLine; std::getline(is, strLine);)
        v.push_back(strLine);
    return v;
}

bool bConfigDirExists(const CBoardRoot& clRoot)
{
    struct stat st;
    return ::stat(strConfigDir(clRoot.strRoot()).c_str(), &st) == 0;
}

const char* const kpcLoadWarning = "Warning:  Failed to load configuration.  Using default values\n";

// The console's store with its defaults saved (a console that has run once).
void vSaveConsoleDefaults()
{
    // The defaults are set before saving, so the files on disk hold them. A failed ASSERT here
    // returns from this helper only; the calling test is marked as failed but goes on.
    Store clStore;
    clStore.vSetDefaults();
    ASSERT_EQ(clStore.iSaveAll(), Store::I_RES_SUCCESS);
}

// One command and what it must give.
struct SCase {
    // Both output streams are compared whole, so an empty string means that the stream must stay
    // silent. The pointers aren't copied and must stay valid while vCheck runs.
    std::vector<std::string> vstrArgs;
    int iStatus;
    const char* pcOut;
    const char* pcErr;
};

// Runs the cases in order against the board root the caller has set up. The root is shared, so a
// case that saved something would change what the later ones see; the tables passed in here read,
// compare or ask for usage.
void vCheck(const std::vector<SCase>& vstCases)
{
    for (const SCase& stCase : vstCases) {
        // The quotes keep an empty argument visible in the failure message: {"-q", "ID_UNIT"}
        // becomes '-q' 'ID_UNIT', and an empty one shows as ''.
        std::string strTrace;
        for (const std::string& str : stCase.vstrArgs)
            strTrace += "'" + str + "' ";
        SCOPED_TRACE(strTrace);
        const SRun st = stRun(stCase.vstrArgs);
        EXPECT_EQ(st.iExitStatus, stCase.iStatus);
        EXPECT_EQ(st.strOut, stCase.pcOut);
        EXPECT_EQ(st.strErr, stCase.pcErr);
    }
}

} // namespace

TEST(SettingCtl, DumpsEverySetting)
{
    // The root has to exist before the child starts, since the child inherits it. It holds no
    // settings yet, which is why the run below gives the load warning.
    CBoardRoot clRoot;
    SRun st = stRun({});
    EXPECT_EQ(st.iExitStatus, 0);
    EXPECT_EQ(st.strErr, kpcLoadWarning); // no settings yet: one warning
    const auto vstr = vstrLines(st.strOut);
    // ASSERT rather than EXPECT, because the fixed indexes below would run past a shorter vector.
    ASSERT_EQ(vstr.size(), 140u);
    // In the dump, names are padded to 32 columns, the length of ID_GOV_TURN_INDICATOR_VISIBILITY
    // below, so the arrows line up. Printing a single setting doesn't pad.
    EXPECT_EQ(vstr[0], "ID_UNIT                          ->  ID_UNIT_US");
    EXPECT_EQ(vstr[8], "ID_SWATH_WIDTH                   ->  18.288000");
    EXPECT_EQ(vstr[110], "ID_GOV_TURN_INDICATOR_VISIBILITY ->  ID_GOV_TURN_INDICATOR_HIDDEN");
    EXPECT_EQ(vstr[139], "ID_SCREENSHOT_EN                 ->  ID_SCREENSHOT_DISABLED");
    EXPECT_FALSE(bConfigDirExists(clRoot)) << "reading writes nothing";

    // -q drops the name and the arrow but keeps the order, so index 9 is still the LED brightness.
    st = stRun({"-q"});
    EXPECT_EQ(st.iExitStatus, 0);
    const auto vstrQuiet = vstrLines(st.strOut);
    ASSERT_EQ(vstrQuiet.size(), 140u);
    EXPECT_EQ(vstrQuiet[0], "ID_UNIT_US");
    EXPECT_EQ(vstrQuiet[9], "50");
}

TEST(SettingCtl, PrintsOneSetting)
{
    CBoardRoot clRoot;
    // With a complete store on disk there is no load warning, so the cases can expect an empty
    // stderr.
    vSaveConsoleDefaults();
    // Names are matched without regard to case but printed in their upper-case form. -q works
    // before or after the setting's name, and an unknown name gives status 2 with nothing on
    // stdout.
    vCheck({
        {{"id_unit"}, 0, "ID_UNIT ->  ID_UNIT_US\n", ""},
        {{"-q", "ID_SWATH_WIDTH"}, 0, "18.288000\n", ""},
        {{"ID_TIMEZONE"}, 0, "ID_TIMEZONE ->  ID_TZ_AMERICA_DENVER\n", ""},
        {{"ID_LED_BRIGHTNESS", "-q"}, 0, "50\n", ""},
        {{"ID_NOPE"}, 2, "", "Invalid ID\n"},
        {{""}, 2, "", "Invalid ID\n"},
    });
}

TEST(SettingCtl, Compares)
{
    CBoardRoot clRoot;
    vSaveConsoleDefaults();
    // The status carries the answer: 0 for equal, 1 for different, 2 and 3 for comparisons the
    // tool declines. 1000002 is declined although it is the stored number of ID_UNIT_US, while the
    // word "fifty" against an integer setting is just a No. An unknown setting also gives No here,
    // not the "Invalid ID" of printing.
    vCheck({
        {{"-c", "ID_UNIT", "id_unit_us"}, 0, "Yes\n", ""},
        {{"-c", "ID_UNIT", "ID_UNIT_METRIC"}, 1, "No\n", ""},
        {{"-cq", "ID_UNIT", "ID_UNIT_METRIC"}, 1, "", ""},
        {{"-c", "-q", "id_unit", "ID_UNIT_US"}, 0, "", ""},
        {{"-c", "ID_UNIT", "1000002"}, 2, "", "Comparison of integer values is not implemented yet.\n"},
        {{"-c", "ID_SWATH_WIDTH", "18.288000"}, 3, "",
         "Comparison of floating point values is not implemented yet.\n"},
        {{"-c", "ID_NOPE", "ID_UNIT_US"}, 1, "No\n", ""},
        {{"-c", "ID_NOPE", ""}, 0, "Yes\n", ""},
        {{"-c", "ID_LED_BRIGHTNESS", "fifty"}, 1, "No\n", ""},
    });
}

TEST(SettingCtl, UsageAndOperandCounts)
{
    CBoardRoot clRoot;
    vSaveConsoleDefaults();
    const std::string strUsage = "Usage: \n"
                                 "   settingctl -c [-q] SettingID ValueID \n"
                                 "           Exit with success if the value of   \n"
                                 "           is ValueID, failure otherwise.      \n"
                                 "   settingctl [-q] SettingID \n"
                                 "           Print the value for for SettingID\n"
                                 "   settingctl\n"
                                 "           Dump the values for all settings \n"
                                 "   settingctl SettingID=Value  \n"
                                 "           Change the value of SettingID.  \n";
    // The pointer is into strUsage, which must stay unchanged and in scope until vCheck returns.
    const char* pcUsage = strUsage.c_str();
    // -h takes at most one operand, -c needs exactly two, and plain printing takes one. A wrong
    // count gives status 3, yet the usage text still goes to stdout and stderr stays empty, even
    // together with -h.
    vCheck({
        {{"-h"}, 0, pcUsage, ""},
        {{"-h", "ID_UNIT"}, 0, pcUsage, ""},
        {{"-h", "ID_UNIT", "ID_UNIT_US"}, 3, pcUsage, ""},
        {{"-c", "ID_UNIT"}, 3, pcUsage, ""},
        {{"-c", "ID_UNIT", "ID_UNIT_US", "x"}, 3, pcUsage, ""},
        {{"ID_UNIT", "ID_UNIT_US"}, 3, pcUsage, ""},
    });
    // These are checked outside the table because stderr starts with the option parser's text, so
    // it is searched instead of compared whole. In "-hx" the bad letter wins over -h: the status
    // is 3, not 0.
    for (const char* pcOption : {"-x", "-hx"}) {
        const SRun st = stRun({pcOption});
        EXPECT_EQ(st.iExitStatus, 3);
        EXPECT_EQ(st.strOut, strUsage);
        // The option parser's own message comes first.
        EXPECT_NE(st.strErr.find("invalid option -- 'x'"), std::string::npos);
    }
}

// An assignment that is taken saves all 140 files; one that is refused says
// why, exits non-zero and writes no file.
TEST(SettingCtl, Assignments)
{
    // The accepted rows cover names in either case, raw numbers and both ends of a range: 0 and
    // 100 for the brightness, 75.0 for the width. Text after a second '=' is ignored, as in
    // ID_UNIT=ID_UNIT_US=more. A float needs a plain decimal point, so 18 and 1e3 are bad values,
    // whereas 100.0 parses and is then out of range. An integer too long for its type counts as
    // out of range, not as malformed.
    struct SAssignment {
        const char* pcArg;
        int iStatus;
        // -1 marks a refused assignment and selects the check that nothing was written.
        int iIndex;       // the setting's file to look at when taken
        // For a float setting this is its IEEE 754 bit pattern: 0x41900000 has exponent 131 and
        // fraction 0.125, so 1.125 * 2^4 = 18.0.
        uint32_t uiBits;  // its value
        const char* pcErr;
    } const kaCases[] = {
        {"ID_UNIT=id_unit_metric", 0, 0, 1000001, ""},
        {"id_unit=1000001", 0, 0, 1000001, ""},
        {"ID_UNIT=ID_UNIT_US=more", 0, 0, 1000002, ""},
        {"ID_SWATH_WIDTH=18.0", 0, 8, 0x41900000, ""},
        {"ID_SWATH_WIDTH=75.0", 0, 8, 0x42960000, ""},
        {"ID_LED_BRIGHTNESS=100", 0, 9, 100, ""},
        {"ID_LED_BRIGHTNESS=0", 0, 9, 0, ""},
        {"ID_MIRROR_CAMERA_A=2150001", 0, 115, 2150001, ""},
        {"ID_MIRROR_CAMERA_A=id_camera_a_mirrored", 0, 115, 2150001, ""},
        {"ID_MIRROR_CAMERA_A=ID_CAMERA_A_NORMAL", 0, 115, 2140001, ""},
        {"ID_PRN_130=ID_PRN_DISABLE", 0, 49, 1390002, ""},
        {"ID_TIMEZONE=id_tz_europe_berlin", 0, 105, 2050297, ""},
        {"ID_NLS_COUNTRY=ID_NLS_COUNTRY_US", 0, 104, 2040227, ""},
        {"ID_SWATH_WIDTH=18", 1, -1, 0, "Error: Bad value 18\n"},
        {"ID_SWATH_WIDTH=-1.0", 1, -1, 0, "Error: Bad value -1.0\n"},
        {"ID_SWATH_WIDTH=1e3", 1, -1, 0, "Error: Bad value 1e3\n"},
        {"ID_UNIT=", 1, -1, 0, "Error: Bad value \n"},
        {"ID_UNIT=ID_UNIT_IMPERIAL", 1, -1, 0, "Error: Bad value ID_UNIT_IMPERIAL\n"},
        {"ID_LED_BRIGHTNESS=-5", 1, -1, 0, "Error: Bad value -5\n"},
        {"ID_SWATH_WIDTH=100.0", 1, -1, 0, "Error: Value 100.0 is outside the range of ID_SWATH_WIDTH (1 .. 75)\n"},
        {"ID_SWATH_WIDTH=0.5", 1, -1, 0, "Error: Value 0.5 is outside the range of ID_SWATH_WIDTH (1 .. 75)\n"},
        {"ID_LED_BRIGHTNESS=500", 1, -1, 0,
         "Error: Value 500 is outside the range of ID_LED_BRIGHTNESS (0 .. 100)\n"},
        {"ID_LED_BRIGHTNESS=99999999999999999999", 1, -1, 0,
         "Error: Value 99999999999999999999 is outside the range of ID_LED_BRIGHTNESS (0 .. 100)\n"},
        {"ID_UNIT=5", 1, -1, 0, "Error: Value 5 is outside the range of ID_UNIT (1000001 .. 1000002)\n"},
        {"ID_NOPE=5", 2, -1, 0, "Invalid ID\n"},
        {"=5", 2, -1, 0, "Invalid ID\n"},
    };
    for (const SAssignment& stCase : kaCases) {
        SCOPED_TRACE(stCase.pcArg);
        // A new root for each row keeps a value saved by one row from hiding a failure in the
        // next. It also means that each run starts without settings and prints the load warning
        // first.
        CBoardRoot clRoot;
        const SRun st = stRun({stCase.pcArg});
        EXPECT_EQ(st.iExitStatus, stCase.iStatus);
        EXPECT_EQ(st.strOut, "");
        EXPECT_EQ(st.strErr, std::string(kpcLoadWarning) + stCase.pcErr);
        if (stCase.iIndex < 0) {
            EXPECT_FALSE(bConfigDirExists(clRoot));
            continue;
        }
        EXPECT_EQ(strReadFile(strSettingFile(clRoot.strRoot(), stCase.iIndex)),
                  strRecord(Store::pcGetStorageKey(stCase.iIndex), stCase.uiBits));
        // The files hold a 32-byte key and a 4-byte value, 36 bytes together. The loop covers the
        // settings that weren't assigned, too, and the streamed index tells which file is wrong.
        for (int i = 0; i < 140; ++i)
            ASSERT_EQ(strReadFile(strSettingFile(clRoot.strRoot(), i)).size(), 36u) << i;
    }
}

// Files written by the console are read by settingctl, and the other way round.
TEST(SettingCtl, SharesTheFilesWithTheConsole)
{
    CBoardRoot clRoot;
    {
        // The block ends this store before settingctl runs, so the values can reach the tool
        // through the files alone.
        Store clStore;
        clStore.vSetDefaults();
        clStore.vSetMetric(true);
        clStore.vSetSwathWidth(20.5f);
        clStore.vSetTimezone("Europe/Berlin");
        clStore.vSetLanguage("de");
        ASSERT_EQ(clStore.iSaveAll(), Store::I_RES_SUCCESS);
    }
    // The value is stored low byte first: 20.5 is 0x41a40000, written as 00 00 a4 41.
    EXPECT_EQ(strReadFile(strSettingFile(clRoot.strRoot(), 8)),
              Store::pcGetStorageKey(8) + strFromHex("00 00 a4 41"));
    SRun st = stRun({});
    EXPECT_EQ(st.iExitStatus, 0);
    EXPECT_EQ(st.strErr, "");
    const auto vstr = vstrLines(st.strOut);
    ASSERT_EQ(vstr.size(), 140u);
    // What was set through typed calls comes back as IDs: metric as ID_UNIT_METRIC,
    // "Europe/Berlin" as ID_TZ_EUROPE_BERLIN.
    EXPECT_EQ(vstr[0], "ID_UNIT                          ->  ID_UNIT_METRIC");
    EXPECT_EQ(vstr[8], "ID_SWATH_WIDTH                   ->  20.500000");
    EXPECT_EQ(vstr[103], "ID_NLS_LANG                      ->  ID_NLS_LANG_DE");
    EXPECT_EQ(vstr[105], "ID_TIMEZONE                      ->  ID_TZ_EUROPE_BERLIN");

    st = stRun({"ID_SWATH_WIDTH=36.5"});
    ASSERT_EQ(st.iExitStatus, 0);
    // This second process has to load the 36.5 saved by the first and write it out again, so the
    // check of file 8 below also proves that one change doesn't undo another.
    st = stRun({"ID_AUTOSTEER_STEER_TYPE=id_articulated"});
    ASSERT_EQ(st.iExitStatus, 0);
    EXPECT_EQ(strReadFile(strSettingFile(clRoot.strRoot(), 8)),
              Store::pcGetStorageKey(8) + strFromHex("00 00 12 42"));
    EXPECT_EQ(strReadFile(strSettingFile(clRoot.strRoot(), 23)),
              Store::pcGetStorageKey(23) + strFromHex("b3 c4 12 00")); // 1230003

    // A new store, so the values below come from the files. The metric flag, time zone and
    // language were never assigned by settingctl and must have survived its two saves.
    Store clStore;
    EXPECT_EQ(clStore.iLoadAll(), Store::I_RES_SUCCESS);
    EXPECT_EQ(clStore.fGetSwathWidth(), 36.5f);
    // The getter gives the small enum value 3, not the stored ID number 1230003.
    EXPECT_EQ(clStore.eGetAutosteerVehicleType(), 3);
    EXPECT_TRUE(clStore.bGetMetric());
    EXPECT_EQ(clStore.clGetTimezone(), "Europe/Berlin");
    EXPECT_EQ(clStore.clGetLanguage(), "de");
}

// A file with another key, a truncated file or a value out of range falls
// back to the default with a diagnostic; the file stays as it is until a
// change is saved.
TEST(SettingCtl, BadFilesFallBackToDefaults)
{
    CBoardRoot clRoot;
    vSaveConsoleDefaults();
    // The value 20.5 is valid for the width, so the key, which belongs to setting 9, is the one
    // thing wrong with this record.
    const std::string strWrongKey = strRecord(Store::pcGetStorageKey(9), TestSupport::uiBitsOf(20.5f));
    // One byte short of 36. The 70 would be in range and differs from the default 50, so using the
    // damaged value would show.
    const std::string strTruncated = strRecord(Store::pcGetStorageKey(9), 70).substr(0, 35);
    const std::string strOutOfRange = strRecord(Store::pcGetStorageKey(11), 99);
    ASSERT_TRUE(bWriteFile(strSettingFile(clRoot.strRoot(), 8), strWrongKey));
    ASSERT_TRUE(bWriteFile(strSettingFile(clRoot.strRoot(), 9), strTruncated));
    ASSERT_TRUE(bWriteFile(strSettingFile(clRoot.strRoot(), 11), strOutOfRange));
    // The general warning comes first, then one line per bad file in index order.
    const std::string strDiagnostics =
        std::string(kpcLoadWarning) + "Warning:  ID_SWATH_WIDTH (S0008): wrong key, using the default\n"
        "Warning:  ID_LED_BRIGHTNESS (S0009): truncated file, using the default\n"
        "Warning:  ID_LCD_CONTRAST (S0011): stored value out of range, using the default\n";

    // A single print, a dump, a comparison and a refused assignment: none of them may touch the
    // bad files. The first element names its type because the bare braces after it give the
    // compiler nothing to deduce the list's type from.
    for (const std::vector<std::string>& vstrArgs :
         {std::vector<std::string>{"-q", "ID_SWATH_WIDTH"}, {}, {"-c", "ID_UNIT", "ID_UNIT_US"}, {"ID_UNIT=7"}}) {
        SCOPED_TRACE(vstrArgs.empty() ? "dump" : vstrArgs.back());
        const SRun st = stRun(vstrArgs);
        // Only the start is compared, since the refused ID_UNIT=7 adds its own error after the
        // diagnostics.
        EXPECT_EQ(st.strErr.substr(0, strDiagnostics.size()), strDiagnostics);
        EXPECT_EQ(strReadFile(strSettingFile(clRoot.strRoot(), 8)), strWrongKey);
        EXPECT_EQ(strReadFile(strSettingFile(clRoot.strRoot(), 9)), strTruncated);
        EXPECT_EQ(strReadFile(strSettingFile(clRoot.strRoot(), 11)), strOutOfRange);
    }
    EXPECT_EQ(stRun({"-q", "ID_SWATH_WIDTH"}).strOut, "18.288000\n");
    EXPECT_EQ(stRun({"-q", "ID_LED_BRIGHTNESS"}).strOut, "50\n");

    // Saving a change rewrites every file, the bad ones with their defaults.
    const SRun st = stRun({"ID_UNIT=ID_UNIT_METRIC"});
    EXPECT_EQ(st.iExitStatus, 0);
    EXPECT_EQ(strReadFile(strSettingFile(clRoot.strRoot(), 8)),
              strRecord(Store::pcGetStorageKey(8), TestSupport::uiBitsOf(18.288f)));
    EXPECT_EQ(strReadFile(strSettingFile(clRoot.strRoot(), 9)), strRecord(Store::pcGetStorageKey(9), 50));
    EXPECT_EQ(strReadFile(strSettingFile(clRoot.strRoot(), 11)), strRecord(Store::pcGetStorageKey(11), 38));
    // With the three files rewritten, the next run has nothing left to complain about.
    EXPECT_EQ(stRun({}).strErr, "");
}

TEST(SettingCtl, SaveFailure)
{
    CBoardRoot clRoot;
    ASSERT_TRUE(BoardPath::bMakeDirs(clRoot.strPath("/usr/local")));
    // A plain file where a folder is needed makes the save fail for any user, while removed write
    // permission wouldn't stop root.
    ASSERT_TRUE(bWriteFile(clRoot.strPath("/usr/local/orvane"), "not a folder"));
    const SRun st = stRun({"ID_UNIT=ID_UNIT_METRIC"});
    // Status 4 keeps a failed save apart from a refused value, which gives 1.
    EXPECT_EQ(st.iExitStatus, 4);
    EXPECT_EQ(st.strErr, std::string(kpcLoadWarning) + "Error:  Couldn't save configuration data\n");
    EXPECT_EQ(strReadFile(clRoot.strPath("/usr/local/orvane")), "not a folder");
}
