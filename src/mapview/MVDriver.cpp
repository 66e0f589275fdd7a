/*
 * Carries signals of the signaller, the model and the arbitrator into the map layers, turning
 * eastings and northings into scene coordinates relative to one origin. The first known position
 * fixes that origin, so each path sets it before converting. Boom movements reach the other layers
 * through a notification, but their coverage is queued and written in a deferred step, or earlier
 * when the applied layer is fetched or a frame is prepared. A handled position leads to a render
 * from the event loop, with a longer wait as the fallback. Coverage is also saved to a file and
 * loaded from it, or rebuilt from the records when the file does not fit.
 */
#include "mapview/MVDriver.h"

#include "mapview/MVBaseView.h"
#include "mapview/MVLayerApplied.h"
#include "mapview/MVLayerStack.h"
#include "mapview/MVQuadLoad.h"
#include "mapview/MVQuadSave.h"
#include "mapview/MVQuadTree.h"
#include "mapview/MVRendererQt.h"

#include "devices/DebugOutput.h"
#include "devices/OrvaneLED.h"
#include "fielddata/BoundaryObjectSet.h"
#include "fielddata/PolygonBoundary.h"
#include "fielddata/PolylineRecord.h"
#include "fielddata/RecordObjectSet.h"
#include "guidance/Window.h"
#include "model/DataController.h"
#include "model/Model.h"
#include "model/OrvaneModel.h"
#include "model/Signaller.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

CMVDriver* g_pclInstance = nullptr;
IMVDriverShell* g_pclShell = nullptr;

constexpr int I_REDRAW_WAIT_MS = 500;
constexpr int I_REBUILD_BATCH = 200;
constexpr int I_REBUILD_BRIGHTNESS = 12; // percent
constexpr int I_CENTRE_LED = 5;

// Cuts toward zero to a multiple of 100 m: 512345.6 becomes 512300 and -250 becomes -200.
double dOnGrid(double d) { return std::trunc(d / 100.0) * 100.0; }

} // namespace

bool SMVMapOptions::bFramebufferFromEnvironment()
{
    // Both comparisons are exact, so a value with further options appended does not count. Either
    // variable is enough.
    const char* pcQws = std::getenv("QWS_DISPLAY");
    const char* pcQpa = std::getenv("QT_QPA_PLATFORM");
    return (pcQws != nullptr && std::strcmp(pcQws, "LinuxFb:/dev/fb1") == 0) ||
           (pcQpa != nullptr && std::strcmp(pcQpa, "linuxfb:fb=/dev/fb1") == 0);
}

// Has to run before the first pclGetInstance, which hands the shell to the driver it creates. A
// later call does not reach an existing driver.
void CMVDriver::vSetShell(IMVDriverShell* pclShell) { g_pclShell = pclShell; }

CMVDriver* CMVDriver::pclGetInstance()
{
    if (g_pclInstance == nullptr) {
        OrvaneSignaller::CSignaller& rclSignaller = clSignaller();
        COrvaneModel* pclModel = rclSignaller.pclCurrentModel();
        SMVMapOptions stOptions;
        // The environment decides only without a shell; the shell's options replace the whole
        // structure, this field included.
        stOptions.bFramebufferMapView = SMVMapOptions::bFramebufferFromEnvironment();
        if (g_pclShell != nullptr)
            stOptions = g_pclShell->stGetMapOptions();
        g_pclInstance = new CMVDriver(&rclSignaller, pclModel, pclModel, stOptions,
                                      g_pclShell != nullptr ? g_pclShell->pclGetGuidanceArbitrator() : nullptr,
                                      g_pclShell);
    }
    return g_pclInstance;
}

bool CMVDriver::bConnect(QObject* sender, const char* signal, const char* slot, const char* senderName, int line)
{
    // A null sender is reported in the same way as a refused connection, so the caller needs no
    // check of its own.
    if (sender != nullptr && connect(sender, signal, this, slot))
        return true;
    // SIGNAL() prefixes the signature with a digit.
    DebugOutput::clDebugStream() << "CMVDriver.cpp (" << line << ") failed to connect to the \"" << (signal + 1)
                                 << "\" signal from \"" << senderName << "\".\n";
    return false;
}

