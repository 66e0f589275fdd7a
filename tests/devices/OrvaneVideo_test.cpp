// The video front end against boardsim (capture device, framebuffer, video
// processor, CAN driver): the requests in the order the stand-in served them,
// the waits counted by a stand-in delay, time moved by the fake clock. Each
// test runs its calls in a forked child: the front end starts once per process.
#include "devices/OrvaneVideo.h"

#include "BoardRecord.h"
#include "ChildTest.h"
#include "CountingDelay.h"
#include "FakeClock.h"
#include "StandIns.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace TestSupport;

namespace {

using AStrings = std::vector<std::string>;
using AWaits = std::vector<unsigned>;

// The requests that put the picture on the screen, in the order they must be served. Each setting
// is read before it is written, and the switch to OVERLAY 1 comes last, when buffer, window and
// crop are in place. Tests join this list to others to describe a complete record.
const AStrings AS_SHOW_OVERLAY = {
    "/dev/video0 VIDIOC_G_FBUF",
    "/dev/video0 VIDIOC_S_FBUF flags=0x2 field=4",
    "/dev/video0 VIDIOC_G_FBUF",
    "/dev/video0 VIDIOC_G_FMT",
    "/dev/video0 VIDIOC_S_FMT window=0 0 320 240 field=4",
    "/dev/video0 VIDIOC_G_CROP",
    "/dev/video0 VIDIOC_S_CROP crop=0 0 640 240",
    "/dev/video0 VIDIOC_OVERLAY 1",
};

// Both controls are written even when one of them changed, horizontal first, and each is read back
// before the next is touched.
AStrings astrFlips(int iHFlip, int iVFlip)
{
    const std::string strH = "V4L2_CID_HFLIP=" + std::to_string(iHFlip);
    const std::string strV = "V4L2_CID_VFLIP=" + std::to_string(iVFlip);
    return {"/dev/video0 VIDIOC_S_CTRL " + strH, "/dev/video0 VIDIOC_G_CTRL " + strH,
            "/dev/video0 VIDIOC_S_CTRL " + strV, "/dev/video0 VIDIOC_G_CTRL " + strV};
}

// The left list is taken by value and serves as the result, so the shared constants such as
// AS_SHOW_OVERLAY stay as they are. One side of each sum has to be a named AStrings, since a bare
// braced list cannot be an operand.
AStrings operator+(AStrings astr, const AStrings& astrMore)
{
    astr.insert(astr.end(), astrMore.begin(), astrMore.end());
    return astr;
}

// The record from the line that follows the first one equal to strMark.
AStrings astrAfter(const std::string& strMark)
{
    // The search stops at the first match, so a later line with the same text stays in the result.
    // AFlipWhileShownShowsThePictureAgain relies on this, as its mark turns up a second time.
    const AStrings astr = astrBoardRecord();
    const auto it = std::find(astr.begin(), astr.end(), strMark);
    // A missing mark gives an empty list. The callers compare with lists that are not empty, so a
    // front end that never reached the mark fails the test.
    return it == astr.end() ? AStrings{} : AStrings(it + 1, astr.end());
}

// Holds what the parent and the child share. The fake clock and the counting delay are made inside
// the child, because they replace things in the process that runs the front end.
class OrvaneVideo : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_clSim.bReady()); }

    CBoardRoot m_clRoot;
    CBoardSim m_clSim;
};

} // namespace

