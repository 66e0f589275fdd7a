/*
 * Checks how a span turns its section widths, channels and offsets into swaths, and how auto-hold
 * switches sections through them. SpanRig brings a span to the point where its swaths exist; tests
 * then set the active channels, update positions and read swaths back by their section mask. The
 * auto-hold tests run a dialogue: reset, ask for a position, answer whether it is held, and repeat
 * until the returned mask is 0. The data tests use a bare CImpSpan to see what each setter stores
 * or refuses. Positions count the heading in radians, counterclockwise from east.
 */
#include "modules/ImpSpan.h"

#include "core/Position.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <vector>

namespace {

const double PI = 3.14159265358979323846;

// A span with one channel per section (channel bit i drives section i), centred
// on the antenna unless an offset is given, every channel active.
struct SpanRig {
    CImpSpan clSpan{1};

    // The set-up runs from widths to channels, offsets and active state, and builds the swaths
    // last, when the data they are made from is in place. Section 1 is bit 0 and lies leftmost.
    explicit SpanRig(const std::vector<float>& afWidths, float fLateral = 0.0f, float fForeAft = 0.0f,
                     double dShift = 0.0)
    {
        CImpSpan::SStaticSpanData stStat;
        std::memset(&stStat, 0, sizeof stStat);
        stStat.iSpanSections = static_cast<int>(afWidths.size());
        for (size_t i = 0; i < afWidths.size(); ++i)
            stStat.afSectionWidths[i] = afWidths[i];
        clSpan.iSetStatSpanData(&stStat);
        unsigned int uiAll = 0;
        for (size_t i = 0; i < afWidths.size(); ++i) {
            // Both arguments are masks with a single bit, not numbers: for i = 2 channel 3 (0b100)
            // is tied to section 3 (0b100).
            clSpan.iSetSectionChannel(1u << i, 1u << i);
            uiAll |= 1u << i;
        }
        clSpan.vSetChannelMask(uiAll);
        CImpSpan::SSpanOffsetData stOff;
        std::memset(&stOff, 0, sizeof stOff);
        stOff.ucOrigin = 'C';
        stOff.fLateral = fLateral;
        stOff.fForeAft = fForeAft;
        clSpan.iSetSpanOffsetData(&stOff);
        vSetActive(uiAll);
        clSpan.iCreateSwaths(dShift);
    }

    CImpSpan::SDynamicSpanData vSetActive(unsigned int uiChannels)
    {
        CImpSpan::SDynamicSpanData stDyn;
        std::memset(&stDyn, 0, sizeof stDyn);
        stDyn.uiChannelMask = uiChannels;
        // The span writes the total active width and centre offset into stDyn, which is why the
        // structure is returned to the caller.
        clSpan.iSetDynSpanData(&stDyn, true, false);
        return stDyn;
    }

    std::vector<CSwath*> vAll()
    {
        std::vector<CSwath*> v;
        // The span's cursor wraps, so exactly uiGetSwathCount() calls visit each swath once and
        // leave the cursor where it started. One call more or less would shift the start for the
        // next user.
        for (int i = 0; i < clSpan.uiGetSwathCount(); ++i)
            v.push_back(clSpan.pclGetNextSwath());
        return v;
    }

