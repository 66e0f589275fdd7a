/*
 * Lays the running map, the bars, a readout line and two buttons over one another and keeps the
 * readout current. Signaller slots store the latest values; quality and position reports also
 * rewrite the line, while speed and sections wait for the next rewrite. Opening either menu slows
 * the map's redraw. Leaving the pattern menu restores the normal rate here, whereas after the main
 * menu it takes a call of vSetNormalRenderDelay from outside. With the map view off there is no
 * control, and the code that uses it checks for null.
 */
#include "console/RealtimePlaceholder.h"

#include "console/GuidanceBarWidget.h"
#include "console/GuidancePatternSwitcher.h"
#include "console/OrvaneArgumentParser.h"
#include "console/PlaceholderView.h"
#include "console/StatusBarWidget.h"

#include "devices/OrvanePower.h"
#include "fielddata/GuidelineBase.h"
#include "guikit/GuiHelpers.h"
#include "guikit/OrvanePushButton.h"
#include "mapview/MVBufferQGLBridge.h"
#include "mapview/MVBufferQImage.h"
#include "mapview/MVControlRTP.h"
#include "mapview/MVDriver.h"
#include "model/Model.h"
#include "model/OrvaneConfigData.h"
#include "model/Signaller.h"

#include <QLabel>
#include <QVariant>

#include <cassert>
#include <memory>

namespace {

constexpr int I_FULL_SCREEN = 2; // widget size kinds
constexpr int I_GUIDANCE_BAR = 9;
// This and the four values below are in 320 x 240 units and must go through the GuiHelpers scaling
// before use.
constexpr int I_READOUT_HEIGHT = 20; // at 320 x 240, below the guidance bar
constexpr int I_PATTERN_X = 246;     // the pattern button, at 320 x 240
constexpr int I_PATTERN_Y = 206;
constexpr int I_PATTERN_WIDTH = 70;
constexpr int I_PATTERN_HEIGHT = 30;
constexpr double D_MS_TO_KMH = 3.6;

} // namespace

// The widget the running map draws into: paint and resize go to the
// control, which is bound to the scene only while the widget is shown.
class CRealtimePlaceholder::CMapWidget : public QWidget {
public:
    // Leaves the control null when the map view is off; the widget then stays as an empty
    // background and its event handlers do nothing.
    explicit CMapWidget(QWidget* pclParent) : QWidget(pclParent)
    {
        const OrvaneArgumentParser::COrvaneArgumentParser& rcl = *OrvaneArgumentParser::COrvaneArgumentParser::pclGetInstance();
        if (!rcl.m_bUseMapView)
            return;
        CMVBufferBase* pclBuffer = nullptr;
        bool bFlip = false;
        if (rcl.m_bUseQtMapView) {
            pclBuffer = new CMVBufferQImage(this);
        } else {
            pclBuffer = new CMVBufferQGLBridge(this, false);
            bFlip = Orvane::bIsEmbedded(); // the pbuffer's rows arrive bottom-up
        }
        // The widget owns the buffer as its child, while the control merely works on it and is
        // owned by m_pclControl.
        pclBuffer->setParent(this);
        // The driver is fetched here, so with the map view off this constructor does not touch it.
        m_pclControl = std::make_unique<CMVControlRTP>(CMVDriver::pclGetInstance(), pclBuffer, bFlip);
    }
    // The control goes before its buffer (a child of this widget).
    ~CMapWidget() override { m_pclControl.reset(); }

    CMVControlRTP* pclGetControl() const { return m_pclControl.get(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_pclControl)
            m_pclControl->vPaint();
    }
    void resizeEvent(QResizeEvent*) override
    {
        if (m_pclControl)
            m_pclControl->vResize();
    }
    void showEvent(QShowEvent*) override
    {
        if (m_pclControl)
            m_pclControl->vActivate();
    }
    void hideEvent(QHideEvent*) override
    {
        if (m_pclControl)
            m_pclControl->vDeactivate();
    }

private:
    std::unique_ptr<CMVControlRTP> m_pclControl;
};

