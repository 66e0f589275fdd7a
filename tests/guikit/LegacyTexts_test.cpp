// The legacy text table through Qt's translation: language files built by
// lrelease from the small .ts files beside this test, the translator hook of
// the kit, and lupdate over the generated list of all rows.
#include "guikit/LegacyTexts.h"

#include "core/ResourceStringTable.h"
#include "core/TStringOps.h"
#include "core/Txt.h"

#include "KitTestApp.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>

#include <string>

namespace RST = ResourceStringTable;

namespace {

// Takes a text through CTxt, the way the program does, and copies it into a std::string because
// the pointer belongs to clText, which ends with this function. The tests change which Qt
// translators are installed and call this again, so each call has to look the text up afresh. A
// text is found by context, source text and comment, and where no translation applies the source
// text comes back.
std::string strText(int iId)
{
    CTxt clText;
    clText.vSetText(iId);
    return clText.pcGetText();
}

class CLegacyTexts : public testing::Test {
protected:
    // Runs before each test, since one of them removes the hook and the next would otherwise see
    // untranslated texts.
    void SetUp() override { ASSERT_TRUE(LegacyTexts::bInstallTranslator()); }
    void TearDown() override
    {
        // Qt holds pointers to both translators, so they are taken out before the members are
        // destroyed. Removing one that was not installed does nothing.
        for (QTranslator* pcl : {&m_clGerman, &m_clFrench})
            QCoreApplication::removeTranslator(pcl);
    }
    // Loads legacy_test_de.qm or legacy_test_fr.qm into the given translator and installs it. The
    // translator must stay alive while it is installed, which is why both are members of the
    // fixture.
    void vLoad(QTranslator& rclTranslator, const char* pcLanguage)
    {
#ifdef ORVANE_LEGACY_QM_DIR
        const QString clFile = QStringLiteral(ORVANE_LEGACY_QM_DIR "/legacy_test_%1.qm").arg(pcLanguage);
        ASSERT_TRUE(rclTranslator.load(clFile)) << clFile.toStdString();
        ASSERT_TRUE(QCoreApplication::installTranslator(&rclTranslator));
#else
        (void)rclTranslator;
        (void)pcLanguage;
        GTEST_SKIP() << "built without Qt's Linguist tools";
#endif
    }

