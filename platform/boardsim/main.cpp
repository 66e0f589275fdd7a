// boardsim: serves the board's device nodes under ORVANE_BOARD_ROOT.
#include "Server.h"

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

volatile sig_atomic_t s_bStop = 0;

void vOnSignal(int) { s_bStop = 1; }

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1) {
        const bool bHelp = std::strcmp(argv[1], "-h") == 0;
        std::fprintf(stderr, "Usage: %s\n  Serves the board's device nodes as sockets under $ORVANE_BOARD_ROOT.\n",
                     argv[0]);
        return bHelp ? 0 : 1;
    }
    std::signal(SIGPIPE, SIG_IGN);
    struct sigaction stAction{};
    stAction.sa_handler = vOnSignal; // no SA_RESTART: poll() returns and the loop ends
    sigaction(SIGTERM, &stAction, nullptr);
    sigaction(SIGINT, &stAction, nullptr);

    BoardSim::CServer clServer;
    if (!clServer.bStart())
        return 1;
    std::printf("boardsim: ready\n");
    std::fflush(stdout);
    clServer.vRun(s_bStop);
    return 0;
}
