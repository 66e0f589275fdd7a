// A field driven with the guidance engine and fed to the console's layer
// stack the way the map driver feeds it: scene coordinates from an origin on
// the 100 m grid, the boom sections of every fix, the engine's guide lines
// for the visible ground, the boundary, the A/B points and a return point.
// The stack is drawn through both renderers (running map at three zoom
// levels, field review, at two sizes); the pictures, their difference and
// colour probes over the field are checked. A second drive compares the
// coverage written live from the boom with the coverage replayed from the
// engine's records.
#include "mapview/MVDriverShell.h"
#include "mapview/MVLayerApplied.h"
#include "mapview/MVLayerCompass.h"
#include "mapview/MVLayerDebugApplied.h"
#include "mapview/MVLayerFadingGrid.h"
#include "mapview/MVLayerHorizon.h"
#include "mapview/MVLayerR2PShadow.h"
#include "mapview/MVLayerR2PVector.h"
#include "mapview/MVLayerScalingGrid.h"
#include "mapview/MVLayerSolidBoom.h"
#include "mapview/MVLayerStack.h"
#include "mapview/MVQuadRecall.h"
#include "mapview/MVSceneEx.h"
#include "mapview/MVViewFRP.h"
#include "mapview/MVViewRTP.h"

#include "fielddata/PolylineRecord.h"
#include "guidance/Window.h"

#include "GuidanceDrive.h"
#include "LayerRig.h"
#include "LocalPlane.h"
#include "MapPictures.h"
#include "QuadCells.h"
#include "RecordingRenderer.h"
#include "UtmFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace TestSupport;

::testing::Environment* const s_pclFrame = ::testing::AddGlobalTestEnvironment(new CUtmFrame(50.0, 8.5));

constexpr int I_SECTIONS = 8;
constexpr double D_SECTION = 3.0;                 // m
constexpr double D_WIDTH = I_SECTIONS * D_SECTION; // 24 m swath
constexpr double D_LENGTH = 120.0;                // m of a pass inside the headlands
constexpr double D_RUN_OUT = 15.0;                // m, unsprayed, before turning
constexpr double D_SPEED = 3.0;                   // m/s
constexpr double D_RATE = 10.0;                   // Hz
constexpr double D_BEARING = 0.3490658503988659;  // 20 degrees
constexpr int I_START_MS = 9 * 3600 * 1000;
// Pass 2 switches its two left sections off from here on.
constexpr double D_PARTIAL_FROM = 80.0;
constexpr uint32_t I_ALL = (1u << I_SECTIONS) - 1;
constexpr uint32_t I_RIGHT_SIX = I_ALL & ~3u;
// The last pass (4) drives over pass 1 again.
const std::vector<double> G_ADV = {0, 24, 48, 72, 24};
// The return point, in the field's frame (u along the passes, v across).
const xy G_STRETURN(100.0, 60.0);

// The console's layer stack in the map driver's order, fed like the driver
// feeds it, and the driver's guide lines for the visible ground before
// every draw.
class CStackScene : public CMVSceneEx {
public:
    explicit CStackScene(const CGuidance& rclEngine) : m_rclEngine(rclEngine)
    {
        SMVMapOptions stOptions; // the console's defaults, with the record mesh drawn
        stOptions.bDrawRecordMesh = true;
        MVLayerStack::vAddConsoleLayers(*this, stOptions);
        m_pclApplied = static_cast<CMVLayerApplied*>(FindLayer(CMVLayerApplied::GetLayerId()));
        m_pclDebug = static_cast<CMVLayerDebugApplied*>(FindLayer(CMVLayerDebugApplied::GetLayerId()));
        // The engine's mesh, as the driver hands over the model's; a query
        // only replaces the mesh's last result list.
        m_pclDebug->SetMeshAccessor([this] { return const_cast<CRecordMesh*>(m_rclEngine.pclGetRecordMesh()); });
        // As the driver does at start: the boom bar is divided by the swath width.
        SetSwathWidth(static_cast<float>(D_WIDTH));
    }

