// Test helper: a translator from a table of source texts, for language
// changes without translation files. With a context given, only texts of
// that context are translated; everything else stays as written.
#pragma once

#include <QString>
#include <QTranslator>

#include <map>
#include <string>
#include <utility>

namespace TestSupport {

class CTableTranslator : public QTranslator {
public:
    explicit CTableTranslator(std::map<std::string, QString> clTable, std::string strContext = "")
        : m_clTable(std::move(clTable)), m_strContext(std::move(strContext))
    {
    }
    bool isEmpty() const override { return false; }
    QString translate(const char* pcContext, const char* pcSource, const char*, int) const override
    {
        const auto it = m_clTable.find(pcSource);
        if ((!m_strContext.empty() && m_strContext != pcContext) || it == m_clTable.end())
            return QString();
        return it->second;
    }

private:
    std::map<std::string, QString> m_clTable;
    std::string m_strContext;
};

} // namespace TestSupport
