// A single-position field object with a name: the common part of marked
// points, sample points and the necklace's points.
#pragma once

#include "fielddata/GeoData.h"

class CAgPointBase : public CGeoData {
public:
    // Name buffer size: at most 281 characters and the terminator.
    static constexpr int I_MAX_ATTRIBUTE = 282;
    // Flag bit of the position that marks a hazard.
    static constexpr unsigned short I_HAZARD_BIT = 0x80;

    CPosition clPosition;
    char* pcAttribute = nullptr; // the name (new[]); null when none

    CAgPointBase() = default;
    CAgPointBase(const CAgPointBase& clOther);
    CAgPointBase& operator=(const CAgPointBase& clOther);
    ~CAgPointBase() override;

    // Copies the position, brings its UTM form up to date and closes the point.
    void vSetPosition(const CPosition& clNew);
    // Plane distance (metres) from the point.
    double dGetDist(double dEasting, double dNorthing) const;
    // Same position (CPosition tolerance); what the object sets compare points by.
    bool operator==(const CAgPointBase& clOther) const;

    // Needs a position (state not I_DATA_NONE).
    void vGetExtents(SExtents* pstExtents, int iMode) const override;
    int iGetAltitudeRange(double* pdRange) override;
    unsigned int uiGetID() const override;
    // 1 once the point has its position.
    unsigned int uiGetCount() const override;
    void vGetAttribute(char* pcText, int iSize) const override;
    // Empty or null leaves no name; at most I_MAX_ATTRIBUTE - 1 characters.
    void vSetAttribute(const char* pcText) override;

    // Parses one record line of the kind (for the derived classes).
    virtual int iLoad(char* pcLine);
    virtual const char* pcGetAttribute() const;
    virtual CPosition* pclGetPosition();

protected:
    // A heap copy of at most uiMax characters of pcText; null for an empty or null text.
    static char* pcCopyBounded(const char* pcText, size_t uiMax);
    bool bIsHazard() const { return clPosition.bTestFlag(I_HAZARD_BIT); }
};