TEST_F(OrvaneVideo, FirstCallWithoutAProcessor)
{
    vExpectInChild([] {
        CCountingDelay clDelay;
        // Stored before the start, the flip causes no request of its own. It shows up in the
        // record as HFLIP=1 when the capture device is set up.
        Orvane::Video::vStoreHorizontalFlip(true);
        EXPECT_TRUE(Orvane::Video::bInitialize());
        EXPECT_FALSE(Orvane::Video::bProcessorMode());
        // Bus power 1 s, then the capture device's 500 ms; no more waits later.
        EXPECT_EQ(clDelay.auiWaits(), (AWaits{1000, 500}));
        // Adds the overlay requests and nothing else: the devices are not opened again and no
        // further wait is counted.
        Orvane::Video::vTurnOn(true);
        EXPECT_EQ(clDelay.auiWaits().size(), 2u);
    });
    // The complete record from the first open. Status 0 means there is no processor, so colour key
    // and blending go to the framebuffer and the overlay is driven on the capture device. Bus
    // power comes before /dev/video0 is opened.
    const AStrings astrExpected = AStrings{"/dev/kscan open",
                                           "/dev/kscan KSCAN_IOCT_SETBUSPOWER 1",
                                           "/dev/video0 open",
                                           "/dev/ks8051_vidproc open",
                                           "/dev/fb0 open",
                                           "/dev/ks8051_vidproc KSVIDPROC_IOC_GETSTATUS status=0"} +
                                  astrFlips(1, 0) +
                                  AStrings{"/dev/fb0 MXCFB_SET_CLR_KEY enable=1 key=0x01FFFE",
                                           "/dev/fb0 MXCFB_SET_GBL_ALPHA enable=1 alpha=127"} +
                                  AS_SHOW_OVERLAY;
    EXPECT_EQ(astrBoardRecord(), astrExpected);
    EXPECT_EQ(strSimProperty("kscan.bus_power"), "1");
    EXPECT_EQ(strSimProperty("video.overlay"), "1");
}

TEST_F(OrvaneVideo, FirstCallWithAProcessor)
{
    // Both properties are set before the child starts, because the status read during the start
    // decides which of the two paths the process takes.
    ASSERT_EQ(CBoardSim::strCommand("set vidproc.status 3"), "ok");
    ASSERT_EQ(CBoardSim::strCommand("set fb.width 800"), "ok");
    vExpectInChild([] {
        CFakeClock clClock;
        CCountingDelay clDelay;
        Orvane::Video::vStoreVerticalFlip(true);
        // There is no bInitialize() here: the front end starts by itself, and the two waits
        // checked below are those of the start.
        EXPECT_TRUE(Orvane::Video::bProcessorMode());
        EXPECT_TRUE(Orvane::Video::bHasSignal());
        Orvane::Video::vTurnOn(true);
        // 100 ms between on and off is long enough that the pacing adds no wait, which keeps the
        // list at the two waits of the start.
        CFakeClock::vAdvanceMs(100);
        Orvane::Video::vTurnOn(false);
        Orvane::Video::vSetHorizontalFlip(true); // the processor mirrors nothing
        Orvane::Video::vSetBlending(200);        // nor blends
        EXPECT_EQ(clDelay.auiWaits(), (AWaits{1000, 500}));
        // The signal is asked for anew on each call, unlike the processor mode: status 3 gave a
        // signal, status 1 gives none.
        EXPECT_EQ(CBoardSim::strCommand("set vidproc.status 1"), "ok");
        EXPECT_FALSE(Orvane::Video::bHasSignal());
    });
    // On this path the processor gets the colour key and the overlay width, each OVERLAY followed
    // by an UPDATE. On sends the screen width of 800 and off sends 0. Neither the stored vertical
    // flip nor the later flip and blending calls leave a line.
    EXPECT_EQ(astrAfter("/dev/fb0 open"),
              (AStrings{"/dev/ks8051_vidproc KSVIDPROC_IOC_GETSTATUS status=3",
                        "/dev/ks8051_vidproc KSVIDPROC_IOC_COLORKEY 0x01FFFE",
                        "/dev/ks8051_vidproc KSVIDPROC_IOC_GETSTATUS status=3", // bHasSignal
                        "/dev/fb0 FBIOGET_VSCREENINFO",
                        "/dev/ks8051_vidproc KSVIDPROC_IOC_OVERLAY 800",
                        "/dev/ks8051_vidproc KSVIDPROC_IOC_UPDATE 0",
                        "/dev/ks8051_vidproc KSVIDPROC_IOC_OVERLAY 0", // the width stays cached
                        "/dev/ks8051_vidproc KSVIDPROC_IOC_UPDATE 0",
                        "/dev/ks8051_vidproc KSVIDPROC_IOC_GETSTATUS status=1"}));
}

