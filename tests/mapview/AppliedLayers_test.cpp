// The applied-coverage layer (strips, record replay, drawing) and the
// record-mesh debug layer, against the recording renderer and the real trees.
#include "mapview/MVBaseView.h"
#include "mapview/MVLayerApplied.h"
#include "mapview/MVLayerDebugApplied.h"
#include "mapview/MVQuadRecall.h"
#include "mapview/MVQuadTree.h"
#include "mapview/MVSceneEx.h"

#include "fielddata/RecordMesh.h"

#include "CoverageRecord.h"
#include "LocalPlane.h"
#include "PlanView.h"
#include "RecordingRenderer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

::testing::Environment* const s_pclFrame = ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

using TestSupport::CRecordingRenderer;
using TestSupport::SRendererCall;
using CQuad = std::array<float, 8>;

// Keeps every quadrilateral the layer writes (scene coordinates), then writes it.
class CQuadLog : public CMVLayerApplied {
public:
    explicit CQuadLog(bool bOverlap) : CMVLayerApplied(bOverlap, CMVLayerApplied::GetLayerId()) {}
    std::vector<CQuad> aclQuads;

protected:
    void vWriteQuad(const float* pfV) override
    {
        CQuad cl;
        std::copy(pfV, pfV + 8, cl.begin());
        aclQuads.push_back(cl);
        CMVLayerApplied::vWriteQuad(pfV);
    }
};

// Three 4 m sections across a boom facing north at y, shared ends exactly equal.
std::vector<float> afBoomAt(float y) { return {-6, y, -2, y, -2, y, 2, y, 2, y, 6, y}; }

class AppliedLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pclLayer = new CQuadLog(true);
        m_clScene.AddLayer(m_pclLayer);
    }
    // One boom update with every section applying.
    size_t uiUpdate(float y, uint32_t uiMask = 7)
    {
        const size_t uiBefore = m_pclLayer->aclQuads.size();
        m_clScene.NotifyBoomSections(afBoomAt(y), 0, uiMask);
        return m_pclLayer->aclQuads.size() - uiBefore;
    }
    CMVSceneEx m_clScene;
    CQuadLog* m_pclLayer = nullptr; // owned by the scene
};

TEST_F(AppliedLayer, FirstUpdateAfterAStartWritesNothing)
{
    EXPECT_EQ(uiUpdate(0), 0u) << "after construction";
    EXPECT_EQ(m_pclLayer->GetPrimaryTree()->GetRoot(), nullptr);
    m_clScene.SetDirty(false);
    EXPECT_EQ(uiUpdate(1), 1u);
    EXPECT_TRUE(m_clScene.IsDirty());
    EXPECT_NE(m_pclLayer->GetPrimaryTree()->GetRoot(), nullptr);

    m_pclLayer->Reset();
    EXPECT_EQ(m_pclLayer->GetPrimaryTree()->GetRoot(), nullptr);
    EXPECT_EQ(uiUpdate(2), 0u) << "after Reset";
    EXPECT_EQ(uiUpdate(3), 1u);

    // Two sections instead of three: the memory restarts.
    m_clScene.NotifyBoomSections({-6, 4, 0, 4, 0, 4, 6, 4}, 0, 3);
    EXPECT_TRUE(m_pclLayer->aclQuads.size() == 2u);
    EXPECT_EQ(uiUpdate(5), 0u) << "after a change of the section count";
    EXPECT_EQ(uiUpdate(6), 1u);

    m_clScene.NotifyPositionLost();
    EXPECT_EQ(uiUpdate(20), 0u) << "after the position was lost";
    EXPECT_EQ(uiUpdate(21), 1u);

    m_clScene.NotifyAppliedCleared();
    EXPECT_EQ(m_pclLayer->GetAppliedWidth(), 0.0f);
    EXPECT_EQ(uiUpdate(22), 0u) << "after the applied data were cleared";
}

