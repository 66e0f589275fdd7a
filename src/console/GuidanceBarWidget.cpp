/*
 * Turns model readings into label contents by pulling: signals carry no data used here, except the
 * unit flag, and each refresh reads the current model again. Position updates pass through the
 * throttle in vRefresh, which fans out to guidance, speed, swath and area; events that change the
 * meaning of what is shown force their way past it. Each part compares its raw value with an
 * SCached copy and formats text only on a change or when forced. m_eCentre records which kind of
 * content last took the centre, because prompts overwrite it without touching those copies. A
 * single-shot timer, restarted at each step, swaps speed and swath number.
 */
#include "console/GuidanceBarWidget.h"

#include "console/AreaUnits.h"
#include "console/GuidanceArbitrator.h"

#include "fielddata/GuidelineBase.h"
#include "guikit/GuiHelpers.h"
#include "guikit/ImageCache.h"
#include "guikit/TimeSource.h"
#include "model/OrvaneConfigData.h"
#include "model/OrvaneModel.h"
#include "model/Signaller.h"
#include "model/SpeedMinima.h"
#include "notifiers/GPSNotifier.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QVariant>

#include <cassert>
#include <cmath>

namespace {

constexpr qint64 I_REFRESH_LIMIT_MS = 400;
constexpr int I_FIRST_REFRESH_MS = 10;
constexpr int I_SPEED_SHOWN_MS = 3000;
constexpr int I_SWATH_SHOWN_MS = 1500;
constexpr int I_SLOW_GPS_MS = 450;    // a fix is acceptable up to 449 ms
constexpr int I_ARROW_SIZE = 10;      // widget size kind: guidance arrows
constexpr int I_FRAME_SPACING = 3;    // at 320 x 240
constexpr double D_RETURN_KM_FROM = 900.0; // m
constexpr double D_M_TO_FT = 3.280839895;
constexpr double D_MS_TO_KMH = 3.6;
constexpr double D_MS_TO_MPH = 2.2369362912;
constexpr double D_M_TO_MI = 0.621371192 * 0.001;

const char* const PC_ARROW_LEFT = ":/images/guide_arrow_left.svg";
const char* const PC_ARROW_RIGHT = ":/images/guide_arrow_right.svg";
const char* const PC_BLANK = ":/images/blank.svg";

QString clNumber(double dValue, int iDecimals)
{
    return QStringLiteral("%L1").arg(dValue, 0, 'f', iDecimals);
}

QLabel* pclValueLabel(const char* pcFontSize, QWidget* pclParent)
{
    QLabel* pcl = new QLabel(pclParent);
    pcl->setProperty("fontsize", QString::fromLatin1(pcFontSize));
    pcl->setAlignment(Qt::AlignCenter);
    return pcl;
}

// Looked up at each use, never stored, so a change of current model needs no handling here. The
// result can be null, which the refreshes check first.
COrvaneModel* pclModel() { return clSignaller().pclCurrentModel(); }

} // namespace