TEST_F(OrvaneVideo, OnOffRequestsArePaced)
{
    vExpectInChild([] {
        CFakeClock clClock;
        CCountingDelay clDelay;
        Orvane::Video::bInitialize();
        // Drops the 1000 and 500 of the start, so that the list holds nothing but the waits of the
        // pacing.
        clDelay.vClear();
        Orvane::Video::vTurnOn(true); // the first request waits for nothing
        CFakeClock::vAdvanceMs(20);
        Orvane::Video::vTurnOn(false); // 20 ms after the last
        // The wait is the full 60 ms and not the 40 ms left after the 20 that have passed. A gap
        // of zero in the flip test gives 60 as well.
        EXPECT_EQ(clDelay.auiWaits(), (AWaits{60}));
        CFakeClock::vAdvanceMs(70);
        Orvane::Video::vTurnOff();
        // 70 ms after the last request no wait is added, so the list is the same as before.
        EXPECT_EQ(clDelay.auiWaits(), (AWaits{60}));
    });
    EXPECT_EQ(strSimProperty("video.overlay"), "0");
}

TEST_F(OrvaneVideo, AFailedOverlaySequenceIsTriedAgain)
{
    vExpectInChild([] {
        CFakeClock clClock;
        CCountingDelay clDelay;
        Orvane::Video::bInitialize();
        // The fault hits one request. The sequence stops there, so crop and overlay are not sent
        // and the picture stays off.
        EXPECT_EQ(CBoardSim::strCommand("fail /dev/video0 VIDIOC_S_FMT"), "ok");
        Orvane::Video::vTurnOn(true);
        EXPECT_EQ(strSimProperty("video.overlay"), "0");
        CFakeClock::vAdvanceMs(100);
        Orvane::Video::vTurnOn(true); // the overlay is still off: the whole sequence again
        EXPECT_EQ(strSimProperty("video.overlay"), "1");
        // Now the switching off fails. The overlay still counts as shown, so the second vTurnOff()
        // sends the request again and succeeds.
        EXPECT_EQ(CBoardSim::strCommand("fail /dev/video0 VIDIOC_OVERLAY"), "ok");
        CFakeClock::vAdvanceMs(100);
        Orvane::Video::vTurnOff();
        CFakeClock::vAdvanceMs(100);
        Orvane::Video::vTurnOff();
        EXPECT_EQ(strSimProperty("video.overlay"), "0");
    });
    // The first four steps of AS_SHOW_OVERLAY, then the failed one. The retry starts from the top
    // rather than from the step that failed.
    const AStrings astrFailed = {"/dev/video0 VIDIOC_G_FBUF", "/dev/video0 VIDIOC_S_FBUF flags=0x2 field=4",
                                 "/dev/video0 VIDIOC_G_FBUF", "/dev/video0 VIDIOC_G_FMT",
                                 "/dev/video0 VIDIOC_S_FMT failed (injected)"};
    // The blending request is the last one of the start, so all that follows it comes from the on
    // and off calls.
    EXPECT_EQ(astrAfter("/dev/fb0 MXCFB_SET_GBL_ALPHA enable=1 alpha=127"),
              (astrFailed + AS_SHOW_OVERLAY +
               AStrings{"/dev/video0 VIDIOC_OVERLAY failed (injected)", "/dev/video0 VIDIOC_OVERLAY 0"}));
}

