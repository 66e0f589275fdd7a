#include "modules/Vehicle.h"

#include "core/Define.h"
#include "core/GPSPosition.h"

#include <cassert>
#include <cmath>
#include <limits>

namespace {

const double D_SECONDS_PER_DAY = 86400.0;
const double D_MIDNIGHT_STEP = -80000.0; // a time difference below this crossed midnight
const double D_MAX_TEST_GAP = 5.0;       // s; a fix further from the track is an outlier
const double D_MAX_TOLERANCE = 100.0;    // m
const double D_BASE_TOLERANCE = 2.5;     // m
const double D_REFERENCE_DIST = 2.0;     // m; velocity is taken over at least this step
// s; ... or over at least this time (and 7 fix periods): against receiver noise,
// which at 20 Hz moves a standing antenna by more than 7 periods at the
// minimum operating speed would.
const double D_MOTION_BASELINE = 1.0;
const int I_REFERENCE_STEPS = 7;  // the track's oldest sample lies this far back
// s; the 2 m are looked for this far back (beyond it the vehicle is slow, and
// the 1 s baseline tells sooner that it stopped)
const double D_REFERENCE_SPAN = 3.0;
const double D_CIRCLE_CHORD = 1.9; // m; the circle's points lie about 2 m apart
// m; the distance is counted in chords this long: long enough that 2 cm of
// receiver noise across them adds under 0.2 %, short enough that a chord of
// the tightest turn is within 0.2 % of its arc.
const double D_DISTANCE_CHORD = 0.5;
// m; a head this much nearer the chord's start than the farthest point of the
// chord has turned back (seven times the noise of a 2 cm receiver).
const double D_TURN_BACK = 0.2;
const double D_SAME_TIME = 0.01;   // s
const double D_TIME_EPSILON = 1e-6; // s; fix times are rounded to 0.01 s or coarser

const double D_FEET_PER_METRE = 3.280839895;
const double D_KMH_PER_MS = 3.6;
const double D_MPH_PER_MS = 2.2369362912;

// Strictly inside (lo, hi); a NaN takes the fallback.
double dClampOpen(double v, double lo, double hi, double dFallback)
{
    if (std::isnan(v))
        return dFallback;
    if (!(v > lo))
        return std::nextafter(lo, hi);
    if (!(v < hi))
        return std::nextafter(hi, lo);
    return v;
}

// Step to which the seconds of a fix are rounded. 0.1 s hides the float quantisation
// of the hhmmss.ss time (1/64 s late in the day), but would give fixes faster than
// 10 Hz equal times; so the step stays below the spacing of the fixes.
double dTimeResolution(double dRawStep)
{
    if (dRawStep >= 0.07 || dRawStep <= 0.0)
        return 0.1;
    if (dRawStep >= 0.03)
        return 0.05;
    if (dRawStep >= 0.012)
        return 0.02;
    return 0.01;
}

} // namespace

CVehicle::SKinematic::SKinematic()
    : iStatus(I_UNSET), iOnCurve(I_UNSET), iTrend(I_UNSET), iHaveTurn(I_UNSET), dX(D_UNSET), dY(D_UNSET),
      dZ(D_UNSET), dT(D_UNSET), dDelX(D_UNSET), dDelY(D_UNSET), dDelZ(D_UNSET), dDelT(D_UNSET), dDist(D_UNSET),
      dSpeed(D_UNSET), dHeading(D_UNSET), dDelHeading(D_UNSET), dTurnRate(D_UNSET), dAccel(D_UNSET)
{
}

CVehicle::CVehicle()
    : iKnowPosition(0), iHadPosition(0), iMoving(0), iPredictOnCurve(0), iCurrentTrend(1), iKnowHeading(0),
      iKnowVelocity(0), iFilterOn(1), iPosGuesses(0), iTotalPosGuesses(0), dPosTolerance(10000.0),
      dPosDeviation(0.0), dTimeStopped(10000.0), iUserUnits(CDefine::I_METERS), dUserSpeed(0.0),
      dCompassHeading(0.0), dStepDist(0.0), dStepTime(0.0), dHeldNorth(0.0), dHeldEast(0.0), dHeldAlt(0.0),
      dOffsetNorth(0.0), dOffsetEast(0.0), dOffsetAlt(0.0), dNorth(0.0), dEast(0.0), dAlt(0.0), dAccel(0.0),
      iHeldSet(0), dPredictDist(10.0), dHeadingError(0.1), dPredictHeading(0.0), pstKinList(nullptr),
      pstAltList(nullptr), dOffsetAngle(0.0), dOffsetRange(0.0), dBoomOffset(0.0), dGuideDir(0.0),
      dDistance(0.0), iStoppedCount(1000), m_dLastFixTime(-1.0), m_iHistoryCount(0), m_iHistoryNewest(0),
      m_bChordStart(false), m_dChordFar(0.0), m_dOpenChordRead(0.0)
{
    stPhysical.dMaxAcc = 8.0;
    stPhysical.dMaxSpeed = 150.0;
    stPhysical.dMinOpSpeed = 0.22;
    stPhysical.dMinTRadius = 2.5;
    stPhysical.dMinCentAcc = 0.6;
    stQuality.iAcceptSinglePt = CDefine::I_NO;
    stQuality.iUseFilter = CDefine::I_YES;
    stQuality.iMaxDGPSAge = 59;
    stQuality.iMaxPosGuesses = 4;
    stGuide.iState = CDefine::I_OFF;
    stGuide.iTrend = 2;
    stGuide.dSwath = 0.0;
    stGuide.dANorth = stGuide.dAEast = stGuide.dBNorth = stGuide.dBEast = 0.0;
    vReset(true);
}

