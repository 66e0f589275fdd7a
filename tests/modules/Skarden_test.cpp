/*
 * Drives CSkarden over a fake transport and checks both directions of its byte protocol. Outgoing
 * calls are compared with the frames the fake recorded, including their length, filler and send
 * timeout. Incoming frames are queued in the fake first and decoded when the module next drains
 * the queue, either through vProcessPendingMessages or inside a getter or a sending call. A
 * version reply matters beyond its texts: it sets the device id and changes the timeout of later
 * sends. The last tests feed echoes, truncated frames and random bytes, which must leave the
 * stored values alone.
 */
#include "modules/Skarden.h"

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FakeTransport.h"

using namespace SkardenProtocol;
using Bytes = std::vector<uint8_t>;
using CFake = TestSupport::CFakeTransport<CTransport, SMessage>;

namespace {

// Pairs a setter call with the frame it must produce. Four-byte values in the table are (value +
// 32128) * 128, cut to a whole number and sent high byte first: 2.0 gives 32130 * 128 = 4112640,
// or 0x003EC100, and 0.0 gives 0x003EC000.
struct SSendCase {
    const char* pcName;
    // Wrapping the call with its argument lets setters that take floats, integers, booleans, enums
    // or nothing share one table.
    std::function<void(CSkarden&)> fnSend;
    // Two-byte values have scales of their own, also high byte first. Bang valve 10 is 10 + 250 =
    // 260 = 0x0104; duty 0.5 is 0.5 * 1000 + 1000 = 1500 = 0x05DC, and duty -1.5 gives -500, whose
    // low 16 bits are 0xFE0C; curvature 1.3 is (1.3 + 8032) * 4 = 32133.2, cut to 32133 = 0x7D85.
    Bytes clExpected; // the sent bytes; the length is their count
};

// One fixture per command the console sends.
const std::vector<SSendCase> s_astSendCases = {
    {"velocity 2", [](CSkarden& cl) { cl.vSetVelocity(2.0f); }, {0x10, 0x00, 0x3E, 0xC1, 0x00}},
    {"heading 0", [](CSkarden& cl) { cl.vSetHeading(0.0f); }, {0x11, 0x00, 0x3E, 0xC0, 0x00}},
    {"acceleration 1.5", [](CSkarden& cl) { cl.vSetAcceleration(1.5f); }, {0x12, 0x00, 0x3E, 0xC0, 0xC0}},
    {"xtrack 0", [](CSkarden& cl) { cl.vSetXtrack(0.0f); }, {0x13, 0x00, 0x3E, 0xC0, 0x00}},
    {"xtrack -0.5", [](CSkarden& cl) { cl.vSetXtrack(-0.5f); }, {0x13, 0x00, 0x3E, 0xBF, 0xC0}},
    // Single precision: the sum rounds up to the next 1/512, which a double
    // computation (code 3EC000) would not.
    {"xtrack in single precision", [](CSkarden& cl) { cl.vSetXtrack(0.0077343f); }, {0x13, 0x00, 0x3E, 0xC0, 0x01}},
    {"xtrack huge saturates", [](CSkarden& cl) { cl.vSetXtrack(1e30f); }, {0x13, 0xFF, 0xFF, 0xFF, 0xFF}},
    {"xtrack far negative saturates", [](CSkarden& cl) { cl.vSetXtrack(-1e30f); }, {0x13, 0x00, 0x00, 0x00, 0x00}},
    {"xtrack NaN", [](CSkarden& cl) { cl.vSetXtrack(std::numeric_limits<float>::quiet_NaN()); },
     {0x13, 0x00, 0x00, 0x00, 0x00}},
    {"engage okay", [](CSkarden& cl) { cl.vSetEngageOkay(true); }, {0x14, 0x01}},
    {"engaged off", [](CSkarden& cl) { cl.vSetEngaged(false); }, {0x15, 0x00}},
    {"look-ahead clamped to 10", [](CSkarden& cl) { cl.vSetLookAhead(12.0f); }, {0x40, 0x00, 0x3E, 0xC5, 0x00}},
    {"aggressiveness clamped to 0", [](CSkarden& cl) { cl.vSetAggressiveness(-3.0f); },
     {0x41, 0x00, 0x3E, 0xC0, 0x00}},
    {"proportional gain clamped to 100", [](CSkarden& cl) { cl.vSetProportionalGain(150.0f); },
     {0x42, 0x00, 0x3E, 0xF2, 0x00}},
    {"integral gain NaN to 0", [](CSkarden& cl) { cl.vSetIntegralGain(std::numeric_limits<float>::quiet_NaN()); },
     {0x43, 0x00, 0x3E, 0xC0, 0x00}},
    {"derivative gain 10", [](CSkarden& cl) { cl.vSetDerivativeGain(10.0f); }, {0x44, 0x00, 0x3E, 0xC5, 0x00}},
    {"sensitivity 12 to 9", [](CSkarden& cl) { cl.vSetSensitivity(12); }, {0x45, 0x09}},
    {"sensitivity -4 to 0", [](CSkarden& cl) { cl.vSetSensitivity(-4); }, {0x45, 0x00}},
    {"vehicle type", [](CSkarden& cl) { cl.vSetVehicleType(VehicleArticulated); }, {0x46, 0x03}},
    {"antenna height clamped to 50", [](CSkarden& cl) { cl.vSetAntennaHeight(60.0f); },
     {0x47, 0x00, 0x3E, 0xD9, 0x00}},
    {"valve test", [](CSkarden& cl) { cl.vSetValveTest(ValveTestRight); }, {0x50, 0x02}},
    {"tilt level", [](CSkarden& cl) { cl.vSetTiltLevel(FieldLevelStep1); }, {0x51, 0x01}},
    {"gyro null", [](CSkarden& cl) { cl.vSetGyroNull(); }, {0x52}},
    {"factory flat", [](CSkarden& cl) { cl.vSetFactoryFlat(); }, {0x60}},
    {"factory side clamped to 20", [](CSkarden& cl) { cl.vSetFactorySide(10.0f); }, {0x61, 0x00, 0x3E, 0xCA, 0x00}},
    {"factory edge clamped to 90", [](CSkarden& cl) { cl.vSetFactoryEdge(95.0f); }, {0x62, 0x00, 0x3E, 0xED, 0x00}},
    {"factory temperature clamped to 20", [](CSkarden& cl) { cl.vSetFactoryTempCalib(25.0f); },
     {0x63, 0x00, 0x3E, 0xCA, 0x00}},
    {"bang valve 10", [](CSkarden& cl) { cl.vSetSteeringBangValve(10); }, {0x64, 0x01, 0x04}},
    {"bang valve -251 wraps", [](CSkarden& cl) { cl.vSetSteeringBangValve(-251); }, {0x64, 0xFF, 0xFF}},
    {"PWM duty 0.5", [](CSkarden& cl) { cl.vSetSteeringPWMDuty(0.5f); }, {0x65, 0x05, 0xDC}},
    {"PWM duty -1.5 cut to 16 bits", [](CSkarden& cl) { cl.vSetSteeringPWMDuty(-1.5f); }, {0x65, 0xFE, 0x0C}},
    {"curvature 0", [](CSkarden& cl) { cl.vSetSteeringCurvature(0.0f); }, {0x66, 0x7D, 0x80}},
    {"curvature 1.3", [](CSkarden& cl) { cl.vSetSteeringCurvature(1.3f); }, {0x66, 0x7D, 0x85}},
    {"curvature huge", [](CSkarden& cl) { cl.vSetSteeringCurvature(1e30f); }, {0x66, 0xFF, 0x80}},
    {"valve frequency 0 sent as 1", [](CSkarden& cl) { cl.vSetValvePWMFrequency(0); }, {0x67, 0x00, 0x01}},
    {"valve frequency capped", [](CSkarden& cl) { cl.vSetValvePWMFrequency(20000); }, {0x67, 0x3A, 0x98}},
    {"valve max duty clamped", [](CSkarden& cl) { cl.vSetValveMaxDuty(150.0f); }, {0x68, 0x00, 0x3E, 0xF2, 0x00}},
    {"valve left min duty", [](CSkarden& cl) { cl.vSetValveLeftMinDuty(-5.0f); }, {0x6A, 0x00, 0x3E, 0xC0, 0x00}},
    {"valve right min duty", [](CSkarden& cl) { cl.vSetValveRightMinDuty(10.0f); }, {0x6B, 0x00, 0x3E, 0xC5, 0x00}},
    {"noisy", [](CSkarden& cl) { cl.vSetNoisy(3); }, {0x70, 0x03}},
    {"read ADC channel", [](CSkarden& cl) { cl.vReadADCChan(5); }, {0x75, 0x05}},
};

} // namespace

