/*
 * Passes GPS notifier records on to CModel and announces changes of its data as Qt signals. Fixes,
 * speeds and times are converted from their record form first, and a fix that cannot be used is
 * treated like a lost one. The data functions let CModel act before they emit, the specific signal
 * ahead of DataChanged, so directly connected receivers find the new state. The constructor makes
 * the GPS connections, and the destructor withdraws the model from the signaller if it is still
 * the current one.
 */
#include "model/OrvaneModel.h"

#include "core/GPSPosition.h"
#include "core/TimeStuff.h"
#include "devices/DebugOutput.h"
#include "fielddata/BoundaryObjectSet.h"
#include "fielddata/GuidePolygonSet.h"
#include "fielddata/RecordObjectSet.h"
#include "model/Signaller.h"
#include "notifiers/GPSNotifier.h"

#include <cassert>
#include <ostream>

namespace {

// The record as a latitude/longitude position; false when it cannot be one.
bool bToLatLon(const KSFamily::GPS::SGGA& stGGA, CPosition::SLatLonPos& rstPos)
{
    const timeval stGpsTime = tvFromRecordTime(stGGA.stGpsTime);
    rstPos.dLatitude = stGGA.dLatitude;
    rstPos.dLongitude = stGGA.dLongitude;
    rstPos.fAltitude = static_cast<float>(stGGA.dAltitude);
    rstPos.iYYDDD = TimeStuff::iToYYDDD(stGpsTime);
    rstPos.fTimeHMS = TimeStuff::fToHMS(stGpsTime);
    // The check needs the filled position, so rstPos has been written even when the result is
    // false; callers must go by the result.
    return CPosition::bLatLonUsable(rstPos);
}

// UTC millisecond of the day of a record time.
int iMsOfDay(const timeval& stTime)
{
    constexpr long long I_MS_PER_DAY = 86400000;
    // The seconds are widened before the multiplication, since present-day times in milliseconds
    // do not fit in 32 bits. Microseconds are cut, not rounded: 1999 gives 1 ms.
    const long long llMs = static_cast<long long>(stTime.tv_sec) * 1000 + stTime.tv_usec / 1000;
    // The remainder keeps the sign of a negative time, so a day is added and the remainder taken
    // again. A time of -1 ms gives -1, then 86399999, which keeps the result within 0 to 86399999.
    return static_cast<int>(((llMs % I_MS_PER_DAY) + I_MS_PER_DAY) % I_MS_PER_DAY);
}

} // namespace

COrvaneModel::COrvaneModel(CGeoObjectSet*& rpclGuidelines, CRecordObjectSet*& rpclRecords,
                           CGeoObjectSet*& rpclGuideCircles, CGuidePolygonSet*& rpclGuidePolygons,
                           CBoundaryObjectSet*& rpclBoundaries, bool bUncorrGpsRequired, bool bDiffGpsRequired)
    : QObject(nullptr)
    , CModel(rpclGuidelines, rpclRecords, rpclGuideCircles, rpclGuidePolygons, rpclBoundaries, bUncorrGpsRequired,
             bDiffGpsRequired)
{
    using GPSNotifier::CGPSNotifier;
    CGPSNotifier& rclGps = GPSNotifier::clGPSNotifier();
    OrvaneSignaller::CSignaller& rclSignaller = clSignaller();
    bool bOkay = static_cast<bool>(connect(&rclGps, &CGPSNotifier::NewGGA, this, &COrvaneModel::vHandleNewGGA));
    // With connect on the left of &&, this and the later connections are tried even after an
    // earlier one has failed.
    bOkay = connect(&rclGps, &CGPSNotifier::LostGGA, this, &COrvaneModel::vHandleLostGGA) && bOkay;
    bOkay = connect(this, &COrvaneModel::PositionHandled, &rclSignaller, &OrvaneSignaller::CSignaller::vPositionHandled) &&
            bOkay;
    bOkay = connect(&rclGps, &CGPSNotifier::NewVTG, this, &COrvaneModel::vHandleNewVTG) && bOkay;
    bOkay = connect(&rclGps, &CGPSNotifier::LostVTG, this, &COrvaneModel::vHandleLostVTG) && bOkay;
    bOkay = connect(&rclGps, &CGPSNotifier::NewZDA, this, &COrvaneModel::vHandleNewZDA) && bOkay;
    bOkay = connect(&rclGps, &CGPSNotifier::LostZDA, this, &COrvaneModel::vHandleLostZDA) && bOkay;
    assert(bOkay);
}

COrvaneModel::~COrvaneModel()
{
    // A different model may have become current in the meantime and must stay so. When this one is
    // current, clearing the pointer keeps the data controller from using a destroyed object.
    if (clSignaller().pclCurrentModel() == this)
        clSignaller().vSetCurrentModel(nullptr);
}

void COrvaneModel::vHandleNewGGA(const KSFamily::GPS::SGGA& stGGA)
{
    CPosition::SLatLonPos stPos;
    // Just the value 1 counts as valid, and it is tested first, so a record marked otherwise is
    // not converted at all.
    if (stGGA.ucValid != 1 || !bToLatLon(stGGA, stPos)) {
        DebugOutput::clConsoleStream() << "$PVLT,DBG,GGA record refused (valid " << static_cast<int>(stGGA.ucValid)
                                       << ", lat " << stGGA.dLatitude << ", lon " << stGGA.dLongitude
                                       << "): handled as lost" << std::endl;
        CModel::vGpsMessageLost(0);
    } else {
        CGPSPosition clFix(&stPos, stGGA.iQuality);
        // The float hhmmss.ss keeps only 1/64 s late in the day: 10 Hz fixes
        // would come 93 or 110 ms apart. The millisecond comes from the record.
        clFix.vSetMsOfDay(iMsOfDay(tvFromRecordTime(stGGA.stGpsTime)));
        CModel::vNewPosition(clFix, stGGA.iQuality, stGGA.iStationId, stGGA.iPeriodMs);
    }
    // Emitted for accepted and refused records alike, so each GGA record that arrives is answered
    // by one signal. vHandleLostGGA does not emit it.
    emit PositionHandled();
}