CVehicle::~CVehicle()
{
    vFreeList(&pstKinList);
    vFreeList(&pstAltList);
}

// ---- small helpers ------------------------------------------------------------

int CVehicle::iListSize(const SKinListElement* pstList)
{
    int n = 0;
    for (; pstList != nullptr; pstList = pstList->pstNext)
        ++n;
    return n;
}

double CVehicle::dTimeDiff(double a, double b)
{
    double d = a - b;
    if (d < D_MIDNIGHT_STEP)
        d += D_SECONDS_PER_DAY;
    return d;
}

double CVehicle::dAngleDiff(double a, double b)
{
    double d = a - b;
    if (d > CDefine::PI)
        d -= CDefine::TWOPI;
    else if (d < -CDefine::PI)
        d += CDefine::TWOPI;
    return d;
}

double CVehicle::dSign(double x)
{
    return x < 0.0 ? -1.0 : 1.0;
}

// atan2 with x kept at least 0.01 away from 0, so a step due north or south has a
// defined direction close to +-pi/2.
double CVehicle::dAtan2(double y, double x)
{
    if (std::fabs(x) < 0.01)
        x = dSign(x) * 0.01;
    return std::atan2(y, x);
}

double CVehicle::dToCompass(double a)
{
    double h = CDefine::HALFPI - a;
    if (h < 0.0)
        h += CDefine::TWOPI;
    return h;
}

double CVehicle::dSampleDistance(const SKinematic& p, const SKinematic& q)
{
    return std::sqrt((p.dX - q.dX) * (p.dX - q.dX) + (p.dY - q.dY) * (p.dY - q.dY));
}

double CVehicle::dGetMaxAccel() const
{
    double dMax = 0.0;
    for (const SKinListElement* p = pstKinList; p != nullptr; p = p->pstNext)
        if (p->stKin.dAccel > dMax)
            dMax = p->stKin.dAccel;
    return dMax;
}

double CVehicle::dGetPosTolerance(double dTNew, double dTPrev, double* pdDelT) const
{
    const double dDelT = dTimeDiff(dTNew, dTPrev);
    *pdDelT = dDelT;
    const double dTol = (stPhysical.dMaxAcc + 2.0 * dGetMaxAccel()) * 0.5 * dDelT * dDelT + D_BASE_TOLERANCE;
    return dTol > D_MAX_TOLERANCE ? D_MAX_TOLERANCE : dTol;
}

int CVehicle::iFindMeasured(SKinListElement** ppstFound, SKinListElement* pstList)
{
    for (; pstList != nullptr; pstList = pstList->pstNext)
        if (pstList->stKin.iStatus != I_KIN_PREDICTED) {
            *ppstFound = pstList;
            return 0;
        }
    *ppstFound = nullptr;
    return 1;
}

bool CVehicle::iTooFar(const SKinematic& stFix, const SKinematic& stPred, double dTol)
{
    dPosDeviation = dSampleDistance(stFix, stPred);
    return dPosDeviation > dTol;
}

CVehicle::SKinListElement* CVehicle::pstNewElement(const SKinematic& stKin)
{
    SKinListElement* p = new SKinListElement;
    p->stKin = stKin;
    return p;
}

void CVehicle::vFreeList(SKinListElement** ppstList)
{
    SKinListElement* p = *ppstList;
    while (p != nullptr) {
        SKinListElement* pNext = p->pstNext;
        delete p;
        p = pNext;
    }
    *ppstList = nullptr;
}

void CVehicle::vTrimList(SKinListElement* pstList)
{
    for (int i = 1; pstList != nullptr; ++i, pstList = pstList->pstNext)
        if (i == I_MAX_SAMPLES) {
            vFreeList(&pstList->pstNext);
            return;
        }
}

// ---- samples ------------------------------------------------------------------

