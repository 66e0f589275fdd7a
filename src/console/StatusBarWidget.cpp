/*
 * Turns model, GPS and cable news into icon pictures and blinks the icons that changed. The update
 * slots set a picture through vChangeIcon or vSetBothPictures and then join the icon to the blink
 * cycle with vMarkChanged. Blink mask, phase and tick count are shared by the icons, so they blink
 * in step. Showing, hiding and sliding only change the bar's y, between m_iHomeY and a place just
 * below the screen; isVisible() therefore does not tell whether the bar can be seen, and
 * bOnScreen() is asked as well.
 */
#include "console/StatusBarWidget.h"

#include "devices/KSFamilyCommon.h"
#include "devices/KSFamilyGPS.h"
#include "guikit/GuiHelpers.h"
#include "guikit/ImageCache.h"
#include "guikit/TimeSource.h"
#include "model/OrvaneConfigData.h"
#include "model/OrvaneModel.h"
#include "model/Signaller.h"
#include "notifiers/GPSNotifier.h"
#include "providers/SwmProvider.h"

#include <QHBoxLayout>
#include <QLabel>

#include <cassert>
#include <cstring>

namespace {

constexpr int I_BAR_POSITION = 3; // position kind: status bar
constexpr int I_BAR_SIZE = 18;    // size kinds
constexpr int I_ICON_SIZE = 19;
constexpr int I_BLINK_MS = 350;
constexpr int I_BLINK_TICKS = 5; // the cycle ends at the first off phase after these
constexpr int I_SLIDE_STEP_MS = 100;
constexpr int I_SLIDE_DELAY_MS = 5000;

// Indexed by EIcon, but not 1 shifted by the index: the section-control icon has 0x08 and the
// boundary icon 0x04.
const int AI_BLINK_BITS[CStatusBarWidget::I_ICONS] = {0x01, 0x02, 0x08, 0x04, 0x10};

const char* const PC_BACKGROUND = ":/images/status_bar.svg";
const char* const PC_BLANK = ":/images/blank.svg";
const char* const PC_STEERING = ":/images/status_steer_wheel.svg";
const char* const PC_SWM_RED = ":/images/status_swm_red.svg";
const char* const PC_SWM_GREEN = ":/images/status_swm_green.svg";
const char* const PC_SWM_YELLOW = ":/images/status_swm_yellow.svg";
const char* const PC_IN_BOUNDS = ":/images/status_in_bounds.svg";
const char* const PC_OUT_OF_BOUNDS = ":/images/status_out_of_bounds.svg";
const char* const PC_GPS_RED = ":/images/status_gps_red.svg";
const char* const PC_GPS_YELLOW = ":/images/status_gps_yellow.svg";
const char* const PC_GPS_GREEN = ":/images/status_gps_green.svg";
const char* const PC_GPS_ORANGE = ":/images/status_gps_orange.svg";

// Patterns 2, 5 and 7 have no icon (the pattern menu offers none of them): blank.
const char* pcPatternPicture(int iPattern)
{
    switch (iPattern) {
    case Guidance::I_PATTERN_AB:
        return ":/images/status_straight_ab.svg";
    case Guidance::I_PATTERN_CONTOUR:
        return ":/images/status_freeform.svg";
    case Guidance::I_PATTERN_CIRCLE:
        return ":/images/status_circle_pivot.svg";
    case Guidance::I_PATTERN_CURVE_AB:
        return ":/images/status_curved_ab.svg";
    case Guidance::I_PATTERN_NECKLACE:
        return ":/images/status_necklace.svg";
    default:
        return PC_BLANK;
    }
}

} // namespace

