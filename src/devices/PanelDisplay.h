// Where the console's clients find their display off the board. panelhost
// starts a private X server when no display is given and records it in
// "sim/panelhost.display" under the board root:
//
//     DISPLAY=:<n>
//     XAUTHORITY=<host path of the cookie file>
//
// A client (the console, touchalign) that has neither DISPLAY nor
// QT_QPA_PLATFORM reads that file before its QApplication exists and takes
// the display for its own process. On the board clients draw through their
// own platform plugin and nothing is looked up.
#pragma once

#include <string>

namespace PanelDisplay {

struct SDisplay {
    std::string strDisplay;   // ":<n>"
    std::string strAuthority; // absolute path of the cookie file
};

// Host paths of the display file and of panelhost's cookie file.
std::string strDisplayFile();
std::string strCookieFile();

// The file's text for a display, and the display in a file's text: false
// unless it holds a local display (":<n>" or ":<n>.<screen>") and an
// absolute cookie path, within 4096 bytes; other lines are passed over.
std::string strText(const SDisplay& rstDisplay);
bool bParse(const std::string& strText, SDisplay& rstDisplay);

// True when this process was given a display: DISPLAY or QT_QPA_PLATFORM
// set and not empty.
bool bDisplayGiven();

// Writes the display file through a temporary name and a rename, so that a
// reader sees the whole file or none. False when it cannot.
bool bWrite(const SDisplay& rstDisplay);
// Removes the display file; true when none is left.
bool bRemove();

// Reads the display file. False without the file, and, with a message on
// standard error, for one that does not hold a display and a cookie path.
bool bRead(SDisplay& rstDisplay);

// The client's lookup: without a display given and with a readable display
// file, sets DISPLAY, XAUTHORITY and QT_QPA_PLATFORM=xcb in this process.
// True when it did; without the file nothing changes.
bool bUsePanelDisplay();

} // namespace PanelDisplay
