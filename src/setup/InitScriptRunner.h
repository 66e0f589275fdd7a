// CInitScriptRunner: runs one of the board's init scripts (InitScript.h) as a
// child process and waits for it without blocking the console: a local event
// loop goes on handling fixes, losses, timers and the power-down signal,
// while every user input is held off and dropped, so no tap reaches the
// screens behind the caller's wait message. The run is limited by a
// countdown on the kit's time source; a script past its limit is killed
// with everything it started (its own process group). No shell is involved:
// the script's path and the action are the whole command line.
// GUI thread only.
#pragma once

#include <QObject>
#include <QString>

class QEvent;

class CInitScriptRunner : public QObject {
    Q_OBJECT

public:
    struct SOutcome {
        bool bSucceeded = false; // started, and ended with exit status 0
        QString clText;          // "exit 0", "exit 3", "signal 9", "missing", "timed out after 60 s", ...
    };

    explicit CInitScriptRunner(QObject* pclParent = nullptr);
    ~CInitScriptRunner() override;

    // Runs the script at the board path (under the board root off the board)
    // with the action and waits at most iLimitMs; the request and its
    // outcome are recorded (InitScript::vRecord).
    SOutcome stRun(const char* pcBoardScript, const QString& clAction, int iLimitMs);
    bool bIsRunning() const { return m_bRunning; }

signals:
    // The script was started; its wait begins.
    void Started();

protected:
    // While a script runs: drops every user input event.
    bool eventFilter(QObject* pclWatched, QEvent* pclEvent) override;

private:
    SOutcome stWait(const QString& clHostPath, const QString& clAction, int iLimitMs);

    bool m_bRunning = false;
};
