/*
 * Checks the exact text that the stream operators and helpers of the debug output give for
 * geometry, positions, windows, segment elements and enumerations. Values pass through one helper
 * that streams them into a string, which is then compared whole, so a change in spacing or
 * rounding fails a test. The position tests also depend on the global frame at 50.0 north, 8.5
 * east, which yields the "32N" in their texts.
 */
#include "guidance/CoverageEdge.h"
#include "guidance/DebugText.h"
#include "guidance/Window.h"

#include "UtmFrame.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

::testing::Environment* const s_pclFrame = ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

// A new stream for each call keeps format flags set by one operator from reaching the next value.
template <typename T> std::string sText(const T& v)
{
    std::ostringstream os;
    os << v;
    return os.str();
}

TEST(DebugText, GeometryTypesCarryOneDecimal)
{
    EXPECT_EQ(sText(xy(1.26, -3.04)), "(E=1.3,N=-3.0)");
    EXPECT_EQ(sText(line(0.0, 1.0, 2.5, 3.75)), "[(E=0.0,N=1.0),(E=2.5,N=3.8)]");
    // 5.55 has no exact binary form and is stored slightly below, so one decimal gives 5.5, while
    // the exact tie 3.75 above gives 3.8.
    EXPECT_EQ(sText(circle(xy(10.0, 20.0), 5.55)), "[r=5.5,(10.0,20.0)]");
    std::ostringstream os;
    // A line already prints as its two end points through <<, so the box form of the same type has
    // its own function.
    Guidance::vWriteBox(os, line(-1.0, -2.0, 3.0, 4.0));
    EXPECT_EQ(os.str(), "[ll(E=-1.0,N=-2.0):ur(E=3.0,N=4.0)]");
}

TEST(DebugText, PositionsPrintTheProgramWideZone)
{
    CPosition::SUTMPos st;
    st.dEasting = 500000.04;
    st.dNorthing = 5540000.96;
    EXPECT_EQ(sText(st), "(E=500000.0,N=5540001.0  32N)");
    EXPECT_EQ(sText(CPosition(412345.0, 5539876.5, -1, -1)), "(E=412345.0,N=5539876.5  32N)");
}

TEST(DebugText, WindowListsItsCornersInOrder)
{
    const Guidance::CWindow clWindow(line(0.0, 0.0, 0.0, 10.0), 4.0, false);
    // The corners run round the rectangle: C lies beside B and D beside A, both 4 m to the right
    // of the way from A to B.
    EXPECT_EQ(sText(clWindow), "CWindow(A=(E=0.0,N=0.0),B=(E=0.0,N=10.0),C=(E=4.0,N=10.0),D=(E=4.0,N=0.0))");
}

TEST(DebugText, SegmentElementShowsDistanceFromItsPredecessor)
{
    Guidance::SSegListElement stFirst, stSecond;
    stFirst.clPosition = CPosition(100.0, 200.0, -1, -1);
    stSecond.clPosition = CPosition(103.0, 204.0, -1, -1);
    stFirst.pstNext = &stSecond;
    stSecond.pstPrev = &stFirst;
    // Without a predecessor the element's own position stands in for it, hence width 0 and the
    // same point twice.
    EXPECT_EQ(sText(stFirst), "S:w=0:[(E=100.0,N=200.0),(E=100.0,N=200.0)]");
    // Steps of 3 east and 4 north give the distance 5.
    EXPECT_EQ(sText(stSecond), "S:w=5:[(E=103.0,N=204.0),(E=100.0,N=200.0)]");
}

TEST(DebugText, EnumerationsByNameAndUnknownValues)
{
    using namespace CompGeom;
    const std::pair<std::string, std::string> astCases[] = {
        {sText(Primitives::Left), "Left"},
        {sText(Primitives::Same), "Same"},
        {sText(static_cast<Primitives::ESide>(3)), "???"},
        {sText(NoLocation), "NoLocation"},
        {sText(PastEnd), "PastEnd"},
        {sText(Parallel), "Parallel"},
        {sText(None), "None"},
        {sText(Guidance::Reverse), "Reverse"},
        {sText(static_cast<Guidance::EMatchKind>(3)), "???"},
        {sText(Guidance::Downstream), "Downstream"},
        {sText(static_cast<Guidance::EStreamSide>(2)), "Unknown"},
        {sText(static_cast<Guidance::EStreamSide>(-1)), "Unknown"},
        {sText(Guidance::ExtendLine), "ExtendLine"},
        {sText(static_cast<Guidance::EClipMode>(2)), "???"},
        {sText(CGeoData::I_CLASS_BASE), "I_CLASS_BASE"},
        {sText(CGeoData::I_CLASS_POLYLINE_RCD), "I_CLASS_POLYLINE_RCD"},
        {sText(CGeoData::I_CLASS_GUIDE_ADAPTIVECURVE), "I_CLASS_GUIDE_ADAPTIVECURVE"},
        {sText(CGeoData::I_CLASS_MAXIMUM), "I_CLASS_MAXIMUM"},
        {sText(static_cast<CGeoData::EClass>(59)), "???"},
        {sText(static_cast<CGeoData::EClass>(-1)), "???"},
    };
    for (const auto& st : astCases)
        EXPECT_EQ(st.first, st.second);
}

TEST(DebugText, BinaryDigits)
{
    EXPECT_EQ(Guidance::sBinaryDigits(5, 8), "00000101");
    EXPECT_EQ(Guidance::sBinaryDigits(0, 0), "");
    EXPECT_EQ(Guidance::sBinaryDigits(0, 3), "000");
    // The second argument is a minimum width: 6 needs three digits and keeps them all, whereas 5
    // above is padded to eight.
    EXPECT_EQ(Guidance::sBinaryDigits(6, 1), "110");
    EXPECT_EQ(Guidance::sBinaryDigits(0x80000001u, 0), "1" + std::string(30, '0') + "1");
}

} // namespace
