// The settings object: every generated setter, getter and signal walked over
// the table, the conversions at the setters, the batched save on its
// countdown and the power-down saves.
#include "model/OrvaneConfigData.h"
#include "notifiers/PowerNotifier.h"

#include "ConsoleLog.h"
#include "FakeClock.h"
#include "QtApp.h"
#include "SettingFiles.h"
#include "SignalRecorder.h"

#include <gtest/gtest.h>

#include <QMetaMethod>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <vector>

using namespace TestSupport;

namespace {

// The settings object, counting the files it writes.
class CCountingConfig : public COrvaneConfigData {
public:
    // Counts before handing on to the base class, so an attempt that fails to write is counted
    // too. A save of the whole table comes through here once per setting, hence the 140 in the
    // tests below.
    int iSave(int iIndex) override
    {
        ++m_iWrites;
        return COrvaneConfigData::iSave(iIndex);
    }
    int m_iWrites = 0;
};

class OrvaneConfigDataTest : public ::testing::Test {
protected:
    // The board root is shared by the whole process, so files from an earlier test are removed
    // here. Filling in the defaults must not start the countdown: UnchangedValueStartsNoCountdown
    // expects an idle timer afterwards.
    void SetUp() override
    {
        rclCoreApp();
        std::filesystem::remove_all(rclProcessBoardRoot().strPath("/usr/local/orvane"));
        m_clCfg.vSetDefaults();
    }
    std::string strFile(int iIndex) const { return strSettingFile(rclProcessBoardRoot().strRoot(), iIndex); }
    bool bTimerActive() const { return m_clCfg.clSaveTimer().isActive(); }
    // The countdown runs out (the timer's own timeout, without waiting for it).
    void vTimeout() { ASSERT_TRUE(QMetaObject::invokeMethod(const_cast<QTimer*>(&m_clCfg.clSaveTimer()), "timeout")); }

    // Declared before the settings object, so the fake clock is in place before that object is
    // built and until it is destroyed.
    CFakeClock m_clClock;
    CCountingConfig m_clCfg;
};

// One value seen on a per-setting signal, as text.
template <class T>
std::string strOf(const T& clValue)
{
    // The branch is picked at compile time, because std::to_string() has no form for a CTString. A
    // null c_str() becomes an empty string. Floats come out with six decimals, 18.288f as
    // "18.288000", fine enough to show the steps used below.
    if constexpr (std::is_same_v<T, CTString>)
        return clValue.c_str() != nullptr ? clValue.c_str() : "";
    else if constexpr (std::is_enum_v<T>)
        return std::to_string(static_cast<int>(clValue));
    else
        return std::to_string(clValue);
}

// The lambda holds a reference to the caller's vector and the connection isn't undone here, so no
// signal may come once that vector is gone. T follows from the signal's own signature.
template <class T>
void vWatch(COrvaneConfigData& rclCfg, void (COrvaneConfigDataValues::*pfSignal)(T), std::vector<std::string>& rastr)
{
    QObject::connect(&rclCfg, pfSignal, [&rastr](T clValue) { rastr.push_back(strOf(clValue)); });
}

// A value different from the stored one, of each kind of setting.
int iOther(int iValue) { return iValue + 1; }
// The steps ignore the row's limits: a value past the maximum still counts as new, because the
// setters store it unclamped.
float fOther(float fValue) { return fValue + 0.5f; }
double dOther(double dValue) { return dValue + 0.25; }
bool bOther(bool bValue) { return !bValue; }
// Returns a choice's value, not its id; the value is turned into its id to compare with the stored
// one. For setting 7, value 3 has the id 1070004. A row with a single choice can't be changed, so
// it fails the test.
int eOther(int iIndex, int32_t iStoredId)
{
    for (int k = 0; k < CSettingsTable::iGetItemCount(iIndex); ++k) {
        const CSettingsTable::SItem& st = CSettingsTable::rstGetItem(iIndex, k);
        if (CSettingsTable::iChoiceId(iIndex, st.iValue) != iStoredId)
            return st.iValue;
    }
    ADD_FAILURE() << "setting " << iIndex << " has one choice";
    return 0;
}
// Text entries are counted from 1, so the loop includes the count itself. The comparison is by id,
// and the first entry that differs from the stored one is returned.
CTString clOther(CSettingTexts::ETable eTable, int32_t iStoredId)
{
    for (int k = 1; k <= CSettingTexts::iGetCount(eTable); ++k) {
        const CTString cl = CSettingTexts::pcGetText(eTable, k);
        if (CSettingTexts::iIdOf(eTable, cl) != iStoredId)
            return cl;
    }
    return CTString();
}

} // namespace