CStatusBarWidget::CStatusBarWidget(QWidget* pclParent) : QWidget(pclParent)
{
    // 1. The background, at the bar's size.
    m_pclBackground = new QLabel(this);
    // Created before the icon labels, the background lies beneath them. It is not in the layout,
    // so resizeEvent has to size it.
    m_pclBackground->setPixmap(ImageCache::clGetPixmap(PC_BACKGROUND, GuiHelpers::clGetScaledSize(I_BAR_SIZE)));
    // 2. The icons: blank, the GPS one red; the pattern from the stored setting.
    const QSize clIcon = GuiHelpers::clGetScaledSize(I_ICON_SIZE);
    QHBoxLayout* pclLayout = new QHBoxLayout(this);
    pclLayout->setContentsMargins(0, 0, 0, 0);
    pclLayout->setAlignment(Qt::AlignCenter);
    for (int i = 0; i < I_ICONS; ++i) {
        SIcon& rst = m_astIcons[i];
        rst.pclLabel = new QLabel(this);
        rst.pclLabel->setMinimumSize(clIcon);
        rst.pclLabel->setMaximumSize(clIcon);
        vSetBothPictures(static_cast<EIcon>(i), i == I_ICON_GPS ? PC_GPS_RED : PC_BLANK);
        pclLayout->addWidget(rst.pclLabel);
    }
    vUpdatePatternIcon(OrvaneConfigData::clCfg().eGetGuidancePattern());

    // 3. Connections, place, timers (none started).
    using OrvaneSignaller::CSignaller;
    CSignaller* pclSignaller = &clSignaller();
    bool bOkay = static_cast<bool>(
        connect(pclSignaller, &CSignaller::PositionHandled, this, &CStatusBarWidget::vPositionUpdate));
    // The connect stands before && so that it runs even when an earlier one failed.
    bOkay = connect(pclSignaller, &CSignaller::AutosteerCategory, this, &CStatusBarWidget::vAutosteerUpdate) && bOkay;
    bOkay = connect(pclSignaller, &CSignaller::ApplicationCategory, this, &CStatusBarWidget::vApplicationUpdate) &&
            bOkay;
    bOkay = connect(pclSignaller, &CSignaller::NewPattern, this, &CStatusBarWidget::vNewPattern) && bOkay;
    bOkay = connect(pclSignaller, &CSignaller::GpsQuality, this, &CStatusBarWidget::vGpsQualityChanged) && bOkay;
    bOkay = connect(&GPSNotifier::clGPSNotifier(), &GPSNotifier::CGPSNotifier::LostGGA, this,
                    &CStatusBarWidget::vLostGGA) &&
            bOkay;
    bOkay = connect(&SwmProvider::clSwmProvider(), &SwmProvider::CSwmProvider::HaveDeviceRxd, this,
                    &CStatusBarWidget::vHandleHaveSwmDevice) &&
            bOkay;
    bOkay = connect(&m_clSlideTimer, &CCountdown::Expired, this, &CStatusBarWidget::vSlide) && bOkay;
    bOkay = connect(&m_clSlideDelayTimer, &CCountdown::Expired, &m_clSlideTimer,
                    static_cast<void (CCountdown::*)()>(&CCountdown::vStart)) &&
            bOkay;
    bOkay = connect(&m_clBlinkTimer, &CCountdown::Expired, this, &CStatusBarWidget::vBlinkRecentlyChangedIcons) &&
            bOkay;
    assert(bOkay);
    (void)bOkay;
    move(GuiHelpers::clGetScaledPosition(I_BAR_POSITION));
    resize(GuiHelpers::clGetScaledSize(I_BAR_SIZE));
    // Read after the move: this is the y that vShow returns to.
    m_iHomeY = y();
    m_clBlinkTimer.vSetSingleShot(false);
    m_clBlinkTimer.vSetInterval(I_BLINK_MS);
    m_clSlideTimer.vSetSingleShot(false);
    m_clSlideTimer.vSetInterval(I_SLIDE_STEP_MS);
    m_clSlideDelayTimer.vSetSingleShot(false);
    m_clSlideDelayTimer.vSetInterval(I_SLIDE_DELAY_MS);

    // 4. The current model's state; then shown as lost until the next handled fix.
    COrvaneModel* pclModel = clSignaller().pclCurrentModel();
    assert(pclModel != nullptr);
    m_bGpsLost = false;
    vPositionUpdate(*pclModel);
    vAutosteerUpdate(*pclModel);
    vApplicationUpdate(*pclModel);
    // The stored setting's picture becomes the blink picture here. If the model has the same
    // pattern, both pictures are equal and the blink marked below shows no difference.
    vUpdatePatternIcon(pclModel->eCurrentGuidancePattern());
    vMarkChanged(I_ICON_PATTERN);
    emit ShowStatusBar();
    // Comes last, because vPositionUpdate clears m_bGpsLost and may have set another GPS picture.
    // It leaves the remembered quality at 0, so the first handled fix with a non-zero quality
    // counts as a change.
    vLostGGA();
}