void CVehicle::vPushSample(SKinListElement** ppstList, SKinListElement* pstElem)
{
    SKinListElement* pstHead = *ppstList;
    pstElem->pstNext = pstHead;
    *ppstList = pstElem;
    SKinematic& e = pstElem->stKin;

    if (pstHead == nullptr) {
        e.dDelX = e.dDelY = e.dDelZ = 0.0;
        e.dDist = e.dSpeed = e.dHeading = e.dDelHeading = e.dTurnRate = e.dAccel = 0.0;
        e.dDelT = 10000.0;
        e.iOnCurve = 0;
        e.iTrend = 1;
        e.iHaveTurn = 0;
        return;
    }

    const SKinematic& h = pstHead->stKin;
    e.dDelX = e.dX - h.dX;
    e.dDelY = e.dY - h.dY;
    e.dDelZ = e.dZ - h.dZ;
    e.dDelT = e.dT - h.dT;
    if (e.dDelT < 0.0) // step over midnight
        e.dDelT += D_SECONDS_PER_DAY;
    e.dDist = std::sqrt(e.dDelX * e.dDelX + e.dDelY * e.dDelY);
    e.dSpeed = e.dDelT > 0.0 ? e.dDist / e.dDelT : 0.0;
    e.dHeading = dAtan2(e.dDelY, e.dDelX);
    dStepDist = e.dDist;
    dStepTime = e.dDelT;

    if (pstHead->pstNext == nullptr) {
        e.dAccel = e.dDelHeading = e.dTurnRate = 0.0;
        e.iOnCurve = 0;
        e.iTrend = 2;
        e.iHaveTurn = 0;
        return;
    }

    dAccel = e.dDelT > 0.0 ? (e.dSpeed - h.dSpeed) / e.dDelT : 0.0;
    e.iHaveTurn = 1;
    e.dDelHeading = dAngleDiff(e.dHeading, h.dHeading);
    e.dTurnRate = e.dDelT > 0.0 ? e.dDelHeading / e.dDelT : 0.0;
    // A turn sharper than the smallest radius allows counts as almost none.
    const double dTurnUsed =
        e.dSpeed / stPhysical.dMinTRadius > std::fabs(e.dTurnRate) ? e.dTurnRate : dSign(e.dTurnRate) * 0.01;
    e.dAccel = std::fabs(dAccel) + std::fabs(dTurnUsed * e.dSpeed);

    e.iOnCurve = 0;
    if (stGuide.iState == CDefine::I_ON && e.dSpeed > 0.5 && std::fabs(std::sin(e.dDelHeading)) > 0.01 &&
        std::fabs(std::sin(dAngleDiff(dGuideDir, e.dHeading))) > 0.36)
        e.iOnCurve = 1;

    if (e.dDelHeading < 0.01)
        e.iTrend = 1;
    else if (e.dDelHeading > 0.01)
        e.iTrend = 0;
    else
        e.iTrend = 2;
}

// ---- fixes --------------------------------------------------------------------

int CVehicle::iUpdate(const CGPSPosition* pclNewPos, bool bReverse)
{
    // The quality comes from the receiver: without a fix there is no position to take.
    if (pclNewPos->iDiffStatus < 1)
        return 1;
    if (!CPosition::bUTMValid() || !pclNewPos->bTestFlag(CPosition::BIT_HAVE_DATA))
        return 1;
    CPosition::SUTMPos stUTM;
    if (pclNewPos->iGetUTMPos(&stUTM) != 0 || !std::isfinite(stUTM.dEasting) || !std::isfinite(stUTM.dNorthing))
        return 1;

    if (pclNewPos->iDiffStatus == 1 && stQuality.iAcceptSinglePt == CDefine::I_NO) {
        vReset(false);
        return 1;
    }

    if (stQuality.iUseFilter) {
        if (pclNewPos->iDiffStatus == 2 && iFilterOn == 0) {
            vReset(false);
            iFilterOn = 1;
        }
        if (pclNewPos->iDiffStatus == 1 && iFilterOn == 1)
            iFilterOn = 0;
    }

    const double dRawT = pclNewPos->dGetSecondsOfDay(0.0);
    const double dRawStep = m_dLastFixTime < 0.0 ? 0.0 : dTimeDiff(dRawT, m_dLastFixTime);
    m_dLastFixTime = dRawT;

    SKinematic stFix;
    stFix.dX = stUTM.dEasting;
    stFix.dY = stUTM.dNorthing;
    stFix.dZ = stUTM.fAltitude;
    stFix.dT = pclNewPos->dGetSecondsOfDay(dTimeResolution(dRawStep));

    // Beyond the longest gap the filter tests across, a prediction would only
    // extrapolate the old track over the gap: a new track starts.
    if (pstKinList != nullptr) {
        const double dStep = dTimeDiff(stFix.dT, pstKinList->stKin.dT);
        if (dStep < D_SAME_TIME || dStep > D_MAX_TEST_GAP)
            vReset(false);
    }

    vFilterSample(stFix, bReverse);
    return 0;
}

int CVehicle::iUpdateUTM(double dT, double dNorth_, double dEast_, double dAlt_, bool bReverse)
{
    if (!std::isfinite(dT) || !std::isfinite(dNorth_) || !std::isfinite(dEast_) || !std::isfinite(dAlt_))
        return 1;
    if (pstKinList != nullptr) {
        // A sample not later than the newest would break the distinct-times rules
        // of the speed and prediction arithmetic.
        const double dStep = dTimeDiff(dT, pstKinList->stKin.dT);
        if (dStep < D_SAME_TIME)
            return 1;
        if (dStep > D_MAX_TEST_GAP)
            vReset(false);
    }
    SKinematic stFix;
    stFix.dX = dEast_;
    stFix.dY = dNorth_;
    stFix.dZ = dAlt_;
    stFix.dT = dT;
    vFilterSample(stFix, bReverse);
    return 0;
}

