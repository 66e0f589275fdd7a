/*
 * Runs a board's init script with one action and waits for it in a nested event loop, so timers
 * and device events are still handled while the caller is blocked. stRun checks the script first
 * and records the outcome whether or not it ran; stWait starts the process, limits its time and
 * turns its end into a text and a success flag. While it waits, the object is an event filter on
 * the whole application and swallows user input.
 */
#include "setup/InitScriptRunner.h"

#include "core/BoardPath.h"
#include "devices/InitScript.h"
#include "guikit/Countdown.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QProcess>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

// The script leads a process group of its own, so a run past its limit is
// ended together with what it started.
class CGroupLeaderProcess : public QProcess {
public:
    // Ends the whole group at once.
    void vKillGroup()
    {
        // A negative pid addresses the whole process group. The check on the pid comes first
        // because a pid of 0 would signal the console's own group. If the group cannot be
        // signalled, kill() still ends the script itself.
        const qint64 llPid = processId();
        if (llPid <= 0 || ::kill(-static_cast<pid_t>(llPid), SIGKILL) != 0)
            kill();
    }

protected:
    // In the child, before the script starts.
    void setupChildProcess() override { ::setpgid(0, 0); }
};

bool bIsUserInput(QEvent::Type eType)
{
    switch (eType) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

} // namespace

CInitScriptRunner::CInitScriptRunner(QObject* pclParent) : QObject(pclParent)
{
}

CInitScriptRunner::~CInitScriptRunner() = default;

CInitScriptRunner::SOutcome CInitScriptRunner::stRun(const char* pcBoardScript, const QString& clAction, int iLimitMs)
{
    const std::string strHostPath = BoardPath::strHostPath(pcBoardScript);
    // An empty string means the script may run. Any other text becomes the outcome, and no process
    // is started.
    const std::string strRefusal = InitScript::strRefusal(strHostPath);
    SOutcome st;
    if (strRefusal.empty())
        st = stWait(QString::fromStdString(strHostPath), clAction, iLimitMs);
    else
        st.clText = strRefusal == "missing" ? QStringLiteral("missing")
                                            : QStringLiteral("refused, ") + QString::fromStdString(strRefusal);
    InitScript::vRecord(pcBoardScript, clAction.toStdString(), st.clText.toStdString());
    return st;
}

CInitScriptRunner::SOutcome CInitScriptRunner::stWait(const QString& clHostPath, const QString& clAction, int iLimitMs)
{
    CGroupLeaderProcess clProcess;
    clProcess.setProgram(clHostPath);
    clProcess.setArguments({clAction});
    clProcess.setProcessChannelMode(QProcess::ForwardedChannels);
    // A script that reads its input gets end of file at once and does not hang waiting for it.
    clProcess.setStandardInputFile(QProcess::nullDevice());

    QEventLoop clLoop;
    CCountdown clLimit;
    clLimit.vSetSingleShot(true);
    bool bFailedToStart = false;
    bool bTimedOut = false;
    connect(&clProcess, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), &clLoop, &QEventLoop::quit);
    connect(&clProcess, &QProcess::errorOccurred, &clLoop, [&](QProcess::ProcessError eError) {
        // Other errors do not end the wait: a crash, for one, is followed by finished. A failed
        // start has no finished signal, so it must quit the loop itself.
        if (eError != QProcess::FailedToStart)
            return;
        bFailedToStart = true;
        clLoop.quit();
    });
    connect(&clLimit, &CCountdown::Expired, &clLoop, [&] {
        bTimedOut = true;
        clProcess.vKillGroup(); // finished follows
    });

    QCoreApplication::instance()->installEventFilter(this);
    m_bRunning = true;
    clProcess.start();
    clLimit.vStart(iLimitMs);
    bool bInterrupted = false;
    // A start can fail inside start(), before the loop runs. A quit() given then would be lost and
    // exec() would wait on, so the loop is entered only with a live process.
    if (!bFailedToStart && clProcess.state() != QProcess::NotRunning) {
        emit Started();
        clLoop.exec(QEventLoop::ExcludeUserInputEvents);
        // The application ending its event loops (a power-down) ends this one too.
        if (clProcess.state() != QProcess::NotRunning) {
            // Wait up to a second for the killed script to be reaped, so that clProcess is not
            // destroyed while it still runs.
            bInterrupted = true;
            clProcess.vKillGroup();
            clProcess.waitForFinished(1000);
        }
    }
    clLimit.vStop();
    // Input that waited in the window system's queue arrives now and is
    // dropped here, not at the screens once the caller's wait message goes.
    QCoreApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(this);
    m_bRunning = false;

    // The order of the tests matters: a run ended by vKillGroup also counts as a crash exit, so
    // the time limit and the interruption are tested before the signal. A limit of 60000 ms reads
    // "timed out after 60 s". Only an exit code of 0 sets bSucceeded.
    SOutcome st;
    if (bFailedToStart)
        st.clText = QStringLiteral("not started, ") + clProcess.errorString();
    else if (bTimedOut)
        st.clText = QStringLiteral("timed out after %1 s").arg(iLimitMs / 1000);
    else if (bInterrupted)
        st.clText = QStringLiteral("interrupted");
    else if (clProcess.exitStatus() == QProcess::CrashExit)
        st.clText = QStringLiteral("signal %1").arg(clProcess.exitCode());
    else {
        st.clText = QStringLiteral("exit %1").arg(clProcess.exitCode());
        st.bSucceeded = clProcess.exitCode() == 0;
    }
    return st;
}

bool CInitScriptRunner::eventFilter(QObject* pclWatched, QEvent* pclEvent)
{
    // Returning true stops the event before it reaches its target; paint, timer and other events
    // pass through.
    if (m_bRunning && bIsUserInput(pclEvent->type()))
        return true;
    return QObject::eventFilter(pclWatched, pclEvent);
}
