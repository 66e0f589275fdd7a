// One region of a prescription (target-rate) map: exterior polygons minus
// interior polygons (holes), with a target rate per product channel (1..10).
// Remembers per caller mask whether the last position was inside.
//
// Lines: $SRG__,<number>{,<channel>,<rate>}   the exterior, then the interior
// polygons as "$SPG__" records   $ERG__,<number>
#pragma once

#include "fielddata/GeoData.h"
#include "fielddata/PolygonARM.h"

class CGeoObjectSet;

class CRegion : public CGeoData {
public:
    static constexpr int I_RES_BAD_REGION = 8002;
    static constexpr int I_CHANNELS = 10;

    struct STarget {
        short siChannel = 0; // 1..10
        float fRate = 0.0f;
        STarget* pstNext = nullptr;
    };

    // Channel c uses index c - 1. The caller initialises it.
    struct SRegionStats {
        unsigned int uiPoints = 0;
        unsigned int uiObjects = 0;
        int iReserved = 0;
        int aiCount[I_CHANNELS] = {};
        float afMinRate[I_CHANNELS] = {};
        float afMinPositiveRate[I_CHANNELS] = {};
        float afMaxRate[I_CHANNELS] = {};
        float afLastRate[I_CHANNELS] = {};
        double adPositiveArea[I_CHANNELS] = {};
        double adMaterial[I_CHANNELS] = {};
    };

    CGeoData::SExtents stExtents;
    CGeoObjectSet* pclExtPolygons = nullptr; // owned
    CGeoObjectSet* pclIntPolygons = nullptr; // owned
    unsigned int uiID = 0;
    unsigned long ulChannelMask = 0;
    bool bExtentsValid = false;
    unsigned long ulInsideMask = 0;
    float fArea = 0.0f; // exterior polygons read from the file, square metres
    STarget* pstTargets = nullptr; // owned, newest first

    CRegion();
    explicit CRegion(const CRegion* pclSource);
    CRegion(const CRegion* pclSource, unsigned int uiNumber);
    CRegion(const CRegion&) = delete;
    CRegion& operator=(const CRegion&) = delete;
    ~CRegion() override;

    void vAddTarget(const STarget& stTarget);
    // The first target of the channel; -1.0 when there is none.
    float fGetRate(int iChannel) const;
    bool bSetRate(int iChannel, float fRate);

    void vGetExtents(SExtents* pstExtents, int iMode) const override;
    int iGetAltitudeRange(double* pdRange) override;
    unsigned int uiGetID() const override;
    unsigned int uiGetCount() const override;
    int iWriteToFile(CAgFile* pclFile) override;
    int iGetFromFile(CAgFile* pclFile) override;
    bool operator>(const CGeoData& clOther) const override;

    unsigned int uiGetObjCount() const;
    // Exterior areas minus interior areas, square metres.
    double dGetArea() const;
    void vLoadRates(float* pfRates, SRegionStats* pstStats, int iPass) const;
    void vGetStatistics(SRegionStats* pstStats, int iPass) const;
    // The mask bits of ulInsideMask after this position; *piChanges counts entering and leaving.
    unsigned long iGetRegionRates(CPosition* pclPos, unsigned long ulMask, CPolygonARM::SPointDouble stOffset,
                                  float* pfRates, int* piChanges, int* piAmbiguous);

    static bool bRegisterKind();

private:
    int iReadPolygon(CAgFile* pclFile);
    int iParseStart(const char* pcLine);
    void vDeleteTargets();
};
