// CAN bit timing (pure functions) and the bus power switch through boardsim.
#include "devices/CanBitTiming.h"
#include "devices/CanBusPower.h"

#include "BoardRecord.h"
#include "ChildTest.h"
#include "CountingDelay.h"
#include "StandIns.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace TestSupport;

TEST(CanBitTiming, Segments)
{
    struct {
        int iQuanta;
        float fSamplePoint;
        int iPropagation, iPhase1, iPhase2, iSjw;
        bool bValid;
    } astCases[] = {
        {16, 0.875f, 6, 7, 2, 2, true}, // phase 1 of 11 moves 4 quanta into propagation
        {8, 0.75f, 2, 3, 2, 1, true},
        {25, 0.5f, 10, 7, 7, 3, true},  // phase 2 limited to 7
        {10, 0.8f, 2, 5, 2, 1, true},   // sjw 1.5 cut to 1
        {4, 0.9f, 2, -1, 2, 1, false},  // too few quanta for the segments
    };
    for (const auto& st : astCases) {
        int iPropagation = 0, iPhase1 = 0, iPhase2 = 0, iSjw = 0;
        EXPECT_EQ(KSFamily::CAN::bGetSegments(st.iQuanta, st.fSamplePoint, &iPropagation, &iPhase1, &iPhase2, &iSjw),
                  st.bValid)
            << st.iQuanta;
        EXPECT_EQ(iPropagation, st.iPropagation) << st.iQuanta;
        EXPECT_EQ(iPhase1, st.iPhase1) << st.iQuanta;
        EXPECT_EQ(iPhase2, st.iPhase2) << st.iQuanta;
        EXPECT_EQ(iSjw, st.iSjw) << st.iQuanta;
    }
    EXPECT_EQ(KSFamily::CAN::iGetSjw(10, 0.05), 1);
    EXPECT_EQ(KSFamily::CAN::iGetSjw(40, 0.15), 4);
    EXPECT_DOUBLE_EQ(KSFamily::CAN::dGetTimeQuantum(4, 8000000), 1e-6);
}

// Brute force: the pair of the second pass, as the controller takes it.
TEST(CanBitTiming, PrescalerAgainstBruteForce)
{
    for (unsigned uiClock : {8000000u, 16000000u, 66500000u}) {
        for (unsigned uiRate : {125000u, 250000u, 500000u, 1000000u}) {
            const double dBit = 1.0 / uiRate;
            double dBest = HUGE_VAL;
            for (int p = 1; p <= 64; ++p)
                for (int n = 4; n <= 25; ++n)
                    dBest = std::min(dBest, std::fabs(n * 2.0 * p / uiClock - dBit));
            int iWantP = 0, iWantN = 0;
            for (int p = 1; p <= 64 && iWantP == 0; ++p)
                for (int n = 25; n >= 4 && iWantP == 0; --n)
                    if (std::fabs((n * 2.0 * p / uiClock - dBit) - dBest) < dBit * 0.00025) {
                        iWantP = p + 1;
                        iWantN = n - 1;
                    }
            int iP = -1, iN = -1;
            EXPECT_EQ(KSFamily::CAN::bFindPrescaler(uiClock, uiRate, &iP, &iN), iWantP != 0) << uiClock << " " << uiRate;
            EXPECT_EQ(iP, iWantP) << uiClock << " " << uiRate;
            EXPECT_EQ(iN, iWantN) << uiClock << " " << uiRate;
        }
    }
    // 8 MHz at 125 kbit/s: prescaler 2 with 16 quanta is exact.
    int iP = 0, iN = 0;
    EXPECT_TRUE(KSFamily::CAN::bFindPrescaler(8000000, 125000, &iP, &iN));
    EXPECT_EQ(iP, 3);
    EXPECT_EQ(iN, 15);
    // A bit far longer than any pair can make: every error is negative, none matches.
    EXPECT_FALSE(KSFamily::CAN::bFindPrescaler(100000000, 1, &iP, &iN));
    EXPECT_EQ(iP, 0);
    EXPECT_EQ(iN, 0);
}

TEST(CanBusPower, SwitchedThroughTheDriverWithOneSecondToSettle)
{
    CBoardRoot clRoot;
    {
        CBoardSim clSim;
        ASSERT_TRUE(clSim.bReady());
        vExpectInChild([] {
            CCountingDelay clDelay;
            KSFamily::CAN::vSetBusPower(1);
            EXPECT_EQ(CBoardSim::strCommand("fail /dev/kscan KSCAN_IOCT_SETBUSPOWER"), "ok");
            KSFamily::CAN::vSetBusPower(0); // fails, and still waits
            EXPECT_EQ(clDelay.auiWaits(), (std::vector<unsigned>{1000, 1000}));
        });
        EXPECT_EQ(astrBoardRecord("/dev/kscan"),
                  (std::vector<std::string>{"/dev/kscan open", "/dev/kscan KSCAN_IOCT_SETBUSPOWER 1", "/dev/kscan open",
                                            "/dev/kscan KSCAN_IOCT_SETBUSPOWER failed (injected)"}));
    }
    // Without the driver nothing happens, not even the wait.
    vExpectInChild([] {
        CCountingDelay clDelay;
        KSFamily::CAN::vSetBusPower(1);
        EXPECT_TRUE(clDelay.auiWaits().empty());
    });
}