// The children are created from the lowest layer to the highest, since later siblings are stacked
// above earlier ones. The speed group must come before the area group, which extends its layout.
CGuidanceBarWidget::CGuidanceBarWidget(QWidget* pclParent) : QWidget(pclParent)
{
    vCreateCrossTrackBar();
    m_pclSpeedFrame = new QFrame(this);
    m_pclCentreFrame = new QFrame(this);
    vCreateSpeedGroup();
    vCreateCrossTrackGroup();
    vCreateAreaGroup();
    m_pclCentreFrame->raise();
    m_clSwapTimer.vSetSingleShot(true);
    m_clSwapTimer.vSetInterval(I_SPEED_SHOWN_MS);
    m_clFinishTimer.vSetSingleShot(true);
    // Needed before the first refresh, because the Metric signal tells only of later changes.
    m_bMetric = OrvaneConfigData::clCfg().bGetMetric();

    using OrvaneSignaller::CSignaller;
    CSignaller* pclSignaller = &clSignaller();
    bool bOkay = static_cast<bool>(
        connect(pclSignaller, &CSignaller::PositionCategory, this, &CGuidanceBarWidget::vPositionUpdate));
    // The connect call stands left of && so that it still runs when an earlier one failed. The
    // calls are also kept out of the assert, which vanishes with NDEBUG.
    bOkay = connect(pclSignaller, &CSignaller::NewPattern, this, &CGuidanceBarWidget::vForceRefreshGuidance) && bOkay;
    bOkay = connect(pclSignaller, &CSignaller::GuidelinePointsChanged, this,
                    &CGuidanceBarWidget::vForceRefreshGuidance) &&
            bOkay;
    bOkay = connect(pclSignaller, &CSignaller::LineMoved, this, &CGuidanceBarWidget::vForceRefreshGuidance) && bOkay;
    bOkay = connect(&OrvaneConfigData::clCfg(), &COrvaneConfigData::Metric, this, &CGuidanceBarWidget::vSetUseMetric) &&
            bOkay;
    bOkay = connect(&GPSNotifier::clGPSNotifier(), &GPSNotifier::CGPSNotifier::LostGGA, this,
                    &CGuidanceBarWidget::vLostGGA) &&
            bOkay;
    bOkay = connect(&m_clSwapTimer, &CCountdown::Expired, this, &CGuidanceBarWidget::vSwapTimerElapsed) && bOkay;
    bOkay = connect(&m_clFinishTimer, &CCountdown::Expired, this, &CGuidanceBarWidget::vFinishInitialization) && bOkay;
    assert(bOkay);
    (void)bOkay;
    m_clFinishTimer.vStart(I_FIRST_REFRESH_MS);

    // Starts from the "No GPS" prompt; the forced refresh after it replaces the prompt at once if
    // the model already has an acceptable fix.
    vLostGGA();
    vRefresh(true);
    m_pclSwathCaption->setText(tr("Swath"));
}

CGuidanceBarWidget::~CGuidanceBarWidget() = default;

// ---- construction ------------------------------------------------------------------------

void CGuidanceBarWidget::vCreateCrossTrackBar()
{
    m_pclXtrackBarLabel = new QLabel(this);
    m_pclXtrackBarLabel->setObjectName(QStringLiteral("pclXtrackBarLabel"));
}

// Both pairs, speed with unit and swath number with caption, share one column. A hidden widget
// takes no room in a Qt layout, so the visible pair is centred as if it were alone.
void CGuidanceBarWidget::vCreateSpeedGroup()
{
    m_pclSpeedValue = pclValueLabel("medium", m_pclSpeedFrame);
    m_pclSpeedUnit = pclValueLabel("small", m_pclSpeedFrame);
    m_pclSwathNumber = pclValueLabel("medium", m_pclSpeedFrame);
    m_pclSwathCaption = pclValueLabel("small", m_pclSpeedFrame);
    m_pclSwathNumber->hide();
    m_pclSwathCaption->hide();
    QVBoxLayout* pclGroup = new QVBoxLayout();
    pclGroup->setAlignment(Qt::AlignCenter);
    for (QLabel* pcl : {m_pclSpeedValue, m_pclSpeedUnit, m_pclSwathNumber, m_pclSwathCaption})
        pclGroup->addWidget(pcl, 0, Qt::AlignCenter);

    QHBoxLayout* pclFrame = new QHBoxLayout(m_pclSpeedFrame);
    pclFrame->setContentsMargins(0, 0, 0, 0);
    pclFrame->addSpacing(GuiHelpers::iScaled(I_FRAME_SPACING));
    pclFrame->addLayout(pclGroup, 1);
    // The stretch of 10 against 1 for each side group pushes speed and area to the edges and
    // leaves the middle to the centre frame lying above.
    pclFrame->addStretch(10);
    // The area group follows (vCreateAreaGroup).
}

void CGuidanceBarWidget::vCreateCrossTrackGroup()
{
    m_pclLeftArrow = new QLabel(m_pclCentreFrame);
    m_pclCrossTrackValue = pclValueLabel("large", m_pclCentreFrame);
    m_pclRightArrow = new QLabel(m_pclCentreFrame);
    QHBoxLayout* pclGroup = new QHBoxLayout(m_pclCentreFrame);
    pclGroup->setContentsMargins(0, 0, 0, 0);
    pclGroup->setSpacing(0);
    pclGroup->setAlignment(Qt::AlignCenter);
    pclGroup->addWidget(m_pclLeftArrow);
    pclGroup->addWidget(m_pclCrossTrackValue);
    pclGroup->addWidget(m_pclRightArrow);
}