void CVehicle::vFilterSample(const SKinematic& stFix, bool bReverse)
{
    enum EAction { TAKE_UNTESTED, TAKE_TESTED, OUTLIER };
    EAction eAction = TAKE_UNTESTED;
    double dTol = 0.0;
    bool bSwitched = false; // the alternative list became the track
    bool bPushed = false;   // a sample went onto the track

    SKinListElement* pstPred = new SKinListElement;
    pstPred->stKin.iStatus = I_KIN_PREDICTED;

    if (iFilterOn == 0) {
        eAction = pstKinList == nullptr ? TAKE_UNTESTED : TAKE_TESTED;
    } else {
        pstPred->stKin.dT = stFix.dT;
        SKinListElement* pstMeasured = nullptr;
        if (iFindMeasured(&pstMeasured, pstKinList) != 0 || iPredict(pstPred, pstMeasured) != 0) {
            eAction = TAKE_UNTESTED;
        } else {
            double dDelT = 0.0;
            dTol = dGetPosTolerance(stFix.dT, pstMeasured->stKin.dT, &dDelT);
            if (dDelT <= 0.0 || dDelT > D_MAX_TEST_GAP) {
                eAction = OUTLIER;
            } else if (!iTooFar(stFix, pstPred->stKin, dTol)) {
                eAction = TAKE_TESTED;
            } else {
                // Do the refused fixes form a consistent track of their own?
                eAction = OUTLIER;
                SKinListElement stPred2;
                stPred2.stKin.dT = stFix.dT;
                if (iPredict(&stPred2, pstAltList) == 0) {
                    double dDelT2 = 0.0;
                    const double dTol2 = dGetPosTolerance(stFix.dT, pstAltList->stKin.dT, &dDelT2);
                    if (dDelT2 > 0.0 && dDelT2 <= D_MAX_TEST_GAP && !iTooFar(stFix, stPred2.stKin, dTol2)) {
                        vFreeList(&pstKinList);
                        pstKinList = pstAltList;
                        pstAltList = nullptr;
                        eAction = TAKE_TESTED;
                        bSwitched = true;
                    }
                }
            }
        }
    }

    if (eAction == OUTLIER) {
        if (iKnowPosition == 0) {
            eAction = TAKE_TESTED;
        } else {
            ++iPosGuesses;
            ++iTotalPosGuesses;
            SKinListElement* pstRefused = pstNewElement(stFix);
            pstRefused->stKin.iStatus = I_KIN_REFUSED;
            vPushSample(&pstAltList, pstRefused);
            if (iPosGuesses > stQuality.iMaxPosGuesses) {
                vReset(false);
            } else {
                dPosTolerance = dTol;
                dHeadingError = 0.1;
                vPushSample(&pstKinList, pstPred);
                pstPred = nullptr;
                bPushed = true;
            }
        }
    }

    if (eAction != OUTLIER) {
        dPosTolerance = dTol;
        dHeadingError = 0.0;
        SKinListElement* pstTaken = pstNewElement(stFix);
        if (eAction == TAKE_TESTED) {
            pstTaken->stKin.iStatus = I_KIN_TESTED;
            iKnowPosition = 1;
            iHadPosition = 1;
        } else {
            pstTaken->stKin.iStatus = I_KIN_UNTESTED;
        }
        vPushSample(&pstKinList, pstTaken);
        vFreeList(&pstAltList);
        iPosGuesses = 0;
        bPushed = true;
    }

    vTrimList(pstKinList);
    vTrimList(pstAltList);
    delete pstPred;
    if (bSwitched) {
        // The heads of the old track say nothing about the new one; the open
        // chord of the distance starts again at the new track's oldest sample.
        vCloseChord();
        vRebuildHistory();
        m_stChordStart = m_stChordFar = stHistory(m_iHistoryCount - 1);
    } else if (bPushed) {
        vPushHistory(pstKinList->stKin);
    }
    vUpdateState(pstKinList, bReverse);
}

// ---- state --------------------------------------------------------------------