// Out-of-range input is part of the contract here. Settings with limits are clamped before
// encoding, so a NaN integral gain is sent as the value zero, 0x003EC000. Xtrack has no such
// clamp: it saturates at the ends of the 32-bit code, and NaN gives code zero, the same frame as a
// far negative value.
TEST(Skarden, EveryCommandIsSentByteExact)
{
    for (const SSendCase& st : s_astSendCases) {
        SCOPED_TRACE(st.pcName);
        // A new fake and module for every row keep frames and the answered state of one command
        // from reaching the next, so index 0 is the frame under test.
        CFake clFake;
        CSkarden clModule(&clFake);
        st.fnSend(clModule);
        // This must be an ASSERT because the lines below index the first frame; it also catches a
        // setter that sends more than one.
        ASSERT_EQ(clFake.m_clSent.size(), 1u);
        EXPECT_EQ(clFake.clSentBytes(0), st.clExpected);
        EXPECT_EQ(clFake.m_clSent[0].iLength, static_cast<int>(st.clExpected.size()));
        // Spare bytes stay the filler character.
        for (size_t i = st.clExpected.size(); i < 8; ++i)
            EXPECT_EQ(clFake.m_clSent[0].clBytes[i], 0x30);
    }
}

// The timeout passed to the transport depends on whether a version reply has been decoded, not
// merely received. It is 50 before that and -1 afterwards.
TEST(Skarden, SendTimeoutIsFiftyUntilTheModuleAnswered)
{
    CFake clFake;
    CSkarden clModule(&clFake);
    clModule.vSetXtrack(1.0f);
    // The reply only waits in the queue at this point. Frame 1 therefore still goes out with 50,
    // while frame 2 follows the drain and gets -1.
    clFake.vQueue({0x02, 0x31, 0x30, 0x35, 0x61, 0x01});
    clModule.vSetEngageOkay(true); // does not drain: still 50
    clModule.vSetGyroNull();       // drains first: the version reply is seen
    clModule.vSetXtrack(1.0f);
    ASSERT_EQ(clFake.m_clSent.size(), 4u);
    EXPECT_EQ(clFake.m_clSent[0].iTimeoutMs, 50);
    EXPECT_EQ(clFake.m_clSent[1].iTimeoutMs, 50);
    EXPECT_EQ(clFake.m_clSent[2].iTimeoutMs, -1);
    EXPECT_EQ(clFake.m_clSent[3].iTimeoutMs, -1);
}