CMVDriver::CMVDriver(QObject* signaller, QObject* modelObject, CModel* model, const SMVMapOptions& options,
                     QObject* arbitrator, IMVDriverShell* shell)
    : QObject(nullptr), m_pclModel(model), m_pclShell(shell)
{
    MVLayerStack::vAddConsoleLayers(*this, options);

    bool bOk = true;
    const char* pcS = "sgnlr";
    // These connections are matched by the text of the signatures at run time. A changed parameter
    // list therefore still compiles and shows up only as a failed connection. The &= evaluates its
    // right side in any case, so each failure is logged before the assertion below.
    bOk &= bConnect(signaller, SIGNAL(LoadAppliedQuadtree()), SLOT(LoadAppliedQuadtree()), pcS, __LINE__);
    bOk &= bConnect(signaller, SIGNAL(SaveAppliedQuadtree()), SLOT(SaveAppliedQuadtree()), pcS, __LINE__);
    bOk &= bConnect(signaller, SIGNAL(Position(CPosition)), SLOT(Position(CPosition)), pcS, __LINE__);
    bOk &= bConnect(signaller, SIGNAL(Velocity(double,double)), SLOT(Velocity(double,double)), pcS, __LINE__);
    bOk &= bConnect(signaller, SIGNAL(BoomSectionsMoved(CModel,std::vector<line>,uint32_t,uint32_t,uint32_t)),
                    SLOT(BoomSectionsMoved(CModel,std::vector<line>,uint32_t,uint32_t,uint32_t)), pcS, __LINE__);
    bOk &= bConnect(signaller, SIGNAL(SectionStatusChanged(uint32_t)), SLOT(SectionStatusChanged(uint32_t)), pcS,
                    __LINE__);
    bOk &= bConnect(signaller, SIGNAL(SwathWidth(double)), SLOT(SwathWidth(double)), pcS, __LINE__);
    bOk &= bConnect(signaller, SIGNAL(NewPattern(CGuidance::EPattern)), SLOT(NewPattern(CGuidance::EPattern)), pcS,
                    __LINE__);
    bOk &= bConnect(signaller, SIGNAL(GuidelinePointsChanged(bool,CPosition,bool,CPosition)),
                    SLOT(GuidelinePointsChanged(bool,CPosition,bool,CPosition)), pcS, __LINE__);
    bOk &= bConnect(signaller, SIGNAL(BoundaryCollection(bool)), SLOT(BoundaryCollection(bool)), pcS, __LINE__);
    const char* pcM = "model";
    bOk &= bConnect(modelObject, SIGNAL(BoundaryDataSwitched()), SLOT(BoundaryDataSwitched()), pcM, __LINE__);
    bOk &= bConnect(modelObject, SIGNAL(BoundaryDataCleared()), SLOT(BoundaryDataCleared()), pcM, __LINE__);
    bOk &= bConnect(modelObject, SIGNAL(AppliedDataCleared()), SLOT(AppliedDataCleared()), pcM, __LINE__);
    bOk &= bConnect(modelObject, SIGNAL(R2PSet()), SLOT(R2PSet()), pcM, __LINE__);
    bOk &= bConnect(modelObject, SIGNAL(R2PCleared()), SLOT(R2PCleared()), pcM, __LINE__);
    // A missing arbitrator is allowed and does not count as a failed connection.
    if (arbitrator != nullptr) // the shell's arbitrator, once the shell provides one
        bOk &= bConnect(arbitrator, SIGNAL(GuidanceModeChanged()), SLOT(GuidanceModeChanged()), "guida", __LINE__);
    bOk &= bConnect(modelObject, SIGNAL(PositionHandled()), SLOT(PositionHandled()), pcM, __LINE__);

    // The starting width is read from the model, so the scene does not have to wait for the first
    // SwathWidth signal.
    if (m_pclModel != nullptr)
        SetSwathWidth(static_cast<float>(m_pclModel->dGetSwathWidth()));

    m_clDelayUpdateTimer.setSingleShot(true);
    m_clDelayUpdateTimer.setInterval(I_REDRAW_WAIT_MS);
    if (!connect(&m_clDelayUpdateTimer, SIGNAL(timeout()), this, SLOT(UpdateWaitTimeout()))) {
        DebugOutput::clDebugStream() << "CMVDriver.cpp (" << __LINE__
                                     << ") failed to connect to the \"timeout()\" signal from \"&m_clDelayUpdateTimer\""
                                        " to \"UpdateWaitTimeout()\".\n";
        bOk = false;
    }
    m_clRenderSoon.setSingleShot(true);
    // An interval of 0 fires when control is back in the event loop, after the current chain of
    // slots has returned.
    m_clRenderSoon.setInterval(0);
    bOk &= static_cast<bool>(connect(&m_clRenderSoon, &QTimer::timeout, this, &CMVDriver::vDeferredStep));
    assert(bOk);
    (void)bOk;
}