void CVehicle::vUpdateState(const SKinListElement* pstList, bool bReverse)
{
    if (pstList == nullptr)
        return;
    const bool bFeet = iUserUnits == CDefine::I_FEET;
    const double dLengthFactor = bFeet ? D_FEET_PER_METRE : 1.0;
    const double dSpeedFactor = bFeet ? D_MPH_PER_MS : D_KMH_PER_MS;

    const SKinematic& stHead = pstList->stKin;
    dNorth = stHead.dY;
    dEast = stHead.dX;
    dAlt = stHead.dZ;
    if (!m_bChordStart) {
        m_bChordStart = true;
        m_stChordStart = m_stChordFar = stHistory(0);
        m_dChordFar = m_dOpenChordRead = 0.0;
    }
    if (pstList->pstNext == nullptr)
        return;

    // Velocity and motion over a baseline that noise cannot fake: while it
    // spans neither 2 m nor 1 s the vehicle counts as standing.
    bool bJudged = false;
    const SHistoryPoint& stRef = stMotionReference(&bJudged);
    SKinematic stRefKin;
    stRefKin.dT = stRef.dT;
    stRefKin.dX = stRef.dX;
    stRefKin.dY = stRef.dY;

    const double dOldHeading = stVelocity.dHeading;
    const bool bWasMoving = iMoving != 0;
    stVelocity = stCalculateVelocity(&stHead, &stRefKin, bReverse);
    iMoving = bJudged && std::fabs(stVelocity.dSpeed) > stPhysical.dMinOpSpeed ? 1 : 0;

    // Distance in chords, counted only while moving: while the vehicle stands
    // the chord from its stop point stays open and uncounted, so noise adds
    // nothing and a creep counts once it moves.
    if (iMoving != 0)
        vExtendChord(stHistory(0));
    else if (bWasMoving)
        vCloseChord();

    if (iMoving == 0) {
        stVelocity.dHeading = dOldHeading;
        if (iStoppedCount++ != 0)
            dTimeStopped += dStepTime;
        dUserSpeed = 0.0;
        if (iHeldSet == 0) {
            iHeldSet = 1;
            dHeldNorth = dNorth;
            dHeldEast = dEast;
            dHeldAlt = dAlt * dLengthFactor;
            dOffsetNorth = dHeldNorth;
            dOffsetEast = dHeldEast;
            dOffsetAlt = dHeldAlt + stOffset.dUp * dLengthFactor;
        }
    } else {
        if (iStoppedCount != 0) {
            dTimeStopped = 0.0;
            iStoppedCount = 0;
        }
        iKnowHeading = 1;
        iHeldSet = 1;
        dCompassHeading = dToCompass(stVelocity.dHeading);
        dUserSpeed = stVelocity.dSpeed * dSpeedFactor;
        dHeldNorth = dNorth;
        dHeldEast = dEast;
        dHeldAlt = dAlt * dLengthFactor;
        const double a = stVelocity.dHeading + dOffsetAngle;
        dOffsetNorth = dHeldNorth + dOffsetRange * std::sin(a);
        dOffsetEast = dHeldEast + dOffsetRange * std::cos(a);
        dOffsetAlt = dHeldAlt + stOffset.dUp * dLengthFactor;
    }
    iCurrentTrend = stHead.iTrend;
}

CVehicle::SVelocity CVehicle::stCalculateVelocity(const SKinematic* pstCurr, const SKinematic* pstPrev,
                                                  bool bReverse)
{
    assert(pstCurr->dT != pstPrev->dT && "pstCurr->dT != pstPrev->dT");
    iKnowVelocity = CDefine::I_YES;
    const double dx = pstCurr->dX - pstPrev->dX;
    const double dy = pstCurr->dY - pstPrev->dY;
    const double s = bReverse ? -1.0 : 1.0;
    SVelocity stVel;
    stVel.dSpeed = s * std::sqrt(dx * dx + dy * dy) / dTimeDiff(pstCurr->dT, pstPrev->dT);
    // In reverse the vehicle faces against its displacement.
    stVel.dHeading = dAtan2(s * dy, s * dx);
    return stVel;
}

CVehicle::SVelocity CVehicle::stGetVelocity() const
{
    assert(iKnowVelocity == CDefine::I_YES && "iKnowVelocity == I_YES");
    return stVelocity;
}

int CVehicle::iGetVelocity(SVelocity* pstVel) const
{
    if (iKnowVelocity != CDefine::I_YES)
        return 1;
    *pstVel = stVelocity;
    return 0;
}

void CVehicle::vReset(bool bFull)
{
    iKnowPosition = iMoving = iPredictOnCurve = iKnowHeading = iKnowVelocity = 0;
    iPosGuesses = iTotalPosGuesses = iHeldSet = 0;
    iCurrentTrend = 1;
    stVelocity = SVelocity();
    dDistance = 0.0;
    dTimeStopped = 10000.0;
    iStoppedCount = 1000;
    dPosTolerance = 10000.0;
    dUserSpeed = dStepDist = dStepTime = 0.0;
    dPredictDist = 10.0;
    dHeadingError = 0.1;
    dPredictHeading = 0.0;
    vFreeList(&pstKinList);
    vFreeList(&pstAltList);
    vClearHistory();
    m_bChordStart = false;
    m_dChordFar = m_dOpenChordRead = 0.0;
    if (bFull) {
        iHadPosition = 0;
        dCompassHeading = 0.0;
        dHeldNorth = dHeldEast = dHeldAlt = 0.0;
        dOffsetNorth = dOffsetEast = dOffsetAlt = 0.0;
        dNorth = dEast = dAlt = 0.0;
        dAccel = 0.0;
    }
}

// ---- settings -----------------------------------------------------------------

