/*
 * Turns the guidance state into LED states and writes them to the lightbar. Positions, the timer
 * and direct calls all end in the vRefreshLightbar that takes a mode: it clears the stored states,
 * sets them for the flash or the mode, writes them once and restarts the timer. The helpers in
 * between only change stored states, so the LEDs do not show half-built patterns. An automatic
 * line end merely leaves a flag and a time, which the next refresh evaluates.
 */
#include "providers/LightbarViewer.h"

#include "core/TimeStuff.h"
#include "devices/OrvaneLED.h"
#include "geometry/Constants.h"
#include "geometry/Primitives.h"
#include "model/Model.h"
#include "model/OrvaneConfigData.h"
#include "model/OrvaneModel.h"
#include "model/Signaller.h"

#include <QTimer>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace LightbarViewer {

using GuidanceArbitrator::CGuidanceModes;
using Orvane::LED::I_REFRESH;
using Orvane::LED::I_STORE_ONLY;

namespace {

constexpr float F_FLASH_SECONDS = 5.0f;

// The ends may come in either order and both are included: 5 and 3 set LEDs 3, 4 and 5, and equal
// ends set one LED.
void vSetRange(int iFrom, int iTo)
{
    for (int i = std::min(iFrom, iTo); i <= std::max(iFrom, iTo); ++i)
        Orvane::LED::vSet(i, true, I_STORE_ONLY);
}

} // namespace

CLightbarViewer::CLightbarViewer()
    : m_llAutoTerminationUs(TimeStuff::llMonotonicMicroseconds()), m_pclRefreshTimer(new QTimer(this))
{
    COrvaneConfigData& rclCfg = OrvaneConfigData::clCfg();
    bool bOkay = static_cast<bool>(connect(&clSignaller(), &OrvaneSignaller::CSignaller::PositionCategory, this,
                                           &CLightbarViewer::vHandlePositionChanged));
    bOkay = bOkay && static_cast<bool>(connect(&rclCfg, &COrvaneConfigDataValues::LedBrightness, this,
                                               &CLightbarViewer::vSetLedBrightness));
    // The signal connected above brings only later changes, so the stored level has to be applied
    // once here.
    Orvane::LED::vSetBrightness(rclCfg.iGetLedBrightness());
    bOkay = bOkay && static_cast<bool>(connect(m_pclRefreshTimer, &QTimer::timeout, this,
                                               QOverload<>::of(&CLightbarViewer::vRefreshLightbar)));
    assert(bOkay);
    (void)bOkay;
    m_pclRefreshTimer->start(I_REFRESH_MS);
    Orvane::LED::vSet(I_CENTER_LED, true, I_STORE_ONLY);
    Orvane::LED::vRefresh();
}

CLightbarViewer::~CLightbarViewer() = default;

void CLightbarViewer::vAllLedsOff(bool bNoRefresh)
{
    for (int i = 0; i < Orvane::LED::iNumLEDs; ++i)
        Orvane::LED::vSet(i, false, I_STORE_ONLY);
    if (!bNoRefresh)
        Orvane::LED::vRefresh();
}

void CLightbarViewer::vAllLedsOn(bool bNoRefresh)
{
    for (int i = 0; i < Orvane::LED::iNumLEDs; ++i)
        Orvane::LED::vSet(i, true, I_STORE_ONLY);
    if (!bNoRefresh)
        Orvane::LED::vRefresh();
}

// Leaves the other LEDs' stored states as they are; the centre stands alone only after a clear, as
// in vRefreshLightbar.
void CLightbarViewer::vCenterLedOn(bool bNoRefresh)
{
    Orvane::LED::vSet(I_CENTER_LED, true, I_STORE_ONLY);
    if (!bNoRefresh)
        Orvane::LED::vRefresh();
}

// A second notice during a flash starts the five seconds again.
void CLightbarViewer::vNotifyOfLineAutoTermination()
{
    m_bAutoTerminated = true;
    m_llAutoTerminationUs = TimeStuff::llMonotonicMicroseconds();
}

void CLightbarViewer::vSetLedBrightness(int iLevel)
{
    Orvane::LED::vSetBrightness(iLevel);
}

void CLightbarViewer::vHandlePositionChanged(CModel&)
{
    vRefreshLightbar();
}

void CLightbarViewer::vRefreshLightbar()
{
    vRefreshLightbar(CGuidanceModes::pclGetInstance()->eGetLightbarMode());
}

