// The culture wizard on the offscreen platform: the zone list filled on the
// event loop's first turn, which links the board root's /etc/localtime to
// the stored zone and sets "TZ"; the list's order, names and wrap-around; a
// missing zone file; the units sent only when they change; two test
// languages made by lrelease; the walk, the help and the pictures. The zone
// link itself is aimed at folders of the test's own.
#include "setup/CultureSetupGui.h"

#include "console/LanguageManager.h"
#include "devices/TimeZoneLink.h"
#include "guikit/DetailDisplayWidget.h"
#include "guikit/HomeButtonsWidget.h"
#include "guikit/OrvanePushButton.h"

#include "ConsoleWizardsRig.h"
#include "SetupRig.h"

#include <QSignalSpy>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

using namespace SetupTest;
using CultureSetupGui::CCultureSetupGui;

namespace {

// Drives the culture wizard through its pages and compares what a choice leaves behind: the text
// on the page, the stored setting, the link under the board root and the process's TZ. The fixture
// begins a test with no link and no TZ, and its helper runs the event loop until the zone list has
// entries, since nothing is linked before that. CLinkWatch counts renames, which the link's final
// target alone can't show. One test leaves the wizard out and calls CTimeZoneLink on a temporary
// directory. The language test stands at the end because it changes state of the whole process.
const bool s_bEnvironment = bRegisterEnvironment(false);

::testing::Environment* const s_pclLanguages = ::testing::AddGlobalTestEnvironment(new CLanguageEnvironment);

// A zone is linked only when its file exists, so the zones the tests expect to see linked are
// here: the stored one (Denver), both ends of the list (UTC and Abidjan) and a name of three
// parts. Berlin is here so that a test can take its file away.
const std::vector<std::string> ASTR_ZONES = {"America/Denver", "Africa/Abidjan", "Europe/Berlin", "UTC",
                                             "America/Argentina/Buenos_Aires"};

// Renames onto "localtime" in the root's /etc while it lives.
class CLinkWatch {
public:
    // Non-blocking, so that the read in iLinksMade fails once the queue is empty and ends the loop
    // there; a blocking read would hang the test.
    CLinkWatch() : m_iFd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        ::inotify_add_watch(m_iFd, BoardPath::strHostPath("/etc").c_str(), IN_MOVED_TO | IN_CREATE);
    }
    ~CLinkWatch() { ::close(m_iFd); }
    // A copy would close the same descriptor a second time.
    CLinkWatch(const CLinkWatch&) = delete;
    CLinkWatch& operator=(const CLinkWatch&) = delete;

    // Drains the queued events and adds to a running total, so a second call returns the count
    // since construction, not since the call before.
    int iLinksMade()
    {
        // The bytes are read through an inotify_event pointer, which needs that type's alignment;
        // a plain char array doesn't promise it.
        alignas(inotify_event) char ac[4096];
        for (ssize_t n; (n = ::read(m_iFd, ac, sizeof ac)) > 0;) {
            for (char* pc = ac; pc < ac + n;) {
                const inotify_event* pst = reinterpret_cast<const inotify_event*>(pc);
                // The watch also reports creations, but just a rename onto the name counts, so a
                // link made under another name and then moved into place counts once. With len 0
                // no name follows the record, so len is tested before the name is read.
                if ((pst->mask & IN_MOVED_TO) && pst->len > 0 && std::string(pst->name) == "localtime")
                    ++m_iLinks;
                // Records vary in length: a fixed header, then len bytes of name with its zero
                // padding. For "localtime" that is 16 bytes of header and 16 of padded name, so
                // the next record starts 32 bytes on.
                pc += sizeof(inotify_event) + pst->len;
            }
        }
        return m_iLinks;
    }

private:
    int m_iFd;
    int m_iLinks = 0;
};

