// speedcast's frames on a fake clock: records stored in memory at chosen
// rates, the frames recorded as the daemon hands them to the multiplexer,
// the settings read from files under a temporary board root.
#include "SpeedCast.h"

#include "core/BoardPath.h"
#include "model/KestraneConfigDataValues.h"

#include "BoardRoot.h"
#include "DriverRecords.h"
#include "FakeClock.h"
#include "SettingFiles.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using TestSupport::CFakeClock;
using TestSupport::CHeldRecords;
using TestSupport::CRecordFeed;
using TestSupport::SDrive;
using AFrame = std::array<uint8_t, 8>;

namespace {

constexpr float F_DEFAULT_MIN = 0.22352f;

struct SSent {
    uint32_t uiId;
    AFrame auc;
    int iLength;
};

// The daemon on in-memory records, its frames recorded.
struct SRig {
    explicit SRig(float fSpeedMin = F_DEFAULT_MIN, float fMinOpSpeed = F_DEFAULT_MIN)
        : clCast(clRecords, [this](uint32_t uiId, const uint8_t* puc, int iLength) {
              SSent st{uiId, {}, iLength};
              std::copy(puc, puc + 8, st.auc.begin());
              astSent.push_back(st);
              return true;
          }, fSpeedMin, fMinOpSpeed)
    {
    }

    // Takes the records after each store, as the driver's notice makes the
    // daemon do, and tries a send every 5 ms (the daemon's wait ends at
    // every notice and after 100 ms at the latest).
    void vRun(CRecordFeed& rclFeed, int iMs)
    {
        for (int i = 0; i < iMs; i += 5) {
            rclFeed.vRun(5, [this] { clCast.vTakeRecords(); });
            clCast.bSendIfDue();
        }
    }

    uint16_t usSpeed() const { return static_cast<uint16_t>(astSent.back().auc[1] | astSent.back().auc[2] << 8); }
    uint32_t uiDistance() const
    {
        const AFrame& auc = astSent.back().auc;
        return auc[3] | auc[4] << 8 | auc[5] << 16 | static_cast<uint32_t>(auc[6]) << 24;
    }

    CHeldRecords clRecords;
    std::vector<SSent> astSent;
    CSpeedCast clCast;
};

class SpeedCastTest : public ::testing::Test {
protected:
    CFakeClock m_clClock;
};

} // namespace

// Without any GPS a frame goes out every 95 ms or more: speed and distance
// not available, on 0x18EFFFC0 with length 7, the unused eighth byte 0.
TEST_F(SpeedCastTest, WithoutGpsTheFrameSaysNotAvailable)
{
    SRig st;
    EXPECT_EQ(st.clCast.iMillisecondsUntilDue(100), 95);
    CFakeClock::vAdvanceUs(94001);
    EXPECT_EQ(st.clCast.iMillisecondsUntilDue(100), 1);
    EXPECT_EQ(st.clCast.iMillisecondsUntilDue(0), 0);
    EXPECT_FALSE(st.clCast.bSendIfDue());
    CFakeClock::vAdvanceMs(1);
    EXPECT_TRUE(st.clCast.bSendIfDue());
    EXPECT_FALSE(st.clCast.bSendIfDue());
    EXPECT_EQ(st.clCast.iMillisecondsUntilDue(100), 95);
    CFakeClock::vAdvanceMs(100);
    EXPECT_EQ(st.clCast.iMillisecondsUntilDue(100), 0);
    EXPECT_TRUE(st.clCast.bSendIfDue());
    ASSERT_EQ(st.astSent.size(), 2u);
    for (const SSent& rst : st.astSent) {
        EXPECT_EQ(rst.uiId, 0x18EFFFC0u);
        EXPECT_EQ(rst.iLength, 7);
        EXPECT_EQ(rst.auc, (AFrame{0x0A, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}));
    }
}

