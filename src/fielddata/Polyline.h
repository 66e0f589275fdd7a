// An open chain of positions with a name: a line marked or driven in the
// field. Class id I_CLASS_POLYLINE; the base of the application interval and
// the hand-gun path, which bring their own start and end records.
//
// Records, inside a file's data block:
//   $SPL__,<number>,<str|mrk>,"<name>"        start ("$SPL_U" when uncorrected)
//   $PL___,<position>,<number>                 one per vertex ("$PL__H" hazard)
//   $EPL__,<number>                            end, only when closed
// A vertex without a location is written in the time-only form and reads
// back as a position with its date and time alone.
//
// Reading recovers what a power cut or a damaged line leaves: a polyline
// without its end record stays partial, a vertex line that cannot be read is
// skipped, a damaged end record ends the polyline, and a start record with
// no vertex is refused so that the set drops it and reads on. A polyline cut
// before its end ended where the file shows the next object beginning (the
// start of any kind that shares the vertex lines): the vertex lines after
// that start are not its own, even when they carry its number.
#pragma once

#include "core/TStringOps.h"
#include "fielddata/GeoDataSet.h"
#include "fielddata/RecordLine.h"

class CPolyline : public CGeoDataSet {
public:
    struct SPolylineVertex {
        char acKeyword[CDefine::I_KEY_SIZE] = {};
        CPosition clPosition;
        unsigned int uiPolyline = 0; // number of the polyline the line belongs to
    };

    static constexpr char END_POLYLINE[] = "$EPL__";
    static constexpr char VERTEX[] = "$PL___";
    static constexpr char VERTEX_HAZARD[] = "$PL__H";
    // Longest name kept (the buffer of a name holds one more).
    static constexpr int I_MAX_NAME = 127;

    const char* pcStartKeyword; // program text, not owned
    const char* pcEndKeyword;
    char* pcAttribute = nullptr; // owned name, null for none

    CPolyline();
    // Every position of the source, closed, number 0 (or uiNewID), the
    // source's name, keywords and length.
    explicit CPolyline(const CPolyline* pclSource);
    CPolyline(const CPolyline* pclSource, unsigned int uiNewID);
    CPolyline(const CPolyline& clOther);
    CPolyline& operator=(const CPolyline&) = delete;
    ~CPolyline() override;

    // 5000 with fewer than two positions (nothing written); the file result
    // of the first line that was not written; else 0.
    int iWriteToFile(CAgFile* pclTargetFile) override;
    int iGetFromFile(CAgFile* pclSourceFile) override;
    void vGetInfoText(char* pcText, int iSize, const SDisplaySettings* pstDisplay,
                      const CGeoObjectSet* pclSet) override;
    // Name, a line feed and the length; answers false.
    bool bGetLabelText(char* pcText, int iSize, const SDisplaySettings* pstDisplay) override;
    void vGetAttribute(char* pcText, int iSize) const override;
    // An empty text removes the name; a text must be shorter than 128 characters.
    void vSetAttribute(const char* pcText) override;
    void vWriteStart(CAgFile* pclTarget) override;
    void vWriteElement(CAgFile* pclDataFile, CPosition* pclPosition) override;
    // Closes (without a closing vertex) and, by file mode, writes the end
    // record (1) or the whole polyline (2).
    void vClose() override;

    virtual int iInitObject(char* pcLine);
    // 0, or 5002 for a line that is no vertex line of any polyline.
    virtual int iParseVertex(char* pcLine, SPolylineVertex* pstVertex);
    // The next vertex of this polyline: 0, 5002 (a damaged vertex line), 5004
    // (a damaged end record), 5005 (this polyline's end record), 5006 (no more lines).
    virtual int iReadVertex(CAgFile* pclFile, CPosition* pclPosition);
    // 0 this polyline's end record, 5003 another one's, 5004 a damaged number,
    // 5006 this polyline's end record cut short (it ends without it).
    virtual int iCheckEnd(char* pcLine);
    virtual void vWriteAfterStart(CAgFile* pclTarget);
    virtual void vWriteEnd(CAgFile* pclTarget);

    // The same positions in the same or in reverse order (the sets' identical-member test).
    bool bIsIdentical(const CPolyline& clOther) const;
    bool bIsNotIdentical(const CPolyline& clOther) const { return !bIsIdentical(clOther); }
    // Same object, or same keywords, names and position lists.
    bool operator==(const CPolyline& clOther) const;
    bool operator!=(const CPolyline& clOther) const { return !(*this == clOther); }
    void vGetLengthText(char* pcText, int iSize, const SDisplaySettings* pstDisplay) const;

    // CAgFile result of the first line of this polyline that did not reach its
    // file (immediate writing included); 0 when every line was written.
    int iGetWriteResult() const { return m_stWrite.iFirstFailure; }

    static bool bRegisterKind();

protected:
    // Shared by the kinds' records: number, comma and method word from the
    // eighth character on; the cursor after the method word. 5001 when any is missing.
    int iParseNumberAndMethod(const char* pcLine, const char** ppcCursor);
    // The sixth keyword character "U" marks the older, uncorrected position form.
    void vTakeFormat(const char* pcLine);
    // The start keyword with "U" as sixth character for the uncorrected form.
    void vStartKeyword(char* pcKeyword) const;
    // The name as it is shown: the attribute, or the no-name text.
    CTString clShownName() const;
    static bool bMetric(const SDisplaySettings* pstDisplay);

    RecordLine::SWriteState m_stWrite;
    // While reading: the start of another object that shares the vertex
    // lines has been passed since this polyline's start.
    bool m_bNextOwnerBegun = false;
};