TEST_F(AppliedLayer, AdjacentSectionsMergeIntoOneStrip)
{
    uiUpdate(0);
    ASSERT_EQ(uiUpdate(1), 1u);
    // V0 previous first end, V1 current first end, V2 current second end, V3 previous second end.
    EXPECT_EQ(m_pclLayer->aclQuads.back(), (CQuad{-6, 0, -6, 1, 6, 1, 6, 0}));
    // The middle section off: two strips.
    ASSERT_EQ(uiUpdate(2, 5), 2u);
    EXPECT_EQ(m_pclLayer->aclQuads[1], (CQuad{-6, 1, -6, 2, -2, 2, -2, 1}));
    EXPECT_EQ(m_pclLayer->aclQuads[2], (CQuad{2, 1, 2, 2, 6, 2, 6, 1}));
    // Section 1 sprays again but did not at the previous update: no area for it yet.
    ASSERT_EQ(uiUpdate(3, 7), 2u);
    ASSERT_EQ(uiUpdate(4, 7), 1u);
    // Ends that differ by a hair do not merge.
    m_clScene.NotifyBoomSections({-6, 5, -2, 5, -1.999f, 5, 2, 5, 2, 5, 6, 5}, 0, 7);
    EXPECT_EQ(m_pclLayer->aclQuads.size(), 8u);
    // Only the estimated mask counts, not the current spray status.
    m_clScene.NotifyBoomSections(afBoomAt(6), 7, 0);
    m_clScene.NotifyBoomSections(afBoomAt(7), 7, 0);
    EXPECT_EQ(m_pclLayer->aclQuads.size(), 8u);
}

TEST_F(AppliedLayer, StripsLeaveTheirAreaInTheTreesLessTheOffset)
{
    m_pclLayer->SetTreeOffset(100, -50);
    uiUpdate(0);
    uiUpdate(3);
    const CMVQuadAABB* pcl = m_pclLayer->GetPrimaryTree()->GetAABB();
    EXPECT_NEAR(pcl->m_fMinX, -106.0f, 1e-4);
    EXPECT_NEAR(pcl->m_fMaxY, 53.0f, 1e-4);
    EXPECT_NEAR(m_pclLayer->GetAppliedWidth(), 12.0f, 1e-4);
    EXPECT_NEAR(m_pclLayer->GetAppliedHeight(), 3.0f, 1e-4);
    EXPECT_NEAR(m_pclLayer->GetAppliedMinX(), -6.0f, 1e-4);
    EXPECT_NEAR(m_pclLayer->GetAppliedMinY(), 0.0f, 1e-4);
    float x = 0, y = 0;
    m_pclLayer->GetTreeOffset(x, y);
    EXPECT_EQ(x, 100.0f);
    EXPECT_EQ(y, -50.0f);
    // Driven over again: the second tree records the overlap.
    uiUpdate(0);
    uiUpdate(3);
    EXPECT_NE(m_pclLayer->GetSecondaryTree()->GetRoot(), nullptr);
}

TEST_F(AppliedLayer, RecordReplaysAsQuadsSharingTheirEdges)
{
    // A bend: the inner offsets lie across the chord through the neighbours.
    const std::vector<float> afLine = {0, 0, 10, 0, 20, 10, 20, 30};
    m_clScene.NotifyAppliedRecord(4, afLine, 0, 0, 20, 30);
    const std::vector<CQuad>& acl = m_pclLayer->aclQuads;
    ASSERT_EQ(acl.size(), 3u);
    for (size_t j = 0; j + 1 < acl.size(); ++j) {
        // V3, V2 of one quad are V0, V1 of the next, bit for bit.
        EXPECT_EQ(acl[j][6], acl[j + 1][0]);
        EXPECT_EQ(acl[j][7], acl[j + 1][1]);
        EXPECT_EQ(acl[j][4], acl[j + 1][2]);
        EXPECT_EQ(acl[j][5], acl[j + 1][3]);
    }
    // First point: across the first segment (east): left is north.
    EXPECT_EQ(acl[0][0], 0.0f);
    EXPECT_EQ(acl[0][1], 2.0f);
    EXPECT_EQ(acl[0][3], -2.0f);
    // Point 1: across the chord from (0, 0) to (20, 10).
    const float L = std::sqrt(500.0f), k = 2.0f / L;
    EXPECT_NEAR(acl[1][0], 10 - 10 * k, 1e-5);
    EXPECT_NEAR(acl[1][1], 0 + 20 * k, 1e-5);
    // Last point: across the last segment (north): right is east.
    EXPECT_EQ(acl[2][4], 22.0f);
    EXPECT_EQ(acl[2][5], 30.0f);
    EXPECT_NE(m_pclLayer->GetPrimaryTree()->GetRoot(), nullptr);

    // No width: the quads collapse onto the segments; one point: nothing.
    m_clScene.NotifyAppliedRecord(0, {50, 50, 60, 50}, 0, 0, 0, 0);
    EXPECT_EQ(acl.back(), (CQuad{50, 50, 50, 50, 60, 50, 60, 50}));
    m_clScene.NotifyAppliedRecord(4, {50, 50}, 0, 0, 0, 0);
    EXPECT_EQ(acl.size(), 4u);
}