class CultureSetup : public CWizardTest {
protected:
    // The base class goes first, as the zone files go under the board root. TZ and the link
    // outlive a test within the process, and a value left by an earlier one could pass for this
    // one's result.
    void SetUp() override
    {
        CWizardTest::SetUp();
        vPrepareZones(ASTR_ZONES);
        ::unsetenv("TZ");
    }

    // The wizard shown and its lists filled (the first turn of the event loop).
    std::unique_ptr<CCultureSetupGui> pclFilledWizard()
    {
        auto pcl = pclShowWizard<CCultureSetupGui>();
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value. On a timeout the failure is recorded and the unfilled wizard is still
        // returned.
        EXPECT_TRUE(TestSupport::bRunEventsUntil([&] { return pcl->pclGetTimeZonePage()->iGetCount() > 0; }));
        return pcl;
    }

    static std::string strZoneShown(const CCultureSetupGui& rcl)
    {
        return rcl.pclGetTimeZonePage()->pclGetDetailDisplay()->clGetDetailText().toStdString();
    }
    // Gives a marker for an unset variable, since building a string from a null pointer is
    // undefined; a failure message then also tells unset from empty.
    static std::string strTZ()
    {
        const char* pc = std::getenv("TZ");
        return pc == nullptr ? "(unset)" : pc;
    }
    static int iStoredZoneId() { return rclCfg().rclValue(COrvaneConfigDataValues::I_TIMEZONE).iGetInt(); }
};

} // namespace

TEST_F(CultureSetup, TheStoredZoneIsLinkedTwiceAndSetOnTheFirstTurn)
{
    // Made before the wizard, because inotify reports just what happens after the watch is added.
    CLinkWatch clWatch;
    TestSupport::CConsoleLog clLog;
    auto pclWizard = pclShowWizard<CCultureSetupGui>();
    EXPECT_EQ(strLinkTarget(strLocalTime()), "") << "nothing before the event loop runs";
    // A single pass instead of pclFilledWizard, which may run several: the checks below hold for
    // the first turn alone.
    QCoreApplication::processEvents();
    // Two renames onto the same name leave one link, so the count is the sole trace of the second.
    EXPECT_EQ(clWatch.iLinksMade(), 2);
    EXPECT_EQ(strLinkTarget(strLocalTime()), strZoneFile("America/Denver"));
    EXPECT_EQ(strTZ(), "America/Denver");
    EXPECT_EQ(strZoneShown(*pclWizard), "America - Denver");
    EXPECT_EQ(rclCfg().clGetTimezone(), "America/Denver");
    EXPECT_EQ(clLog.strText(), "");
    // Nothing is left beside the link.
    for (const auto& cl : std::filesystem::directory_iterator(BoardPath::strHostPath("/etc")))
        EXPECT_EQ(cl.path().filename(), "localtime");
}

TEST_F(CultureSetup, AnUnknownStoredZoneBecomesTheTablesFirst)
{
    // An id that the zone table lacks. The fill replaces it in the store as well as on the page,
    // so the id, the name, the link, TZ and the text must all agree on the first zone.
    rclCfg().rclValue(COrvaneConfigDataValues::I_TIMEZONE).vSetInt(2059999);
    auto pclWizard = pclFilledWizard();
    EXPECT_EQ(iStoredZoneId(), CCultureSetupGui::I_FIRST_ZONE_ID);
    EXPECT_EQ(rclCfg().clGetTimezone(), "Africa/Abidjan");
    EXPECT_EQ(strLinkTarget(strLocalTime()), strZoneFile("Africa/Abidjan"));
    EXPECT_EQ(strTZ(), "Africa/Abidjan");
    EXPECT_EQ(strZoneShown(*pclWizard), "Africa - Abidjan");
}

