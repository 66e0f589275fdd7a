// OrvaneArgumentParser::COrvaneArgumentParser: the console's command-line
// options (screen variant, how the map view draws, the start-up clear-job
// query, the coverage layer's drawing switches), parsed once per process by
// main before anything else starts; the map widgets, the map driver's shell
// and main read the fields afterwards. Also the USB stick's mount folder.
#pragma once

#include "guikit/GuiHelpers.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <string>

namespace OrvaneArgumentParser {

class COrvaneArgumentParser : public QObject {
    Q_OBJECT

public:
    // The one options object, built with the defaults on the first call.
    static COrvaneArgumentParser* pclGetInstance();

    // The process arguments, program name first. Only the first call parses;
    // every later call returns its result. An invalid argument (also "-h" and
    // "--help", in any letter case) writes "Found Invalid Arg" and a line end
    // to standard output and stops the parse: false.
    bool bParse(const QStringList& aclArguments);

    // 42 lines of 67 characters (blank-filled) and a line feed each.
    static QString clGetUsage();

    GuiHelpers::EScreenType m_eScreenType = GuiHelpers::Custom; // Custom: main asks the screen
    bool m_bUseMapView = true;
    bool m_bUseQtMapView = false;
    bool m_bUseFbMapView; // from the environment (QWS_DISPLAY or QT_QPA_PLATFORM)
    bool m_bDrawAsApplied = true;
    bool m_bClearDataQuery = true;
    bool m_bAsAppliedOverlap = true;
    bool m_bDrawRecordMesh = false;
    bool m_bCustomSize = false; // "--custom" with two numbers
    int m_iCustomWidth = 0;
    int m_iCustomHeight = 0;

private:
    COrvaneArgumentParser();

    // Every argument after the program name; false at the first invalid one.
    bool bParseAll(const QStringList& aclArguments);

    bool m_bParsed = false;
    bool m_bInvalidSeen = false;
};

// The USB stick's mount folder as a board path, "/media/sda1". Its users
// resolve it once: CThumbDriveWatcher does so itself, file users through
// BoardPath::strHostPath.
std::string clGetThumbDrivePath();

} // namespace OrvaneArgumentParser
