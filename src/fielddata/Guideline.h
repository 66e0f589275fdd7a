// The straight A-B guidance pattern: a reference line through the marked
// positions A and B (pass 0), with parallel passes one boom width apart on
// both sides, extending without end. Stored as one "$GL___" record in the
// guideline file.
//
// The list holds A and B (0, 1 or 2 elements; state NONE, PARTIAL, CLOSED).
// Pass n lies n widths to the right of A -> B; its reference point at end A
// is A + n (m_dPassOffsetX, m_dPassOffsetY).
#pragma once

#include "fielddata/GuidelineBase.h"

class CGuideline : public CGuidelineBase {
public:
    // Easting, northing (metres) and heading (bearing of A -> B) of a pass end.
    struct SPassEndPoint {
        double dEasting = 0.0;
        double dNorthing = 0.0;
        double dHeading = 0.0;
    };

    // Which end of a pass: I_END_A; any other value means B.
    static constexpr int I_END_A = 1;
    static constexpr int I_END_B = 2;

    static constexpr int I_TEXT_NAME = 16192;
    static constexpr int I_TEXT_KIND = 16193;
    static constexpr int I_TEXT_FORMAT = 16194;

    CGuideline();
    // The job's UTM zone (0-60) and hemisphere (0, CDefine::NORTH, SOUTH),
    // checked and not stored: every position uses the program-wide frame.
    CGuideline(int iZone, int iHemisphere);
    // Copy of the line's state and points with a new object number; the name
    // is not copied (the copy gets the default name of number 0).
    CGuideline(const CGuideline& clSource, unsigned int uiNumber);
    // The same with the switching distance recomputed and object number 0.
    CGuideline(const CGuideline& clSource);
    CGuideline& operator=(const CGuideline&) = delete;
    ~CGuideline() override;

    // Registers the "$GL___" kind with the object sets (done at start-up;
    // call it from a program that reads guideline files without naming this class).
    static bool bRegisterKind();

    virtual CPosition clGetPointA() const;
    virtual CPosition clGetPointB() const;
    // The list's own elements, so that a nudge moves them; null until marked.
    virtual CPosition* pclPointA();
    virtual CPosition* pclPointB();

    // A (the first), then B; the position must hold a fix. B closes the line
    // and needs a positive width first.
    void vAddElement(CPosition* pclPosition, bool bUpdate) override;
    using CGeoDataSet::vAddElement;
    void vWriteStart(CAgFile* pclTarget) override;
    void vWriteElement(CAgFile* pclTarget, CPosition* pclPosition) override;
    int iWriteToFile(CAgFile* pclFile) override;
    int iGetFromFile(CAgFile* pclFile) override;
    int iGetAltitudeRange(double* pdRange) override;
    void vGetInfoText(char* pcText, int iSize, const SDisplaySettings* pstDisplay,
                      const CGeoObjectSet* pclSet) override;

    void vUpdatePositionOnPass(const CPosition& clPosition, double dHeading) override;
    // The flag is ignored: the straight line switches only through bUpdatePositionSwitchPass.
    void vUpdatePosition(const CPosition& clPosition, double dHeading, bool bAllowSwitch) override;
    bool bUpdatePositionSwitchPass(const CPosition& clPosition, double dHeading) override;
    // Signed distance from the line through A and B, positive on its left.
    double dDistanceToPoint(const CPosition& clPosition) const override;

    // Reference point of a pass at end A (iEnd I_END_A) or B.
    void vGetLineRefPoint(long lPass, double* pdEasting, double* pdNorthing, int iEnd) const;
    // Distance, bearing, direction and side for pass lPass.
    void vDoCalculations(long lPass, const CPosition* pclPosition, double dHeading);
    // One pass further towards the side the position lies on; false when not initialized.
    bool bMoveToNextPass(const CPosition& clPosition, double dHeading);
    int iGetPassEndPoint(long lPass, SPassEndPoint* pstPoint, int iEnd) const;
    // Latitude/longitude of both ends of a pass.
    bool bGetPassEndsLatLon(CPosition::SLatLonPos* pstA, CPosition::SLatLonPos* pstB, long lPass) const;
    long lGetLowestPass() const;
    long lGetHighestPass() const;
    bool bIsPassInRange(long lPass) const;
    // iKind 2 and 3 copy a fixed text; any other kind describes the current
    // pass and the width in the unit system *piUnitSystem (CDefine::I_METERS
    // when null).
    void vGetDescription(char* pcText, int iSize, const int* piUnitSystem, int iKind) const;

    int m_bVertical = 0; // the line runs north-south: no slope
    double m_dSlope = 1.0; // northing change per easting change
    double m_dSlopeSquared = 1.0;

private:
    // Pass geometry from A, B and the width (asserts iInitialized).
    void vInitializeLineSet();
    void vGiveDefaultName();
    // Copies the line state shared by both copy constructors, then adds A and B.
    void vCopyFrom(const CGuideline& clSource);
};