void CGuidanceBarWidget::vCreateAreaGroup()
{
    m_pclAreaValue = pclValueLabel("medium", m_pclSpeedFrame);
    m_pclAreaUnit = pclValueLabel("small", m_pclSpeedFrame);
    QVBoxLayout* pclGroup = new QVBoxLayout();
    pclGroup->setAlignment(Qt::AlignCenter);
    pclGroup->addWidget(m_pclAreaValue, 0, Qt::AlignCenter);
    pclGroup->addWidget(m_pclAreaUnit, 0, Qt::AlignCenter);
    // Relies on vCreateSpeedGroup having given the frame a QHBoxLayout; without it layout() is
    // null and the next line would crash.
    auto* pclFrame = static_cast<QHBoxLayout*>(m_pclSpeedFrame->layout());
    pclFrame->addLayout(pclGroup, 1);
    pclFrame->addSpacing(GuiHelpers::iScaled(I_FRAME_SPACING));
}

// ---- triggers ------------------------------------------------------------------------------

void CGuidanceBarWidget::vFinishInitialization()
{
    vRefresh(true);
    m_pclSwathCaption->setText(tr("Swath"));
}

void CGuidanceBarWidget::vPositionUpdate(CModel&)
{
    // Updates are dropped while the bar is hidden; showEvent makes up for them with a forced
    // refresh.
    if (isVisible())
        vRefresh(false);
}

// Calls the two parts directly instead of vRefresh, so it neither waits for the throttle nor
// restarts it, and it also works while the bar is hidden.
void CGuidanceBarWidget::vForceRefreshGuidance()
{
    vRefreshGuidance(true);
    vRefreshSwathNumber(true);
}

void CGuidanceBarWidget::vSetUseMetric(bool bMetric)
{
    // Stored first, since the refresh reads it. The refresh must be forced: the cached values are
    // in metres, m/s and square metres and do not change with the unit.
    m_bMetric = bMetric;
    vRefresh(true);
}

void CGuidanceBarWidget::vLostGGA()
{
    // Marks the centre as a prompt, so the next line or return point refresh redraws even if its
    // distance equals the cached one.
    vSetArrows(nullptr, nullptr);
    vSetCentre(I_CENTRE_PROMPT, tr("No GPS"));
    vRefreshSpeed(true);
}

void CGuidanceBarWidget::resizeEvent(QResizeEvent* pclEvent)
{
    // No layout manages these three; they overlap fully, each covering the whole bar.
    const QRect clAll(QPoint(0, 0), size());
    m_pclXtrackBarLabel->setGeometry(clAll);
    m_pclSpeedFrame->setGeometry(clAll);
    m_pclCentreFrame->setGeometry(clAll);
    QWidget::resizeEvent(pclEvent);
}

void CGuidanceBarWidget::showEvent(QShowEvent* pclEvent)
{
    // Spontaneous show events come from the window system, not from a show() in the program, and
    // need no catching up.
    if (!pclEvent->spontaneous())
        vRefresh(true);
    QWidget::showEvent(pclEvent);
}

void CGuidanceBarWidget::changeEvent(QEvent* pclEvent)
{
    if (pclEvent->type() == QEvent::LanguageChange) {
        vRefresh(true);
        // No refresh writes the caption, so it has to be translated separately.
        m_pclSwathCaption->setText(tr("Swath"));
    }
    QWidget::changeEvent(pclEvent);
}

// ---- refreshes ---------------------------------------------------------------------------

