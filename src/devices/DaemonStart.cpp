/*
 * Reads a daemon's options and detaches it from the terminal, ending the process itself on a bad
 * option or a failed detach.
 */
#include "devices/DaemonStart.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace DaemonStart {

void vPrintUsage(const char* pcProgram)
{
    std::fprintf(stderr, "Usage: %s [-n]\n", pcProgram);
    std::fprintf(stderr, "   -n  Don't detach \n");
}

SOptions stParseOptions(int argc, char** argv, const char* pcOptionString)
{
    SOptions st;
    ::opterr = 0;
    int iOption;
    while ((iOption = ::getopt(argc, argv, pcOptionString)) != -1) {
        switch (iOption) {
        case 'q':
            st.bQuiet = true;
            break;
        case 'n':
            st.bDetach = false;
            break;
        case 'h':
            vPrintUsage(argv[0]);
            std::exit(0);
        // getopt returns '?' for an option outside pcOptionString, which ends up here.
        default:
            vPrintUsage(argv[0]);
            std::exit(1);
        }
    }
    return st;
}

void vDetach(bool bQuiet)
{
    if (!bQuiet)
        std::printf("Detaching\n");
    // Must precede daemon(1, 0), which redirects stdout to /dev/null and would take unflushed text
    // along.
    std::fflush(stdout);
    if (::daemon(1, 0) != 0) {
        std::perror("detaching from ctty");
        std::exit(1);
    }
}

} // namespace DaemonStart
