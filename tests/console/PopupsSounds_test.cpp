// The popups the console raises by itself and its sounds, offscreen at 320 x
// 240 on the manual time source: the disengage reports of every kind, the
// GPS quality changes with their pictures, the sound manager's ids, files
// and restarts as the host output records them, the kit's click through the
// manager, and the speaker volume in boardsim's mixer. Every popup's picture
// is kept under pictures/console.
#define QTEST_QPA_MOUSE_HANDLING
#include "console/OrvaneSoundManager.h"
#include "console/PopupListener.h"
#include "console/SoundSink.h"
#include "guikit/FormWidget.h"
#include "guikit/GuiHelpers.h"
#include "guikit/ImageCache.h"
#include "guikit/ManualTimeSource.h"
#include "guikit/OrvanePushButton.h"
#include "guikit/OverlayManager.h"
#include "model/OrvaneConfigData.h"
#include "model/Signaller.h"

#include "BoardRecord.h"
#include "ChildTest.h"
#include "ConsoleLog.h"
#include "ConsoleSounds.h"
#include "KitTestApp.h"
#include "OverlayRig.h"

#include <gtest/gtest.h>

#include <QTest>

#include <cstdio>
#include <filesystem>

using namespace TestSupport;
using OrvaneSoundManager::COrvaneSoundManager;
using AStrings = std::vector<std::string>;

namespace {

class CConsolePopups : public ::testing::Test {
protected:
    void SetUp() override
    {
        rclProcessBoardRoot();
        ASSERT_TRUE(bInstallConsoleSounds());
        ASSERT_TRUE(OverlayTest::bSetUpOverlayVariant(m_clWindow, GuiHelpers::QVga));
        m_pclSounds = std::make_unique<COrvaneSoundManager>();
        m_uiSoundMark = astSoundRequests().size();
    }
    void TearDown() override
    {
        delete m_pclListenerParent;
        m_pclSounds.reset();
        COverlayManager::vDestroy();
        m_clWindow.hide();
    }

    CPopupListener* pclListener()
    {
        if (m_pclListenerParent == nullptr) {
            m_pclListenerParent = new QObject;
            CPopupListener::vInitialize(m_pclListenerParent);
        }
        return m_pclListenerParent->findChild<CPopupListener*>();
    }
    static COverlayInterface* pclShown() { return COverlayManager::pclGetInstance()->pclGetShownOverlay(); }
    // The sound requests since the last call (or the start of the test).
    AStrings astrNewSounds()
    {
        const AStrings astr = astrSoundIds(m_uiSoundMark);
        m_uiSoundMark += astr.size();
        return astr;
    }
    void vAdvance(qint64 llMs)
    {
        m_clTime.vAdvanceMs(llMs);
        QCoreApplication::processEvents();
    }
    void vKeepPicture(const QString& clName)
    {
        m_clWindow.grab().toImage().save(KitTest::clPicturesDir() + QLatin1Char('/') + clName + ".png", "PNG");
    }

    CManualTimeSource m_clTime; // before every overlay, so it outlives them
    QWidget m_clWindow;
    std::unique_ptr<COrvaneSoundManager> m_pclSounds;
    QObject* m_pclListenerParent = nullptr;
    size_t m_uiSoundMark = 0;
};

SkardenProtocol::SDisengageInfo stInfo(int16_t sKind, uint32_t ulCause)
{
    SkardenProtocol::SDisengageInfo st;
    st.sKind = sKind;
    st.ulCause = ulCause;
    return st;
}

void vReport(int16_t sKind, uint32_t ulCause) { emit clSignaller().AutoSteerDisengageInfoChanged(stInfo(sKind, ulCause)); }

const char* const PC_DISENGAGE = "Row Keeper Disengage";
const char* const PC_REFUSED = "Row Keeper Engage Attempt Failed";

} // namespace

