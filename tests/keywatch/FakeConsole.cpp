// A program named orvane for the power-down tests, where only its name, its
// board root and the signals it gets matter: it prints "ready <pid>", then
// one line "SIGPWR" for each SIGPWR, until it is ended.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {
void vOnPower(int)
{
    static const char s_ac[] = "SIGPWR\n";
    (void)!::write(STDOUT_FILENO, s_ac, sizeof s_ac - 1);
}
} // namespace

int main()
{
    struct sigaction st;
    std::memset(&st, 0, sizeof st);
    st.sa_handler = vOnPower;
    ::sigaction(SIGPWR, &st, nullptr);
    std::printf("ready %d\n", static_cast<int>(::getpid()));
    std::fflush(stdout);
    for (;;)
        ::pause();
}
