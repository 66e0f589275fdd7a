// Speed minima and the return point stored in the settings.
#include "model/OrvaneConfigData.h"
#include "model/SpeedMinima.h"
#include "model/StoredR2P.h"

#include "ConsoleLog.h"
#include "QtApp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace TestSupport;

// The minimum itself counts as reached; the next smaller double does not. The minima are set
// through free functions and outlast the case, so the check of the initial value has to come
// before any setter.
TEST(SpeedMinima, BelowItsMinimumASpeedIsStandstill)
{
    EXPECT_TRUE(bReachedAbscSpeedMin(0.66)); // the initial minimum
    EXPECT_FALSE(bReachedAbscSpeedMin(std::nextafter(0.66, 0.0)));
    // Three different values, so a kind that used another kind's minimum would fail: 0.5 passes
    // for kind 1 but would be 0 against 0.7.
    vSetDisplaySpeedMin(0.3);
    vSetRadarSpeedMin(0.5);
    vSetCanBusSpeedMin(0.7);
    struct SCase {
        double dSpeed;
        int iKind;
        double dOut;
    };
    const SCase astCases[] = {
        {0.3, 0, 0.3},  {std::nextafter(0.3, 0.0), 0, 0.0},
        {0.5, 1, 0.5},  {std::nextafter(0.5, 0.0), 1, 0.0},
        {0.7, 2, 0.7},  {0.69, 2, 0.0},
        {0.01, 3, 0.01}, {0.01, -1, 0.01}, // no minimum for other kinds
        {0.0, 1, 0.0},
    };
    for (const SCase& st : astCases)
        EXPECT_EQ(dApplySpeedMin(st.dSpeed, st.iKind), st.dOut) << st.dSpeed << " kind " << st.iKind;
    vSetAbscSpeedMin(1.0);
    // The same speed that was enough at the start is now too low, which shows that the setter took
    // effect.
    EXPECT_FALSE(bReachedAbscSpeedMin(0.66));
}

TEST(StoredR2P, APointSurvivesTheSettingsFilesToTheCentimetreAndIsCleared)
{
    rclCoreApp();
    rclProcessBoardRoot();
    // The zone and hemisphere come from this process-wide frame, so it must be set before the
    // point is stored.
    CPosition::iUTMZONE = 32;
    CPosition::iHEMISPHERE = CDefine::NORTH;
    COrvaneConfigData& rcl = OrvaneConfigData::clCfg();
    rcl.vSetDefaults();
    EXPECT_FALSE(bHaveStoredR2P());

    vStoreR2P(CPosition(612345.67, 5123456.78, -1, -1));
    EXPECT_TRUE(bHaveStoredR2P());
    EXPECT_EQ(rcl.iGetR2pZone(), 32);
    // A coordinate is split in units of 100 m: 51234 here, with 0.5678 left for the second part.
    // One float near 5 million has steps of 0.5 m and would lose the centimetres.
    EXPECT_EQ(rcl.fGetR2pNorthingMsp(), 51234.0f);
    ASSERT_TRUE(rcl.bSave());

    // Wipes the values in memory, so the point checked below can only come from the files.
    rcl.vSetDefaults();
    ASSERT_TRUE(rcl.bLoad());
    ASSERT_TRUE(bHaveStoredR2P());
    const CPosition::SUTMPos st = clLoadStoredR2P();
    EXPECT_NEAR(st.dNorthing, 5123456.78, 0.01);
    EXPECT_NEAR(st.dEasting, 612345.67, 0.01);

    vClearStoredR2P();
    EXPECT_FALSE(bHaveStoredR2P());
    // What a cleared store gives back is empty, never a stop.
    CConsoleLog clLog;
    EXPECT_EQ(clLoadStoredR2P().dNorthing, 0.0);
    EXPECT_NE(clLog.strText().find("$PVLT,DBG,No stored return point"), std::string::npos);
}

TEST(StoredR2P, OnlyAPointThatLiesInItsZoneIsLoadedAndChoosesTheFrame)
{
    rclCoreApp();
    rclProcessBoardRoot();
    // The frame is shared by the whole process; it is kept here and put back at the end for the
    // cases that follow.
    const int iZone = CPosition::iUTMZONE, iHemisphere = CPosition::iHEMISPHERE;
    CPosition::iUTMZONE = 0; // no fix has chosen the frame
    CPosition::iHEMISPHERE = 0;
    COrvaneConfigData& rcl = OrvaneConfigData::clCfg();
    const struct {
        int iZone, iHemisphere;
        float fEastingMsp, fNorthingMsp;
    } astRefused[] = {
        {0, CDefine::NORTH, 6123.0f, 51234.0f},   // what settingctl may leave: a hemisphere, no zone
        {61, CDefine::NORTH, 6123.0f, 51234.0f},
        {32, CDefine::NORTH, 1.0e6f, 51234.0f},   // 1e8 m east
        {32, CDefine::NORTH, 6123.0f, 1.0e6f},    // 1e8 m north
        {32, CDefine::SOUTH, 1.0e6f, 1.0e6f},
    };
    for (const auto& st : astRefused) {
        rcl.vSetDefaults();
        rcl.vSetR2pZone(st.iZone);
        rcl.vSetR2pHemisphere(static_cast<CDefine::EEarthQuadrants>(st.iHemisphere));
        rcl.vSetR2pEastingMsp(st.fEastingMsp);
        rcl.vSetR2pNorthingMsp(st.fNorthingMsp);
        // Having a point and being able to use it are separate questions: even zone 0 counts as
        // stored, and only the load refuses it.
        EXPECT_TRUE(bHaveStoredR2P());
        CConsoleLog clLog;
        CPosition::SUTMPos stPosition;
        // A value other than 0, to show that a refused load resets the caller's position instead
        // of leaving it.
        stPosition.dEasting = 1.0;
        EXPECT_FALSE(bLoadStoredR2P(stPosition)) << st.iZone << " " << st.fEastingMsp;
        EXPECT_EQ(stPosition.dEasting, 0.0);
        EXPECT_EQ(CPosition::iUTMZONE, 0);
        EXPECT_NE(clLog.strText().find("$PVLT,DBG,"), std::string::npos);
        EXPECT_EQ(rcl.iGetR2pZone(), st.iZone); // the stored values stay
        EXPECT_EQ(rcl.fGetR2pEastingMsp(), st.fEastingMsp);
    }
    rcl.vSetDefaults();
    rcl.vSetR2pZone(32);
    rcl.vSetR2pHemisphere(CDefine::NORTH);
    // (6123 + 0.4567) * 100 gives 612345.67. The second northing part keeps its default, so the
    // northing is 51234 * 100 = 5123400.
    rcl.vSetR2pEastingMsp(6123.0f);
    rcl.vSetR2pEastingLsp(0.4567f);
    rcl.vSetR2pNorthingMsp(51234.0f);
    CPosition::SUTMPos stPosition;
    ASSERT_TRUE(bLoadStoredR2P(stPosition));
    EXPECT_NEAR(stPosition.dEasting, 612345.67, 0.01);
    EXPECT_NEAR(stPosition.dNorthing, 5123400.0, 0.01);
    // An accepted point sets the frame, where the refused ones left the zone at 0.
    EXPECT_EQ(CPosition::iUTMZONE, 32);
    CPosition::iUTMZONE = iZone;
    CPosition::iHEMISPHERE = iHemisphere;
}