CStatusBarWidget::~CStatusBarWidget() = default;

// ---- icons ---------------------------------------------------------------------------------

void CStatusBarWidget::vShowPicture(EIcon eIcon, const char* pcPicture)
{
    SIcon& rst = m_astIcons[eIcon];
    // Skips the pixmap lookup when the label already has this picture. Only the pointer is kept,
    // so the name must outlive the bar, as the string literals used here do.
    if (std::strcmp(rst.pcShown, pcPicture) == 0)
        return;
    rst.pcShown = pcPicture;
    rst.pclLabel->setPixmap(ImageCache::clGetPixmap(pcPicture, GuiHelpers::clGetScaledSize(I_ICON_SIZE)));
}

void CStatusBarWidget::vChangeIcon(EIcon eIcon, const char* pcPicture)
{
    SIcon& rst = m_astIcons[eIcon];
    // The old steady picture has to be saved before it is overwritten. A second call with the same
    // picture makes both equal, and the blink can no longer be seen.
    rst.pcBlink = rst.pcSteady;
    rst.pcSteady = pcPicture;
    vShowPicture(eIcon, pcPicture);
}

void CStatusBarWidget::vSetBothPictures(EIcon eIcon, const char* pcPicture)
{
    SIcon& rst = m_astIcons[eIcon];
    rst.pcBlink = pcPicture;
    rst.pcSteady = pcPicture;
    vShowPicture(eIcon, pcPicture);
}

void CStatusBarWidget::vMarkChanged(EIcon eIcon)
{
    m_iBlinkMask |= AI_BLINK_BITS[eIcon];
    // True stands for the old picture. The tick flips the phase before it draws, so the next tick
    // keeps the new picture on the label.
    m_bBlinkPhase = true;
    m_clBlinkTimer.vStart();
}

void CStatusBarWidget::vUpdatePatternIcon(Guidance::EGuidePattern ePattern)
{
    vChangeIcon(I_ICON_PATTERN, pcPatternPicture(ePattern));
}

bool CStatusBarWidget::bUpdateGpsIcon(const CModel& rclModel)
{
    bool bChanged = false;
    const int iQuality = rclModel.iGetGpsQuality();
    if (iQuality != m_iLastGpsQuality) {
        // 0 is red, 1 yellow, other values green. A change from 4 to 5 sets green over green: it
        // is marked and reported, but the blink shows no difference.
        const char* pcPicture = iQuality == 0 ? PC_GPS_RED : iQuality == 1 ? PC_GPS_YELLOW : PC_GPS_GREEN;
        // Asked of the driver only on a change: it is a request to the device.
        if (iQuality != 0 && OrvaneConfigData::clCfg().eGetGpsRequirement() == KSFamilyCommon::GpsUncorrectedOnly &&
            KSFamily::GPS::bIsReceiverType6())
            pcPicture = PC_GPS_ORANGE;
        vChangeIcon(I_ICON_GPS, pcPicture);
        vMarkChanged(I_ICON_GPS);
        m_iLastGpsQuality = iQuality;
        bChanged = true;
    }
    // Fixes per second; no fix interval yet (the model starts with -1 ms) is rate 0.
    const int iIntervalMs = rclModel.iGetGpsIntervalMs();
    // Whole fixes per second: 100 ms gives 10, 300 ms gives 3, and an interval above 1000 ms gives
    // 0. The rate has no icon; a change only makes the caller emit ShowStatusBar.
    const int iRate = iIntervalMs > 0 ? 1000 / iIntervalMs : 0;
    if (iRate != m_iLastDataRate) {
        m_iLastDataRate = iRate;
        bChanged = true;
    }
    return bChanged;
}