void CLightbarViewer::vRefreshLightbar(CGuidanceModes::ELightbarModes eMode)
{
    const float fElapsed =
        static_cast<float>(static_cast<double>(TimeStuff::llMonotonicMicroseconds() - m_llAutoTerminationUs) / 1.0e6);
    // Once the time is up the flag drops and stays down until the next notice, so the mode decides
    // again.
    m_bAutoTerminated = m_bAutoTerminated && fElapsed < F_FLASH_SECONDS;
    Orvane::LED::vClearAll(I_STORE_ONLY);
    if (m_bAutoTerminated) {
        const int iMs = static_cast<int>(fElapsed * 1000.0f);
        // At 1.6 s, 1600 % 500 is 100 and all LEDs light; at 1.8 s it is 300 and they stay dark
        // from the clear above.
        if (iMs % 500 <= 249)
            vAllLedsOn(true);
    } else if (eMode == CGuidanceModes::I_LIGHTBAR_CENTRE) {
        vCenterLedOn(true);
    } else if (eMode == CGuidanceModes::I_LIGHTBAR_ALL) {
        vAllLedsOn(true);
    } else if (eMode == CGuidanceModes::I_LIGHTBAR_GUIDANCE) {
        vShowGuidance();
    }
    Orvane::LED::vRefresh();
    // Starting a running timer begins its interval anew, so it fires only when no other refresh
    // came for that long.
    m_pclRefreshTimer->start(I_REFRESH_MS);
}

void CLightbarViewer::vShowGuidance()
{
    const COrvaneModel* pclModel = clSignaller().pclCurrentModel();
    switch (CGuidanceModes::pclGetInstance()->eGetGuidanceMode()) {
    case CGuidanceModes::I_GUIDANCE_NONE:
        vCenterLedOn(true);
        break;
    case CGuidanceModes::I_GUIDANCE_LINE: {
        double dParallel = 0.0, dDistance = 0.0;
        CGuidelineBase::EDirection eDirection = CGuidelineBase::MoveAhead;
        bool bOnApplied = false;
        // The null test must come first, as the later terms use the model. Without usable line
        // guidance only the centre lights.
        if (pclModel == nullptr || !pclModel->bGuidanceActive() ||
            !pclModel->bGetGuidanceState(&dParallel, &dDistance, &eDirection, &bOnApplied))
            vCenterLedOn(true);
        else
            vShowGuideline(dDistance, eDirection);
        break;
    }
    case CGuidanceModes::I_GUIDANCE_RETURN_POINT: {
        double dBearing = 0.0, dDistance = 0.0;
        // Without a bearing nothing is set and the bar stays dark, unlike the line display, which
        // falls back to the centre.
        if (pclModel != nullptr && pclModel->bGetR2PGuidance(&dBearing, &dDistance))
            vShowReturnPoint(CompGeom::Primitives::dNormalizeAngle(pclModel->dGetHeading() - dBearing));
        break;
    }
    default:
        break;
    }
}

void CLightbarViewer::vShowGuideline(double dDistance, CGuidelineBase::EDirection eDirection)
{
    const COrvaneConfigData& rclCfg = OrvaneConfigData::clCfg();
    // LEDs from the centre, at most 5; a sensitivity of 0 (out of range but
    // storable) fills the side rather than dividing into nonsense.
    const double dLeds = dDistance / static_cast<double>(rclCfg.fGetDriveSensitivity());
    // Truncation keeps an offset of less than one LED on the centre. At 1.2 m and 0.5 m per LED,
    // 2.4 becomes 2: index 7, or 3 for MoveToLeft, and the reverse without DriveToVehicle. Values
    // of 5 and more, infinity and NaN take the fixed 5 and never reach the cast.
    int n = dLeds < 5.0 ? static_cast<int>(dLeds) : 5;
    if (eDirection == CGuidelineBase::MoveToLeft)
        n = -n;
    if (!rclCfg.bGetDriveToVehicle())
        n = -n;
    const int iIndex = n + I_CENTER_LED;
    if (rclCfg.bGetSingleGuideLight())
        Orvane::LED::vSet(iIndex, true, I_STORE_ONLY);
    else
        vSetRange(iIndex, I_CENTER_LED);
    // The range includes the centre already; the single light needs this line to keep the centre
    // as a reference.
    Orvane::LED::vSet(I_CENTER_LED, true, I_STORE_ONLY);
}

void CLightbarViewer::vShowReturnPoint(double dDiff)
{
    // Converting NaN or infinity to int is undefined, so such a difference sets no LED.
    if (!std::isfinite(dDiff))
        return;
    const bool bDriveToVehicle = OrvaneConfigData::clCfg().bGetDriveToVehicle();
    const double dS1 = bDriveToVehicle ? 1.0 : -1.0;
    const double dS2 = -dS1;
    const bool bOver = dDiff > CompGeom::I_PI;
    // Folds a difference above half a turn to the shorter way round, and the sign then picks the
    // side. With DriveToVehicle, 90 degrees gives -2.5, cut to -2, so index 3; 270 degrees folds
    // to 90 on the other side, index 7. Half a turn reaches index 0, and less than 36 degrees
    // stays on the centre.
    const double d = bOver ? CompGeom::I_TWO_PI - dDiff : dDiff;
    const double dSign = bOver ? dS1 : dS2;
    Orvane::LED::vSet(static_cast<int>(d / CompGeom::I_PI * 10.0 * 0.5 * dSign) + I_CENTER_LED, true, I_STORE_ONLY);
}

CLightbarViewer& clLightbarViewer()
{
    static CLightbarViewer s_clViewer;
    return s_clViewer;
}

} // namespace LightbarViewer
