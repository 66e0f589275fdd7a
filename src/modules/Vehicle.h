// Vehicle motion model: a short track of position samples built from GPS fixes,
// a filter that refuses fixes the vehicle cannot have reached, the state derived
// from the track (velocity, compass heading, acceleration, distance, moving flag)
// and a look-ahead prediction along a line or a circle.
//
// Free of Qt and of the console's singletons: the console and both CAN motion
// daemons build their own instance.
//
// Units and frames: plane UTM metres (X easting, Y northing, Z altitude), times in
// seconds of the UTC day (0 <= t < 86400), angles in radians. A "direction" is the
// mathematical angle of a displacement (counter-clockwise from east, -pi..pi); a
// "compass heading" is clockwise from north, 0 <= h < 2*pi.
//
// The data members carry the names the rest of the system reads them by; only
// this class writes them.
//
// Beside the track of 8 samples the model keeps the positions of the last 128
// track heads (no allocation): at fast fix rates 8 samples span a fraction of a
// second, too short a baseline against receiver noise. Motion, velocity and
// distance are judged over at least 1 s or 2 m of it, and the circle of the
// prediction is fitted through points about 2 m apart.
#pragma once

class CGPSPosition;

class CVehicle {
public:
    // SKinematic::iStatus: how a sample entered its list.
    static constexpr int I_KIN_UNTESTED = 0;  // taken without a test
    static constexpr int I_KIN_REFUSED = 2;   // refused, kept in the alternative list
    static constexpr int I_KIN_PREDICTED = 3; // prediction put in place of a refused fix
    static constexpr int I_KIN_TESTED = 4;    // taken after passing the test

    static constexpr int I_MAX_SAMPLES = 8; // elements kept per list
    static constexpr int I_HISTORY = 128;   // track heads kept for the baselines
    static constexpr int I_UNSET = 12345678;
    static constexpr double D_UNSET = 12345678.0;

    struct SKinematic {
        int iStatus;
        int iOnCurve;  // 1: turning across the guide line at this sample
        int iTrend;    // 1 heading change below 0.01 rad, 0 above, 2 exactly
        int iHaveTurn; // 1: heading change and acceleration are known
        double dX, dY, dZ;
        double dT; // seconds of the day
        double dDelX, dDelY, dDelZ, dDelT; // to the previous sample of the same list
        double dDist;       // horizontal step (m)
        double dSpeed;      // dDist / dDelT (m/s, never negative)
        double dHeading;    // direction of the step
        double dDelHeading; // change of direction, -pi..pi
        double dTurnRate;   // rad/s
        double dAccel;      // abs(tangential) + abs(centripetal) (m/s^2)

        // Every field starts with the unset marker.
        SKinematic();
    };

    // A list is a chain of elements, newest first, owned by the vehicle.
    struct SKinListElement {
        SKinListElement* pstNext = nullptr;
        SKinematic stKin;
    };

    struct SVelocity {
        double dSpeed = 0.0;   // m/s; negative while reversing
        double dHeading = 0.0; // direction the vehicle faces
    };

    struct SQuality {
        int iAcceptSinglePt; // use fixes without differential correction
        int iUseFilter;      // the filter follows the differential status
        int iMaxDGPSAge;     // stored and range-tested only
        int iMaxPosGuesses;  // consecutive predicted stand-ins before a reset
    };

    struct SPhysical {
        double dMaxAcc;     // m/s^2
        double dMaxSpeed;   // m/s; stored and range-tested only
        double dMinOpSpeed; // m/s; at or below it the vehicle stands
        double dMinTRadius; // smallest turning radius (m)
        double dMinCentAcc; // m/s^2; stored and range-tested only
    };

    struct SGuidance {
        int iState; // I_ON: guidance along the A-B line is active
        int iTrend; // 0 or 1; stored only
        double dSwath; // m; stored only
        double dANorth, dAEast; // point A of the guide line
        double dBNorth, dBEast; // point B
    };

    // A point fixed to the vehicle, relative to the antenna (m).
    struct SOffset {
        double dUp = 0.0;
        double dLeft = 0.0;
        double dForward = 0.0;
    };

    CVehicle();
    ~CVehicle();
    CVehicle(const CVehicle&) = delete;
    CVehicle& operator=(const CVehicle&) = delete;

