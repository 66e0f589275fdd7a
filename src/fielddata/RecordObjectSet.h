// The object set of a job's applied data ("applied.rcd", file type RCD): the
// recorded spray lines (CPolylineRecord) and the application intervals
// (CPolylineInterval), with the job's product and rate unit from the file's
// header line, the job totals and extents widened by the swath width.
//
// Header line (anywhere in the file, read after the objects):
//   $CSU__,<channel>,<type code T_xxx>,<rate unit code U_xxx>,1,"<product name>"
// A file without one reads fine; the product texts then stay the default.
//
// Areas are square metres, lengths metres, materials kilograms or litres
// (intervals) or rate x area (records), positions in the program-wide frame.
#pragma once

#include "core/UnitsCalculator.h"
#include "fielddata/GeoObjectSet.h"

class CControl; // product control of an implement; never attached in this system
class CPolylineInterval;

class CRecordObjectSet : public CGeoObjectSet {
public:
    static constexpr int I_RES_CANT_OPEN_HEADER = 7000;
    static constexpr int I_RES_BAD_HEADER = 7001;
    static constexpr int I_RES_NO_HEADER = 7002;

    static constexpr char PRODUCT_HEADER[] = "$CSU__";
    static constexpr int I_PRODUCT_NAME = 128;
    static constexpr int I_RATE_UNIT_TEXT = 80; // room; at most 20 characters are used
    static constexpr int I_RATE_UNIT_USED = 20;
    static constexpr int I_PRODUCT_SHORT = 18;

    // Material kinds of the interval totals.
    static constexpr int I_MATERIAL_UNDECIDED = 0;
    static constexpr int I_MATERIAL_KILOGRAMS = 1;
    static constexpr int I_MATERIAL_LITRES = 2;

    // Square metres to acres and to hectares.
    static constexpr double D_ACRES_PER_SQUARE_METER = 0.000247105381465;
    static constexpr double D_HECTARES_PER_SQUARE_METER = 0.0001;

    // Interval totals, computed once (bTotalsValid).
    double dTotalArea = 0.0;
    double dTotalMaterial = 0.0;
    double dTotalLength = 0.0;
    bool bTotalsValid = false;
    int iMaterialKind = I_MATERIAL_UNDECIDED;
    CControl* pclControl = nullptr; // not owned
    int iReserved1 = 0;
    // Interval being recorded: counted in the totals although not yet in the set.
    CPolylineInterval* pclCurrentInterval = nullptr; // not owned
    int iReserved2 = 0;
    int iReserved3 = 0;
    int iReserved4 = 0;
    int bHaveProduct = 0; // 1 once a header line was read
    int iChannel = 1;
    int iProductType = 0; // 1 dry, 2 liquid, 3 anhydrous, 4 count, 7 other
    CUnitsCalculator::ECommonUnits eRateUnit = CUnitsCalculator::U_QUANT_AC;
    char acProductName[I_PRODUCT_NAME + 1] = {};
    char acRateUnitText[I_RATE_UNIT_TEXT + 1] = {};
    char acProductShort[I_PRODUCT_SHORT + 1] = {};
    int iReserved5 = 0;
    bool bPerHectare = false;
    double adReserved[4] = {};
    bool bKeepLoadedTotals = false;
    bool bReserved = false;
    // Totals after the file was read: area in square metres, material in the
    // quantity unit of the rate (per acre or per hectare turned into a total).
    double dLoadedArea = 0.0;
    double dLoadedMaterial = 0.0;

    CRecordObjectSet(int iZone, int iHemisphere);
    ~CRecordObjectSet() override;

    // The three-argument form with 0.
    void vGetExtents(CGeoData::SExtents* pstExtents, int iLatLon) const override;
    // Objects (the set reader), then the header line, then the loaded totals.
    int iReadFromFile(CAgFile* pclFile, int iMode, SFileErrorInfo* pstError) override;
    // The header line of the product: from the control when one is attached,
    // else the one read from the file, so that a rewrite keeps it.
    void vWriteHeader(CAgFile* pclFile) override;

    // Needs at least one point in the set. Records with an actual rate below
    // 0.01 are left out; in the plane (iLatLon 0) a record counts with half
    // its width on every side.
    virtual void vGetExtents(CGeoData::SExtents* pstExtents, int iLatLon, int iUnused) const;
    virtual void vReserved();

    // Total area (returned), material and length; the interval totals (type
    // "SESSION") when the set holds intervals and they are not ignored, else
    // the records whose actual rate exceeds 0.0001. Outputs may be null. Walks
    // the set with its read cursor, which is left reset.
    double dGetTotals(double* pdMaterial, double* pdLength, int iIgnoreIntervals, bool* pbFromIntervals);
    // Length of the records whose actual rate exceeds 0.0001, metres.
    double dGetAppliedLength() const;
    // I_MATERIAL_LITRES for liquid products, else I_MATERIAL_KILOGRAMS.
    int iGetMaterialKind() const;
    // Reads the header line (7000, 7001, 7002 or 0); sets the product fields.
    int iReadHeader(CAgFile* pclFile);

    // A diagnostic when the file's last line has no line end: what a power
    // cut while appending leaves.
    static void vReportCutLastLine(CAgFile* pclFile);

    // Display text of a rate unit code when the units calculator has none.
    static const char* pcFallbackUnitText(const char* pcCode);
    // Product type of a type code ("T_LIQ" 2, "T_DRY" 1, "T_ANH" 3, "T_CNT" 4, else 7), and back.
    static int iTypeFromCode(const char* pcCode);
    static const char* pcTypeCode(int iType);
    // The quantity part of the rate unit text (before its "/").
    void vGetQuantityUnit(char* pcText, int iSize) const;
};
