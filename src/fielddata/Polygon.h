// A closed chain of positions: field boundaries, headland guide polygons and
// prescription regions build on it.
//
// Closing appends a copy of the first position, so uiCount is the number of
// distinct vertices plus one and every edge joins two consecutive elements.
// Metres in the program-wide UTM frame, x = easting, y = northing.
//
// Records (keyed file, inside the data block):
//   <start keyword>,<number>,<str|mrk>,<ext|int|unk>,"<name>"
//   $PG___ (or $PG__H for a hazard vertex) keyed position string ,<number>
//   <end keyword>,<number>
// A read failure is a result code (CGeoData::I_RES_*), never a stop.
#pragma once

#include "fielddata/GeoDataSet.h"
#include "geometry/xy.h"

#include <vector>

class CPolygon : public CGeoDataSet {
public:
    enum ERingType : int {
        I_RING_UNKNOWN = 0,
        I_RING_EXTERIOR = 1,
        I_RING_INTERIOR = 2, // a hole
    };
    enum EWinding : int {
        I_WINDING_NONE = 0,
        I_WINDING_CLOCKWISE = 1,
        I_WINDING_COUNTER_CLOCKWISE = 2,
    };

    static constexpr int I_MAX_ATTRIBUTE = 128; // name buffer: 127 characters and the terminator
    static constexpr unsigned short I_HAZARD_BIT = 0x80;

    struct SPolygonVertex {
        char acKeyword[256] = {}; // the keyed-string reader copies up to 200 characters
        CPosition clPosition;
        unsigned int uiPolygon = 0;
    };

    int iRingType = I_RING_UNKNOWN;
    int iWinding = I_WINDING_NONE;
    char acStartKeyword[CDefine::I_KEY_SIZE] = "$SPG__";
    char acEndKeyword[CDefine::I_KEY_SIZE] = "$EPG__";
    char* pcAttribute = nullptr; // owned (new[]), null for none
    double dArea = 0.0;          // square metres
    SListElement* pstLowest = nullptr;
    SListElement* pstBeforeLowest = nullptr;

    CPolygon();
    // A closed copy of the source's chain (closing vertex included when it has one), number 0.
    explicit CPolygon(const CPolygon* pclSource);
    CPolygon(const CPolygon* pclSource, unsigned int uiNumber);
    CPolygon(const CPolygon&) = delete;
    CPolygon& operator=(const CPolygon&) = delete;
    ~CPolygon() override;

    int iWriteToFile(CAgFile* pclFile) override;
    int iGetFromFile(CAgFile* pclFile) override;
    void vGetInfoText(char* pcText, int iSize, const SDisplaySettings* pstDisplay,
                      const CGeoObjectSet* pclSet) override;
    bool bGetLabelText(char* pcText, int iSize, const SDisplaySettings* pstDisplay) override;
    void vGetAttribute(char* pcText, int iSize) const override;
    // Empty or null leaves no name; the text must be shorter than I_MAX_ATTRIBUTE.
    void vSetAttribute(const char* pcText) override;
    void vWriteStart(CAgFile* pclTarget) override;
    void vWriteElement(CAgFile* pclDataFile, CPosition* pclPosition) override;
    void vClose() override;
    bool bMove(const CPosition& clFrom, const CPosition& clTo) override;
    void vRemoveAll() override;
    void vRemoveLast() override;

    // Parses a start record; 5001 when it is unusable.
    virtual int iInitObject(char* pcLine);
    // Inside test of the class: the winding number here.
    virtual int iInside(CPosition* pclPosition);
    // Winding number of the closed chain about the point: +1 inside a
    // counter-clockwise polygon, -1 inside a clockwise one, 0 outside. Points
    // on the left or bottom edges count as inside, on the right or top edges
    // as outside.
    virtual int iInsideWN(CPosition* pclPosition);
    // 1 inside, 0 outside by counting crossings of a ray to the east.
    virtual int iInsideLineCrossing(CPosition* pclPosition);

    // iInsideWN for a plane point; the form the per-fix queries use.
    int iInsideWN(double dEasting, double dNorthing);

    // Square metres; an open polygon is measured with its implicit closing edge.
    double dGetArea();
    // Area of the closed polygon grown outward by d metres; 0 when open.
    double dGetBufferedArea(double d) const;
    // Perimeter of a closed polygon; an open one leaves the closing edge out.
    double dGetPathLength() const;
    bool bIsNearPath(const CPosition& clPosition, double dRadius) const;
    // Spare cursor: three consecutive positions, then one step on; 0 at the end.
    unsigned int uiGetNextThreePositions(CPosition** ppclA, CPosition** ppclB, CPosition** ppclC);
    bool bIsIdentical(const CPolygon* pclOther) const;
    void vWriteEnd(CAgFile* pclFile);
    int iParseVertex(char* pcLine, SPolygonVertex* pstVertex);
    int iReadVertex(CAgFile* pclFile, CPosition* pclPosition);

    static bool bRegisterKind();

protected:
    // Area and winding from the chain (closing edge implied while open).
    void vComputeArea();
    void vFindLowest();
    // The polygon's own part of closing (steps before the base's close): the
    // closing vertex added through the virtual adder, area, file writing, lowest vertex.
    void vCloseChain();
    void vWriteLine(CAgFile* pclFile, const char* pcLine);
    void vDropIndex();

    // Set while vClose appends the closing vertex, so that a kind's filtering adder lets it through.
    bool m_bClosing = false;
    // First failing line write since the last iWriteToFile began (0: none).
    int m_iWriteResult = 0;

private:
    // Edges sorted into horizontal slabs, built on the first inside test of a
    // closed polygon with many vertices: each test then visits only the edges
    // whose northing range meets the point's slab, with the same result.
    struct SEdge {
        double dX0, dY0, dX1, dY1;
    };
    struct SSlabIndex {
        double dBottom = 0.0;
        double dInvHeight = 0.0;
        int iSlabs = 0;
        std::vector<unsigned int> auiStart; // iSlabs + 1 offsets into astEdges
        std::vector<SEdge> astEdges;
    };
    void vBuildIndex();
    int iSlabOf(double dNorthing) const;
    SSlabIndex* m_pstIndex = nullptr;
};

// Plane helpers on positions (x = easting, y = northing, metres).
// a - b; normalised when asked and not of length 0; *pdLength (may be null) gets its length.
xy stGetDirection(const CPosition& a, const CPosition& b, bool bNormalise, double* pdLength);
// v turned a quarter turn: (y, -x) to the right, (-y, x) to the left.
xy stGetPerpendicular(const xy& v, bool bRight);
double dGetPlaneDistance(const CPosition& a, const CPosition& b);
double dGetPlaneDistanceSq(const CPosition& a, const CPosition& b);