bool CStatusBarWidget::bUpdateBoundaryIcon(const CModel& rclModel, bool bForce)
{
    // Without a fix the icon is blank, and this is marked and reported on each such call, not just
    // the first.
    if (rclModel.dGetFixPresent() == 0.0) {
        vSetBothPictures(I_ICON_BOUNDARY, PC_BLANK);
        vMarkChanged(I_ICON_BOUNDARY);
        return true;
    }
    const bool bHaveBoundary = rclModel.bHaveBoundary();
    // The first answer counts as a change, and so does gaining or losing a boundary. Either forces
    // the redraw below, even if m_bLastInBoundary happens to match.
    if (!m_bBoundaryKnown || bHaveBoundary != m_bLastHaveBoundary) {
        m_bLastHaveBoundary = bHaveBoundary;
        m_bBoundaryKnown = true;
        bForce = true;
    }
    if (bHaveBoundary) {
        const bool bInside = rclModel.bCurrentPositionInBoundary();
        if (!bForce && bInside == m_bLastInBoundary)
            return false;
        m_bLastInBoundary = bInside;
        vChangeIcon(I_ICON_BOUNDARY, bInside ? PC_IN_BOUNDS : PC_OUT_OF_BOUNDS);
        vMarkChanged(I_ICON_BOUNDARY);
        return true;
    }
    if (!bForce)
        return false;
    // Blank in both phases, so that the former inside or outside picture does not blink on.
    vSetBothPictures(I_ICON_BOUNDARY, PC_BLANK);
    vMarkChanged(I_ICON_BOUNDARY);
    return true;
}

// ---- the model's news --------------------------------------------------------------------

void CStatusBarWidget::vPositionUpdate(CModel& rclModel)
{
    m_bGpsLost = false;
    // A GPS change ends the update here, so ShowStatusBar goes out once. The boundary then waits
    // for a position with unchanged quality and rate, or for a forced update.
    if (bUpdateGpsIcon(rclModel)) {
        emit ShowStatusBar();
        return;
    }
    if (bUpdateBoundaryIcon(rclModel, false))
        emit ShowStatusBar();
}

void CStatusBarWidget::vAutosteerUpdate(CModel& rclModel)
{
    // Only bit 0 counts: 0x03 is engaged, 0x02 is not. The remembered value starts as false,
    // matching the blank icon.
    const bool bEngaged = (rclModel.ulGetAutoSteerStatus() & 0x01u) != 0;
    if (bEngaged == m_bLastEngaged)
        return;
    m_bLastEngaged = bEngaged;
    vChangeIcon(I_ICON_STEERING, bEngaged ? PC_STEERING : PC_BLANK);
    vMarkChanged(I_ICON_STEERING);
    emit ShowStatusBar();
}

void CStatusBarWidget::vApplicationUpdate(CModel& rclModel)
{
    const int iMode = rclModel.eGetSwmMode();
    // The remembered mode starts as off, so a model that is off at the start leaves the icon blank
    // until a device is detected or the mode changes.
    if (iMode == m_iLastSwmMode)
        return;
    m_iLastSwmMode = iMode;
    vChangeIcon(I_ICON_SWM, iMode == CModel::I_SWM_MODE_OFF    ? PC_SWM_RED
                            : iMode == CModel::I_SWM_MODE_AUTO ? PC_SWM_GREEN
                                                               : PC_SWM_YELLOW);
    vMarkChanged(I_ICON_SWM);
    emit ShowStatusBar();
}

void CStatusBarWidget::vNewPattern(CGuidance::EPattern ePattern)
{
    vUpdatePatternIcon(ePattern);
    vMarkChanged(I_ICON_PATTERN);
    emit ShowStatusBar();
}

void CStatusBarWidget::vLostGGA()
{
    // Repeated loss signals are handled once; vPositionUpdate clears the flag.
    if (m_bGpsLost)
        return;
    if (const COrvaneModel* pclModel = clSignaller().pclCurrentModel())
        (void)bUpdateBoundaryIcon(*pclModel, true);
    vChangeIcon(I_ICON_GPS, PC_GPS_RED);
    m_iLastGpsQuality = 0;
    m_bGpsLost = true;
    vMarkChanged(I_ICON_GPS);
    emit ShowStatusBar();
}

