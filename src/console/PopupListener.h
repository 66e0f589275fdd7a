// CPopupListener: the popups the console raises on its own, over whatever
// screen is showing: the steering module's disengage and engage-refused
// reports, and every change of the GPS fix quality. It keeps one reusable
// popup for each; a report that comes while its popup is up or queued
// changes that popup's texts and restarts its time.
//
// One instance for the process, made by vInitialize when the views are
// ready and owned by the given parent. Event-loop thread only.
#pragma once

#include "guikit/PopupMessage.h"
#include "modules/SkardenRecords.h"

#include <QObject>
#include <QPointer>

class CPopupListener : public QObject {
    Q_OBJECT

public:
    // A second call while the instance lives stops the program.
    static void vInitialize(QObject* pclParent);

    explicit CPopupListener(QObject* pclParent);
    ~CPopupListener() override;
    CPopupListener(const CPopupListener&) = delete;
    CPopupListener& operator=(const CPopupListener&) = delete;

    CPopupMessage* pclGetDisengagePopup() const { return m_pclDisengagePopup; }
    CPopupMessage* pclGetGpsPopup() const { return m_pclGpsPopup; }

public slots:
    void AutoSteerDisengageInfoChanged(SkardenProtocol::SDisengageInfo info);
    void GpsQuality(int iQuality);

private:
    // Title and text on the disengage popup, shown with the warning tone.
    void vShowReport(const QString& clTitle, const QString& clText);
    // The text of the lowest known cause bit; empty for none.
    static QString clCauseText(uint32_t ulCause, bool bRefused);
    static QString clQualityName(int iQuality);

    static CPopupListener* s_pclInstance;

    // Owned; guarded, since a shown popup is a child of the overlay manager's back plane.
    QPointer<CPopupMessage> m_pclDisengagePopup;
    QPointer<CPopupMessage> m_pclGpsPopup;
};