    // One fix. 0 when it went through the filter, 1 when it was refused before it
    // (no fix quality, no UTM position, or an unaccepted single-point fix). A fix
    // not later than the newest sample, or more than 5 s after it (the longest
    // gap the filter tests across), starts a new track.
    int iUpdate(const CGPSPosition* pclNewPos, bool bReverse);
    // The same from bare values, without the quality rules; 1 (nothing done) when
    // the time does not advance past the newest sample of the track or a value is
    // not finite.
    int iUpdateUTM(double dT, double dNorth, double dEast, double dAlt, bool bReverse);

    SVelocity stGetVelocity() const; // precondition: iKnowVelocity == I_YES
    int iGetVelocity(SVelocity* pstVel) const; // 1 while no velocity is known
    SVelocity stCalculateVelocity(const SKinematic* pstCurr, const SKinematic* pstPrev, bool bReverse);

    SQuality stGetQualityReqs() const { return stQuality; }
    void vSetQualityReqs(const SQuality* pstQuality);
    SPhysical stGetPhysProperties() const { return stPhysical; }
    // Values outside the open ranges are clamped to just inside them (a NaN takes
    // the default): the minimum operating speed comes from a stored setting whose
    // own range is wider.
    void vSetPhysProperties(const SPhysical* pstPhysical);
    void vSetUnits(int iUnits); // CDefine::I_METERS or CDefine::I_FEET
    void vSetBoomOffset(double dOffset) { dBoomOffset = dOffset; }
    void vSetOffset(const SOffset* pstOffset);

    // Distance travelled (m) since the last reset or read; reading clears it unless
    // bKeep. The path driven, counted in chords of about half a metre (the
    // chord still open included), so receiver noise is counted once per chord,
    // not at every fix; a chord ends where the vehicle turns back, so going out
    // and back counts both ways. Nothing is added while standing, and the
    // distance never falls between resets.
    double dGetDistance(bool bKeep);

    bool bKnowPosition() const { return iKnowPosition != 0; }
    bool bIsMoving() const { return iMoving != 0; }
    bool bKnowHeading() const { return iKnowHeading != 0; }
    double dGetHeading() const { return dCompassHeading; }
    double dGetSpeed() const { return stVelocity.dSpeed; }
    double dGetAcceleration() const { return dAccel; }

    // Fills dX, dY, dZ of pstPred for its dT from the list starting at pstList.
    // 0 on success, 1 with fewer than two elements.
    int iPredict(SKinListElement* pstPred, SKinListElement* pstList);
    // The vehicle's sample fTAhead seconds after the newest one (fTAhead >= 0);
    // 1 when the track is empty or the prediction fails.
    int iGetPrediction(SKinematic* pstOut, float fTAhead);
    // The same, moved along the direction of travel by the boom offset.
    int iGetBoomPrediction(SKinematic* pstOut, float fTAhead);
    bool bGetPrediction(SKinematic* pstOut, float fTAhead) { return iGetPrediction(pstOut, fTAhead) == 0; }
    bool bGetBoomPrediction(SKinematic* pstOut, float fTAhead) { return iGetBoomPrediction(pstOut, fTAhead) == 0; }

    void vSetGuideState(const SGuidance* pstGuide);
    void vGetGuideState(SGuidance* pstGuide) const;
    // Displacement (m) of the predicted point caused by the heading uncertainty.
    void vGetHeadingErrorBox(double* pdEast, double* pdNorth);

