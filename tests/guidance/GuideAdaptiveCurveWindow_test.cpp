// The adaptive curve's guide segments in the drawing windows of the engine.
#include "fielddata/GuideAdaptiveCurve.h"
#include "guidance/Window.h"

#include "LocalPlane.h"

#include "geometry/Constants.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using TestSupport::clAt;

namespace {

[[maybe_unused]] ::testing::Environment* const s_pclFrame =
    ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

xy stAt(double x, double y)
{
    const CPosition cl = clAt(x, y);
    return xy(cl.dEasting, cl.dNorthing);
}

std::string strLocal(const Guidance::CSegmentList& cl)
{
    std::ostringstream os;
    for (const line& l : cl) {
        const xy a = l.p0 - stAt(0, 0), b = l.p1 - stAt(0, 0);
        os << "(" << a.x << "," << a.y << ")-(" << b.x << "," << b.y << ") ";
    }
    return os.str();
}

void vExpectSegments(const Guidance::CSegmentList& clGot, const std::vector<line>& clWant)
{
    ASSERT_EQ(clGot.size(), clWant.size()) << strLocal(clGot);
    for (size_t i = 0; i < clGot.size(); ++i) {
        const xy a = clGot[i].p0 - stAt(0, 0), b = clGot[i].p1 - stAt(0, 0);
        EXPECT_NEAR(a.x, clWant[i].p0.x, 1e-6) << strLocal(clGot);
        EXPECT_NEAR(a.y, clWant[i].p0.y, 1e-6) << strLocal(clGot);
        EXPECT_NEAR(b.x, clWant[i].p1.x, 1e-6) << strLocal(clGot);
        EXPECT_NEAR(b.y, clWant[i].p1.y, 1e-6) << strLocal(clGot);
    }
}

// First pass east along y = 0 from 0 to 198 (width 10), latched on its right line (y = -10).
std::unique_ptr<CGuideAdaptiveCurve> pclLatched()
{
    auto pcl = std::make_unique<CGuideAdaptiveCurve>();
    pcl->vSetBoomWidth(10.0);
    pcl->vStartCurve();
    for (int x = 0; x <= 198; x += 3)
        pcl->vAddElement(clAt(x, 0));
    pcl->vEndCurve();
    pcl->vUpdatePosition(clAt(100, -9), CompGeom::I_PI / 2, true);
    return pcl;
}

} // namespace

TEST(GuideAdaptiveCurveWindow, WholeCurveInTheWindow)
{
    auto pcl = pclLatched();
    ASSERT_EQ(pcl->pclCurrentStrip(), pcl->m_pclRight.get());
    // x from -50 to 250, y from 150 down to -50.
    const Guidance::CWindow clWindow(line(stAt(-50, 150), stAt(250, 150)), 200.0, false);
    Guidance::CSegmentList cl{line()};
    pcl->vGuideSegments(clWindow, cl);
    // The start extension, the one chord, the end extension, each clipped.
    vExpectSegments(cl, {line(-50, -10, 0, -10), line(0, -10, 198, -10), line(198, -10, 250, -10)});
}

TEST(GuideAdaptiveCurveWindow, BeyondTheEndTheLineIsExtendedAcross)
{
    auto pcl = pclLatched();
    // x from 400 to 500, y from 50 down to -50: no chord and no end inside.
    const Guidance::CWindow clWindow(line(stAt(400, 50), stAt(500, 50)), 100.0, false);
    Guidance::CSegmentList cl;
    pcl->vGuideSegments(clWindow, cl);
    vExpectSegments(cl, {line(500, -10, 400, -10)});
}

TEST(GuideAdaptiveCurveWindow, NoCurrentLineNoSegments)
{
    CGuideAdaptiveCurve cl;
    const Guidance::CWindow clWindow(line(stAt(-50, 150), stAt(250, 150)), 200.0, false);
    Guidance::CSegmentList clList{line()};
    cl.vGuideSegments(clWindow, clList);
    EXPECT_TRUE(clList.empty());
}