// A setting's report code and its set code can share one name, as 0x33 and 0x42 do. Code 0x00 has
// the name UnknownCmd, whereas codes outside the table, including those above one byte, give the
// text Unknown.
TEST(Skarden, CommandNames)
{
    EXPECT_STREQ(pcGetCommandName(0x00), "UnknownCmd");
    EXPECT_STREQ(pcGetCommandName(0x13), "SetXtrack");
    EXPECT_STREQ(pcGetCommandName(0x33), "ProportionalGain");
    EXPECT_STREQ(pcGetCommandName(0x42), "ProportionalGain");
    EXPECT_STREQ(pcGetCommandName(0x34), "Integral Gain");
    EXPECT_STREQ(pcGetCommandName(0x76), "ReportADCChan");
    EXPECT_STREQ(pcGetCommandName(0x03), "Unknown");
    EXPECT_STREQ(pcGetCommandName(0x100), "Unknown");

    const uint8_t aucStatus[] = {0x20, 1, 2, 3, 4};
    const uint8_t aucUnknown[] = {0x03};
    const uint8_t aucZero[] = {0x00};
    EXPECT_EQ(eGetCommand(aucStatus, 5), Status);
    // The length is honoured before the code byte: a valid status byte with length 0 is still
    // unknown, just as a null pointer is with length 4.
    EXPECT_EQ(eGetCommand(aucStatus, 0), UnknownCmd);
    EXPECT_EQ(eGetCommand(aucUnknown, 1), UnknownCmd);
    EXPECT_EQ(eGetCommand(aucZero, 1), UnknownCmd);
    EXPECT_EQ(eGetCommand(nullptr, 4), UnknownCmd);
}

