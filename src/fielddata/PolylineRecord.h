// One recorded spray line: the centre-line points the vehicle drove while its
// sections sprayed, with the swath width, the actual and target rates and the
// running length. Class id I_CLASS_POLYLINE_RCD. Widths and lengths are
// metres, positions in the program-wide UTM frame; rates are in the units of
// the record set.
//
// Records of the applied file, inside its open data block:
//   $SPLR_,<id>,<str|mrk>,<width %6.5f>,<actual %3.2f>,<target %3.2f>,""   header ("$SPLRU" uncorrected)
//   $PL___,<position>,<id>                                                   one per point
//   $EPLR_,<id>                                                              end, once closed
// In live mode (write mode 1) the record streams itself into its file while
// it is recorded: the header with its first point, a line per point, the end
// line when it is closed.
//
// Reading keeps what a power cut or a damaged line leaves: a record without
// its end line stays partial with every complete point, a point line that
// cannot be read costs that line only, a damaged end line ends the record,
// and a header that is cut short or unusable is refused (the set drops it).
// A record cut before its end ended where the file shows the next object
// beginning (another record or an interval, which share the point lines):
// the point lines after that start are not its own, even with its id.
#pragma once

#include "fielddata/GeoData.h"
#include "fielddata/RecordLine.h"

#include <sys/time.h>

#include <cstddef>
#include <vector>

class CGeoObjectSet;

class CPolylineRecord : public CGeoData {
public:
    // One point node, owned by the record. The guidance code walks these
    // nodes in place (as Guidance::SSegListElement).
    struct SListElement {
        SListElement* pstPrev = nullptr;
        SListElement* pstNext = nullptr;
        CPosition clPosition;

        xy stPoint() const { return xy(clPosition.dEasting, clPosition.dNorthing); }
    };

    // One parsed point line.
    struct SElementLine {
        char acKeyword[CDefine::I_KEY_SIZE] = {};
        CPosition clPosition;
        unsigned int uiRecord = 0;
    };

    // Bidirectional walk over the points; a cursor before the first or past
    // the last point stands on one of the two shared sentinels.
    class iterator {
    public:
        iterator() = default;
        iterator(SListElement* pstCursor, const CPolylineRecord* pclRecord)
            : m_pstCursor(pstCursor), m_pclRecord(pclRecord)
        {
        }
        // Same cursor (the record is not compared).
        bool operator==(const iterator& clOther) const { return m_pstCursor == clOther.m_pstCursor; }
        bool operator!=(const iterator& clOther) const { return m_pstCursor != clOther.m_pstCursor; }
        iterator& operator++();
        iterator operator++(int);
        iterator& operator--();
        iterator operator--(int);
        CPosition& operator*() const;
        CPosition* operator->() const;
        // The node under the cursor (a sentinel before the first or past the last point).
        SListElement* pstGetElement() const { return m_pstCursor; }

    private:
        SListElement* m_pstCursor = nullptr;
        const CPolylineRecord* m_pclRecord = nullptr;
    };
    using const_iterator = iterator;

    // Write modes.
    static constexpr unsigned char I_WRITE_NONE = 0;
    static constexpr unsigned char I_WRITE_LIVE = 1;  // header with the first point, a line per point, end at close
    static constexpr unsigned char I_WRITE_CLOSE = 2; // the whole record when it is closed
    static constexpr unsigned char I_WRITE_NEVER = 3;

    static constexpr char START_RECORD[] = "$SPLR_";
    static constexpr char END_RECORD[] = "$EPLR_";
    static constexpr char POINT[] = "$PL___";
    static constexpr char POINT_HAZARD[] = "$PL__H";

    // Summary of the applied records of a set (the job report and the exports).
    struct SAppliedSummary {
        bool bAnyRecorded = false;
        double dTotalArea = 0.0; // square metres
        double dMaxWidth = 0.0;  // metres
        bool bTimesValid = false;
        timeval tvFirst = {2147483647, 2147483647};
        timeval tvLast = {0, 0};
        int iDuration = 0; // seconds: the sum over the records of last minus first point time
        bool bHavePosition = false;
        double dLatitude = 0.0; // degrees, first point of the first record with points
        double dLongitude = 0.0;
    };

    float fWidth = 0.0f;        // swath width when the record started
    float fActiveOffset = 0.0f; // lateral offset of the active sections; never written to a file
    float fActualRate = 0.0f;
    float fTargetRate = 0.0f;
    float fLength = 0.0f; // running length, summed in single precision
    unsigned int uiID = 0; // record id, unique in its set; 0 = not set
    unsigned int uiCount = 0;
    int iSpare = 0;
    CAgFile* pclFile = nullptr; // not owned
    SListElement* pstHead = nullptr;
    SListElement* pstTail = nullptr;
    SListElement* pstNext = nullptr; // read cursor of bGetNextPoint
    SListElement* pstLast = nullptr; // node the cursor handed out last
    unsigned char ucWriteMode = I_WRITE_NONE;
    unsigned char ucKind = I_CLASS_POLYLINE_RCD;
    unsigned char ucSpare = 0;
    // Search radii of the guidance engine's applied-area test (metres); not stored.
    float fInnerRadius = 0.0f;
    float fInnerRadiusSq = 0.0f;
    float fOuterRadius = 0.0f;
    float fHalfWidthSq = 0.0f;
    bool bHMark = false; // the header's name was "H"; never written back

