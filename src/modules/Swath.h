// One swath of an implement span: a contiguous block of sections with its width
// and its position relative to the vehicle's reference point.
#pragma once

class CSwath {
public:
    static constexpr int I_AH_NONE = 0; // auto-hold mode: none

    CSwath();
    virtual ~CSwath() = default;

    void vSetWidth(double dSwathWidth); // m, above CDefine::SMALL
    void vAddWidth(double dWidth);

    // Active when the mask's sections within the considered ones are exactly the required ones.
    void vUpdateActive(unsigned int uiMask);
    // dHeading is a direction (radians counter-clockwise from east): the offset angle
    // is added to it, so +pi/2 is to the left of the vehicle.
    void vUpdatePosition(unsigned int uiMask, double dEasting, double dNorthing, double dHeading);
    // Moves the offset: side 0 to the left, 1 to the right, 2 forward, 3 backward (m).
    void vShiftOffset(int iSide, double dDistance);
    // True unless the offset points to the left (angle strictly between 0.1 and 3.04).
    bool bIsFrontOrBack() const;
    // Modes 3, 4 and 5 are taken only by a swath of exactly one section.
    void vProcessAHMode(int iMode);

    void vSetMasks(unsigned int uiRequired, unsigned int uiConsidered);
    void vSetTag(int iTag) { m_iTag = iTag; }

    double dGetWidth() const { return m_dSwathWidth; }
    double dGetOffsetDistance() const { return m_dOffsetDistance; }
    double dGetOffsetAngle() const { return m_dOffsetAngle; }
    bool bIsActive() const { return m_bActive; }
    int iGetTag() const { return m_iTag; }
    int iGetAHMode() const { return m_iAHMode; }
    unsigned int uiGetRequiredMask() const { return m_uiRequiredMask; }
    unsigned int uiGetConsideredMask() const { return m_uiConsideredMask; }
    void vGetCenter(double* pdEasting, double* pdNorthing) const;
    void vGetEnds(double* pdLeftE, double* pdLeftN, double* pdRightE, double* pdRightN) const;
    // The points a third of the width to each side of the centre (modes 2, 4 and 5).
    void vGetHoldPoints(double* pdLeftE, double* pdLeftN, double* pdRightE, double* pdRightN) const;

private:
    bool m_bActive;
    int m_iTag;
    int m_iAHMode;
    unsigned int m_uiConsideredMask; // its sections plus one neighbour on each side
    unsigned int m_uiRequiredMask;   // its sections
    double m_dCenterE, m_dCenterN;
    double m_dLeftE, m_dLeftN, m_dRightE, m_dRightN;
    double m_dHoldLeftE, m_dHoldLeftN, m_dHoldRightE, m_dHoldRightN;
    double m_dSwathWidth, m_dHalfWidth, m_dThirdWidth;
    double m_dOffsetDistance; // m
    double m_dOffsetAngle;    // rad, added to the heading; 0 straight ahead, positive to the left
};