// The queue goes with the trees it was meant for.
CMVDriver::~CMVDriver() = default;

CMVLayerApplied* CMVDriver::pclGetAppliedLayer() const
{
    // Callers read, save or replace the trees, so movements still in the queue have to be in them
    // first.
    vWritePendingBoomSections();
    return static_cast<CMVLayerApplied*>(FindLayer(CMVLayerApplied::GetLayerId()));
}

void CMVDriver::vSetOriginIfUnset(double easting, double northing)
{
    if (m_bHaveOrigin)
        return;
    // Queued points are relative to the origin in force when they were queued, so they are written
    // before a new one is announced.
    vWritePendingBoomSections();
    m_dOriginEasting = dOnGrid(easting);
    // An easting of 512345.6 gives the origin 512300 and leaves a scene x of 45.6. Small values
    // matter because scene coordinates are floats: near 5000000 a float moves in steps of 0.5 m.
    m_dOriginNorthing = dOnGrid(northing);
    m_bHaveOrigin = true;
    NotifyOrigin(m_dOriginEasting, m_dOriginNorthing);
}

void CMVDriver::Position(const CPosition& clPos)
{
    if (m_pclModel == nullptr || !m_pclModel->bHaveAcceptableGps() || !m_pclModel->bHaveVehiclePosition()) {
        // The applied layer joins no strip across the loss: the movements before it go first.
        vWritePendingBoomSections();
        NotifyPositionLost();
    } else {
        // The origin must exist before the conversion on the next line; only the first accepted
        // position sets it.
        vSetOriginIfUnset(clPos.dEasting, clPos.dNorthing);
        SetPosition(fSceneX(clPos.dEasting), fSceneY(clPos.dNorthing));
    }
    vRestartTimer();
}

void CMVDriver::Velocity(double speed, double direction)
{
    SetVelocity(static_cast<float>(speed), static_cast<float>(direction));
    vRestartTimer();
}

void CMVDriver::BoomSectionsMoved(const CModel&, const std::vector<line>& sections, uint32_t current, uint32_t,
                                  uint32_t estimated)
{
    // The first end of the first section can fix the origin when boom data arrives before any
    // position.
    if (!sections.empty())
        vSetOriginIfUnset(sections.front().p0.x, sections.front().p0.y);
    // A member is reused here because clear keeps the vector's capacity, which spares an
    // allocation at each movement.
    std::vector<float>& afPoints = m_afBoomPoints;
    afPoints.clear();
    // Four floats per section, both ends as x and y: three sections give 12 floats.
    for (const line& clSection : sections) {
        afPoints.push_back(fSceneX(clSection.p0.x));
        afPoints.push_back(fSceneY(clSection.p0.y));
        afPoints.push_back(fSceneX(clSection.p1.x));
        afPoints.push_back(fSceneY(clSection.p1.y));
    }
    // The coverage write is the costly part: queued for the deferred step.
    CMVLayerApplied* pclApplied = static_cast<CMVLayerApplied*>(FindLayer(CMVLayerApplied::GetLayerId()));
    NotifyBoomSections(afPoints, current, estimated, pclApplied);
    if (pclApplied != nullptr) {
        // The entry is made before the points are appended, so uiFirst is the old size. Two
        // movements of 12 floats start at 0 and 12. An index stays valid when the vector grows,
        // where a pointer would not.
        m_astPendingBooms.push_back({m_afPendingPoints.size(), afPoints.size(), current, estimated});
        m_afPendingPoints.insert(m_afPendingPoints.end(), afPoints.begin(), afPoints.end());
        vStartDeferredStep();
    }
    vRestartTimer();
}

// Writes the movements in the order they came and empties the queue. It is const because const
// getters call it.
void CMVDriver::vWritePendingBoomSections() const
{
    if (m_astPendingBooms.empty())
        return;
    // FindLayer is used directly because pclGetAppliedLayer calls this method, and the queue is
    // still full at this point: the two would call each other without end.
    auto* pclApplied = static_cast<CMVLayerApplied*>(FindLayer(CMVLayerApplied::GetLayerId()));
    if (pclApplied != nullptr)
        for (const SPendingBoom& st : m_astPendingBooms) {
            const auto it = m_afPendingPoints.begin() + static_cast<std::ptrdiff_t>(st.uiFirst);
            m_afBoomScratch.assign(it, it + static_cast<std::ptrdiff_t>(st.uiCount));
            pclApplied->OnBoomSections(m_afBoomScratch, st.uiCurrent, st.uiEstimated);
        }
    // The queue is emptied even when there is no applied layer to take it.
    vDropPendingBoomSections();
}