void CGuidanceBarWidget::vRefresh(bool bForce)
{
    const qint64 llNowMs = ITimeSource::pclGetInstance()->llNowMs();
    // Exactly 400 ms is still too early: after a refresh at 1000, an unforced one at 1400 is
    // dropped and one at 1401 passes. The flag lets the very first through, when there is no
    // earlier time to compare. Forced refreshes restart the interval too.
    if (!bForce && m_bHaveRefreshed && llNowMs - m_llLastRefreshMs <= I_REFRESH_LIMIT_MS)
        return;
    m_bHaveRefreshed = true;
    m_llLastRefreshMs = llNowMs;
    ++m_iRefreshCount;
    vRefreshGuidance(bForce);
    vRefreshSpeed(bForce);
    vRefreshSwathNumber(bForce);
    vRefreshArea(bForce);
}

void CGuidanceBarWidget::vRefreshGuidance(bool bForce)
{
    const COrvaneModel* pcl = pclModel();
    if (pcl == nullptr)
        return;
    if (pcl->bHaveAcceptableGps()) {
        switch (GuidanceArbitrator::CGuidanceArbitrator::pclGetInstance()->eGetGuidanceMode()) {
        case GuidanceArbitrator::CGuidanceModes::I_GUIDANCE_LINE:
            // Example: 1.2 m is cached, a prompt replaces it, then 1.2 m comes again. Without the
            // check of m_eCentre the cache would report no change and the prompt would stay.
            vRefreshLineGuidance(bForce || m_eCentre != I_CENTRE_LINE);
            break;
        case GuidanceArbitrator::CGuidanceModes::I_GUIDANCE_RETURN_POINT:
            vRefreshReturnPointGuidance(bForce || m_eCentre != I_CENTRE_RETURN_POINT);
            break;
        default:
            vSetArrows(nullptr, nullptr);
            vSetCentre(I_CENTRE_EMPTY, QString());
            break;
        }
    } else if (pcl->iGetGpsIntervalMs() > I_SLOW_GPS_MS) {
        // With an unacceptable fix but an interval of 450 ms or less, neither branch runs and the
        // centre keeps what it has, such as "No GPS".
        vSetArrows(nullptr, nullptr);
        vSetCentre(I_CENTRE_PROMPT, tr("Slow GPS"));
    }
}

// The model must not be null; vRefreshGuidance has checked that.
void CGuidanceBarWidget::vRefreshLineGuidance(bool bForce)
{
    COrvaneModel& rcl = *pclModel();
    const bool bActive = rcl.bGuidanceActive();
    // Going active or inactive forces a redraw. Mark prompts and distances share I_CENTRE_LINE, so
    // m_eCentre cannot reveal this change. bUpdate stands first so that the state is stored even
    // when bForce is already set.
    bForce = m_clGuidanceActive.bUpdate(bActive, false) || bForce;
    if (!bActive) {
        const GuidanceArbitrator::CGuidanceArbitrator* pclRules = GuidanceArbitrator::CGuidanceArbitrator::pclGetInstance();
        vSetArrows(nullptr, nullptr);
        QString clPrompt;
        if (pclRules->bShowMarkA() && !rcl.bHaveGuideline())
            clPrompt = tr("Mark A");
        else if (pclRules->bShowMarkB())
            clPrompt = tr("Mark B");
        vSetCentre(I_CENTRE_LINE, clPrompt);
        return;
    }
    double dParallel = 0.0, dCrossTrack = 0.0;
    CGuidelineBase::EDirection eDirection = CGuidelineBase::MoveAhead;
    bool bOnApplied = false;
    if (!rcl.bGetGuidanceState(&dParallel, &dCrossTrack, &eDirection, &bOnApplied))
        return; // nothing valid to show: the previous text stays
    // The side to steer to is carried by eDirection, so the sign can go.
    dCrossTrack = std::fabs(dCrossTrack);
    int iDirection = eDirection;
    // Dead band of half the sensitivity, limit included: with 0.5, up to 0.25 m counts as on the
    // line. Setting the distance to zero also keeps jitter inside the band from causing redraws.
    if (dCrossTrack <= 0.5 * static_cast<double>(OrvaneConfigData::clCfg().fGetDriveSensitivity())) {
        iDirection = CGuidelineBase::OnLine;
        dCrossTrack = 0.0;
    }
    // Both caches are updated before the test; joining the calls with || would skip the second and
    // leave it stale.
    const bool bNewDistance = m_clCrossTrack.bUpdate(dCrossTrack, bForce);
    const bool bNewDirection = m_clDirection.bUpdate(iDirection, bForce);
    if (!bNewDistance && !bNewDirection)
        return;
    // The number of decimals depends on the converted value: 3.5 m is shown as 3.5, but in feet it
    // is 11.48 and becomes 11.
    const double dValue = dCrossTrack * (m_bMetric ? 1.0 : D_M_TO_FT);
    vSetCentre(I_CENTRE_LINE, clNumber(dValue, dValue > 10.0 ? 0 : 1));
    switch (iDirection) {
    case CGuidelineBase::MoveToLeft:
        vSetArrows(PC_ARROW_LEFT, PC_BLANK);
        break;
    case CGuidelineBase::OnLine:
        // On the line the arrows swap sides, so that both point inward at the number.
        vSetArrows(PC_ARROW_RIGHT, PC_ARROW_LEFT);
        break;
    default:
        vSetArrows(PC_BLANK, PC_ARROW_RIGHT);
        break;
    }
}

