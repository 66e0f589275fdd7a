// The language manager over translation files built by lrelease (the .ts
// files of translations/ beside this test): one table of folders the test
// makes, each case in a forked child (the manager is a process-wide
// singleton) with the settings it starts from.
#include "BarsRig.h"
#include "ChildTest.h"
#include "ConsoleLog.h"
#include "QtApp.h"
#include "UtmFrame.h"

#include "console/GuidanceBarWidget.h"
#include "console/LanguageManager.h"
#include "console/PopupListener.h"
#include "guikit/FormWidget.h"
#include "guikit/PopupMessage.h"
#include "model/Signaller.h"
#include "guikit/LegacyTexts.h"
#include "model/OrvaneConfigData.h"

#include "core/Txt.h"
#include "devices/KSFamily.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace TestSupport;

::testing::Environment* const s_pclFrame = ::testing::AddGlobalTestEnvironment(new CUtmFrame(50.0, 8.5));

#ifdef ORVANE_TEST_QM_DIR
// Gates the two tests that build their own folders; they skip themselves before touching PC_QM_DIR
// when this is false.
const bool B_HAVE_QM = true;
const char* const PC_QM_DIR = ORVANE_TEST_QM_DIR;
#else
const bool B_HAVE_QM = false;
const char* const PC_QM_DIR = "";
#endif
#ifdef ORVANE_SHIPPED_QM_DIR
const char* const PC_SHIPPED_QM_DIR = ORVANE_SHIPPED_QM_DIR;
#else
// Null marks a build without the shipped translations. The last two tests check for it before they
// make a QString of it.
const char* const PC_SHIPPED_QM_DIR = nullptr;
#endif

// One entry of a test folder: a built .qm copied under a name, or something else.
struct SEntry {
    // Garbage is a regular file whose text is no translation; Link points at a good .qm, so a
    // refusal of it comes from the link and not from its contents.
    enum EKind { Copy, Folder, Garbage, Link } eKind;
    const char* pcName;
    // The null default lets Folder and Garbage entries be written with two values.
    const char* pcSource = nullptr; // .qm file of the test's build (Copy, Link)
};

// Fills an existing folder entry by entry. It returns void because the ASSERT_ macros return from
// the function they stand in without a value.
void vMakeFolder(const QString& clFolder, const std::vector<SEntry>& ast)
{
    for (const SEntry& st : ast) {
        const QString clPath = clFolder + QLatin1Char('/') + QLatin1String(st.pcName);
        // Worked out for every entry but read only by Copy and Link.
        const QString clSource = QLatin1String(PC_QM_DIR) + QLatin1Char('/') + QLatin1String(st.pcSource ? st.pcSource : "");
        switch (st.eKind) {
        // QFile::copy does not overwrite, so two entries of one name in a case fail here.
        case SEntry::Copy: ASSERT_TRUE(QFile::copy(clSource, clPath)) << clSource.toStdString(); break;
        case SEntry::Folder: ASSERT_TRUE(QDir().mkpath(clPath)); break;
        case SEntry::Garbage: {
            // The braces of this case keep the later label from jumping past the file's
            // construction; leaving them closes the file and flushes the text.
            QFile cl(clPath);
            ASSERT_TRUE(cl.open(QIODevice::WriteOnly));
            cl.write("not a translation\n");
            break;
        }
        case SEntry::Link: ASSERT_TRUE(QFile::link(clSource, clPath)); break;
        }
    }
}

// A child's start: no stored settings, then the case's Language and Country.
void vStartSettings(const char* pcLanguage, const char* pcCountry)
{
    // Runs inside the child, before the manager is initialized, because the manager picks its
    // first language from these settings.
    rclCoreApp();
    rclProcessBoardRoot();
    COrvaneConfigData& rcl = OrvaneConfigData::clCfg();
    rcl.vSetDefaults();
    // The country is read only together with a language, so a case that passes null for the
    // language may pass null for the country too.
    if (pcLanguage != nullptr) {
        rcl.vSetLanguage(pcLanguage);
        rcl.vSetCountry(pcCountry);
    }
}

// The files in the manager's own order: a position in this list is the index that SelectLanguage()
// takes.
QStringList clFiles(const CLanguageManager& rcl)
{
    QStringList acl;
    for (int i = 0; i < rcl.iGetLanguageCount(); ++i)
        acl.append(rcl.clLanguageFile(i));
    return acl;
}

// Parallel to clFiles(). An entry whose file does not load has an empty name, which the table test
// uses to find such entries.
QStringList clNames(const CLanguageManager& rcl)
{
    QStringList acl;
    for (int i = 0; i < rcl.iGetLanguageCount(); ++i)
        acl.append(rcl.clLanguageName(i));
    return acl;
}