void CVehicle::vSetQualityReqs(const SQuality* pstQuality)
{
    assert((pstQuality->iAcceptSinglePt == CDefine::I_NO || pstQuality->iAcceptSinglePt == CDefine::I_YES) &&
           "iAcceptSinglePt is I_NO or I_YES");
    assert((pstQuality->iUseFilter == CDefine::I_NO || pstQuality->iUseFilter == CDefine::I_YES) &&
           "iUseFilter is I_NO or I_YES");
    assert(pstQuality->iMaxDGPSAge > 30 && pstQuality->iMaxDGPSAge < 300 && "30 < iMaxDGPSAge < 300");
    assert(pstQuality->iMaxPosGuesses >= 0 && pstQuality->iMaxPosGuesses < 10 && "0 <= iMaxPosGuesses < 10");
    stQuality = *pstQuality;
    iFilterOn = stQuality.iUseFilter;
}

void CVehicle::vSetPhysProperties(const SPhysical* pstPhysical)
{
    stPhysical.dMaxAcc = dClampOpen(pstPhysical->dMaxAcc, 1.0, 10.0, 8.0);
    stPhysical.dMaxSpeed = dClampOpen(pstPhysical->dMaxSpeed, 1.0, 1000.0, 150.0);
    stPhysical.dMinOpSpeed = dClampOpen(pstPhysical->dMinOpSpeed, 0.05, 1.0, 0.22);
    stPhysical.dMinTRadius = dClampOpen(pstPhysical->dMinTRadius, 0.0, 1000.0, 2.5);
    stPhysical.dMinCentAcc = dClampOpen(pstPhysical->dMinCentAcc, 0.1, 2.0, 0.6);
}

void CVehicle::vSetUnits(int iUnits)
{
    assert((iUnits == CDefine::I_FEET || iUnits == CDefine::I_METERS) && "iUserUnits is I_FEET or I_METERS");
    iUserUnits = iUnits;
}

void CVehicle::vSetOffset(const SOffset* pstOffset)
{
    stOffset = *pstOffset;
    dOffsetAngle = dAtan2(stOffset.dLeft, stOffset.dForward);
    dOffsetRange = std::sqrt(stOffset.dLeft * stOffset.dLeft + stOffset.dForward * stOffset.dForward);
}

double CVehicle::dGetDistance(bool bKeep)
{
    const double d = dDistance + m_dChordFar - m_dOpenChordRead;
    if (!bKeep) {
        dDistance = 0.0;
        m_dOpenChordRead = m_dChordFar;
    }
    return d;
}

// The open chord's reach (its farthest point from the start) only grows, and
// closing the chord adds that reach: the distance never falls. At a turn back
// the chord closes at its farthest point, so the way there and the way back
// both count.
void CVehicle::vExtendChord(const SHistoryPoint& stHead)
{
    for (;;) {
        const double r = std::hypot(stHead.dX - m_stChordStart.dX, stHead.dY - m_stChordStart.dY);
        if (r > m_dChordFar) {
            m_dChordFar = r;
            m_stChordFar = stHead;
        }
        if (m_dChordFar > D_DISTANCE_CHORD) {
            vCloseChord();
            return;
        }
        if (m_dChordFar - r <= D_TURN_BACK)
            return;
        vCloseChord(); // the new chord from the turning point reaches the head
    }
}

void CVehicle::vCloseChord()
{
    dDistance += m_dChordFar - m_dOpenChordRead;
    m_stChordStart = m_stChordFar;
    m_dChordFar = m_dOpenChordRead = 0.0;
}

// ---- the heads' history -------------------------------------------------------

void CVehicle::vClearHistory()
{
    m_iHistoryCount = 0;
    m_iHistoryNewest = 0;
}

void CVehicle::vPushHistory(const SKinematic& stHead)
{
    m_iHistoryNewest = (m_iHistoryNewest + 1) % I_HISTORY;
    SHistoryPoint& st = m_astHistory[m_iHistoryNewest];
    st.dT = stHead.dT;
    st.dX = stHead.dX;
    st.dY = stHead.dY;
    if (m_iHistoryCount < I_HISTORY)
        ++m_iHistoryCount;
}

void CVehicle::vRebuildHistory()
{
    vClearHistory();
    const SKinListElement* apst[I_MAX_SAMPLES];
    int n = 0;
    for (const SKinListElement* p = pstKinList; p != nullptr && n < I_MAX_SAMPLES; p = p->pstNext)
        apst[n++] = p;
    while (n > 0)
        vPushHistory(apst[--n]->stKin);
}

const CVehicle::SHistoryPoint& CVehicle::stHistory(int iBack) const
{
    assert(iBack >= 0 && iBack < m_iHistoryCount);
    return m_astHistory[(m_iHistoryNewest - iBack + I_HISTORY) % I_HISTORY];
}