// The class holds what the table says, in index order: a setter slot and a
// signal per setting, after SettingChanged().
TEST_F(OrvaneConfigDataTest, MetaObjectHasASlotAndASignalPerSettingInTableOrder)
{
    const QMetaObject& rcl = COrvaneConfigDataValues::staticMetaObject;
    QStringList aclSlots, aclSignals;
    // Starting at methodOffset() leaves out what QObject itself declares. Whatever isn't a signal
    // lands among the slots, so an extra invokable method would upset the count of 140.
    for (int i = rcl.methodOffset(); i < rcl.methodCount(); ++i) {
        const QMetaMethod cl = rcl.method(i);
        (cl.methodType() == QMetaMethod::Signal ? aclSignals : aclSlots).append(QString::fromLatin1(cl.name()));
    }
    ASSERT_EQ(aclSlots.size(), 140);
    ASSERT_EQ(aclSignals.size(), 141);
    EXPECT_EQ(aclSignals.front(), "SettingChanged");
    // SettingChanged takes place 0 among the signals, which shifts the rest by one: setting 8,
    // SwathWidth, has its slot at 8 and its signal at 9.
    for (int i = 0; i < 140; ++i) {
        const QString clName = QString::fromLatin1(CSettingsTable::pstGetRow(i)->pcName);
        EXPECT_EQ(aclSignals.at(i + 1), clName);
        EXPECT_EQ(aclSlots.at(i), "vSet" + clName);
    }
    // Lookups by full signature pin the argument types, which the names compared above leave open.
    // An unknown signature gives -1.
    EXPECT_EQ(rcl.method(rcl.indexOfSignal("GuidancePattern(CGuidance::EPattern)")).name(), "GuidancePattern");
    EXPECT_GE(rcl.indexOfSlot("vSetAbscTestPointMultiplier(double)"), 0);
    EXPECT_GE(rcl.indexOfSignal("Language(CTString)"), 0);
    EXPECT_GE(rcl.indexOfSignal("reserved_01(int)"), 0);
}