    QTranslator m_clGerman;
    QTranslator m_clFrench;
};

TEST_F(CLegacyTexts, WithoutATranslationEveryIdGivesItsSourceText)
{
    for (int i = 0; i < RST::I_ROWS; ++i)
        EXPECT_EQ(strText(i), RST::pcGetSourceText(i)) << i;
    // The first id past the table gives an empty text instead of reading beyond the last row.
    EXPECT_EQ(strText(RST::I_ROWS), "");
}

TEST_F(CLegacyTexts, TranslatedByContextSourceAndComment)
{
    vLoad(m_clGerman, "de");
    EXPECT_EQ(strText(15), "Februar");
    // Rows that share a source text are told apart by their comments.
    EXPECT_EQ(strText(RST::IDS_NONAME_CPOLYGON), "(Kein Name)");
    EXPECT_EQ(strText(RST::IDS_NONAME_CAGPOINT), "(ohne Namen)");
    EXPECT_EQ(strText(RST::IDSF_APRIL_CUNITSCALCULATOR), "April");  // missing entry
    EXPECT_EQ(strText(RST::IDSF_MARCH_CUNITSCALCULATOR), "March");  // empty translation
    EXPECT_EQ(strText(254), "");
}

// A language file may translate a format for display, but clFormatText keeps to the source format
// from the table. With the translated "%s %s %n" the double 12.5 would be taken for a pointer.
TEST_F(CLegacyTexts, ATranslatedFormatNeverReachesFormatting)
{
    vLoad(m_clGerman, "de");
    ASSERT_EQ(strText(RST::IDSF_EAST_CAGPOINT), "%s %s %n"); // what a hostile file says
    EXPECT_EQ(CTStringOps::clFormatText(RST::IDSF_EAST_CAGPOINT, 12.5), "East: 12.50");
}

TEST_F(CLegacyTexts, ALanguageChangeAppliesToTheNextCall)
{
    vLoad(m_clGerman, "de");
    EXPECT_EQ(strText(15), "Februar");
    // The German translator is removed before the French one is installed, so the text read next
    // cannot come from a leftover German entry.
    QCoreApplication::removeTranslator(&m_clGerman);
    vLoad(m_clFrench, "fr");
    EXPECT_EQ(strText(15), "F\xc3\xa9vrier"); // UTF-8
    QCoreApplication::removeTranslator(&m_clFrench);
    EXPECT_EQ(strText(15), "Febuary");
    LegacyTexts::vRemoveTranslator();
    // The German file is installed in Qt again, yet the source text comes back: without the kit's
    // hook the table does not ask Qt at all.
    vLoad(m_clGerman, "de");
    EXPECT_EQ(strText(15), "Febuary"); // no hook, no translation
}

// Runs lupdate over the generated list and compares the resulting .ts file with the table in both
// ways: the number of messages has to equal the number of rows, and each row's source and comment
// have to occur.
TEST(LegacyTextList, LupdateFindsEveryRowWithItsComment)
{
#if defined(ORVANE_LUPDATE) && defined(ORVANE_LEGACY_TEXT_LIST)
    QTemporaryDir clDir;
    ASSERT_TRUE(clDir.isValid());
    const QString clTs = clDir.filePath(QStringLiteral("all.ts"));
    QProcess clLupdate;
    clLupdate.start(QStringLiteral(ORVANE_LUPDATE),
                    {QStringLiteral("-silent"), QStringLiteral(ORVANE_LEGACY_TEXT_LIST), QStringLiteral("-ts"), clTs});
    ASSERT_TRUE(clLupdate.waitForFinished(60000));
    ASSERT_EQ(clLupdate.exitCode(), 0) << clLupdate.readAllStandardError().toStdString();

    QFile clFile(clTs);
    ASSERT_TRUE(clFile.open(QIODevice::ReadOnly));
    QXmlStreamReader clXml(&clFile);
    QSet<QString> aclEntries; // "source\x1fcomment" in context QObject
    QString clContext, clSource, clComment;
    int iMessages = 0;
    while (!clXml.atEnd()) {
        clXml.readNext();
        // Text, white space and comments between the elements carry nothing needed here.
        if (!clXml.isStartElement() && !clXml.isEndElement())
            continue;
        const QStringRef clName = clXml.name();
        if (clXml.isEndElement()) {
            // A message is counted at its end tag, when its source and comment have been read. The
            // end tags of those two do not arrive here, because readElementText() consumes them.
            if (clName == QLatin1String("message") && clContext == QLatin1String("QObject")) {
                ++iMessages;
                // The control character 0x1f keeps the two parts apart, so that "ab" with "c" and
                // "a" with "bc" remain different entries.
                aclEntries.insert(clSource + QChar(0x1f) + clComment);
            }
            continue;
        }
        if (clName == QLatin1String("name"))
            clContext = clXml.readElementText();
        else if (clName == QLatin1String("source"))
            clSource = clXml.readElementText();
        else if (clName == QLatin1String("comment"))
            clComment = clXml.readElementText();
        else if (clName == QLatin1String("message"))
            clSource.clear(), clComment.clear();
    }
    // atEnd() is also true after a parse error, so a broken file would otherwise look like a short
    // one.
    ASSERT_FALSE(clXml.hasError()) << clXml.errorString().toStdString();
    EXPECT_EQ(iMessages, RST::I_ROWS);
    for (int i = 0; i < RST::I_ROWS; ++i) {
        // Builds the key in the same form as above. The comment in the list is the common prefix
        // followed by the row's name, which makes rows with equal source texts distinct.
        const QString clKey = QString::fromUtf8(RST::pcGetSourceText(i)) + QChar(0x1f) +
                              QString::fromLatin1(LegacyTexts::pcCommentPrefix()) + QString::fromLatin1(RST::pcGetName(i));
        EXPECT_TRUE(aclEntries.contains(clKey)) << i << " " << RST::pcGetName(i);
    }
#else
    GTEST_SKIP() << "built without Qt's Linguist tools";
#endif
}

} // namespace
