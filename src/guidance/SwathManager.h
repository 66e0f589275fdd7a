// Automatic section control: which boom sections should spray at this fix so
// that applied ground and ground outside the field are not sprayed (again).
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/Primitives.h"

class CPosition;
class CBoomStatusProvider;

namespace Guidance {
class CAppliedAreaTest;
class CBoundaryTest;
class CLocationPredictor;
class CVelocityProvider;
} // namespace Guidance

class CSwathManager {
public:
    // Which of a section's three test points (left edge, centre, right edge)
    // are asked and how many must lie over applied ground or outside the
    // field for the section to be switched off.
    // Held as an int: a stored setting may carry any value.
    enum EOverlapMode : int {
        I_OVERLAP_0 = 0,   // "Overlap 0%": any of the three
        I_OVERLAP_50 = 1,  // "Overlap 50%": the centre
        I_OVERLAP_100 = 2, // "Overlap 100%": all three
    };

    // Section widths in metres from the left end of the boom to the right.
    typedef std::vector<float> CSpanWidths;

    // Keeps single sections from switching faster than a hold time allows.
    class CFlutterFilter {
    public:
        CFlutterFilter(int iNumSections, uint32_t uiOnHoldMs, uint32_t uiOffHoldMs, int iSecondChange);
        virtual ~CFlutterFilter();
        // Milliseconds of a monotonic clock (wraps at 2^32).
        virtual uint32_t uiGetTime();

        void vSetNumSections(int iNumSections);
        void vSetHoldTimes(uint32_t uiOnHoldMs, uint32_t uiOffHoldMs);
        // Filters the wanted mask and returns the mask to apply.
        uint32_t operator()(uint32_t uiWanted);

    private:
        enum EState {
            I_STATE_NONE = 0,
            I_STATE_ON = 1,
            I_STATE_OFF = 2,
            I_STATE_ON_HOLDING = 3,
            I_STATE_OFF_HOLDING = 4,
            I_STATE_OFF_AGAIN = 5,
            I_STATE_ON_AGAIN = 6,
        };
        struct SSlot {
            int iState;
            uint32_t uiSince; // ms, start of the current hold
        };

        int m_iNumSections;
        uint32_t m_uiOnHoldMs;
        uint32_t m_uiOffHoldMs;
        int m_iSecondChange;
        uint32_t m_uiLastOutput;
        SSlot m_astSlots[32];
    };

    // Look-ahead times in seconds: dLookAheadOn for sections that are off
    // (their switch-on delay), dLookAheadOff for sections that are on. The
    // swath width (m) is kept only. The collaborators are not owned; all but
    // the boom-status provider must be set.
    CSwathManager(EOverlapMode eOverlapMode, double dLookAheadOn, double dLookAheadOff, double dSwathWidth,
                  Guidance::CAppliedAreaTest* pclAppliedTest, Guidance::CBoundaryTest* pclBoundaryTest,
                  Guidance::CLocationPredictor* pclLocationPredictor, Guidance::CVelocityProvider* pclVelocity,
                  CBoomStatusProvider* pclBoomStatus);
    virtual ~CSwathManager();

    // Section widths (m, left to right) and the distance in metres by which
    // the boom lies behind the position reference (negative: ahead).
    void vSetSectionsData(const std::vector<float, std::allocator<float> >& rclWidths, double dBoomBackset);
    // The decision for one fix (its easting and northing): bit i = section i on.
    uint32_t uiUpdate(const CPosition& clPosition);
    // Share of a section's width by which the edge test points lie inside its
    // edges, clamped to 0..1; used from the next vSetSectionsData.
    void vSetEdgeInsetRatio(double dRatio);
    void vSetOverlapMode(EOverlapMode eOverlapMode);
    bool bIsReady() const;
    // The guidance engine's swath width given at construction (m).
    double dGetSwathWidth() const;

private:
    // Test points of one section as fractions of the total boom width from
    // its left end: near the left edge, centre, near the right edge.
    struct SSectionPoints {
        double adFraction[3];
    };

    double m_dLookAheadOn;
    double m_dLookAheadOff;
    EOverlapMode m_eOverlapMode;
    double m_dSwathWidth;
    Guidance::CAppliedAreaTest* m_pclAppliedTest;
    Guidance::CBoundaryTest* m_pclBoundaryTest;
    Guidance::CLocationPredictor* m_pclLocationPredictor;
    Guidance::CVelocityProvider* m_pclVelocity;
    CBoomStatusProvider* m_pclBoomStatus;
    // Polar offsets of the boom ends from the reference point: angle (rad)
    // added to the direction of travel, distance (m).
    double m_dLeftAngle, m_dLeftDist;
    double m_dRightAngle, m_dRightDist;
    std::vector<SSectionPoints> m_clSectionPoints;
    double m_dEdgeInsetRatio;
};
