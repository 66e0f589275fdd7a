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

TEST(SpeedMinima, BelowItsMinimumASpeedIsStandstill)
{
    EXPECT_TRUE(bReachedAbscSpeedMin(0.66)); // the initial minimum
    EXPECT_FALSE(bReachedAbscSpeedMin(std::nextafter(0.66, 0.0)));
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
    EXPECT_FALSE(bReachedAbscSpeedMin(0.66));
}

TEST(StoredR2P, APointSurvivesTheSettingsFilesToTheCentimetreAndIsCleared)
{
    rclCoreApp();
    rclProcessBoardRoot();
    CPosition::iUTMZONE = 32;
    CPosition::iHEMISPHERE = CDefine::NORTH;
    COrvaneConfigData& rcl = OrvaneConfigData::clCfg();
    rcl.vSetDefaults();
    EXPECT_FALSE(bHaveStoredR2P());

    vStoreR2P(CPosition(612345.67, 5123456.78, -1, -1));
    EXPECT_TRUE(bHaveStoredR2P());
    EXPECT_EQ(rcl.iGetR2pZone(), 32);
    EXPECT_EQ(rcl.fGetR2pNorthingMsp(), 51234.0f);
    ASSERT_TRUE(rcl.bSave());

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
