// The adaptive curve: guidance that follows the last pass. The first pass of
// any shape is recorded while driving (the position list holds it, thinned
// by the line simplifier base); ending it builds two guide lines, the track
// offset by one boom width to the left and to the right, each a strip tree.
// On the following passes the vehicle latches onto the nearer guide line and
// the pass being driven is recorded; when the vehicle turns back at the end
// of the pass, the line it followed is replaced by the offset of that pass
// on the vehicle's side, so each pass is guided by the one before it.
//
// Distances in metres of the program-wide UTM plane; headings compass
// radians. The side reported is Right when the vehicle lies left of the
// guide line (looking along the recorded direction) or on it, Left when it
// lies right of it: the reverse of the A-B lines' naming.
//
// Stored in the guideline file as a "$SAC__" header, "$AM___" records of the
// first pass, "$AR___" and "$AL___" records of the two guide lines' vertices
// and "$EAC__".
#pragma once

#include "fielddata/GuidelineBase.h"
#include "fielddata/LineSimplifier.h"
#include "fielddata/StripTreeGuidance.h"
#include "geometry/StripTree.h"
#include "geometry/line.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

class CGuideAdaptiveCurve : public CGuidelineBase, public CLineSimplifier {
public:
    enum EState {
        Idle = 0,      // nothing recorded, or emptied
        Recording = 1, // the first pass is being recorded (the only state that takes vAddElement)
        Ended = 2,     // guide lines built from the first pass; the next update latches
        Latched = 3,   // following the current guide line, recording the current pass
        Switched = 4,  // a switch was tried; latches again within 0.33 widths of a line
    };

    CGuideAdaptiveCurve();
    CGuideAdaptiveCurve(const CGuideAdaptiveCurve&) = delete;
    CGuideAdaptiveCurve& operator=(const CGuideAdaptiveCurve&) = delete;
    ~CGuideAdaptiveCurve() override;

    // Registers the "$SAC__" kind with the object sets.
    static bool bRegisterKind();

    int iWriteToFile(CAgFile* pclFile) override;
    int iGetFromFile(CAgFile* pclFile) override;
    // Records a position of the first pass (only while Recording); the
    // position list keeps the positions that carry the pass's shape.
    void vAddElement(const CPosition& clPosition) override;
    void vAddElement(CPosition* pclPosition) override;
    using CGeoDataSet::vAddElement;
    void vWriteStart(CAgFile* pclFile) override;
    void vWriteElement(CAgFile* pclFile, CPosition* pclPosition) override;
    void vRemoveAll() override;
    // Moves the recorded pass and both guide lines.
    bool bShift(double dBearing, double dDistance) override;
    // Also the radius of the end trim: max(3 w, 1.5).
    void vSetBoomWidth(double dWidth) override;
    void vUpdatePositionOnPass(const CPosition& clPosition, double dHeading) override;
    void vUpdatePosition(const CPosition& clPosition, double dHeading, bool bSwitch) override;
    // Always false, even when the guide line changed.
    bool bUpdatePositionSwitchPass(const CPosition& clPosition, double dHeading) override;
    // Unsigned, to the current guide line; precondition: a current line.
    double dDistanceToPoint(const CPosition& clPosition) const override;
    // Once guide lines are built: the leaves of the two lines built last.
    unsigned int uiGetCount() const override;

    void vStartCurve();
    // Builds the guide lines from the recorded pass. A recording too short
    // for any guide line (no segment: bHaveEnoughToDefineCurve never turned
    // true) is not ended; it stays Recording and the call says so on the
    // diagnostic stream.
    void vEndCurve();
    // From p to the foot on the current guide line; zero without one.
    xy clOffsetToLine(const xy& p) const;
    void vSetWidth(double dWidth) override;

    CStripTreeGuidance* pclCurrentStrip() const { return m_iCurrentSide == 1 ? m_pclRight.get() : m_pclLeft.get(); }
    bool bHaveEnoughToDefineCurve() const { return m_bHaveEnough; }
    // p lies alongside the current guide line, not beyond one of its ends;
    // precondition: a current line.
    bool bInProperArea(const xy& p) const;

    // The segments of the current guide line to draw in a window: the start
    // extension, the chords whose strips meet the window, the end extension,
    // each clipped; when none lies in the window, the extension towards it.
    // TWindow is the guidance engine's window (Guidance::CWindow): corners
    // stGetCorner(0..3) with the first as reference point, dGetLength,
    // dGetWidth, bIsInside and vClipAndAppend into a segment list.
    template <class TWindow, class TSegmentList>
    void vGuideSegments(const TWindow& clWindow, TSegmentList& clList) const;

