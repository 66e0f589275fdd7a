/*
 * Settings written to disk by the console's table are loaded back through the smaller reduced
 * table, which has to find the same files and understand their records. Each test saves a full set
 * of defaults first, then changes single files, so any difference in the loaded values comes from
 * those changes.
 */
#include "core/BoardPath.h"
#include "model/KestraneConfigDataValues.h"
#include "model/OrvaneConfigDataValues.h"

#include "BoardRoot.h"
#include "SettingFiles.h"

#include <gtest/gtest.h>


using namespace TestSupport;
using Reduced = CKestraneConfigDataValues;

// speedcast reads the console's own settings folder, also where a folder
// "/usr/local/kestrane" exists: the console never writes there.
TEST(ReducedTable, ReadsTheConsolesSettings)
{
    CBoardRoot clRoot;
    COrvaneConfigDataValues clConsole;
    clConsole.vSetDefaults();
    clConsole.vSetCanBusSpeedMin(1.5f);
    clConsole.vSetVehicleMinOpSpeed(0.75f);
    ASSERT_EQ(clConsole.iSaveAll(), COrvaneConfigDataValues::I_RES_SUCCESS);

    const std::string strOther = clRoot.strPath("/usr/local/kestrane/share/config");
    ASSERT_TRUE(BoardPath::bMakeDirs(strOther));
    // The record carries the right key for 89, so only its folder can keep it out; 9 matches
    // neither value expected below.
    ASSERT_TRUE(bWriteFile(strOther + "/S0089", strRecord(Reduced::pcGetStorageKey(89), uiBitsOf(9.0f))));

    Reduced clTable;
    EXPECT_EQ(clTable.iLoadAll(), Reduced::I_RES_SUCCESS);
    EXPECT_EQ(clTable.fGetCanBusSpeedMin(), 1.5f);
    EXPECT_EQ(clTable.fGetVehicleMinOpSpeed(), 0.75f);
    EXPECT_EQ(Reduced::I_SETTINGS, 103);
}

TEST(ReducedTable, FallsBackToDefaults)
{
    CBoardRoot clRoot;
    COrvaneConfigDataValues clConsole;
    clConsole.vSetDefaults();
    ASSERT_EQ(clConsole.iSaveAll(), COrvaneConfigDataValues::I_RES_SUCCESS);
    // Here the key fits and only the value, 150, is out of place; the next file holds a plausible
    // 5 under the key of setting 88.
    ASSERT_TRUE(bWriteFile(strSettingFile(clRoot.strRoot(), 91), strRecord(Reduced::pcGetStorageKey(91), uiBitsOf(150.0f))));
    ASSERT_TRUE(bWriteFile(strSettingFile(clRoot.strRoot(), 89), strRecord(Reduced::pcGetStorageKey(88), uiBitsOf(5.0f))));

    Reduced clTable;
    EXPECT_EQ(clTable.iLoadAll(), Reduced::I_RES_WRONG_VERSION);
    // The load reports an error yet leaves usable defaults, not 150 or 5.
    EXPECT_EQ(clTable.fGetVehicleMinOpSpeed(), 0.22352f);
    EXPECT_EQ(clTable.fGetCanBusSpeedMin(), 0.22352f);

    // The console's language file is not the reduced table's to write.
    const std::string strLanguage = strReadFile(strSettingFile(clRoot.strRoot(), 103));
    // Index 103 is one past the reduced table's last, 102, so the save must fail and leave the
    // bytes unchanged.
    EXPECT_EQ(clTable.iSave(103), Reduced::I_RES_CANT_WRITE);
    EXPECT_EQ(strReadFile(strSettingFile(clRoot.strRoot(), 103)), strLanguage);
    EXPECT_STREQ(Reduced::pcGetStorageKey(103), "");
    EXPECT_EQ(Reduced::clGetDefault(103).iGetInt(), 0);
}
