// The application model's notifications by kind, its deferred scopes, its
// viewer sets and the state it is built in.
#include "ModelRig.h"
#include "UtmFrame.h"

#include "fielddata/BoundaryObjectSet.h"
#include "fielddata/PolygonBoundary.h"
#include "modules/SimulatedValves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using TestSupport::CKindLog;
using TestSupport::CModelRig;

::testing::Environment* const s_pclFrame = ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

class ModelNotify : public ::testing::Test {
protected:
    void SetUp() override { TestSupport::vResetCycleMemory(); }
    CModelRig m_clRig;
    CModel& rclModel() { return m_clRig.rclModel(); }
};

TEST_F(ModelNotify, NestedScopesOfOneKindFireOnceAtTheOuterClose)
{
    CKindLog clLog;
    rclModel().vAddViewer(&clLog, CModel::I_NOTIFY_APPLICATION);
    {
        CModel::CDeferUpdate clOuter(&rclModel(), CModel::I_NOTIFY_APPLICATION);
        {
            CModel::CDeferUpdate clInner(&rclModel(), CModel::I_NOTIFY_APPLICATION);
            rclModel().vSetSwmMode(CModel::I_SWM_MODE_AUTO);
            rclModel().vSetMaxSections(6);
        }
        rclModel().vSetSwmMode(CModel::I_SWM_MODE_ON);
        EXPECT_TRUE(clLog.m_aiKinds.empty());
    }
    EXPECT_EQ(clLog.m_aiKinds, std::vector<int>{CModel::I_NOTIFY_APPLICATION});

    // Deferred but never changed: still once at the close; another kind's
    // notification goes out at once.
    clLog.m_aiKinds.clear();
    rclModel().vAddViewer(&clLog, CModel::I_NOTIFY_TILT);
    {
        CModel::CDeferUpdate clScope(&rclModel(), CModel::I_NOTIFY_APPLICATION);
        rclModel().vSetHaveTiltSensor(true);
        EXPECT_EQ(clLog.m_aiKinds, std::vector<int>{CModel::I_NOTIFY_TILT});
    }
    EXPECT_EQ(clLog.m_aiKinds, (std::vector<int>{CModel::I_NOTIFY_TILT, CModel::I_NOTIFY_APPLICATION}));
}

