// The circle (pivot) guidance pattern: a circle fitted to positions driven
// once around it; the passes are the concentric circles one boom width apart,
// pass p of radius m_dRadius + p x width (positive passes outside pass 0).
// Stored as one "$GC___" record in the guide-circle file.
//
// Centre in metres of the program-wide UTM frame; A and B are where the
// circle drive began and ended.
#pragma once

#include "fielddata/GeoData.h"
#include "fielddata/GeoDataSet.h"
#include "geometry/xy.h"

#include <memory>

class CGuideCircle : public CGeoData {
public:
    static constexpr int I_POINT_A = 0; // vSetPoint / bGetPoint: any other value means B
    static constexpr int I_POINT_B = 1;

    static constexpr int I_TEXT_FORMAT = 16976;
    static constexpr int I_TEXT_NAME = 16977;
    static constexpr int I_TEXT_KIND = 16978;

    CGuideCircle();
    CGuideCircle(const CGuideCircle&) = delete;
    CGuideCircle& operator=(const CGuideCircle&) = delete;
    ~CGuideCircle() override;

    // Registers the "$GC___" kind with the object sets.
    static bool bRegisterKind();

    // Bounding square of the current pass circle (degrees for iMode 1); with
    // no circle the empty extents (top, right -1e9; bottom, left 1e9).
    void vGetExtents(SExtents* pstExtents, int iMode) const override;
    int iGetAltitudeRange(double* pdRange) override;
    unsigned int uiGetID() const override;
    unsigned int uiGetCount() const override;
    int iWriteToFile(CAgFile* pclFile) override;
    int iGetFromFile(CAgFile* pclFile) override;
    void vGetInfoText(char* pcText, int iSize, const SDisplaySettings* pstDisplay,
                      const CGeoObjectSet* pclSet) override;

    void vGetCircle(double* pdCenterX, double* pdCenterY, double* pdRadius) const;
    xy clGetCenter() const;
    void vSetID(unsigned int uiNewID);
    bool bIsCircleSet() const;
    bool bIsActive() const;
    void vSetActive(int iActive);
    void vSetBoomWidth(double dWidth);
    double dGetBoomWidth() const;
    long lGetPass() const;
    long lGetMinPass() const;
    long lGetMaxPass() const;
    bool bIsPassInRange(long lPass) const;
    // Sets the pass and widens the range to include it.
    void vSetPass(long lPass);
    // lIn <= 0 <= lOut, lOut > lIn.
    void vSetPosLimits(long lIn, long lOut);
    // iWhich I_POINT_A replaces A, any other value B; a copy of the position
    // (or nothing for null) in the program-wide frame.
    void vSetPoint(const CPosition* pclPosition, int iWhich);
    // false when that point is not set; copies it into *pclOut when given.
    bool bGetPoint(int iWhich, CPosition* pclOut) const;
    // Altitude of A, or the mean of A's and B's (metres); *piResult (when
    // given) 1 without A (the answer is then 0), else 0.
    double dGetAltitude(int* piResult = nullptr) const;
    // The object number written with "%d" into a buffer of iSize bytes.
    void vGetIDText(char* pcText, int iSize) const;

    // Fits the circle through triples of the list's positions: 0 on success,
    // 1 with fewer than three positions or only collinear triples. bTestOnly
    // asks whether a circle can be fitted and changes nothing.
    int iFitCircle(CGeoDataSet* pclPoints, bool bTestOnly);
    void vSetCircle(double dCenterX, double dCenterY, double dRadius);
    void vSetCircle(const xy& clCenter, double dRadius);
    // Switches to the pass nearest to the position once it is at least half a
    // width from the current one; true when a new pass was computed.
    bool bUpdatePass(const CPosition& clPosition);

    // iKind 0 and 1 copy a fixed text; any other kind describes the object
    // number, the current pass, its radius and the width.
    void vGetDescription(char* pcText, int iSize, const int* piUnitSystem, int iKind) const;

    unsigned int m_uiID = 0;
    std::unique_ptr<CPosition> m_pclPointA; // where the circle drive began
    std::unique_ptr<CPosition> m_pclPointB; // where it ended
    int m_bCircleSet = 0;
    double m_dCenterX = 0.0;
    double m_dCenterY = 0.0;
    double m_dRadius = 0.0;
    long m_lMinPass = 0;
    long m_lMaxPass = 0;
    long m_lPass = 0;
    int m_bActive = 1;
    double m_dBoomWidth = -1.0;

private:
    // Centre and radius known: closed, stream method, format 1.
    void vMarkCircleSet();
    // A new position in the program-wide frame from a record's latitude/longitude.
    static std::unique_ptr<CPosition> pclFromLatLon(double dLatitude, double dLongitude);
};
