/*
 * Shows two bank buttons in a matrix and marks the one that matches the selector's active inputs.
 * A press travels from the matrix through vButtonPressed out as a signal, while the marking comes
 * back separately through vHandleActiveInputsRxd. The two paths share only the button array, so a
 * press alone changes no colour.
 */
#include "console/MultiCameraSwitcher.h"

#include "console/CameraMenu.h"
#include "console/MenuButtonStyle.h"

#include "guikit/ButtonMatrixWidget.h"
#include "guikit/GuiHelpers.h"
#include "guikit/OrvanePushButton.h"
#include "providers/CameraSelector.h"

#include <cassert>

namespace {

constexpr int I_BANK_ICON = 75;  // at 320 x 240
constexpr int I_COLUMNS = 2;
constexpr unsigned I_MASK_ABCD = 0x0F;
constexpr unsigned I_MASK_EFGH = 0xF0;

} // namespace

CMultiCameraSwitcher::CMultiCameraSwitcher(QWidget* pclParent) : QWidget(pclParent)
{
    // Must come first: it creates m_pclMatrix, which the layout call below takes.
    vCreateMatrixMenu();
    CameraMenu::vLayOutMatrix(this, m_pclMatrix);
    using CameraSelector::CCameraSelector;
    const bool bOkay = static_cast<bool>(connect(CCameraSelector::pclGetInstance(), &CCameraSelector::ActiveInputsRxd,
                                                 this, &CMultiCameraSwitcher::vHandleActiveInputsRxd));
    assert(bOkay);
    (void)bOkay;
}

CMultiCameraSwitcher::~CMultiCameraSwitcher() = default;

void CMultiCameraSwitcher::vCreateMatrixMenu()
{
    const QSize clIcon = GuiHelpers::clScaledSize(I_BANK_ICON, I_BANK_ICON);
    // The enum value is both the array index and the button's first argument. vButtonPressed casts
    // the matrix's id straight back to a bank, so these numbers must agree.
    m_apclButtons[CamerasABCD] = new COrvanePushButton(CamerasABCD, ":/images/cameras_abcd.svg", clIcon, this);
    m_apclButtons[CamerasEFGH] = new COrvanePushButton(CamerasEFGH, ":/images/cameras_efgh.svg", clIcon, this);
    m_clButtons.enqueue(m_apclButtons[CamerasABCD]);
    m_clButtons.enqueue(m_apclButtons[CamerasEFGH]);
    m_pclMatrix = new CButtonMatrixWidget(&m_clButtons, I_COLUMNS, this);
    const bool bOkay =
        connect(m_pclMatrix, &CButtonMatrixWidget::ButtonReleased, this, &CMultiCameraSwitcher::vButtonPressed) &&
        connect(m_pclMatrix, &CButtonMatrixWidget::CancelReleased, this, &CMultiCameraSwitcher::CancelPressed);
    assert(bOkay);
    (void)bOkay;
}

COrvanePushButton* CMultiCameraSwitcher::pclGetButton(int iBank) const
{
    return iBank == CamerasABCD || iBank == CamerasEFGH ? m_apclButtons[iBank] : nullptr;
}

void CMultiCameraSwitcher::resizeEvent(QResizeEvent*)
{
    CameraMenu::vFitMatrix(m_pclMatrix);
}

void CMultiCameraSwitcher::vButtonPressed(int iId)
{
    emit ChangeActiveCameraBank(static_cast<ECameraBank>(iId));
}

void CMultiCameraSwitcher::vHandleActiveInputsRxd(VideoSelectorProtocol::UIActiveInputsMask uiActiveInputs)
{
    // The flag lets the first report through even if its mask is 0, the value m_uiActive starts
    // with. Later repeats of the same mask skip the restyling.
    if (m_bActiveKnown && uiActiveInputs == m_uiActive)
        return;
    m_bActiveKnown = true;
    m_uiActive = uiActiveInputs;
    ++m_iRestyles;
    const QString clNormal = MenuButtonStyle::clPlain();
    // Both buttons go back to plain first, so a mark from the previous mask cannot remain.
    for (COrvanePushButton* pcl : m_apclButtons)
        pcl->setStyleSheet(clNormal);
    // Whole masks are compared, not single bits: 0x03 or 0xFF matches neither bank and leaves both
    // buttons plain.
    if (uiActiveInputs == I_MASK_ABCD)
        m_apclButtons[CamerasABCD]->setStyleSheet(MenuButtonStyle::clMarked());
    else if (uiActiveInputs == I_MASK_EFGH)
        m_apclButtons[CamerasEFGH]->setStyleSheet(MenuButtonStyle::clMarked());
}
