// Pieces of the record lines that the polylines and the applied records share:
// object numbers after a keyword, position lines that end in ",<number>", and
// line writes that remember their first failure.
//
// A position line is the keyed position string of CAgFile (keyword, date and
// time, latitude, longitude, altitude) with the tail ",<number>"; a position
// without a location is written in the time-only form (three empty fields).
#pragma once

#include "core/AgFile.h"

namespace RecordLine {

// Flag bit of a position that marks a hazard; its vertex lines say "H" in
// the sixth keyword character.
constexpr unsigned short I_HAZARD_BIT = 0x80;

// Lines of a vertex or point record that any reader here accepts.
constexpr size_t I_MIN_POSITION_LINE = 21;
constexpr size_t I_MAX_POSITION_LINE = 199;
// Longest line the readers take (the buffers hold one more character).
constexpr unsigned long I_READ_LENGTH = CDefine::I_MAXLENGTH;
// Keyword characters compared to tell kinds apart: five, so that a sixth
// character ("H" hazard, "U" uncorrected) selects the same kind.
constexpr size_t I_KEY_STEM = CDefine::I_KEY_SIZE - 2;
constexpr size_t I_KEY_WHOLE = CDefine::I_KEY_SIZE - 1;
// Where the object number of a start or end record begins: after the
// six-character keyword and its comma.
constexpr size_t I_NUMBER_FIELD = CDefine::I_KEY_SIZE;

// Reads the decimal digits at pcText (no sign, no blanks) into *puiValue and
// answers the first character after them. No digits, or a number beyond
// unsigned int, reads as 0.
const char* pcReadNumber(const char* pcText, unsigned int* puiValue);

// The object number of a start or end record ("$SPLR_,12,..."), 0 when the
// line is too short or holds none there; *ppcAfter (may be null) the
// character after it.
unsigned int uiRecordNumber(const char* pcLine, const char** ppcAfter);

// An end record ("$EPLR_,<number>"): 0 when its number is uiNumber,
// CGeoData::I_RES_OTHER_END for another number or none (nothing after the
// comma), CGeoData::I_RES_FOREIGN_RECORD when the number does not begin with 1-9.
int iCheckEnd(const char* pcLine, unsigned int uiNumber);

// Skips one separator character and reads a decimal number (C locale) into
// *pdValue, moving the cursor past it; false, cursor unchanged, when the text
// ends first or holds no finite number there.
bool bTakeNumber(const char*& pcCursor, double* pdValue);

// Whether the line begins with the first uiCount characters of pcKeyword.
bool bBeginsWith(const char* pcLine, const char* pcKeyword, size_t uiCount);

// Whether the line starts an object whose vertices are "$PL___" lines: a
// polyline, an applied record, an application interval or a hand-gun path.
// Their vertex lines differ only in the number after the position, so a
// reader that meets one of these starts knows that the vertex lines after it
// may be another object's.
bool bStartsVertexOwner(const char* pcLine);

// Result of the line writes of one object. A write that fails is reported
// once on the debug stream and kept as the object's first failure; the next
// line is then begun on a line of its own, so that one lost line does not
// glue the next one to its remains.
struct SWriteState {
    int iFirstFailure = 0; // CAgFile result of the first line that did not reach the file
    bool bLastFailed = false;
};

// Writes one line with its line end.
int iPutLine(CAgFile* pclFile, const char* pcText, SWriteState* pstState);

// Writes a position line with the "Faster" writer: keyword, the position
// (time only when it has no location) and ",<uiNumber>".
int iPutPositionLine(CAgFile* pclFile, const char* pcKeyword, const CPosition& clPosition, unsigned int uiNumber,
                     SWriteState* pstState);

// Parses a position line written by iPutPositionLine: keyword (pcKeyword
// holds CDefine::I_KEY_SIZE), the position in the program-wide frame and the
// number after the tail's comma. 0 for a located position; with bTimeOnly,
// CAgFile::I_RES_TIME_ONLY for the time-only form, the position then holding
// its date and time alone; 1 for anything else (length outside 21..199,
// refused by the parser, a number 0, a latitude/longitude out of range).
int iParsePositionLine(const char* pcLine, bool bTimeOnly, char* pcKeyword, CPosition* pclPosition,
                       unsigned int* puiNumber);

} // namespace RecordLine