const CVehicle::SHistoryPoint& CVehicle::stMotionReference(bool* pbJudged) const
{
    const SHistoryPoint& stHead = stHistory(0);
    const SHistoryPoint* pstBaseline = nullptr; // the first 1 s and 7 heads back
    for (int i = 1; i < m_iHistoryCount; ++i) {
        const SHistoryPoint& st = stHistory(i);
        const double dAge = dTimeDiff(stHead.dT, st.dT);
        if (dAge <= D_REFERENCE_SPAN + D_TIME_EPSILON &&
            std::hypot(stHead.dX - st.dX, stHead.dY - st.dY) > D_REFERENCE_DIST) {
            *pbJudged = true;
            return st;
        }
        if (pstBaseline == nullptr && i >= I_REFERENCE_STEPS && dAge >= D_MOTION_BASELINE - D_TIME_EPSILON)
            pstBaseline = &st;
        if (pstBaseline != nullptr && dAge > D_REFERENCE_SPAN + D_TIME_EPSILON)
            break;
    }
    if (pstBaseline != nullptr) {
        *pbJudged = true;
        return *pstBaseline;
    }
    const SHistoryPoint& stOldest = stHistory(m_iHistoryCount - 1);
    *pbJudged = dTimeDiff(stHead.dT, stOldest.dT) >= D_MOTION_BASELINE - D_TIME_EPSILON;
    return stOldest;
}

bool CVehicle::bOnTrack(const SKinListElement* pstElement) const
{
    for (const SKinListElement* p = pstKinList; p != nullptr; p = p->pstNext)
        if (p == pstElement)
            return true;
    return false;
}

bool CVehicle::bCirclePoints(const SKinListElement* pstList, SHistoryPoint* pstP2, SHistoryPoint* pstP3) const
{
    const SKinematic& h = pstList->stKin;
    SHistoryPoint* apstWanted[2] = {pstP2, pstP3};
    int iFound = 0;
    double dFromX = h.dX, dFromY = h.dY;
    auto bTake = [&](double dT, double dX, double dY) {
        const double dAge = dTimeDiff(h.dT, dT);
        if (dAge <= D_TIME_EPSILON)
            return false; // the head itself, or a later head
        if (dAge > D_MAX_TEST_GAP)
            return true; // too old: stop looking
        if (std::hypot(dX - dFromX, dY - dFromY) >= D_CIRCLE_CHORD) {
            apstWanted[iFound]->dT = dT;
            apstWanted[iFound]->dX = dX;
            apstWanted[iFound]->dY = dY;
            dFromX = dX;
            dFromY = dY;
            ++iFound;
        }
        return iFound == 2;
    };
    if (bOnTrack(pstList)) {
        for (int i = 0; i < m_iHistoryCount; ++i) {
            const SHistoryPoint& st = stHistory(i);
            if (bTake(st.dT, st.dX, st.dY))
                break;
        }
    } else {
        for (const SKinListElement* p = pstList->pstNext; p != nullptr; p = p->pstNext)
            if (bTake(p->stKin.dT, p->stKin.dX, p->stKin.dY))
                break;
    }
    return iFound == 2;
}

// ---- prediction ---------------------------------------------------------------

int CVehicle::iPredict(SKinListElement* pstPred, SKinListElement* pstList)
{
    if (pstList == nullptr || pstList->pstNext == nullptr)
        return 1;
    const SKinematic& h = pstList->stKin;
    SKinematic& p = pstPred->stKin;
    const double dDelT = dTimeDiff(p.dT, h.dT);
    assert(dDelT > CDefine::SMALL && "dDelT > SMALL");

    dPredictDist = (h.dSpeed + stPhysical.dMinOpSpeed) * dDelT;

    const SKinListElement* pstSucc = pstList->pstNext;
    SHistoryPoint p2, p3;
    // The circle needs chords well beyond the receiver's noise: through samples
    // a few centimetres apart noise alone would make it turn.
    const bool bCircle = h.iOnCurve == 1 && pstSucc->stKin.iOnCurve == 1 && h.iTrend == pstSucc->stKin.iTrend &&
                         bCirclePoints(pstList, &p2, &p3);
    if (bCircle) {
        // Circle through the head and two older samples about 2 m apart: centre
        // where the perpendicular bisectors of the two chords meet.
        const SKinematic& p1 = h;
        double dy12 = p1.dY - p2.dY;
        if (std::fabs(dy12) < 0.01)
            dy12 = 0.01;
        const double dMa = -(p1.dX - p2.dX) / dy12;
        double dy23 = p2.dY - p3.dY;
        if (std::fabs(dy23) < 0.01)
            dy23 = 0.01;
        const double dMb = -(p2.dX - p3.dX) / dy23;
        const double dT13 = dTimeDiff(p1.dT, p3.dT);
        const double mx12 = (p1.dX + p2.dX) * 0.5, my12 = (p1.dY + p2.dY) * 0.5;
        const double mx23 = (p2.dX + p3.dX) * 0.5, my23 = (p2.dY + p3.dY) * 0.5;
        const double cx = ((my12 - my23) + dMb * mx23 - dMa * mx12) / (dMb - dMa);
        const double cy = dMa * (cx - mx12) + my12;
        // Parallel bisectors have no centre: predict along the line instead.
        if (dMa != dMb && dT13 > 0.0 && std::isfinite(cx) && std::isfinite(cy)) {
            const double dR = std::sqrt((p1.dX - cx) * (p1.dX - cx) + (p1.dY - cy) * (p1.dY - cy));
            const double a1 = dAtan2(p1.dY - cy, p1.dX - cx);
            const double a3 = dAtan2(p3.dY - cy, p3.dX - cx);
            const double w = dAngleDiff(a1, a3) / dT13; // angular speed about the centre
            const double a = a1 + w * dDelT;
            p.dX = cx + dR * std::cos(a);
            p.dY = cy + dR * std::sin(a);
            p.dZ = p1.dZ;
            // The circle's own tangent at the head (the head's last step is
            // as noisy as its few centimetres are short).
            dPredictHeading = a1 + (w < 0.0 ? -CDefine::HALFPI : CDefine::HALFPI) + w * dDelT;
            iPredictOnCurve = 1;
            return 0;
        }
    }
    iPredictOnCurve = 0;

    const SKinListElement* pstOldest = pstList;
    while (pstOldest->pstNext != nullptr)
        pstOldest = pstOldest->pstNext;
    const SKinematic& o = pstOldest->stKin;
    const double dSpan = dTimeDiff(h.dT, o.dT);
    assert(dSpan != 0.0 && "H.dT != O.dT");

    double dDir = dAtan2(h.dY - o.dY, h.dX - o.dX);
    const double dDist = std::sqrt((h.dX - o.dX) * (h.dX - o.dX) + (h.dY - o.dY) * (h.dY - o.dY));
    if (stGuide.iState == CDefine::I_ON) {
        // Nearly along the guide line: predict exactly along it.
        const double d = dAngleDiff(dDir, dGuideDir);
        if (std::fabs(d) < CDefine::PI / 15.0)
            dDir = dGuideDir;
        else if (std::fabs(d) > 14.0 * CDefine::PI / 15.0)
            dDir = dGuideDir + CDefine::PI;
    }
    const double s = dDist / dSpan * dDelT; // the list's average speed
    p.dX = h.dX + s * std::cos(dDir);
    p.dY = h.dY + s * std::sin(dDir);
    p.dZ = h.dZ;
    dPredictHeading = dDir;
    return 0;
}