// The underscore is there even without a country: French alone gives "fr_", Austrian German
// "de_AT".
std::string strSettings()
{
    const COrvaneConfigData& rcl = OrvaneConfigData::clCfg();
    return rcl.clGetLanguage() + "_" + rcl.clGetCountry();
}

// Each case makes its folder first, then a child starts the manager on it and checks the list, the
// choice, the locale and the settings. After that the child selects entries again to see which
// calls count as a change.
TEST(LanguageManager, FolderTable)
{
    if (!B_HAVE_QM)
        GTEST_SKIP() << "built without Qt's Linguist tools";
    const SEntry stDe{SEntry::Copy, "orvane_de-DE.qm", "orvane_de-DE.qm"};
    const SEntry stUs{SEntry::Copy, "orvane_en-US.qm", "orvane_en-US.qm"};
    const SEntry stFr{SEntry::Copy, "orvane_fr.qm", "orvane_fr.qm"};
    const SEntry stAt{SEntry::Copy, "orvane_de-AT.qm", "orvane_de-AT.qm"};
    const struct SCase {
        const char* pcName;
        std::vector<SEntry> astEntries;
        const char* pcLanguage; // null: the defaults (en, no country)
        const char* pcCountry;
        // Expected in order of name, not of creation: fr, en-US, de are copied in that order and
        // listed as de-DE, en-US, fr.
        QStringList aclFiles;
        QStringList aclNames;
        // Index into aclFiles and aclNames, or -1 for the built-in entry. The choice goes by file
        // name, not contents: in the last case "fr" is stored and orvane_x.qm.qm holds the French
        // texts, yet en-US at index 2 is selected.
        int iSelected;
        // Can say more than the settings: for "fr" without a country QLocale fills in France and
        // gives "fr_FR", while the settings stay "fr_".
        const char* pcLocale;   // QLocale().name() afterwards
        // A fallback replaces the stored choice: "it" without a file ends as "en_US". The built-in
        // entry leaves the default "en_" as it was.
        std::string strSettings; // Language_Country afterwards
    } astCases[] = {
        {"the stored language", {stFr, stUs, stDe}, "fr", "",
         {"orvane_de-DE.qm", "orvane_en-US.qm", "orvane_fr.qm"}, {"Deutsch", "English-US", "Fran\u00e7ais"}, 2,
         "fr_FR", "fr_"},
        {"no file of the stored language: en-US", {stFr, stUs, stDe}, "it", "",
         {"orvane_de-DE.qm", "orvane_en-US.qm", "orvane_fr.qm"}, {"Deutsch", "English-US", "Fran\u00e7ais"}, 1,
         "en_US", "en_US"},
        {"language and country", {stDe, stAt, stUs}, "de", "AT",
         {"orvane_de-AT.qm", "orvane_de-DE.qm", "orvane_en-US.qm"}, {"Deutsch (\u00d6sterreich)", "Deutsch", "English-US"}, 0,
         "de_AT", "de_AT"},
        {"neither the stored one nor en-US: the first", {stFr, stDe}, nullptr, nullptr,
         {"orvane_de-DE.qm", "orvane_fr.qm"}, {"Deutsch", "Fran\u00e7ais"}, 0, "de_DE", "de_DE"},
        {"no file: the built-in entry", {}, nullptr, nullptr, {QString()}, {"English-US"}, -1, "en_US", "en_"},
        {"entries that do not load are listed, never loaded",
         {{SEntry::Folder, "orvane_x.qm"}, {SEntry::Copy, "orvane_x.qm.qm", "orvane_fr.qm"},
          {SEntry::Garbage, "ORVANE_broken.QM"}, {SEntry::Link, "orvane_link.qm", "orvane_fr.qm"},
          {SEntry::Copy, "orvane_dep.qm", "orvane_dep.qm"}, stUs},
         "fr", "",
         {"ORVANE_broken.QM", "orvane_dep.qm", "orvane_en-US.qm", "orvane_link.qm", "orvane_x.qm", "orvane_x.qm.qm"},
         {"", "", "English-US", "", "", "Fran\u00e7ais"}, 2, "en_US", "en_US"},
    };
    for (const SCase& st : astCases) {
        SCOPED_TRACE(st.pcName);
        // Declared in the loop, so that no case sees the files of another; the folder goes when
        // the iteration ends.
        QTemporaryDir clFolder;
        ASSERT_TRUE(clFolder.isValid());
        vMakeFolder(clFolder.path(), st.astEntries);
        vExpectInChild([&] {
            vStartSettings(st.pcLanguage, st.pcCountry);
            // Has to come before vInitialize(), which lists the folder and selects the language.
            CLanguageManager::vSetFolderForTests(clFolder.path());
            CLanguageManager::vInitialize(nullptr);
            CLanguageManager& rcl = *CLanguageManager::pclInstance();
            EXPECT_EQ(clFiles(rcl), st.aclFiles);
            EXPECT_EQ(clNames(rcl), st.aclNames);
            EXPECT_EQ(rcl.iGetSelectedLanguage(), st.iSelected);
            EXPECT_EQ(QLocale().name().toStdString(), st.pcLocale);
            EXPECT_EQ(strSettings(), st.strSettings);
            // The built-in case has -1 here, which must not index aclNames.
            if (st.iSelected >= 0) {
                EXPECT_EQ(rcl.clSelectedName(), st.aclNames[st.iSelected]);
                // The installed translation is the selected file's.
                EXPECT_EQ(QCoreApplication::translate("CLanguageManager", "English"), st.aclNames[st.iSelected]);
            } else {
                // With no translation file in use, translate() hands back the source text.
                EXPECT_EQ(rcl.clLanguageWord(0), QStringLiteral("Language"));
                EXPECT_EQ(QCoreApplication::translate("CLanguageManager", "English"), QStringLiteral("English"));
            }

            // The selected entry again: nothing; the built-in one: applied again each time.
            QSignalSpy clChanged(&rcl, &CLanguageManager::LanguageChanged);
            // The built-in entry reports -1 as selected but is listed at index 0, so -1 is turned
            // into 0 for the call.
            rcl.SelectLanguage(st.iSelected < 0 ? 0 : st.iSelected);
            rcl.SelectLanguage(st.iSelected < 0 ? 0 : st.iSelected);
            EXPECT_EQ(clChanged.count(), st.iSelected < 0 ? 2 : 0);
            EXPECT_EQ(QLocale().name().toStdString(), st.pcLocale);

            // An entry that does not load keeps the language and says nothing.
            for (int i = 0; i < rcl.iGetLanguageCount(); ++i) {
                // Only the last case gets past this check, at indexes 0, 1, 3 and 4: the garbage
                // file, orvane_dep.qm, the link and the folder.
                if (!rcl.clLanguageName(i).isEmpty())
                    continue;
                clChanged.clear();
                // A new log for each entry, made before the call, so that the line found below
                // belongs to this entry.
                const CConsoleLog clLog;
                rcl.SelectLanguage(i);
                EXPECT_EQ(clChanged.count(), 0) << i;
                EXPECT_EQ(rcl.iGetSelectedLanguage(), st.iSelected);
                // Needs a selected entry: a new case with unloadable files must also have
                // iSelected at 0 or more.
                EXPECT_EQ(QCoreApplication::translate("CLanguageManager", "English"), st.aclNames[st.iSelected]);
                EXPECT_NE(clLog.strText().find("$PVLT,DBG,Translation " + rcl.clLanguageFile(i).toStdString()),
                          std::string::npos);
            }
        });
    }
}