    CMVLayerApplied* pclApplied() const { return m_pclApplied; }
    CMVLayerDebugApplied* pclDebug() const { return m_pclDebug; }

    // The origin rule: the first position, truncated to the 100 m grid.
    void vOrigin(const xy& st)
    {
        if (m_bHaveOrigin)
            return;
        m_bHaveOrigin = true;
        m_stOrigin = xy(std::trunc(st.x / 100.0) * 100.0, std::trunc(st.y / 100.0) * 100.0);
        NotifyOrigin(m_stOrigin.x, m_stOrigin.y);
    }
    std::array<float, 2> afScene(const xy& st) const
    {
        return {static_cast<float>(st.x - m_stOrigin.x), static_cast<float>(st.y - m_stOrigin.y)};
    }
    xy stUtm(float x, float y) const { return xy(m_stOrigin.x + x, m_stOrigin.y + y); }

    // One fix: position, velocity, the boom's sections across the vehicle
    // (section 0 leftmost) with the sections that spray.
    void vFix(const SDriveStep& stStep, const CVehicle& rclVehicle, uint32_t uiMask)
    {
        if (!stStep.bUsable) {
            NotifyPositionLost();
            return;
        }
        const xy stFix(stStep.clFix.dEasting, stStep.clFix.dNorthing);
        vOrigin(stFix);
        const std::array<float, 2> af = afScene(stFix);
        SetPosition(af[0], af[1]);
        const double dBearing = rclVehicle.dGetHeading();
        SetVelocity(static_cast<float>(std::fabs(rclVehicle.dGetSpeed())),
                    static_cast<float>(CompGeom::I_HALF_PI - dBearing));
        // Right of travel: (cos b, -sin b).
        const double rx = std::cos(dBearing), ry = -std::sin(dBearing);
        std::vector<float> afSections;
        for (int i = 0; i < I_SECTIONS; ++i)
            for (double d : {-D_WIDTH / 2 + D_SECTION * i, -D_WIDTH / 2 + D_SECTION * (i + 1)}) {
                const std::array<float, 2> afEnd = afScene(xy(stFix.x + d * rx, stFix.y + d * ry));
                afSections.insert(afSections.end(), afEnd.begin(), afEnd.end());
            }
        NotifyBoomSections(afSections, uiMask, uiMask);
        NotifySectionStatus(uiMask);
    }

    void vBoundary(const std::vector<xy>& clCorners)
    {
        NotifyBoundariesCleared();
        std::vector<float> af;
        float afBox[4] = {1e30f, 1e30f, -1e30f, -1e30f};
        for (const xy& st : clCorners) {
            vOrigin(st);
            const std::array<float, 2> p = afScene(st);
            af.insert(af.end(), p.begin(), p.end());
            afBox[0] = std::min(afBox[0], p[0]);
            afBox[1] = std::min(afBox[1], p[1]);
            afBox[2] = std::max(afBox[2], p[0]);
            afBox[3] = std::max(afBox[3], p[1]);
        }
        NotifyBoundaryPolygon(af, afBox[0], afBox[1], afBox[2], afBox[3]);
    }

    // Every recorded line, whole, as the rebuild sends them (in one batch).
    static void vReplay(const CRecordObjectSet& rclSet, const CStackScene& rclFrame, CMVBaseLayer& rclLayer)
    {
        CRecordObjectSet& rcl = const_cast<CRecordObjectSet&>(rclSet);
        for (auto it = rcl.begin(CGeoData::I_CLASS_POLYLINE_RCD); it != rcl.end(); ++it) {
            const auto* pclRecord = static_cast<const CPolylineRecord*>(*it);
            std::vector<float> af;
            for (const CPolylineRecord::SListElement* pst = pclRecord->pstHead; pst != nullptr; pst = pst->pstNext) {
                const std::array<float, 2> p = rclFrame.afScene(pst->stPoint());
                af.insert(af.end(), p.begin(), p.end());
            }
            if (af.size() >= 4)
                rclLayer.OnAppliedRecord(pclRecord->fWidth, af, 0, 0, 0, 0);
        }
    }