TEST_F(CultureSetup, ZoneListRunsFromUtcWrapsAndShowsReadableNames)
{
    auto pclWizard = pclFilledWizard();
    CPickListWidget* pclList = pclWizard->pclGetTimeZonePage();
    ASSERT_EQ(pclList->iGetCount(), 397);
    // The highest id sits at index 0 and the lowest at 396, the last of the 397 entries, so index
    // order is not id order and a position has to be looked up by value.
    EXPECT_EQ(pclList->iGetIndexOfValue(CCultureSetupGui::I_LAST_ZONE_ID), 0);
    EXPECT_EQ(pclList->iGetIndexOfValue(CCultureSetupGui::I_FIRST_ZONE_ID), 396);

    vTap(pclWizard->pclGetHomeButtons()->pclGetButton(CultureSetupGui::TimeZone));
    pclList->vSetActiveValue(CCultureSetupGui::I_LAST_ZONE_ID);
    EXPECT_EQ(strZoneShown(*pclWizard), "UTC");
    EXPECT_EQ(strTZ(), "UTC");
    // Taken just before the two arrow clicks, so that the sounds of the earlier tap on the home
    // button don't count.
    const int iClicks = m_clSounds.m_aiPlayed.size();
    // Button 1 steps down and button 0 steps up: from index 0 back to 396, then from 396 forward
    // to 0.
    QTest::mouseClick(pclList->pclGetButton(1), Qt::LeftButton); // back from the first entry
    EXPECT_EQ(strZoneShown(*pclWizard), "Africa - Abidjan");
    EXPECT_EQ(rclCfg().clGetTimezone(), "Africa/Abidjan");
    QTest::mouseClick(pclList->pclGetButton(0), Qt::LeftButton); // and forward again
    EXPECT_EQ(strZoneShown(*pclWizard), "UTC");
    EXPECT_EQ(m_clSounds.m_aiPlayed.size(), iClicks) << "the zone arrows are silent";
    for (int iWhich : {0, 1})
        EXPECT_TRUE(pclList->pclGetButton(iWhich)->autoRepeat());

    pclList->vSetActiveValue(COrvaneConfigDataValues::iTimezoneId("America/Argentina/Buenos_Aires"));
    EXPECT_EQ(strZoneShown(*pclWizard), "America - Argentina - Buenos Aires");
    EXPECT_EQ(strLinkTarget(strLocalTime()), strZoneFile("America/Argentina/Buenos_Aires"));
    // Called directly, as this zone has no file under the board root. A slash becomes " - " and an
    // underscore a blank.
    EXPECT_EQ(CCultureSetupGui::clZoneDetailText("America/North_Dakota/New_Salem"),
              "America - North Dakota - New Salem");
}

TEST_F(CultureSetup, MissingZoneFileKeepsTheOldLinkYetTheChoiceIsStoredAndSet)
{
    auto pclWizard = pclFilledWizard();
    // Without this the later check of the unchanged link could fail for a reason that has nothing
    // to do with the missing file.
    ASSERT_EQ(strLinkTarget(strLocalTime()), strZoneFile("America/Denver"));
    // Removed after the fill, so the file is gone when the choice is made. The link is the one
    // thing that stays behind; the store and TZ move on to Berlin.
    std::filesystem::remove(strZoneFile("Europe/Berlin"));
    TestSupport::CConsoleLog clLog;
    pclWizard->pclGetTimeZonePage()->vSetActiveValue(COrvaneConfigDataValues::iTimezoneId("Europe/Berlin"));
    EXPECT_EQ(strLinkTarget(strLocalTime()), strZoneFile("America/Denver"));
    // rfind with position 0 can match just at the start, so 0 means that the log begins with this
    // prefix.
    EXPECT_EQ(clLog.strText().rfind("$PVLT,DBG,", 0), 0u) << clLog.strText();
    EXPECT_NE(clLog.strText().find("Europe/Berlin"), std::string::npos) << clLog.strText();
    EXPECT_EQ(rclCfg().clGetTimezone(), "Europe/Berlin");
    EXPECT_EQ(strTZ(), "Europe/Berlin");
}

