/*
 * Draws the guidance lines of the current pass and its neighbours in perspective, as seen by a
 * camera that follows the reported position and heading. The position, velocity and antenna height
 * slots only store values and set m_bDirty; PositionHandled then does one refresh for whatever has
 * changed, if the widget is visible. A refresh must update the camera before it rebuilds the
 * lines, because the camera yields the ground region for which the model is asked for segments.
 * Painting computes no geometry: it strokes the two stored line lists and the horizon.
 */
#include "console/GOVGuidelineWidget.h"

#include "core/Position.h"
#include "devices/DebugOutput.h"
#include "geometry/Constants.h"
#include "guikit/GuiHelpers.h"
#include "model/OrvaneConfigData.h"
#include "model/OrvaneModel.h"
#include "model/Signaller.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <ostream>

namespace VideoGui {

namespace {

constexpr int I_FULL_SCREEN = 2; // widget size kind
constexpr double D_CAMERA_AHEAD_METRES = 0.5;
constexpr double D_DEGREES_TO_RADIANS = CompGeom::I_PI / 180.0;
// The passes drawn around the current one, in drawing order.
constexpr int AI_NEIGHBOUR_PASSES[] = {-2, 2, -1, 1};

QPen clPen(const QColor& clColour, int iWidth)
{
    return QPen(QBrush(clColour, Qt::SolidPattern), iWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// Constant for the process; widths in screen pixels, not scaled.
struct SPens {
    // Each white outline is 2 pixels wider than the line drawn over it (4 under 2, 5 under 3),
    // which leaves a rim of about 1 pixel on either side.
    QPen clHorizon = clPen(Qt::black, 1);
    QPen clNeighbourOutline = clPen(Qt::white, 4);
    QPen clCurrentOutline = clPen(Qt::white, 5);
    QPen clNeighbour = clPen(Qt::black, 2);
    QPen clCurrent = clPen(QColor::fromRgbF(0.97, 0.58, 0.12, 1.0), 3);
};

const SPens& rstPens()
{
    // Built on the first call and then shared by all instances of the widget.
    static const SPens s_st;
    return s_st;
}

// One line on the debug stream for a connection that failed.
bool bConnected(bool bOkay, int iLine, const char* pcSignal, const char* pcSender)
{
    if (!bOkay)
        DebugOutput::clDebugStream() << __FILE__ << " (" << iLine << ") failed to connect to the \"" << pcSignal
                                     << "\" signal from \"" << pcSender << "\".\n";
    // The result is handed back unchanged, so the caller can both report a failure and collect it.
    return bOkay;
}

} // namespace

CGOVGuidelineWidget::CGOVGuidelineWidget(QWidget* pclParent) : QWidget(pclParent)
{
    // The camera image takes the full-screen size, not the size of this widget, so projected
    // points come out in full-screen pixels.
    const QSize clScreen = GuiHelpers::clGetScaledSize(I_FULL_SCREEN);
    m_clCamera.bSetImageSize(clScreen.width(), clScreen.height());
    m_clCamera.bSetFieldOfView(D_FIELD_OF_VIEW_DEGREES);
    m_clCamera.bSetDepthRange(D_NEAR_METRES, D_FAR_METRES);
    COrvaneConfigData& rclCfg = OrvaneConfigData::clCfg();
    m_dCameraHeight = static_cast<double>(rclCfg.fGetTiltAntennaHeight());
    m_bDirty = true;

    using OrvaneSignaller::CSignaller;
    COrvaneModel* pclModel = clSignaller().pclCurrentModel();
    bool bOk = bConnected(static_cast<bool>(connect(&clSignaller(), &CSignaller::Position, this,
                                                    &CGOVGuidelineWidget::Position)),
                          __LINE__, "Position(CPosition)", "sgnlr");
    // The new connection stands to the left of &&, so it is still attempted and reported when an
    // earlier one has failed.
    bOk = bConnected(static_cast<bool>(connect(&clSignaller(), &CSignaller::Velocity, this,
                                               &CGOVGuidelineWidget::Velocity)),
                     __LINE__, "Velocity(double, double)", "sgnlr") &&
          bOk;
    // A null model counts as a failed connection and is reported like one.
    bOk = bConnected(pclModel != nullptr && static_cast<bool>(connect(pclModel, &COrvaneModel::PositionHandled, this,
                                                                      &CGOVGuidelineWidget::PositionHandled)),
                     __LINE__, "PositionHandled()", "model") &&
          bOk;
    bOk = bConnected(static_cast<bool>(connect(&rclCfg, &COrvaneConfigData::TiltAntennaHeight, this,
                                               &CGOVGuidelineWidget::TiltAntennaHeight)),
                     __LINE__, "TiltAntennaHeight(float)", "cfg") &&
          bOk;
    // With NDEBUG defined the assert vanishes and the widget carries on without the failed
    // connection; the cast below keeps bOk from being reported as unused.
    assert(bOk);
    (void)bOk;
}

CGOVGuidelineWidget::~CGOVGuidelineWidget() = default;

void CGOVGuidelineWidget::vUpdateCamera()
{
    // Level 0.5 gives a pitch of exactly I_HALF_PI, and the full range swings it 20 degrees to
    // either side. Level 0.75, for example, adds 0.25 * 40 = 10 degrees.
    const double dPitch = CompGeom::I_HALF_PI + (static_cast<double>(m_fTiltLevel) - 0.5) * 40.0 * D_DEGREES_TO_RADIANS;
    m_clCamera.vSetYaw(-m_dHeading);
    m_clCamera.vSetPitch(dPitch);
    m_clCamera.vSetPosition(m_dEasting + D_CAMERA_AHEAD_METRES * m_adOffset[0],
                            m_dNorthing + D_CAMERA_AHEAD_METRES * m_adOffset[1]);
    m_clCamera.bSetHeight(m_dCameraHeight);
    m_clCamera.vUpdate();
    // Far edge (right, left), then near edge (left, right) of the seen ground.
    const double* pd = m_clCamera.pdGetTransform();
    const xy stP0(pd[0], pd[1]), stP1(pd[2], pd[3]), stP2(pd[4], pd[5]), stP3(pd[6], pd[7]);
    // The region is a strip along the line between the middles of the two edges, with the length
    // of the far edge as its width. Corners (10, 100), (-10, 100), (-1, 2) and (1, 2) give the
    // line from (0, 100) to (0, 2) and a width of 20.
    const xy stFar((stP0.x + stP1.x) / 2.0, (stP0.y + stP1.y) / 2.0);
    const xy stNear((stP2.x + stP3.x) / 2.0, (stP2.y + stP3.y) / 2.0);
    const double dWidth = std::hypot(stP0.x - stP1.x, stP0.y - stP1.y);
    m_pclRegion = std::make_unique<Guidance::CWindow>(line(stFar, stNear), dWidth, true);
}

void CGOVGuidelineWidget::vRebuild()
{
    // Counted before the early return, so a rebuild that ends with no lines counts too. The lists
    // are also emptied first: once guidance is inactive, the old lines disappear with the next
    // refresh.
    ++m_lRebuilds;
    m_clCurrentLines.clear();
    m_clNeighbourLines.clear();
    COrvaneModel* pclModel = clSignaller().pclCurrentModel();
    if (!m_pclRegion || pclModel == nullptr || !pclModel->bGuidanceActive())
        return;
    AddSegmentList(m_clCurrentLines, pclModel, 0);
    // All neighbour passes collect in one list because they share their pens; the current pass has
    // its own.
    for (int iPass : AI_NEIGHBOUR_PASSES)
        AddSegmentList(m_clNeighbourLines, pclModel, iPass);
}

void CGOVGuidelineWidget::vRefresh()
{
    // update() only schedules the painting, so both lists are complete before paintEvent reads
    // them.
    m_bDirty = false;
    vUpdateCamera();
    vRebuild();
    update();
}

void CGOVGuidelineWidget::AddSegmentList(QVector<QLineF>& rclList, CModel* pclModel, int iPass)
{
    // vRebuild, the caller, has already returned if either pointer is null; the asserts guard any
    // new caller.
    assert(m_pclRegion != nullptr && "m_pclRegion!=__null");
    assert(pclModel != nullptr && "pclModel!=__null");
    vAppendProjected(pclModel->clGetGuideSegments(*m_pclRegion, iPass), rclList);
}

void CGOVGuidelineWidget::vAppendProjected(const Guidance::CSegmentList& clSegments, QVector<QLineF>& rclList) const
{
    // Segments lie on the ground, hence z = 0, and start with w = 1. The helpers change the
    // coordinates in place, so their order matters: clipping needs the undivided w, and the image
    // conversion takes divided values. A segment for which a helper returns false is left out. The
    // list is appended to, never cleared here.
    for (const SLineSeg& clSegment : clSegments) {
        double x1 = clSegment.p0.x, y1 = clSegment.p0.y, z1 = 0.0, w1 = 1.0;
        double x2 = clSegment.p1.x, y2 = clSegment.p1.y, z2 = 0.0, w2 = 1.0;
        m_clCamera.vTransform(x1, y1, z1, w1);
        m_clCamera.vTransform(x2, y2, z2, w2);
        // A point behind the camera would land mirrored after the divide:
        // the part behind the near plane is cut off first.
        if (!CCameraProjection::bClipNearPlane(x1, y1, z1, w1, x2, y2, z2, w2))
            continue;
        if (!CCameraProjection::bPerspectiveDivide(x1, y1, z1, w1) ||
            !CCameraProjection::bPerspectiveDivide(x2, y2, z2, w2))
            continue;
        if (!CCameraProjection::bProjectSegment(x1, y1, z1, x2, y2, z2))
            continue;
        m_clCamera.vToImageCoordinates(x1, y1);
        m_clCamera.vToImageCoordinates(x2, y2);
        rclList.append(QLineF(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                              static_cast<float>(y2)));
    }
}

void CGOVGuidelineWidget::Position(const CPosition& clPosition)
{
    // An exact repeat leaves the flag alone, so a standing vehicle causes no rebuild.
    if (clPosition.dEasting == m_dEasting && clPosition.dNorthing == m_dNorthing)
        return;
    m_dEasting = clPosition.dEasting;
    m_dNorthing = clPosition.dNorthing;
    m_bDirty = true;
}

void CGOVGuidelineWidget::Velocity(double, double dDirection)
{
    const double dHeading = dDirection + CompGeom::I_HALF_PI;
    if (dHeading == m_dHeading)
        return;
    m_dHeading = dHeading;
    // The offset is the unit vector (-sin h, cos h) of heading h: heading 0 gives (0, 1), purely
    // northing, and a quarter turn more gives (-1, 0). It is stored here so that vUpdateCamera
    // need not compute it again.
    m_adOffset[0] = std::sin(-dHeading);
    m_adOffset[1] = std::cos(dHeading);
    m_bDirty = true;
}

void CGOVGuidelineWidget::TiltAntennaHeight(float fMetres)
{
    const double dHeight = static_cast<double>(fMetres);
    if (dHeight == m_dCameraHeight)
        return;
    m_dCameraHeight = dHeight;
    m_bDirty = true;
}

void CGOVGuidelineWidget::PositionHandled()
{
    // While hidden, the flag stays set and no work is done; showEvent catches up.
    if (isVisible() && m_bDirty)
        vRefresh();
}

void CGOVGuidelineWidget::showEvent(QShowEvent*)
{
    // Refreshes whatever m_bDirty says, so the lines match the model's guidance at the time of
    // showing.
    if (isVisible())
        vRefresh();
}

void CGOVGuidelineWidget::vSetTiltLevel(float fLevel)
{
    // Clamping comes before the comparison, so a step beyond either end becomes the level already
    // held and causes neither a refresh nor a signal.
    const float fClamped = std::clamp(fLevel, 0.0f, 1.0f);
    if (fClamped == m_fTiltLevel)
        return;
    m_fTiltLevel = fClamped;
    m_bDirty = true;
    if (isVisible())
        vRefresh();
    // Sent after the refresh, so receivers find the camera already updated if the widget is
    // visible. A hidden widget sends it too.
    emit ZoomLevelChanged(m_fTiltLevel);
}

void CGOVGuidelineWidget::vRaiseTiltLevel()
{
    vSetTiltLevel(static_cast<float>(static_cast<double>(m_fTiltLevel) + D_TILT_STEP));
}

void CGOVGuidelineWidget::vLowerTiltLevel()
{
    vSetTiltLevel(static_cast<float>(static_cast<double>(m_fTiltLevel) - D_TILT_STEP));
}

void CGOVGuidelineWidget::paintEvent(QPaintEvent*)
{
    QPainter clPainter(this);
    clPainter.setRenderHint(QPainter::Antialiasing, false);
    clPainter.setPen(rstPens().clHorizon);
    const int iHorizon = static_cast<int>(m_clCamera.dGetHorizonY());
    clPainter.drawLine(0, iHorizon, width(), iHorizon);
    // Both outlines are drawn before either set of inner lines. Where passes cross or run close
    // together, a white outline therefore cannot cover an inner line, and the current pass ends up
    // on top.
    if (!m_clNeighbourLines.isEmpty()) {
        clPainter.setPen(rstPens().clNeighbourOutline);
        clPainter.drawLines(m_clNeighbourLines);
    }
    if (!m_clCurrentLines.isEmpty()) {
        clPainter.setPen(rstPens().clCurrentOutline);
        clPainter.drawLines(m_clCurrentLines);
    }
    if (!m_clNeighbourLines.isEmpty()) {
        clPainter.setPen(rstPens().clNeighbour);
        clPainter.drawLines(m_clNeighbourLines);
    }
    if (!m_clCurrentLines.isEmpty()) {
        clPainter.setPen(rstPens().clCurrent);
        clPainter.drawLines(m_clCurrentLines);
    }
}

} // namespace VideoGui