TEST_F(ModelNotify, AllKindsInTheirOrdersAndNeverSix)
{
    CKindLog clLog;
    rclModel().vAddViewer(&clLog, CModel::I_NOTIFY_ALL);
    { CModel::CDeferUpdate clScope(&rclModel(), CModel::I_NOTIFY_ALL); }
    EXPECT_EQ(clLog.m_aiKinds, (std::vector<int>{1, 0, 2, 3, 4, 5}));
    clLog.m_aiKinds.clear();
    rclModel().vNotify(CModel::I_NOTIFY_ALL);
    EXPECT_EQ(clLog.m_aiKinds, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    clLog.m_aiKinds.clear();
    rclModel().vNotify(7);
    rclModel().vNotify(-1);
    EXPECT_TRUE(clLog.m_aiKinds.empty());
}

TEST_F(ModelNotify, ViewerSets)
{
    CKindLog aclLogs[2];
    CKindLog* apclByAddress[2] = {&aclLogs[0], &aclLogs[1]};
    std::sort(apclByAddress, apclByAddress + 2);
    std::vector<const CKindLog*> clOrder;
    for (CKindLog& cl : aclLogs) {
        cl.m_fnOnUpdate = [&clOrder, &cl](int) { clOrder.push_back(&cl); };
        // Added twice (and once more through kind 6): called once.
        rclModel().vAddViewer(&cl, CModel::I_NOTIFY_GUIDANCE);
        rclModel().vAddViewer(&cl, CModel::I_NOTIFY_GUIDANCE);
    }
    rclModel().vAddViewer(apclByAddress[1], CModel::I_NOTIFY_ALL);
    rclModel().vNotify(CModel::I_NOTIFY_GUIDANCE);
    EXPECT_EQ(clOrder, (std::vector<const CKindLog*>{apclByAddress[0], apclByAddress[1]}));

    rclModel().vRemoveViewer(apclByAddress[0]);
    clOrder.clear();
    rclModel().vNotify(CModel::I_NOTIFY_GUIDANCE);
    EXPECT_EQ(clOrder, std::vector<const CKindLog*>{apclByAddress[1]});
}

TEST_F(ModelNotify, ViewersChangingTheSetsWhileTheyAreCalled)
{
    // The first viewer (lowest address) removes itself and the last one and
    // adds a new one; the rest of the walk goes on without a fault, the
    // removed viewer is not called and the new one only from the next walk.
    CKindLog aclLogs[4];
    CKindLog* apcl[4] = {&aclLogs[0], &aclLogs[1], &aclLogs[2], &aclLogs[3]};
    std::sort(apcl, apcl + 3);
    CKindLog* pclNew = apcl[3];
    for (int i = 0; i < 3; ++i)
        rclModel().vAddViewer(apcl[i], CModel::I_NOTIFY_SPEED);
    apcl[0]->m_fnOnUpdate = [&](int) {
        rclModel().vRemoveViewer(apcl[0]);
        rclModel().vRemoveViewer(apcl[2]);
        rclModel().vAddViewer(pclNew, CModel::I_NOTIFY_SPEED);
    };
    rclModel().vNotify(CModel::I_NOTIFY_SPEED);
    EXPECT_EQ(apcl[0]->m_aiKinds.size(), 1u);
    EXPECT_EQ(apcl[1]->m_aiKinds.size(), 1u);
    EXPECT_TRUE(apcl[2]->m_aiKinds.empty());
    EXPECT_TRUE(pclNew->m_aiKinds.empty());
    rclModel().vNotify(CModel::I_NOTIFY_SPEED);
    EXPECT_EQ(apcl[0]->m_aiKinds.size(), 1u);
    EXPECT_EQ(apcl[1]->m_aiKinds.size(), 2u);
    EXPECT_EQ(pclNew->m_aiKinds.size(), 1u);

    // A viewer that changes the model from inside its notification is told
    // again from inside the first one.
    CKindLog clChanger;
    clChanger.m_fnOnUpdate = [&](int iKind) {
        if (clChanger.m_aiKinds.size() == 1)
            rclModel().vSetSwmMode(CModel::I_SWM_MODE_AUTO);
        (void)iKind;
    };
    rclModel().vAddViewer(&clChanger, CModel::I_NOTIFY_APPLICATION);
    rclModel().vSetMaxSections(6);
    EXPECT_EQ(clChanger.m_aiKinds.size(), 2u);
}

TEST_F(ModelNotify, StateAfterConstruction)
{
    // A boundary already in the set is cleared when the model is built.
    Guidance::CGuidanceDataSets clSets;
    auto* pclBoundary = new CPolygonBoundary;
    for (const xy& st : {xy(0, 0), xy(100, 0), xy(100, 100), xy(0, 100)}) {
        CPosition cl(464000.0 + st.x, 5539000.0 + st.y, -1, -1);
        pclBoundary->vAddElement(&cl);
    }
    pclBoundary->vClose();
    clSets.pclBoundaries->vAddElement(pclBoundary);
    CModel clModel(clSets.pclGuidelines, clSets.pclApplied, clSets.pclCircles, clSets.pclNecklace,
                   clSets.pclBoundaries, false, false);
    EXPECT_EQ(clSets.pclBoundaries->uiGetObjCount(), 0u);
    EXPECT_EQ(clModel.iGetNumSections(), 1);
    EXPECT_EQ(clModel.dGetSectionWidth(0), 5.0);
    EXPECT_EQ(clModel.dGetBoomWidth(), 5.0);
    EXPECT_EQ(clModel.eGetOverlapMode(), CSwathManager::I_OVERLAP_50);
    EXPECT_EQ(clModel.eGetSwmMode(), CModel::I_SWM_MODE_OFF);
    EXPECT_EQ(clModel.uiGetDesiredSectionStatus(), 0u);
    EXPECT_EQ(clModel.uiGetRealSectionMask(), 1u);
    EXPECT_NE(clModel.pclGetSwathManager(), nullptr);
    EXPECT_EQ(clModel.uiGetSectionStates(), 0u);
    EXPECT_FALSE(clModel.bGpsQualityAcceptable());
    EXPECT_EQ(clModel.eCurrentGuidancePattern(), Guidance::I_PATTERN_AB);
    EXPECT_EQ(clModel.clGetGuidance().dGetSwathWidth(), 5.0);
    // No velocity: no offset, whatever the time.
    EXPECT_EQ(clModel.stPredictOffset(3.0), xy(0.0, 0.0));

    // An empty boundary set holds the whole plane; no set, nothing.
    EXPECT_TRUE(clModel.bTestInside(xy(464000.0, 5539000.0)));
    Guidance::CGuidanceDataSets clNoBoundary;
    delete clNoBoundary.pclBoundaries;
    clNoBoundary.pclBoundaries = nullptr;
    CModel clWithout(clNoBoundary.pclGuidelines, clNoBoundary.pclApplied, clNoBoundary.pclCircles,
                     clNoBoundary.pclNecklace, clNoBoundary.pclBoundaries, true, false);
    EXPECT_FALSE(clWithout.bTestInside(xy(464000.0, 5539000.0)));
    EXPECT_FALSE(clWithout.bBoundaryCollectionActive());
    EXPECT_FALSE(clWithout.bHaveBoundary());
}

} // namespace
