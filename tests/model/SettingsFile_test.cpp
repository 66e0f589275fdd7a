#include "core/BoardPath.h"
#include "model/KestraneConfigDataValues.h"
#include "model/OrvaneConfigDataValues.h"
#include "model/OrvaneConfigDataValuesNoQt.h"

#include "BoardRoot.h"
#include "SettingFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sys/stat.h>
#include <vector>

using namespace TestSupport;
using Store = COrvaneConfigDataValues;

namespace {

// The console's store, recording the change notices it is given.
class CRecordingStore : public COrvaneConfigDataValues {
public:
    void vEmitSettingChanged(int iIndex) override { m_viChanged.push_back(iIndex); }
    std::vector<int> m_viChanged;
};

std::string strKey(int iIndex)
{
    return Store::pcGetStorageKey(iIndex);
}

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_clStore.vSetDefaults();
        ASSERT_EQ(m_clStore.iSaveAll(), Store::I_RES_SUCCESS);
        m_clStore.m_viChanged.clear();
    }
    std::string strFile(int iIndex) const { return strSettingFile(m_clRoot.strRoot(), iIndex); }

    CBoardRoot m_clRoot;
    CRecordingStore m_clStore;
};

} // namespace

// The keys are fixed: changing how they are derived would make every stored
// settings file unreadable.
TEST(StorageKeys, AreStableAndSharedByEveryTable)
{
    EXPECT_STREQ(Store::pcGetStorageKey(0), "a7c0e5802a4559f3b2ffb2102b1eaf19");
    EXPECT_STREQ(Store::pcGetStorageKey(8), "28537cadf9f8f125108e3006c60f0bfd");
    EXPECT_STREQ(Store::pcGetStorageKey(139), "5039c073200d2c0199e3de08953f05b5");
    for (int i = 0; i < 140; ++i) {
        EXPECT_STREQ(COrvaneConfigDataValuesNoQt::pcGetStorageKey(i), Store::pcGetStorageKey(i));
        EXPECT_STREQ(CKestraneConfigDataValues::pcGetStorageKey(i), i < 103 ? Store::pcGetStorageKey(i) : "");
    }
}