// The reply carries three digit characters, a revision character and the device id. 0x31 0x30 0x35
// becomes 1.05 with the dot put in after the first digit, 0x61 becomes revision a, and the last
// byte selects device 1.
TEST(Skarden, VersionReplies)
{
    CFake clFake;
    CSkarden clModule(&clFake);
    EXPECT_EQ(clModule.eGetDeviceId(), 0);

    clFake.vQueue({0x02, 0x31, 0x30, 0x35, 0x61, 0x01});
    std::string clVersion, clRevision;
    // The queued reply is decoded inside this call before presence is decided, which is why no
    // query goes out.
    EXPECT_TRUE(clModule.bGetVersion(clVersion, clRevision, false, 0));
    EXPECT_EQ(clVersion, "1.05");
    EXPECT_EQ(clRevision, "a");
    EXPECT_EQ(clModule.eGetDeviceId(), 1);
    EXPECT_TRUE(clFake.m_clSent.empty()); // already present: no query

    // A later reply replaces the earlier one completely, device id included. Its revision
    // character is the digit 9, which is reported as an empty text.
    clFake.vQueue({0x02, 0x32, 0x31, 0x30, 0x39, 0x02});
    clModule.vProcessPendingMessages();
    EXPECT_TRUE(clModule.bGetVersion(clVersion, clRevision, false, 0));
    EXPECT_EQ(clVersion, "2.10");
    EXPECT_EQ(clRevision, "");
    EXPECT_EQ(clModule.eGetDeviceId(), 2);
}

TEST(Skarden, ProbeWithoutAnswerFailsWithEmptyTexts)
{
    TestSupport::CFakeClock clClock;
    CFake clFake;
    CSkarden clModule(&clFake);
    // Starting with non-empty texts makes it visible that a failed query clears them instead of
    // leaving old content.
    std::string clVersion = "x", clRevision = "y";
    EXPECT_FALSE(clModule.bGetVersion(clVersion, clRevision, true, 200));
    EXPECT_EQ(clVersion, "");
    EXPECT_EQ(clRevision, "");
    ASSERT_EQ(clFake.m_clSent.size(), 1u);
    EXPECT_EQ(clFake.clSentBytes(0), Bytes({0x01}));
    EXPECT_EQ(clFake.m_clSent[0].iTimeoutMs, 50);
    EXPECT_EQ(clModule.eGetDeviceId(), 0);

    // A reprobe forgets the module until it answers again.
    clFake.vQueue({0x02, 0x31, 0x30, 0x35, 0x61, 0x01});
    EXPECT_TRUE(clModule.bGetVersion(clVersion, clRevision, false, 200));
    EXPECT_EQ(clModule.eGetDeviceId(), 1);
    // With the reprobe flag set, the known module does not count as an answer. The queue is empty,
    // so the call fails and the device id falls back to 0.
    EXPECT_FALSE(clModule.bGetVersion(clVersion, clRevision, true, 200));
    EXPECT_EQ(clModule.eGetDeviceId(), 0);
}