    // The map driver's guide lines: a window around the ground the view
    // shows, pass 0 and, within 500 m, the neighbours.
    void PrepareDraw() override
    {
        const CMVBaseView* pclView = GetView();
        if (!m_bHaveOrigin || pclView == nullptr)
            return;
        NotifyGuideLinesCleared();
        if (!m_rclEngine.bHaveABLine())
            return;
        const float* G = pclView->GetGroundQuad();
        const xy M((G[0] + G[2]) / 2.0, (G[1] + G[3]) / 2.0), N((G[4] + G[6]) / 2.0, (G[5] + G[7]) / 2.0);
        const double L = std::hypot(G[0] - G[2], G[1] - G[3]);
        const xy A(N.x + 1.25 * (M.x - N.x) + m_stOrigin.x, N.y + 1.25 * (M.y - N.y) + m_stOrigin.y);
        const xy B(M.x + 1.25 * (N.x - M.x) + m_stOrigin.x, M.y + 1.25 * (N.y - M.y) + m_stOrigin.y);
        const Guidance::CWindow clWindow(line(A, B), L * 1.5625, true);
        vSendGuide(0, m_rclEngine.clGuideSegments(clWindow, 0));
        if (pclView->GetDistance() <= 500.0f)
            for (int iPass : {-1, 1})
                vSendGuide(iPass, m_rclEngine.clGuideSegments(clWindow, iPass));
    }

private:
    void vSendGuide(int iPass, const Guidance::CSegmentList& clSegments)
    {
        std::vector<float> af;
        const xy* pstLast = nullptr;
        for (const line& cl : clSegments) {
            if (pstLast == nullptr || !(cl.p0 == *pstLast)) {
                if (af.size() >= 4)
                    NotifyGuidePolyline(iPass, af);
                af.clear();
                const std::array<float, 2> p = afScene(cl.p0);
                af.insert(af.end(), p.begin(), p.end());
            }
            const std::array<float, 2> p = afScene(cl.p1);
            af.insert(af.end(), p.begin(), p.end());
            pstLast = &cl.p1;
        }
        if (af.size() >= 4)
            NotifyGuidePolyline(iPass, af);
    }

    const CGuidance& m_rclEngine;
    bool m_bHaveOrigin = false;
    xy m_stOrigin;
    CMVLayerApplied* m_pclApplied = nullptr;     // owned by the scene
    CMVLayerDebugApplied* m_pclDebug = nullptr; // owned by the scene
};

// The field drive: back-and-forth passes over a rectangle, sprayed between
// the headlands, the A-B line marked on the first pass, pass 2 with two
// sections off at its far end, and pass 1 driven again last.
class FieldRun : public ::testing::Test {
protected:
    FieldRun() : m_clRig(D_WIDTH), m_clDrive(m_clRig.rclGuidance(), m_clRig.rclVehicle(), D_RATE, I_START_MS)
    {
        m_stPlan.stOrigin = xy(I_ORIGIN_EAST + 37.4, I_ORIGIN_NORTH + 12.8);
        m_stPlan.dBearing = D_BEARING;
        m_stPlan.dLength = D_LENGTH;
        m_stPlan.dRunOut = D_RUN_OUT;
        m_stPlan.clV = G_ADV;
    }

    CGuidance& rclEngine() { return m_clRig.rclGuidance(); }
    std::array<float, 2> afField(double u, double v) const { return m_pclScene->afScene(m_stPlan.stToUtm(u, v)); }

    static uint32_t uiMaskAt(int iPass, double u)
    {
        if (iPass < 0 || u < 0.0 || u > D_LENGTH)
            return 0;
        return iPass == 2 && u > D_PARTIAL_FROM ? I_RIGHT_SIX : I_ALL;
    }

