// The console's hardware layer against boardsim: lightbar, backlight, power,
// temperature sensors, implement input and volume, read back from the
// stand-in's properties and its record of requests. The device calls run in a
// forked child, since the library opens each device once per process.
#include "devices/KeptNode.h"
#include "devices/OrvaneAudio.h"
#include "devices/OrvaneBacklight.h"
#include "devices/OrvaneImplementStatus.h"
#include "devices/OrvaneLED.h"
#include "devices/OrvanePower.h"
#include "devices/OrvaneTemperature.h"

#include "BoardRecord.h"
#include "ChildTest.h"
#include "StandIns.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <poll.h>

using namespace TestSupport;

namespace {

class OrvaneHardware : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_clSim.bReady()); }

    static void vSetProperty(const std::string& strNameValue)
    {
        ASSERT_EQ(CBoardSim::strCommand("set " + strNameValue), "ok") << strNameValue;
    }
    // Polls with a zero timeout, so it tells whether something is pending at this moment and takes
    // nothing from the descriptor. A second call gives the same answer until the notice is
    // drained.
    static bool bReadable(int iFd)
    {
        pollfd st{iFd, POLLIN, 0};
        return ::poll(&st, 1, 0) == 1;
    }
    std::string strConsole() const { return strReadFile(m_clRoot.strPath("/dev/console")); }

    CBoardRoot m_clRoot;
    CBoardSim m_clSim;
};

} // namespace

TEST_F(OrvaneHardware, LedWordsAndBrightness)
{
    // Covers stored against sent LED changes. I_STORE_ONLY changes the word in memory, and
    // I_REFRESH or vRefresh() sends it, so seven calls here lead to three SETLEDS requests.
    vExpectInChild([] {
        using namespace Orvane::LED;
        // The 70 is there before any brightness was set. The record below holds no brightness
        // request ahead of 127, so the value does not come from an earlier setting.
        EXPECT_EQ(iGetBrightness(), 70);
        vClearAll(I_STORE_ONLY);
        // Sends 0x3, the two bits of LED 5. Switching it off next is stored without a request, so
        // the following word no longer holds these bits.
        vSet(5, true, I_REFRESH);
        vSet(5, false, I_STORE_ONLY);
        vSet(0, true, I_STORE_ONLY);
        vSet(10, true, I_STORE_ONLY);
        // LED 0 (0x800) and LED 10 (0x40) were stored one by one and leave together as 0x840.
        vRefresh();
        vClearAll(I_REFRESH);
        // Percent becomes 0 to 255 with the fraction dropped: 50 * 255 / 100 = 127.5 gives 127.
        // 120 is limited to 100 and gives 255, and -5 is limited to 0.
        for (int iPercent : {50, 100, 120, -5})
            vSetBrightness(iPercent);
        EXPECT_EQ(iGetBrightness(), 0);
        // An unknown LED changes nothing and stops nothing.
        vSet(11, true, I_REFRESH);
        // The valid numbers are 0 to 10, so 11 and -1 are the nearest ones outside on each side.
        // Both ask for a refresh, yet the record ends with the last brightness request.
        vSet(-1, true, I_REFRESH);
    });
    EXPECT_EQ(astrBoardRecord("/dev/ks8051_led"),
              (std::vector<std::string>{"/dev/ks8051_led open", "/dev/ks8051_led KSLED_IOCT_SETLEDS 0x3",
                                        "/dev/ks8051_led KSLED_IOCT_SETLEDS 0x840",
                                        "/dev/ks8051_led KSLED_IOCT_SETLEDS 0x0",
                                        "/dev/ks8051_led KSLED_IOCT_BRIGHTNESS 127",
                                        "/dev/ks8051_led KSLED_IOCT_BRIGHTNESS 255",
                                        "/dev/ks8051_led KSLED_IOCT_BRIGHTNESS 255",
                                        "/dev/ks8051_led KSLED_IOCT_BRIGHTNESS 0"}));
    EXPECT_EQ(strSimProperty("led.word"), "0x0");
    const std::string strConsoleText = strConsole();
    EXPECT_NE(strConsoleText.find("$PVLT,DBG,No lightbar LED 11\n"), std::string::npos) << strConsoleText;
    EXPECT_NE(strConsoleText.find("$PVLT,DBG,No lightbar LED -1\n"), std::string::npos);
}

