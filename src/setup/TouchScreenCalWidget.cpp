/*
 * Offers the touch screen calibration and repeats it until the operator confirms the result. The
 * start button opens a Yes/No query; Yes runs the calibration dialog, and an Ok query with a time
 * limit follows. The queries answer through signals, so control returns to the event loop between
 * the steps, and an answer other than Ok leads back into vStartCalibration.
 */
#include "setup/TouchScreenCalWidget.h"

#include "console/TouchScreenCalibration.h"
#include "guikit/DetailDisplayWidget.h"
#include "guikit/GuiHelpers.h"
#include "guikit/OrvanePushButton.h"
#include "guikit/PopupQuery.h"
#include "setup/StepMachine.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cassert>

namespace {

// Size kinds: the titled icon, the start button.
constexpr int I_TITLE_ICON = 17;
constexpr int I_START_ICON = 24;

} // namespace

CTouchScreenCalWidget::CTouchScreenCalWidget(QWidget* pclParent) : QWidget(pclParent)
{
    // Comes first because vCreateControlsLayout places the detail widget in its row.
    vCreateDetailDisplayWidget();
    vCreateControlsLayout();
    QVBoxLayout* pclLayout = new QVBoxLayout(this);
    // The row was created without a parent and becomes owned by the page's layout here. The
    // stretches 4 and 2 give it about two thirds of the height.
    pclLayout->addLayout(m_pclControlsLayout, 4);
    pclLayout->addStretch(2);
    vRetranslate();
}

CTouchScreenCalWidget::~CTouchScreenCalWidget() = default;

void CTouchScreenCalWidget::vCreateDetailDisplayWidget()
{
    m_pclDetailWidget = new CDetailDisplayWidget(0, this);
    const QSize clSize = GuiHelpers::clGetScaledSize(I_TITLE_ICON);
    m_pclDetailWidget->pclGetButton()->setIconSize(clSize);
    m_pclDetailWidget->pclGetButton()->setIcon(WizardSteps::clGetIcon(":/images/display_calibrate.svg", I_TITLE_ICON));
    m_pclDetailWidget->vSetLabelHidden(1, true);
    // ButtonReleased is overloaded; qOverload<> picks the form without arguments. The signal is
    // passed straight on as IconReleased, for the page's owner to handle.
    const bool bOkay = static_cast<bool>(connect(m_pclDetailWidget, qOverload<>(&CDetailDisplayWidget::ButtonReleased),
                                                 this, &CTouchScreenCalWidget::IconReleased));
    assert(bOkay);
    (void)bOkay;
}

void CTouchScreenCalWidget::vCreateControlsLayout()
{
    const QSize clSize = GuiHelpers::clGetScaledSize(I_START_ICON);
    m_pclStartButton = new COrvanePushButton(":/images/pan.svg", clSize, this);
    m_pclStartButton->setIconSize(clSize);
    m_pclStartButton->setFocusPolicy(Qt::NoFocus);
    m_pclControlsLayout = new QHBoxLayout();
    // Spare width is shared 5 : 5 : 2 around the two widgets; 120 spare pixels become 50, 50 and
    // 20.
    m_pclControlsLayout->addStretch(5);
    m_pclControlsLayout->addWidget(m_pclStartButton);
    m_pclControlsLayout->addStretch(5);
    m_pclControlsLayout->addWidget(m_pclDetailWidget, 0, Qt::AlignCenter);
    m_pclControlsLayout->addStretch(2);
    const bool bOkay = static_cast<bool>(
        connect(m_pclStartButton, &QAbstractButton::released, this, &CTouchScreenCalWidget::vStartClearTsFiles));
    assert(bOkay);
    (void)bOkay;
}

void CTouchScreenCalWidget::vRetranslate()
{
    m_pclDetailWidget->vSetText(0, tr("Touch Screen"));
}

void CTouchScreenCalWidget::changeEvent(QEvent* pclEvent)
{
    // Only the title needs renewing; the query texts are translated when each query is shown.
    if (pclEvent->type() == QEvent::LanguageChange)
        vRetranslate();
    QWidget::changeEvent(pclEvent);
}

void CTouchScreenCalWidget::vStartClearTsFiles()
{
    CPopupQuery* pclQuery = CPopupQuery::pclShowYesNo(tr("Begin touch screen calibration?"), I_YES, I_NO,
                                                      CPopupQuery::NoSound, 0);
    const bool bOkay = static_cast<bool>(
        connect(pclQuery, &CPopupQuery::ResponseReceived, this, &CTouchScreenCalWidget::vHandleYesNoResponse));
    assert(bOkay);
    (void)bOkay;
}

void CTouchScreenCalWidget::vHandleYesNoResponse(CPopupQuery* /*pclQuery*/, int iResponse)
{
    // I_YES has the same value as I_TIMED_OUT, and I_NO the same as I_OKAY, so each query must
    // stay connected to its own handler.
    if (iResponse == I_YES)
        vStartCalibration();
}

void CTouchScreenCalWidget::vStartCalibration()
{
    {
        // Its result does not matter: the confirmation below decides.
        CTouchScreenCalibration clDialog;
        // Blocks until the dialog ends. The enclosing block destroys the dialog before the query
        // is shown, so the two never exist together.
        clDialog.iExec();
    }
    // The 10 seconds in the text are written out by hand and must be changed together with
    // F_CONFIRM_SECONDS.
    CPopupQuery* pclQuery = CPopupQuery::pclShowOkay(
        tr("Press okay to complete calibration.\n\nThis message will timeout after 10 seconds if you are unable to "
           "close it and will restart the touch screen calibration process."),
        I_OKAY, CPopupQuery::NoSound, 0);
    pclQuery->vSetAutomaticResponse(F_CONFIRM_SECONDS, I_TIMED_OUT);
    const bool bOkay = static_cast<bool>(
        connect(pclQuery, &CPopupQuery::ResponseReceived, this, &CTouchScreenCalWidget::vHandleOkayResponse));
    assert(bOkay);
    (void)bOkay;
}

void CTouchScreenCalWidget::vHandleOkayResponse(CPopupQuery* /*pclQuery*/, int iResponse)
{
    // The timeout answers 0, which is not I_OKAY (1), and so starts another round. There is no
    // limit on the number of rounds.
    if (iResponse != I_OKAY)
        vStartCalibration();
}