void CGuidanceBarWidget::vRefreshReturnPointGuidance(bool bForce)
{
    const COrvaneModel& rcl = *pclModel();
    if (!rcl.bHaveR2P()) {
        m_clReturnPointDistance.bValid = false; // a distance later is shown, whatever it is
        vSetArrows(nullptr, nullptr);
        vSetCentre(I_CENTRE_RETURN_POINT, QString());
        return;
    }
    // Steering arrows left from line guidance must go on each path below, also when the distance
    // itself is unchanged.
    vSetArrows(nullptr, nullptr);
    double dBearing = 0.0, dDistance = 0.0;
    if (!rcl.bGetR2PGuidance(&dBearing, &dDistance)) {
        // The "?" is written under the same centre kind, so only an invalid cache makes the next
        // distance replace it, even if it equals the last one.
        m_clReturnPointDistance.bValid = false;
        vSetCentre(I_CENTRE_RETURN_POINT, QStringLiteral("?"));
        return;
    }
    if (!m_clReturnPointDistance.bUpdate(dDistance, bForce))
        return;
    const double d = std::fabs(dDistance);
    QString clText;
    // The limit is compared in metres for both unit systems: 1240 m gives 1.2km or 0.8mi, 250 m
    // gives 250m or 820ft. Below 1 m one decimal is kept, so 0.5 m gives 0.5m or 1.6ft.
    if (d >= D_RETURN_KM_FROM)
        clText = m_bMetric ? clNumber(d * 0.001, 1) + QStringLiteral("km") : clNumber(d * D_M_TO_MI, 1) + QStringLiteral("mi");
    else
        clText = clNumber(d * (m_bMetric ? 1.0 : D_M_TO_FT), d < 1.0 ? 1 : 0) +
                 (m_bMetric ? QStringLiteral("m") : QStringLiteral("ft"));
    vSetCentre(I_CENTRE_RETURN_POINT, clText);
}

void CGuidanceBarWidget::vRefreshSpeed(bool bForce)
{
    const COrvaneModel* pcl = pclModel();
    if (pcl == nullptr)
        return;
    const double dSpeed = pcl->dGetSpeed();
    // The cache holds the raw speed; the display minimum and the unit factor are applied only to
    // the text.
    if (!m_clSpeed.bUpdate(dSpeed, bForce))
        return;
    const double dShown = dApplySpeedMin(dSpeed, I_SPEED_MIN_DISPLAY) * (m_bMetric ? D_MS_TO_KMH : D_MS_TO_MPH);
    vSetText(m_pclSpeedValue, clNumber(dShown, 1));
    vSetText(m_pclSpeedUnit, m_bMetric ? QStringLiteral("km/h") : tr("mph"));
}