    // Required masks of the swaths that are active for a section mask.
    std::set<unsigned int> setActive(unsigned int uiMask)
    {
        std::set<unsigned int> s;
        for (CSwath* p : vAll()) {
            // The activity is worked out afresh for the mask given here, so one rig can be asked
            // about many masks in turn, whatever channels were set active before.
            p->vUpdateActive(uiMask);
            if (p->bIsActive())
                s.insert(p->uiGetRequiredMask());
        }
        return s;
    }
};

// The contiguous blocks of set bits in the low n bits.
std::set<unsigned int> setBlocks(unsigned int uiMask, int n)
{
    std::set<unsigned int> s;
    unsigned int uiBlock = 0;
    // The loop runs one step past the last bit so that a block reaching the top is stored too. For
    // 0b1101 and n = 4, bit 1 closes 0b0001, bits 2 and 3 build 0b1100, and i = 4 closes it.
    for (int i = 0; i <= n; ++i) {
        if (i < n && (uiMask >> i) & 1u) {
            uiBlock |= 1u << i;
        } else if (uiBlock != 0) {
            s.insert(uiBlock);
            uiBlock = 0;
        }
    }
    return s;
}

void vSetFrame()
{
    CPosition clFrame(500000.0, 5000000.0, 32, 2, 0.0f, 0.0f); // fixes the program-wide zone
}

TEST(ImpSpanSwaths, ThreeSectionsGiveSixSwaths)
{
    SpanRig rig({1, 1, 1});
    ASSERT_EQ(6, rig.clSpan.uiGetSwathCount());
    // A multiset keeps equal widths apart. Three sections give one swath per run of neighbours:
    // three of 1 m, two of 2 m and one of 3 m.
    std::multiset<double> widths;
    for (CSwath* p : rig.vAll())
        widths.insert(p->dGetWidth());
    EXPECT_EQ((std::multiset<double>{1, 1, 1, 2, 2, 3}), widths);
    EXPECT_DOUBLE_EQ(3.0, rig.clSpan.dGetFullSwathWidth());
    EXPECT_EQ(std::set<unsigned int>{0b011u}, rig.setActive(0b011));
}

TEST(ImpSpanSwaths, FourSectionsGiveTenSwaths)
{
    SpanRig rig({1, 1, 1, 1});
    EXPECT_EQ(10, rig.clSpan.uiGetSwathCount());
    EXPECT_EQ((std::set<unsigned int>{0b0001u, 0b1100u}), rig.setActive(0b1101));
}

TEST(ImpSpanSwaths, EveryBlockOfSwitchedSectionsHasExactlyOneActiveSwath)
{
    // Goes through each on/off pattern for up to seven sections. A swath may be active only when
    // its run is bounded by switched-off sections or the span's end, so the active swaths must
    // equal the blocks found by setBlocks. The count n * (n + 1) / 2 is the number of runs, for
    // example 28 for n = 7.
    for (int n = 1; n <= 7; ++n) {
        std::vector<float> afWidths(n, 1.5f);
        SpanRig rig(afWidths);
        EXPECT_EQ(n * (n + 1) / 2, rig.clSpan.uiGetSwathCount());
        for (unsigned int uiMask = 0; uiMask < (1u << n); ++uiMask)
            EXPECT_EQ(setBlocks(uiMask, n), rig.setActive(uiMask)) << "n " << n << " mask " << uiMask;
    }
}

TEST(ImpSpanSwaths, PositionsFollowTheOffsetsAndTheHeading)
{
    vSetFrame();
    // 3 x 1 m centred, 2 m behind the antenna.
    SpanRig rig({1, 1, 1}, 0.0f, 0.0f, 2.0);
    const CPosition clPos(1000.0, 2000.0, 32, 2, 0.0f, 0.0f);
    struct {
        // With three 1 m sections the leftmost centre is 1 m left of the middle and its left end
        // another 0.5 m out. Heading east, 2 m behind gives east 998, and left gives north 2001
        // and 2001.5. Heading north, the same offsets give north 1998 and east 999 and 998.5.
        double dHeading;
        double dCentreE, dCentreN; // swath of the leftmost section
        double dLeftE, dLeftN;
    } astCases[] = {
        {0.0, 998.0, 2001.0, 998.0, 2001.5},      // east: left is north
        {PI / 2, 999.0, 1998.0, 998.5, 1998.0},   // north: left is west
    };
    for (const auto& c : astCases) {
        rig.clSpan.vUpdateSwaths(&clPos, c.dHeading);
        CSwath* p = rig.clSpan.pclFindSwath(0b001);
        ASSERT_NE(nullptr, p);
        double e, n, le, ln, re, rn;
        p->vGetCenter(&e, &n);
        p->vGetEnds(&le, &ln, &re, &rn);
        EXPECT_NEAR(c.dCentreE, e, 1e-9);
        EXPECT_NEAR(c.dCentreN, n, 1e-9);
        EXPECT_NEAR(c.dLeftE, le, 1e-9);
        EXPECT_NEAR(c.dLeftN, ln, 1e-9);
        // The right end mirrors the left one about the centre: 2 * 2001 - 2001.5 = 2000.5 for the
        // east heading.
        EXPECT_NEAR(2 * e - le, re, 1e-9);
        EXPECT_NEAR(2 * n - ln, rn, 1e-9);
    }
    // Every section active: only the full swath.
    EXPECT_TRUE(rig.clSpan.pclFindSwath(0b111)->bIsActive());
    EXPECT_FALSE(rig.clSpan.pclFindSwath(0b011)->bIsActive());
}

TEST(ImpSpanSwaths, SpanOffsetsAndAForwardShiftThatStays)
{
    // Span centre 4 m right and 1 m ahead; a negative shift moves it forward for good.
    SpanRig rig({2, 2}, 4.0f, 1.0f, -1.5);
    EXPECT_TRUE(rig.clSpan.bIsShiftedForward());
    CSwath* p = rig.clSpan.pclFindSwath(0b11);
    ASSERT_NE(nullptr, p);
    // The fore-aft offset of 1 m and the forward shift of 1.5 m add up to 2.5 m ahead. The 4 m to
    // the right enters the angle as -4, since positive angles turn left.
    EXPECT_NEAR(std::hypot(2.5, 4.0), p->dGetOffsetDistance(), 1e-9);
    EXPECT_NEAR(std::atan2(-4.0, 2.5), p->dGetOffsetAngle(), 1e-9);

    // A positive shift would normally move the swaths back, but the span remembers the earlier
    // negative one: 1 + 1 gives 2 m ahead, not 0. The count stays 3, so building again replaces
    // the swaths instead of adding to them.
    rig.clSpan.iCreateSwaths(1.0);
    p = rig.clSpan.pclFindSwath(0b11);
    EXPECT_EQ(3, rig.clSpan.uiGetSwathCount());
    EXPECT_NEAR(std::atan2(-4.0, 2.0), p->dGetOffsetAngle(), 1e-9); // still forward
}

TEST(ImpSpanSwaths, SideAndActiveCentre)
{
    vSetFrame();
    SpanRig rig({1, 1, 1});
    const CPosition clPos(1000.0, 2000.0, 32, 2, 0.0f, 0.0f);
    // With nothing active the width falls back to the full 3 m. For 0b101 two separate blocks of 1
    // m are on, and the result is the width of one block, not their sum.
    struct {
        unsigned int uiActive;
        int iSide;
        double dWidth;
    } astCases[] = {{0b000, 0, 3.0}, {0b001, 1, 1.0}, {0b010, 2, 1.0}, {0b101, 3, 1.0}, {0b011, 1, 2.0}};
    for (const auto& c : astCases) {
        rig.vSetActive(c.uiActive);
        rig.clSpan.vUpdateSwaths(&clPos, 0.0);
        EXPECT_EQ(c.iSide, rig.clSpan.iGetSide()) << c.uiActive;
        double e, n;
        EXPECT_DOUBLE_EQ(c.dWidth, rig.clSpan.dGetActiveCenter(&e, &n)) << c.uiActive;
    }
}

TEST(ImpSpanSwaths, CursorWrapsAndTagsReachEverySwath)
{
    SpanRig rig({1, 1});
    CSwath* pFirst = rig.clSpan.pclGetNextSwath();
    rig.clSpan.pclGetNextSwath();
    rig.clSpan.pclGetNextSwath();
    // Two sections give three swaths, so the fourth call is back at the first.
    EXPECT_EQ(pFirst, rig.clSpan.pclGetNextSwath());
    rig.clSpan.vSetSwathTag(42);
    for (CSwath* p : rig.vAll())
        EXPECT_EQ(42, p->iGetTag());
    // The search needs an exact match with a swath's required mask; a span of two sections has
    // none for section 3.
    EXPECT_EQ(nullptr, rig.clSpan.pclFindSwath(0b100));

    // A span without sections has nothing to build: iCreateSwaths answers 1, and the cursor call
    // gives null instead of a swath.
    CImpSpan clEmpty(2);
    EXPECT_EQ(nullptr, clEmpty.pclGetNextSwath());
    EXPECT_EQ(1, clEmpty.iCreateSwaths(0.0));
}

// ---- set-up blocks ------------------------------------------------------------

TEST(ImpSpanData, ActiveWidthAndCentreOffset)
{
    SpanRig rig({2, 3, 2});
    // Offsets are measured from the middle of the whole span, negative to the left. The sections
    // 2, 3 and 2 reach from -3.5 to 3.5, so 0b001 covers -3.5 to -1.5 with its centre at -2.5, and
    // 0b011 covers -3.5 to 1.5 with its centre at -1.
    struct {
        unsigned int uiActive;
        float fTotal, fOffset;
    } astCases[] = {{0b010, 3, 0},  {0b001, 2, -2.5f}, {0b100, 2, 2.5f},
                    {0b011, 5, -1}, {0b111, 7, 0},     {0b000, 0, 0}};
    for (const auto& c : astCases) {
        const CImpSpan::SDynamicSpanData stDyn = rig.vSetActive(c.uiActive);
        EXPECT_FLOAT_EQ(c.fTotal, stDyn.fTotalWidth) << c.uiActive; // written back
        EXPECT_FLOAT_EQ(c.fOffset, stDyn.fCenterOffset) << c.uiActive;
        // Index 0 stands for the total active width, while higher indices are section numbers
        // counted from 1. A section's own width does not depend on its being active, as the check
        // after the loop shows.
        EXPECT_FLOAT_EQ(c.fTotal, rig.clSpan.fWidth(0));
        EXPECT_FLOAT_EQ(c.fOffset, rig.clSpan.fGetCenterOffset());
    }
    EXPECT_FLOAT_EQ(3.0f, rig.clSpan.fWidth(2));
}

TEST(ImpSpanData, DataStates)
{
    CImpSpan clSpan(3);
    const CImpSpan::SStaticSpanData* pstOut = nullptr;
    EXPECT_EQ(1, clSpan.iGetStatSpanData(&pstOut));
    CImpSpan::SStaticSpanData st;
    std::memset(&st, 0, sizeof st);
    st.iSpanSections = 2;
    st.afSectionWidths[0] = 1.0f;
    st.afSectionWidths[1] = 1.0f;
    st.afSectionWidths[5] = 9.0f; // beyond the count: dropped
    // The first set-up gives state 1. A change of 0.005 m is within the tolerance and leaves it
    // there, while 1.02 moves it to 3. Sending the same data again does not bring state 1 back.
    struct {
        int iSections;
        float fWidth0;
        int iState;
    } astSteps[] = {{2, 1.0f, 1}, {2, 1.005f, 1}, {2, 1.02f, 3}, {2, 1.02f, 3}};
    for (const auto& s : astSteps) {
        st.iSpanSections = s.iSections;
        st.afSectionWidths[0] = s.fWidth0;
        EXPECT_EQ(0, clSpan.iSetStatSpanData(&st));
        EXPECT_EQ(s.iState, clSpan.stStaticData.iDataState);
    }
    EXPECT_EQ(0.0f, clSpan.stStaticData.afSectionWidths[5]);
    EXPECT_EQ(1, clSpan.iGetStatSpanData(&pstOut)); // changed: not handed out
    EXPECT_EQ(0b11u, clSpan.uiGetFullMask());
    EXPECT_EQ(0b11u, clSpan.uiGetCurrentMask());

    CImpSpan::SSpanOffsetData stOff;
    std::memset(&stOff, 0, sizeof stOff);
    stOff.ucOrigin = 'L';
    clSpan.iSetSpanOffsetData(&stOff);
    EXPECT_EQ(1, clSpan.stOffsetData.iDataState);
    const CImpSpan::SSpanOffsetData* pstOff = nullptr;
    EXPECT_EQ(0, clSpan.iGetSpanOffsetData(&pstOff));
    EXPECT_EQ('L', pstOff->ucOrigin);
    // A change in this one field is enough for state 3, and the new value is stored all the same.
    stOff.uiExtra = 7;
    clSpan.iSetSpanOffsetData(&stOff);
    EXPECT_EQ(3, clSpan.stOffsetData.iDataState);
    EXPECT_EQ(7u, clSpan.stOffsetData.uiExtra);
}

TEST(ImpSpanData, SectionChannels)
{
    CImpSpan clSpan(1);
    // A call with two channel bits or no section bit is refused with 1. It also leaves no trace,
    // since the channel mask below holds just the two accepted channels.
    EXPECT_EQ(1, clSpan.iSetSectionChannel(0b11, 0b1));
    EXPECT_EQ(1, clSpan.iSetSectionChannel(0b1, 0));
    EXPECT_EQ(0, clSpan.iSetSectionChannel(1u << 4, 1u << 0)); // channel 5 drives section 1
    EXPECT_EQ(0, clSpan.iSetSectionChannel(1u << 6, 1u << 2)); // channel 7 drives section 3
    EXPECT_EQ((1u << 4) | (1u << 6), clSpan.stStaticData.uiChannelMask);
    EXPECT_EQ(1u << 4, clSpan.uiGetSectionChannels(1));
    // These calls take and return numbers counted from 1, so bit 4 reads as channel 5. The result
    // 0 covers both a section or channel with no partner and a number out of range, such as
    // section 0 or channel 33.
    EXPECT_EQ(5, clSpan.iGetSectionChannel(1));
    EXPECT_EQ(0, clSpan.iGetSectionChannel(2));
    EXPECT_EQ(0, clSpan.iGetSectionChannel(0));
    EXPECT_EQ(3, clSpan.iGetChannelSection(7));
    EXPECT_EQ(0, clSpan.iGetChannelSection(6));
    EXPECT_EQ(0, clSpan.iGetChannelSection(33));
    // Channels that drive no section add nothing, so even 0xFFFF yields just sections 1 and 3.
    EXPECT_EQ(0b101u, clSpan.uiGetSectionsOfChannels(0xFFFF));
    EXPECT_EQ(0b100u, clSpan.uiGetSectionsOfChannels(1u << 6));
}

TEST(ImpSpanData, CurrentMaskChangesAreCounted)
{
    CImpSpan clSpan(1);
    // The counter is shared by all spans and other tests move it too, so only the difference
    // counts. The second call repeats 0b1 and adds nothing, which leaves 2 for three calls.
    const unsigned int uiStart = CImpSpan::uiGetSpanChangeCount();
    clSpan.vSetCurrentMask(0b1);
    clSpan.vSetCurrentMask(0b1);
    clSpan.vSetCurrentMask(0b10);
    EXPECT_EQ(uiStart + 2, CImpSpan::uiGetSpanChangeCount());
}

TEST(ImpSpanData, NameIsAlwaysTerminatedAndBounded)
{
    CImpSpan clSpan(1);
    char ac[8];
    std::memset(ac, 'x', sizeof ac);
    clSpan.vGetName(ac, sizeof ac);
    EXPECT_STREQ("", ac);

    clSpan.vSetName("Front boom");
    // The size includes the terminator. "Front boom" has ten characters, so size 10 still cuts the
    // last one and 11 is the first to hold the whole name.
    struct {
        unsigned int uiSize;
        const char* pcExpect;
    } astCases[] = {{1, ""}, {5, "Fron"}, {10, "Front boo"}, {11, "Front boom"}, {8, "Front b"}};
    for (const auto& c : astCases) {
        std::memset(ac, 'x', sizeof ac);
        char acBig[16];
        std::memset(acBig, 'x', sizeof acBig);
        char* p = c.uiSize <= sizeof ac ? ac : acBig;
        clSpan.vGetName(p, c.uiSize);
        EXPECT_STREQ(c.pcExpect, p) << c.uiSize;
        if (p == acBig) {
            EXPECT_EQ('x', acBig[c.uiSize]) << "wrote past the buffer";
        }
    }
    ac[0] = 'x';
    // With size 0 there is no room even for a terminator, so the buffer must stay as it was.
    clSpan.vGetName(ac, 0);
    EXPECT_EQ('x', ac[0]);
    clSpan.vSetName(nullptr);
    clSpan.vGetName(ac, sizeof ac);
    EXPECT_STREQ("", ac);
}

// ---- auto-hold ----------------------------------------------------------------

// Runs one test cycle; bHeld(required mask, position index within the swath)
// says whether the position lies over covered ground.
template <class F>
std::vector<unsigned int> vRunCycle(CImpSpan& clSpan, F bHeld)
{
    std::vector<unsigned int> vVisited;
    std::map<unsigned int, int> mapIndex;
    double e = 0, n = 0;
    // Each position must be answered through vSetAHResult before the next is asked for. The limit
    // of 100 steps keeps a cycle that never returns 0 from hanging the test. mapIndex starts at 0
    // for a new mask and counts the positions within that swath.
    clSpan.vResetAutoHold();
    for (int iGuard = 0; iGuard < 100; ++iGuard) {
        const unsigned int uiMask = clSpan.uiGetNextAHPos(e, n);
        if (uiMask == 0)
            break;
        vVisited.push_back(uiMask);
        const bool b = bHeld(uiMask, mapIndex[uiMask]++);
        clSpan.vSetAHResult(b ? uiMask : 0, b);
    }
    return vVisited;
}

TEST(ImpSpanAutoHold, FullSwathCentreMode)
{
    SpanRig rig({1, 1, 1});
    rig.clSpan.vSetAutoHoldMode(1, 0.25); // balance limit 0.125
    EXPECT_EQ(1, rig.clSpan.iGetAutoHoldMode());
    auto v = vRunCycle(rig.clSpan, [](unsigned int, int) { return true; });
    EXPECT_EQ(std::vector<unsigned int>{0b111}, v);
    EXPECT_EQ(0u, rig.clSpan.uiGetCurrentMask()); // all held: all off
    EXPECT_FLOAT_EQ(0.125f, rig.clSpan.fGetHoldBalance());

    // The opposite answer takes the balance to the other limit within one cycle and switches the
    // sections back on.
    v = vRunCycle(rig.clSpan, [](unsigned int, int) { return false; });
    EXPECT_EQ(0b111u, rig.clSpan.uiGetCurrentMask());
    EXPECT_FLOAT_EQ(-0.125f, rig.clSpan.fGetHoldBalance());
}

TEST(ImpSpanAutoHold, FullSwathThreePointMode)
{
    vSetFrame();
    SpanRig rig({1, 1, 1});
    rig.clSpan.vSetAutoHoldMode(2, 2.0);
    const CPosition clPos(1000.0, 2000.0, 32, 2, 0.0f, 0.0f);
    rig.clSpan.vUpdateSwaths(&clPos, 0.0);
    // Positions: centre, then a third of the width to the left, then to the right.
    double e, n;
    // The cycle is stepped by hand because vRunCycle does not pass on the coordinates. A third of
    // the 3 m width is 1 m, which at heading 0 is pure north: 2001 to the left, 1999 to the right.
    rig.clSpan.vResetAutoHold();
    const double adNorth[] = {2000.0, 2001.0, 1999.0};
    for (double dN : adNorth) {
        EXPECT_EQ(0b111u, rig.clSpan.uiGetNextAHPos(e, n));
        EXPECT_NEAR(1000.0, e, 1e-9);
        EXPECT_NEAR(dN, n, 1e-9);
        rig.clSpan.vSetAHResult(0b111, true);
    }
    EXPECT_EQ(0u, rig.clSpan.uiGetNextAHPos(e, n));
    EXPECT_EQ(0u, rig.clSpan.uiGetCurrentMask());

    // One position not held ends the swath's positions and keeps the sections on.
    auto v = vRunCycle(rig.clSpan, [](unsigned int, int i) { return i != 1; });
    // The centre is held, the left point is not, and the right point is then never asked for.
    EXPECT_EQ(2u, v.size());
    EXPECT_EQ(0b111u, rig.clSpan.uiGetCurrentMask());
}

TEST(ImpSpanAutoHold, SingleSectionTwoPointModes)
{
    struct {
        int iMode;
        size_t uiPositions;
        unsigned int uiMask;
    } astCases[] = {
        // Section 1 held at both points, section 2 at the second only.
        {4, 3, 0b10}, // both points must be held; a miss ends the section's positions
        {5, 4, 0b00}, // either point is enough
    };
    for (const auto& c : astCases) {
        // Each mode needs a new rig, because a mode can be set only while the span has none. In
        // mode 4 section 1 uses both points and section 2 stops at its first miss, which makes 3
        // positions. Mode 5 asks for both points of both sections, even after a first hit, which
        // makes 4.
        SpanRig rig({1, 1});
        rig.clSpan.vSetAutoHoldMode(c.iMode, 1.0);
        auto v = vRunCycle(rig.clSpan, [](unsigned int m, int i) { return m == 0b01 || i == 1; });
        EXPECT_EQ(c.uiPositions, v.size()) << c.iMode;
        for (unsigned int m : v)
            EXPECT_TRUE(m == 0b01 || m == 0b10) << "only single-section swaths take the mode";
        EXPECT_EQ(c.uiMask, rig.clSpan.uiGetCurrentMask()) << c.iMode;
    }
}

TEST(ImpSpanAutoHold, NoSectionsNoMode)
{
    CImpSpan clSpan(1);
    // Without sections there is no swath to carry the mode, so the request is dropped without an
    // error and the mode stays at none.
    clSpan.vSetAutoHoldMode(2, 1.0);
    EXPECT_EQ(CSwath::I_AH_NONE, clSpan.iGetAutoHoldMode());
}

// ---- swath ----------------------------------------------------------------------

TEST(Swath, ShiftOffsetBySide)
{
    // The side codes are 0 for left, 1 for right, 2 for ahead and 3 for behind.
    struct {
        int iSide;
        double dDist, dAngle;
    } astCases[] = {{0, 1.5, PI / 2}, {1, 1.5, -PI / 2}, {2, 1.5, 0.0}, {3, 1.5, PI}};
    for (const auto& c : astCases) {
        CSwath s;
        s.vShiftOffset(c.iSide, 1.5);
        EXPECT_NEAR(c.dDist, s.dGetOffsetDistance(), 1e-12) << c.iSide;
        EXPECT_NEAR(c.dAngle, s.dGetOffsetAngle(), 1e-12) << c.iSide;
    }
    CSwath s;
    // Shifts add up as vectors: 3 ahead and 4 left give a distance of 5. A further 8 to the right
    // leaves 3 ahead and 4 right, an angle of -0.93 rad, so the sign alone changes the answer of
    // bIsFrontOrBack.
    s.vShiftOffset(2, 3.0);
    s.vShiftOffset(0, 4.0);
    EXPECT_NEAR(5.0, s.dGetOffsetDistance(), 1e-12);
    EXPECT_FALSE(s.bIsFrontOrBack()); // 0.93 rad: to the left
    s.vShiftOffset(1, 8.0);
    EXPECT_TRUE(s.bIsFrontOrBack()); // to the right counts as front or back
}

TEST(Swath, WidthAndAutoHoldMode)
{
    CSwath s;
    s.vSetWidth(2.0);
    s.vAddWidth(1.0);
    EXPECT_DOUBLE_EQ(3.0, s.dGetWidth());
    s.vUpdatePosition(0, 0.0, 0.0, 0.0);
    double le, ln, re, rn;
    s.vGetEnds(&le, &ln, &re, &rn);
    EXPECT_NEAR(1.5, ln, 1e-12);
    EXPECT_NEAR(-1.5, rn, 1e-12);

    s.vSetMasks(0b110, 0b111);
    s.vProcessAHMode(4); // two sections: not taken
    EXPECT_EQ(CSwath::I_AH_NONE, s.iGetAHMode());
    // The required mask, the first argument, decides whether a single-section mode is taken. Here
    // it has one bit, and the two bits of the second mask do not matter.
    s.vSetMasks(0b100, 0b110);
    s.vProcessAHMode(5);
    EXPECT_EQ(5, s.iGetAHMode());
}

TEST(ImpSpanDeathTest, PreconditionsStopTheProgram)
{
    // Valid span numbers run from 1 to 8, and both neighbours of that range are tried. Each
    // statement runs in a child process whose error output must match the text, so rewording a
    // checked condition breaks these tests.
    EXPECT_DEATH(CImpSpan(0), "0 < iSpanNumber");
    EXPECT_DEATH(CImpSpan(9), "I_MAX_SPANS");
    EXPECT_DEATH(CSwath().vSetWidth(0.01), "dSwathWidth > CDefine::SMALL");
    CImpSpan clSpan(1);
    CImpSpan::SSpanOffsetData stOff;
    std::memset(&stOff, 0, sizeof stOff);
    stOff.ucOrigin = 'X';
    EXPECT_DEATH(clSpan.iSetSpanOffsetData(&stOff), "ucOrigin");
    SpanRig rig({1, 1});
    rig.clSpan.vSetAutoHoldMode(1, 1.0);
    EXPECT_DEATH(rig.clSpan.vSetAutoHoldMode(1, 1.0), "m_iAutoHoldMode == CSwath::I_AH_NONE");
}

} // namespace
