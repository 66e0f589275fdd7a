/*
 * Escapes a copy of the path in two passes, then adds the quotes.
 */
#include "guikit/StyleSheetUrl.h"

namespace GuiHelpers {

QString clQuotedUrl(const QString& clPath)
{
    QString clEscaped = clPath;
    // Backslashes go first; done second, this pass would double those placed before quotes.
    clEscaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    clEscaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + clEscaped + QLatin1Char('"');
}

} // namespace GuiHelpers
