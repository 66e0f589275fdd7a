/*
 * Finds the translation files in one folder, reads the language name and word out of each loadable
 * one, and puts one of them into force. At start every entry is loaded briefly for its two texts
 * and deleted again; the selected file is then loaded a second time and stays installed. The three
 * lists run in parallel, so one index addresses name, word and file alike. A selection also feeds
 * back: the file's name is split into language and country codes, which go to the settings and
 * pick the file on the next start.
 */
#include "console/LanguageManager.h"

#include "core/FileStuff.h"
#include "devices/DebugOutput.h"
#include "model/OrvaneConfigData.h"
#include "model/SettingTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTranslator>

#include <cassert>
#include <cerrno>
#include <cstring>
#include <ostream>
#include <string>

namespace {

// Must equal the class name, because QT_TR_NOOP inside the class records its texts under that
// context; with another string the lookups in vLoadLangauges would find nothing.
const char* const PC_CONTEXT = "CLanguageManager";
const char* const PC_BUILT_IN_NAME = "English-US";
const char* const PC_BUILT_IN_WORD = "Language";
const char* const PC_BUILT_IN_LOCALE = "en-US";
const char* const PC_FALLBACK_FILE = "orvane_en-US.qm";
// Far beyond any translation of the console's texts.
constexpr size_t I_MAX_TRANSLATION_BYTES = 16 * 1024 * 1024;

// Read only by the constructor, so a change after vInitialize does not reach the manager already
// made.
QString s_clFolderForTests;
CLanguageManager* s_pclInstance = nullptr;

// A translator that reads one file's bytes in place, so it keeps them.
class CTranslationFile : public QTranslator {
public:
    // QTranslator::load on a memory block keeps pointing into it without copying, so the bytes
    // have to live exactly as long as the translator. Deleting one that was never installed is
    // fine: removeTranslator then just returns false.
    CTranslationFile(const QByteArray& clBytes, QObject* pclParent) : QTranslator(pclParent), m_clBytes(clBytes) {}
    // Uninstalled while the bytes are still there.
    ~CTranslationFile() override { QCoreApplication::removeTranslator(this); }

    bool bLoad(const QString& clFolder)
    {
        return load(reinterpret_cast<const uchar*>(m_clBytes.constData()), m_clBytes.size(), clFolder);
    }

private:
    QByteArray m_clBytes;
};

// A .qm file names further files to load after it in its dependencies
// block; the console loads exactly the file it listed, so it takes only
// files without one. The blocks follow a 16-byte magic: a tag byte and a
// 32-bit big-endian length each.
bool bHasDependencies(const QByteArray& clBytes)
{
    constexpr int I_MAGIC = 16;
    constexpr unsigned char UC_DEPENDENCIES = 0x96;
    const unsigned char* puc = reinterpret_cast<const unsigned char*>(clBytes.constData());
    const qint64 llSize = clBytes.size();
    qint64 ll = I_MAGIC;
    // Runs only while a whole 5-byte block header is left, so an empty or short file ends at once
    // with false. A length that points past the end also stops the walk, and the later load
    // decides about such a file.
    while (ll + 5 <= llSize) {
        const unsigned char ucTag = puc[ll];
        // Each byte is widened to 32 bits before its shift, since a plain int could not hold a top
        // byte of 0x80 or more shifted by 24.
        const quint32 uiLength = (quint32(puc[ll + 1]) << 24) | (quint32(puc[ll + 2]) << 16) |
                                 (quint32(puc[ll + 3]) << 8) | quint32(puc[ll + 4]);
        if (ucTag == UC_DEPENDENCIES && uiLength > 0)
            return true;
        // Steps over header and content: a block at 16 with length 3 puts the next header at 24.
        // The 64-bit sum cannot wrap even for a length near 4 GiB.
        ll += 5 + qint64(uiLength);
    }
    return false;
}

// A code the settings' table has no entry for is stored as the table's
// first entry; the console says which code was lost.
void vStoreCode(CSettingTexts::ETable eTable, const QString& clCode)
{
    const CTString clText = clCode.toLatin1().toStdString();
    // The test is a round trip: text to id and back to text. Only a code the table knows returns
    // unchanged, so a difference means the setting will not hold what the file name said.
    if (CSettingTexts::clTextOf(eTable, CSettingTexts::iIdOf(eTable, clText)) != clText)
        DebugOutput::clConsoleStream() << "$PVLT,DBG,Language code " << clText << " not in the settings' "
                                       << (eTable == CSettingTexts::TEXTS_LANGUAGE ? "language" : "country")
                                       << " table: stored as " << CSettingTexts::pcGetText(eTable, 1) << std::endl;
    COrvaneConfigData& rclCfg = OrvaneConfigData::clCfg();
    if (eTable == CSettingTexts::TEXTS_LANGUAGE)
        rclCfg.vSetLanguage(clText);
    else
        rclCfg.vSetCountry(clText);
}

} // namespace