// Three children stand for three program starts. They share the translation folder and the data
// directory, so the saved settings are all that passes from one to the next.
TEST(LanguageManager, SwitchingStoresTheChoiceForTheNextStart)
{
    if (!B_HAVE_QM)
        GTEST_SKIP() << "built without Qt's Linguist tools";
    QTemporaryDir clFolder;
    ASSERT_TRUE(clFolder.isValid());
    // Listed by name, these get the indexes used below: 0 is de-AT, 1 is en-US, 2 is he.
    vMakeFolder(clFolder.path(), {{SEntry::Copy, "orvane_de-AT.qm", "orvane_de-AT.qm"},
                                  {SEntry::Copy, "orvane_en-US.qm", "orvane_en-US.qm"},
                                  {SEntry::Copy, "orvane_he.qm", "orvane_he.qm"}});
    // Unlike vStartSettings() this reads the settings from disk, before the manager looks at them.
    // The result of bLoad() is dropped because the first start has nothing stored.
    auto fnStart = [&] {
        rclCoreApp();
        rclProcessBoardRoot();
        (void)OrvaneConfigData::clCfg().bLoad();
        CLanguageManager::vSetFolderForTests(clFolder.path());
        CLanguageManager::vInitialize(nullptr);
        return CLanguageManager::pclInstance();
    };
    rclProcessBoardRoot();
    std::error_code ec;
    // Done once, in the parent and ahead of the first child; clearing in fnStart would wipe what
    // the previous child saved. The error code overload reports failures without throwing.
    std::filesystem::remove_all(KSFamily::clGetDataDirectory(), ec);
    vExpectInChild([&] {
        CLanguageManager& rcl = *fnStart();
        // With nothing stored en-US wins over de-AT, although de-AT is first in the list.
        EXPECT_EQ(rcl.clSelectedFile(), QStringLiteral("orvane_en-US.qm"));
        QSignalSpy clChanged(&rcl, &CLanguageManager::LanguageChanged);
        rcl.SelectLanguage(0);
        EXPECT_EQ(clChanged.count(), 1);
        EXPECT_EQ(QLocale().name(), QStringLiteral("de_AT"));
        EXPECT_EQ(QLocale().toString(1.5, 'f', 1), QStringLiteral("1,5"));
        EXPECT_EQ(strSettings(), "de_AT");
        EXPECT_EQ(QCoreApplication::translate("CLanguageManager", "Language"), QStringLiteral("Sprache"));
        // SelectLanguage() changed the settings in this child's memory, which ends with it; the
        // next child sees the choice only through this save.
        EXPECT_TRUE(OrvaneConfigData::clCfg().bSave());
    });
    vExpectInChild([&] {
        // The next start prefers the stored one; a code the settings' table
        // lacks ("he": the table has the older "iw") is stored as its first
        // code, with a line that names it.
        CLanguageManager& rcl = *fnStart();
        EXPECT_EQ(rcl.clSelectedFile(), QStringLiteral("orvane_de-AT.qm"));
        const CConsoleLog clLog;
        rcl.SelectLanguage(2);
        EXPECT_EQ(rcl.clSelectedFile(), QStringLiteral("orvane_he.qm"));
        EXPECT_EQ(QLocale().language(), QLocale::Hebrew);
        EXPECT_EQ(strSettings(), "aa_");
        EXPECT_NE(clLog.strText().find("$PVLT,DBG,Language code he not in the settings' language table"),
                  std::string::npos)
            << clLog.strText();
        EXPECT_TRUE(OrvaneConfigData::clCfg().bSave());
    });
    vExpectInChild([&] {
        // So the choice falls back to en-US.
        CLanguageManager& rcl = *fnStart();
        // The folder has no file for the stored "aa", so the start ends at en-US and overwrites
        // the code.
        EXPECT_EQ(rcl.clSelectedFile(), QStringLiteral("orvane_en-US.qm"));
        EXPECT_EQ(strSettings(), "en_US");
    });
}

