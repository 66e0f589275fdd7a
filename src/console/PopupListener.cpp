/*
 * Turns two signaller signals into popups with a tone. The constructor builds both popups once,
 * hidden and silent, and connects the slots; each report then rewrites the texts of its popup,
 * restarts its time, shows it and plays the tone itself. Disengage reports go through a switch on
 * the kind, which shows a popup, closes it or writes a console line. A popup that has been
 * destroyed elsewhere leaves its guarded pointer null, and reports for it then pass without popup
 * or tone.
 */
#include "console/PopupListener.h"

#include "devices/DebugOutput.h"
#include "guikit/GuiHelpers.h"
#include "guikit/ImageCache.h"
#include "guikit/OverlayManager.h"
#include "guikit/PopupMessage.h"
#include "guikit/PopupSounds.h"
#include "model/Signaller.h"

#include <cassert>
#include <cstdint>
#include <iomanip>
#include <ios>

namespace {

// Priority the overlay manager refuses: the popups are built without showing.
const int I_NOT_SHOWN = -1000;

// The GPS quality the last popup reported, for the whole process.
int s_iPreviousQuality = 0;

// The 16-bit base matches the word the switch works on. I_KIND_REFUSED has no case of its own, as
// it shares the default with the unlisted kinds.
enum EDisengageKind : uint16_t {
    I_KIND_NONE = 0,
    I_KIND_CLEARED = 1,
    I_KIND_FOOT_SWITCH = 2,
    I_KIND_DISENGAGED = 3,
    I_KIND_REFUSED = 4,
    I_KIND_SILENT = 5, // the module's record without a message
};

} // namespace

// Set by vInitialize alone; the destructor clears it, after which vInitialize may be called again.
CPopupListener* CPopupListener::s_pclInstance = nullptr;

void CPopupListener::vInitialize(QObject* pclParent)
{
    assert(s_pclInstance == nullptr);
    s_pclInstance = new CPopupListener(pclParent);
}

CPopupListener::CPopupListener(QObject* pclParent) : QObject(pclParent)
{
    using OrvaneSignaller::CSignaller;
    bool bOkay = static_cast<bool>(connect(&clSignaller(), &CSignaller::AutoSteerDisengageInfoChanged, this,
                                           &CPopupListener::AutoSteerDisengageInfoChanged));
    // The connect stands before bOkay so that it runs even when the first one failed; the other
    // way round the && would skip it.
    bOkay = connect(&clSignaller(), &CSignaller::GpsQuality, this, &CPopupListener::GpsQuality) && bOkay;
    assert(bOkay);
    (void)bOkay;
    m_pclDisengagePopup = CPopupMessage::pclShowWarning(QString(), QString(), 2.5f, 1.0f, 8.0f, I_NOT_SHOWN);
    m_pclGpsPopup = CPopupMessage::pclShowInformation(QString(), QString(), 3.0f, 1.0f, 0.0f, I_NOT_SHOWN);
    for (CPopupMessage* pcl : {m_pclDisengagePopup.data(), m_pclGpsPopup.data()}) {
        // Both popups are reused for later reports, so closing one must not destroy it.
        pcl->vSetDeleteOnClose(false);
        // The slots play the tone, so a report that arrives while its popup is already up is heard
        // as well.
        pcl->vSetSound(CPopupMessage::NoSound);
    }
}

CPopupListener::~CPopupListener()
{
    // A popup already destroyed with its parent reads as null here, and deleting null does
    // nothing.
    delete m_pclDisengagePopup.data();
    delete m_pclGpsPopup.data();
    if (s_pclInstance == this)
        s_pclInstance = nullptr;
}

void CPopupListener::AutoSteerDisengageInfoChanged(SkardenProtocol::SDisengageInfo info)
{
    // The kind is the module's 16-bit word: a high one counts as above 5.
    const uint16_t usKind = static_cast<uint16_t>(info.sKind);
    // A signed kind of -1 arrives as 65535 and so takes the default, not a case below it.
    switch (usKind) {
    case I_KIND_NONE:
    case I_KIND_CLEARED:
        if (m_pclDisengagePopup)
            COverlayManager::pclGetInstance()->vCloseOverlay(m_pclDisengagePopup);
        return;
    case I_KIND_FOOT_SWITCH:
        vShowReport(tr("Row Keeper Disengage"), tr("Foot switch activated disengage."));
        return;
    case I_KIND_DISENGAGED:
        vShowReport(tr("Row Keeper Disengage"), clCauseText(info.ulCause, false));
        return;
    case I_KIND_SILENT:
        // Base and fill character stay set on a stream, so both are put back after the number. A
        // cause of 0x10 is written as 0x00000010.
        DebugOutput::clConsoleStream() << "$PVLT,DBG,Row Keeper report kind 5, cause 0x" << std::hex
                                       << std::setw(8) << std::setfill('0') << info.ulCause << std::dec
                                       << std::setfill(' ') << ", no popup" << std::endl;
        return;
    default: // 4 and every kind above 5
        vShowReport(tr("Row Keeper Engage Attempt Failed"), clCauseText(info.ulCause, true));
        return;
    }
}

