/*
 * Shows eight camera buttons and keeps their enabled state, visibility and colour in step with the
 * video selector's reports. Reports of the input count and of the detected cameras both end in
 * vEnableDetected, which compares them with the last known values and touches the buttons only on
 * a change. Reports of the active inputs take a separate path that only restyles. A chosen button
 * passes through vButtonPressed and leaves as a signal; no camera is switched here.
 */
#include "console/CameraSwitcher.h"

#include "console/CameraMenu.h"
#include "console/MenuButtonStyle.h"

#include "guikit/ButtonMatrixWidget.h"
#include "guikit/GuiHelpers.h"
#include "guikit/OrvanePushButton.h"
#include "providers/CameraSelector.h"

#include <algorithm>
#include <cassert>

namespace {

constexpr int I_CAMERA_ICON = 11; // widget size kind
constexpr int I_COLUMNS = 4;
constexpr int I_FOUR_INPUTS = 4;

const char* const APC_ICONS[CCameraSwitcher::I_MAX_BUTTONS] = {
    ":/images/camera_a.svg", ":/images/camera_b.svg", ":/images/camera_c.svg", ":/images/camera_d.svg",
    ":/images/camera_e.svg", ":/images/camera_f.svg", ":/images/camera_g.svg", ":/images/camera_h.svg"};

// Camera 1 is bit 0, so mask 5 (binary 101) means cameras 1 and 3. The camera number must be at
// least 1, or the shift count is negative.
bool bHasCamera(unsigned uiMask, int iCamera) { return (uiMask & (1u << (iCamera - 1))) != 0; }

} // namespace

CCameraSwitcher::CCameraSwitcher(QWidget* pclParent) : QWidget(pclParent)
{
    // The matrix has to exist before it can be laid out, and the buttons before a selector signal
    // can reach them.
    vCreateMatrixMenu();
    CameraMenu::vLayOutMatrix(this, m_pclMatrix);
    using CameraSelector::CCameraSelector;
    CCameraSelector* pclSelector = CCameraSelector::pclGetInstance();
    const bool bOkay =
        connect(pclSelector, &CCameraSelector::MaxInputsRxd, this, &CCameraSwitcher::vHandleMaxInputsRxd) &&
        connect(pclSelector, &CCameraSelector::ActiveInputsRxd, this, &CCameraSwitcher::vHandleActiveInputsRxd) &&
        connect(pclSelector, &CCameraSelector::CamerasDetectedRxd, this, &CCameraSwitcher::vHandleCamerasDetectedRxd);
    assert(bOkay);
    (void)bOkay;
}

CCameraSwitcher::~CCameraSwitcher() = default;

void CCameraSwitcher::vCreateMatrixMenu()
{
    const QSize clIcon = GuiHelpers::clGetScaledSize(I_CAMERA_ICON);
    for (int i = 0; i < I_MAX_BUTTONS; ++i) {
        // The button id is the camera number, so the id the matrix reports can be emitted
        // unchanged.
        m_apclButtons[i] = new COrvanePushButton(i + 1, APC_ICONS[i], clIcon, this);
        m_apclButtons[i]->setEnabled(false);
        m_clButtons.enqueue(m_apclButtons[i]);
    }
    m_pclMatrix = new CButtonMatrixWidget(&m_clButtons, I_COLUMNS, this);
    const bool bOkay =
        connect(m_pclMatrix, &CButtonMatrixWidget::ButtonReleased, this, &CCameraSwitcher::vButtonPressed) &&
        connect(m_pclMatrix, &CButtonMatrixWidget::CancelReleased, this, &CCameraSwitcher::CancelPressed);
    assert(bOkay);
    (void)bOkay;
}

COrvanePushButton* CCameraSwitcher::pclGetButton(int iCamera) const
{
    return iCamera >= 1 && iCamera <= I_MAX_BUTTONS ? m_apclButtons[iCamera - 1] : nullptr;
}

void CCameraSwitcher::resizeEvent(QResizeEvent*)
{
    CameraMenu::vFitMatrix(m_pclMatrix);
}

void CCameraSwitcher::vButtonPressed(int iId)
{
    emit ChangeActiveCamera(iId);
}

void CCameraSwitcher::vEnableDetected(VideoSelectorProtocol::UICamerasDetectedMask uiDetected)
{
    // The count is read from the selector, not passed in, so both callers work with the same
    // source.
    const int iCount = CameraSelector::CCameraSelector::pclGetInstance()->m_clSelector.iGetMaxInputs();
    // The known flags make the first report count as a change even when it equals the starting
    // value 0.
    const bool bCountChanged = !m_bCountKnown || iCount != m_iCount;
    m_bCountKnown = true;
    m_iCount = iCount;
    if (!m_bDetectedKnown || uiDetected != m_uiDetected) {
        m_bDetectedKnown = true;
        m_uiDetected = uiDetected;
    } else if (!bCountChanged) {
        // Mask and count are both as before. With the same mask but a count gone from 4 to 8, the
        // loop still runs, because buttons 5 to 8 were left out the last time.
        return;
    }
    // A count of 0 (or less) enables nothing; above 8 the eight buttons.
    // Buttons above the count keep their state.
    for (int iCamera = 1; iCamera <= std::min(iCount, I_MAX_BUTTONS); ++iCamera)
        m_apclButtons[iCamera - 1]->setEnabled(bHasCamera(uiDetected, iCamera));
}

void CCameraSwitcher::vHandleMaxInputsRxd(int iMaxInputs)
{
    // m_iMaxInputs starts at 8, so a first report of four inputs hides buttons 5 to 8 as well. No
    // code here shows them again.
    if (m_iMaxInputs == I_MAX_BUTTONS && iMaxInputs == I_FOUR_INPUTS)
        for (int iCamera = I_FOUR_INPUTS + 1; iCamera <= I_MAX_BUTTONS; ++iCamera)
            m_apclButtons[iCamera - 1]->hide();
    m_iMaxInputs = iMaxInputs;
    // The count decides how many buttons are updated, so the selector's present mask is applied
    // again under the new count.
    vEnableDetected(CameraSelector::CCameraSelector::pclGetInstance()->m_clSelector.uiGetCamerasDetected());
}

void CCameraSwitcher::vHandleActiveInputsRxd(VideoSelectorProtocol::UIActiveInputsMask uiActiveInputs)
{
    // Setting a style sheet makes Qt work out the widget's style again, so a repeated mask is
    // dropped.
    if (m_bActiveKnown && uiActiveInputs == m_uiActive)
        return;
    m_bActiveKnown = true;
    m_uiActive = uiActiveInputs;
    ++m_iRestyles;
    // Every button goes back to plain first, which unmarks the cameras that are no longer active;
    // then the active ones are marked.
    const QString clNormal = MenuButtonStyle::clPlain();
    for (COrvanePushButton* pcl : m_apclButtons)
        pcl->setStyleSheet(clNormal);
    const QString clShown = MenuButtonStyle::clMarked();
    for (int iCamera = 1; iCamera <= I_MAX_BUTTONS; ++iCamera)
        if (bHasCamera(uiActiveInputs, iCamera))
            m_apclButtons[iCamera - 1]->setStyleSheet(clShown);
}

void CCameraSwitcher::vHandleCamerasDetectedRxd(VideoSelectorProtocol::UICamerasDetectedMask uiCamerasDetected)
{
    vEnableDetected(uiCamerasDetected);
}
