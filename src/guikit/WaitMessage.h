// "Please wait" over the screens during blocking work: a form with a title,
// a text and the hourglass. Built on the caller's stack, shown with priority
// 3 (painted before bShow returns) and removed by its destructor; the
// manager only releases it, never deletes it. The setters process events
// once, so a change is painted during the work.
#pragma once

#include "guikit/OverlayInterface.h"

#include <QPixmap>
#include <QString>

class CFormWidget;

class CWaitMessage : public COverlayInterface {
    Q_OBJECT

public:
    enum EWaitMessageSounds : int {
        NoSound = 0,
        FirstSound = 1,
        SecondSound = 2,
        ThirdSound = 3,
    };

    CWaitMessage(const QString& clTitle, const QString& clText, bool bSplashBehind = false,
                 EWaitMessageSounds eSound = NoSound);

    void vSetTitle(const QString& clTitle);
    void vSetText(const QString& clText);
    // The picture left of the text.
    void vSetPixmap(const QPixmap& clPixmap);
    void vSetSound(EWaitMessageSounds eSound) { m_eSound = eSound; }
    CFormWidget* pclGetFormWidget() const { return m_pclForm; }
    // False when the manager refused it; the work goes on without a message.
    bool bShow(int iPriority);

    bool bAboutToShow(int iWidth, int iHeight) override;
    void vReturnedToQueue() override {}
    void vDetached() override {}
    bool bMayClose() override { return false; }
    // It lives on its creator's stack: the manager must never delete it.
    bool bDeleteOnClose() override { return false; }
    bool bShowSplashBehind() override { return m_bSplashBehind; }

public slots:
    void vFormResized();

private:
    void vFitAndPaint();

    EWaitMessageSounds m_eSound;
    CFormWidget* m_pclForm; // child at (0, 0)
    bool m_bSplashBehind;
};
