// CClearEventLoop: the start-up question whether to clear the job and begin
// a new one, asked before any data set, the model or a view exists (main
// makes it only when the option is on and a job file is there). It runs the
// application's event loop until the question is settled; a power-down or a
// hang-up while it is open ends the program from here.
#pragma once

#include <QObject>

class CPopupQuery;

class CClearEventLoop : public QObject {
    Q_OBJECT

public:
    // Exit codes of the question's event loop.
    static constexpr int I_SETTLED = 1234000;
    static constexpr int I_POWER_DOWN = 1234001;
    static constexpr int I_HANG_UP = 1234002;
    // The answers' button ids.
    static constexpr int I_RESPONSE_NO = 0;
    static constexpr int I_RESPONSE_YES = 1;

    // Whether main asks at all: the clear-data query option is on and a job
    // file is there.
    static bool bWanted();

    // Follows the power notifier's PowerDown and the hang-up notifier's HUP.
    CClearEventLoop();

    // Shows the question and runs the event loop: true when start-up goes
    // on. After a power-down (stage 1) the board is switched off here, with
    // no waiting; the result is then false, as after a hang-up or a loop
    // ended by anyone else.
    bool bShowClearRequest();
    // What main returns when bShowClearRequest was false: 0, or the code of
    // a loop ended by someone else.
    int iGetExitCode() const { return m_iResult; }
    // The seven job file steps through the data controller, each one run
    // whatever the ones before returned; true when all succeeded.
    bool bClearJobData();

public slots:
    void vClearRequestResponse(CPopupQuery* sender, int Response);
    void vNoticeResponse(CPopupQuery* sender, int Response);
    // Stage 10 darkens the console and its lightbar; stage 1 ends the loop.
    void vHandlePowerDown(int iStage);
    void vHandleHUP();

private:
    int m_iResult = 0;
};