// Sibling widgets stack in the order they are created, so the map, made first, lies beneath all
// the others.
CRealtimePlaceholder::CRealtimePlaceholder(QWidget* pclParent)
    : QWidget(pclParent),
      m_pclMap(new CMapWidget(this)),
      m_pclReadout(new QLabel(this)),
      m_pclMenuButton(CPlaceholderView::pclCreateMenuButton(this)),
      m_pclPatternButton(new COrvanePushButton(0, tr("Pattern"), this)),
      m_pclGuidanceBar(new CGuidanceBarWidget(this)),
      m_pclStatusBar(new CStatusBarWidget(this)),
      m_pclPatternMenu(new CGuidancePatternSwitcher(this))
{
    const QSize clScreen = GuiHelpers::clGetScaledSize(I_FULL_SCREEN);
    m_pclMap->setGeometry(QRect(QPoint(0, 0), clScreen));
    const QSize clBar = GuiHelpers::clGetScaledSize(I_GUIDANCE_BAR);
    m_pclGuidanceBar->setGeometry(QRect(QPoint(0, 0), clBar));
    // The line starts where the guidance bar ends, so it follows the bar's scaled height.
    m_pclReadout->setGeometry(0, clBar.height(), clScreen.width(), GuiHelpers::iScaled(I_READOUT_HEIGHT));
    m_pclReadout->setProperty("fontsize", QStringLiteral("verysmall"));
    // The label lies over the map and needs a filled background of its own to be readable.
    m_pclReadout->setAutoFillBackground(true);
    m_pclReadout->setAlignment(Qt::AlignCenter);
    m_pclPatternButton->setProperty("fontsize", QStringLiteral("small"));
    m_pclPatternButton->setGeometry(QRect(QPoint(GuiHelpers::iScaled(I_PATTERN_X), GuiHelpers::iScaled(I_PATTERN_Y)),
                                          GuiHelpers::clScaledSize(I_PATTERN_WIDTH, I_PATTERN_HEIGHT)));
    m_pclPatternMenu->setGeometry(QRect(QPoint(0, 0), clScreen));
    m_pclPatternMenu->hide();
    // Each raise puts its widget on top of those before it, so the order counts: the pattern menu
    // comes last and covers the whole view, both buttons included.
    m_pclMenuButton->raise();
    m_pclPatternButton->raise();
    m_pclPatternMenu->raise();
    // Fills the line from the members' initial values, so that before any signal it shows quality
    // 0, speed 0.0, "--" for the distance and sections 0.
    vShowReadout();

    OrvaneSignaller::CSignaller* pclSignaller = &clSignaller();
    using OrvaneSignaller::CSignaller;
    // The chain stops at the first connect that fails and leaves the later ones unmade; the assert
    // then reports it.
    const bool bOkay =
        connect(pclSignaller, &CSignaller::GpsQuality, this, &CRealtimePlaceholder::vGpsQuality) &&
        connect(pclSignaller, &CSignaller::Velocity, this, &CRealtimePlaceholder::vVelocity) &&
        connect(pclSignaller, &CSignaller::SectionStatusChanged, this, &CRealtimePlaceholder::vSectionStatus) &&
        connect(pclSignaller, &CSignaller::PositionHandled, this, &CRealtimePlaceholder::vPositionHandled) &&
        connect(m_pclMenuButton, &QAbstractButton::released, this, &CRealtimePlaceholder::vMenuReleased) &&
        connect(m_pclPatternButton, &QAbstractButton::released, this, &CRealtimePlaceholder::vShowPatternMenu) &&
        connect(m_pclPatternMenu, &CGuidancePatternSwitcher::ChangeGuidancePattern, this,
                &CRealtimePlaceholder::vChangePattern) &&
        connect(m_pclPatternMenu, &CGuidancePatternSwitcher::CancelPressed, this,
                &CRealtimePlaceholder::vCancelPatternMenu);
    assert(bOkay);
    (void)bOkay;
}

CRealtimePlaceholder::~CRealtimePlaceholder() = default;

QWidget* CRealtimePlaceholder::pclGetMap() const
{
    return m_pclMap;
}

CMVControlRTP* CRealtimePlaceholder::pclGetControl() const
{
    return m_pclMap->pclGetControl();
}