    // State. Read by the model, the guidance engine and the daemons.
    int iKnowPosition;   // a tested fix has been taken since the last reset
    int iHadPosition;    // as iKnowPosition, cleared only by a full reset
    int iMoving;         // speed magnitude of the last update above dMinOpSpeed
    int iPredictOnCurve; // the last prediction followed a circle
    int iCurrentTrend;   // iTrend of the newest sample of the track
    int iKnowHeading;    // the vehicle has moved since the last reset
    int iKnowVelocity;   // I_YES once a velocity has been computed since the last reset
    int iFilterOn;       // fixes are tested against the prediction
    int iPosGuesses;     // consecutive fixes replaced by predictions
    int iTotalPosGuesses;
    double dPosTolerance; // acceptance radius of the last test (m)
    double dPosDeviation; // distance of the last tested fix from its prediction (m)
    double dTimeStopped;  // s
    int iUserUnits;
    double dUserSpeed;      // km/h (metres) or mph (feet); 0 while standing
    double dCompassHeading; // of travel, kept while standing
    double dStepDist, dStepTime; // of the last sample added to either list
    double dHeldNorth, dHeldEast, dHeldAlt; // antenna while moving, frozen while standing; altitude in the user unit
    double dOffsetNorth, dOffsetEast, dOffsetAlt; // the SOffset point for the held position
    double dNorth, dEast, dAlt; // newest sample of the track (m)
    double dAccel;              // tangential, last update (m/s^2)
    int iHeldSet;
    double dPredictDist;    // (speed + dMinOpSpeed) x look-ahead of the last prediction (m)
    double dHeadingError;   // rad
    double dPredictHeading; // direction at the last predicted point
    SVelocity stVelocity;
    SKinListElement* pstKinList; // the track: accepted samples and predicted stand-ins
    SKinListElement* pstAltList; // refused samples that may form a new track
    SPhysical stPhysical;
    SQuality stQuality;
    SGuidance stGuide;
    SOffset stOffset;
    double dOffsetAngle, dOffsetRange; // direction and length of (dForward, dLeft)
    double dBoomOffset;  // signed distance of the boom from the antenna along the travel (m)
    double dGuideDir;    // direction from A to B
    double dDistance;    // m
    int iStoppedCount;   // updates since the vehicle last stood still

private:
    // A track head: time (s of the day) and position (m).
    struct SHistoryPoint {
        double dT = 0.0;
        double dX = 0.0;
        double dY = 0.0;
    };

    static int iListSize(const SKinListElement* pstList);
    static double dTimeDiff(double a, double b);
    static double dAngleDiff(double a, double b);
    static double dSign(double x);
    static double dAtan2(double y, double x);
    static double dToCompass(double a);
    static double dSampleDistance(const SKinematic& p, const SKinematic& q);
    double dGetMaxAccel() const;
    double dGetPosTolerance(double dTNew, double dTPrev, double* pdDelT) const;
    static int iFindMeasured(SKinListElement** ppstFound, SKinListElement* pstList);
    bool iTooFar(const SKinematic& stFix, const SKinematic& stPred, double dTol);
    void vPushSample(SKinListElement** ppstList, SKinListElement* pstElem);
    static void vFreeList(SKinListElement** ppstList);
    static void vTrimList(SKinListElement* pstList);
    void vReset(bool bFull);
    void vFilterSample(const SKinematic& stFix, bool bReverse);
    void vUpdateState(const SKinListElement* pstList, bool bReverse);
    static SKinListElement* pstNewElement(const SKinematic& stKin);

    // The heads' history: newest at iBack 0.
    void vClearHistory();
    void vPushHistory(const SKinematic& stHead);
    // After the track was replaced by the alternative list.
    void vRebuildHistory();
    const SHistoryPoint& stHistory(int iBack) const;
    // The sample the velocity is taken against: the first older head more than
    // 2 m from the head within 3 s, or else the first at least 1 s and 7 heads
    // back, or else the oldest one. *pbJudged: whether the motion can be judged
    // from it (2 m or 1 s of baseline).
    const SHistoryPoint& stMotionReference(bool* pbJudged) const;
    // The second and third points of the prediction's circle through the list
    // that starts at pstList: older samples at least about 2 m apart (from
    // the heads' history when the list is part of the track), within the
    // longest gap the filter tests across; false when there are none.
    bool bCirclePoints(const SKinListElement* pstList, SHistoryPoint* pstP2, SHistoryPoint* pstP3) const;
    bool bOnTrack(const SKinListElement* pstElement) const;
    // Distance counting: the open chord takes in the new head; closing it adds
    // its reach to dDistance and starts the next chord at its farthest point.
    void vExtendChord(const SHistoryPoint& stHead);
    void vCloseChord();
    // Unrounded time of the previous fix given to iUpdate (-1 before the first);
    // it sets the rounding step of the next fix's time.
    double m_dLastFixTime;

    SHistoryPoint m_astHistory[I_HISTORY];
    int m_iHistoryCount;
    int m_iHistoryNewest; // index of the newest entry

    // Distance counting: the start of the open chord, its farthest point from
    // the start and that distance (its reach), and how much of the reach a
    // clearing read has already handed out.
    bool m_bChordStart;
    SHistoryPoint m_stChordStart;
    SHistoryPoint m_stChordFar;
    double m_dChordFar;
    double m_dOpenChordRead;
};
