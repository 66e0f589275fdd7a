/*
 * Shows the bounded area and two area counters of the current job and lets the user clear them or
 * the whole job. Labels are refreshed from the model when the page is shown, when the unit changes
 * and on position updates while it is visible. A button checks whether clearing is possible and
 * opens a question that carries the pending action; all answers arrive in vQueryButtonClicked,
 * which runs the action on a Yes. The counters are also kept in the configuration: restored once
 * after start-up, then saved by a countdown, at power-down and after each clearing.
 */
#include "jobs/JobAreasGui.h"

#include "console/AreaUnits.h"
#include "jobs/QueryAction.h"

#include "core/TimeStuff.h"
#include "devices/DebugOutput.h"
#include "guikit/Countdown.h"
#include "guikit/GuiHelpers.h"
#include "guikit/OrvanePushButton.h"
#include "guikit/PopupQuery.h"
#include "model/OrvaneConfigData.h"
#include "model/OrvaneDataController.h"
#include "model/OrvaneModel.h"
#include "model/Signaller.h"
#include "notifiers/PowerNotifier.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QShowEvent>
#include <QTimer>

#include <cassert>
#include <cmath>
#include <ostream>

namespace JobAreasGui {

namespace {

// Size kind of the trash icons.
constexpr int I_SIZE_TRASH = 22;
// The power-down stage that stores the job.
constexpr int I_SAVE_STAGE = 5;

// Asked anew at each use, not kept. It can be null, so the callers check it first.
COrvaneModel* pclModel()
{
    return clSignaller().pclCurrentModel();
}

void vLog(const char* pcLine)
{
    DebugOutput::clConsoleStream() << pcLine << std::endl;
}

} // namespace

// The areas vPositionUpdate last saw while the page was visible, as the model gives them, before
// conversion and rounding.
double CJobAreasGui::s_dLastBounded = 0.0;
double CJobAreasGui::s_dLastArea1 = 0.0;
double CJobAreasGui::s_dLastArea2 = 0.0;

CJobAreasGui::CJobAreasGui(QWidget* pclParent)
    : QWidget(pclParent), m_bUseMetric(OrvaneConfigData::clCfg().bGetMetric())
{
    vCreateTextLayout();
    vCreateButtonLayout();
    auto* pclRow = new QHBoxLayout();
    pclRow->setContentsMargins(0, 0, 0, 0);
    pclRow->addStretch(2);
    pclRow->addLayout(m_pclTextColumn);
    pclRow->addStretch(1);
    pclRow->addLayout(m_pclButtonColumn);
    pclRow->addStretch(1);
    auto* pclPage = new QVBoxLayout(this);
    pclPage->setContentsMargins(0, 0, 0, 0);
    pclPage->addLayout(pclRow, 10);
    pclPage->addStretch(1);

    m_pclSaveCountdown = new CCountdown(this);
    m_pclSaveCountdown->vSetSingleShot(false);
    m_pclSaveCountdown->vSetInterval(I_SAVE_INTERVAL_MS);
    bool bOkay = static_cast<bool>(connect(&OrvaneConfigData::clCfg(), &COrvaneConfigDataValues::Metric, this,
                                           &CJobAreasGui::vSetUseMetric));
    bOkay = bOkay && static_cast<bool>(connect(&clSignaller(), &OrvaneSignaller::CSignaller::PositionCategory, this,
                                               &CJobAreasGui::vPositionUpdate));
    bOkay = bOkay && static_cast<bool>(
                         connect(m_pclSaveCountdown, &CCountdown::Expired, this, &CJobAreasGui::vSaveAreaCounters));
    bOkay = bOkay && static_cast<bool>(connect(&PowerNotifier::clPowerNotifier(), &PowerNotifier::CPowerNotifier::PowerDown,
                                               this, &CJobAreasGui::vHandlePowerDown));
    // The order must match the names in vCreateButtonLayout: index i joins a button to the action
    // it starts.
    void (CJobAreasGui::*apfStart[4])() = {&CJobAreasGui::vStartClearJob, &CJobAreasGui::vStartClearBoundary,
                                           &CJobAreasGui::vStartClearArea1Counter,
                                           &CJobAreasGui::vStartClearArea2Counter};
    for (int i = 0; i < 4; ++i)
        bOkay = bOkay && static_cast<bool>(connect(m_apclButtons[i], &QAbstractButton::released, this, apfStart[i]));
    assert(bOkay);
    (void)bOkay;
    m_pclSaveCountdown->vStart();
    // At the first turn of the event loop, when start-up has loaded the job.
    QTimer::singleShot(0, this, &CJobAreasGui::vRestoreAreaCounters);

    // This writes plain captions into the same labels as the area texts, so the three updates have
    // to follow it.
    vRetranslateUi();
    vUpdateBoundedText();
    vUpdateArea1Text();
    vUpdateArea2Text();
}

CJobAreasGui::~CJobAreasGui() = default;

void CJobAreasGui::vCreateTextLayout()
{
    m_pclTextColumn = new QVBoxLayout();
    m_pclTextColumn->setContentsMargins(0, 0, 0, 0);
    // Addresses of the member pointers, so that one loop can create each label and store it in its
    // member; the order here is the order from top to bottom.
    QLabel** appclLabels[4] = {&m_pclCaptionLabel, &m_pclBoundedLabel, &m_pclArea1Label, &m_pclArea2Label};
    const char* apcNames[4] = {"pclCaptionLabel", "pclBoundedLabel", "pclArea1Label", "pclArea2Label"};
    for (int i = 0; i < 4; ++i) {
        *appclLabels[i] = new QLabel(this);
        (*appclLabels[i])->setObjectName(QLatin1String(apcNames[i]));
        m_pclTextColumn->addWidget(*appclLabels[i], 0, Qt::AlignLeft);
    }
}

void CJobAreasGui::vCreateButtonLayout()
{
    const QSize clIcon = GuiHelpers::clGetScaledSize(I_SIZE_TRASH);
    m_pclButtonColumn = new QVBoxLayout();
    m_pclButtonColumn->setContentsMargins(0, 0, 0, 0);
    const char* apcNames[4] = {"pclClearJobButton", "pclClearBoundaryButton", "pclClearArea1Button",
                               "pclClearArea2Button"};
    for (int i = 0; i < 4; ++i) {
        m_apclButtons[i] = new COrvanePushButton(":/images/trash.svg", clIcon, this);
        m_apclButtons[i]->setIconSize(clIcon);
        m_apclButtons[i]->setFocusPolicy(Qt::NoFocus);
        m_apclButtons[i]->setObjectName(QLatin1String(apcNames[i]));
        m_pclButtonColumn->addWidget(m_apclButtons[i]);
    }
}

void CJobAreasGui::vRetranslateUi()
{
    m_pclCaptionLabel->setText(tr("Clear Current Job?"));
    m_pclBoundedLabel->setText(tr("Bounded:"));
    m_pclArea1Label->setText(tr("Area 1:"));
    m_pclArea2Label->setText(tr("Area 2:"));
}

void CJobAreasGui::changeEvent(QEvent* pclEvent)
{
    if (pclEvent->type() == QEvent::LanguageChange)
        vRetranslateUi();
    QWidget::changeEvent(pclEvent);
}

void CJobAreasGui::showEvent(QShowEvent* pclEvent)
{
    // Updates are ignored while the page is hidden, so the labels catch up here. Spontaneous
    // events come from the window system, not from a show() in the program, and need no refresh.
    if (!pclEvent->spontaneous()) {
        vUpdateBoundedText();
        vUpdateArea1Text();
        vUpdateArea2Text();
    }
    QWidget::showEvent(pclEvent);
}

// Converts the area, picks the decimals from the converted value and adds the unit. The format's
// %L1 uses the locale's separators. With metric units and two decimals, 12345 square metres reads
// 1.23 ha.
void CJobAreasGui::vUpdateText(QLabel* pclLabel, const QString& clFormat, double dSquareMetres)
{
    const double dValue = AreaUnits::dInUnits(dSquareMetres, m_bUseMetric);
    const int iDecimals = AreaUnits::iDecimals(dValue);
    const QString clText =
        clFormat.arg(std::fabs(dValue), 0, 'f', iDecimals, QLatin1Char(' ')) + (m_bUseMetric ? tr("ha") : tr("ac"));
    // Position updates may come often while the rounded text stays the same; an equal text is not
    // set again.
    if (pclLabel->text() != clText)
        pclLabel->setText(clText);
}

void CJobAreasGui::vUpdateBoundedText()
{
    const COrvaneModel* pcl = pclModel();
    // Without a model the label shows an area of 0.
    vUpdateText(m_pclBoundedLabel, tr("Bounded: %L1 "), pcl != nullptr ? pcl->dGetBoundaryArea() : 0.0);
}

void CJobAreasGui::vUpdateArea1Text()
{
    const COrvaneModel* pcl = pclModel();
    vUpdateText(m_pclArea1Label, tr("Area 1: %L1 "), pcl != nullptr ? pcl->dGetAreaCounter(0) : 0.0);
}

void CJobAreasGui::vUpdateArea2Text()
{
    const COrvaneModel* pcl = pclModel();
    vUpdateText(m_pclArea2Label, tr("Area 2: %L1 "), pcl != nullptr ? pcl->dGetAreaCounter(1) : 0.0);
}

void CJobAreasGui::vSetUseMetric(bool bUseMetric)
{
    // All three labels are rewritten here, because vPositionUpdate compares areas and would not
    // notice a change of unit alone.
    m_bUseMetric = bUseMetric;
    vUpdateBoundedText();
    vUpdateArea1Text();
    vUpdateArea2Text();
}

void CJobAreasGui::vPositionUpdate(CModel& rclModel)
{
    // The last values stay as they were while hidden, so a change in that time is still found at
    // the first update after showing.
    if (!isVisible())
        return;
    const double dBounded = rclModel.dGetBoundaryArea();
    // An exact comparison is enough: it only saves work when nothing moved, and vUpdateText drops
    // changes too small to alter the text.
    if (dBounded != s_dLastBounded) {
        s_dLastBounded = dBounded;
        vUpdateBoundedText();
    }
    const double dArea1 = rclModel.dGetAreaCounter(0);
    if (dArea1 != s_dLastArea1) {
        s_dLastArea1 = dArea1;
        vUpdateArea1Text();
    }
    const double dArea2 = rclModel.dGetAreaCounter(1);
    if (dArea2 != s_dLastArea2) {
        s_dLastArea2 = dArea2;
        vUpdateArea2Text();
    }
}

void CJobAreasGui::vSaveAreaCounters()
{
    const COrvaneModel* pcl = pclModel();
    // Without a model the stored counters are left alone, not overwritten with 0.
    if (pcl == nullptr)
        return;
    COrvaneConfigData& rclCfg = OrvaneConfigData::clCfg();
    // The configuration holds float, so about seven significant digits survive a restart.
    rclCfg.vSetAreaCounter1(static_cast<float>(pcl->dGetAreaCounter(0)));
    rclCfg.vSetAreaCounter2(static_cast<float>(pcl->dGetAreaCounter(1)));
}

void CJobAreasGui::vRestoreAreaCounters()
{
    COrvaneModel* pcl = pclModel();
    if (pcl == nullptr)
        return;
    const COrvaneConfigData& rclCfg = OrvaneConfigData::clCfg();
    const double dApplied = pcl->dGetAppliedArea();
    // The offset is what must be added to the applied area to get the stored counter: stored 5000
    // and applied 12000 give -7000. The applied area must therefore be loaded before this runs.
    pcl->vSetAreaCounterOffset(0, static_cast<double>(rclCfg.fGetAreaCounter1()) - dApplied);
    pcl->vSetAreaCounterOffset(1, static_cast<double>(rclCfg.fGetAreaCounter2()) - dApplied);
}

void CJobAreasGui::vHandlePowerDown(int iStage)
{
    // The signal comes with a stage number; only the one that stores the job saves the counters,
    // and the time taken is logged.
    if (iStage != I_SAVE_STAGE)
        return;
    const TimeStuff::CStopWatch clWatch;
    vSaveAreaCounters();
    DebugOutput::clConsoleStream() << "$PVLT,Area counter save: " << clWatch.dElapsed() << " seconds" << std::endl;
}

void CJobAreasGui::vConnectQuery(CPopupQuery* pclQuery)
{
    const bool bOkay = static_cast<bool>(
        connect(pclQuery, &CPopupQuery::ResponseReceived, this, &CJobAreasGui::vQueryButtonClicked));
    assert(bOkay);
    (void)bOkay;
}

void CJobAreasGui::vShowNotifyErrorControl(const QString& clText)
{
    // Used for success notices as well as errors. The answer reaches the same slot as the
    // questions, but no action is set on this query.
    vConnectQuery(CPopupQuery::pclShowOkay(clText, I_OK, CPopupQuery::NoSound, 0));
}

void CJobAreasGui::vShowConfirmActionControl(const QString& clText, EPendingAction eAction)
{
    CPopupQuery* pclQuery = CPopupQuery::pclShowYesNo(clText, I_YES, I_NO, CPopupQuery::NoSound, 0);
    // The action travels with its query, not in a member of the page, so a second open question
    // cannot change what the first one does. It is set before the slot is connected, so an answer
    // finds it.
    QueryAction::vSetAction(pclQuery, eAction);
    vConnectQuery(pclQuery);
}

bool CJobAreasGui::bMarking(const CModel& rclModel) const
{
    return rclModel.bCollectingAnyGuideline() || rclModel.bBoundaryCollectionActive();
}

void CJobAreasGui::vStartClearJob()
{
    const COrvaneModel* pcl = pclModel();
    // A missing model is refused with the same text as marking in progress.
    if (pcl == nullptr || bMarking(*pcl))
        vShowNotifyErrorControl(tr("Error - cannot clear job while marking a guideline or boundary."));
    else
        vShowConfirmActionControl(tr("Okay to erase all job data?"), ClearJobAction);
}

void CJobAreasGui::vStartClearBoundary()
{
    const COrvaneModel* pcl = pclModel();
    // A missing boundary is reported first, so the marking check only matters when one exists.
    if (pcl == nullptr || !pcl->bHaveBoundary())
        vShowNotifyErrorControl(tr("No boundary exists."));
    else if (pcl->bBoundaryCollectionActive())
        vShowNotifyErrorControl(tr("Error - cannot clear boundary while marking a boundary."));
    else
        vShowConfirmActionControl(tr("Okay to erase boundary?"), ClearBoundaryAction);
}

void CJobAreasGui::vStartClearArea1Counter()
{
    // Asked without a check of the model, which vClearArea1Counter makes itself after a Yes.
    vShowConfirmActionControl(tr("Okay to clear area counter 1?"), ClearArea1Action);
}

void CJobAreasGui::vStartClearArea2Counter()
{
    vShowConfirmActionControl(tr("Okay to clear area counter 2?"), ClearArea2Action);
}

void CJobAreasGui::vQueryButtonClicked(CPopupQuery* pclSender, int iResponse)
{
    // Taken before the response is looked at, so a No uses up the action as well.
    const auto eAction = static_cast<EPendingAction>(QueryAction::iTakeAction(pclSender));
    if (iResponse != I_YES)
        return;
    switch (eAction) {
    case ClearJobAction:
        vClearJob();
        break;
    case ClearBoundaryAction:
        vClearBoundary();
        break;
    case ClearArea1Action:
        vClearArea1Counter();
        break;
    case ClearArea2Action:
        vClearArea2Counter();
        break;
    case NoAction:
        vLog("$PVLT,DBG,Areas page: a Yes without a pending action changes nothing");
        break;
    }
}

void CJobAreasGui::vClearJob()
{
    vLog("$PVLT,DBG,User chose to clear out all job data");
    COrvaneModel* pcl = pclModel();
    // Tested again although vStartClearJob did so: marking may have begun, or the model gone,
    // while the question was open.
    if (pcl == nullptr || bMarking(*pcl)) {
        vShowNotifyErrorControl(tr("Failed - cannot clear job while marking a guideline or boundary."));
        return;
    }
    OrvaneDataController::COrvaneDataController& rclController = OrvaneDataController::clDataController();
    rclController.vRewriteAppliedData();
    pcl->vClearBoundaryData();
    pcl->vClearNecklaceData();
    pcl->vClearGuideCircleData();
    pcl->vClearGuidelineData();
    // Every step runs; any that failed makes the notice say so.
    bool bOkay = rclController.bDeleteBoundariesFile();
    // The call stands to the left of &&, which would skip it on the right once bOkay is false.
    bOkay = rclController.bDeleteGuidePolygonsFile() && bOkay;
    bOkay = rclController.bDeleteGuideCirclesFile() && bOkay;
    bOkay = rclController.bDeleteGuidelinesFile() && bOkay;
    bOkay = rclController.bDeleteAppliedFile() && bOkay;
    // The order matters: with the old file deleted, the save writes a new one and the load reads
    // that back. A delete after the save would remove the new file.
    bOkay = rclController.bSaveAppliedData() && bOkay;
    bOkay = rclController.bLoadAppliedData() && bOkay;
    bOkay = rclController.bDeleteQuadtreeFile() && bOkay;
    // Stores the counters as they stand after the reload, without waiting for the next timed save.
    vSaveAreaCounters();
    vShowNotifyErrorControl(bOkay ? tr("All job data cleared.") : tr("Failed to clear all job data."));
}

void CJobAreasGui::vClearBoundary()
{
    vLog("$PVLT,DBG,User chose to clear boundary");
    COrvaneModel* pcl = pclModel();
    // Tested again, as marking may have begun while the question was open. Marking a guideline
    // does not block this one, unlike vClearJob.
    if (pcl == nullptr || pcl->bBoundaryCollectionActive()) {
        vShowNotifyErrorControl(tr("Failed - cannot clear boundary while marking a boundary."));
        return;
    }
    pcl->vClearBoundaryData();
    OrvaneDataController::clDataController().bDeleteBoundariesFile();
    vShowNotifyErrorControl(tr("Boundary cleared."));
}

void CJobAreasGui::vClearArea1Counter()
{
    vLog("$PVLT,DBG,User chose to clear area counter 1");
    if (COrvaneModel* pcl = pclModel())
        pcl->vResetAreaCounter(0);
    // Rewritten at once, so the label does not wait for the next position update.
    vUpdateArea1Text();
    // Saved right away: after a restart before the next timed save, vRestoreAreaCounters would
    // bring the old count back.
    vSaveAreaCounters();
}

void CJobAreasGui::vClearArea2Counter()
{
    vLog("$PVLT,DBG,User chose to clear area counter 2");
    if (COrvaneModel* pcl = pclModel())
        pcl->vResetAreaCounter(1);
    // The second counter has index 1 in the model and the number 2 on the page; the save below
    // stores both counters.
    vUpdateArea2Text();
    vSaveAreaCounters();
}

} // namespace JobAreasGui