TEST(TimeZoneLink, RefusedNamesAndFailuresKeepTheOldLink)
{
    TestSupport::CTempDirectory clDir;
    const std::string strZones = clDir.strPath() + "/zones";
    const std::string strLink = clDir.strPath() + "/etc/localtime";
    std::filesystem::create_directories(strZones + "/Europe");
    std::filesystem::create_directories(clDir.strPath() + "/etc");
    TestSupport::vWriteFile(strZones + "/Europe/Berlin", "TZif");
    TestSupport::vWriteFile(strZones + "/UTC", "TZif");
    std::filesystem::create_directories(strZones + "/Europe/Folder");
    const CTimeZoneLink clLink(strLink, strZones);
    ASSERT_TRUE(clLink.bLink("UTC"));
    EXPECT_EQ(strLinkTarget(strLink), strZones + "/UTC");

    struct SCase {
        const char* pcZone;
        const char* pcWhy;
    };
    // "Europe/../UTC", "Europe//Berlin" and "./UTC" would lead to files that exist, so these are
    // refused for their spelling and not for a missing file. The last two rows are well spelled
    // and fail on what the disk holds.
    const SCase astCases[] = {
        {"", "empty"},
        {"../UTC", "a parent component"},
        {"Europe/../UTC", "a parent component inside"},
        {"Europe//Berlin", "an empty component"},
        {"/Europe/Berlin", "absolute"},
        {"Europe/Berlin/", "a trailing slash"},
        {"./UTC", "a dot component"},
        {"Europe/Berlin;rm", "a character outside the table's"},
        {"Europe/Berlin 2", "a blank"},
        {"Etc/GMT+1", "a plus sign"},
        {"Europe/Paris", "no zone file"},
        {"Europe/Folder", "a folder, not a zone file"},
    };
    for (const SCase& st : astCases) {
        SCOPED_TRACE(st.pcWhy);
        // A fresh log for every row, so the line found must come from this call and not from the
        // row before.
        TestSupport::CConsoleLog clLog;
        EXPECT_FALSE(clLink.bLink(st.pcZone));
        EXPECT_EQ(strLinkTarget(strLink), strZones + "/UTC");
        EXPECT_EQ(clLog.strText().rfind("$PVLT,DBG,Time zone ", 0), 0u) << clLog.strText();
    }
    // A link that cannot be renamed into place (its folder is gone).
    const CTimeZoneLink clNowhere(clDir.strPath() + "/none/localtime", strZones);
    // The zone is good here and the link's folder is missing; the call must fail without creating
    // that folder.
    EXPECT_FALSE(clNowhere.bLink("UTC"));
    EXPECT_FALSE(std::filesystem::exists(clDir.strPath() + "/none"));
    // A good name replaces the link in place; nothing is left beside it.
    EXPECT_TRUE(clLink.bLink("Europe/Berlin"));
    EXPECT_EQ(strLinkTarget(strLink), strZones + "/Europe/Berlin");
    int iEntries = 0;
    // Weighted so that one number tells all: 1 is the link alone, 0 an empty folder, and a single
    // leftover beside the link gives 101.
    for (const auto& cl : std::filesystem::directory_iterator(clDir.strPath() + "/etc"))
        iEntries += cl.path().filename() == "localtime" ? 1 : 100;
    EXPECT_EQ(iEntries, 1);

    CTimeZoneLink::vSetProcessZone("UTC");
    EXPECT_STREQ(std::getenv("TZ"), "UTC");
    ::unsetenv("TZ");
}