// The number tells CModel which message stopped: 0 for GGA, 1 for VTG and 2 for ZDA.
void COrvaneModel::vHandleLostGGA() { CModel::vGpsMessageLost(0); }

void COrvaneModel::vHandleNewVTG(const KSFamily::GPS::SVTG& stData)
{
    const timeval stReceived = tvFromRecordTime(stData.stReceiveTime);
    // The operator is called by its qualified name because timeval is a global type, for which
    // argument-dependent lookup does not search TimeStuff.
    const double dInterval = TimeStuff::operator-(stReceived, m_stPreviousVTG);
    // Stored after the subtraction, or the interval would be zero. A lost VTG leaves it alone, so
    // the first record after a gap yields an interval spanning the whole gap.
    m_stPreviousVTG = stReceived;
    CModel::vNewVelocity(stData.dSpeed, dInterval);
}

void COrvaneModel::vHandleLostVTG() { CModel::vGpsMessageLost(1); }

void COrvaneModel::vHandleNewZDA(const KSFamily::GPS::SZDA& stData)
{
    CModel::vNewTime(tvFromRecordTime(stData.stUtc));
}

void COrvaneModel::vHandleLostZDA() { CModel::vGpsMessageLost(2); }

void COrvaneModel::vSetR2P(const CPosition& clPosition)
{
    // The qualified call runs the base version; unqualified, it would call this function again
    // without end. The functions below rely on the same form.
    CModel::vSetR2P(clPosition);
    emit R2PSet();
    emit DataChanged();
}

void COrvaneModel::vClearR2P()
{
    CModel::vClearR2P();
    emit R2PCleared();
    emit DataChanged();
}

// This overload and the next each emit for themselves and do not call one another, so one switch
// is announced once whichever set type the caller holds.
void COrvaneModel::vSwitchAppliedData(CRecordObjectSet* pclSet, bool bKeep)
{
    CModel::vSwitchAppliedData(pclSet, bKeep);
    emit AppliedDataSwitched();
    emit DataChanged();
}

void COrvaneModel::vSwitchAppliedData(CGeoObjectSet* pclSet, bool bKeep)
{
    CModel::vSwitchAppliedData(pclSet, bKeep);
    emit AppliedDataSwitched();
    emit DataChanged();
}

void COrvaneModel::vClearAppliedData()
{
    // Clearing has a signal of its own, so receivers can tell emptied data from a replaced set;
    // those that care for neither can follow DataChanged.
    CModel::vClearAppliedData();
    emit AppliedDataCleared();
    emit DataChanged();
}

void COrvaneModel::vSwitchGuidelineData(CGeoObjectSet* pclSet, bool bKeep)
{
    CModel::vSwitchGuidelineData(pclSet, bKeep);
    emit GuidelineDataSwitched();
    emit DataChanged();
}

void COrvaneModel::vClearGuidelineData()
{
    CModel::vClearGuidelineData();
    emit GuidelineDataCleared();
    emit DataChanged();
}

void COrvaneModel::vSwitchGuideCircleData(CGeoObjectSet* pclSet, bool bKeep)
{
    CModel::vSwitchGuideCircleData(pclSet, bKeep);
    emit GuideCircleDataSwitched();
    emit DataChanged();
}

void COrvaneModel::vClearGuideCircleData()
{
    CModel::vClearGuideCircleData();
    emit GuideCircleDataCleared();
    emit DataChanged();
}

// As with the applied data, both necklace overloads emit their own pair of signals.
void COrvaneModel::vSwitchNecklaceData(CGuidePolygonSet* pclSet, bool bKeep)
{
    CModel::vSwitchNecklaceData(pclSet, bKeep);
    emit NecklaceDataSwitched();
    emit DataChanged();
}

void COrvaneModel::vSwitchNecklaceData(CGeoObjectSet* pclSet, bool bKeep)
{
    CModel::vSwitchNecklaceData(pclSet, bKeep);
    emit NecklaceDataSwitched();
    emit DataChanged();
}

void COrvaneModel::vClearNecklaceData()
{
    CModel::vClearNecklaceData();
    emit NecklaceDataCleared();
    emit DataChanged();
}

// A call that came back through the virtual overload would announce the switch twice. This form
// offers no bKeep and passes false.
void COrvaneModel::vSwitchBoundaryData(CBoundaryObjectSet* pclSet)
{
    // CModel's own overload would come back through the virtual one.
    CModel::vSwitchBoundaryData(static_cast<CGeoObjectSet*>(pclSet), false);
    emit BoundaryDataSwitched();
    emit DataChanged();
}

void COrvaneModel::vSwitchBoundaryData(CGeoObjectSet* pclSet, bool bKeep)
{
    CModel::vSwitchBoundaryData(pclSet, bKeep);
    emit BoundaryDataSwitched();
    emit DataChanged();
}

void COrvaneModel::vClearBoundaryData()
{
    CModel::vClearBoundaryData();
    emit BoundaryDataCleared();
    emit DataChanged();
}
