// A select() wait over the device library's own descriptors, for programs
// without an event loop (the daemons): reset, add the sources to wait on,
// then wait in a loop and ask which sources have input. The descriptors
// belong to the library and outlive the poller.
#pragma once

#include <map>
#include <sys/select.h>

namespace KSFamily {

class CInputPoller {
public:
    // 1 the CAN multiplexer socket, 2 the GPS driver; 0 and 3 have no
    // descriptor here (a derived class may give them one).
    enum ESource { I_SOURCE_0 = 0, I_SOURCE_CAN = 1, I_SOURCE_GPS = 2, I_SOURCE_3 = 3 };
    // Results of eWait.
    enum EWaitResult { I_WAIT_TIMED_OUT = 0, I_WAIT_READY = 1, I_WAIT_INTERRUPTED = 2, I_WAIT_ERROR = 3 };

    CInputPoller();
    virtual ~CInputPoller() = default;

    // Include or exclude a source (0-3, precondition) in the next waits.
    void vAdd(ESource eWhich);
    void vRemove(ESource eWhich);
    void vAddAll();
    // Every source excluded, with result false and no descriptor. Call it
    // once before adding sources.
    void vReset();

    // Clears the set, forgets the last results, enters the GPS and CAN
    // descriptors (opening or connecting them when needed) and puts those of
    // the included sources into the set; the highest descriptor set, -1 for
    // none. Override to add sources.
    virtual int iFillSet(fd_set* pstSet);

    // Waits at most iSeconds + iMilliseconds for input on the included
    // sources; an EWaitResult. An empty set simply times out.
    int eWait(int iSeconds, int iMilliseconds);
    // Whether the last wait found the source readable (0-3, precondition).
    bool bHasInput(ESource eSource);

protected:
    std::map<ESource, bool> m_abPoll;   // included in the next wait
    std::map<ESource, bool> m_abReady;  // result of the last wait
    std::map<ESource, int> m_aiFds;     // descriptor used in the last wait, -1 none
};

// "TimedOut", "Ready", "Interrupted", "Error", or "?Unk?".
const char* pcGetWaitResultName(int iResult);

} // namespace KSFamily