// The console's own translation files, as built beside the program: German
// reaches the console's texts, the kit's and the legacy table's, with German
// number formats; English-US brings the source texts back.
TEST(LanguageManager, ShippedTranslationsTranslate)
{
    if (PC_SHIPPED_QM_DIR == nullptr)
        GTEST_SKIP() << "built without Qt's Linguist tools";
    vExpectInChild([&] {
        vStartSettings("de", "DE");
        CLanguageManager::vSetFolderForTests(QString::fromLatin1(PC_SHIPPED_QM_DIR));
        CLanguageManager::vInitialize(nullptr);
        ASSERT_TRUE(LegacyTexts::bInstallTranslator());
        CLanguageManager& rcl = *CLanguageManager::pclInstance();
        // The indexes passed to SelectLanguage() rest on this exact list; a further shipped
        // language changes it here and in the next test.
        ASSERT_EQ(clFiles(rcl), (QStringList{QStringLiteral("orvane_de-DE.qm"), QStringLiteral("orvane_en-US.qm")}));
        EXPECT_EQ(clNames(rcl), (QStringList{QStringLiteral("Deutsch"), QStringLiteral("English-US")}));
        EXPECT_EQ(rcl.clSelectedFile(), QStringLiteral("orvane_de-DE.qm"));
        EXPECT_EQ(QCoreApplication::translate("CLanguageManager", "Language"), QStringLiteral("Sprache"));
        EXPECT_EQ(QCoreApplication::translate("QObject", "No GPS"), QStringLiteral("Kein GPS"));
        // The pointer carries a number, not an address: 16335 is the legacy table's entry for the
        // month.
        const CTxt clDecember(reinterpret_cast<const char*>(uintptr_t{16335}));
        EXPECT_STREQ(clDecember.pcGetText(), "Dezember");
        EXPECT_EQ(QLocale().toString(1234.5, 'f', 1), QStringLiteral("1.234,5"));

        rcl.SelectLanguage(1);
        EXPECT_EQ(QCoreApplication::translate("QObject", "No GPS"), QStringLiteral("No GPS"));
        // A new CTxt after the switch; the test does not ask whether one made earlier changes its
        // text.
        const CTxt clAgain(reinterpret_cast<const char*>(uintptr_t{16335}));
        EXPECT_STREQ(clAgain.pcGetText(), "December");
        EXPECT_EQ(QLocale().toString(1234.5, 'f', 1), QStringLiteral("1,234.5"));
        EXPECT_EQ(strSettings(), "en_US");
    });
}

