// One scene of test layers drawn through the real scene and both views, once
// with OpenGL ES 1 into a pbuffer and once with QPainter into a QImage; the
// two pictures must agree but for edges. The PNGs and their difference
// images go to tests/mapview/shots/ under the build tree.
#include "mapview/MVBaseLayer.h"
#include "mapview/MVSceneEx.h"
#include "mapview/MVViewFRP.h"
#include "mapview/MVViewRTP.h"

#include "geometry/Constants.h"

#include "MapPictures.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct SSample {
    const char* pcWhat;
    float x, y, z;
    QRgb rgbExpected;
};

QRgb rgbOf(const float* pf)
{
    return qRgb(qRound(pf[0] * 255), qRound(pf[1] * 255), qRound(pf[2] * 255));
}

// The vehicle's frame: scene points given as metres ahead and to the left.
struct SFrame {
    float fX = 5, fY = -3, fHeading = 0.5f;
    float fAheadX() const { return std::cos(fHeading); }
    float fAheadY() const { return std::sin(fHeading); }
    void vPoint(float fAhead, float fLeft, float* pf) const
    {
        pf[0] = fX + fAhead * fAheadX() - fLeft * fAheadY();
        pf[1] = fY + fAhead * fAheadY() + fLeft * fAheadX();
    }
};

// A test layer draws through the view's projection and view matrix; it knows
// points inside its shapes and their colours.
class CShapeLayer : public CMVBaseLayer {
public:
    CShapeLayer(const char* pcName, const SFrame& stFrame) : CMVBaseLayer(pcName, NewLayerId()), m_stFrame(stFrame) {}
    void Reset() override {}
    std::vector<SSample> astSamples;

protected:
    void vLoadView(const CMVBaseView* pclView, IMVBaseRenderer* pclRenderer)
    {
        pclRenderer->LoadProjectionMatrix(pclView->GetProjectionMatrix());
        pclRenderer->LoadWorldMatrix(pclView->GetViewMatrix());
    }
    void vSample(const char* pcWhat, float fAhead, float fLeft, float z, const float* pfColour)
    {
        float af[2];
        m_stFrame.vPoint(fAhead, fLeft, af);
        astSamples.push_back({pcWhat, af[0], af[1], z, rgbOf(pfColour)});
    }
    SFrame m_stFrame;
};

const float G_AFGROUND[] = {0.4f, 0.2f, 0.0f};
const float G_AFLINES[] = {0.2f, 0.6f, 0.2f};
const float G_AFORANGE[] = {1.0f, 0.6f, 0.0f};

// Ground 150 m around the vehicle, with long thin lines across it; both
// reach behind the camera of the running view at zoom 0.
class CGroundLayer : public CShapeLayer {
public:
    explicit CGroundLayer(const SFrame& st) : CShapeLayer("Ground", st)
    {
        const float afCorners[][2] = {{-150, -150}, {150, -150}, {150, 150}, {-150, 150}};
        for (int k = 0; k < 4; ++k)
            m_stFrame.vPoint(afCorners[k][0], afCorners[k][1], &m_afGround[2 * k]);
        int i = 0;
        for (float fLeft : {-45.0f, -25.0f, 25.0f, 45.0f}) {
            m_stFrame.vPoint(-150, fLeft, &m_afLines[i]);
            m_stFrame.vPoint(150, fLeft, &m_afLines[i + 2]);
            i += 4;
        }
        for (float fAhead : {-80.0f, -35.0f, 75.0f, 120.0f}) {
            m_stFrame.vPoint(fAhead, -150, &m_afLines[i]);
            m_stFrame.vPoint(fAhead, 150, &m_afLines[i + 2]);
            i += 4;
        }
        vSample("ground behind the vehicle", -8, 2, 0, G_AFGROUND);
        vSample("ground left", 20, 15, 0, G_AFGROUND);
        vSample("ground ahead", 58, 0, 0, G_AFGROUND);
    }
    void Draw(const CMVBaseView* pclView, IMVBaseRenderer* pclRenderer) override
    {
        vLoadView(pclView, pclRenderer);
        pclRenderer->SetColor(G_AFGROUND);
        pclRenderer->SetXYVertexPointer(m_afGround);
        pclRenderer->DrawTriangleFan(0, 4);
        pclRenderer->SetColor(G_AFLINES);
        pclRenderer->SetLineWidth(1);
        pclRenderer->SetXYVertexPointer(m_afLines);
        pclRenderer->DrawLines(0, 16);
        pclRenderer->CheckForErrors();
    }

private:
    float m_afGround[8];
    float m_afLines[64];
};

