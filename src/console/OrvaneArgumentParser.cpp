/*
 * Turns the command line into public option fields, with two lookup tables for the plain switches
 * and screen sizes and separate handling for the one option that takes values. The constructor
 * sets the defaults, bParse guards the single run of bParseAll and remembers its outcome, and
 * readers then use the fields directly. Fields are written as the arguments are met, so a later
 * option overrides an earlier one on the same field.
 */
#include "console/OrvaneArgumentParser.h"

#include "mapview/MVDriverShell.h"

#include <iostream>

namespace OrvaneArgumentParser {

namespace {

constexpr int I_USAGE_WIDTH = 67;

const char* const APC_USAGE[] = {
    "Usage-  ./orvane [OPTION]...",
    "  Options:",
    "    --qvga",
    "        Run in QVga resolution (320x240)",
    "        Default if screen size is QVga.",
    "    --hsvga",
    "        Run in Half-SVga resolution (400x300)",
    "        Default if screen size is 400x300.",
    "    --vga",
    "        Run in Vga resolution (640x480)",
    "        Default if screen size is Vga.",
    "    --svga",
    "        Run in SVga resolution (800x600)",
    "        Default if screen size is SVga.",
    "    --no-mv",
    "        Don't use the Map View graphics",
    "        The map view and field review will be black.",
    "    --use-qt-mv",
    "        Run the Map View without OpenGL",
    "        This uses pure Qt call (Not recommended)",
    "    --use-varrow-mv",
    "        Run the Map View on Varrow's Fb",
    "        Default if QWS_DISPLAY is LinuxFb:/dev/fb1",
    "    --no-use-varrow-mv",
    "        Do not use the Map View on Varrow's Fb",
    "        Default if QWS_DISPLAY is powervr",
    "    --no-draw-as-applied",
    "        Don't draw the 'as applied' layer",
    "        Without this option the as applied will be drawn.",
    "    --as-applied-overlap",
    "        Calculate and draw 'as applied' overlap (Default)",
    "    --no-as-applied-overlap",
    "        Don't draw 'as applied' overlap",
    "    --no-clear-data-query",
    "        Don't show the clear data popup box.",
    "        Data will not be cleared",
    "    --no-cdq",
    "        Same as --no-clear-data-query",
    "    --draw-record-mesh",
    "        Draws debugging infromation from the record mesh.",
    "    --custom width height",
    "        Run in custom resolution specified by width/height",
};

} // namespace

// The environment only supplies the starting value; "--use-varrow-mv" and "--no-use-varrow-mv"
// overwrite it during the parse.
COrvaneArgumentParser::COrvaneArgumentParser() : m_bUseFbMapView(SMVMapOptions::bFramebufferFromEnvironment()) {}

COrvaneArgumentParser* COrvaneArgumentParser::pclGetInstance()
{
    static COrvaneArgumentParser s_clOptions;
    return &s_clOptions;
}

bool COrvaneArgumentParser::bParse(const QStringList& aclArguments)
{
    if (!m_bParsed) {
        // Set before the parse, so a failed parse is not repeated either; later calls go straight
        // to the stored outcome.
        m_bParsed = true;
        if (!bParseAll(aclArguments)) {
            m_bInvalidSeen = true;
            std::cout << "Found Invalid Arg" << std::endl;
        }
    }
    return !m_bInvalidSeen;
}

bool COrvaneArgumentParser::bParseAll(const QStringList& aclArguments)
{
    // Switches that set (true) or clear (false) one field.
    const struct {
        const char* pcName;
        // A pointer to member lets one loop write whichever field the row names. Two rows may
        // share a field, as "--no-cdq" and "--no-clear-data-query" do.
        bool COrvaneArgumentParser::*pbField;
        bool bValue;
    } AST_SWITCHES[] = {
        {"--no-mv", &COrvaneArgumentParser::m_bUseMapView, false},
        {"--use-qt-mv", &COrvaneArgumentParser::m_bUseQtMapView, true},
        {"--use-varrow-mv", &COrvaneArgumentParser::m_bUseFbMapView, true},
        {"--no-use-varrow-mv", &COrvaneArgumentParser::m_bUseFbMapView, false},
        {"--no-draw-as-applied", &COrvaneArgumentParser::m_bDrawAsApplied, false},
        {"--no-clear-data-query", &COrvaneArgumentParser::m_bClearDataQuery, false},
        {"--no-cdq", &COrvaneArgumentParser::m_bClearDataQuery, false},
        {"--as-applied-overlap", &COrvaneArgumentParser::m_bAsAppliedOverlap, true},
        {"--no-as-applied-overlap", &COrvaneArgumentParser::m_bAsAppliedOverlap, false},
        {"--draw-record-mesh", &COrvaneArgumentParser::m_bDrawRecordMesh, true},
    };
    const struct {
        const char* pcName;
        GuiHelpers::EScreenType eType;
    } AST_SCREENS[] = {
        {"--qvga", GuiHelpers::QVga}, {"--hsvga", GuiHelpers::HSVga}, {"--vga", GuiHelpers::Vga},
        {"--svga", GuiHelpers::SVga},
    };

    // Starts at 1 because element 0 is the program name. With an empty list or the name alone the
    // loop does not run and the parse succeeds.
    for (int i = 1; i < aclArguments.size(); ++i) {
        // The table names are lower case, so lowering the argument makes "--VGA" match "--vga".
        const QString clArg = aclArguments.at(i).toLower();
        bool bKnown = false;
        for (const auto& st : AST_SWITCHES)
            if (clArg == QLatin1String(st.pcName)) {
                this->*st.pbField = st.bValue;
                bKnown = true;
            }
        for (const auto& st : AST_SCREENS)
            if (clArg == QLatin1String(st.pcName)) {
                m_eScreenType = st.eType;
                bKnown = true;
            }
        if (clArg == QLatin1String("--custom")) {
            m_eScreenType = GuiHelpers::Custom;
            // Both numbers must exist before they are read. For the program name, "--custom" and
            // "800", i is 1 and the size 3, so 3 >= 3 refuses; adding "480" makes the size 4 and
            // passes.
            if (i + 2 >= aclArguments.size()) // a number missing
                return false;
            bool bWidth = false, bHeight = false;
            const int iWidth = aclArguments.at(i + 1).toInt(&bWidth, 10);
            const int iHeight = aclArguments.at(i + 2).toInt(&bHeight, 10);
            if (!bWidth || !bHeight)
                return false;
            // Stored only once both conversions have succeeded, so a bad height does not leave a
            // new width behind.
            m_iCustomWidth = iWidth;
            m_iCustomHeight = iHeight;
            m_bCustomSize = true;
            // Steps over the two numbers, with the loop's own increment moving past the second
            // one. Otherwise "800" would be looked up as an option and refused.
            i += 2;
            bKnown = true;
        }
        // Fields set by earlier arguments keep their values: "--vga --bogus" returns false with
        // the screen type already Vga.
        if (!bKnown) // also "-h" and "--help": they lead to the usage text
            return false;
    }
    return true;
}

QString COrvaneArgumentParser::clGetUsage()
{
    QString clUsage;
    // Each line is filled with blanks to I_USAGE_WIDTH before its line feed. leftJustified does
    // not cut by default, so a text longer than the width would stay whole and break the even
    // block.
    for (const char* pcLine : APC_USAGE)
        clUsage += QString::fromLatin1(pcLine).leftJustified(I_USAGE_WIDTH, QLatin1Char(' ')) + QLatin1Char('\n');
    return clUsage;
}

std::string clGetThumbDrivePath()
{
    return "/media/sda1";
}

} // namespace OrvaneArgumentParser