TEST(OrvaneLED, EveryLedHasItsBits)
{
    // LEDs 0 to 4 take bits 11 to 15, the middle LED 5 takes bits 0 and 1 together, and LEDs 6 to
    // 10 take bits 2 to 6. No bit is shared, so words for several LEDs can be joined with OR.
    const uint32_t auiExpected[Orvane::LED::iNumLEDs] = {0x800, 0x1000, 0x2000, 0x4000, 0x8000, 0x3,
                                                         0x4,   0x8,    0x10,   0x20,   0x40};
    for (int i = 0; i < Orvane::LED::iNumLEDs; ++i) {
        // Declared inside the loop so that each pass starts with all LEDs off and the word shows
        // the bits of one LED.
        bool abOn[Orvane::LED::iNumLEDs] = {};
        abOn[i] = true;
        EXPECT_EQ(Orvane::LED::uiLedWord(abOn), auiExpected[i]) << "LED " << i;
    }
}

TEST_F(OrvaneHardware, BacklightAndPowerOff)
{
    vExpectInChild([] {
        // The same scale as the lightbar: 25 * 255 / 100 = 63.75 gives 63. 255 is taken as a
        // percentage above 100 and limited, not passed through as a raw level.
        for (int iPercent : {25, 100, 255, 0})
            Orvane::Backlight::vSetBrightness(iPercent);
        EXPECT_TRUE(Orvane::bIsEmbedded());
        Orvane::vPowerOff();
    });
    // The longer text to look for keeps the line for opening the node out of the comparison.
    EXPECT_EQ(astrBoardRecord("/dev/ks8051_backlite KSBKLT"),
              (std::vector<std::string>{"/dev/ks8051_backlite KSBKLT_IOCT_SET 63", "/dev/ks8051_backlite KSBKLT_IOCT_SET 255",
                                        "/dev/ks8051_backlite KSBKLT_IOCT_SET 255",
                                        "/dev/ks8051_backlite KSBKLT_IOCT_SET 0"}));
    EXPECT_EQ(strSimProperty("power.offs"), "1");
}

TEST_F(OrvaneHardware, TemperatureReadings)
{
    vExpectInChild([] {
        using namespace Orvane::Temperature;
        struct {
            const char* pcSet;
            int iSensor;
            bool bResult;
            int iValid;
            float fCelsius;
        } astCases[] = {
            {"temp0.raw 3230", 0, true, 1, 50.0f},
            {"temp0.raw 2730", 0, true, 1, 0.0f},
            {"temp1.celsius 66.0", 1, true, 1, 66.0f},
            {"temp1.valid 0", 1, true, 0, 66.0f},    // the driver's valid byte is handed on
            {"temp0.failing 1", 0, false, 0, -1.0f}, // the request fails: valid 0, no crash
        };
        for (const auto& st : astCases) {
            vSetProperty(st.pcSet);
            STemperature stReading;
            // A value no row sets. When the request fails it must still be there, which shows that
            // the temperature is left alone while ucValid is written.
            stReading.fCelsius = -1.0f;
            EXPECT_EQ(bGetTemperature(st.iSensor, &stReading), st.bResult) << st.pcSet;
            EXPECT_EQ(stReading.ucValid, st.iValid) << st.pcSet;
            EXPECT_FLOAT_EQ(stReading.fCelsius, st.fCelsius) << st.pcSet;
        }
        EXPECT_FLOAT_EQ(fToCelsius(3230), 50.0f);
        // A record of the wrong size from the node is refused.
        vSetProperty("temp0.failing 0");
        // The fault is used up by one request: the first read after it is invalid and the second
        // is good again, so a short record does not shut the node.
        EXPECT_EQ(CBoardSim::strCommand("fail /dev/ovdigitemp0 OVDIGITEMP_IOCG_GETTEMP short"), "ok");
        EXPECT_EQ(stGetTemperature(0).ucValid, 0);
        EXPECT_EQ(stGetTemperature(0).ucValid, 1); // once
        // No third sensor.
        STemperature stNone;
        // Set to 1 first, so that the 0 afterwards proves the call wrote it even for a sensor that
        // does not exist.
        stNone.ucValid = 1;
        EXPECT_FALSE(bGetTemperature(2, &stNone));
        EXPECT_EQ(stNone.ucValid, 0);
        EXPECT_EQ(stGetTemperature(-1).ucValid, 0);
        EXPECT_EQ(iGetFd(2), -1);
    });
}