// What the console's store writes, byte for byte.
TEST_F(SettingsFile, StoredBytes)
{
    m_clStore.vSetMetric(true);
    m_clStore.vSetSwathWidth(20.5f);
    m_clStore.vSetLedBrightness(70);
    m_clStore.vSetMirrorCameraA(true);
    ASSERT_EQ(m_clStore.iSaveAll(), Store::I_RES_SUCCESS);

    EXPECT_EQ(strReadFile(strFile(0)), "a7c0e5802a4559f3b2ffb2102b1eaf19" + strFromHex("41 42 0f 00"));
    EXPECT_EQ(strReadFile(strFile(8)), "28537cadf9f8f125108e3006c60f0bfd" + strFromHex("00 00 a4 41"));
    EXPECT_EQ(strReadFile(strFile(9)), strKey(9) + strFromHex("46 00 00 00"));
    EXPECT_EQ(strReadFile(strFile(115)), strKey(115) + strFromHex("71 ce 20 00")); // 2150001
    // Defaults: 3.81 as float bits, the language as value id 2030025.
    EXPECT_EQ(strReadFile(strFile(37)), strKey(37) + strFromHex("0a d7 73 40")); // 3.81
    EXPECT_EQ(strReadFile(strFile(103)), strKey(103) + strFromHex("c9 f9 1e 00"));

    struct stat st;
    ASSERT_EQ(::stat(strFile(0).c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 36);
}

// One setting's file: a file that cannot be taken leaves the value as it was;
// a value outside the range gives the default without a change notice.
TEST_F(SettingsFile, LoadOneSetting)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    struct SCase {
        const char* pcWhat;
        std::string strBytes;
        int iResult;
        float fAfter;
        bool bNotice;
    } kaCases[] = {
        {"in range", strRecord(strKey(8), uiBitsOf(20.5f)), Store::I_RES_SUCCESS, 20.5f, true},
        {"same value", strRecord(strKey(8), uiBitsOf(30.0f)), Store::I_RES_SUCCESS, 30.0f, false},
        {"40 bytes", strRecord(strKey(8), uiBitsOf(20.5f)) + "abcd", Store::I_RES_SUCCESS, 20.5f, true},
        {"35 bytes", strRecord(strKey(8), uiBitsOf(20.5f)).substr(0, 35), Store::I_RES_CANT_READ_SETUP, 30.0f, false},
        {"key only", strKey(8), Store::I_RES_CANT_READ_SETUP, 30.0f, false},
        {"empty", "", Store::I_RES_CANT_READ_SETUP, 30.0f, false},
        {"key of 9", strRecord(strKey(9), uiBitsOf(20.5f)), Store::I_RES_WRONG_VERSION, 30.0f, false},
        {"upper-case key", strRecord(std::string("28537CADF9F8F125108E3006C60F0BFD"), uiBitsOf(20.5f)),
         Store::I_RES_WRONG_VERSION, 30.0f, false},
        {"above maximum", strRecord(strKey(8), uiBitsOf(76.0f)), Store::I_RES_SUCCESS, 18.288f, false},
        {"below minimum", strRecord(strKey(8), uiBitsOf(0.5f)), Store::I_RES_SUCCESS, 18.288f, false},
        {"NaN", strRecord(strKey(8), uiBitsOf(fNaN)), Store::I_RES_SUCCESS, 18.288f, false},
        {"maximum", strRecord(strKey(8), uiBitsOf(75.0f)), Store::I_RES_SUCCESS, 75.0f, true},
    };
    for (const SCase& st : kaCases) {
        SCOPED_TRACE(st.pcWhat);
        m_clStore.vSetSwathWidth(30.0f);
        m_clStore.m_viChanged.clear();
        ASSERT_TRUE(bWriteFile(strFile(8), st.strBytes));
        EXPECT_EQ(m_clStore.iLoad(8), st.iResult);
        EXPECT_EQ(m_clStore.fGetSwathWidth(), st.fAfter);
        EXPECT_EQ(m_clStore.m_viChanged, st.bNotice ? std::vector<int>{8} : std::vector<int>{});
        EXPECT_EQ(strReadFile(strFile(8)), st.strBytes) << "a load never rewrites the file";
    }
    m_clStore.vSetSwathWidth(30.0f);
    ::unlink(strFile(8).c_str());
    EXPECT_EQ(m_clStore.iLoad(8), Store::I_RES_CANT_READ_SETUP);
    EXPECT_EQ(m_clStore.fGetSwathWidth(), 30.0f);
}

TEST_F(SettingsFile, IntegerRangeIsNumeric)
{
    // Between the mirror's two ids: passes the check, and reads as "normal".
    ASSERT_TRUE(bWriteFile(strFile(115), strRecord(strKey(115), 2145000)));
    ASSERT_TRUE(bWriteFile(strFile(9), strRecord(strKey(9), 500)));
    ASSERT_TRUE(bWriteFile(strFile(7), strRecord(strKey(7), 1070008)));
    ASSERT_TRUE(bWriteFile(strFile(24), strRecord(strKey(24), static_cast<uint32_t>(-5))));
    EXPECT_EQ(m_clStore.iLoadAll(), Store::I_RES_SUCCESS);
    EXPECT_EQ(m_clStore.rclValue(115).iGetInt(), 2145000);
    EXPECT_FALSE(m_clStore.bGetMirrorCameraA());
    EXPECT_EQ(m_clStore.iGetLedBrightness(), 50);
    EXPECT_EQ(m_clStore.rclValue(7).iGetInt(), 1070001);
    EXPECT_EQ(m_clStore.iGetAutosteerValveFrequency(), 175);
    // The load reports which values it could not take.
    std::vector<int> viFaults;
    for (const auto& st : m_clStore.rvstGetLoadFaults()) {
        EXPECT_EQ(st.eFault, Store::FAULT_OUT_OF_RANGE);
        viFaults.push_back(st.iIndex);
    }
    EXPECT_EQ(viFaults, (std::vector<int>{7, 9, 24}));
}

// A longer file keeps its extra bytes when it is saved again.
TEST_F(SettingsFile, SaveWritesInPlace)
{
    ASSERT_TRUE(bWriteFile(strFile(9), strRecord(strKey(9), 70) + "tail"));
    ASSERT_EQ(m_clStore.iLoadAll(), Store::I_RES_SUCCESS);
    m_clStore.vSetLedBrightness(80);
    EXPECT_EQ(m_clStore.iSave(9), Store::I_RES_SUCCESS);
    EXPECT_EQ(strReadFile(strFile(9)), strRecord(strKey(9), 80) + "tail");
    EXPECT_EQ(m_clStore.iSave(140), Store::I_RES_CANT_WRITE);
    EXPECT_EQ(m_clStore.iSave(-1), Store::I_RES_CANT_WRITE);
    EXPECT_EQ(strReadFile(strFile(140)), "");
}

