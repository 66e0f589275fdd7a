// What the autosteer tab's test programs share: the steering module on the
// multiplexer (canmuxd and modulesim under the program's board root, found
// by the real provider's probe before any clock is faked), the two test
// clocks moved together, and what the module heard, read once every frame
// the console sent so far has reached it.
#pragma once

#include "guikit/ManualTimeSource.h"
#include "modules/Skarden.h"
#include "providers/AutoSteerProvider.h"

#include "FakeClock.h"
#include "ModuleLog.h"
#include "ProbedModules.h"
#include "SetupRig.h"
#include "StandIns.h"

#include <gtest/gtest.h>

#include <QObject>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace SteerTest {

using AStrings = std::vector<std::string>;

// canmuxd and modulesim playing the modules its arguments name, and the
// steering provider made with its one probe run to the end: in real time
// while the module answers (the probe waits for the real reply), on a fake
// clock when it is told to stay silent (the probe then gives up at once).
class CSteeringModule {
public:
    explicit CSteeringModule(const AStrings& astrArgs = {"-s", "steering"})
    {
        m_pclMux = std::make_unique<TestSupport::CCanMuxd>();
        m_pclModules = std::make_unique<TestSupport::CModuleSim>(astrArgs);
        if (!m_pclMux->bReady() || !m_pclModules->bReady())
            return;
        bool bSilent = false;
        for (const std::string& str : astrArgs)
            bSilent = bSilent || str == "-q";
        std::unique_ptr<TestSupport::CFakeClock> pclClock;
        if (bSilent)
            pclClock = std::make_unique<TestSupport::CFakeClock>();
        bool bDone = false;
        QObject clScope;
        QObject::connect(&AutoSteerProvider::clAutoSteer(), &AutoSteerProvider::CAutoSteerProvider::HaveDeviceRxd,
                         &clScope, [&](bool bFound, EDeviceId) {
                             m_bFound = bFound;
                             bDone = true;
                         });
        m_bReady = TestSupport::bRunEventsUntil([&] { return bDone; });
    }
    // The probe ended.
    bool bReady() const { return m_bReady; }
    // The module answered it.
    bool bFound() const { return m_bFound; }

private:
    std::unique_ptr<TestSupport::CCanMuxd> m_pclMux;
    std::unique_ptr<TestSupport::CModuleSim> m_pclModules;
    bool m_bReady = false;
    bool m_bFound = false;
};

// The answering steering module for every test of a program.
class CSteeringEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_pclModule = std::make_unique<CSteeringModule>();
        ASSERT_TRUE(m_pclModule->bReady());
        ASSERT_TRUE(m_pclModule->bFound());
    }
    void TearDown() override { m_pclModule.reset(); }

private:
    std::unique_ptr<CSteeringModule> m_pclModule;
};

// In each test program with the module, after the includes (the setup
// environment first, then the module).
inline bool bRegisterSteeringEnvironment()
{
    SetupTest::bRegisterEnvironment(false);
    ::testing::AddGlobalTestEnvironment(new CSteeringEnvironment);
    return true;
}

// Payloads as modulesim records them (upper-case hex, data length bytes).
inline std::string strValveTest(EValveTestStates eState)
{
    char ac[8];
    std::snprintf(ac, sizeof ac, "50%02X", static_cast<unsigned>(eState));
    return ac;
}
inline const std::string STR_STOP = strValveTest(ValveTestStop);

// A command with a value in the protocol's number coding.
inline std::string strValueCommand(unsigned uiCommand, float fValue)
{
    char ac[16];
    std::snprintf(ac, sizeof ac, "%02X%08X", uiCommand, static_cast<unsigned>(SkardenProtocol::ulEncodeValue(fValue)));
    return ac;
}

inline std::string strFrequencyCommand(unsigned uiHz)
{
    char ac[16];
    std::snprintf(ac, sizeof ac, "67%04X", uiHz);
    return ac;
}

// The module's record from a mark on. astrHeard sends a marker frame on the
// console's own connection and returns what the module heard before it (the
// multiplexer keeps one sender's frames in order), so a test sees every
// frame sent so far and nothing later; the mark then moves past the marker.
class CSteerRecord {
public:
    // Payloads with one of the prefixes (all when none), in order.
    AStrings astrHeard(const AStrings& astrPrefixes = {})
    {
        AutoSteerProvider::clAutoSteer().vSendXtrack(0.0f);
        const std::string strMarker = strValueCommand(SkardenProtocol::SetXtrack, 0.0f);
        AStrings astrAll;
        const bool bArrived = TestSupport::bRunEventsUntil([&] {
            astrAll = m_clLog.astrPayloads("steer");
            return !astrAll.empty() && astrAll.back() == strMarker;
        });
        EXPECT_TRUE(bArrived) << "the marker frame never reached the module";
        m_clLog.vMark();
        AStrings astr;
        for (size_t i = 0; i + 1 < astrAll.size(); ++i) {
            bool bWanted = astrPrefixes.empty();
            for (const std::string& strPrefix : astrPrefixes)
                bWanted = bWanted || astrAll[i].rfind(strPrefix, 0) == 0;
            if (bWanted)
                astr.push_back(astrAll[i]);
        }
        return astr;
    }
    // Everything sent so far lies behind the mark, also what is still on its way.
    void vMark() { (void)astrHeard(); }

private:
    TestSupport::CModuleLog m_clLog;
};

// A wizard test with the steering module: the time library's clock and the
// kit's time source faked from SetUp on (or, where the test probes for the
// module itself, from vFakeClocks), moved together by vAdvanceMs, and the
// module's record marked.
class CSteerTest : public SetupTest::CWizardTest {
public:
    CSteerRecord m_clRecord;

protected:
    void SetUp() override
    {
        SetupTest::CWizardTest::SetUp();
        vFakeClocks();
    }
    void vFakeClocks()
    {
        m_pclClock = std::make_unique<TestSupport::CFakeClock>();
        m_pclTime = std::make_unique<CManualTimeSource>();
        m_clRecord.vMark();
    }
    void TearDown() override
    {
        SetupTest::CWizardTest::TearDown();
        m_pclTime.reset();
        m_pclClock.reset();
    }

    // Both clocks in steps of 10 ms, so the kit's countdowns expire with the
    // time library's clock at their due time.
    void vAdvanceMs(int iMs)
    {
        for (int i = 0; i < iMs; i += 10) {
            const int iStep = std::min(10, iMs - i);
            TestSupport::CFakeClock::vAdvanceMs(iStep);
            m_pclTime->vAdvanceMs(iStep);
        }
    }

    std::unique_ptr<TestSupport::CFakeClock> m_pclClock;
    std::unique_ptr<CManualTimeSource> m_pclTime;
};

} // namespace SteerTest