// Sends one frame of every value reply and reads it back. Expected values are exact because the
// chosen codes convert without rounding, except where a frame shows the effect of single
// precision.
TEST(Skarden, RepliesDecodeIntoTheirValues)
{
    CFake clFake;
    CSkarden clModule(&clFake);
    // Before any reply, settings read -1 and scale factors -5000, so a caller can tell a value
    // that never arrived from a real one. Zero would not do for a scale factor, since 0.0 is a
    // valid result below.
    EXPECT_EQ(clModule.dGetLookAhead(), -1.0);
    EXPECT_EQ(clModule.dGetAntennaHeight(), -1.0);
    EXPECT_EQ(clModule.iGetSensitivity(), -1);
    EXPECT_EQ(clModule.eGetVehicleType(), 0);
    EXPECT_EQ(clModule.dGetScaleFactorX(), -5000.0);
    EXPECT_EQ(clModule.dGetScaleFactorY(), -5000.0);

    clFake.vQueue({0x20, 0x12, 0x34, 0x56, 0x78});
    clFake.vQueue({0x23, 0x00, 0x3E, 0xC0, 0xC0});       // 1.5
    // 16777217 becomes 16777216 as a float; divided by 128 that is 131072, and less 32128 it is
    // 98944.
    clFake.vQueue({0x24, 0x01, 0x00, 0x00, 0x01});       // 2^24 + 1: single precision drops the 1
    clFake.vQueue({0x25, 0x00, 0x3E, 0xBF, 0xC0});       // -0.5
    clFake.vQueue({0x26, 0x00, 0x3E, 0xC1, 0x00});       // 2
    clFake.vQueue({0x27, 0x00, 0x3E, 0xC5, 0x00});       // 10
    clFake.vQueue({0x74, 0x00, 0x3E, 0xCA, 0x00});       // 20
    clFake.vQueue({0x28, 0x01, 0x04});                   // 260 - 250
    clFake.vQueue({0x29, 0x05, 0xDC});                   // (1500 - 1000) / 1000
    clFake.vQueue({0x2A, 0x7D, 0x85});                   // 32133 / 4 - 8032
    clFake.vQueue({0x31, 0x00, 0x3E, 0xC5, 0x00});
    clFake.vQueue({0x32, 0x00, 0x3E, 0xCA, 0x00});
    clFake.vQueue({0x33, 0x00, 0x3E, 0xC1, 0x00});
    clFake.vQueue({0x34, 0x00, 0x3E, 0xC0, 0xC0});
    clFake.vQueue({0x35, 0x00, 0x3E, 0xBF, 0xC0});
    clFake.vQueue({0x36, 0x05});
    clFake.vQueue({0x37, 0x02});
    clFake.vQueue({0x38, 0x00, 0x3E, 0xC1, 0x00});
    // Kind takes two bytes (2), cause four (1) and detail one; 0xFF must come out as -1, not 255.
    clFake.vQueue({0x39, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0xFF});
    clFake.vQueue({0x71, 0x00, 0x0F, 0x42, 0x40});       // 1000000
    // Scale factors are the code / 1000000 - 1. In single precision 1.000001 is stored as 1 +
    // 2^-20, so the result is 2^-20 = 9.5367431640625e-07 and not exactly 0.000001.
    clFake.vQueue({0x72, 0x00, 0x0F, 0x42, 0x41});       // 1000001 in single precision
    clFake.vQueue({0x73, 0x01, 0x07});
    // The reading is taken from the last two bytes; 0x99 ahead of them must not leak into it.
    clFake.vQueue({0x76, 0x99, 0x12, 0x34});

    EXPECT_EQ(clModule.ulGetStatus(), 0x12345678u);
    EXPECT_EQ(clModule.dGetTiltXAngle(), 1.5);
    EXPECT_EQ(clModule.dGetTiltYAngle(), 98944.0);
    EXPECT_EQ(clModule.dGetTiltXDistance(), -0.5);
    EXPECT_EQ(clModule.dGetTiltYDistance(), 2.0);
    EXPECT_EQ(clModule.dGetTurnRate(), 10.0);
    EXPECT_EQ(clModule.dGetCurrentTemp(), 20.0);
    EXPECT_EQ(clModule.iGetBangValveResponse(), 10);
    EXPECT_FLOAT_EQ(clModule.fGetPWMDutyResponse(), 0.5f);
    EXPECT_FLOAT_EQ(clModule.fGetCurvatureResponse(), 1.25f);
    EXPECT_EQ(clModule.dGetLookAhead(), 10.0);
    EXPECT_EQ(clModule.dGetAggressiveness(), 20.0);
    EXPECT_EQ(clModule.dGetProportionalGain(), 2.0);
    EXPECT_EQ(clModule.dGetIntegralGain(), 1.5);
    EXPECT_EQ(clModule.dGetDerivativeGain(), -0.5);
    EXPECT_EQ(clModule.iGetSensitivity(), 5);
    EXPECT_EQ(clModule.eGetVehicleType(), VehicleTracked);
    EXPECT_EQ(clModule.dGetAntennaHeight(), 2.0);
    const SDisengageInfo stInfo = clModule.stGetDisengageInfo();
    EXPECT_EQ(stInfo.sKind, 2);
    EXPECT_EQ(stInfo.ulCause, 1u);
    EXPECT_EQ(stInfo.cDetail, -1);
    EXPECT_EQ(clModule.dGetScaleFactorX(), 0.0);
    EXPECT_EQ(clModule.dGetScaleFactorY(), 9.5367431640625e-07);
    EXPECT_TRUE(clModule.bGetTempCalibActive());
    EXPECT_EQ(clModule.iGetTempCalib(), 7);
    EXPECT_EQ(clModule.usGetADCReading(), 0x1234);
}