TEST_F(CConsolePopups, DisengageReportsShowTheirTextWithTheWarningToneAndKindOneCloses)
{
    CPopupListener* pclPopups = pclListener();
    CPopupMessage* pclPopup = pclPopups->pclGetDisengagePopup();
    ASSERT_NE(pclPopup, nullptr);
    EXPECT_EQ(pclShown(), nullptr); // built without showing
    EXPECT_FALSE(pclPopup->bDeleteOnClose());
    EXPECT_EQ(pclPopup->fGetShowTime(), 2.5f);
    EXPECT_EQ(pclPopup->fGetShowTimeOthersWaiting(), 1.0f);
    EXPECT_EQ(pclPopup->fGetQueueTime(), 8.0f);
    vReport(0, 0x01); // nothing up: nothing to close
    EXPECT_EQ(pclShown(), nullptr);

    struct SCase {
        int16_t sKind;
        uint32_t ulCause;
        const char* pcTitle;
        const char* pcText;
    };
    const SCase astCases[] = {
        {3, 0x05, PC_DISENGAGE, "Maximum speed exceeded activated disengage."}, // lowest bit wins
        {3, 0x18, PC_DISENGAGE, "Steering wheel activated disengage."},
        {4, 0x0C, PC_REFUSED, "Seat switch open prevented engage attempt."},
        {2, 0x01, PC_DISENGAGE, "Foot switch activated disengage."}, // whatever the cause
        {2, 0x00, PC_DISENGAGE, "Foot switch activated disengage."},
        {9, 0x02, PC_REFUSED, "Below minimum speed prevented engage attempt."},
        {4, 0x30, PC_REFUSED, "Reverse prevented engage attempt."},
        {3, 0x20, PC_DISENGAGE, "Rowkeeper not receiving valid navigation information."},
        {-1, 0x08, PC_REFUSED, "Steering wheel turning prevented engage attempt."}, // kind 0xFFFF
        // No known cause: the title alone, still with its tone.
        {3, 0x80, PC_DISENGAGE, ""},
        {4, 0x00, PC_REFUSED, ""},
        {6, 0x40, PC_REFUSED, ""},
    };
    int iCase = 0;
    for (const SCase& st : astCases) {
        SCOPED_TRACE("kind " + std::to_string(st.sKind) + " cause " + std::to_string(st.ulCause));
        vReport(st.sKind, st.ulCause);
        ASSERT_EQ(pclShown(), pclPopup);
        EXPECT_EQ(pclPopup->pclGetFormWidget()->clGetTitle(), QString(st.pcTitle));
        EXPECT_EQ(pclPopup->pclGetFormWidget()->clGetText(), QString(st.pcText));
        EXPECT_EQ(astrNewSounds(), (AStrings{"4 play"}));
        vKeepPicture(QStringLiteral("disengage_%1").arg(iCase++, 2, 10, QLatin1Char('0')));
        vAdvance(200); // the tone has ended; the popup stays
        ASSERT_EQ(pclShown(), pclPopup);
        vReport(1, st.ulCause);
        EXPECT_EQ(pclShown(), nullptr);
        EXPECT_EQ(astrNewSounds(), AStrings{});
    }

    // Kind 5 has no text: no popup, one console line.
    CConsoleLog clLog;
    vReport(5, 0x03);
    EXPECT_EQ(pclShown(), nullptr);
    EXPECT_EQ(astrNewSounds(), AStrings{});
    EXPECT_EQ(clLog.strText(), "$PVLT,DBG,Row Keeper report kind 5, cause 0x00000003, no popup\n");

    // A second listener is a program error.
    EXPECT_DEATH(CPopupListener::vInitialize(nullptr), "s_pclInstance == nullptr");
}

