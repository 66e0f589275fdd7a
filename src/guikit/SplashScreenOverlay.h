// The start-up overlay: over the back plane's splash picture, the console
// model's name and the version at the bottom of the screen, for a time-out
// counted from showing (it keeps counting while displaced). The manager
// deletes it when it closes.
#pragma once

#include "guikit/OverlayInterface.h"

#include <QString>

class CCountdown;
class QLabel;

class CSplashScreenOverlay : public COverlayInterface {
    Q_OBJECT

public:
    // fTimeOut in seconds, above 0 (else the program stops).
    CSplashScreenOverlay(const QString& clText, float fTimeOut, bool bShowVersion);

    // Queue at priority 0; vShowSplashScreen then processes events twice so
    // that it is painted before start-up goes on.
    static void vShowSplashScreen(const QString& clText, float fTimeOut, bool bShowVersion);
    static void vQueueSplashScreen(const QString& clText, float fTimeOut, bool bShowVersion);
    // What main shows for 1 s: the bare picture when "splashscreen.png" lies
    // beside the program, else the model name and the version.
    static void vShowStartupSplash();

    // "<text>\r\nv<version>\r\n" for a tagged build, "<text>\r\nDevelopment
    // version\r\n" for another, empty without the version.
    static QString clLabelText(const QString& clText, bool bShowVersion, bool bTaggedBuild,
                               const QString& clReleaseVersion);
    // Null until shown.
    QLabel* pclGetLabel() const { return m_pclLabel; }
    const CCountdown* pclGetTimer() const { return m_pclTimer; }

    bool bAboutToShow(int iWidth, int iHeight) override;
    void vReturnedToQueue() override { vDeleteLabel(); }
    void vDetached() override { vDeleteLabel(); }
    bool bMayClose() override { return false; }
    bool bDeleteOnClose() override { return true; }
    bool bShowSplashBehind() override { return true; }

public slots:
    void vTimerTimedout() { vClose(); }

private:
    void vDeleteLabel();

    QString m_clText;
    float m_fTimeOut;
    QLabel* m_pclLabel = nullptr; // child while shown
    CCountdown* m_pclTimer;       // child
    bool m_bShowVersion;
};