    // Drives until bStop says so (after the fix it is given) or the path ends.
    void vDrive(const std::function<bool(int, double)>& fnStop)
    {
        m_pclScene->vBoundary({m_stPlan.stToUtm(-3, -15), m_stPlan.stToUtm(D_LENGTH + 3, -15),
                               m_stPlan.stToUtm(D_LENGTH + 3, 87), m_stPlan.stToUtm(-3, 87)});
        CDrivePath clPath = m_stPlan.clPath();
        clPath.vStraight(20.0, -2);
        CPosition clA;
        bool bMarking = false, bMarked = false;
        for (CPathWalk clWalk(clPath, D_SPEED, D_RATE); !clWalk.bDone();) {
            const SDrivePose stPose = clWalk.stNext();
            const double u = m_stPlan.stToField(stPose.stPoint).x;
            const uint32_t uiMask = uiMaskAt(stPose.iTag, u);
            SSpray stSpray;
            stSpray.bOn = uiMask != 0;
            stSpray.fWidth = uiMask == I_ALL ? 24.0f : 18.0f;
            stSpray.fOffset = uiMask == I_ALL ? 0.0f : 3.0f;
            const SDriveStep& stStep = m_clDrive.stFix(stPose.stPoint, stSpray);
            m_pclScene->vFix(stStep, m_clRig.rclVehicle(), uiMask);
            if (stPose.iTag == 0 && !bMarked && stSpray.bOn && !bMarking) {
                rclEngine().vStartMarkCurvedAB(1.0);
                clA = stStep.clFix;
                bMarking = true;
                m_pclScene->NotifyABPoints(true, afField(0, 0)[0], afField(0, 0)[1], false, 0, 0);
            } else if (stPose.iTag == 0 && bMarking && u >= D_LENGTH) {
                rclEngine().vMakeABLine(clA, stStep.clFix);
                rclEngine().vFinishMarkCurvedAB();
                bMarking = false;
                bMarked = true;
                const std::array<float, 2> a = m_pclScene->afScene(xy(clA.dEasting, clA.dNorthing));
                const std::array<float, 2> b =
                    m_pclScene->afScene(xy(stStep.clFix.dEasting, stStep.clFix.dNorthing));
                m_pclScene->NotifyABPoints(true, a[0], a[1], true, b[0], b[1]);
            }
            m_stVehicle = xy(u, m_stPlan.stToField(stPose.stPoint).y);
            if (fnStop(stPose.iTag, u))
                return;
        }
    }

    SPassPlan m_stPlan;
    CGuidanceRig m_clRig;
    CGuidanceDrive m_clDrive;
    std::unique_ptr<CStackScene> m_pclScene{new CStackScene(m_clRig.rclGuidance())};
    xy m_stVehicle; // field frame, at the last fix
};

QRgb rgbOf(const float* pf) { return qRgb(qRound(pf[0] * 255), qRound(pf[1] * 255), qRound(pf[2] * 255)); }

struct SProbe {
    const char* pcWhat;
    double u, v;  // field frame
    QRgb rgb;
};

// Per-kind counts of the probes that were on screen.
struct SProbeCounts {
    std::map<std::string, int> clSeen;
};

// Probes on grounds of one colour, away from what stands on the ground near
// the vehicle, the return point and the A and B points. (The grid lines are
// kept clear of in each picture.)
class ProbePlan {
public:
    explicit ProbePlan(const xy& stVehicle) : m_stVehicle(stVehicle) {}
    bool bClear(double u, double v) const
    {
        auto bNear = [&](double a, double b, double d) { return std::hypot(u - a, v - b) < d; };
        return !bNear(m_stVehicle.x, m_stVehicle.y, 14) && !bNear(G_STRETURN.x, G_STRETURN.y, 16) &&
               !bNear(0, 0, 6) && !bNear(D_LENGTH, 0, 6);
    }
    // Candidates along u at v, every dStep metres, clear of the rest.
    void vAdd(const char* pcWhat, double u0, double u1, double v, const float* pfColour, double dStep = 1.3)
    {
        for (double u = u0; u <= u1; u += dStep)
            if (bClear(u, v))
                astProbes.push_back({pcWhat, u, v, rgbOf(pfColour)});
    }
    std::vector<SProbe> astProbes;

private:
    xy m_stVehicle;
};

