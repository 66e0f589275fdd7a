/*
 * Drives CMVScene and CMVSceneEx with logging layers and a fake buffer, and compares what reaches
 * them with exact lists of strings. A setter on the scene passes a changed value to the matching
 * layer hook, and Draw goes to the visible layers; CLogLayer turns both into log entries, so order
 * and count are checked together. AddLayer itself logs entries and marks the scene dirty, so tests
 * that measure a later step clear the log or the dirty flag first. Scenes own their layers but
 * only borrow views and buffers, which are therefore declared before the scene, as are the logs.
 */
#include "mapview/MVBaseBuffer.h"
#include "mapview/MVBaseLayer.h"
#include "mapview/MVSceneEx.h"
#include "mapview/MVViewRTP.h"

#include "geometry/Constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using CLog = std::vector<std::string>;

// Writes "<name> <event>" for the hooks the tests follow and for Draw.
class CLogLayer : public CMVBaseLayer {
public:
    // Both logs are borrowed and must outlive the layer. pclDeleted stays null in tests that do
    // not follow deletion.
    CLogLayer(const char* pcName, unsigned uiId, CLog* pclLog, CLog* pclDeleted = nullptr)
        : CMVBaseLayer(pcName, uiId), m_pclLog(pclLog), m_pclDeleted(pclDeleted)
    {
    }
    // Runs when the owning scene deletes the layer. The base part still exists in this body, so
    // GetName can be read, and the log keeps its own std::string copy of the name.
    ~CLogLayer() override
    {
        if (m_pclDeleted != nullptr)
            m_pclDeleted->push_back(GetName());
    }
    void Draw(const CMVBaseView*, IMVBaseRenderer*) override { vLog("Draw"); }
    void Reset() override { vLog("Reset"); }
    void OnViewportSize(int w, int h) override { vLog("Viewport " + std::to_string(w) + "x" + std::to_string(h)); }
    void OnOrigin(double, double) override { vLog("Origin"); }
    void OnPosition(float x, float y) override { vLog("Position " + strNum(x) + "," + strNum(y)); }
    void OnVelocity(float s, float h) override { vLog("Velocity " + strNum(s) + "," + strNum(h)); }
    void OnSwathWidth(float) override { vLog("Swath"); }
    // Keeps only the number of floats, two for a point: a boom of four points logs as "Boom 8".
    void OnBoomSections(const std::vector<float>& af, uint32_t, uint32_t) override
    {
        vLog("Boom " + std::to_string(af.size()));
    }
    void OnGuidePolyline(int iPass, const std::vector<float>&) override { vLog("Guide " + std::to_string(iPass)); }

private:
    // %g drops trailing zeros, so 3.0f logs as "3" where std::to_string would give "3.000000". The
    // expected lists rely on the short form.
    static std::string strNum(float f)
    {
        char ac[32];
        std::snprintf(ac, sizeof ac, "%g", f);
        return ac;
    }
    void vLog(const std::string& str) { m_pclLog->push_back(std::string(GetName()) + " " + str); }
    CLog* m_pclLog;
    // Null when deletion is not followed; the destructor checks it.
    CLog* m_pclDeleted;
};

// A render target that only remembers its scene and the sizes it reports.
class CFakeBuffer : public IMVBaseBuffer {
public:
    void SetRenderDelay(int) override {}
    int GetRenderDelay() override { return 160; }
    // Binding a scene reports 640x480 to it at once and so replaces the viewport it had. Null only
    // clears the pointer.
    void SetScene(CMVScene* scene) override
    {
        m_pclScene = scene;
        if (scene != nullptr)
            scene->SetViewportSize(640, 480);
    }
    CMVScene* GetScene() override { return m_pclScene; }
    // Counts instead of drawing, so a test can tell how many requests got through.
    void RequestRender() override { ++iRequests; }
    void Paint() override {}
    void Resize() override {}
    int iRequests = 0;

private:
    CMVScene* m_pclScene = nullptr;
};