// Where the trees are cleared next, writing the queue first would change nothing.
void CMVDriver::vDropPendingBoomSections() const
{
    m_astPendingBooms.clear();
    m_afPendingPoints.clear();
}

void CMVDriver::SectionStatusChanged(uint32_t mask)
{
    NotifySectionStatus(mask);
    vRestartTimer();
}

void CMVDriver::SwathWidth(double width)
{
    SetSwathWidth(static_cast<float>(width));
    vRestartTimer();
}

void CMVDriver::NewPattern(CGuidance::EPattern)
{
    // A scene that is not dirty would only have its last frame repainted. Marked dirty, it is
    // drawn again, and PrepareDraw fetches the guide lines of the new pattern.
    SetDirty(true);
    vRestartTimer();
}

void CMVDriver::GuidelinePointsChanged(bool aValid, const CPosition& a, bool bValid, const CPosition& b)
{
    // A point that is not valid is passed on as (0, 0) with its flag false.
    float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
    // Point A takes precedence for the origin; B is used only when A is not valid.
    if (aValid)
        vSetOriginIfUnset(a.dEasting, a.dNorthing);
    else if (bValid)
        vSetOriginIfUnset(b.dEasting, b.dNorthing);
    if (aValid) {
        ax = fSceneX(a.dEasting);
        ay = fSceneY(a.dNorthing);
    }
    if (bValid) {
        bx = fSceneX(b.dEasting);
        by = fSceneY(b.dNorthing);
    }
    NotifyABPoints(aValid, ax, ay, bValid, bx, by);
    vRestartTimer();
}

void CMVDriver::BoundaryCollection(bool inProgress)
{
    // The layers learn of the recording state before the polygons are rebuilt.
    NotifyBoundaryRecording(inProgress);
    BoundaryDataSwitched();
    vRestartTimer();
}

void CMVDriver::BoundaryDataSwitched()
{
    vRebuildBoundaries();
    vRestartTimer();
}

void CMVDriver::vRebuildBoundaries()
{
    // The old polygons go first, so a model without a boundary ends with none shown.
    NotifyBoundariesCleared();
    if (m_pclModel == nullptr || !m_pclModel->bHaveBoundary() || m_pclModel->pclGetBoundarySet() == nullptr)
        return;
    CBoundaryObjectSet& rclSet = *m_pclModel->pclGetBoundarySet();
    for (auto it = rclSet.begin(CGeoData::I_CLASS_POLYGON_BND); it != rclSet.end(); ++it) {
        auto* pclBoundary = static_cast<CPolygonBoundary*>(*it);
        if (pclBoundary == nullptr)
            continue;
        std::vector<float> afPoints;
        float fMinX = 0.0f, fMinY = 0.0f, fMaxX = 0.0f, fMaxY = 0.0f;
        for (auto itVertex = pclBoundary->begin(); itVertex != pclBoundary->end(); ++itVertex) {
            const CPosition& rclPos = itVertex->clPosition;
            vSetOriginIfUnset(rclPos.dEasting, rclPos.dNorthing);
            const float x = fSceneX(rclPos.dEasting), y = fSceneY(rclPos.dNorthing);
            // The first vertex seeds the box; starting from zeros would stretch it to the scene's
            // origin.
            if (afPoints.empty()) {
                fMinX = fMaxX = x;
                fMinY = fMaxY = y;
            }
            fMinX = std::min(fMinX, x);
            fMaxX = std::max(fMaxX, x);
            fMinY = std::min(fMinY, y);
            fMaxY = std::max(fMaxY, y);
            afPoints.push_back(x);
            afPoints.push_back(y);
        }
        // Six floats are three vertices, the fewest that enclose an area. Shorter boundaries are
        // left out.
        if (afPoints.size() > 5)
            NotifyBoundaryPolygon(afPoints, fMinX, fMinY, fMaxX, fMaxY);
    }
}

void CMVDriver::BoundaryDataCleared()
{
    NotifyBoundaryRecording(false);
    NotifyBoundariesCleared();
    vRestartTimer();
}