// Every setter: a new value gives SettingChanged() then the setting's own
// signal, once each, carrying what the getter then gives; the same value
// again gives nothing.
TEST_F(OrvaneConfigDataTest, EverySetterSignalsOnceWithTheGettersValueAndNothingWhenUnchanged)
{
    int iWalked = 0;
    // Runs one setting through both halves of the rule. The new value is fixed before the call, so
    // the second fnSet() repeats it and must be silent. The vector is shared with the settings
    // already walked, so a stray signal from one of them shows up here as well.
    auto vCheck = [&](int iIndex, const char* pcName, const std::function<void()>& fnSet,
                      const std::function<std::string()>& fnGet, std::vector<std::string>& rastrSeen) {
        SCOPED_TRACE(pcName);
        CSignalRecorder clRec(&m_clCfg);
        fnSet();
        EXPECT_EQ(clRec.clNames().size(), 2);
        if (clRec.clNames().size() == 2) {
            EXPECT_EQ(clRec.clNames().at(0), "SettingChanged");
            // The recorder writes a signal with its argument, as in SwathWidth(100); the part
            // before the bracket is the name.
            EXPECT_EQ(clRec.clNames().at(1).section('(', 0, 0), QString::fromLatin1(pcName));
        }
        EXPECT_EQ(rastrSeen, std::vector<std::string>{fnGet()});
        EXPECT_NE(m_clCfg.rclValue(iIndex).eGetType(), CSettingType::NOTFOUND);
        clRec.vClear();
        rastrSeen.clear();
        fnSet();
        EXPECT_TRUE(clRec.clNames().isEmpty());
        EXPECT_TRUE(rastrSeen.empty());
        ++iWalked;
    };
    std::vector<std::string> astrSeen;
    COrvaneConfigData& rcl = m_clCfg;
// Rows of the table file included below expand to these blocks, so the walk needs no list of its
// own. The watcher is connected before the setter runs, and setter, getter and signal are built
// from the row's name. The default and the limits are not used.
#define ORVANE_INT(i, Name, IdName, def, min, max)                                                  \
    {                                                                                               \
        vWatch(rcl, &COrvaneConfigDataValues::Name, astrSeen);                                      \
        const int a = iOther(rcl.iGet##Name());                                                     \
        vCheck(i, #Name, [&] { rcl.vSet##Name(a); }, [&] { return strOf(rcl.iGet##Name()); }, astrSeen); \
    }
// Reserved rows need two names, as the setter and signal keep the lower-case spelling and the
// getter doesn't: vSetreserved_01() beside iGetReserved_01().
#define ORVANE_RESERVED(i, name, GetName, IdName)                                                      \
    {                                                                                                  \
        vWatch(rcl, &COrvaneConfigDataValues::name, astrSeen);                                         \
        const int a = iOther(rcl.iGet##GetName());                                                     \
        vCheck(i, #name, [&] { rcl.vSet##name(a); }, [&] { return strOf(rcl.iGet##GetName()); }, astrSeen); \
    }
#define ORVANE_FLOAT(i, Name, IdName, def, min, max)                                                \
    {                                                                                               \
        vWatch(rcl, &COrvaneConfigDataValues::Name, astrSeen);                                      \
        const float a = fOther(rcl.fGet##Name());                                                   \
        vCheck(i, #Name, [&] { rcl.vSet##Name(a); }, [&] { return strOf(rcl.fGet##Name()); }, astrSeen); \
    }
#define ORVANE_DOUBLE(i, Name, IdName, def, min, max)                                               \
    {                                                                                               \
        vWatch(rcl, &COrvaneConfigDataValues::Name, astrSeen);                                      \
        const double a = dOther(rcl.dGet##Name());                                                  \
        vCheck(i, #Name, [&] { rcl.vSet##Name(a); }, [&] { return strOf(rcl.dGet##Name()); }, astrSeen); \
    }
#define ORVANE_BOOL(i, Name, IdName, defItem)                                                       \
    {                                                                                               \
        vWatch(rcl, &COrvaneConfigDataValues::Name, astrSeen);                                      \
        const bool a = bOther(rcl.bGet##Name());                                                    \
        vCheck(i, #Name, [&] { rcl.vSet##Name(a); }, [&] { return strOf(rcl.bGet##Name()); }, astrSeen); \
    }
// The enum type is taken from the getter. The setter wants a choice's value while the table holds
// its id, so eOther() starts from the stored id.
#define ORVANE_ENUM(i, Name, IdName, Type, defItem)                                                    \
    {                                                                                                  \
        vWatch(rcl, &COrvaneConfigDataValues::Name, astrSeen);                                         \
        using T = decltype(rcl.eGet##Name());                                                          \
        const T a = static_cast<T>(eOther(i, rcl.rclValue(i).iGetInt()));                              \
        vCheck(i, #Name, [&] { rcl.vSet##Name(a); }, [&] { return strOf(rcl.eGet##Name()); }, astrSeen); \
    }
#define ORVANE_TEXT(i, Name, IdName, Table, defEntry)                                                  \
    {                                                                                                  \
        vWatch(rcl, &COrvaneConfigDataValues::Name, astrSeen);                                         \
        const CTString a = clOther(CSettingTexts::Table, rcl.rclValue(i).iGetInt());                   \
        vCheck(i, #Name, [&] { rcl.vSet##Name(a); }, [&] { return strOf(rcl.clGet##Name()); }, astrSeen); \
    }
#include "model/SettingsTable.def"
    // Shows that the included rows covered the whole table; a row missing from the file would
    // otherwise pass unnoticed.
    EXPECT_EQ(iWalked, 140);
}

TEST_F(OrvaneConfigDataTest, OutOfRangeSwathWidthIsKeptSignalledAndSavedThenReplacedAtTheNextLoad)
{
    std::vector<float> afSeen;
    QObject::connect(&m_clCfg, &COrvaneConfigDataValues::SwathWidth, [&afSeen](float f) { afSeen.push_back(f); });
    CSignalRecorder clRec(&m_clCfg);
    m_clCfg.vSetSwathWidth(100.0f);
    EXPECT_EQ(m_clCfg.fGetSwathWidth(), 100.0f);
    EXPECT_EQ(clRec.clNames(), (QStringList{"SettingChanged", "SwathWidth(100)"}));
    EXPECT_EQ(afSeen, std::vector<float>{100.0f});
    ASSERT_TRUE(bTimerActive());

    // Moving the fake clock doesn't fire the Qt timer, which runs on real time, so the timeout is
    // raised by hand.
    CFakeClock::vAdvanceMs(10000);
    vTimeout();
    EXPECT_FALSE(bTimerActive());
    EXPECT_EQ(m_clCfg.m_iWrites, 140);
    EXPECT_EQ(strReadFile(strFile(8)), strRecord(COrvaneConfigData::pcGetStorageKey(8), uiBitsOf(100.0f)));

    // A second object reads the files afresh. bLoad() reports on reading, not on ranges, so it
    // returns true while 100 gives way to the default 18.288.
    COrvaneConfigData clNext;
    EXPECT_TRUE(clNext.bLoad()); // every file read; the stored value is out of range
    EXPECT_EQ(clNext.fGetSwathWidth(), 18.288f);
}

// An unmatched value doesn't leave the old one in place: it moves the setting to its first entry,
// so "EN" turns the default "en", id 2030025, into "aa", id 2030001.
TEST_F(OrvaneConfigDataTest, ChoiceAndTextSettersStoreIdsByTheirRules)
{
    m_clCfg.vSetLanguage("EN"); // exact lookup: no entry is "EN"
    EXPECT_EQ(m_clCfg.rclValue(103).iGetInt(), 2030001);
    EXPECT_EQ(m_clCfg.clGetLanguage(), CTString("aa"));

    m_clCfg.vSetGuidancePattern(static_cast<CGuidance::EPattern>(2)); // not a choice
    EXPECT_EQ(m_clCfg.rclValue(7).iGetInt(), 1070001);
    EXPECT_EQ(m_clCfg.eGetGuidancePattern(), CGuidance::EPattern(0));
}

TEST_F(OrvaneConfigDataTest, UnchangedValueStartsNoCountdown)
{
    CSignalRecorder clRec(&m_clCfg);
    m_clCfg.vSetLedBrightness(m_clCfg.iGetLedBrightness());
    EXPECT_TRUE(clRec.clNames().isEmpty());
    EXPECT_FALSE(bTimerActive());
}

// Changes at 0, 4 and 9 s: the countdown restarts each time and runs out
// once, at 19 s, writing every file once.
TEST_F(OrvaneConfigDataTest, ABurstOfChangesIsSavedOnce10sAfterTheLast)
{
    const int64_t llStartUs = TimeStuff::llMonotonicMicroseconds();
    for (int iAt : {0, 4, 9}) {
        // Advances by what is left to the wanted time: nothing, then 4000 ms, then 9000 - 4000 =
        // 5000 ms. The due times come to 10, 14 and 19 s.
        CFakeClock::vAdvanceMs(iAt * 1000 - (TimeStuff::llMonotonicMicroseconds() - llStartUs) / 1000);
        m_clCfg.vSetLedBrightness(m_clCfg.iGetLedBrightness() + 1);
        ASSERT_TRUE(bTimerActive());
        EXPECT_EQ(m_clCfg.clSaveTimer().interval(), 10000);
        EXPECT_EQ(m_clCfg.llGetSaveDueMicroseconds() - llStartUs, (iAt + 10) * 1000000LL);
    }
    EXPECT_EQ(m_clCfg.m_iWrites, 0);
    CFakeClock::vAdvanceMs(10000);
    EXPECT_EQ(TimeStuff::llMonotonicMicroseconds() - llStartUs, 19000000);
    vTimeout();
    EXPECT_EQ(m_clCfg.m_iWrites, 140);
    EXPECT_FALSE(bTimerActive());
    EXPECT_EQ(strReadFile(strFile(9)).size(), 36u);
}

TEST_F(OrvaneConfigDataTest, OnlyStage5SavesAtOnceStopsTheCountdownAndReportsItsTime)
{
    CConsoleLog clLog;
    m_clCfg.vHandlePowerDown(10);
    m_clCfg.vHandlePowerDown(0);
    EXPECT_EQ(m_clCfg.m_iWrites, 0);
    EXPECT_EQ(clLog.strText(), "");

    m_clCfg.vHandlePowerDown(5); // nothing pending
    EXPECT_EQ(m_clCfg.m_iWrites, 140);
    EXPECT_EQ(clLog.strText(), "$PVLT,Configuration save: 0 seconds\n"); // the wall clock stands still

    m_clCfg.vSetMetric(!m_clCfg.bGetMetric());
    ASSERT_TRUE(bTimerActive());
    // Brings the count to 2 * 140. The countdown has to stop as well, or its timeout would write
    // the same files again.
    m_clCfg.vHandlePowerDown(5);
    EXPECT_FALSE(bTimerActive());
    EXPECT_EQ(m_clCfg.m_iWrites, 280);
}

TEST_F(OrvaneConfigDataTest, EmitOutsideTheTableGivesOnlySettingChangedAndStillCountsDown)
{
    CSignalRecorder clRec(&m_clCfg);
    // Index 140 is one past the last setting, so there is no signal of its own to send, yet the
    // change still counts as something to save.
    m_clCfg.vEmitSettingChanged(140);
    EXPECT_EQ(clRec.clNames(), QStringList{"SettingChanged"});
    EXPECT_TRUE(bTimerActive());
}

TEST_F(OrvaneConfigDataTest, FailedSaveIsLoggedAndNotRetried)
{
    // The settings folder cannot be made: a file stands where it belongs.
    std::filesystem::create_directories(rclProcessBoardRoot().strPath("/usr/local/orvane"));
    // A plain file in place of a directory makes the creation fail whatever rights the test runs
    // with; taking away permissions wouldn't stop root.
    bWriteFile(rclProcessBoardRoot().strPath("/usr/local/orvane/share"), "x");
    CConsoleLog clLog;
    m_clCfg.vSetMetric(!m_clCfg.bGetMetric());
    vTimeout();
    EXPECT_EQ(clLog.strText(), "$PVLT,DBG,Error saving settings\n");
    EXPECT_FALSE(bTimerActive());
    EXPECT_FALSE(m_clCfg.bSave());
}

// The one object follows the power notifier's stages.
TEST_F(OrvaneConfigDataTest, TheSingleObjectSavesAtThePowerNotifiersStage5)
{
    COrvaneConfigData& rcl = OrvaneConfigData::clCfg();
    EXPECT_EQ(&rcl, &OrvaneConfigData::clCfg());
    // This is a separate object from the fixture's m_clCfg, which the notifier doesn't drive: the
    // log below holds a single save line.
    rcl.vSetDefaults();
    CConsoleLog clLog;
    PowerNotifier::clPowerNotifier().vPowerDown();
    EXPECT_EQ(clLog.strText(), "$PVLT,Configuration save: 0 seconds\n");
    EXPECT_EQ(strReadFile(strFile(139)).size(), 36u);
}