void CStatusBarWidget::vHandleHaveSwmDevice(bool bDeviceDetected, int)
{
    if (!bDeviceDetected)
        return;
    vChangeIcon(I_ICON_SWM, PC_SWM_RED);
    vMarkChanged(I_ICON_SWM);
    emit ShowStatusBar();
}

void CStatusBarWidget::vGpsQualityChanged(int)
{
    // Forced, so the picture is redrawn even if the answer is the same, for instance after a
    // missing fix blanked it. The GPS icon itself is left to vPositionUpdate.
    if (const COrvaneModel* pclModel = clSignaller().pclCurrentModel())
        (void)bUpdateBoundaryIcon(*pclModel, true);
}

// ---- blinking and sliding ----------------------------------------------------------------

bool CStatusBarWidget::bOnScreen() const
{
    // On a screen 240 high, y 240 still counts as on and 241 as off, which is why vPutBelowScreen
    // adds 1.
    return y() <= GuiHelpers::iGetScreenHeight();
}

void CStatusBarWidget::vBlinkRecentlyChangedIcons()
{
    ++m_iBlinkTicks;
    m_bBlinkPhase = !m_bBlinkPhase;
    const bool bSeen = isVisible() && bOnScreen();
    if (bSeen) {
        for (int i = 0; i < I_ICONS; ++i)
            if (m_iBlinkMask & AI_BLINK_BITS[i])
                vShowPicture(static_cast<EIcon>(i), m_bBlinkPhase ? m_astIcons[i].pcBlink : m_astIcons[i].pcSteady);
    }
    // In a cycle started from rest the phase is off at odd ticks. Tick 5 is off but not above 5,
    // tick 6 is above 5 but on, so tick 7 ends the cycle, at 7 x 350 = 2450 ms.
    if (m_iBlinkTicks > I_BLINK_TICKS && !m_bBlinkPhase) {
        m_clBlinkTimer.vStop();
        m_iBlinkMask = 0;
        m_iBlinkTicks = 0;
        // The bar may have gone out of sight with an old picture on a label, so the steady ones
        // are put back. When the bar is seen, the loop above has just done this.
        if (!bSeen)
            for (int i = 0; i < I_ICONS; ++i)
                vShowPicture(static_cast<EIcon>(i), m_astIcons[i].pcSteady);
    }
}

void CStatusBarWidget::vShow()
{
    // Ends a slide under way; otherwise its next tick would move the bar down again.
    m_bSliding = false;
    m_clSlideTimer.vStop();
    move(x(), m_iHomeY);
    raise();
}

void CStatusBarWidget::vPutBelowScreen()
{
    move(x(), GuiHelpers::iGetScreenHeight() + 1);
}

void CStatusBarWidget::vHide()
{
    if (!bOnScreen())
        return;
    vPutBelowScreen();
    m_bSliding = false;
    m_clSlideTimer.vStop();
}

void CStatusBarWidget::vSlide()
{
    const qint64 llNowMs = ITimeSource::pclGetInstance()->llNowMs();
    if (!m_bSliding) {
        // The first tick only notes the time, so that the movement is measured from a known
        // moment. A bar that is not visible goes below at once.
        if (isVisible()) {
            m_llLastSlideMs = llNowMs;
            m_bSliding = true;
        } else {
            if (bOnScreen())
                vPutBelowScreen();
            m_clSlideTimer.vStop();
        }
        return;
    }
    if (!bOnScreen()) {
        m_bSliding = false;
        m_clSlideTimer.vStop();
        return;
    }
    // Half the bar's height per second.
    const double dSeconds = static_cast<double>(llNowMs - m_llLastSlideMs) * 0.001;
    // Uses the time really elapsed, so a late tick moves further. A bar 30 high after 100 ms gives
    // 1.5, cut to 1 pixel; the fraction is not carried over.
    move(x(), y() + static_cast<int>(height() * 0.5 * dSeconds));
    m_llLastSlideMs = llNowMs;
}

void CStatusBarWidget::resizeEvent(QResizeEvent* pclEvent)
{
    m_pclBackground->setGeometry(0, 0, width(), height());
    QWidget::resizeEvent(pclEvent);
}
