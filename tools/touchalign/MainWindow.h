// touchalign's window: one frameless full-screen page with a message and a
// hidden OK button. Ten seconds after it is made the calibration dialog runs
// (CTouchScreenCalibration); then the completion message and OK are shown,
// and each further 10 s without OK runs the calibration again. OK ends the
// event loop with status 0.
//
// In a namespace of its own: the console library it links has a CMainWindow.
#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class CCountdown;
class Ui_CTSCalibration;
class QLabel;
class QPushButton;

namespace TouchAlign {

class CMainWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int I_WAIT_MS = 10000;

    // The first countdown starts on the kit's time source.
    explicit CMainWindow(QWidget* pclParent = nullptr);
    ~CMainWindow() override;

    // The two messages, translated in the context "CMainWindow".
    static QString clStartText();
    static QString clCompletedText();

public slots:
    // Runs the dialog (its result is not looked at), shows the completion
    // message and OK, and starts the countdown to the next round.
    void vStartCalibration();
    // Stops the countdowns and ends the event loop with status 0.
    void vExit();

private:
    std::unique_ptr<Ui_CTSCalibration> m_pclForm; // the designer form's set-up
    QLabel* m_pclLabel;          // child of the page
    QPushButton* m_pclOkButton;  // child of the page
    CCountdown* m_pclStartTimer; // child; the first 10 s
    CCountdown* m_pclAgainTimer; // child; 10 s after each round
    bool m_bOkConnected = false;
};

} // namespace TouchAlign
