// The command line (each case in a fresh process: the options are parsed
// once per process), the usage text, "orvane --help" run as the program, and
// the exit sequence after the event loop.
#include "ShellTest.h"

#include "CountingDelay.h"

#include "console/ExitSequence.h"
#include "console/OrvaneArgumentParser.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using OrvaneArgumentParser::COrvaneArgumentParser;
using namespace TestSupport;

// The defaults here are what the parser must hold after an empty command line, so a case names
// only what its arguments change. With bResult false the other fields are not compared.
struct SOptions {
    bool bResult = true;
    GuiHelpers::EScreenType eScreen = GuiHelpers::Custom;
    bool bCustomSize = false;
    int iWidth = 0, iHeight = 0;
    bool bMapView = true, bQtMapView = false, bFbMapView = false;
    bool bDrawAsApplied = true, bAsAppliedOverlap = true, bClearDataQuery = true, bDrawRecordMesh = false;
};

// One command line with the two environment variables it runs under. Null and an empty string
// differ here: null removes the variable from the child's environment.
struct SCase {
    const char* pcName;
    std::vector<const char*> apcArgs; // after the program name
    const char* pcQws;                // QWS_DISPLAY, null: unset
    const char* pcQpa;                // QT_QPA_PLATFORM, null: unset
    SOptions stExpected;
};

// Starts from the defaults and lets pfEdit change a copy, so the table can state differences in
// place. pfEdit is a plain function pointer: a lambda passed here must not capture.
SOptions stWith(void (*pfEdit)(SOptions&))
{
    SOptions st;
    pfEdit(st);
    return st;
}

// The framebuffer rows come in pairs that differ in one detail: /dev/fb1 in QWS_DISPLAY turns
// m_bUseFbMapView on and /dev/fb0 does not; QT_QPA_PLATFORM needs "fb=" before the device. The
// last row shows that the option outranks the variable.
const SCase AST_CASES[] = {
    {"defaults", {}, nullptr, nullptr, SOptions()},
    {"help in capitals", {"--HELP"}, nullptr, nullptr, stWith([](SOptions& st) { st.bResult = false; })},
    {"-h", {"-h"}, nullptr, nullptr, stWith([](SOptions& st) { st.bResult = false; })},
    {"custom, one number", {"--custom", "800"}, nullptr, nullptr, stWith([](SOptions& st) { st.bResult = false; })},
    {"custom, a word", {"--custom", "800", "x"}, nullptr, nullptr, stWith([](SOptions& st) { st.bResult = false; })},
    {"custom then vga",
     {"--custom", "800", "600", "--vga"},
     nullptr,
     nullptr,
     stWith([](SOptions& st) {
         // The later --vga decides the screen type, but the custom flag and the 800 x 600 read
         // before it stay.
         st.eScreen = GuiHelpers::Vga;
         st.bCustomSize = true;
         st.iWidth = 800;
         st.iHeight = 600;
     })},
    {"hsvga", {"--hsvga"}, nullptr, nullptr, stWith([](SOptions& st) { st.eScreen = GuiHelpers::HSVga; })},
    {"every switch",
     {"--no-mv", "--use-qt-mv", "--no-draw-as-applied", "--no-as-applied-overlap", "--no-cdq", "--draw-record-mesh"},
     nullptr,
     nullptr,
     stWith([](SOptions& st) {
         st.bMapView = false;
         st.bQtMapView = true;
         st.bDrawAsApplied = false;
         st.bAsAppliedOverlap = false;
         st.bClearDataQuery = false;
         st.bDrawRecordMesh = true;
     })},
    {"no-clear-data-query", {"--no-clear-data-query"}, nullptr, nullptr,
     stWith([](SOptions& st) { st.bClearDataQuery = false; })},
    {"QWS_DISPLAY framebuffer", {}, "LinuxFb:/dev/fb1", nullptr, stWith([](SOptions& st) { st.bFbMapView = true; })},
    {"QWS_DISPLAY other", {}, "LinuxFb:/dev/fb0", nullptr, SOptions()},
    {"QT_QPA_PLATFORM framebuffer", {}, nullptr, "linuxfb:fb=/dev/fb1",
     stWith([](SOptions& st) { st.bFbMapView = true; })},
    {"QT_QPA_PLATFORM without fb=", {}, nullptr, "linuxfb:/dev/fb1", SOptions()},
    {"use-varrow-mv", {"--use-varrow-mv"}, nullptr, nullptr, stWith([](SOptions& st) { st.bFbMapView = true; })},
    {"no-use-varrow-mv over QWS_DISPLAY", {"--no-use-varrow-mv"}, "LinuxFb:/dev/fb1", nullptr, SOptions()},
};