int CVehicle::iGetPrediction(SKinematic* pstOut, float fTAhead)
{
    assert(fTAhead >= 0.0f && "fTAhead >= 0");
    if (pstKinList == nullptr)
        return 1;
    if (fTAhead < 0.1f) {
        *pstOut = pstKinList->stKin;
        return 0;
    }
    SKinListElement stScratch;
    stScratch.stKin.dT = pstKinList->stKin.dT + fTAhead;
    if (iPredict(&stScratch, pstKinList) != 0)
        return 1;
    *pstOut = stScratch.stKin;
    return 0;
}

int CVehicle::iGetBoomPrediction(SKinematic* pstOut, float fTAhead)
{
    const int iRes = iGetPrediction(pstOut, fTAhead);
    if (iRes == 0 && std::fabs(dBoomOffset) > 0.01) {
        pstOut->dY += dBoomOffset * std::sin(dPredictHeading);
        pstOut->dX += dBoomOffset * std::cos(dPredictHeading);
    }
    return iRes;
}

namespace {

// The rules of a guidance record; swath, trend and the A-B points matter only while it is on.
bool bGuideValid(const CVehicle::SGuidance& g)
{
    if (g.iState == CDefine::I_OFF)
        return true;
    if (g.iState != CDefine::I_ON)
        return false;
    return (g.iTrend == 0 || g.iTrend == 1) && g.dSwath > CDefine::SMALL && g.dSwath < CDefine::LARGE &&
           g.dANorth > 0.0 && g.dANorth < 1e7 && g.dAEast > 0.0 && g.dAEast < 2e6 && g.dBNorth > 0.0 &&
           g.dBNorth < 1e7 && g.dBEast > 0.0 && g.dBEast < 2e6;
}

} // namespace

void CVehicle::vSetGuideState(const SGuidance* pstGuide)
{
    assert(bGuideValid(*pstGuide) && "guidance state within its ranges");
    if (pstGuide->iState == CDefine::I_ON)
        dGuideDir = dAtan2(pstGuide->dBNorth - pstGuide->dANorth, pstGuide->dBEast - pstGuide->dAEast);
    stGuide = *pstGuide;
}

void CVehicle::vGetGuideState(SGuidance* pstGuide) const
{
    assert(bGuideValid(stGuide) && "guidance state within its ranges");
    *pstGuide = stGuide;
}

void CVehicle::vGetHeadingErrorBox(double* pdEast, double* pdNorth)
{
    double S = 0.0, Q = 0.0;
    int n = 0;
    for (const SKinListElement* p = pstKinList; p != nullptr && p->stKin.iHaveTurn == 1; p = p->pstNext) {
        S += p->stKin.dTurnRate;
        Q += p->stKin.dTurnRate * p->stKin.dTurnRate;
        ++n;
    }
    dHeadingError = n > 2 ? (Q - S * S) / n : 0.1;
    const double h = dPredictHeading, e = dHeadingError, d = dPredictDist;
    *pdEast = d * (std::cos(h) - std::cos(h + e));
    *pdNorth = d * (std::sin(h) - std::sin(h + e));
}