TEST_F(OrvaneHardware, SensorIsReadableOnceNotificationWasAskedFor)
{
    vExpectInChild([] {
        using namespace Orvane::Temperature;
        const int iFd = iGetFd(0);
        ASSERT_GE(iFd, 0);
        // The descriptor is already open, but a change of temperature makes nothing readable until
        // vSetNotify() has been called for this sensor.
        vSetProperty("temp0.celsius 45.0");
        EXPECT_FALSE(bReadable(iFd));
        vSetNotify(0, 7);
        EXPECT_EQ(strSimProperty("temp0.notify"), "7");
        vSetProperty("temp0.celsius 46.0");
        EXPECT_TRUE(bReadable(iFd));
        // One change leaves one notice. Draining it takes the descriptor back to not readable, and
        // without that poll would report the same change again.
        EXPECT_EQ(KSFamily::iDrainNotices(iFd), 1);
        EXPECT_FALSE(bReadable(iFd));
        EXPECT_FALSE(bReadable(iGetFd(1))); // sensor 1 was not asked
        vSetNotify(1, 2);
        EXPECT_EQ(strSimProperty("temp1.notify"), "2");
    });
    // One call with 7 leads to three requests, NOTIFY1 to NOTIFY3, in this order. No temperature
    // request is among them, so waiting on the descriptor does not read the sensor.
    EXPECT_EQ(astrBoardRecord("/dev/ovdigitemp0 OVDIGITEMP_IOC"),
              (std::vector<std::string>{"/dev/ovdigitemp0 OVDIGITEMP_IOC_NOTIFY1 0", "/dev/ovdigitemp0 OVDIGITEMP_IOC_NOTIFY2 0",
                                        "/dev/ovdigitemp0 OVDIGITEMP_IOC_NOTIFY3 0"}));
}

TEST_F(OrvaneHardware, ImplementInput)
{
    vExpectInChild([] {
        using namespace Orvane::ImplementStatus;
        const int iFd = iGetFd();
        ASSERT_GE(iFd, 0);
        // Unlike the temperature sensors, this input becomes readable on a change without a
        // notification being asked for first.
        vSetProperty("implement.state 2");
        EXPECT_TRUE(bReadable(iFd));
        SImplementState st;
        EXPECT_TRUE(bGetState(&st));
        EXPECT_EQ(st.iState, 2);
        EXPECT_EQ(stGetState().iState, I_IMPLEMENT_ACTIVE);
        vSetProperty("implement.state 0");
        EXPECT_EQ(stGetState().iState, I_IMPLEMENT_INACTIVE);
        EXPECT_EQ(stGetState().ucValid, 1);
        // A record too long is refused; the node's request channel is then
        // closed for good, and every later read fails cleanly.
        EXPECT_EQ(CBoardSim::strCommand("fail /dev/ovimpstatus OVIMPSTATUS_IOCG_GETSTATE long"), "ok");
        // st still holds the good reading from above, so the 0 in ucValid shows that a failed read
        // marks an old record as invalid.
        EXPECT_FALSE(bGetState(&st));
        EXPECT_EQ(st.ucValid, 0);
        // The fault was injected once, yet this read fails too. That is the difference from the
        // short temperature record, after which the next read succeeds.
        EXPECT_EQ(stGetState().ucValid, 0);
    });
}

TEST_F(OrvaneHardware, VolumeOnTheMixerStandIn)
{
    vExpectInChild([] {
        // The mixer cannot be opened at first: nothing is set, the next call tries again.
        EXPECT_EQ(CBoardSim::strCommand("fail /sim/mixer MIXER_RANGE"), "ok");
        Orvane::Audio::vSetVolume(10);
        // Both channels still read -1, so the failed attempt wrote no volume at all.
        EXPECT_EQ(strSimProperty("mixer.volume"), "-1 -1");
        Orvane::Audio::vSetVolume(50);
        // The same call opens the mixer and sets the level: 50 percent of the range 0 to 63 is
        // 31.5, cut to 31. The later calls show the limits, 150 giving 63 and -20 giving 0.
        EXPECT_EQ(strSimProperty("mixer.volume"), "31 31");
        Orvane::Audio::vSetVolume(150);
        EXPECT_EQ(strSimProperty("mixer.volume"), "63 63");
        Orvane::Audio::vSetVolume(-20);
        EXPECT_EQ(strSimProperty("mixer.volume"), "0 0");
    });
}

TEST_F(OrvaneHardware, VolumeLeavesTheMinimumOut)
{
    // The range has the same width as before, 73 - 10 = 63, and 50 percent gives 31 again. With
    // the minimum added it would be 41. Each of the three channels gets the value.
    vSetProperty("mixer.range 10 73");
    vSetProperty("mixer.channels 3");
    vExpectInChild([] { Orvane::Audio::vSetVolume(50); });
    EXPECT_EQ(strSimProperty("mixer.volume"), "31 31 31");
}
