// The curved A-B guidance pattern: a curve recorded once while driving is
// pass 0; pass p is the same curve moved p widths to the right, at right
// angles to the chord A -> B (A the first, B the last recorded point).
//
// The curve is held as a table of offsets from the chord (left positive),
// indexed by the distance from the line through B at right angles to the
// chord (A at the chord length, B at 0, beyond B negative). Guidance looks
// the offset up at the vehicle's place along the chord. Beyond A and B the
// passes run along the chord's line (continuation 0) or along the end
// segments' direction (continuation 1).
//
// Stored as "$SGT__" header, one "$GT___" record per point and "$EGT__".
#pragma once

#include "fielddata/GuidelineBase.h"
#include "fielddata/LineMaths.h"

#include <vector>

class CGuideCurvedAB : public CGuidelineBase {
public:
    enum EContinuationStyle {
        I_CONTINUE_AB = 0,      // beyond the ends along the chord's line
        I_CONTINUE_HEADING = 1, // beyond the ends along the end segments
    };

    struct SCurveOffset {
        const CPosition* pclPosition = nullptr; // the recorded point (owned by the list)
        double dDistFromB = 0.0;                // metres from the line through B, A positive
        double dOffset = 0.0;                   // metres from the chord, left positive
    };

    CGuideCurvedAB();
    CGuideCurvedAB(const CGuideCurvedAB&) = delete;
    CGuideCurvedAB& operator=(const CGuideCurvedAB&) = delete;
    ~CGuideCurvedAB() override;

    // Registers the "$SGT__" kind with the object sets.
    static bool bRegisterKind();

    // Recording corridor half-width = half the width.
    virtual void vSetRecordWidth(double dWidth);
    virtual void vClearCurve();
    // Closes the recording and builds the offset table. A curve of fewer than
    // two points, or whose ends coincide, has no chord: it stays open
    // (iInitialized() 0) and gives no guidance.
    virtual void vEndCurve();
    // 0 <= distance from B <= chord length.
    virtual bool bInCurveSpan(const CPosition& clPosition);
    virtual Guidance::SDistPrecomputes stGetChord();
    virtual CPosition clGetStartPos();
    virtual CPosition clGetEndPos();
    // Signed distance from the curve (pass 0), left positive.
    virtual double dCrossTrackToCurve(const CPosition& clPosition);
    // Signed distances from the line through A and from the line through B.
    virtual double dDistFromA(const xy& p);
    virtual double dGetDistFromB(const CPosition& clPosition);
    virtual double dGetDistFromB(const xy& p);

    // Recording: the corridor rule on positions (a corner keeps the position
    // before it); the list's other adding entries lead here.
    void vAddElement(CPosition* pclPosition, bool bUpdate) override;
    using CGeoDataSet::vAddElement;
    void vRemoveAll() override;
    void vSetActive(bool bActive) override;
    // Moves every recorded point; the chord follows its moved ends.
    bool bShift(double dBearing, double dDistance) override;
    void vUpdatePositionOnPass(const CPosition& clPosition, double dHeading) override;
    void vUpdatePosition(const CPosition& clPosition, double dHeading, bool bAllowSwitch) override;
    bool bUpdatePositionSwitchPass(const CPosition& clPosition, double dHeading) override;
    double dDistanceToPoint(const CPosition& clPosition) const override;
    void vWriteStart(CAgFile* pclTarget) override;
    void vWriteElement(CAgFile* pclTarget, CPosition* pclPosition) override;
    int iWriteToFile(CAgFile* pclFile) override;
    int iGetFromFile(CAgFile* pclFile) override;