TEST_F(OrvaneVideo, AFlipWhileShownShowsThePictureAgain)
{
    vExpectInChild([] {
        CFakeClock clClock;
        CCountingDelay clDelay;
        Orvane::Video::vTurnOn(true);
        CFakeClock::vAdvanceMs(100);
        clDelay.vClear();
        // A flip changed while the picture is shown writes the controls, hides the overlay and
        // runs the whole show sequence once more. Hide and show follow each other with no time
        // between them, hence the pacing.
        Orvane::Video::vSetVerticalFlip(true);
        // The capture device's 500 ms, then the show right after the hide is paced.
        EXPECT_EQ(clDelay.auiWaits(), (AWaits{500, 60}));
    });
    // Starts after the first show. The OVERLAY 1 at the end of the expected list is the second
    // one.
    EXPECT_EQ(astrAfter("/dev/video0 VIDIOC_OVERLAY 1"),
              astrFlips(0, 1) + AStrings{"/dev/video0 VIDIOC_OVERLAY 0"} + AS_SHOW_OVERLAY);
    EXPECT_EQ(strSimProperty("video.vflip"), "1");
}

TEST_F(OrvaneVideo, SignalAndRegistersOfTheCaptureDevice)
{
    vExpectInChild([] {
        CCountingDelay clDelay;
        // Without a processor the answer comes from the capture device, so the video.signal
        // property decides it.
        EXPECT_TRUE(Orvane::Video::bHasSignal());
        EXPECT_EQ(CBoardSim::strCommand("set video.signal 0"), "ok");
        EXPECT_FALSE(Orvane::Video::bHasSignal());
        // The stand-in answers every register with its number.
        EXPECT_EQ(Orvane::Video::uiReadIpuRegister(0x10), 0x53FC0010u);
        // A small number is taken as an offset, 0x10 giving 0x53FC0000 + 0x10, while a full
        // address passes unchanged.
        EXPECT_EQ(Orvane::Video::uiReadIpuRegister(0x53FC0020), 0x53FC0020u);
        // Base and offset are simply added here: 0x100 + 4 = 0x104.
        EXPECT_EQ(Orvane::Video::uiReadHostRegister(0x100, 4), 0x104u);
        EXPECT_EQ(Orvane::Video::uiReadDecoderRegister(0x1F), 0x1Fu);
        EXPECT_EQ(CBoardSim::strCommand("fail /dev/video0 VIDIOC_DBG_G_REGISTER"), "ok");
        // A failed read gives 0, which the caller cannot tell from a register that holds 0.
        EXPECT_EQ(Orvane::Video::uiReadIpuRegister(0x10), 0u);
    });
    // Decoder registers go through the same request as the others and differ in the match part,
    // 1/0x4C instead of 0/0x0.
    EXPECT_EQ(astrBoardRecord("/dev/video0 VIDIOC_DBG_G_REGISTER"),
              (AStrings{"/dev/video0 VIDIOC_DBG_G_REGISTER match=0/0x0 reg=0x53FC0010",
                        "/dev/video0 VIDIOC_DBG_G_REGISTER match=0/0x0 reg=0x53FC0020",
                        "/dev/video0 VIDIOC_DBG_G_REGISTER match=0/0x0 reg=0x104",
                        "/dev/video0 VIDIOC_DBG_G_REGISTER match=1/0x4C reg=0x1F",
                        "/dev/video0 VIDIOC_DBG_G_REGISTER failed (injected)"}));
}

TEST_F(OrvaneVideo, ShutdownClosesAndTheNextCallOpensAgain)
{
    vExpectInChild([] {
        CCountingDelay clDelay;
        Orvane::Video::bInitialize();
        Orvane::Video::vShutdown();
        clDelay.vClear();
        // This call finds the devices closed and opens them itself. Blending 0 is sent as alpha
        // 255, so the two scales run in opposite directions.
        Orvane::Video::vSetBlending(0);
        // Opened again, waited for, flips applied; the processor status is
        // read once per process.
        EXPECT_EQ(clDelay.auiWaits(), (AWaits{500}));
    });
    // Bus power, processor status and colour key are missing from the second start, which is why
    // 500 is its only wait.
    EXPECT_EQ(astrAfter("/dev/fb0 MXCFB_SET_GBL_ALPHA enable=1 alpha=127"),
              (AStrings{"/dev/video0 open", "/dev/ks8051_vidproc open", "/dev/fb0 open"} + astrFlips(0, 0) +
               AStrings{"/dev/fb0 MXCFB_SET_GBL_ALPHA enable=1 alpha=255"}));
}