// While the antenna height is unknown, any correction passes. Once it is known, the magnitude of a
// new correction must be strictly below it.
TEST(Skarden, TiltCorrectionMustBeSmallerThanTheAntennaHeight)
{
    CFake clFake;
    CSkarden clModule(&clFake);
    clFake.vQueue({0x21, 0x00, 0x3E, 0xC1, 0x40}); // 2.5
    clFake.vQueue({0x22, 0x00, 0x3E, 0xBF, 0x00}); // -2
    // No explicit processing call is needed, because the getter itself takes in the waiting
    // frames.
    EXPECT_EQ(clModule.dGetTiltCorrEasting(), 2.5);
    EXPECT_EQ(clModule.dGetTiltCorrNorthing(), -2.0);

    clFake.vQueue({0x38, 0x00, 0x3E, 0xC1, 0x00}); // antenna height 2.0
    clFake.vQueue({0x21, 0x00, 0x3E, 0xC1, 0x80}); // 3.0: dropped
    clFake.vQueue({0x22, 0x00, 0x3E, 0xC1, 0x00}); // 2.0: not strictly less, dropped
    clFake.vQueue({0x21, 0x00, 0x3E, 0xC0, 0x40}); // 0.5: kept
    EXPECT_EQ(clModule.dGetTiltCorrEasting(), 0.5);
    // The -2.0 was accepted before the height arrived and is kept although its magnitude equals
    // the height: the limit applies to arriving frames, not to values already stored.
    EXPECT_EQ(clModule.dGetTiltCorrNorthing(), -2.0);
}

// Shows which calls discard stored values, and that the wait time decides it for a configuration
// request.
TEST(Skarden, ConfigurationRequestAndFactoryCalibrationInvalidate)
{
    CFake clFake;
    CSkarden clModule(&clFake);
    clFake.vQueue({0x02, 0x31, 0x30, 0x35, 0x61, 0x01});
    clFake.vQueue({0x31, 0x00, 0x3E, 0xC5, 0x00});
    clFake.vQueue({0x36, 0x05});
    clFake.vQueue({0x38, 0x00, 0x3E, 0xC1, 0x00});
    clFake.vQueue({0x71, 0x00, 0x0F, 0x42, 0x40});

    // The queued frames, version reply included, are decoded before the request is sent, hence the
    // -1 timeout.
    clModule.vRequestConfiguration(0); // no wait: values stay valid
    EXPECT_EQ(clFake.clSentBytes(0), Bytes({0x30}));
    EXPECT_EQ(clFake.m_clSent[0].iTimeoutMs, -1);
    EXPECT_EQ(clModule.dGetLookAhead(), 10.0);
    EXPECT_EQ(clModule.eGetDeviceId(), 1);

    // A request with a wait forgets the settings and the device id, so that what is read
    // afterwards can only come from new replies.
    clModule.vRequestConfiguration(20);
    EXPECT_EQ(clModule.dGetLookAhead(), -1.0);
    EXPECT_EQ(clModule.iGetSensitivity(), -1);
    EXPECT_EQ(clModule.dGetAntennaHeight(), -1.0);
    EXPECT_EQ(clModule.eGetDeviceId(), 0);
    EXPECT_EQ(clModule.dGetScaleFactorX(), 0.0); // scale factors survive

    // Replies that arrive during the wait are decoded.
    clFake.m_fnOnWrite = [&](const SMessage&) { clFake.vQueue({0x31, 0x00, 0x3E, 0xC1, 0x00}); };
    // The callback queues a look-ahead of 2.0 as soon as the request is written. Reading 2.0
    // proves that the old values are cleared before replies are taken in; clearing after the wait
    // would give -1.
    clModule.vRequestConfiguration(20);
    EXPECT_EQ(clModule.dGetLookAhead(), 2.0);

    // Factory calibration makes the scale factors stale, so they return to their not-received
    // value.
    clModule.vSetFactorySide(45.0f);
    EXPECT_EQ(clModule.dGetScaleFactorX(), -5000.0);
}