// Filled hexagons in three colours.
class CFansLayer : public CShapeLayer {
public:
    explicit CFansLayer(const SFrame& st) : CShapeLayer("Fans", st)
    {
        vHexagon(15, 7, 4, {0.8f, 0.0f, 0.0f});
        vHexagon(28, -9, 5, {0.0f, 0.2f, 1.0f});
        vHexagon(42, 3, 6, {1.0f, 0.8f, 0.0f});
    }
    void Draw(const CMVBaseView* pclView, IMVBaseRenderer* pclRenderer) override
    {
        vLoadView(pclView, pclRenderer);
        pclRenderer->SetXYVertexPointer(m_afVertices.data());
        for (size_t i = 0; i < m_aafColours.size(); ++i) {
            pclRenderer->SetColor(m_aafColours[i].data());
            pclRenderer->DrawTriangleFan(static_cast<int>(8 * i), 8);
        }
        pclRenderer->CheckForErrors();
    }

private:
    // Centre, six corners, the first corner again.
    void vHexagon(float fAhead, float fLeft, float fRadius, std::array<float, 3> afColour)
    {
        float af[2];
        m_stFrame.vPoint(fAhead, fLeft, af);
        m_afVertices.insert(m_afVertices.end(), af, af + 2);
        for (int k = 0; k <= 6; ++k) {
            const double a = k * CompGeom::I_TWO_PI / 6;
            m_stFrame.vPoint(fAhead + fRadius * static_cast<float>(std::cos(a)),
                             fLeft + fRadius * static_cast<float>(std::sin(a)), af);
            m_afVertices.insert(m_afVertices.end(), af, af + 2);
        }
        m_aafColours.push_back(afColour);
        vSample("hexagon", fAhead, fLeft, 0, afColour.data());
    }
    std::vector<float> m_afVertices;
    std::vector<std::array<float, 3>> m_aafColours;
};

// A square raised 0.3 m, cut into four triangles around its centre and drawn
// by byte indices in two colours.
class CIndexedLayer : public CShapeLayer {
public:
    explicit CIndexedLayer(const SFrame& st) : CShapeLayer("Indexed", st)
    {
        const float afCorners[][2] = {{8, -8}, {20, -8}, {20, -20}, {8, -20}, {14, -14}};
        for (int k = 0; k < 5; ++k) {
            m_stFrame.vPoint(afCorners[k][0], afCorners[k][1], &m_afVertices[3 * k]);
            m_afVertices[3 * k + 2] = 0.3f;
        }
        // Triangles centre-0-1 and centre-2-3 white, the other two purple.
        vSample("indexed white", 14, -10, 0.3f, m_afWhite);
        vSample("indexed white", 14, -18, 0.3f, m_afWhite);
        vSample("indexed purple", 18, -14, 0.3f, m_afPurple);
        vSample("indexed purple", 10, -14, 0.3f, m_afPurple);
    }
    void Draw(const CMVBaseView* pclView, IMVBaseRenderer* pclRenderer) override
    {
        vLoadView(pclView, pclRenderer);
        static const uint8_t s_aucWhite[] = {4, 0, 1, 4, 2, 3};
        static const uint8_t s_aucPurple[] = {4, 1, 2, 4, 3, 0};
        pclRenderer->SetXYZVertexPointer(m_afVertices);
        pclRenderer->SetColor(m_afWhite);
        pclRenderer->DrawTriangles(s_aucWhite, 6);
        pclRenderer->SetColor(m_afPurple);
        pclRenderer->DrawTriangles(s_aucPurple, 6);
        pclRenderer->CheckForErrors();
    }

private:
    float m_afVertices[15];
    const float m_afWhite[3] = {1, 1, 1};
    const float m_afPurple[3] = {0.4f, 0.0f, 0.6f};
};