// The state is set while the scene has no layers, so the log holds only what AddLayer itself
// passes on: position, velocity and viewport, in that order.
TEST(Scene, AddedLayerLearnsTheCurrentStateAndDirtiesTheScene)
{
    CLog clLog;
    CMVScene clScene;
    clScene.SetPosition(3, 4);
    clScene.SetVelocity(2, 1);
    clScene.SetViewportSize(400, 300);
    // The setters above may have marked the scene dirty; clearing the flag here ties the later
    // IsDirty check to AddLayer.
    clScene.SetDirty(false);
    // The scene takes over the raw pointer and deletes the layer in its destructor.
    clScene.AddLayer(new CLogLayer("A", 1, &clLog));
    EXPECT_EQ(clLog, (CLog{"A Position 3,4", "A Velocity 2,1", "A Viewport 400x300"}));
    EXPECT_TRUE(clScene.IsDirty());
    EXPECT_EQ(clScene.GetLayer(0)->GetScene(), &clScene);
}

// Drawing from the first layer up lets later layers paint over earlier ones; hooks run the other
// way, from C down to A.
TEST(Scene, HooksReachTheLastLayerFirstWhileTheDrawPassStartsWithTheFirst)
{
    CLog clLog;
    CMVSceneEx clScene;
    for (const char* pc : {"A", "B", "C"})
        clScene.AddLayer(new CLogLayer(pc, 1, &clLog));
    // Drops the entries that AddLayer produced for the three layers.
    clLog.clear();
    clScene.SetPosition(1, 2);
    clScene.NotifyGuidePolyline(-1, {0, 0, 1, 1});
    clScene.Draw();
    EXPECT_EQ(clLog, (CLog{"C Position 1,2", "B Position 1,2", "A Position 1,2", "C Guide -1", "B Guide -1",
                           "A Guide -1", "A Draw", "B Draw", "C Draw"}));
}

// The first round of setters stores the values; the second repeats them and must leave both the
// log and the dirty flag untouched.
TEST(Scene, UnchangedValuesCallNoHook)
{
    CLog clLog;
    CMVScene clScene;
    clScene.AddLayer(new CLogLayer("A", 1, &clLog));
    clScene.SetPosition(1, 2);
    clScene.SetSwathWidth(12);
    clScene.SetViewportSize(640, 480);
    clLog.clear();
    clScene.SetDirty(false);
    clScene.SetPosition(1, 2);
    clScene.SetSwathWidth(12);
    clScene.SetViewportSize(640, 480);
    clScene.SetVelocity(0, 5); // speed was 0 already, heading ignored
    EXPECT_TRUE(clLog.empty());
    EXPECT_FALSE(clScene.IsDirty());
    // A new position marks nothing dirty by itself: the layers that draw it do.
    clScene.SetPosition(2, 2);
    EXPECT_FALSE(clScene.IsDirty());
}

TEST(Scene, HiddenLayersAreNotDrawnButStillHearTheHooks)
{
    CLog clLog;
    CMVScene clScene;
    clScene.AddLayer(new CLogLayer("A", 0x1, &clLog));
    clScene.AddLayer(new CLogLayer("B", 0x2, &clLog));
    // With mask 0 no layer is visible. The change alone makes the scene dirty, and a Draw that
    // paints no layer still clears the flag.
    clScene.vSetLayerMask(0);
    EXPECT_TRUE(clScene.IsDirty());
    clLog.clear();
    clScene.Draw();
    EXPECT_TRUE(clLog.empty());
    EXPECT_FALSE(clScene.IsDirty());
    clScene.SetPosition(5, 5);
    EXPECT_EQ(clLog, (CLog{"B Position 5,5", "A Position 5,5"}));

    // The mask is matched against the layer ids: 0x2 shows B and hides A with its id 0x1.
    // SetLayersVisible then switches only the ids it is given.
    clScene.vSetLayerMask(0x2);
    EXPECT_FALSE(clScene.GetLayer(0)->IsVisible());
    EXPECT_TRUE(clScene.GetLayer(1)->IsVisible());
    clScene.SetLayersVisible(0x1, true);
    EXPECT_TRUE(clScene.GetLayer(0)->IsVisible());
    clScene.SetAllLayersVisible(false);
    EXPECT_FALSE(clScene.GetLayer(1)->IsVisible());
}