CLanguageManager::CLanguageManager(QObject* pclParent) : QObject(pclParent)
{
    // Without a test folder this needs the QCoreApplication to exist already, as
    // applicationDirPath depends on it.
    m_clFolder = !s_clFolderForTests.isEmpty() ? s_clFolderForTests
                                               : QDir(QCoreApplication::applicationDirPath()).absolutePath();
}

// The pointer is set before the load so that pclInstance works for code that the first selection
// triggers. That selection's LanguageChanged goes out before the caller can have connected to it,
// so callers read the state afterwards instead.
void CLanguageManager::vInitialize(QObject* pclParent)
{
    assert(s_pclInstance == nullptr);
    s_pclInstance = new CLanguageManager(pclParent);
    s_pclInstance->vLoadLangauges();
}

CLanguageManager* CLanguageManager::pclInstance()
{
    assert(s_pclInstance != nullptr);
    return s_pclInstance;
}

void CLanguageManager::vSetFolderForTests(const QString& clFolder)
{
    s_clFolderForTests = clFolder;
}

QString CLanguageManager::clLanguageName(int index) const
{
    assert(index>=0);
    assert(index<m_clLangNames.count());
    return m_clLangNames[index];
}

// Checking against the count of names is enough here and in clLanguageFile, because vLoadLangauges
// appends to the three lists together.
QString CLanguageManager::clLanguageWord(int index) const
{
    assert(index>=0);
    assert(index<m_clLangNames.count());
    return m_clLangWords[index];
}

QString CLanguageManager::clLanguageFile(int index) const
{
    assert(index>=0);
    assert(index<m_clLangNames.count());
    return m_clLangFiles[index];
}

// Needs a file's language in force: the index is -1 before that, and the built-in entry leaves it
// at -1 too. The same holds for the two getters below.
QString CLanguageManager::clSelectedName() const
{
    assert(m_iSelectedLang>=0);
    return m_clLangNames[m_iSelectedLang];
}

QString CLanguageManager::clSelectedWord() const
{
    assert(m_iSelectedLang>=0);
    return m_clLangWords[m_iSelectedLang];
}

QString CLanguageManager::clSelectedFile() const
{
    assert(m_iSelectedLang>=0);
    return m_clLangFiles[m_iSelectedLang];
}

void CLanguageManager::vLoadLangauges()
{
    //: This is the name of the current language in the current translation. - i.e. spanish translation would be Espanol.
    static const char* const pcEnglish = QT_TR_NOOP("English");
    static const char* const pcLanguage = QT_TR_NOOP("Language");

    // The filter takes in folders, hidden and system entries as well; those that are no regular
    // file fail later in pclLoadTranslation and stay listed with null texts. Sorting by name
    // without regard to case fixes the order of the indexes.
    const QStringList clEntries = QDir(m_clFolder).entryList(
        {QStringLiteral("orvane_*.qm")}, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
        QDir::Name | QDir::IgnoreCase);
    m_clLangNames.clear();
    m_clLangWords.clear();
    m_clLangFiles.clear();
    if (clEntries.isEmpty()) {
        m_clLangNames.append(QString::fromLatin1(PC_BUILT_IN_NAME));
        m_clLangWords.append(QString::fromLatin1(PC_BUILT_IN_WORD));
        m_clLangFiles.append(QString());
        SelectLanguage(0);
        return;
    }

    const COrvaneConfigData& rclCfg = OrvaneConfigData::clCfg();
    const QString clLanguage = QString::fromLatin1(rclCfg.clGetLanguage().c_str());
    const QString clCountry = QString::fromLatin1(rclCfg.clGetCountry().c_str());
    // Language "en" with country "US" gives "orvane_en-US.qm"; language "de" without a country
    // gives "orvane_de.qm". The comparison below is case-sensitive.
    const QString clPreferred = clCountry.isEmpty() ? QStringLiteral("orvane_%1.qm").arg(clLanguage)
                                                    : QStringLiteral("orvane_%1-%2.qm").arg(clLanguage, clCountry);
    int iPreferred = -1, iFallback = -1;
    for (const QString& clFileName : clEntries) {
        assert(!clFileName.isNull());
        QTranslator* pclTranslator = pclLoadTranslation(clFileName, nullptr);
        // An entry that does not load still gets a null name and word, otherwise the lists would
        // drift apart and later indexes would name the wrong file.
        m_clLangNames.append(pclTranslator ? pclTranslator->translate(PC_CONTEXT, pcEnglish) : QString());
        m_clLangWords.append(pclTranslator ? pclTranslator->translate(PC_CONTEXT, pcLanguage) : QString());
        m_clLangFiles.append(clFileName);
        delete pclTranslator;
        if (iPreferred < 0 && clFileName == clPreferred)
            iPreferred = m_clLangFiles.count() - 1;
        if (iFallback < 0 && clFileName == QLatin1String(PC_FALLBACK_FILE))
            iFallback = m_clLangFiles.count() - 1;
    }
    // The stored choice comes first, then US English, then the first entry in sort order.
    SelectLanguage(iPreferred >= 0 ? iPreferred : iFallback >= 0 ? iFallback : 0);
}