void CMVDriver::AppliedDataCleared()
{
    // The queue is dropped before the clearing, or the next deferred step would write old
    // movements into the emptied trees.
    vDropPendingBoomSections();
    NotifyAppliedCleared();
    ResetExtents();
    vRestartTimer();
}

void CMVDriver::R2PSet()
{
    if (m_pclModel != nullptr) {
        const CPosition clR2P = m_pclModel->clGetR2P();
        vSetOriginIfUnset(clR2P.dEasting, clR2P.dNorthing);
        // The arguments are converted only after the origin is certain, as the return point may be
        // the first position known.
        NotifyReturnPoint(true, fSceneX(clR2P.dEasting), fSceneY(clR2P.dNorthing));
    }
    vRestartTimer();
}

void CMVDriver::R2PCleared()
{
    NotifyReturnPoint(false, 0.0f, 0.0f);
    vRestartTimer();
}

void CMVDriver::GuidanceModeChanged()
{
    // The flag is true for mode 2 alone, and false without a shell.
    NotifyGuidanceMode(m_pclShell != nullptr && m_pclShell->iGetGuidanceMode() == 2);
    vRestartTimer();
}

// The fix's other notifications (section mask, steering) are still on their
// way in this call chain: the render runs from the event loop's next turn.
void CMVDriver::PositionHandled()
{
    // The render asked for below takes the place of the waiting one.
    m_clDelayUpdateTimer.stop();
    m_bRenderSoon = true;
    vStartDeferredStep();
}

void CMVDriver::UpdateWaitTimeout()
{
    m_clDelayUpdateTimer.stop();
    // Written before the request, so the frame shows the coverage up to now.
    vWritePendingBoomSections();
    vRequestRender();
}

// The queued coverage, then the render a handled fix asked for.
void CMVDriver::vDeferredStep()
{
    vWritePendingBoomSections();
    // Boom movements start this step too; without a handled position they only get their coverage
    // written.
    if (!m_bRenderSoon)
        return;
    // Cleared before the request, so a position handled while it runs can ask for another render.
    m_bRenderSoon = false;
    vRequestRender();
}

void CMVDriver::PrepareDraw()
{
    vWritePendingBoomSections(); // a render of the controls' own
    CMVBaseView* pclView = GetView();
    if (!m_bHaveOrigin || pclView == nullptr)
        return;
    // Guide lines are fetched anew for each frame because the window follows the view. Clearing
    // comes before the next test, so lines vanish when guidance ends.
    NotifyGuideLinesCleared();
    if (m_pclModel == nullptr || !(m_pclModel->bGuidanceActive() || m_pclModel->bHaveGuideline()))
        return;
    const float* q = pclView->GetGroundQuad(); // (x, y) of P0 .. P3
    // M is the middle of the side P0 to P1 and N that of the side P2 to P3; the line between them
    // is the axis of the visible ground.
    const double dMx = 0.5 * (q[0] + q[2]), dMy = 0.5 * (q[1] + q[3]);
    const double dNx = 0.5 * (q[4] + q[6]), dNy = 0.5 * (q[5] + q[7]);
    const double dL = std::hypot(double(q[2]) - q[0], double(q[3]) - q[1]);
    // Each end lies a quarter of the axis beyond its side. With M at (0, 0) and N at (0, 100), A
    // is (0, -25) and B is (0, 125), a length of 150. The origin is added back because the model
    // works in eastings and northings.
    const xy stA(dNx + 1.25 * (dMx - dNx) + m_dOriginEasting, dNy + 1.25 * (dMy - dNy) + m_dOriginNorthing);
    const xy stB(dMx + 1.25 * (dNx - dMx) + m_dOriginEasting, dMy + 1.25 * (dNy - dMy) + m_dOriginNorthing);
    // The width is the length of the side P0 to P1 times 1.5625, so 80 m give 125 m.
    const Guidance::CWindow clWindow(line(stA, stB), dL * 1.5625, true);
    vSendGuideSegments(0, m_pclModel->clGetGuideSegments(clWindow, 0));
    // The passes on either side are fetched only up to a view distance of 500; farther out just
    // pass 0 is sent.
    if (pclView->GetDistance() <= 500.0f) {
        vSendGuideSegments(-1, m_pclModel->clGetGuideSegments(clWindow, -1));
        vSendGuideSegments(1, m_pclModel->clGetGuideSegments(clWindow, 1));
    }
}

