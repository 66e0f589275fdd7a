// The speed-pulse output against boardsim: divisors read back from the
// stand-in; nothing reaches the device before it is initialised.
#include "devices/SpeedOutput.h"

#include "BoardRecord.h"
#include "ChildTest.h"
#include "StandIns.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace TestSupport;

// The expected values fit 1843200 / (speed x factor) with the fraction cut off: 0.5 x 100 = 50
// gives 36864, and 100 x 100 gives 184.32, so 184. Speed 150 gives 184 as well, which shows the
// speed held at 100 before the division.
TEST(SpeedOutput, Divisors)
{
    // 0.1 x 100 would give 184320 and is held at 65536, the value also for a speed of zero or less
    // and for factor 0. A negative or NAN factor, or a quotient below 1, gives 0.
    struct {
        float fSpeed;
        double dFactor;
        int iDivisor;
    } astCases[] = {
        {0.5f, 100.0, 36864}, {150.0f, 100.0, 184}, {100.0f, 100.0, 184}, {0.1f, 100.0, 65536},
        {0.0f, 100.0, 65536}, {-3.0f, 100.0, 65536}, {10.0f, 0.0, 65536}, {10.0f, -5.0, 0},
        {10.0f, NAN, 0},       {1.0f, 1e12, 0},
    };
    for (const auto& st : astCases)
        EXPECT_EQ(KSFamily::SpeedOutput::iGetDivisor(st.fSpeed, st.dFactor), st.iDivisor)
            << st.fSpeed << " x " << st.dFactor;
}

TEST(SpeedOutput, FollowsTheSpeedOnceInitialised)
{
    CBoardRoot clRoot;
    CBoardSim clSim;
    ASSERT_TRUE(clSim.bReady());
    vExpectInChild([] {
        using namespace KSFamily::SpeedOutput;
        vEnable(); // not initialised: nothing
        // This speed is not kept for later: the first divisor after enabling is 65536, not the
        // 6144 of 3 x 100.
        vSetSpeed(3.0f);
        EXPECT_TRUE(astrBoardRecord("/dev/ks8051_speed").empty());
        EXPECT_TRUE(bInitialize());
        vEnable();
        for (float f : {0.5f, 150.0f, 0.1f, 0.0f})
            vSetSpeed(f);
        // A new factor writes nothing by itself; the next speed uses it, 100 x 1000 giving 18.
        vSetFactor(1000.0);
        vSetSpeed(100.0f);
        vDisable();
    });
    EXPECT_EQ(astrBoardRecord("/dev/ks8051_speed"),
              (std::vector<std::string>{
                  "/dev/ks8051_speed open", "/dev/ks8051_speed KSSPEED_IOCT_ENABLE 1",
                  "/dev/ks8051_speed KSSPEED_IOCT_SETDIVISOR 65536", "/dev/ks8051_speed KSSPEED_IOCT_SETDIVISOR 36864",
                  "/dev/ks8051_speed KSSPEED_IOCT_SETDIVISOR 184", "/dev/ks8051_speed KSSPEED_IOCT_SETDIVISOR 65536",
                  "/dev/ks8051_speed KSSPEED_IOCT_SETDIVISOR 65536", "/dev/ks8051_speed KSSPEED_IOCT_SETDIVISOR 18",
                  "/dev/ks8051_speed KSSPEED_IOCT_ENABLE 0", "/dev/ks8051_speed KSSPEED_IOCT_SETDIVISOR 65536"}));
    EXPECT_EQ(strSimProperty("speed.divisor"), "65536");
    EXPECT_EQ(strSimProperty("speed.enabled"), "0");
}