TEST_F(CultureSetup, UnitsAreSentOnlyWhenTheyChange)
{
    // Connected before the wizard is built, so a signal sent during the fill would be counted.
    QSignalSpy clMetric(&rclCfg(), &COrvaneConfigDataValues::Metric);
    auto pclWizard = pclFilledWizard();
    CPickListWidget* pclUnits = pclWizard->pclGetUnitsPage();
    ASSERT_EQ(pclUnits->iGetCount(), 2);
    EXPECT_EQ(pclUnits->pclGetDetailDisplay()->clGetDetailText(), "US");
    EXPECT_EQ(clMetric.count(), 0) << "the first show re-activates the stored choice";

    vTap(pclWizard->pclGetHomeButtons()->pclGetButton(CultureSetupGui::Units));
    // Button 0 steps forward. With two entries the first tap goes from US to Metric and the next
    // one wraps back to US.
    vTap(pclUnits->pclGetButton(0));
    EXPECT_EQ(pclUnits->pclGetDetailDisplay()->clGetDetailText(), "Metric");
    ASSERT_EQ(clMetric.count(), 1);
    EXPECT_EQ(clMetric.at(0).at(0).toBool(), true);
    EXPECT_TRUE(rclCfg().bGetMetric());
    pclWizard->vRetranslate();
    EXPECT_EQ(clMetric.count(), 1) << "the store holds the choice already";
    EXPECT_EQ(pclUnits->pclGetDetailDisplay()->clGetDetailText(), "Metric");

    vTap(pclUnits->pclGetButton(0)); // wraps to US
    ASSERT_EQ(clMetric.count(), 2);
    EXPECT_EQ(clMetric.at(1).at(0).toBool(), false);
    EXPECT_FALSE(rclCfg().bGetMetric());
    pclWizard->vRetranslate();
    EXPECT_EQ(clMetric.count(), 2);
}

TEST_F(CultureSetup, WalkHomeEntriesAndHelp)
{
    auto pclWizard = pclFilledWizard();
    CWizardStepWidget* pclFooter = pclWizard->pclGetStepWidget();
    const auto fnHome = [&](int iEntry) {
        return pclWizard->pclGetHomeButtons()->pclGetEntry(iEntry)->clGetDetailText().toStdString();
    };
    EXPECT_EQ(fnHome(1) + "|" + fnHome(2) + "|" + fnHome(3), "Units|Language|Time Zone");
    struct SStep {
        const char* pcTap;
        CultureSetupGui::ESteps eStep;
        const char* pcFooter;
        const char* pcHelp;
    };
    // The first row steps back from home and must stay there. The four that follow go through all
    // three pages, and the last wraps from the time zone to home.
    const SStep astSteps[] = {
        {"back", CultureSetupGui::Home, "0/3 - - arrow", nullptr},
        {"next", CultureSetupGui::Units, "1/3 back counter arrow", "Units|Defines the system units (US or Metric)."},
        {"next", CultureSetupGui::Language, "2/3 back counter arrow", "Language|Defines the system language."},
        {"next", CultureSetupGui::TimeZone, "3/3 back counter flag", "Time Zone|Establishes the local time zone."},
        {"next", CultureSetupGui::Home, "0/3 - - arrow", nullptr},
    };
    for (const SStep& st : astSteps) {
        SCOPED_TRACE(st.pcFooter);
        // Going back at home calls the wizard directly, because the footer offers no back button
        // there.
        if (std::string(st.pcTap) == "next")
            vTap(pclFooter->pclGetForwardButton());
        else
            pclWizard->vPrevStep();
        EXPECT_EQ(pclWizard->eGetStep(), st.eStep);
        EXPECT_EQ(strFooter(*pclFooter), st.pcFooter);
        if (st.pcHelp == nullptr)
            continue;
        // Null when the page on screen is not a pick list; the ASSERT then stops the test before
        // the pointer is used.
        auto* pclPage = qobject_cast<CPickListWidget*>(pclWizard->pclGetStack()->currentWidget());
        ASSERT_NE(pclPage, nullptr);
        vTap(pclPage->pclGetDetailDisplay()->pclGetButton());
        EXPECT_EQ(strShownHelp(), st.pcHelp);
        ASSERT_TRUE(COverlayManager::pclGetInstance()->bCloseShownOverlay());
    }
}