// Joins segments that follow one another into polylines and sends each as soon as a gap ends it.
// Segments (0,0)-(10,0), (10,0)-(20,5) and (50,0)-(60,0) give one line of three points and one of
// two.
void CMVDriver::vSendGuideSegments(int pass, const Guidance::CSegmentList& segments)
{
    if (segments.empty())
        return;
    vSetOriginIfUnset(segments.front().p0.x, segments.front().p0.y);
    std::vector<float> afPoints;
    const line* pclPrevious = nullptr;
    for (const line& clSegment : segments) {
        // The ends are compared exactly and in double precision, before the conversion to floats,
        // so even a tiny gap starts a new line.
        if (pclPrevious == nullptr || !(clSegment.p0.x == pclPrevious->p1.x && clSegment.p0.y == pclPrevious->p1.y)) {
            if (afPoints.size() >= 4)
                NotifyGuidePolyline(pass, afPoints);
            afPoints.clear();
            afPoints.push_back(fSceneX(clSegment.p0.x));
            afPoints.push_back(fSceneY(clSegment.p0.y));
        }
        afPoints.push_back(fSceneX(clSegment.p1.x));
        afPoints.push_back(fSceneY(clSegment.p1.y));
        // A pointer into the caller's list, valid because the list does not change during the
        // loop.
        pclPrevious = &clSegment;
    }
    // The last line has no gap after it and is sent here.
    if (afPoints.size() >= 4)
        NotifyGuidePolyline(pass, afPoints);
}

// Gives the largest size with the coverage's proportions that fits a square of the given side.
// Both results stay 0 when there is no layer or no coverage.
void CMVDriver::vFitAppliedExtents(float side, float& width, float& height) const
{
    width = 0.0f;
    height = 0.0f;
    CMVLayerApplied* pclApplied = pclGetAppliedLayer();
    if (pclApplied == nullptr)
        return;
    const float W = pclApplied->GetAppliedWidth(), H = pclApplied->GetAppliedHeight();
    // Written as a negation so that a NaN extent is turned away as well.
    if (!(W > 0.0f && H > 0.0f))
        return;
    // The longer extent takes the full side: 400 by 100 m with a side of 200 gives 200 by 50.
    if (W > H) {
        width = side;
        height = H * side / W;
    } else {
        width = W * side / H;
        height = side;
    }
    // A strip longer than side:1 would fit below one pixel, and the painter
    // draws nothing below one.
    width = std::max(width, 1.0f);
    // For 1000 by 2 m and a side of 200 the height would be 0.4, and is raised to 1.
    height = std::max(height, 1.0f);
}

void CMVDriver::vPaintAppliedCoverage(QPainter* painter, int width, int height, float pixelSize)
{
    CMVLayerApplied* pclApplied = pclGetAppliedLayer();
    // The painter's renderer takes pictures of at least one pixel.
    if (pclApplied == nullptr || width < 1 || height < 1)
        return;
    // The software render buffer uses this same renderer object, so this picture must not be
    // painted between that buffer's PrepareForUpdate and EndUpdate.
    CMVRendererQt* pclRenderer = CMVRendererQt::pclGetInstance();
    pclRenderer->PrepareForUpdate(painter, static_cast<float>(width), static_cast<float>(height));
    // Both matrices are reset because the renderer may still hold those of a map frame; the
    // picture gets its size through the arguments.
    pclRenderer->LoadWorldIdentity();
    pclRenderer->LoadProjectionIdentity();
    pclApplied->DrawPicture(pclRenderer, static_cast<float>(width), static_cast<float>(height), pixelSize);
    pclRenderer->CheckForErrors();
    pclRenderer->EndUpdate();
}

void CMVDriver::vReset()
{
    // Queued points refer to the origin given up here and would land in the wrong place under the
    // next one.
    vDropPendingBoomSections();
    m_bHaveOrigin = false;
    Reset();
}

