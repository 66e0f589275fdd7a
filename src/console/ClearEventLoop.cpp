/*
 * Asks whether to clear the job data, inside an event loop of its own, and turns the way that loop
 * ended into go on or stop. bShowClearRequest blocks in exec() while the slots run; each slot that
 * settles the matter calls exit() with one of three codes. "No" ends the loop at once, while "yes"
 * clears the files and shows a notice whose answer ends it. m_iResult carries the code for main.
 */
#include "console/ClearEventLoop.h"

#include "console/OrvaneArgumentParser.h"

#include "devices/OrvanePower.h"
#include "guikit/PopupQuery.h"
#include "model/OrvaneDataController.h"
#include "notifiers/HupNotifier.h"
#include "notifiers/PowerNotifier.h"
#include "providers/BacklightArbitrator.h"
#include "providers/LightbarViewer.h"

#include <QCoreApplication>

#include <cassert>

namespace {

constexpr int I_OKAY_ID = 1;
constexpr int I_STAGE_DARK = 10;
constexpr int I_STAGE_END = 1;

} // namespace

bool CClearEventLoop::bWanted()
{
    return OrvaneArgumentParser::COrvaneArgumentParser::pclGetInstance()->m_bClearDataQuery &&
           OrvaneDataController::clDataController().bJobDataPresent();
}

CClearEventLoop::CClearEventLoop()
{
    const bool bOkay =
        connect(&PowerNotifier::clPowerNotifier(), &PowerNotifier::CPowerNotifier::PowerDown, this,
                &CClearEventLoop::vHandlePowerDown) &&
        connect(&HupNotifier::clHupNotifier(), &HupNotifier::CHupNotifier::HUP, this, &CClearEventLoop::vHandleHUP);
    assert(bOkay);
    (void)bOkay;
}

bool CClearEventLoop::bShowClearRequest()
{
    CPopupQuery* pclQuery =
        CPopupQuery::pclShowYesNo(tr("Would you like to clear the job data and begin a new job?"), I_RESPONSE_YES,
                                  I_RESPONSE_NO, CPopupQuery::NoSound, 0);
    const bool bOkay =
        static_cast<bool>(connect(pclQuery, &CPopupQuery::ResponseReceived, this, &CClearEventLoop::vClearRequestResponse));
    assert(bOkay);
    (void)bOkay;

    m_iResult = 0;
    // Blocks here until a slot, or other code, calls exit() on the application.
    m_iResult = QCoreApplication::exec();
    switch (m_iResult) {
    case I_SETTLED:
        m_iResult = 0;
        return true;
    case I_POWER_DOWN:
        // A power-down is a regular end, so main is to return 0.
        m_iResult = 0;
        Orvane::vPowerOff();
        return false;
    case I_HANG_UP:
        m_iResult = 0;
        return false;
    // m_iResult keeps the foreign code, so that iGetExitCode can hand it on.
    default:
        return false;
    }
}

bool CClearEventLoop::bClearJobData()
{
    OrvaneDataController::COrvaneDataController& rcl = OrvaneDataController::clDataController();
    // "&", not "&&": every step runs.
    bool bAll = rcl.bDeleteAppliedFile();
    // Follows the deletion, so that the new file is not the one deleted.
    bAll &= rcl.bCreateNewAppliedFile();
    bAll &= rcl.bDeleteBoundariesFile();
    bAll &= rcl.bDeleteGuidePolygonsFile();
    bAll &= rcl.bDeleteGuideCirclesFile();
    bAll &= rcl.bDeleteGuidelinesFile();
    bAll &= rcl.bDeleteQuadtreeFile();
    return bAll;
}

void CClearEventLoop::vClearRequestResponse(CPopupQuery*, int Response)
{
    if (Response == I_RESPONSE_NO) {
        QCoreApplication::exit(I_SETTLED);
        return;
    }
    assert(Response == I_RESPONSE_YES);
    const QString clNotice = bClearJobData() ? tr("All job data cleared.") : tr("Failed to clear all job data.");
    // The loop goes on running for this second popup; exit() is left to vNoticeResponse.
    CPopupQuery* pclNotice = CPopupQuery::pclShowOkay(clNotice, I_OKAY_ID, CPopupQuery::NoSound, 0);
    const bool bOkay =
        static_cast<bool>(connect(pclNotice, &CPopupQuery::ResponseReceived, this, &CClearEventLoop::vNoticeResponse));
    assert(bOkay);
    (void)bOkay;
}

void CClearEventLoop::vNoticeResponse(CPopupQuery*, int)
{
    // A failed clearing ends here too: the notice has told the user, and start-up goes on.
    QCoreApplication::exit(I_SETTLED);
}

void CClearEventLoop::vHandlePowerDown(int iStage)
{
    // Other stages do nothing, and the loop stays open between stage 10 and stage 1.
    if (iStage == I_STAGE_DARK) {
        BacklightArbitrator::clBacklightArbitrator().vSetBrightness(0);
        LightbarViewer::clLightbarViewer().vAllLedsOff(false);
    } else if (iStage == I_STAGE_END) {
        QCoreApplication::exit(I_POWER_DOWN);
    }
}

void CClearEventLoop::vHandleHUP()
{
    QCoreApplication::exit(I_HANG_UP);
}
