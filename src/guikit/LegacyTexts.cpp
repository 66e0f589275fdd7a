/*
 * Hands the core library's string table a function that looks texts up in Qt's loaded translators.
 * The table calls back through that pointer until it is replaced by null.
 */
#include "guikit/LegacyTexts.h"

#include "core/ResourceStringTable.h"

#include <QCoreApplication>
#include <QString>

#include <string>

namespace LegacyTexts {

namespace {

// The UTF-8 translation, or the empty text that keeps the source text.
std::string strTranslate(const char* pcSourceText, const char* pcName)
{
    const std::string strComment = std::string(pcCommentPrefix()) + pcName;
    // Without a matching entry Qt returns the source text itself.
    const QString clText = QCoreApplication::translate("QObject", pcSourceText, strComment.c_str());
    return clText.toUtf8().toStdString();
}

} // namespace

const char* pcCommentPrefix()
{
    return "Auto-imported from RC id=";
}

bool bInstallTranslator()
{
    ResourceStringTable::vSetTranslator(&strTranslate);
    return true;
}

void vRemoveTranslator()
{
    ResourceStringTable::vSetTranslator(nullptr);
}

namespace {

// Exists for its initialiser, which installs the translator during static initialisation.
[[maybe_unused]] const bool s_bTranslatorInstalled = bInstallTranslator();

} // namespace

} // namespace LegacyTexts