// The rows build on each other, so their order matters: the second keeps heading 1 from the first,
// and the last repeats the fourth to show that an unchanged value calls no hook. Wrapping adds or
// takes off a full turn: -pi/2 becomes 3pi/2, and 7 becomes about 0.717.
TEST(Scene, VelocityHeadingIsWrappedIntoOneTurn)
{
    const double TWO_PI = CompGeom::I_TWO_PI;
    struct {
        float fSpeed, fHeading;
        float fStoredSpeed, fStoredHeading;
        bool bHook;
    } const astCases[] = {
        {2, 1, 2, 1, true},
        {0, 3, 0, 1, true}, // speed 0 keeps the heading
        {2, static_cast<float>(-CompGeom::I_HALF_PI), 2, static_cast<float>(3 * CompGeom::I_HALF_PI), true},
        {2, 7, 2, static_cast<float>(7 - TWO_PI), true},
        {2, 7, 2, static_cast<float>(7 - TWO_PI), false}, // unchanged
    };
    CLog clLog;
    CMVScene clScene;
    clScene.AddLayer(new CLogLayer("A", 1, &clLog));
    for (const auto& c : astCases) {
        clLog.clear();
        clScene.SetVelocity(c.fSpeed, c.fHeading);
        EXPECT_EQ(clScene.GetSpeed(), c.fStoredSpeed) << c.fHeading;
        EXPECT_FLOAT_EQ(clScene.GetDirection(), c.fStoredHeading) << c.fHeading;
        EXPECT_EQ(clLog.size(), c.bHook ? 1u : 0u) << c.fHeading;
    }
}

// The full extents join the stored box with the vehicle position. With nothing recorded they
// shrink to the vehicle alone, first at 0,0 and after ResetExtents at 3,4.
TEST(Scene, FullExtentsHoldTheVehicleAndWhatWasRecorded)
{
    CMVSceneEx clScene;
    float afBox[4];
    auto vRead = [&] { clScene.GetFullExtents(afBox[0], afBox[1], afBox[2], afBox[3]); };
    vRead();
    EXPECT_EQ(std::vector<float>(afBox, afBox + 4), (std::vector<float>{0, 0, 0, 0}));

    clScene.ExpandExtentsToInclude(10, 20);
    vRead();
    EXPECT_EQ(std::vector<float>(afBox, afBox + 4), (std::vector<float>{0, 0, 10, 20}));

    // The stored box is the point itself; the vehicle widens only the result.
    EXPECT_EQ(clScene.GetX0(), 10.0f);
    // The vehicle at -5,30 widens the box of the single point 10,20 to x -5..10 and y 20..30.
    clScene.SetPosition(-5, 30);
    vRead();
    EXPECT_EQ(std::vector<float>(afBox, afBox + 4), (std::vector<float>{-5, 20, 10, 30}));

    clScene.SetPosition(3, 4);
    clScene.ResetExtents();
    vRead();
    EXPECT_EQ(std::vector<float>(afBox, afBox + 4), (std::vector<float>{3, 4, 3, 4}));
    EXPECT_FALSE(clScene.AreExtentsValid());

    // The corners are sorted on each axis: 8 and 1 give x 1..8, 9 and 2 give y 2..9.
    clScene.SetExtents(8, 9, 1, 2); // corners in any order
    EXPECT_EQ(clScene.GetX0(), 1.0f);
    EXPECT_EQ(clScene.GetY1(), 9.0f);
}