void CPopupListener::GpsQuality(int iQuality)
{
    // The old name must be taken before the stored quality is overwritten. With 1 stored, a report
    // of 4 reads "GPS to RTK"; the first report of the process counts from 0, "No GPS".
    const QString clOld = clQualityName(s_iPreviousQuality);
    const QString clNew = clQualityName(iQuality);
    // Stored even when the popup is gone, so the record of the last quality does not depend on it.
    s_iPreviousQuality = iQuality;
    if (!m_pclGpsPopup)
        return;
    m_pclGpsPopup->vSetTitle(tr("GPS quality changed"));
    m_pclGpsPopup->vSetText(clOld + tr(" to ") + clNew);
    // Red is for 0 and yellow for 1; any other value, unknown ones included, gets the green
    // picture.
    const char* pcPicture = iQuality == 0   ? ":/images/status_gps_red.svg"
                            : iQuality == 1 ? ":/images/status_gps_yellow.svg"
                                            : ":/images/status_gps_green.svg";
    m_pclGpsPopup->vSetPixmap(ImageCache::clGetPixmap(pcPicture, GuiHelpers::clGetScaledSize(3)));
    m_pclGpsPopup->vRestartTimer();
    m_pclGpsPopup->bShow(0);
    bPlayPopupSound(CPopupMessage::InformationSound);
}

void CPopupListener::vShowReport(const QString& clTitle, const QString& clText)
{
    if (!m_pclDisengagePopup)
        return;
    m_pclDisengagePopup->vSetTitle(clTitle);
    m_pclDisengagePopup->vSetText(clText);
    m_pclDisengagePopup->vRestartTimer();
    m_pclDisengagePopup->bShow(0);
    bPlayPopupSound(CPopupMessage::WarningSound);
}

// The tests run from the lowest bit up and the first hit returns, so one cause is told even when
// several are set: 0x0A holds 0x02 and 0x08 and gives the minimum speed text. bRefused picks
// between the wording for a prevented engage and that for a disengage.
QString CPopupListener::clCauseText(uint32_t ulCause, bool bRefused)
{
    // Bit 0x40 and the bits above it have no text: the title alone tells it.
    if (ulCause & 0x01u)
        return bRefused ? tr("Maximum speed exceeded prevented engage attempt.")
                        : tr("Maximum speed exceeded activated disengage.");
    if (ulCause & 0x02u)
        return bRefused ? tr("Below minimum speed prevented engage attempt.")
                        : tr("Below minimum speed activated disengage.");
    if (ulCause & 0x04u)
        return bRefused ? tr("Seat switch open prevented engage attempt.") : tr("Seat switch activated disengage.");
    if (ulCause & 0x08u)
        return bRefused ? tr("Steering wheel turning prevented engage attempt.")
                        : tr("Steering wheel activated disengage.");
    if (ulCause & 0x10u)
        return bRefused ? tr("Reverse prevented engage attempt.") : tr("Reverse activated disengage.");
    // This text fits both cases, so bRefused plays no part.
    if (ulCause & 0x20u)
        return tr("Rowkeeper not receiving valid navigation information.");
    return QString();
}

// The names are translated in the context QObject, not CPopupListener, and a translation must be
// filed there to be found. A number without a name is shown as digits, 9 as "9".
QString CPopupListener::clQualityName(int iQuality)
{
    switch (iQuality) {
    case 0: return QObject::tr("No GPS");
    case 1: return QObject::tr("GPS");
    case 2: return QObject::tr("DGPS");
    case 3: return QObject::tr("PPS");
    case 4: return QObject::tr("RTK");
    case 5: return QObject::tr("Float RTK");
    case 6: return QObject::tr("DR");
    default: return QStringLiteral("%1").arg(iQuality);
    }
}
