// Common base of the guidance patterns that lead the vehicle along passes
// parallel to a reference line: the straight A-B line, the curved A-B line
// and the adaptive curve. The guidance engine talks to every line pattern
// only through the virtual operations here.
//
// Distances in metres, angles in radians; bearings and headings clockwise
// from grid north. Pass n of the A-B lines lies n widths to the right of the
// reference line looking from A to B (negative passes to the left).
//
// Calling order: construct, vSetID, vSetBoomWidth, the defining positions
// (vAddElement), vSetActive(true); then per position one of the three update
// operations, followed by vGetDirectionsToLine and dGetHeading.
#pragma once

#include "fielddata/GeoDataSet.h"
#include "geometry/line.h"
#include "geometry/xy.h"

#include <string>

class CGuidelineBase : public CGeoDataSet {
public:
    enum EDirection {
        MoveToLeft = 0,
        MoveAhead = 1,
        MoveToRight = 2,
        OnLine = 3,
    };

    enum ESide {
        Left = 0,
        Right = 1,
        Same = 2, // only the initial value
    };

    // A heading error up to this size counts as MoveAhead in every line pattern.
    static constexpr double AHEAD_TOLERANCE = 0.026;
    // Automatic pass switching waits until the vehicle is this many widths from its pass.
    static constexpr double I_SWITCH_FRACTION = 0.55;
    // Largest pass number, either way: records beyond it are damaged, and
    // switching never goes beyond it.
    static constexpr long I_MAX_PASS = 1000000000L;

    // The three pass numbers of a record lie within I_MAX_PASS.
    static bool bPassesUsable(long lMin, long lMax, long lPass);

    CGuidelineBase();
    ~CGuidelineBase() override;

    // Stores the pass spacing with two thirds of it and the switching distance.
    virtual void vSetBoomWidth(double dWidth);
    // The results of the last update; pdDistance and peDirection must be
    // given, peSide and pdBearing may be null.
    virtual void vGetDirectionsToLine(double* pdDistance, EDirection* peDirection, ESide* peSide,
                                      double* pdBearing);
    // The same, forwarded unchanged.
    virtual void vGetDirections(double* pdDistance, EDirection* peDirection, ESide* peSide, double* pdBearing);
    // Recompute for the position and vehicle heading against the current pass.
    virtual void vUpdatePositionOnPass(const CPosition& clPosition, double dHeading) = 0;
    // Recompute; with bAllowSwitch the pattern may move to another pass.
    virtual void vUpdatePosition(const CPosition& clPosition, double dHeading, bool bAllowSwitch) = 0;
    // Recompute allowing automatic switching; true when the current pass changed.
    virtual bool bUpdatePositionSwitchPass(const CPosition& clPosition, double dHeading) = 0;
    virtual bool bIsActive() const;
    virtual void vSetActive(bool bActive);
    // Precondition: the width has been set.
    virtual double dGetBoomWidth() const;
    virtual long lGetPassNumber() const;
    virtual long lGetCurrentPass() const;
    // Sets the pass and widens the lowest/highest range to include it.
    virtual void vSetCurrentPass(long lPass);
    virtual double dGetHeading() const;
    // Distance of a point from the reference line (the A-B lines: signed,
    // positive left of A -> B, for pass 0).
    virtual double dDistanceToPoint(const CPosition& clPosition) const = 0;
    // 1 once the width is positive and the defining positions are complete.
    virtual int iInitialized() const;

    int iGetGuidelineNameLength() const;
    void vSetGuidelineName(const char* pcName);
    // Copies the name into a buffer of iSize bytes (cut and terminated);
    // precondition: a non-empty name.
    void vGetGuidelineName(char* pcBuffer, int iSize) const;

    static const char* pcDirectionName(EDirection eDirection);
    static const char* pcSideName(ESide eSide);
    static double dCross(const xy& a, const xy& b);
    // Side of p against the directed line p0 -> p1.
    static ESide eSideOfLine(const line& clLine, const xy& p);
    // Into [0, 2 pi) by whole turns (CompGeom::Primitives::dNormalizeAngle).
    static double dWrapAngle(double dAngle);
    // From p, as long as l, turned a quarter left of l's direction.
    static line clPerpendicularLine(const xy& p, const line& clLine);

    // The steering rule every line pattern uses: exactly 0 m is OnLine; a
    // heading within AHEAD_TOLERANCE of the bearing to the line is MoveAhead;
    // a heading turned clockwise from it (0 < heading - bearing < pi) must
    // turn left; anything else right.
    static EDirection eSteeringDirection(double dDistance, double dHeading, double dBearingToLine);

    // Results of the last update.
    double m_dDistance = -100.0;
    EDirection m_eDirection = OnLine;
    ESide m_eSide = Same;
    double m_dBearingToLine = -1.0;
    // Pass range driven so far and the current pass (0: the reference line).
    long m_lMinPass = 0;
    long m_lMaxPass = 0;
    long m_lPass = 0;
    // Vector from one pass to the next (easting, northing), one pass to the right.
    double m_dPassOffsetX = 0.0;
    double m_dPassOffsetY = 0.0;
    double m_dBoomWidth = -1.0; // negative: not yet set
    double m_dTwoThirdsWidth = 0.0;
    double m_dSwitchDistance = 0.0;
    bool m_bActive = true;
    double m_dHeading = 0.0; // of the reference line
    std::string m_strName;   // empty: no name

protected:
    // The derived widths from m_dBoomWidth.
    void vUpdateDerivedWidths();
    // The pass offset vector from m_dHeading and the width.
    void vUpdatePassOffset();
};

// The line's name text, or the empty text when it has none; never null.
inline const char* pcNonEmptyText(const CGuidelineBase& rclGuideline) { return rclGuideline.m_strName.c_str(); }