// Every file is read whatever fails; each stored value that differs from the
// default is announced once, in index order.
TEST(SettingsFiles, LoadAllReadsEveryFile)
{
    CBoardRoot clRoot;
    CRecordingStore clStore;
    clStore.vSetDefaults();
    EXPECT_EQ(clStore.iLoadAll(), Store::I_RES_CANT_READ_SETUP); // no settings directory
    EXPECT_TRUE(clStore.m_viChanged.empty());
    EXPECT_FALSE(clStore.bGetMetric());

    ASSERT_EQ(clStore.iSaveAll(), Store::I_RES_SUCCESS);
    for (int i = 10; i < 140; ++i)
        ::unlink(strSettingFile(clRoot.strRoot(), i).c_str());
    ASSERT_TRUE(bWriteFile(strSettingFile(clRoot.strRoot(), 0), strRecord(strKey(0), 1000001)));
    ASSERT_TRUE(bWriteFile(strSettingFile(clRoot.strRoot(), 3), strRecord(strKey(3), uiBitsOf(2.0f))));
    ASSERT_TRUE(bWriteFile(strSettingFile(clRoot.strRoot(), 8), strRecord(strKey(8), uiBitsOf(20.5f))));

    clStore.vSetMetric(false);
    clStore.vSetLookAhead(7.0f); // held before the load; the file holds the default
    clStore.m_viChanged.clear();
    EXPECT_EQ(clStore.iLoadAll(), Store::I_RES_CANT_READ_SETUP);
    EXPECT_TRUE(clStore.bGetMetric());
    EXPECT_EQ(clStore.fGetSwathWidth(), 20.5f);
    EXPECT_EQ(clStore.fGetLookAhead(), 2.0f);
    EXPECT_EQ(clStore.m_viChanged, (std::vector<int>{0, 8}));
    EXPECT_EQ(clStore.iGetLcdBrightness(), 50);
    EXPECT_EQ(clStore.rvstGetLoadFaults().size(), 130u);
}

// A fresh data directory is saved into with all its parents created.
TEST(SettingsFiles, SaveAllCreatesTheFolderWithParents)
{
    CBoardRoot clRoot;
    Store clStore;
    clStore.vSetDefaults();
    EXPECT_FALSE(Store::bConfigDirectoryExists());
    ASSERT_EQ(clStore.iSaveAll(), Store::I_RES_SUCCESS);
    EXPECT_EQ(strReadFile(strSettingFile(clRoot.strRoot(), 139)).size(), 36u);
    EXPECT_EQ(Store::clGetConfigFileName(7), strSettingFile(clRoot.strRoot(), 7));
}

TEST(SettingsFiles, SaveAllFailures)
{
    CBoardRoot clRoot;
    Store clStore;
    clStore.vSetDefaults();
    // A file where a parent folder should be: nothing can be written.
    ASSERT_TRUE(BoardPath::bMakeDirs(clRoot.strPath("/usr/local")));
    ASSERT_TRUE(bWriteFile(clRoot.strPath("/usr/local/orvane"), "not a folder"));
    EXPECT_EQ(clStore.iSaveAll(), Store::I_RES_CANT_WRITE);
    ASSERT_EQ(::unlink(clRoot.strPath("/usr/local/orvane").c_str()), 0);

    // A failing file stops the save; the later files keep what they held.
    ASSERT_TRUE(BoardPath::bMakeDirs(strSettingFile(clRoot.strRoot(), 5)));
    ASSERT_TRUE(bWriteFile(strSettingFile(clRoot.strRoot(), 6), "old"));
    EXPECT_EQ(clStore.iSaveAll(), Store::I_RES_CANT_WRITE);
    EXPECT_EQ(strReadFile(strSettingFile(clRoot.strRoot(), 4)).size(), 36u);
    EXPECT_EQ(strReadFile(strSettingFile(clRoot.strRoot(), 6)), "old");
    EXPECT_EQ(strReadFile(strSettingFile(clRoot.strRoot(), 7)), "");
}