TEST_F(CConsolePopups, TwoReportsInQuickSuccessionLeaveOnePopupWithTheSecondsTexts)
{
    CPopupMessage* pclPopup = pclListener()->pclGetDisengagePopup();
    vReport(3, 0x01);
    vAdvance(20);
    vReport(4, 0x04);
    ASSERT_EQ(pclShown(), pclPopup);
    EXPECT_TRUE(COverlayManager::pclGetInstance()->clGetQueue().isEmpty());
    EXPECT_EQ(pclPopup->pclGetFormWidget()->clGetTitle(), QString(PC_REFUSED));
    EXPECT_EQ(pclPopup->pclGetFormWidget()->clGetText(), QString("Seat switch open prevented engage attempt."));
    // The second tone starts over the first, which still played.
    EXPECT_EQ(astrNewSounds(), (AStrings{"4 play", "4 stop", "4 play"}));
    vKeepPicture("disengage_second_report");
    // Its time started again with the second report: 2.5 s from there.
    vAdvance(2470);
    EXPECT_EQ(pclShown(), pclPopup);
    vAdvance(40);
    EXPECT_EQ(pclShown(), nullptr);
}

TEST_F(CConsolePopups, GpsQualityChangesNameBothQualitiesWithTheirPicture)
{
    CPopupMessage* pclPopup = pclListener()->pclGetGpsPopup();
    ASSERT_NE(pclPopup, nullptr);
    EXPECT_EQ(pclPopup->fGetShowTime(), 3.0f);
    EXPECT_EQ(pclPopup->fGetShowTimeOthersWaiting(), 1.0f);
    EXPECT_EQ(pclPopup->fGetQueueTime(), 0.0f);
    struct SCase {
        int iQuality;
        const char* pcText;
        const char* pcPicture;
    };
    const char* const PC_RED = ":/images/status_gps_red.svg";
    const char* const PC_YELLOW = ":/images/status_gps_yellow.svg";
    const char* const PC_GREEN = ":/images/status_gps_green.svg";
    // The first change reads from "No GPS".
    const SCase astCases[] = {
        {4, "No GPS to RTK", PC_GREEN},  {7, "RTK to 7", PC_GREEN},      {1, "7 to GPS", PC_YELLOW},
        {0, "GPS to No GPS", PC_RED},    {2, "No GPS to DGPS", PC_GREEN}, {3, "DGPS to PPS", PC_GREEN},
        {5, "PPS to Float RTK", PC_GREEN}, {6, "Float RTK to DR", PC_GREEN}, {-3, "DR to -3", PC_GREEN},
    };
    for (const SCase& st : astCases) {
        SCOPED_TRACE(st.pcText);
        emit clSignaller().GpsQuality(st.iQuality);
        ASSERT_EQ(pclShown(), pclPopup);
        EXPECT_EQ(pclPopup->pclGetFormWidget()->clGetTitle(), QString("GPS quality changed"));
        EXPECT_EQ(pclPopup->pclGetFormWidget()->clGetText(), QString(st.pcText));
        const QPixmap* pclPicture = pclPopup->pclGetFormWidget()->pclGetPixmap(true);
        ASSERT_NE(pclPicture, nullptr);
        EXPECT_EQ(pclPicture->size(), QSize(56, 56));
        EXPECT_EQ(pclPicture->toImage(), ImageCache::clGetPixmap(st.pcPicture, QSize(56, 56)).toImage());
        EXPECT_EQ(astrNewSounds(), (AStrings{"6 play"}));
        vKeepPicture(QStringLiteral("gps_quality_%1").arg(st.iQuality));
        vAdvance(200);
    }
    // Shown 3 s from the last change.
    vAdvance(2750);
    EXPECT_EQ(pclShown(), pclPopup);
    vAdvance(100);
    EXPECT_EQ(pclShown(), nullptr);
}