// The speed field from one fresh VTG (no fix): the record's speed in mm/s,
// 0 below the CAN speed minimum, and never the "not available" code.
TEST_F(SpeedCastTest, SpeedField)
{
    struct {
        double dSpeed;
        float fSpeedMin;
        uint16_t usField;
    } astCases[] = {
        {1.5, F_DEFAULT_MIN, 1500},     {0.2, F_DEFAULT_MIN, 0},      {0.22352, F_DEFAULT_MIN, 223},
        {0.9, 1.0f, 0},                 {5.0, 0.0f, 5000},            {0.0, 0.0f, 0},
        {65.534, F_DEFAULT_MIN, 65534}, {65.535, F_DEFAULT_MIN, 0xFFFE}, {70.0, F_DEFAULT_MIN, 0xFFFE},
        {-3.0, 0.0f, 0},
    };
    for (const auto& rst : astCases) {
        SCOPED_TRACE(rst.dSpeed);
        SRig stRig(rst.fSpeedMin);
        SDrive stDrive;
        stDrive.dSpeed = rst.dSpeed;
        CRecordFeed clFeed(stRig.clRecords, stDrive, 0, 100);
        stRig.vRun(clFeed, 100);
        ASSERT_FALSE(stRig.astSent.empty());
        EXPECT_EQ(stRig.usSpeed(), rst.usField);
        EXPECT_EQ(stRig.uiDistance(), 0xFFFFFFFFu);
    }
    SRig stRig;
    CRecordFeed clFeed(stRig.clRecords, SDrive{}, 0, 100);
    stRig.vRun(clFeed, 100);
    EXPECT_EQ(stRig.astSent.back().auc, (AFrame{0x0A, 0x88, 0x13, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}));
    EXPECT_EQ(CSpeedCast::aucBuildFrame(1500, 0x01020304), (AFrame{0x0A, 0xDC, 0x05, 0x04, 0x03, 0x02, 0x01, 0x00}));
}

// The distance is not available until a fix is taken while the model knows
// its velocity; from then on it is always sent, also when the GPS fails,
// while the speed goes back to "not available" 2 s after the last record.
TEST_F(SpeedCastTest, DistanceOnceKnownStaysKnown)
{
    SRig st;
    CRecordFeed clFeed(st.clRecords, SDrive{}, 200, 200);
    size_t uiFirstKnown = 0;
    for (int i = 0; i < 60 && uiFirstKnown == 0; ++i) {
        st.vRun(clFeed, 100);
        if (st.uiDistance() != 0xFFFFFFFFu)
            uiFirstKnown = st.astSent.size();
    }
    ASSERT_NE(uiFirstKnown, 0u) << "the model never knew its velocity";
    st.vRun(clFeed, 3000);
    const uint32_t uiDriven = st.uiDistance();
    EXPECT_EQ(st.usSpeed(), 5000);

    st.clRecords.bFail = true;
    clFeed.vPause(0);
    for (int i = 0; i < 30; ++i) {
        st.vRun(clFeed, 100);
        EXPECT_NE(st.uiDistance(), 0xFFFFFFFFu);
    }
    EXPECT_EQ(st.usSpeed(), 0xFFFF);
    EXPECT_GE(st.uiDistance(), uiDriven);
    for (size_t ui = uiFirstKnown; ui < st.astSent.size(); ++ui) {
        const AFrame& auc = st.astSent[ui].auc;
        EXPECT_FALSE(auc[3] == 0xFF && auc[4] == 0xFF && auc[5] == 0xFF && auc[6] == 0xFF) << ui;
    }
}

// Fixes of quality 0 are not fed: neither distance nor a model speed.
TEST_F(SpeedCastTest, QualityZeroIsNotFed)
{
    SRig st;
    SDrive stDrive;
    stDrive.iQuality = 0;
    CRecordFeed clFeed(st.clRecords, stDrive, 200, 0);
    st.vRun(clFeed, 5000);
    EXPECT_EQ(st.usSpeed(), 0xFFFF);
    EXPECT_EQ(st.uiDistance(), 0xFFFFFFFFu);
    EXPECT_FALSE(st.clCast.rclVehicle().bKnowPosition());
}

