// SignalPipe::CSignalPipe: a Unix signal brought into the event loop through
// a self-pipe. A connected pair of local stream sockets per signal: the
// handler writes one byte (value 1) to the first, the owner watches the
// second with a QSocketNotifier and takes one byte per signal. The handler
// does nothing else (it saves and restores errno); a write that fails (the
// socket full) is counted, and the owner reports the count from the event
// loop. The pair and the handler stay until the process ends.
#pragma once

namespace SignalPipe {

class CSignalPipe {
public:
    // Creates the socket pair; a failure is reported as "<owner> - socketpair".
    CSignalPipe(int iSignal, const char* pcOwner);
    CSignalPipe(const CSignalPipe&) = delete;
    CSignalPipe& operator=(const CSignalPipe&) = delete;

    // The reading socket, -1 when the pair could not be made.
    int iReadFd() const { return m_iReadFd; }
    // Installs the handler (empty mask, SA_RESTART); a failure is reported
    // as "<owner> - sigaction". False without a pair or on failure.
    bool bInstallHandler();
    // Takes one byte from the reading socket; false when none was waiting.
    bool bTakeByte();
    // Writes the handler could not make since the last call.
    int iTakeFailedWrites();

private:
    int m_iSignal;
    const char* m_pcOwner;
    int m_iReadFd = -1;
};

} // namespace SignalPipe