const char* const G_PCAPPLIED = "applied";
const char* const G_PCFIELD = "field";
const char* const G_PCOVERLAP = "overlap";
const char* const G_PCGUIDE = "guideline";

class LayerPictures : public FieldRun {
protected:
    // Draws the pair, writes it and probes it; returns the share of pixels that differ.
    double dCheckPair(const std::string& strName, CMVBaseView& clView, int iWidth, int iHeight,
                      const std::vector<SProbe>& astProbes, SProbeCounts& rstCounts, int iMinProbes)
    {
        const QImage clGL = clDrawWithGL(m_clPbuffer, *m_pclScene, clView, iWidth, iHeight);
        const QImage clQt = clDrawWithQt(*m_pclScene, clView, iWidth, iHeight);
        QImage clDiff;
        const SPictureDiff stDiff = stComparePictures(clGL, clQt, 2, &clDiff);
        EXPECT_TRUE(bWritePictures("layers-" + strName, clGL, clQt, clDiff)) << strName;
        int iSeen = 0;
        vPrepareView(*m_pclScene, clView, iWidth, iHeight, false);
        for (const SProbe& st : astProbes) {
            const std::array<float, 2> p = afField(st.u, st.v);
            int x = 0, y = 0;
            if (!bScenePixel(clView, p[0], p[1], 0, &x, &y) || x < 3 || y < 3 || x >= iWidth - 3 ||
                y >= iHeight - 3 || y < clView.GetHorizon() * 0.5f + 6 || !bFineGround(clView, p, x, y) ||
                bBehindRaised(clView, x, y))
                continue;
            ++iSeen;
            ++rstCounts.clSeen[st.pcWhat];
            // GL's picture is upright too, so the same pixel.
            EXPECT_TRUE(bNearRgb(clGL.pixel(x, y), st.rgb, 2))
                << strName << ": " << st.pcWhat << " at u " << st.u << " v " << st.v << " GL pixel " << x << ","
                << y << " " << std::hex << clGL.pixel(x, y) << " for " << st.rgb;
            EXPECT_TRUE(bNearRgb(clQt.pixel(x, y), st.rgb, 2))
                << strName << ": " << st.pcWhat << " at u " << st.u << " v " << st.v << " Qt pixel " << x << ","
                << y << " " << std::hex << clQt.pixel(x, y) << " for " << st.rgb;
        }
        EXPECT_GE(iSeen, iMinProbes) << strName;
        EXPECT_LT(stDiff.dShare(), G_DMAXSHARE) << strName << ": " << stDiff.iDiffering << " pixels differ";
        std::printf("%s: %d probes, %.2f %% of the pixels differ\n", strName.c_str(), iSeen, 100.0 * stDiff.dShare());
        return stDiff.dShare();
    }

