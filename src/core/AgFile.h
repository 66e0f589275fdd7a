// Keyed record lines: searches by keyword and the position strings that carry
// a date, a time of day and a latitude/longitude.
//
// A record is one CR LF line of at most CDefine::I_MAXLENGTH - 1 characters
// that starts with a six-character keyword ("$" and five letters, digits or
// underscores); its fields follow, each introduced by a comma.
#pragma once

#include "core/BasicFile.h"
#include "core/Position.h"

class CAgFile : public CBasicFile {
public:
    // Where a search leaves the cursor.
    enum EAction {
        Stay = 0,           // where the search stopped
        ReturnToOrigin = 1, // where the search began
        GoToStart = 2,      // the start of the file
        Wrap = 3,           // not found: search once more from the start
        GoToLine = 4,       // found: the start of the found line
    };

    CAgFile();
    explicit CAgFile(const char* pcFileName);
    ~CAgFile() override;

    // Reads lines until one starts with pcKeyword (0, the line in pcBuffer) or
    // with pcStop (105); other read results end the search with that result
    // (106 at the end, 107 for an over-long line). bNextOnly examines only the
    // next line: 105 unless it starts with pcKeyword. A keyword matches every
    // line that begins with its characters, so "$P" matches "$PL___".
    int iGetKeyedString(const char* pcKeyword, char* pcBuffer, unsigned long ulMaxChars, bool bNextOnly,
                        const char* pcStop);
    // Searches forward and places the cursor by the actions. 0 found; 106 not
    // found; 108 not found even after wrapping; other read results unchanged.
    virtual int iGetNextRecord(const char* pcKeyword, char* pcBuffer, unsigned long ulMaxChars, EAction eFound,
                               EAction eNotFound);
    // The keyword (6 characters; pcKeyword holds at least CDefine::I_KEY_SIZE)
    // of the line at the cursor, which stays in place.
    virtual int iPeekKeyword(char* pcKeyword);
    // 0 while a data block is open: the file holds a line starting with
    // pcStart and no line starting with pcEnd begins in its last
    // strlen(pcEnd) + 5 bytes. 1 otherwise (also for a file of 19 bytes or less).
    virtual int iCheckComplete(const char* pcStart, const char* pcEnd);

    // Writes uiLength characters of pcText (no line end among them) and a line
    // end, as iPutString(pcText, true) does; a writer that holds lines takes
    // them without measuring them again.
    virtual int iPutLine(const char* pcText, size_t uiLength);

    // Writes keyword, date-time, latitude, longitude, altitude and the tail as
    // one line (three empty fields for a position that holds a time only).
    // 110 when the line would exceed the record length.
    int iPutKeyedPosString(const char* pcKeyword, const CPosition::SLatLonPos* pstLLPos, const char* pcTail);
    // The same line built digit by digit (latitude and longitude rounded to
    // seven decimals, time and altitude truncated to two after adding 0.005).
    int iPutKeyedPosStringFaster(const char* pcKeyword, const CPosition::SLatLonPos* pstLLPos, const char* pcTail);

    // Parses a position record. pcKeyword (at least CDefine::I_KEY_SIZE
    // characters, may be null) gets the keyword; *ppcRest (may be null) points
    // into pcLine after the altitude, or at the comma that closes the empty
    // latitude field of a time-only record. 0, 112 (time only) or 111 (not a
    // position record, also for a date, time or coordinate out of range).
    static int iGetKeyedPosString(const char* pcLine, char* pcKeyword, CPosition::SLatLonPos* pstLLPos,
                                  const char** ppcRest);
    // Digit-by-digit parser of what the writers produce; needs at least 40 characters.
    static int iGetKeyedPosStringFaster(const char* pcLine, char* pcKeyword, CPosition::SLatLonPos* pstLLPos,
                                        const char** ppcRest);
    // Copies the next double-quoted field after *ppcCursor (at most
    // CDefine::I_MAXLENGTH characters, pcText holds one more) and moves the
    // cursor past its closing quote. Answers the number of characters copied;
    // never reads past the end of the text.
    static int iGetQuotedString(char* pcText, const char** ppcCursor);
    static int iGetQuotedString(char* pcText, char** ppcCursor);
    // The position part alone, from its first comma on (pcText holds CDefine::I_MAXLENGTH + 1).
    static void vCreatePosString(const CPosition::SLatLonPos* pstLLPos, char* pcText);
};