    CPolylineRecord();
    // Scalar fields and every point of the source (re-added); state of the
    // source; no file. The source must not be in live mode.
    CPolylineRecord(const CPolylineRecord& clOther);
    CPolylineRecord& operator=(const CPolylineRecord&) = delete;
    ~CPolylineRecord() override;

    // Needs at least one point; switch 0 eastings and northings, else degrees.
    void vGetExtents(SExtents* pstExtents, int iLatLon) const override;
    unsigned int uiGetCount() const override;
    // 5000 with fewer than two points (nothing written); the file result of
    // the first line that was not written; else 0.
    int iWriteToFile(CAgFile* pclTargetFile) override;
    // 0, or 5001 for a header that is refused or a record without any point.
    int iGetFromFile(CAgFile* pclSourceFile) override;
    void vGetInfoText(char* pcText, int iSize, const SDisplaySettings* pstDisplay,
                      const CGeoObjectSet* pclSet) override;

    virtual void vDeleteElements();
    virtual void vAddElement(CPosition* pclPosition);
    virtual void vResetCursor();
    virtual void vRepeatLast();
    virtual bool bGetNextPoint(double* pdEasting, double* pdNorthing);
    // 0, or 5002 for a line that is no usable point line.
    virtual int iParseElement(char* pcLine, SElementLine* pstLine);
    // The next point of this record: 0, 5002 (a damaged point line), 5004 (a
    // damaged end line), 5005 (this record's end line), 5006 (no more lines,
    // or this record's header once more: a later record reused the id).
    virtual int iReadElement(CAgFile* pclFile, CPosition* pclPosition);
    // 0 this record's end line, 5003 another's, 5004 an id not starting with 1-9.
    virtual int iCheckEnd(char* pcLine);
    virtual void vWriteStart(CAgFile* pclFile);
    virtual void vWriteAfterStart(CAgFile* pclFile);
    virtual void vWriteElement(CAgFile* pclDataFile, CPosition* pclPosition);
    virtual void vWriteEnd(CAgFile* pclFile);

    void vClose();
    // 0 or 5001. A header must hold every field the writer writes.
    int iInitObject(char* pcLine);

    void vSetID(int iNewID);
    // pclNewFile null keeps the file already set.
    void vSetWriteMode(unsigned char ucMode, CAgFile* pclNewFile);
    void vSetHMark();
    void vResetFields();
    // Square metres: width x length, 0 with fewer than two points.
    double dGetArea() const;

    iterator begin() const;
    iterator end() const;

    // Width, rates, kind and spares equal and, unless it is the same object,
    // the CGeoData parts; points are not compared.
    bool operator==(const CPolylineRecord& clOther) const;
    bool operator!=(const CPolylineRecord& clOther) const { return !(*this == clOther); }
    // Equal positions node by node, forwards from pstA and pstB and backwards.
    static bool bChainEqual(const SListElement* pstA, const SListElement* pstB);

    bool bGetEndPositions(CPosition* pclFirst, CPosition* pclLast) const;
    static double dPointDistance(double dX1, double dY1, double dX2, double dY2);
    // Distance from a point to the segment (the foot clamped to its ends).
    static double dSegmentDistance(double dX, double dY, double dX1, double dY1, double dX2, double dY2);
    void vGetLengthText(char* pcText, int iSize, bool bMetric) const;
    // Adds a copy of the position (the caller's stays as it is).
    void vAddElementCopy(const CPosition& clPosition);
    static unsigned short usPack(unsigned int uiValue);
    static unsigned int uiUnpack(unsigned short usValue);

    // CAgFile result of the first line of this record that did not reach its
    // file (live writing included); 0 when every line was written.
    int iGetWriteResult() const { return m_stWrite.iFirstFailure; }

    // Totals, extents of time and the first position of the records of a set.
    static SAppliedSummary stGetAppliedSummary(const CGeoObjectSet* pclSet);
    static void vGetAppliedSummary(const CGeoObjectSet* pclSet, bool* pbAnyRecorded, double* pdTotalArea,
                                   double* pdMaxWidth, bool* pbTimesValid, timeval* ptvFirst, timeval* ptvLast,
                                   int* piDuration, bool* pbHavePosition, double* pdLatitude, double* pdLongitude);
    static void vGetAppliedSummary(const CGeoObjectSet* pclSet, bool* pbAnyRecorded, double* pdTotalArea,
                                   double* pdMaxWidth, bool* pbTimesValid, timeval* ptvFirst, timeval* ptvLast,
                                   int* piDuration);

    static bool bRegisterKind();

    // Sentinels of the iterators, shared by every record.
    static SListElement m_stPreBeginElement;
    static SListElement m_stEndElement;

private:
    // Point nodes live in chunks owned by the record, in the order they were added.
    static constexpr size_t I_FIRST_CHUNK = 16;
    static constexpr size_t I_LARGEST_CHUNK = 4096;
    SListElement* pstNewNode(const CPosition& clPosition);

    RecordLine::SWriteState m_stWrite;
    // While reading: the start of another object that shares the point lines
    // has been passed since this record's header.
    bool m_bNextOwnerBegun = false;
    std::vector<void*> m_vpvChunks;
    size_t m_uiChunkSize = 0;
    size_t m_uiChunkFree = 0;
};