    // A probe is judged only where a metre of ground spans at least 1.2
    // pixels each way (not near the horizon), so its pixel lies inside its
    // clearance, and 3 pixels clear of the grid lines (on multiples of 5 m).
    static bool bFineGround(const CMVBaseView& clView, const std::array<float, 2>& p, int x, int y)
    {
        double dPixelsPerMetre = 1e9;
        for (const auto& d : {std::array<float, 2>{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            int x1 = 0, y1 = 0;
            if (!bScenePixel(clView, p[0] + d[0], p[1] + d[1], 0, &x1, &y1))
                return false;
            dPixelsPerMetre = std::min(dPixelsPerMetre, std::hypot(x1 - x, y1 - y));
        }
        if (dPixelsPerMetre < 1.2)
            return false;
        for (float f : p) {
            const double r = std::fmod(std::fabs(f), 5.0);
            if (std::min(r, 5.0 - r) * dPixelsPerMetre < 3.0)
                return false;
        }
        return true;
    }
    // Pixels the vehicle with its boom or the raised return marker may
    // cover, seen from a low eye: the screen boxes of the space around them.
    bool bBehindRaised(const CMVBaseView& clView, int x, int y) const
    {
        const struct {
            xy stCentre;
            float fHalf, fTop;
        } astRaised[] = {{m_stVehicle, 5.5f, 2.0f}, {G_STRETURN, 3.0f, 4.5f}};
        for (const auto& r : astRaised) {
            int iMinX = 1 << 30, iMinY = 1 << 30, iMaxX = -(1 << 30), iMaxY = -(1 << 30);
            for (float du : {-r.fHalf, r.fHalf})
                for (float dv : {-r.fHalf, r.fHalf})
                    for (float z : {0.0f, r.fTop}) {
                        const std::array<float, 2> p = afField(r.stCentre.x + du, r.stCentre.y + dv);
                        int px = 0, py = 0;
                        if (!bScenePixel(clView, p[0], p[1], z, &px, &py))
                            return true; // reaches behind the eye: anywhere
                        iMinX = std::min(iMinX, px);
                        iMaxX = std::max(iMaxX, px);
                        iMinY = std::min(iMinY, py);
                        iMaxY = std::max(iMaxY, py);
                    }
            if (x >= iMinX - 3 && x <= iMaxX + 3 && y >= iMinY - 3 && y <= iMaxY + 3)
                return true;
        }
        return false;
    }

    // The segments the debug layer draws in this view (scene x0, y0, x1, y1).
    std::vector<std::array<float, 4>> aafDebugSegments(CMVBaseView& clView)
    {
        CRecordingRenderer clRec;
        m_pclScene->pclDebug()->Draw(&clView, &clRec);
        std::vector<std::array<float, 4>> aaf;
        for (const SRendererCall& st : clRec.astCalls)
            if (st.strName == "DrawLineLoop" || st.strName == "DrawLines")
                for (size_t i = 0; i + 3 < st.afVertices.size(); i += 2) {
                    const size_t j = (i + 2) % st.afVertices.size();
                    aaf.push_back({st.afVertices[i], st.afVertices[i + 1], st.afVertices[j], st.afVertices[j + 1]});
                }
        return aaf;
    }
    // Drawing differs along edges only; coverage adds many small edges.
    static constexpr double G_DMAXSHARE = 0.04;

    CGlesPbuffer m_clPbuffer{320, 240};
};

const int G_AAISIZES[][2] = {{320, 240}, {640, 480}};

std::string strSized(const std::string& str, const int* pi)
{
    return str + "-" + std::to_string(pi[0]) + "x" + std::to_string(pi[1]);
}

TEST_F(LayerPictures, RunningMapAndFieldReviewOfADrivenField)
{
    ASSERT_TRUE(m_clPbuffer.bValid()) << m_clPbuffer.strError();
    // Stop on the pass driven again, 75 m in: overlap behind, pass 1's coverage ahead.
    vDrive([](int iPass, double u) { return iPass == 4 && u >= 75.0; });
    ASSERT_TRUE(rclEngine().bHaveABLine());
    ASSERT_NEAR(m_stVehicle.y, 24.0, 0.5);
    const std::array<float, 2> r = afField(G_STRETURN.x, G_STRETURN.y);
    m_pclScene->NotifyReturnPoint(true, r[0], r[1]);
    m_pclScene->NotifyGuidanceMode(true);

    ProbePlan clPlan(m_stVehicle);
    const float* pfApplied = CMVQuadRecall::APPLIED_COLOUR;
    const float* pfOverlap = CMVQuadRecall::OVERLAP_COLOUR;
    const float afGuide[3] = {0.97f, 0.58f, 0.12f};
    // Sprayed once: passes 0, 2 (before its narrow end) and 3 and the rest of pass 1 ahead.
    // (2.5 m clear of the pass lines, which the guideline layer draws.)
    for (double v : {-6.5, 6.5, 53.5, 66.5, 80.5})
        clPlan.vAdd(G_PCAPPLIED, 6, D_PARTIAL_FROM - 6, v, pfApplied);
    clPlan.vAdd(G_PCAPPLIED, 90, D_LENGTH - 6, 17.5, pfApplied);
    // Not sprayed: beyond the headlands, right of the last pass, the two sections left off.
    for (double v : {3.5, 40.5, 60.5})
        clPlan.vAdd(G_PCFIELD, D_LENGTH + 5, D_LENGTH + 14, v, pfFieldColour());
    clPlan.vAdd(G_PCFIELD, 90, D_LENGTH - 4, 38.5, pfFieldColour());
    clPlan.vAdd(G_PCFIELD, 10, D_LENGTH - 10, 90.5, pfFieldColour());
    // Sprayed twice: the pass driven again, behind the vehicle.
    for (double v : {17.5, 21.5, 26.5, 30.5})
        clPlan.vAdd(G_PCOVERLAP, 6, 62, v, pfOverlap);
    // Closely in front of the eye of the low running view (zoom 0), which
    // sees little ground between itself and the vehicle.
    for (double v : {21.0, 22.5, 25.5, 27.0})
        clPlan.vAdd(G_PCOVERLAP, 55, 61, v, pfOverlap, 0.1);
    // The line to follow, ahead of and behind the vehicle.
    clPlan.vAdd(G_PCGUIDE, 6, D_LENGTH - 4, 24.0, afGuide);

    SProbeCounts stCounts;
    CMVViewRTP clRunning;
    CMVViewFRP clReview;
    // The scene unbinds its view when it goes: unbind before the views go.
    struct SUnbind {
        CMVScene& rcl;
        ~SUnbind() { rcl.vSetView(nullptr); }
    } const stUnbind{*m_pclScene};
    m_pclScene->vSetView(&clRunning);
    // The running map without the field review's grid and, as the console
    // runs without "--draw-record-mesh", without the record mesh (drawn once below).
    const unsigned uiDebug = CMVLayerDebugApplied::GetLayerId();
    m_pclScene->vSetLayerMask(~(CMVLayerScalingGrid::GetLayerId() | uiDebug));
    for (float fZoom : {0.0f, 0.5f, 1.0f}) {
        clRunning.SetZoomLevel(fZoom);
        char ac[32];
        std::snprintf(ac, sizeof ac, "running-zoom%g", fZoom);
        for (const int* pi : G_AAISIZES)
            dCheckPair(strSized(ac, pi), clRunning, pi[0], pi[1], clPlan.astProbes, stCounts, fZoom == 0.0f ? 10 : 20);
    }
    // The field review hides what belongs to the running map.
    m_pclScene->vSetView(&clReview);
    m_pclScene->vSetLayerMask(~(CMVLayerFadingGrid::GetLayerId() | CMVLayerSolidBoom::GetLayerId() |
                                CMVLayerCompass::GetLayerId() | CMVLayerHorizon::GetLayerId() |
                                CMVLayerR2PVector::GetLayerId() | CMVLayerR2PShadow::GetLayerId() | uiDebug));
    const std::array<float, 2> c = afField(D_LENGTH / 2, 36);
    clReview.SetZoomLevel(0.5f);
    clReview.SetCentre(c[0], c[1]);
    for (const int* pi : G_AAISIZES)
        dCheckPair(strSized("review", pi), clReview, pi[0], pi[1], clPlan.astProbes, stCounts, 20);
    for (const char* pc : {G_PCAPPLIED, G_PCFIELD, G_PCOVERLAP, G_PCGUIDE}) {
        EXPECT_GE(stCounts.clSeen[pc], 20) << pc;
        std::printf("%s: %d probes\n", pc, stCounts.clSeen[pc]);
    }

    // All fourteen layers, with the record mesh's segments ahead of the vehicle.
    m_pclScene->vSetView(&clRunning);
    m_pclScene->vSetLayerMask(~CMVLayerScalingGrid::GetLayerId());
    clRunning.SetZoomLevel(0.5f);
    const QImage clGL = clDrawWithGL(m_clPbuffer, *m_pclScene, clRunning, 640, 480);
    const QImage clQt = clDrawWithQt(*m_pclScene, clRunning, 640, 480);
    QImage clDiff;
    const SPictureDiff stDiff = stComparePictures(clGL, clQt, 2, &clDiff);
    EXPECT_TRUE(bWritePictures("layers-record-mesh-640x480", clGL, clQt, clDiff));
    EXPECT_LT(stDiff.dShare(), G_DMAXSHARE);
    EXPECT_FALSE(aafDebugSegments(clRunning).empty());
}

// Coverage written from the boom during the drive against the coverage the
// engine's records give back: equal but for cells along the strips' sides and ends.
TEST_F(FieldRun, LiveStripsAgreeWithTheReplayedRecords)
{
    vDrive([](int, double) { return false; });
    CMVLayerApplied clReplay(true, CMVLayerApplied::GetLayerId());
    CStackScene::vReplay(*m_clRig.pclAppliedData(), *m_pclScene, clReplay);
    const CellSet setLive = setCells(m_pclScene->pclApplied()->GetPrimaryTree()->GetRoot());
    const CellSet setReplay = setCells(clReplay.GetPrimaryTree()->GetRoot());
    const CellSet setLiveTwice = setCells(m_pclScene->pclApplied()->GetSecondaryTree()->GetRoot());
    const CellSet setReplayTwice = setCells(clReplay.GetSecondaryTree()->GetRoot());
    // The field: 5 passes x 120 m x 24 m, a quarter of pass 2 only 18 m wide.
    const double dCell = 0.09;
    const double dSprayed = (4 * D_LENGTH * D_WIDTH - (D_LENGTH - D_PARTIAL_FROM) * 6.0) / dCell;
    EXPECT_NEAR(static_cast<double>(setLive.size()), dSprayed, dSprayed * 0.02);
    EXPECT_NEAR(static_cast<double>(setLiveTwice.size()), D_LENGTH * D_WIDTH / dCell, D_LENGTH * D_WIDTH / dCell * 0.03);

    // A cell may differ only within 0.6 m of a strip side or 3 m of a strip end.
    auto bOnEdge = [&](const Cell& cl) {
        const float x = static_cast<float>((cl.first + 0.5) * 0.3), y = static_cast<float>((cl.second + 0.5) * 0.3);
        const xy f = m_stPlan.stToField(m_pclScene->stUtm(x, y));
        for (double uEnd : {0.0, D_PARTIAL_FROM, D_LENGTH})
            if (std::fabs(f.x - uEnd) < 3.0)
                return true;
        for (double v : G_ADV)
            for (double dSide : {-12.0, -6.0, 12.0})
                if (std::fabs(f.y - v - dSide) < 0.6)
                    return true;
        return false;
    };
    struct {
        const char* pcWhat;
        const CellSet& setA;
        const CellSet& setB;
    } const astPairs[] = {{"applied", setLive, setReplay}, {"overlap", setLiveTwice, setReplayTwice}};
    for (const auto& c : astPairs) {
        int iDiffering = 0, iInside = 0;
        for (const auto& [setOne, setOther] : {std::pair{&c.setA, &c.setB}, std::pair{&c.setB, &c.setA}})
            for (const Cell& cl : *setOne)
                if (setOther->count(cl) == 0) {
                    ++iDiffering;
                    if (!bOnEdge(cl) && ++iInside <= 5)
                        ADD_FAILURE() << c.pcWhat << ": cell " << cl.first << "," << cl.second
                                      << " differs away from every strip edge";
                }
        EXPECT_EQ(iInside, 0) << c.pcWhat;
        std::printf("%s: %zu live cells, %zu replayed, %d differ (all along edges: %s)\n", c.pcWhat, c.setA.size(),
                    c.setB.size(), iDiffering, iInside == 0 ? "yes" : "no");
    }
}

} // namespace
