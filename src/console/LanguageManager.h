// CLanguageManager: the console's languages. It lists the translation files
// "orvane_*.qm" beside the program, learns from each the name of its
// language and its word for "Language" (context "CLanguageManager"),
// installs the chosen translation for the whole program, sets the default
// locale to match and stores the choice in the settings Language and
// Country. Without any file the console runs in a built-in "English-US".
//
// A file is named "orvane_<language>-<country>.qm" or "orvane_<language>.qm".
// Every entry of the folder that matches is listed (folders too), but only a
// regular file directly in the folder is loaded, from its own bytes: never
// through a symbolic link, never another name in its place. The stored
// settings only choose among the listed entries.
//
// One manager per process, made by main after the settings are loaded and
// never destroyed. GUI thread only.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QTranslator;

class CLanguageManager : public QObject {
    Q_OBJECT

public:
    // Makes the one manager (not made yet) and selects its language.
    static void vInitialize(QObject* pclParent);
    static CLanguageManager* pclInstance();
    // Tests: the folder the next vInitialize lists in place of the program's.
    static void vSetFolderForTests(const QString& clFolder);

    int iGetLanguageCount() const { return m_clLangNames.count(); }
    // -1 until a file's language is in force.
    int iGetSelectedLanguage() const { return m_iSelectedLang; }
    QString clLanguageName(int index) const;
    QString clLanguageWord(int index) const;
    // Null for the built-in entry.
    QString clLanguageFile(int index) const;
    QString clSelectedName() const;
    QString clSelectedWord() const;
    QString clSelectedFile() const;

    // Builds the lists and selects a language; once, from vInitialize.
    void vLoadLangauges();

signals:
    void LanguageChanged();

public slots:
    // The language of that entry into force; see the source for the rules.
    void SelectLanguage(int languageIndex);

private:
    explicit CLanguageManager(QObject* pclParent);

    // A translator holding the bytes of one file of the folder; null when
    // the entry is no regular file or not a translation.
    QTranslator* pclLoadTranslation(const QString& clFileName, QObject* pclParent) const;
    // The settings and the default locale from the selected file's name.
    void vApplyLocaleOf(const QString& clFileName);

    QString m_clFolder;
    QStringList m_clLangNames;
    QStringList m_clLangWords;
    QStringList m_clLangFiles;
    int m_iSelectedLang = -1;
    QTranslator* m_pclTranslator = nullptr; // child; installed while set
};
