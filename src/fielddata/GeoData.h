// Root of every field object of a job: points, spray events, rate regions,
// guide circles, applied-coverage records and, through CGeoDataSet, every
// object made of a list of positions.
//
// Coordinates are metres in the one program-wide UTM frame (CPosition); the
// extents can also be asked for in degrees. Object sets (CGeoObjectSet) hold
// objects only through this interface: they create them by class id, order
// them by class id, read and write them and sum their counts and extents.
//
// The four fields below are public: every kind sets its class id in its
// constructor, and its readers set the state and the format level.
#pragma once

#include "core/Position.h"

class CAgFile;
class CGeoObjectSet;

class CGeoData {
public:
    enum EState : int {
        I_DATA_NONE = 0,    // empty
        I_DATA_PARTIAL = 2, // positions are being added
        I_DATA_CLOSED = 3,  // complete
    };

    // How the object was collected; records carry "mrk", "str" and "nte".
    enum EMethod : int {
        I_METHOD_MARK = 0,
        I_METHOD_STREAM = 1,
        I_METHOD_NOTE = 2,
    };

    // Class ids. The _BASE, _MINIMUM and _MAXIMUM members only bracket
    // families; I_CLASS_MAXIMUM is the number of ids and the size of every
    // per-class table. I_CLASS_BASE doubles as "any class" in class filters.
    enum EClass : int {
        I_CLASS_BASE = 0,
        I_CLASS_EVENT,
        I_CLASS_POINT_BASE,
        I_CLASS_POINT,
        I_CLASS_POINT_NOTE,
        I_CLASS_POINT_SPT,
        I_CLASS_POINT_YLD,
        I_CLASS_POINT_WX,
        I_CLASS_POINT_PARLU_BASE,
        I_CLASS_POINT_PARLU_PRODUCT,
        I_CLASS_POINT_PARLU_JOBSUM,
        I_CLASS_POINT_MAXIMUM,
        I_CLASS_GEODATASET_BASE,
        I_CLASS_POLYGON_BASE,
        I_CLASS_POLYGON,
        I_CLASS_POLYGON_BND,
        I_CLASS_POLYGON_ARM,
        I_CLASS_POLYGON_COVERAGE,
        I_CLASS_POLYGON_GUIDE,
        I_CLASS_POLYGON_MAXIMUM,
        I_CLASS_POLYLINE_BASE,
        I_CLASS_POLYLINE,
        I_CLASS_POLYLINE_RCD,
        I_CLASS_POLYLINE_ITV,
        I_CLASS_POLYLINE_HGN,
        I_CLASS_POLYLINE_MAXIMUM,
        I_CLASS_ELLIPSE_MINIMUM,
        I_CLASS_ELLIPSE,
        I_CLASS_ELLIPSE_MAXIMUM,
        I_CLASS_PIVOT_MINIMUM,
        I_CLASS_PIVOT,
        I_CLASS_SPAN_PIVOT,
        I_CLASS_SPAN_OVER,
        I_CLASS_SPAN_ENDG,
        I_CLASS_PIVOT_MAXIMUM,
        I_CLASS_GEODATASET_MAXIMUM,
        I_CLASS_GRID_BASE,
        I_CLASS_GRID,
        I_CLASS_GRID_ARM,
        I_CLASS_GRID_MAXIMUM,
        I_CLASS_GUIDELINE_BASE,
        I_CLASS_GUIDELINE,
        I_CLASS_GUIDELINE_MAXIMUM,
        I_CLASS_GUIDECIRCLE_BASE,
        I_CLASS_GUIDECIRCLE,
        I_CLASS_GUIDECIRCLE_MAXIMUM,
        I_CLASS_REGION_BASE,
        I_CLASS_REGION,
        I_CLASS_REGION_MAXIMUM,
        I_CLASS_GP_BASE,
        I_CLASS_GP_TEXT,
        I_CLASS_GP_MAXIMUM,
        I_CLASS_GUIDETURN_BASE,
        I_CLASS_GUIDETURN,
        I_CLASS_GUIDETURN_MAXIMUM,
        I_CLASS_GUIDE_ADAPTIVECURVE_BASE,
        I_CLASS_GUIDE_ADAPTIVECURVE,
        I_CLASS_GUIDE_ADAPTIVECURVE_MAXIMUM,
        I_CLASS_MAXIMUM,
    };