void CRealtimePlaceholder::vSetNormalRenderDelay()
{
    if (CMVControlRTP* pcl = pclGetControl())
        pcl->vSetDelayInRenderLoopNormal();
}

void CRealtimePlaceholder::vGpsQuality(int iQuality)
{
    m_iQuality = iQuality;
    vShowReadout();
}

// Stored in m/s without a rewrite of the line; the new speed appears with the next quality or
// position report. The direction is not used.
void CRealtimePlaceholder::vVelocity(double dMetersPerSecond, double)
{
    m_dSpeed = dMetersPerSecond;
}

void CRealtimePlaceholder::vSectionStatus(uint32_t uiMask)
{
    m_uiSections = uiMask;
}

void CRealtimePlaceholder::vPositionHandled(CModel& rclModel)
{
    double dParallel = 0.0, dDistance = 0.0;
    CGuidelineBase::EDirection eDirection = CGuidelineBase::OnLine;
    bool bOnApplied = false;
    // The result decides whether the distance is shown at all. When it is false the values stored
    // below are ignored and the line reads "--". The parallel value and the applied flag are
    // fetched because the call delivers them, and go no further.
    m_bHaveCrossTrack = rclModel.bGetGuidanceState(&dParallel, &dDistance, &eDirection, &bOnApplied);
    m_dCrossTrack = dDistance;
    m_iDirection = eDirection;
    vShowReadout();
}

void CRealtimePlaceholder::vMenuReleased()
{
    // The menu covers the map: redraw it less often meanwhile.
    if (CMVControlRTP* pcl = pclGetControl())
        pcl->vSetDelayInRenderLoopSlow();
    // The slow delay stays in force after this signal; nothing in this method's path sets it back.
    emit ChangeView(OrvaneCommon::MatrixMenuView);
}

void CRealtimePlaceholder::vShowPatternMenu()
{
    if (CMVControlRTP* pcl = pclGetControl())
        pcl->vSetDelayInRenderLoopSlow();
    m_pclPatternMenu->show();
    // Raised again on each opening, so the menu covers its siblings even if one of them was raised
    // since the last time.
    m_pclPatternMenu->raise();
}

void CRealtimePlaceholder::vChangePattern(CGuidance::EPattern ePattern)
{
    // A choice closes the menu in the same way as a cancel, which also brings back the normal
    // redraw delay. The pattern then goes out twice: to the signaller for the running guidance and
    // to the configuration as the setting.
    vCancelPatternMenu();
    clSignaller().vSetPattern(ePattern);
    OrvaneConfigData::clCfg().vSetGuidancePattern(ePattern);
}

void CRealtimePlaceholder::vCancelPatternMenu()
{
    m_pclPatternMenu->hide();
    vSetNormalRenderDelay();
}

// Rewrites the whole line from the stored members, so it can be called after any of them changes.
void CRealtimePlaceholder::vShowReadout()
{
    QString clCrossTrack = QStringLiteral("--");
    if (m_bHaveCrossTrack) {
        // The letter is the side to move to, not the side the vehicle is on. A distance of 0.237
        // with MoveToLeft gives "0.24 m L"; on the line there is no letter.
        const char* pcSide = m_iDirection == CGuidelineBase::MoveToLeft    ? " L"
                             : m_iDirection == CGuidelineBase::MoveToRight ? " R"
                                                                           : "";
        clCrossTrack = tr("%L1 m").arg(m_dCrossTrack, 0, 'f', 2) + QLatin1String(pcSide);
    }
    // Each arg fills the lowest marker still left, so the calls must keep the order of the
    // numbers. A speed of 2.5 m/s shows as 9.0 km/h, with the decimal sign of the locale because
    // of the L. The section mask is in hexadecimal: bits 0 to 4 set read "1f".
    m_pclReadout->setText(tr("GPS %1  %L2 km/h  XTE %3  Sections %4")
                              .arg(m_iQuality)
                              .arg(m_dSpeed * D_MS_TO_KMH, 0, 'f', 1)
                              .arg(clCrossTrack)
                              .arg(m_uiSections, 0, 16));
}