    void vTryToLatch(const CPosition& clPosition, double dHeading);
    void vHandleLatchedState(const CPosition& clPosition, double dHeading, bool bSwitch);
    void vSwitchGuideline(const CPosition& clPosition);
    void vMarkForNextGuideline(const CPosition& clPosition);
    // The "$AM___" records; the last failure of a record write, 0 when all went out.
    int iWriteMiddle(CAgFile* pclFile);

    std::vector<line> m_clRawData;               // track of the pass being recorded
    std::unique_ptr<CStripTreeGuidance> m_pclLeft;  // left of the last completed pass
    std::unique_ptr<CStripTreeGuidance> m_pclRight; // right of it
    int m_bWriteRight = 0;                       // set while the right line is written
    double m_dSimplifierMaxLength = -1.0;        // the simplifier's length rule stays off
    int m_iCurrentSide = 0;                      // 1 the right line, any other value the left one
    EState m_eState = Idle;
    bool m_bNewPass = true;                      // the next mark starts the track of a new pass
    xy m_clLastMark;
    long m_lLeftPasses = 0;  // 1 once ended, plus one per switch made from the left line
    long m_lRightPasses = 0;
    bool m_bHaveEnough = false;   // the recording has gone more than a width from its start
    int m_bLeftNegative = 0;      // at latching, the vehicle lay right of the left line
    int m_bRightNegative = 0;     // ... of the right line
    double m_dSwitchHeadingLimit = 2.0943951023931953; // 120 degrees: turned back
    double m_dSwitchDistanceFactor = 0.66;             // of the width away from the line to switch
    double m_dEndTrimRadius = 1.5;                     // m

private:
    // What vGuideSegments takes from the window.
    struct SWindowFrame {
        xy clReference;
        double dHalfDiagonal = 0.0;
        line stBox; // minimum and maximum corner
        bool bStartInside = false;
        bool bEndInside = false;
    };
    // The pieces to clip, in order: start extension, chords meeting the box, end extension.
    std::vector<line> clWindowPieces(const SWindowFrame& stFrame) const;
    // The extension towards the window, its points swapped, for clipping as a whole line.
    line stWindowFallback(const SWindowFrame& stFrame) const;

    // The recording's skip test on the current track; clCorners receives a
    // corner the simplifier emitted before this position.
    bool bSkipPoint(const CPosition& clPosition, std::vector<CPosition>& clCorners);
    // Into the position list, with the track segment from the last position.
    void vRecordPosition(CPosition* pclPosition);
    // Into the current pass's track, from the last mark.
    void vMarkTrack(const xy& p);
    // The track segment when it is long enough to count.
    void vAppendTrack(const line& stSegment);
    void vTrimEnd();
    // The offsets of the track into the lines asked for; false (nothing
    // changed but the flushed track) when the track has no segment.
    bool bBuildGuideLines(bool bLeft, std::unique_ptr<CStripTreeGuidance>* ppclLeft, bool bRight,
                          std::unique_ptr<CStripTreeGuidance>* ppclRight);
    void vUpdateDirections(const CPosition& clPosition, double dHeading, bool bNearAllowed);
    bool bTimeToSwitch(const xy& p) const;
    // A guide-line vertex as a position dated like the first recorded one.
    CPosition clVertexPosition(const xy& p) const;
    int iWriteLine(CAgFile* pclFile, const CStripTreeGuidance& clLine);

    unsigned int m_uiGuideCount = 0; // leaves of the lines built last
    int m_iWriteResult = 0;          // first failed line of the write under way
};

template <class TWindow, class TSegmentList>
void CGuideAdaptiveCurve::vGuideSegments(const TWindow& clWindow, TSegmentList& clList) const
{
    clList.clear();
    const CStripTreeGuidance* pclLine = pclCurrentStrip();
    if (pclLine == nullptr)
        return;
    SWindowFrame stFrame;
    stFrame.clReference = clWindow.stGetCorner(0);
    stFrame.dHalfDiagonal = 0.5 * std::hypot(clWindow.dGetLength(), clWindow.dGetWidth());
    double dMinX = stFrame.clReference.x, dMaxX = dMinX, dMinY = stFrame.clReference.y, dMaxY = dMinY;
    for (int i = 1; i < 4; ++i) {
        const xy& c = clWindow.stGetCorner(i);
        dMinX = std::min(dMinX, c.x);
        dMaxX = std::max(dMaxX, c.x);
        dMinY = std::min(dMinY, c.y);
        dMaxY = std::max(dMaxY, c.y);
    }
    stFrame.stBox = line(dMinX, dMinY, dMaxX, dMaxY);
    stFrame.bStartInside = clWindow.bIsInside(pclLine->clStartPoint());
    stFrame.bEndInside = clWindow.bIsInside(pclLine->clEndPoint());
    for (const line& stPiece : clWindowPieces(stFrame))
        clWindow.vClipAndAppend(stPiece, false, clList);
    if (clList.empty())
        clWindow.vClipAndAppend(stWindowFallback(stFrame), true, clList);
}