// Selecting the language already in force does nothing and emits nothing. A file that does not
// load leaves translator, settings and locale as they were, also without a signal.
void CLanguageManager::SelectLanguage(int languageIndex)
{
    if (languageIndex == m_iSelectedLang)
        return;
    assert(languageIndex>=0);
    assert(languageIndex<m_clLangNames.count());
    const QString clFileName = m_clLangFiles[languageIndex];
    if (clFileName.isNull()) {
        delete m_pclTranslator; // uninstalls it
        m_pclTranslator = nullptr;
        QLocale::setDefault(QLocale(QString::fromLatin1(PC_BUILT_IN_LOCALE)));
        emit LanguageChanged();
        return;
    }
    // The new translator is loaded before the old one is deleted, so a failure here cannot leave
    // the console without its texts.
    QTranslator* pclTranslator = pclLoadTranslation(clFileName, this);
    if (pclTranslator == nullptr)
        return;
    delete m_pclTranslator;
    QCoreApplication::installTranslator(pclTranslator);
    m_pclTranslator = pclTranslator;
    m_iSelectedLang = languageIndex;
    // Settings and locale are changed before the signal, so its receivers already find them
    // matching the new language.
    vApplyLocaleOf(clFileName);
    emit LanguageChanged();
}

// The caller decides the lifetime: the scan passes no parent and deletes the result itself, while
// the selection passes the manager. Each failure is reported on the console stream and gives null.
QTranslator* CLanguageManager::pclLoadTranslation(const QString& clFileName, QObject* pclParent) const
{
    const QString clPath = m_clFolder + QLatin1Char('/') + clFileName;
    std::string strBytes;
    if (!FileStuff::bReadRegularFile(QFile::encodeName(clPath).toStdString(), I_MAX_TRANSLATION_BYTES, false,
                                     strBytes)) {
        DebugOutput::clConsoleStream() << "$PVLT,DBG,Translation " << clFileName.toStdString()
                                       << " not loaded: " << std::strerror(errno) << std::endl;
        return nullptr;
    }
    const QByteArray clBytes(strBytes.data(), static_cast<int>(strBytes.size()));
    if (bHasDependencies(clBytes)) {
        DebugOutput::clConsoleStream() << "$PVLT,DBG,Translation " << clFileName.toStdString()
                                       << " not loaded: it names further files" << std::endl;
        return nullptr;
    }
    CTranslationFile* pcl = new CTranslationFile(clBytes, pclParent);
    if (!pcl->bLoad(m_clFolder)) {
        DebugOutput::clConsoleStream() << "$PVLT,DBG,Translation " << clFileName.toStdString()
                                       << " not loaded: not a translation file" << std::endl;
        delete pcl;
        return nullptr;
    }
    return pcl;
}

// For "orvane_en-US.qm" the code is "en-US.qm": the dash gives language "en" and the rest "US.qm",
// cut at the dot to "US", so the locale becomes "en_US". "orvane_de.qm" has no dash and gives "de"
// with an empty country, which replaces a country stored earlier.
void CLanguageManager::vApplyLocaleOf(const QString& clFileName)
{
    const int iUnderscore = clFileName.indexOf(QLatin1Char('_'));
    if (iUnderscore < 0)
        return;
    const QString clCode = clFileName.mid(iUnderscore + 1).section(QLatin1Char('_'), 0, 0);
    if (clFileName.contains(QLatin1Char('-'))) {
        const int iDash = clCode.indexOf(QLatin1Char('-'));
        const QString clLanguage = clCode.left(iDash);
        QString clCountry = iDash < 0 ? QString() : clCode.mid(iDash + 1);
        for (int i = 0; i < clCountry.size(); ++i)
            if (clCountry[i] == QLatin1Char('-') || clCountry[i] == QLatin1Char('.')) {
                clCountry.truncate(i);
                break;
            }
        vStoreCode(CSettingTexts::TEXTS_LANGUAGE, clLanguage);
        vStoreCode(CSettingTexts::TEXTS_COUNTRY, clCountry);
        QLocale::setDefault(QLocale(clLanguage + QLatin1Char('_') + clCountry));
        return;
    }
    const QString clLanguage = clFileName.mid(iUnderscore + 1).section(QLatin1Char('.'), 0, 0);
    vStoreCode(CSettingTexts::TEXTS_LANGUAGE, clLanguage);
    vStoreCode(CSettingTexts::TEXTS_COUNTRY, QString());
    QLocale::setDefault(QLocale(clLanguage));
}