TEST_F(AppliedLayer, PictureFitsTheBoxAndDerivesItsPixelSize)
{
    CRecordingRenderer clRec;
    m_pclLayer->DrawPicture(&clRec, 1200, 900, -1);
    EXPECT_TRUE(clRec.astCalls.empty()) << "empty tree";

    // A 200 m x 100 m box, from (-100, 0) to (100, 100).
    m_clScene.NotifyAppliedRecord(100, {-100, 50, 100, 50}, 0, 0, 0, 0);
    ASSERT_NEAR(m_pclLayer->GetAppliedWidth(), 200.0f, 1e-3);
    ASSERT_NEAR(m_pclLayer->GetAppliedHeight(), 100.0f, 1e-3);
    m_pclLayer->DrawPicture(&clRec, 1200, 900, -1);
    const std::vector<float>& M = clRec.stCall("LoadWorldMatrix").afArgs;
    // 6 pixels per metre: the box's 200 m span the picture's 1200 pixels.
    EXPECT_NEAR(M[0], 2.0f * 6 / 1200, 1e-7);
    EXPECT_NEAR(M[5], 2.0f * 6 / 900, 1e-7);
    EXPECT_NEAR(M[12], 0.0f, 1e-5);
    EXPECT_NEAR(M[13], -50.0f * 2.0f * 6 / 900, 1e-5);
    EXPECT_EQ(M[10], 1.0f);
    EXPECT_EQ(M[15], 1.0f);
    EXPECT_GT(clRec.uiCount("DrawTriangleFan") + clRec.uiCount("DrawTriangles"), 0u);
    // The fixed limit: min(200 / 1200, 100 / 900).
    const CMVQuadRecall* pclRecall = m_pclLayer->GetRecall();
    const CMVQuadAABB clBox(0, 0, 1, 1);
    EXPECT_TRUE(pclRecall->DepthReached(&clBox, 100.0f / 900.0f));
    EXPECT_FALSE(pclRecall->DepthReached(&clBox, 100.0f / 900.0f + 1e-4f));
    // A given pixel size is kept.
    m_pclLayer->DrawPicture(&clRec, 1200, 900, 0.5f);
    EXPECT_TRUE(pclRecall->DepthReached(&clBox, 0.5f));
    EXPECT_FALSE(pclRecall->DepthReached(&clBox, 0.51f));
}

TEST_F(AppliedLayer, DrawsThroughTheViewAtItsResolution)
{
    CMVBaseView clReview(true);
    TestSupport::vLookDownOn(clReview, 0, 0, 50);
    CRecordingRenderer clRec;
    m_pclLayer->Draw(&clReview, &clRec);
    EXPECT_EQ(clRec.astrNames(),
              (std::vector<std::string>{"LoadProjectionMatrix", "LoadWorldMatrix", "CheckForErrors", "CheckForErrors"}))
        << "an empty tree draws nothing";
    const float* pf = clReview.GetScaledViewMatrix();
    EXPECT_EQ(clRec.stCall("LoadWorldMatrix").afArgs, std::vector<float>(pf, pf + 16));

    uiUpdate(0);
    uiUpdate(10);
    clRec.vClear();
    m_pclLayer->Draw(&clReview, &clRec);
    EXPECT_GT(clRec.astDraws().size(), 0u);
    // Plan view: the fixed limit is a hundredth of the eye's height.
    const CMVQuadAABB clBox(0, 0, 1, 1);
    const float fLimit = clReview.GetEyePosition()[2] * 0.01f;
    EXPECT_TRUE(m_pclLayer->GetRecall()->DepthReached(&clBox, fLimit));
    EXPECT_FALSE(m_pclLayer->GetRecall()->DepthReached(&clBox, fLimit * 1.01f));
}

