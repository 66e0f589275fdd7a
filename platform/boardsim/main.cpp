// boardsim: serves the board's device nodes under ORVANE_BOARD_ROOT.
#include "Server.h"

#include "devices/StopSignals.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    // Any argument prints the usage. Just "-h" as the first one counts as success.
    if (argc > 1) {
        const bool bHelp = std::strcmp(argv[1], "-h") == 0;
        std::fprintf(stderr, "Usage: %s\n  Serves the board's device nodes as sockets under $ORVANE_BOARD_ROOT.\n",
                     argv[0]);
        return bHelp ? 0 : 1;
    }
    if (!StopSignals::bInstall()) {
        std::perror("boardsim: signals");
        return 1;
    }
    BoardSim::CServer clServer;
    if (!clServer.bStart())
        return 1;
    std::printf("boardsim: ready\n");
    // Flushed because a pipe is buffered in full: a parent process waiting for this line, printed
    // after a successful start, would otherwise not see it.
    std::fflush(stdout);
    clServer.vRun();
    return 0;
}