// A real switch on the screen: English-US to German and back. The
// realtime screen's GPS popup, a legacy text and the guidance bar's speed
// (a decimal comma in German) follow; the grabs before and after go to the
// pictures.
TEST(LanguageManager, ARealSwitchReachesThePopupTheLegacyTextAndTheBar)
{
    if (PC_SHIPPED_QM_DIR == nullptr)
        GTEST_SKIP() << "built without Qt's Linguist tools";
    vExpectInChild([&] {
        BarsTest::CBarsRig clRig; // the settings' defaults: English-US
        OrvaneConfigData::clCfg().vSetMetric(true);
        CLanguageManager::vSetFolderForTests(QString::fromLatin1(PC_SHIPPED_QM_DIR));
        CLanguageManager::vInitialize(nullptr);
        ASSERT_TRUE(LegacyTexts::bInstallTranslator());
        CLanguageManager& rcl = *CLanguageManager::pclInstance();
        ASSERT_EQ(clFiles(rcl), (QStringList{QStringLiteral("orvane_de-DE.qm"), QStringLiteral("orvane_en-US.qm")}));
        ASSERT_EQ(rcl.clSelectedFile(), QStringLiteral("orvane_en-US.qm"));
        CPopupListener::vInitialize(clRig.pclScreen());
        CPopupMessage* pclPopup = clRig.pclScreen()->findChild<CPopupListener*>()->pclGetGpsPopup();
        ASSERT_NE(pclPopup, nullptr);
        // Declared after clRig, its screen's owner, so it is destroyed first and leaves its parent
        // before the screen goes.
        CGuidanceBarWidget clBar(clRig.pclScreen());
        clBar.setGeometry(QRect(QPoint(0, 0), GuiHelpers::clGetScaledSize(9)));
        clBar.show();

        struct SSeen {
            QString clTitle, clSpeed;
            std::string strMonth;
        };
        // Brings up the popup and the speed anew under the current language, keeps a picture and
        // returns the texts. Time, drive and signal come before the reading, so the texts are
        // those made after the switch.
        auto stShow = [&](int iQuality, const char* pcPicture) {
            clRig.vAdvanceMs(500); // past the bar's refresh limit
            clRig.vDriveNorth(BarsTest::E0, 10);
            // The callers pass 4, 2 and 4, so each call brings a quality different from the one
            // before.
            emit clSignaller().GpsQuality(iQuality);
            BarsTest::CBarsRig::vKeepPicture(clRig.pclScreen(), QLatin1String(pcPicture));
            const CTxt clMonth(reinterpret_cast<const char*>(uintptr_t{16335}));
            return SSeen{pclPopup->pclGetFormWidget()->clGetTitle(), clBar.pclGetSpeedLabel()->text(),
                         clMonth.pcGetText()};
        };
        const SSeen stEnglish = stShow(4, "language_switch_en-US");
        EXPECT_EQ(stEnglish.clTitle, QStringLiteral("GPS quality changed"));
        // Metric was set above, so the bar shows km/h: 3 * 3.6 = 10.8.
        EXPECT_EQ(stEnglish.clSpeed, QStringLiteral("10.8")); // 3 m/s
        EXPECT_EQ(stEnglish.strMonth, "December");

        rcl.SelectLanguage(0);
        const SSeen stGerman = stShow(2, "language_switch_de-DE");
        EXPECT_EQ(stGerman.clTitle, QStringLiteral("GPS-Qualit\u00e4t ge\u00e4ndert"));
        EXPECT_EQ(stGerman.clSpeed, QStringLiteral("10,8"));
        EXPECT_EQ(stGerman.strMonth, "Dezember");

        rcl.SelectLanguage(1);
        // A picture name of its own keeps the first English picture from being replaced.
        const SSeen stBack = stShow(4, "language_switch_en-US_again");
        EXPECT_EQ(stBack.clTitle, stEnglish.clTitle);
        EXPECT_EQ(stBack.clSpeed, stEnglish.clSpeed);
        EXPECT_EQ(stBack.strMonth, stEnglish.strMonth);
    });
}

} // namespace