// A set of recorded lines 4 m wide, in a mesh, and the debug layer on it.
class DebugAppliedLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::internal::CaptureStdout();
        m_pclLayer = new CMVLayerDebugApplied(CMVLayerDebugApplied::GetLayerId());
        m_strPrinted = testing::internal::GetCapturedStdout();
        m_clScene.AddLayer(m_pclLayer);
        m_clScene.NotifyOrigin(TestSupport::I_ORIGIN_EAST, TestSupport::I_ORIGIN_NORTH);
        TestSupport::vLookDownOn(m_clView, 0, 0, 50);
        // North across the point 20 m east of the vehicle, and far away.
        m_clRecords.pclAdd({xy(TestSupport::I_ORIGIN_EAST + 20, TestSupport::I_ORIGIN_NORTH - 10),
                            xy(TestSupport::I_ORIGIN_EAST + 20, TestSupport::I_ORIGIN_NORTH - 1),
                            xy(TestSupport::I_ORIGIN_EAST + 20, TestSupport::I_ORIGIN_NORTH + 3)});
        m_clRecords.pclAdd({xy(TestSupport::I_ORIGIN_EAST + 300, TestSupport::I_ORIGIN_NORTH),
                            xy(TestSupport::I_ORIGIN_EAST + 300, TestSupport::I_ORIGIN_NORTH + 10)});
        m_clMesh.vAddRecords(&m_clRecords.rclSet(), 0.0, 0.0);
    }
    CMVBaseView m_clView{false};
    CMVSceneEx m_clScene;
    CMVLayerDebugApplied* m_pclLayer = nullptr;
    std::string m_strPrinted;
    TestSupport::CCoverageRecords m_clRecords;
    CRecordMesh m_clMesh{5.0};
};

TEST_F(DebugAppliedLayer, AnnouncesItselfAndDrawsNothingWithoutAMesh)
{
    EXPECT_EQ(m_strPrinted, "WARNING: The graphics layer for rendering the record mesh was created.\n"
                            "This layer (CMVLayerDebugApplied) should only be used for debugging.\n");
    CRecordingRenderer clRec;
    m_pclLayer->Draw(&m_clView, &clRec);
    EXPECT_TRUE(clRec.astCalls.empty()) << "no accessor";
    m_pclLayer->SetMeshAccessor([] { return static_cast<CRecordMesh*>(nullptr); });
    m_pclLayer->Draw(&m_clView, &clRec);
    EXPECT_TRUE(clRec.astCalls.empty()) << "no model";
}

TEST_F(DebugAppliedLayer, OutlinesTheSegmentsFoundAheadOfTheVehicle)
{
    m_pclLayer->SetMeshAccessor([this] { return &m_clMesh; });
    m_clScene.SetVelocity(2, 0); // east: 20 m ahead is (20, 0)
    CRecordingRenderer clRec;
    m_pclLayer->Draw(&m_clView, &clRec);
    // The mesh lists the near record's segments around (20, 0), never the far one.
    EXPECT_EQ(m_clMesh.dGetLastHalfSize(), 1.0);
    const size_t uiFound = m_clMesh.uiFound;
    ASSERT_GE(uiFound, 1u);
    ASSERT_EQ(clRec.uiCount("DrawLineLoop"), uiFound);
    ASSERT_EQ(clRec.uiCount("DrawLines"), uiFound);
    // Each outline is 4 m wide around its centre line, in scene coordinates.
    const std::vector<float> afOutlines[2] = {{18, -10, 22, -10, 22, -1, 18, -1}, {18, -1, 22, -1, 22, 3, 18, 3}};
    const std::vector<float> afCentres[2] = {{20, -10, 20, -1}, {20, -1, 20, 3}};
    bool bThroughPoint = false;
    for (size_t i = 0; i < uiFound; ++i) {
        const SRendererCall& stOutline = clRec.stCall("DrawLineLoop", i);
        const SRendererCall& stCentre = clRec.stCall("DrawLines", i);
        const int k = stOutline.afVertices == afOutlines[1] ? 1 : 0;
        bThroughPoint |= k == 1;
        EXPECT_EQ(stOutline.afVertices, afOutlines[k]) << i;
        EXPECT_EQ(stCentre.afVertices, afCentres[k]) << i;
        EXPECT_EQ(std::vector<float>(stOutline.afColour.begin(), stOutline.afColour.end()),
                  (std::vector<float>{1, 0, 0}));
        EXPECT_EQ(std::vector<float>(stCentre.afColour.begin(), stCentre.afColour.end()),
                  (std::vector<float>{0.3f, 0.3f, 1}));
    }
    EXPECT_TRUE(bThroughPoint) << "the segment through the point 20 m ahead";
    EXPECT_EQ(clRec.astCalls.back().strName, "CheckForErrors");

    // Facing north the point ahead is (0, 20): nothing recorded there.
    m_clScene.SetVelocity(2, 1.5707964f);
    clRec.vClear();
    m_pclLayer->Draw(&m_clView, &clRec);
    EXPECT_EQ(clRec.uiCount("DrawLineLoop"), 0u);

    // The mesh's last half size is reused: after a wide query the far record shows too.
    m_clMesh.uiFindSegments(0, 0, 300.0, false);
    clRec.vClear();
    m_pclLayer->Draw(&m_clView, &clRec);
    EXPECT_EQ(clRec.uiCount("DrawLineLoop"), 3u);
}

} // namespace