// Called for both variables in each case, null included, so that a value inherited from the shell
// running the tests cannot decide a result.
void vSetOrUnset(const char* pcName, const char* pcValue)
{
    if (pcValue != nullptr)
        ::setenv(pcName, pcValue, 1);
    else
        ::unsetenv(pcName);
}

void vExpectOptions(const COrvaneArgumentParser& rcl, const SOptions& st)
{
    EXPECT_EQ(rcl.m_eScreenType, st.eScreen);
    EXPECT_EQ(rcl.m_bCustomSize, st.bCustomSize);
    // The size has no expected value unless --custom was given, so it is compared only then.
    if (st.bCustomSize) {
        EXPECT_EQ(rcl.m_iCustomWidth, st.iWidth);
        EXPECT_EQ(rcl.m_iCustomHeight, st.iHeight);
    }
    EXPECT_EQ(rcl.m_bUseMapView, st.bMapView);
    EXPECT_EQ(rcl.m_bUseQtMapView, st.bQtMapView);
    EXPECT_EQ(rcl.m_bUseFbMapView, st.bFbMapView);
    EXPECT_EQ(rcl.m_bDrawAsApplied, st.bDrawAsApplied);
    EXPECT_EQ(rcl.m_bAsAppliedOverlap, st.bAsAppliedOverlap);
    EXPECT_EQ(rcl.m_bClearDataQuery, st.bClearDataQuery);
    EXPECT_EQ(rcl.m_bDrawRecordMesh, st.bDrawRecordMesh);
}

TEST(CommandLine, EachCaseParsedOnceInItsOwnProcess)
{
    for (const SCase& rst : AST_CASES) {
        SCOPED_TRACE(rst.pcName);
        // The parent never parses, so each child starts with a parser that has not yet used up its
        // one parse.
        const SChildResult st = stRunInChild([&rst] {
            vSetOrUnset("QWS_DISPLAY", rst.pcQws);
            vSetOrUnset("QT_QPA_PLATFORM", rst.pcQpa);
            QStringList aclArgs{QStringLiteral("orvane")};
            for (const char* pc : rst.apcArgs)
                aclArgs << QString::fromLatin1(pc);
            // The environment is set before the parser is first fetched, so the case's values
            // count whether they are read on construction or in bParse.
            COrvaneArgumentParser& rcl = *COrvaneArgumentParser::pclGetInstance();
            EXPECT_EQ(rcl.bParse(aclArgs), rst.stExpected.bResult);
            if (rst.stExpected.bResult)
                vExpectOptions(rcl, rst.stExpected);
            // Parsed once: other arguments change nothing and give the first result.
            EXPECT_EQ(rcl.bParse({QStringLiteral("orvane"), QStringLiteral("--svga"), QStringLiteral("--bogus")}),
                      rst.stExpected.bResult);
            // No case expects SVga, so a second parse that took --svga would show in the screen
            // type.
            if (rst.stExpected.bResult)
                vExpectOptions(rcl, rst.stExpected);
            // A failed expectation is recorded in the child's memory only; the exit status carries
            // it to the parent, which then prints the child's output.
            return ::testing::Test::HasFailure() ? 1 : 0;
        });
        EXPECT_EQ(st.iExitStatus, 0) << st.strOut << st.strErr;
        // A refused command line prints its message exactly once although bParse was called twice:
        // the repeated call must stay silent.
        EXPECT_EQ(st.strOut, rst.stExpected.bResult ? "" : "Found Invalid Arg\n");
    }
}