void CGuidanceBarWidget::vRefreshSwathNumber(bool bForce)
{
    const COrvaneModel* pcl = pclModel();
    // Losing the number, or the model, ends the alternation and brings the speed back at once,
    // even in the middle of a swath phase.
    if (pcl == nullptr || !pcl->bHaveSwathNumber()) {
        m_bAlternating = false;
        m_clSwapTimer.vStop();
        m_clSwathNumber.bValid = false; // the next number starts the alternation, whatever it is
        vShowSpeed();
        return;
    }
    const int iSwath = pcl->iGetSwathNumber();
    if (m_clSwathNumber.bUpdate(iSwath, bForce)) {
        // Only positive numbers need an explicit sign: 3 gives +3, while 0 and -2 stay as they
        // are.
        vSetText(m_pclSwathNumber, iSwath > 0 ? QStringLiteral("+%1").arg(iSwath) : QStringLiteral("%1").arg(iSwath));
        // A number that changes during the alternation replaces the text without restarting the
        // running phase. The first one always gets here, because m_bAlternating is false only
        // while the cache is invalid.
        if (!m_bAlternating)
            m_clSwapTimer.vStart(I_SPEED_SHOWN_MS);
    }
    m_bAlternating = true;
}

// Each expiry starts the timer again with the length of the phase just begun: 3000 ms of speed,
// then 1500 ms of swath, a cycle of 4.5 s.
void CGuidanceBarWidget::vSwapTimerElapsed()
{
    if (!m_bAlternating) {
        vShowSpeed();
        m_clSwapTimer.vStop();
    } else if (!m_bSwathShowing) {
        vShowSwath();
        m_clSwapTimer.vStart(I_SWATH_SHOWN_MS);
    } else {
        vShowSpeed();
        m_clSwapTimer.vStart(I_SPEED_SHOWN_MS);
    }
}

void CGuidanceBarWidget::vRefreshArea(bool bForce)
{
    const COrvaneModel* pcl = pclModel();
    if (pcl == nullptr)
        return;
    const double dArea = pcl->dGetAppliedArea();
    if (m_clArea.bUpdate(dArea, bForce)) {
        const double dValue = AreaUnits::dInUnits(dArea, m_bMetric);
        vSetText(m_pclAreaValue, clNumber(dValue, AreaUnits::iDecimals(dValue)));
    }
    // Outside the cache test because the unit depends on the setting and the language, not on the
    // area.
    vSetText(m_pclAreaUnit, m_bMetric ? tr("ha") : tr("acres"));
}

// ---- labels ------------------------------------------------------------------------------

void CGuidanceBarWidget::vSetText(QLabel* pclLabel, const QString& clText)
{
    if (pclLabel->text() != clText)
        pclLabel->setText(clText);
}

void CGuidanceBarWidget::vSetArrows(const char* pcLeft, const char* pcRight)
{
    const QSize clSize = GuiHelpers::clGetScaledSize(I_ARROW_SIZE);
    auto vSet = [&](QLabel* pclLabel, const char*& rpcShown, const char* pcWanted) {
        if (pcWanted == nullptr)
            pcWanted = "";
        // Compares pointers, not text, which suffices because callers pass the shared constants;
        // equal text at another address would only cost a needless redraw. The pointer is kept,
        // not copied, so it must refer to storage that lasts, such as a literal.
        if (rpcShown == pcWanted)
            return;
        rpcShown = pcWanted;
        if (*pcWanted == '\0')
            pclLabel->clear();
        else
            pclLabel->setPixmap(ImageCache::clGetPixmap(pcWanted, clSize));
    };
    vSet(m_pclLeftArrow, m_pcLeftArrow, pcLeft);
    vSet(m_pclRightArrow, m_pcRightArrow, pcRight);
}

void CGuidanceBarWidget::vSetCentre(ECentre eCentre, const QString& clText)
{
    // Recorded with every write to the centre, even if the text is the same; vRefreshGuidance
    // depends on it.
    m_eCentre = eCentre;
    vSetText(m_pclCrossTrackValue, clText);
}

void CGuidanceBarWidget::vShowSpeed()
{
    // Changes only what is visible; the callers stop or restart the timer.
    m_bSwathShowing = false;
    m_pclSwathNumber->hide();
    m_pclSwathCaption->hide();
    m_pclSpeedValue->show();
    m_pclSpeedUnit->show();
}

void CGuidanceBarWidget::vShowSwath()
{
    m_bSwathShowing = true;
    m_pclSpeedValue->hide();
    m_pclSpeedUnit->hide();
    m_pclSwathNumber->show();
    m_pclSwathCaption->show();
}