TEST_F(CConsolePopups, SoundIdsPlayTheirToneFilesAndNoneOrCustomPlayNothing)
{
    EXPECT_TRUE(m_pclSounds->bPlay(ISoundPlayer::None));
    EXPECT_TRUE(m_pclSounds->bPlay(ISoundPlayer::Custom));
    EXPECT_EQ(astSoundRequests(m_uiSoundMark).size(), 0u);
    const std::pair<COrvaneSoundManager::ESounds, const char*> astCases[] = {
        {COrvaneSoundManager::ReleaseClick, "t2200d10x.wav"},   {COrvaneSoundManager::PressClick, "t2200d10x.wav"},
        {COrvaneSoundManager::WarningTone, "t3000d10x.wav"},    {COrvaneSoundManager::ErrorTone, "t3000d10x.wav"},
        {COrvaneSoundManager::InformationTone, "t3000d10x.wav"}, {COrvaneSoundManager::SpareTone, "t3000d10x.wav"},
    };
    for (const auto& st : astCases) {
        EXPECT_TRUE(m_pclSounds->bPlay(st.first));
        const std::vector<SSoundRequest> ast = astSoundRequests(m_uiSoundMark++);
        ASSERT_EQ(ast.size(), 1u);
        EXPECT_EQ(ast[0].iId, st.first);
        EXPECT_EQ(ast[0].strFile, std::string("/usr/local/orvane/share/sounds/") + st.second);
        EXPECT_EQ(ast[0].strWhat, "play");
        EXPECT_EQ(ast[0].llMs, m_clTime.llNowMs());
    }
}

TEST_F(CConsolePopups, ASoundAskedForWhileItPlaysStartsOverAndOtherIdsPlayOnTheirOwn)
{
    ASSERT_EQ(iWaveFileLengthMs(strSoundFolder() + "/t2200d10x.wav"), 100);
    m_pclSounds->bPlay(ISoundPlayer::PressClick);
    vAdvance(20);
    m_pclSounds->bPlay(ISoundPlayer::PressClick);
    EXPECT_EQ(astrNewSounds(), (AStrings{"3 play", "3 stop", "3 play"}));
    // The same file under another id is a sound of its own.
    m_pclSounds->bPlay(ISoundPlayer::ReleaseClick);
    EXPECT_EQ(astrNewSounds(), (AStrings{"2 play"}));
    // Once the 100 ms have passed the click has ended.
    vAdvance(100);
    m_pclSounds->bPlay(ISoundPlayer::PressClick);
    EXPECT_EQ(astrNewSounds(), (AStrings{"3 play"}));
    const std::vector<SSoundRequest> ast = astSoundRequests(m_uiSoundMark - 5);
    ASSERT_EQ(ast.size(), 5u);
    EXPECT_EQ(ast[2].llMs - ast[0].llMs, 20);
}

TEST_F(CConsolePopups, AMissingWaveFileIsASilentSoundAndAnyFileCanPlay)
{
    const std::string strTone = strSoundFolder() + "/t3000d10x.wav";
    ASSERT_TRUE(std::filesystem::remove(strTone));
    EXPECT_TRUE(m_pclSounds->bPlay(ISoundPlayer::WarningTone));
    EXPECT_TRUE(m_pclSounds->bPlay(ISoundPlayer::WarningTone)); // nothing to stop: it has no length
    EXPECT_EQ(astrNewSounds(), (AStrings{"4 play", "4 play"}));

    EXPECT_TRUE(m_pclSounds->bPlaySource(QString::fromStdString(strSoundFolder() + "/t2200d10x.wav")));
    EXPECT_FALSE(m_pclSounds->bPlaySource(QString::fromStdString(strTone)));
    EXPECT_EQ(astrNewSounds(), (AStrings{"1 play", "1 stop", "1 play"}));
}

TEST_F(CConsolePopups, TheKitsClicksSoundThroughTheManager)
{
    EXPECT_EQ(ISoundPlayer::pclGetInstance(), m_pclSounds.get());
    COrvanePushButton clButton(7, QStringLiteral("Go"), &m_clWindow);
    clButton.setGeometry(10, 10, 60, 40);
    clButton.show();
    QTest::mouseClick(&clButton, Qt::LeftButton);
    EXPECT_EQ(astrNewSounds(), (AStrings{"3 play"}));
    // The kit connects only the press click; the release click is played by name.
    ASSERT_TRUE(QMetaObject::invokeMethod(&clButton, "vPlayReleasedSound"));
    EXPECT_EQ(astrNewSounds(), (AStrings{"2 play"}));
    m_pclSounds.reset();
    EXPECT_NE(ISoundPlayer::pclGetInstance(), nullptr); // silent again
    QTest::mouseClick(&clButton, Qt::LeftButton);
    EXPECT_EQ(astrNewSounds(), AStrings{});
}