// A point with one coordinate that is not finite is dropped whole, and SetExtents refuses a box
// with such a corner, so the 0..10 box survives until the polygon arrives.
TEST(Scene, NotFiniteCoordinatesFromFilesLeaveTheExtentsAlone)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float fInf = std::numeric_limits<float>::infinity();
    CMVSceneEx clScene;
    clScene.ExpandExtentsToInclude(fNaN, 1);
    EXPECT_FALSE(clScene.AreExtentsValid());
    clScene.SetExtents(0, 0, 10, 10);
    clScene.ExpandExtentsToInclude(fInf, 5);
    clScene.SetExtents(fNaN, 0, 1, 1);
    // The four numbers after the points are the polygon's box. Its first corner is dropped and its
    // second, 20,20, stretches the box to 0..20 on both axes.
    clScene.NotifyBoundaryPolygon({fNaN, fNaN, 1, 1, 2, 2}, fNaN, fNaN, 20, 20);
    EXPECT_EQ(clScene.GetX0(), 0.0f);
    EXPECT_EQ(clScene.GetY0(), 0.0f);
    EXPECT_EQ(clScene.GetX1(), 20.0f); // the finite corner still counts
    EXPECT_EQ(clScene.GetY1(), 20.0f);
}

// The first number after the points decides: 0 leaves the extents alone even with 3 behind it,
// while 2 takes in the boom's points, giving x -6..6 at y 1. An empty boom adds nothing. The
// layers hear all three calls.
TEST(Scene, BoomExtendsTheExtentsOnlyWhileSpraying)
{
    CLog clLog;
    CMVSceneEx clScene;
    clScene.AddLayer(new CLogLayer("A", 1, &clLog));
    clLog.clear();
    clScene.SetDirty(false);
    const std::vector<float> afBoom = {-6, 1, 0, 1, 0, 1, 6, 1};
    clScene.NotifyBoomSections(afBoom, 0, 3);
    EXPECT_FALSE(clScene.AreExtentsValid());
    clScene.NotifyBoomSections({}, 1, 1);
    EXPECT_FALSE(clScene.AreExtentsValid());
    clScene.NotifyBoomSections(afBoom, 2, 0);
    EXPECT_EQ((std::vector<float>{clScene.GetX0(), clScene.GetY0(), clScene.GetX1(), clScene.GetY1()}),
              (std::vector<float>{-6, 1, 6, 1}));
    EXPECT_EQ(clLog, (CLog{"A Boom 8", "A Boom 0", "A Boom 8"}));
    EXPECT_FALSE(clScene.IsDirty()); // the layers decide
}

TEST(Scene, AViewAndABufferBelongToOneSceneAtATime)
{
    CMVViewRTP clView; // view and buffer outlive the scenes, which unbind them
    CFakeBuffer clBuffer;
    CMVScene clFirst, clSecond;
    clFirst.vSetView(&clView);
    EXPECT_EQ(clView.GetScene(), &clFirst);
    EXPECT_EQ(clView.GetWidth(), 320.0f); // the scene's viewport
    // A size other than the default shows that the view takes its width from the new scene when it
    // moves.
    clSecond.SetViewportSize(800, 600);
    clSecond.vSetView(&clView);
    EXPECT_EQ(clFirst.GetView(), nullptr);
    EXPECT_EQ(clView.GetScene(), &clSecond);
    EXPECT_EQ(clView.GetWidth(), 800.0f);

    // Binding the view it already has must not mark the scene dirty.
    clSecond.SetDirty(false);
    clSecond.vSetView(&clView);
    EXPECT_FALSE(clSecond.IsDirty());

    clFirst.vSetBuffer(&clBuffer);
    EXPECT_EQ(clFirst.GetWidth(), 640); // the buffer reports its size
    // The second scene has the view but no buffer yet, and being ready takes both.
    EXPECT_FALSE(clSecond.IsReady());
    clSecond.vSetBuffer(&clBuffer);
    EXPECT_EQ(clFirst.GetBuffer(), nullptr);
    EXPECT_EQ(clBuffer.GetScene(), &clSecond);
    EXPECT_TRUE(clSecond.IsReady());
    // Only the second scene still holds the buffer, so the request on the first goes nowhere and
    // the count stays at 1.
    clSecond.vRequestRender();
    clFirst.vRequestRender();
    EXPECT_EQ(clBuffer.iRequests, 1);

    clSecond.vSetView(nullptr);
    EXPECT_EQ(clView.GetScene(), nullptr);
    EXPECT_FALSE(clSecond.IsReady());
}

