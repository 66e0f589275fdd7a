// A question over the screens: a form with an optional title, text and
// picture above a grid of answer buttons. A released button answers with its
// id, an armed automatic response answers by itself after a time; the answer
// comes once through ResponseReceived and the query then closes. Taps beside
// it are ignored and the manager cannot close it while it is shown.
#pragma once

#include "guikit/OverlayInterface.h"

#include <QIcon>
#include <QPixmap>
#include <QString>

class CCountdown;
class CFormWidget;

class CPopupQuery : public COverlayInterface {
    Q_OBJECT

public:
    enum EPopupQuerySounds : int {
        NoSound = 0,
        WarningSound = 1,
        ErrorSound = 2,
        InformationSound = 3,
    };

    // No buttons yet.
    CPopupQuery(const QString& clTitle, const QString& clText, const QPixmap& clPixmap, EPopupQuerySounds eSound);

    void vSetButtonCount(int iRows, int iColumns);
    void vSetButtonCount(int iCount);
    // An index outside the buttons stops the program.
    void vSetButtonText(int iIndex, const QString& clText);
    void vSetButtonIcon(int iIndex, const QIcon& clIcon);
    void vSetButtonId(int iIndex, int iId);
    // Seconds below 0 disarm; otherwise (re)arms, counting from now when
    // shown, else from the next showing. The response is stored either way.
    void vSetAutomaticResponse(float fSeconds, int iResponse);
    void vSetSound(EPopupQuerySounds eSound) { m_eSound = eSound; }
    void vSetDeleteOnClose(bool bDelete) { m_bDeleteOnClose = bDelete; }
    // -1 before the answer.
    int iGetResponse() const { return m_iResponse; }
    int iGetAutomaticResponse() const { return m_iAutomaticResponse; }
    // Null while no automatic response is armed.
    const CCountdown* pclGetAutomaticTimer() const { return m_pclTimer; }
    CFormWidget* pclGetFormWidget() const { return m_pclForm; }
    bool bShow(int iPriority);

    bool bAboutToShow(int iWidth, int iHeight) override;
    void vReturnedToQueue() override {}
    void vDetached() override {}
    bool bMayClose() override { return false; }
    bool bDeleteOnClose() override { return m_bDeleteOnClose; }

    // A null icon shows tr("Ok"), tr("Yes") or tr("No") instead.
    static CPopupQuery* pclShowOkay(const QIcon& clIcon, const QString& clTitle, const QString& clText,
                                    const QPixmap& clPixmap, int iId, EPopupQuerySounds eSound, int iPriority);
    static CPopupQuery* pclShowOkay(const QIcon& clIcon, const QString& clTitle, const QString& clText, int iId,
                                    EPopupQuerySounds eSound, int iPriority);
    static CPopupQuery* pclShowOkay(const QIcon& clIcon, const QString& clText, int iId, EPopupQuerySounds eSound,
                                    int iPriority);
    static CPopupQuery* pclShowOkay(const QString& clTitle, const QString& clText, const QPixmap& clPixmap, int iId,
                                    EPopupQuerySounds eSound, int iPriority);
    static CPopupQuery* pclShowOkay(const QString& clTitle, const QString& clText, int iId, EPopupQuerySounds eSound,
                                    int iPriority);
    static CPopupQuery* pclShowOkay(const QString& clText, int iId, EPopupQuerySounds eSound, int iPriority);
    // Index 0 answers iYesId, index 1 iNoId.
    static CPopupQuery* pclShowYesNo(const QIcon& clYesIcon, const QIcon& clNoIcon, const QString& clTitle,
                                     const QString& clText, const QPixmap& clPixmap, int iYesId, int iNoId,
                                     EPopupQuerySounds eSound, int iPriority);
    static CPopupQuery* pclShowYesNo(const QIcon& clYesIcon, const QIcon& clNoIcon, const QString& clTitle,
                                     const QString& clText, int iYesId, int iNoId, EPopupQuerySounds eSound,
                                     int iPriority);
    static CPopupQuery* pclShowYesNo(const QIcon& clYesIcon, const QIcon& clNoIcon, const QString& clText,
                                     int iYesId, int iNoId, EPopupQuerySounds eSound, int iPriority);
    static CPopupQuery* pclShowYesNo(const QString& clTitle, const QString& clText, const QPixmap& clPixmap,
                                     int iYesId, int iNoId, EPopupQuerySounds eSound, int iPriority);
    static CPopupQuery* pclShowYesNo(const QString& clTitle, const QString& clText, int iYesId, int iNoId,
                                     EPopupQuerySounds eSound, int iPriority);
    static CPopupQuery* pclShowYesNo(const QString& clText, int iYesId, int iNoId, EPopupQuerySounds eSound,
                                     int iPriority);

signals:
    // Receivers may read the query; they must not delete it.
    void ResponseReceived(CPopupQuery* sender, int response);

public slots:
    void vButtonReleased(CFormWidget* pclSender, int iId);
    void vFormResized();
    void vTimerTicked();

private:
    void vAnswer(int iResponse);
    void vDropTimer();

    EPopupQuerySounds m_eSound;
    CFormWidget* m_pclForm; // child at (0, 0)
    bool m_bDeleteOnClose = true;
    int m_iResponse = -1;
    int m_iAutomaticResponse = -1;
    CCountdown* m_pclTimer = nullptr; // child while armed
};