TEST(WaveFileLength, FromTheFormatAndDataChunks)
{
    CBoardRoot clRoot;
    auto strWave = [](uint32_t uiFmtSize, uint32_t uiRate, uint32_t uiDataSize, size_t uiDataHeld) {
        std::string str = "RIFF";
        auto vPut32 = [&str](uint32_t ui) {
            for (int i = 0; i < 4; ++i)
                str += static_cast<char>((ui >> (8 * i)) & 0xFF);
        };
        vPut32(36 + uiDataSize);
        str += "WAVE";
        str += "LIST";
        vPut32(3); // an odd chunk before the format, with its pad byte
        str += std::string(4, 'x');
        str += "fmt ";
        vPut32(uiFmtSize);
        str += std::string("\x01\x00\x01\x00", 4);
        vPut32(uiRate);
        vPut32(uiRate * 2);
        str += std::string("\x02\x00\x10\x00", 4);
        str += std::string(uiFmtSize > 16 ? uiFmtSize - 16 : 0, '\0');
        str += "data";
        vPut32(uiDataSize);
        str += std::string(uiDataHeld, '\0');
        return str;
    };
    struct SCase {
        const char* pcName;
        std::string strBytes;
        int iMs;
    };
    const SCase astCases[] = {
        {"whole", strWave(16, 8000, 3200, 3200), 200},
        {"longer format chunk", strWave(18, 8000, 1600, 1600), 100},
        {"cut short", strWave(16, 8000, 3200, 800), 50},
        {"format too short", strWave(12, 8000, 3200, 3200), 0},
        {"no byte rate", strWave(16, 0, 3200, 3200), 0},
        {"not a wave", "RIFX" + strWave(16, 8000, 3200, 3200).substr(4), 0},
        {"header only", "RIFF", 0},
        {"empty", "", 0},
    };
    for (const SCase& st : astCases) {
        const std::string strPath = clRoot.strPath("/tone.wav");
        vWriteFile(strPath, st.strBytes);
        EXPECT_EQ(iWaveFileLengthMs(strPath), st.iMs) << st.pcName;
    }
    EXPECT_EQ(iWaveFileLengthMs(clRoot.strPath("/missing.wav")), 0);
}

TEST(SpeakerVolume, ReachesTheMixerAtOnceForRootOrWithoutHomeOnly)
{
    rclProcessBoardRoot();
    CBoardSim clSim;
    ASSERT_TRUE(clSim.bReady());
    ASSERT_EQ(CBoardSim::strCommand("set mixer.range 0 63"), "ok");
    vExpectInChild([] {
        COrvaneConfigData& rclCfg = OrvaneConfigData::clCfg();
        rclCfg.vSetSpeakerVolume(60);
        COrvaneSoundManager clSounds; // the stored volume at once
        EXPECT_EQ(strSimProperty("mixer.volume"), "37 37");
        struct SCase {
            int iLevel;
            const char* pcMixer;
        };
        for (const SCase& st : {SCase{150, "63 63"}, SCase{-5, "0 0"}, SCase{100, "63 63"}}) {
            rclCfg.vSetSpeakerVolume(st.iLevel);
            EXPECT_EQ(strSimProperty("mixer.volume"), st.pcMixer) << st.iLevel;
        }
        // An ordinary user's session keeps its mixer; without HOME the console's own again.
        COrvaneSoundManager::vSetUserIdQuery([] { return static_cast<uid_t>(1000); });
        ::setenv("HOME", "/home/operator", 1);
        rclCfg.vSetSpeakerVolume(50);
        EXPECT_EQ(strSimProperty("mixer.volume"), "63 63");
        ::unsetenv("HOME");
        rclCfg.vSetSpeakerVolume(40);
        EXPECT_EQ(strSimProperty("mixer.volume"), "25 25");
        COrvaneSoundManager::vSetUserIdQuery(nullptr);
    });
    // Only the mixer's own node was asked: the host's mixer stays untouched.
    EXPECT_FALSE(astrBoardRecord("/sim/mixer MIXER_VOLUME").empty());
}