TEST_F(CultureSetup, PicturesOfEveryPageAtEveryVariant)
{
    // Stored before a wizard is built, so the fill shows this three-part name in the pictures.
    rclCfg().vSetTimezone("America/Argentina/Buenos_Aires");
    for (GuiHelpers::EScreenType eType : aeAllVariants()) {
        vPrepareVariant(eType);
        vUseVariant(eType);
        auto pclWizard = pclFilledWizard();
        // In the order of the walk: a picture, then a forward tap. The fourth tap leads from the
        // time zone back to home.
        const char* const apcPages[] = {"culture_home", "culture_units", "culture_language", "culture_time_zone"};
        for (const char* pcPage : apcPages) {
            vKeepPicture(*pclWizard, pcPage);
            vTap(pclWizard->pclGetStepWidget()->pclGetForwardButton());
        }
    }
}

// Last: the language stays in force for the process.
TEST_F(CultureSetup, ChoosingTheOtherLanguageRetranslatesAndKeepsTheEntries)
{
#ifndef ORVANE_TEST_QM_DIR
    GTEST_SKIP() << "no Qt Linguist tools: no test languages";
#else
    CLanguageManager* pclManager = CLanguageManager::pclInstance();
    ASSERT_EQ(pclManager->iGetLanguageCount(), 2);
    const int iFirst = pclManager->iGetSelectedLanguage();
    ASSERT_GE(iFirst, 0);
    // Swaps 0 and 1. This holds just because the asserts above require two languages and a
    // selected index that is not negative; with -1 it would give 2.
    const int iOther = 1 - iFirst;
    QSignalSpy clChanges(pclManager, &CLanguageManager::LanguageChanged);

    auto pclWizard = pclFilledWizard();
    CPickListWidget* pclList = pclWizard->pclGetLanguagePage();
    ASSERT_EQ(pclList->iGetCount(), 2);
    EXPECT_EQ(pclList->iGetActiveIndex(), pclList->iGetIndexOfValue(iFirst));
    EXPECT_EQ(clChanges.count(), 0) << "the fill activates the language in force";
    const QStringList aclNames{pclManager->clLanguageName(0), pclManager->clLanguageName(1)};
    EXPECT_EQ(aclNames, (QStringList{"Deutsch", "English-US"}));

    pclList->vSetActiveValue(iOther);
    EXPECT_EQ(clChanges.count(), 1);
    EXPECT_EQ(pclManager->iGetSelectedLanguage(), iOther);
    // The system setup home retranslates the wizards at once on the change.
    pclWizard->vRetranslate();
    // The language in force at the start may be either one, so the expected words follow from the
    // name of the other.
    const bool bGerman = aclNames[iOther] == "Deutsch";
    EXPECT_EQ(pclWizard->pclGetHomeButtons()->pclGetEntry(CultureSetupGui::Units)->clGetDetailText(),
              bGerman ? "Einheiten" : "Units");
    EXPECT_EQ(pclWizard->pclGetHomeButtons()->pclGetEntry(CultureSetupGui::TimeZone)->clGetDetailText(),
              bGerman ? "Zeitzone" : "Time Zone");
    ASSERT_EQ(pclList->iGetCount(), 2);
    // The retranslated list must still use the language's index as its value, or choosing an entry
    // would select the wrong language.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(pclList->iGetIndexOfValue(i), i);
    EXPECT_EQ(pclList->pclGetDetailDisplay()->clGetDetailText(), aclNames[iOther]);
    EXPECT_EQ(clChanges.count(), 1) << "the chosen language is not selected again";
    vKeepPicture(*pclWizard, "culture_home_other_language");

    pclList->vSetActiveValue(iFirst); // back, for the pictures of later programs
    EXPECT_EQ(clChanges.count(), 2);
#endif
}