    // Results of the object readers and writers (0 is success).
    static constexpr int I_RES_SUCCESS = 0;
    static constexpr int I_RES_NO_ELEMENT = 5000;      // nothing to write, or not a line of this kind
    static constexpr int I_RES_BAD_START = 5001;       // start or header record unusable: the set drops the object
    static constexpr int I_RES_BAD_ELEMENT = 5002;     // a vertex or point line unusable
    static constexpr int I_RES_OTHER_END = 5003;       // end record of another object
    static constexpr int I_RES_FOREIGN_RECORD = 5004;  // start record or element of another object
    static constexpr int I_RES_END_REACHED = 5005;     // this object's end record
    static constexpr int I_RES_NO_MORE_LINES = 5006;
    static constexpr int I_RES_LOAD_REFUSED = 5007;    // told apart by the set loader
    static constexpr int I_RES_NO_ALTITUDE = 5008;

    // Extents in metres of the program-wide UTM frame (top and bottom are
    // northings, left and right eastings) or, in latitude/longitude mode, in
    // degrees (top and bottom latitudes, left and right longitudes).
    struct SExtents {
        double dTop = 0.0;
        double dBottom = 0.0;
        double dLeft = 0.0;
        double dRight = 0.0;
    };
    // Mode argument of vGetExtents that asks for degrees; any other value gives UTM.
    static constexpr int I_EXTENTS_LATLON = 1;

    // What the descriptions need of the caller's display settings.
    struct SDisplaySettings {
        int iUnitSystem = 1;     // CDefine::I_METERS metric, CDefine::I_FEET imperial
        int iCoordinateMode = 0; // 1 easting/northing, anything else latitude/longitude
    };

    EState eState = I_DATA_NONE;
    EMethod eMethod = I_METHOD_STREAM;
    unsigned int ucClass = I_CLASS_BASE;
    unsigned char ucFormat = 3; // 2 (keyword ending in "U"): the older, uncorrected position form

    CGeoData() = default;
    // Copies state, method, class id and format level.
    CGeoData(const CGeoData& clOther) = default;
    CGeoData& operator=(const CGeoData& clOther) = default;
    virtual ~CGeoData() = default;

    virtual void vGetExtents(SExtents* pstExtents, int iMode) const = 0;
    // pdRange[0] lowest, pdRange[1] highest altitude (metres); I_RES_NO_ALTITUDE
    // (output untouched) when the object has none.
    virtual int iGetAltitudeRange(double* pdRange);
    virtual unsigned int uiGetID() const;
    // Number of positions or elements.
    virtual unsigned int uiGetCount() const = 0;
    // Number of items a write would produce; the sets skip writing when all are 0.
    virtual unsigned int uiGetCountToWrite() const;
    // Writes the object's records into a keyed file already open for writing.
    virtual int iWriteToFile(CAgFile* pclFile) = 0;
    // Reads the object's records, starting at the record whose keyword selected the kind.
    virtual int iGetFromFile(CAgFile* pclFile) = 0;
    // Multi-line description into a buffer of iSize bytes (always terminated).
    // Either pointer may be null.
    virtual void vGetInfoText(char* pcText, int iSize, const SDisplaySettings* pstDisplay,
                              const CGeoObjectSet* pclSet);
    // Short label into a buffer of iSize bytes; the root answers true, every kind false.
    virtual bool bGetLabelText(char* pcText, int iSize, const SDisplaySettings* pstDisplay);
    // Orders by class id; the sets' ordered insertion uses it.
    virtual bool operator>(const CGeoData& clOther) const;
    // Copies the attribute (name) text into the buffer; the root leaves the buffer alone.
    virtual void vGetAttribute(char* pcText, int iSize) const;
    virtual void vSetAttribute(const char* pcText);
    // Moves the whole object by the vector from clFrom to clTo; true when anything moved.
    virtual bool bMove(const CPosition& clFrom, const CPosition& clTo);

    // State, method, class id and format level equal; the kinds' equality tests begin with it.
    bool operator==(const CGeoData& clOther) const;

    // The position's UTM form (CPosition::iGetUTMPos); needs the program-wide frame.
    static int iUpdateUTM(CPosition* pclPosition);
    // One position of bMove: pos + (to - from), with the time of day and
    // altitude of clTo and date 0; true when rclPos changed (by more than the
    // CPosition tolerance).
    static bool bMovePosition(const CPosition& clFrom, const CPosition& clTo, CPosition& rclPos);
    // Polled by long loops; nothing in this system interrupts them.
    static bool bInterruptRequested();

    // Program-wide UTM zone (1-60) and hemisphere (CDefine::SOUTH, NORTH); 0 when not yet set.
    static unsigned char ucGetGlobalUTMZone();
    static unsigned char ucGetGlobalHemisphere();

protected:
    // Text of a legacy text id into a buffer of iSize bytes, cut and terminated.
    static void vCopyText(char* pcText, int iSize, const char* pcSource);
};
