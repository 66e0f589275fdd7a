// Start-up of the CAN motion daemons (steerpost, speedcast): options read
// with getopt (its own messages off), the shared usage text, and detaching.
#pragma once

namespace DaemonStart {

struct SOptions {
    bool bQuiet = false;  // "-q", where the option string has it
    bool bDetach = true;  // cleared by "-n"
};

// "Usage: <program> [-n]" and the "-n" line, to standard error.
void vPrintUsage(const char* pcProgram);

// Reads the options of pcOptionString (a subset of "qnh"): "-h" prints the
// usage and exits 0, any other option prints it and exits 1.
SOptions stParseOptions(int argc, char** argv, const char* pcOptionString);

// Prints "Detaching" (unless bQuiet) and detaches, staying in the working
// directory; on failure perror("detaching from ctty") and exit status 1.
void vDetach(bool bQuiet);

} // namespace DaemonStart
