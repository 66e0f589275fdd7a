// A marked point of a job: a position with a number, a method, a name and
// optionally the hazard mark (bit 0x80 of the position's flags). Class id
// I_CLASS_POINT; a point whose class id is I_CLASS_POINT_NOTE is a note.
//
// Record line (keyed position string, then the tail):
//   "$PT___" | "$PT__H" hazard | "$PT__U" uncorrected | "$PTN__" note,
//   tail ,<number>,<mrk|str|nte>,"<name>"
// A hazard point that is also uncorrected keeps "$PT__H" and carries ",U"
// after the name, so that both marks come back; readers that stop at the
// name still see the hazard.
#pragma once

#include "core/TStringOps.h"
#include "fielddata/AgPointBase.h"

class CAgPoint : public CAgPointBase {
public:
    unsigned int uiID = 0; // number in its set; 0 = none

    CAgPoint();
    CAgPoint(const CAgPoint& clOther) = default;
    // A copy with another number (the object sets' copying).
    CAgPoint(const CAgPoint& clSource, unsigned int uiNewID);
    CAgPoint& operator=(const CAgPoint& clOther) = default;

    unsigned int uiGetID() const override;
    int iWriteToFile(CAgFile* pclFile) override;
    int iGetFromFile(CAgFile* pclFile) override;
    void vGetInfoText(char* pcText, int iSize, const SDisplaySettings* pstDisplay,
                      const CGeoObjectSet* pclSet) override;
    // Name and number; answers false.
    bool bGetLabelText(char* pcText, int iSize, const SDisplaySettings* pstDisplay) override;
    int iLoad(char* pcLine) override;

    void vSetID(unsigned int uiNewID);

    // Registers the kind with the object sets (done once at start-up; may be repeated).
    static bool bRegisterKind();

protected:
    // Degrees, minutes and seconds of an angle, with its hemisphere letter.
    struct SDms {
        int iDegrees = 0;
        int iMinutes = 0;
        double dSeconds = 0.0;
        char cHemisphere = ' ';
    };
    static SDms stToDms(double dDegrees, char cPositive, char cNegative);
    // Year (1991-2090) and day of a YYDDD date.
    static void vDecodeDate(int iYYDDD, int* piYear, int* piDay);
    // First character of a label, or the fallback when the label is empty.
    static char cLabelLetter(int iTextId, char cFallback);
    // The two coordinate lines of a description: east or longitude first,
    // then north or latitude. The formats are those of the caller.
    void vCoordinateLines(int iCoordinateMode, bool bFixedTexts, CTString* pclFirst, CTString* pclSecond) const;

    // The common start of a point line.
    struct SHead {
        char acKeyword[256] = {}; // the keyed-string reader copies up to the first comma
        CPosition::SLatLonPos stLatLon;
        unsigned int uiNumber = 0;
        EMethod eMethod = I_METHOD_STREAM;
        const char* pcRest = nullptr; // just after the method word
    };
    // Keyed record, position and ",<number>,<method>" of a line. bStrict (the
    // sample line): any answer but a full position refuses the line, and the
    // method must be "mrk" or "str".
    static int iParseHead(const char* pcLine, bool bStrict, SHead* pstHead);
    // A decimal number above 0 that fits 32 bits, the cursor moved past it.
    static bool bTakeNumber(const char** ppcCursor, unsigned int* puiNumber);
    // One line of at most CDefine::I_MAXLENGTH - 1 characters from an open file.
    static bool bReadLine(CAgFile* pclFile, char* pcLine);
    // Writes keyword, position and pcHead + "\"name\"" + pcAfter, cutting the
    // name so that the line fits a record.
    int iPutLine(CAgFile* pclFile, const char* pcKeyword, const CTString& clHead, const char* pcName,
                 const CTString& clAfter) const;
    static const char* pcMethodText(EMethod eWhich);
};