// A square moved into place by the renderer: translated, then turned 30 degrees.
class CTransformedLayer : public CShapeLayer {
public:
    explicit CTransformedLayer(const SFrame& st) : CShapeLayer("Transformed", st)
    {
        m_stFrame.vPoint(30, 14, m_afPlace);
        vSample("turned square", 30, 14, 0, m_afMagenta);
    }
    void Draw(const CMVBaseView* pclView, IMVBaseRenderer* pclRenderer) override
    {
        static const float s_afSquare[] = {-4, -4, 4, -4, 4, 4, -4, 4};
        vLoadView(pclView, pclRenderer);
        pclRenderer->TranslateWorld(m_afPlace[0], m_afPlace[1]);
        pclRenderer->ZRotateWorld(30);
        pclRenderer->SetColor(m_afMagenta);
        pclRenderer->SetXYVertexPointer(s_afSquare);
        pclRenderer->DrawTriangleFan(0, 4);
        pclRenderer->CheckForErrors();
    }

private:
    float m_afPlace[2];
    const float m_afMagenta[3] = {1, 0, 1};
};

// Two separate triangles, then line strips of width 1 and 3 and a loop.
class CLinesLayer : public CShapeLayer {
public:
    explicit CLinesLayer(const SFrame& st) : CShapeLayer("Lines", st)
    {
        const float afTriangles[][2] = {{50, -16}, {62, -16}, {62, -4}, {50, -16}, {62, -4}, {50, -4}};
        for (int k = 0; k < 6; ++k)
            m_stFrame.vPoint(afTriangles[k][0], afTriangles[k][1], &m_afTriangles[2 * k]);
        vSample("triangle", 58, -12, 0, m_afCyan);
        vSample("triangle", 54, -8, 0, m_afCyan);
        const float afStrip[][2] = {{4, 18}, {20, 22}, {36, 18}, {52, 22}, {68, 18}};
        for (int k = 0; k < 5; ++k)
            m_stFrame.vPoint(afStrip[k][0], afStrip[k][1], &m_afStrip[2 * k]);
        const float afLoop[][2] = {{0, -4}, {8, -4}, {8, 4}, {0, 4}};
        for (int k = 0; k < 4; ++k)
            m_stFrame.vPoint(afLoop[k][0], afLoop[k][1], &m_afLoop[2 * k]);
    }
    void Draw(const CMVBaseView* pclView, IMVBaseRenderer* pclRenderer) override
    {
        static const float s_afBlack[] = {0, 0, 0}, s_afWhite[] = {1, 1, 1};
        vLoadView(pclView, pclRenderer);
        pclRenderer->SetColor(m_afCyan);
        pclRenderer->SetXYVertexPointer(m_afTriangles);
        pclRenderer->DrawTriangles(0, 6);
        pclRenderer->SetXYVertexPointer(m_afStrip);
        pclRenderer->SetColor(G_AFORANGE);
        pclRenderer->SetLineWidth(3);
        pclRenderer->DrawLineStrip(0, 5);
        pclRenderer->SetColor(s_afWhite);
        pclRenderer->SetLineWidth(1);
        pclRenderer->DrawLineStrip(1, 3);
        pclRenderer->SetColor(s_afBlack);
        pclRenderer->SetXYVertexPointer(m_afLoop);
        pclRenderer->DrawLineLoop(0, 4);
        pclRenderer->CheckForErrors();
    }

private:
    float m_afTriangles[12];
    float m_afStrip[10];
    float m_afLoop[8];
    const float m_afCyan[3] = {0, 0.8f, 0.8f};
};

class ScenePictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_clPbuffer.bValid()) << m_clPbuffer.strError();
        const SFrame st;
        m_apclShapes = {new CGroundLayer(st), new CFansLayer(st), new CIndexedLayer(st), new CTransformedLayer(st),
                        new CLinesLayer(st)};
        for (CShapeLayer* pcl : m_apclShapes)
            m_clScene.AddLayer(pcl);
        m_clScene.SetSwathWidth(12);
        m_clScene.SetPosition(st.fX, st.fY);
        m_clScene.SetVelocity(3, st.fHeading);
        // The field: what the shapes cover ahead of the vehicle.
        float af[2];
        for (const auto& afCorner : {std::array<float, 2>{-10, -22}, {70, -22}, {70, 24}, {-10, 24}}) {
            st.vPoint(afCorner[0], afCorner[1], af);
            m_clScene.ExpandExtentsToInclude(af[0], af[1]);
        }
    }

    // Draws the pair, writes the pictures and checks them; the share of
    // differing pixels is returned.
    double dCheckPair(const std::string& strName, CMVBaseView& clView, int iWidth, int iHeight, int iMinSamples)
    {
        const QImage clGL = TestSupport::clDrawWithGL(m_clPbuffer, m_clScene, clView, iWidth, iHeight);
        const QImage clQt = TestSupport::clDrawWithQt(m_clScene, clView, iWidth, iHeight);
        QImage clDiff;
        const TestSupport::SPictureDiff stDiff = TestSupport::stComparePictures(clGL, clQt, G_ITOLERANCE, &clDiff);
        EXPECT_TRUE(TestSupport::bWritePictures(strName, clGL, clQt, clDiff)) << strName;
        int iSamples = 0;
        for (const CShapeLayer* pcl : m_apclShapes)
            for (const SSample& st : pcl->astSamples) {
                int x = 0, y = 0;
                if (!TestSupport::bScenePixel(clView, st.x, st.y, st.z, &x, &y) || x < 2 || y < 2 ||
                    x >= iWidth - 2 || y >= iHeight - 2)
                    continue;
                ++iSamples;
                EXPECT_EQ(clGL.pixel(x, y), st.rgbExpected) << strName << ": " << st.pcWhat << " GL at " << x << ","
                                                            << y;
                EXPECT_EQ(clQt.pixel(x, y), st.rgbExpected) << strName << ": " << st.pcWhat << " Qt at " << x << ","
                                                            << y;
            }
        EXPECT_GE(iSamples, iMinSamples) << strName;
        EXPECT_LT(stDiff.dShare(), G_DMAXSHARE) << strName << ": " << stDiff.iDiffering << " pixels differ";
        std::printf("%s: %d samples, %.2f %% of the pixels differ\n", strName.c_str(), iSamples,
                    100.0 * stDiff.dShare());
        return stDiff.dShare();
    }

    // Pixels differ when a channel differs by more than this (rounding of
    // colour conversion is at most 1).
    static constexpr int G_ITOLERANCE = 2;
    // Edges only: what rasterising the same edge a pixel apart costs.
    static constexpr double G_DMAXSHARE = 0.02;

    TestSupport::CGlesPbuffer m_clPbuffer{320, 240};
    // The views outlive the scene, which unbinds them when it goes.
    CMVViewFRP m_clReview;
    CMVViewRTP m_clRunning;
    CMVSceneEx m_clScene;
    std::vector<CShapeLayer*> m_apclShapes; // owned by the scene
};

const int G_AAISIZES[][2] = {{320, 240}, {640, 480}};

std::string strSized(const char* pcView, const int* pi)
{
    return std::string(pcView) + "-" + std::to_string(pi[0]) + "x" + std::to_string(pi[1]);
}

TEST_F(ScenePictures, FieldReview)
{
    CMVViewFRP& clView = m_clReview;
    m_clScene.vSetView(&clView);
    clView.SetZoomLevel(0.7f);
    float af[2];
    SFrame().vPoint(30, 0, af);
    clView.SetCentre(af[0], af[1]);
    for (const int* pi : G_AAISIZES)
        dCheckPair(strSized("review", pi), clView, pi[0], pi[1], 12);
}

// Zoom 0: low behind the vehicle, with ground and lines behind the camera;
// zoom 0.5: tilted from higher up.
TEST_F(ScenePictures, RunningMap)
{
    struct {
        float fZoom;
        const char* pcName;
        int iMinSamples;
    } const astCases[] = {{0, "running-zoom0", 8}, {0.5f, "running-zoom0.5", 10}};
    CMVViewRTP& clView = m_clRunning;
    m_clScene.vSetView(&clView);
    for (const auto& c : astCases) {
        clView.SetZoomLevel(c.fZoom);
        for (const int* pi : G_AAISIZES)
            dCheckPair(strSized(c.pcName, pi), clView, pi[0], pi[1], c.iMinSamples);
    }
}

} // namespace