// Writes to a temporary file and renames it only after a complete save, so the final name does not
// show a half-written file.
void CMVDriver::SaveAppliedQuadtree()
{
    CMVLayerApplied* pclApplied = pclGetAppliedLayer();
    if (pclApplied == nullptr)
        return;
    const QString strFinal = QString::fromStdString(CDataController::clGetQuadtreeFileName());
    const std::string strTemp = CDataController::clGetDataDirectory() + "/quadtree_tmp.dat";
    // Removed first: a failed save leaves no older file that could pass as in step.
    QFile::remove(strFinal);
    const CMVQuadAABB* pclBox = pclApplied->GetPrimaryTree()->GetAABB();
    // Without coverage no file is written, and the earlier one is already gone.
    if (pclBox->GetWidth() > 0.0f && pclBox->GetHeight() > 0.0f) {
        float ox = 0.0f, oy = 0.0f;
        pclApplied->GetTreeOffset(ox, oy);
        CMVQuadSave clSave;
        // The stored origin is the one the trees' own coordinates refer to: with a tree offset of
        // 200 and a scene origin of 512300 it is 512500.
        if (clSave.Save(strTemp.c_str(), ox + m_dOriginEasting, oy + m_dOriginNorthing, pclApplied->GetPrimaryTree(),
                        pclApplied->GetSecondaryTree()) == 0)
            QFile::rename(QString::fromStdString(strTemp), strFinal);
    }
    // Clears away what a failed save or rename left behind; after a successful rename there is
    // nothing under this name.
    QFile::remove(QString::fromStdString(strTemp));
}

// Tells whether the coverage file can stand for the applied records. Without a records file there
// is nothing to contradict it. Otherwise the coverage file must exist, and the two must have been
// modified within 120 s of each other in either order: 90 s apart passes, 121 s does not.
bool CMVDriver::bCoverageFileInStep()
{
    const QFileInfo clApplied(QString::fromStdString(CDataController::clGetAppliedFileName()));
    const QFileInfo clQuad(QString::fromStdString(CDataController::clGetQuadtreeFileName()));
    if (!clApplied.exists())
        return true;
    if (!clQuad.exists())
        return false;
    return std::llabs(clApplied.lastModified().secsTo(clQuad.lastModified())) <= 120;
}

// Takes the coverage from its file when that is in step with the records. A file that is out of
// step or fails to load leads to a rebuild from the records.
void CMVDriver::LoadAppliedQuadtree()
{
    CMVLayerApplied* pclApplied = pclGetAppliedLayer();
    if (pclApplied == nullptr)
        return;
    if (!bCoverageFileInStep()) {
        vRebuildAppliedFromRecords();
        return;
    }
    double dEasting = 0.0, dNorthing = 0.0;
    CMVQuadLoad clLoad;
    const std::string strFile = CDataController::clGetQuadtreeFileName();
    if (clLoad.Load(strFile.c_str(), dEasting, dNorthing, pclApplied->GetPrimaryTree(), pclApplied->GetSecondaryTree()) !=
        0) {
        // A failed load may have filled the trees in part; the rebuild clears them before it
        // starts.
        vRebuildAppliedFromRecords();
        return;
    }
    if (pclApplied->GetPrimaryTree()->GetRoot() == nullptr)
        return; // a file of no coverage carries no origin
    const CMVQuadAABB clBox = *pclApplied->GetPrimaryTree()->GetAABB();
    // With no origin set, the file's becomes the scene's, and the box enters the extents without a
    // shift.
    if (!m_bHaveOrigin) {
        vSetOriginIfUnset(dEasting, dNorthing);
        ExpandExtentsToInclude(clBox.m_fMinX, clBox.m_fMinY);
        ExpandExtentsToInclude(clBox.m_fMaxX, clBox.m_fMaxY);
        return;
    }
    // The trees keep their own coordinates and are shifted as a whole. A file origin of 512500 in
    // a scene at 512300 gives dE = 200, so a box edge at 10 counts as 210 in the extents. The
    // difference is formed in double, before it is narrowed to float.
    const double dE = dEasting - m_dOriginEasting, dN = dNorthing - m_dOriginNorthing;
    pclApplied->SetTreeOffset(static_cast<float>(dE), static_cast<float>(dN));
    ExpandExtentsToInclude(static_cast<float>(clBox.m_fMinX + dE), static_cast<float>(clBox.m_fMinY + dN));
    ExpandExtentsToInclude(static_cast<float>(clBox.m_fMaxX + dE), static_cast<float>(clBox.m_fMaxY + dN));
}