TEST(Scene, DestroyedSceneUnbindsAndDeletesItsLayersLastFirst)
{
    CMVViewRTP clView;
    CFakeBuffer clBuffer;
    CLog clLog, clDeleted;
    {
        // The inner block ends the scene while view, buffer and logs still exist, so their state
        // can be read afterwards.
        CMVScene clScene;
        for (const char* pc : {"A", "B", "C"})
            clScene.AddLayer(new CLogLayer(pc, 1, &clLog, &clDeleted));
        clScene.vSetView(&clView);
        clScene.vSetBuffer(&clBuffer);
    }
    EXPECT_EQ(clView.GetScene(), nullptr);
    EXPECT_EQ(clBuffer.GetScene(), nullptr);
    EXPECT_EQ(clDeleted, (CLog{"C", "B", "A"}));
}

// The ids stand at indices 0 to 3, with 0x1 at both 0 and 2. Without a range the search starts at
// the last layer and finds 2; with a range it runs upwards and finds 0 first. A range whose start
// lies above its end finds nothing.
TEST(Scene, LayersAreFoundById)
{
    CLog clLog;
    CMVScene clScene;
    for (unsigned ui : {0x1u, 0x2u, 0x1u, 0x4u})
        clScene.AddLayer(new CLogLayer("L", ui, &clLog));
    EXPECT_EQ(clScene.GetLayerIndex(0x1), 2); // from the last
    EXPECT_EQ(clScene.FindLayer(0x1), clScene.GetLayer(2));
    EXPECT_EQ(clScene.GetLayerIndex(0x8), -1);
    EXPECT_EQ(clScene.FindLayer(0x8), nullptr);
    EXPECT_EQ(clScene.FindLayer(0x1, -5, 10), clScene.GetLayer(0)); // upwards, range clamped
    EXPECT_EQ(clScene.FindLayer(0x1, 1, 3), clScene.GetLayer(2));
    EXPECT_EQ(clScene.FindLayer(0x4, 0, 2), nullptr);
    EXPECT_EQ(clScene.FindLayer(0x1, 3, 1), nullptr);
}

TEST(Scene, ResetForgetsTheVehicleAndTellsEveryLayer)
{
    CLog clLog;
    CMVScene clScene;
    clScene.AddLayer(new CLogLayer("A", 1, &clLog));
    clScene.AddLayer(new CLogLayer("B", 2, &clLog));
    clScene.SetPosition(5, 6);
    clScene.SetVelocity(3, 1);
    clScene.SetSwathWidth(24);
    clScene.SetViewportSize(640, 480);
    clScene.ExpandExtentsToInclude(50, 50);
    clLog.clear();
    // Layers get the Reset hook only, with no Position or Velocity entry for the cleared values,
    // so a layer must clear its own copies there.
    clScene.Reset();
    EXPECT_EQ(clLog, (CLog{"B Reset", "A Reset"}));
    EXPECT_TRUE(clScene.IsDirty());
    EXPECT_EQ(clScene.GetX(), 0.0f);
    EXPECT_EQ(clScene.GetSpeed(), 0.0f);
    // The swath width falls back to 10, not to 0.
    EXPECT_EQ(clScene.GetSwathWidth(), 10.0f);
    EXPECT_FALSE(clScene.AreExtentsValid());
    EXPECT_EQ(clScene.GetX0(), -5.0f);
    EXPECT_EQ(clScene.GetWidth(), 640); // the viewport stays
}

} // namespace
