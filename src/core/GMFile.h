// A keyed file of one file type, with its three header lines:
//   $FH___,"<title>"   $FV___,<version>   $MDAT_,<MMDDYYYY, local date of creation>
// then records, a saved set between $SDATA and $EDATA, and metadata records.
#pragma once

#include "core/AgFile.h"
#include "core/Keyword.h"

class CGMFile : public CAgFile {
public:
    // Oldest version of the format that is read.
    static constexpr double D_MIN_VERSION = 1.25;

    CGMFile();
    // iType 0: the type of the name's extension (which must have one).
    CGMFile(const char* pcFileName, int iType);
    ~CGMFile() override;

    void vSetFileName(const char* pcFileName, int iType);

    // Write on an empty file writes the header; otherwise the header is
    // checked (115 for another type's title, a version below 1.25 or no date
    // line) and Write then appends. Writers open with Write, readers with Read.
    int iOpen(EAccess eAccess) override;
    int iClose() override;
    int iPutString(const char* pcText, bool bNewLine) override;

    int iPutStartData();
    int iPutEndData();
    // Overwrites the keyword of the record at the cursor with "$DELET".
    int iPutDeleteMark();
    // Extents in degrees: bottom and top latitude, left and right longitude.
    int iPutExtents(double dBottom, double dLeft, double dTop, double dRight);
    // Marks the record of pcKeyword deleted and appends pcKeyword,"pcValue".
    // The file must be open with Write. 110 for a value that does not fit a
    // record or holds a double quote; nothing is changed then.
    virtual int iSetMetaData(const char* pcKeyword, const char* pcValue);
    // The quoted value of a record anywhere in the file (pcText holds
    // CDefine::I_MAXLENGTH + 1); the cursor is left where it was.
    int iGetHeaderString(const char* pcKeyword, char* pcText);

    int iGetFileType() const;
    float fGetFileVersion() const;
    void vSetFlushInterval(int iBytes);
    // Counted by the object-set loader each time a set read stops on an object's error.
    void vAddReadFailure();
    int iGetReadFailures() const;

    // When either is 0: the program-wide UTM zone and hemisphere after the
    // first position in the file has been converted (choosing the frame when
    // none is chosen). 0 found, 1 no position or the file cannot be read.
    int iGetUTMZone(int* piZone, int* piHemisphere);

private:
    void vSetType(int iType);
    int iWriteHeader();
    int iCheckHeader();
    // An appended record must start on a line of its own, also after a power cut mid-line.
    int iEndLastLine();
    bool bFindFirstPosition(CPosition::SLatLonPos* pstLLPos);

    bool m_bDataBlock = false; // set by iPutStartData
    int m_iReadFailures = 0;
    char m_acTitle[CDefine::I_MAXLENGTH] = {};
    float m_fVersion = 0.0f;     // written into new files
    float m_fFileVersion = 0.0f; // read from an opened file
    int m_iFileType = 0;
    int m_iFlushInterval = -1;   // bytes between forced flushes; -1 never
    unsigned long m_ulFlushedSize = 0;
};
