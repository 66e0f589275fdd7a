// Qt's translation for the legacy text table of the core library: every text
// that CTxt and the text loaders fetch by id passes through the loaded
// translators, in context "QObject" with the comment "Auto-imported from RC
// id=" and the row's name, so the language files translate the legacy texts
// like every other operator text. Formats never come from here: the table
// formats from its source texts.
#pragma once

namespace LegacyTexts {

// Start-up step of the console (after the application object exists; it
// also runs when this file is linked). Returns true.
bool bInstallTranslator();
void vRemoveTranslator();
// "Auto-imported from RC id=" + the row's name, the comment translation
// files key the texts on.
const char* pcCommentPrefix();

} // namespace LegacyTexts
