// The legacy text table: numeric text ids 0-253 with their fixed English texts.
//
// The table itself needs no GUI toolkit, so the small programs link it as it is. The console's
// GUI kit installs a translator (vSetTranslator) through which pcGetString passes every text;
// formats must never come from there (see pcGetSourceText).
#pragma once

#include <string>

namespace ResourceStringTable {

// Row ids by name: IDSF_ rows are printf formats, IDS_ rows plain texts.
enum ERow : int {
#define ORVANE_RESOURCE_ROW(name, text) name,
#include "core/ResourceStringRows.inc"
#undef ORVANE_RESOURCE_ROW
    I_ROWS
};

// Name of a row ("IDS_NONAME_CPOLYGON"), null for an id outside 0..I_ROWS-1.
const char* pcGetName(int iId);

// The fixed English text of a row, null for an id outside the table. Never translated: a caller
// that uses a row as a printf format takes it from here, so a translation cannot change which
// arguments are read.
const char* pcGetSourceText(int iId);

// Heap copy (malloc, zero-terminated; release with free) of the UTF-8 text of the id as the
// installed translator gives it (the source text without one); null for an id outside the
// table and for an empty text.
char* pcGetString(int iId);

// Translation hook: gets the source text and the row's name, returns the UTF-8 translation or
// an empty text for "keep the source text". Null removes the translator.
using FTranslate = std::string (*)(const char* pcSourceText, const char* pcName);
void vSetTranslator(FTranslate pfTranslate);

// Row reached by a text id: ids 0..I_ROWS-1 are rows themselves; the legacy resource numbers
// of the unit formatters (16288-16352, 17088-17091) are paired with their rows by name; -1 for
// every other id.
int iRowOfTextId(int iTextId);

} // namespace ResourceStringTable
