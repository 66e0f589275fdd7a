// A file path inside a style sheet's url(): quoted, so that a blank or a ")"
// in the path (a board root or data directory named so) cannot end the url
// early and spoil the whole sheet.
#pragma once

#include <QString>

namespace GuiHelpers {

// The path as a double-quoted style-sheet string, with "\" and '"' escaped.
QString clQuotedUrl(const QString& clPath);

} // namespace GuiHelpers