    // Bisection over the table: iFirst <= iSecond <= iFirst + 1, the first's
    // distance not below the second's.
    void vFindOffsets(double dDistance, int& riFirst, int& riSecond) const;
    double dComputeCurveOffset(double dDistFromB) const;
    double dCurveOffsetAt(const CPosition& clPosition) const;
    void vDetermineLineExtensionSlopes();
    bool bInCurveSpan(const xy& p) const;
    void vSetCheckMemory(bool bCheck);
    bool bOutOfMemory() const;
    // p moved by (current pass + k) pass offset vectors.
    xy clPassPoint(const xy& p, int k) const;
    // Points of pass 0 covering the window given by its four corners.
    std::vector<xy> clGetCurvePoints(const xy* pstCorners) const;
    void vGetPassOffset(double* pdX, double* pdY) const;
    int iGetOffsetCount() const;
    // Table index of a distance from B (the first entry not above it).
    int iGetOffsetIndex(double dDistFromB) const;
    // Bearing of the recorded segment that ends at the entry found for the distance.
    double dGetCurveBearing(double dDistFromB) const;
    double dGetCurveBearing(const CPosition& clPosition) const;
    // The points beyond A and beyond B at dDistance from that end, in the
    // continuation's direction.
    xy clExtensionPointA(double dDistance) const;
    xy clExtensionPointB(double dDistance) const;
    // Reference point and heading of the current pass at A (iEnd 1) or B.
    void vGetLineRefPoint(double* pdEasting, double* pdNorthing, double* pdHeading, int iEnd) const;

    // Point windows for an outside steering receiver: the table in windows of
    // iPoints entries, entries closer than fSpacing (in distance and offset)
    // dropped when the table is built.
    void vEnableWindows(int iPoints, float fSpacing);
    // Latitude/longitude of the entries of window iWindow (1-based), moved to
    // the current pass, into pstOut (room for the points per window); answers how many.
    int iGetTrimbleWindowData(CPosition::SLatLonPos* pstOut, int iWindow) const;
    // The first window waiting to be sent (0: none), and clearing it.
    int iGetWindowRequest() const;
    void vClearWindowRequest();
    // Distances from B spanned by a window's entries.
    void vGetWindowRange(int iWindow, double* pdFirst, double* pdLast) const;

    // The chord's, the edges' and the ends' geometry (valid once ended).
    line m_clEdgeA;
    line m_clEdgeB;
    Guidance::SDistPrecomputes m_stBoundaryA;
    Guidance::SDistPrecomputes m_stBoundaryB;
    Guidance::SDistPrecomputes m_stChord;
    double m_dABLength = 0.0;
    double m_dChordAngle = 0.0;  // direction of A -> B (counter-clockwise from east)
    double m_dLeaveAngleA = 0.0; // direction of leaving the curve at A
    double m_dLeaveAngleB = 0.0; // direction of leaving the curve at B
    std::vector<SCurveOffset> m_clOffsets;
    // Recording run.
    double m_dRecordTolerance = 0.0;
    CPosition m_clAnchorPos;
    bool m_bHaveRunDirection = false;
    CPosition m_clDirectionPos;
    bool m_bHavePendingPos = false;
    CPosition m_clPendingPos;
    Guidance::SDistPrecomputes m_stRunLine;
    bool m_bWindowed = false;
    int m_iCurrentWindow = 0;
    int m_iNumTrimbleWindows = 0;
    int m_aiWindowRequests[3] = {0, 0, 0};
    int m_iWindowPoints = 9;
    float m_fWindowSpacing = 5.0f;
    bool m_bCheckMemory = false;
    bool m_bOutOfMemory = false;
    CPosition m_clStartPos;
    CPosition m_clEndPos;
    EContinuationStyle m_eContinuation = I_CONTINUE_AB;
    // Offset change per metre beyond each end (continuation 1), unless flat.
    bool m_bFlatA = true;
    double m_dSlopeA = 42.0;
    bool m_bFlatB = true;
    double m_dSlopeB = 42.0;

private:
    static constexpr double I_MIN_TOLERANCE = 1e-5;

    void vAppend(CPosition* pclPosition, bool bUpdate);
    void vClearRun();
    // Window requests after the vehicle moved to window iWindow.
    void vUpdateWindows(int iWindow, bool bPassChanged);

    int m_iWriteResult = 0; // failure of the last element write
};