// Feeds the recorded positions to the layers again as strips, showing progress on the LEDs while
// the calling thread is busy.
void CMVDriver::vRebuildAppliedFromRecords()
{
    // The records replace the whole coverage, so queued movements are dropped instead of being
    // added to them.
    vDropPendingBoomSections();
    NotifyAppliedCleared();
    CRecordObjectSet* pclSet = m_pclModel != nullptr ? m_pclModel->pclGetRecordObjectSet() : nullptr;
    if (pclSet == nullptr)
        return;
    // The positions are counted in a first pass, because the progress shown below needs the total.
    int iTotal = 0;
    for (auto it = pclSet->begin(CGeoData::I_CLASS_POLYLINE_RCD); it != pclSet->end(); ++it)
        if (*it != nullptr)
            for (auto itPos = static_cast<CPolylineRecord*>(*it)->begin();
                 itPos != static_cast<CPolylineRecord*>(*it)->end(); ++itPos)
                ++iTotal;
    if (iTotal == 0)
        return;
    // Kept for the end of the rebuild. No return lies between here and there, so the old
    // brightness is put back.
    const int iOldBrightness = Orvane::LED::iGetBrightness();
    Orvane::LED::vClearAll(Orvane::LED::I_REFRESH);
    Orvane::LED::vSetBrightness(I_REBUILD_BRIGHTNESS);
    bool bBlink = false;
    // Counts across the records, so the progress step can fall anywhere within one.
    int k = 0;
    for (auto it = pclSet->begin(CGeoData::I_CLASS_POLYLINE_RCD); it != pclSet->end(); ++it) {
        auto* pclRecord = static_cast<CPolylineRecord*>(*it);
        if (pclRecord == nullptr || pclRecord->begin() == pclRecord->end())
            continue;
        std::vector<float> afPoints;
        float fMinX = 0.0f, fMinY = 0.0f, fMaxX = 0.0f, fMaxY = 0.0f;
        bool bFirst = true;
        for (auto itPos = pclRecord->begin(); itPos != pclRecord->end(); ++itPos) {
            const CPosition& rclPos = *itPos;
            vSetOriginIfUnset(rclPos.dEasting, rclPos.dNorthing);
            const float x = fSceneX(rclPos.dEasting), y = fSceneY(rclPos.dNorthing);
            if (bFirst) {
                fMinX = fMaxX = x;
                fMinY = fMaxY = y;
                bFirst = false;
            }
            // The box is not restarted at a batch; it covers the record from its first position
            // on.
            fMinX = std::min(fMinX, x);
            fMaxX = std::max(fMaxX, x);
            fMinY = std::min(fMinY, y);
            fMaxY = std::max(fMaxY, y);
            afPoints.push_back(x);
            afPoints.push_back(y);
            ++k;
            // Every 200th position sends what has gathered and moves the LEDs on.
            if (k % I_REBUILD_BATCH != 0)
                continue;
            if (afPoints.size() >= 4) {
                NotifyAppliedRecord(pclRecord->fWidth, afPoints, fMinX, fMinY, fMaxX, fMaxY);
                afPoints.assign(afPoints.end() - 2, afPoints.end());
            }
            // The added 1 keeps n at 9 or below: with 999 positions, the 600th gives 6000 / 1000 =
            // 6.
            const int n = k * 10 / (iTotal + 1);
            // The centre LED is no progress step, so from n = 5 on the bar ends one LED further: 4
            // stays 4, 5 becomes 6 and 9 becomes 10.
            const int iLast = n <= 4 ? n : std::min(n + 1, 10);
            for (int iLed = 0; iLed <= iLast; ++iLed)
                Orvane::LED::vSet(iLed, true, Orvane::LED::I_STORE_ONLY);
            bBlink = !bBlink; // on at the first step
            // Set after the loop, which switches the centre LED on as well once the bar passes it.
            Orvane::LED::vSet(I_CENTRE_LED, bBlink, Orvane::LED::I_STORE_ONLY);
            // The changes above were only stored; one refresh shows them together.
            Orvane::LED::vRefresh();
        }
        // Sends the rest of the record. A single position makes no strip and is left out.
        if (afPoints.size() >= 4)
            NotifyAppliedRecord(pclRecord->fWidth, afPoints, fMinX, fMinY, fMaxX, fMaxY);
    }
    // Stored only, so the cleared bar and the lit centre LED appear in one refresh.
    Orvane::LED::vClearAll(Orvane::LED::I_STORE_ONLY);
    Orvane::LED::vSet(I_CENTRE_LED, true, Orvane::LED::I_REFRESH);
    // Back to percent rounded to nearest: truncating would lose a percent at every rebuild.
    Orvane::LED::vSetBrightness((iOldBrightness * 100 + 127) / 255);
    vRestartTimer();
}