TEST(CommandLine, UsageIsFortyTwoLinesOfSixtySevenCharacters)
{
    const QString clUsage = COrvaneArgumentParser::clGetUsage();
    ASSERT_TRUE(clUsage.endsWith(QLatin1Char('\n')));
    // The final newline is cut off first, as split would otherwise add an empty 43rd entry. The 67
    // characters of a line therefore exclude its newline.
    const QStringList aclLines = clUsage.left(clUsage.size() - 1).split(QLatin1Char('\n'));
    // Must stop the test on a mismatch, since the fixed indices below reach up to 39.
    ASSERT_EQ(aclLines.size(), 42);
    for (const QString& cl : aclLines)
        EXPECT_EQ(cl.size(), 67) << cl.toStdString();
    EXPECT_EQ(aclLines.first().trimmed(), QStringLiteral("Usage-  ./orvane [OPTION]..."));
    EXPECT_EQ(aclLines.at(5).trimmed(), QStringLiteral("--hsvga")); // the option the parser takes
    EXPECT_EQ(aclLines.at(39).trimmed(), QStringLiteral("Draws debugging infromation from the record mesh."));
    EXPECT_EQ(aclLines.last().trimmed(), QStringLiteral("Run in custom resolution specified by width/height"));
}

TEST(CommandLine, HelpRunAsTheProgramPrintsTheUsageAndTouchesNoDevice)
{
    // The board record may already hold entries from earlier, so the test compares its size before
    // and after instead of expecting it empty.
    const size_t uiRecordBefore = astrBoardRecord().size();
    const SChildResult st = stRunProgram(strBinaryDir() + "/tools/orvane/orvane", {"--help"});
    EXPECT_EQ(st.iExitStatus, 0) << st.strErr;
    // Help takes the parser's refusal path, hence the message before the usage, yet the program
    // exits with 0. The usage ends in a newline itself, so the output closes with an empty line.
    EXPECT_EQ(st.strOut, "Found Invalid Arg\n" + COrvaneArgumentParser::clGetUsage().toStdString() + "\n");
    EXPECT_EQ(astrBoardRecord().size(), uiRecordBefore); // not even the CAN bus power
}

// The exit sequence: what each exit code leads to, the waits (counted, not
// waited) and the power-off requests that boardsim counted by then.
struct SExitCase {
    int iCode;
    bool bEmbedded;
    int iResult;
    std::vector<unsigned> auiWaits;
    // Runs parallel to auiWaits, one entry per wait, counted from the start of the case.
    std::vector<int> aiOffsAtWaits; // power-off requests counted at each wait
    int iPowerOffs;                 // requests counted afterwards
};

// A running total over boardsim's life, so callers must work with differences.
int iPowerOffs()
{
    return std::atoi(strSimProperty("power.offs").c_str());
}

TEST(ExitSequence, PowerOffRestartAndOtherCodes)
{
    // In the first row the counts {0, 1} place the power-off request between the two waits: none
    // at the 3000 wait, one at the 5000 wait. Off the console 567 still requests it but waits for
    // nothing; 568 ends with 0 and no request, and 42 is passed through.
    const SExitCase AST[] = {
        {567, true, 0, {3000, 5000}, {0, 1}, 1},
        {567, false, 0, {}, {}, 1},
        {568, true, 0, {}, {}, 0},
        {42, true, 42, {}, {}, 0},
    };
    for (const SExitCase& rst : AST) {
        SCOPED_TRACE(std::to_string(rst.iCode) + (rst.bEmbedded ? " on the console" : " off it"));
        vExpectInChild([&rst] {
            CCountingDelay clDelay;
            std::vector<int> aiOffs;
            // Called from within the exit sequence at each wait, which is the only moment the
            // order of waits and requests can be seen.
            clDelay.m_fnOnWait = [&aiOffs](unsigned) { aiOffs.push_back(iPowerOffs()); };
            const int iBefore = iPowerOffs();
            // Only the off-console row replaces the query; the others rely on its unreplaced
            // answer.
            if (!rst.bEmbedded)
                GuiHelpers::vSetEmbeddedQuery([] { return false; });
            EXPECT_EQ(ExitSequence::iRunExitSequence(rst.iCode), rst.iResult);
            GuiHelpers::vSetEmbeddedQuery(nullptr);
            EXPECT_EQ(clDelay.auiWaits(), rst.auiWaits);
            // Turns totals into counts for this case: with 4 requests before it, samples of 4 and
            // 5 become 0 and 1.
            for (int& i : aiOffs)
                i -= iBefore;
            EXPECT_EQ(aiOffs, rst.aiOffsAtWaits);
            EXPECT_EQ(iPowerOffs() - iBefore, rst.iPowerOffs);
        });
    }
}

} // namespace