TEST(Skarden, ConsoleCodesUnknownCodesAndShortRepliesChangeNothing)
{
    CFake clFake;
    CSkarden clModule(&clFake);
    // Echoes of commands, unknown codes and replies cut short.
    clFake.vQueue({0x13, 0x00, 0x3E, 0xC5, 0x00});
    // 0x40 sets the look-ahead and 0x31 reports it. Decoding this echo would turn the look-ahead
    // into 10.
    clFake.vQueue({0x40, 0x00, 0x3E, 0xC5, 0x00});
    clFake.vQueue({0x03, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    clFake.vQueue({0x20, 0x12, 0x34});
    clFake.vQueue({0x31, 0x00, 0x3E});
    clFake.vQueue({0x36});
    // One byte short of the eight a disengage reply needs; kind and cause are complete, yet
    // nothing may be stored from it.
    clFake.vQueue({0x39, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01});
    clFake.vQueue({0x02, 0x31, 0x30, 0x35, 0x61});
    clFake.vQueue({});
    EXPECT_EQ(clModule.ulGetStatus(), 0u);
    EXPECT_EQ(clModule.dGetLookAhead(), -1.0);
    EXPECT_EQ(clModule.iGetSensitivity(), -1);
    EXPECT_EQ(clModule.stGetDisengageInfo().sKind, 0);
    EXPECT_EQ(clModule.eGetDeviceId(), 0);
    EXPECT_EQ(clModule.dGetTiltXAngle(), 0.0);
}

// The fixed seed gives the same frames on every run with the same library, so a failure can be
// repeated.
TEST(Skarden, RandomFramesOfEveryLengthNeverCrashOrDecodeShortValues)
{
    std::mt19937 clRandom(1234);
    for (int iRun = 0; iRun < 2000; ++iRun) {
        // Starting anew each time means the default values are known, and any change must come
        // from this single frame.
        CFake clFake;
        CSkarden clModule(&clFake);
        // Cycles through lengths 0 to 8, from the empty frame to the longest one.
        const int iLength = iRun % 9;
        Bytes clFrame(iLength);
        for (uint8_t& uc : clFrame)
            uc = static_cast<uint8_t>(clRandom());
        clFake.vQueue(clFrame);
        clModule.vProcessPendingMessages();
        // An empty frame has no code byte to read, so -1 stands in and the condition below tests
        // for length 0 first.
        const int iCode = iLength > 0 ? clFrame[0] : -1;
        // A frame shorter than its reply leaves every value as it was.
        if (iLength == 0 || iLength < iReplyLength(iCode)) {
            EXPECT_EQ(clModule.ulGetStatus(), 0u);
            EXPECT_EQ(clModule.dGetTiltCorrEasting(), 0.0);
            EXPECT_EQ(clModule.dGetLookAhead(), -1.0);
            EXPECT_EQ(clModule.dGetScaleFactorX(), -5000.0);
            EXPECT_EQ(clModule.eGetDeviceId(), 0);
        }
        EXPECT_TRUE(clFake.m_clSent.empty()); // nothing is answered
    }
}