// A receiver without VTG: a fresh fix and the model's velocity make the
// speed available, and it is the model's, not a stale record's 0.
TEST_F(SpeedCastTest, WithoutVtgTheModelGivesTheSpeed)
{
    SRig st;
    SDrive stDrive;
    stDrive.dSpeed = 3.0;
    CRecordFeed clFeed(st.clRecords, stDrive, 200, 0);
    st.vRun(clFeed, 6000);
    EXPECT_NEAR(st.usSpeed(), 3000, 30);
    EXPECT_NE(st.uiDistance(), 0xFFFFFFFFu);

    // A VTG that stopped 2 s ago no longer gives the speed either.
    SRig stStale;
    CRecordFeed clStale(stStale.clRecords, stDrive, 200, 200);
    stStale.vRun(clStale, 1000);
    clStale.vSetPeriods(200, 0);
    clStale.rstDrive().dSpeed = 4.0;
    stStale.vRun(clStale, 6000);
    EXPECT_NEAR(stStale.usSpeed(), 4000, 40);
}

// Over a drive the distance grows by the distance driven.
TEST_F(SpeedCastTest, DistanceFollowsTheDrive)
{
    SRig st;
    CRecordFeed clFeed(st.clRecords, SDrive{}, 50, 50);
    st.vRun(clFeed, 3000);
    const uint32_t uiStart = st.uiDistance();
    st.vRun(clFeed, 10000);
    EXPECT_NEAR(static_cast<double>(st.uiDistance() - uiStart), 50000.0, 500.0); // 5 m/s for 10 s
}

// The two settings as the console stores them, and the fallbacks for files
// that cannot be used: the daemon's table keeps its defaults, and the model
// clamps a minimum operating speed beyond its range.
TEST(SpeedCastSettings, FilesAndFallbacks)
{
    using Reduced = CKestraneConfigDataValues;
    using TestSupport::strRecord;
    using TestSupport::uiBitsOf;
    struct {
        const char* pcName;
        int iIndex;
        std::string strBytes;
        float fSpeedMin;
        double dMinOpSpeed; // in the model
    } astCases[] = {
        {"89 at 1.0", 89, strRecord(Reduced::pcGetStorageKey(89), uiBitsOf(1.0f)), 1.0f, 0.22352},
        {"89 at 150", 89, strRecord(Reduced::pcGetStorageKey(89), uiBitsOf(150.0f)), F_DEFAULT_MIN, 0.22352},
        {"89 with another key", 89, strRecord(Reduced::pcGetStorageKey(88), uiBitsOf(1.0f)), F_DEFAULT_MIN, 0.22352},
        {"89 short", 89, strRecord(Reduced::pcGetStorageKey(89), uiBitsOf(1.0f)).substr(0, 34), F_DEFAULT_MIN,
         0.22352},
        {"91 at 0.5", 91, strRecord(Reduced::pcGetStorageKey(91), uiBitsOf(0.5f)), F_DEFAULT_MIN, 0.5},
        {"91 at 150", 91, strRecord(Reduced::pcGetStorageKey(91), uiBitsOf(150.0f)), F_DEFAULT_MIN, 0.22352},
        {"91 at 5.0", 91, strRecord(Reduced::pcGetStorageKey(91), uiBitsOf(5.0f)), F_DEFAULT_MIN, 1.0},
    };
    for (const auto& rst : astCases) {
        SCOPED_TRACE(rst.pcName);
        TestSupport::CBoardRoot clRoot;
        ASSERT_TRUE(BoardPath::bMakeDirs(TestSupport::strConfigDir(clRoot.strRoot())));
        ASSERT_TRUE(TestSupport::bWriteFile(TestSupport::strSettingFile(clRoot.strRoot(), rst.iIndex), rst.strBytes));
        Reduced clSettings;
        clSettings.iLoadAll();
        EXPECT_EQ(clSettings.fGetCanBusSpeedMin(), rst.fSpeedMin);
        SRig stRig(clSettings.fGetCanBusSpeedMin(), clSettings.fGetVehicleMinOpSpeed());
        // Clamped to just inside the model's open range.
        EXPECT_NEAR(stRig.clCast.rclVehicle().stGetPhysProperties().dMinOpSpeed, rst.dMinOpSpeed, 1e-6);
    }
}
