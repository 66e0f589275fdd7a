#include "SteerPost.h"

#include "core/Define.h"
#include "core/Geodetic.h"
#include "core/Position.h"
#include "core/TimeStuff.h"
#include "devices/GGAPosition.h"
#include "geometry/Primitives.h"

#include <cmath>

using TimeStuff::operator-;
using TimeStuff::operator==;

namespace {

constexpr double D_RAD_PER_DEG = CDefine::PI / 180.0;

// Angle (rad) from true north to grid north at the point, clockwise, in the
// program-wide UTM frame: the grid bearing of the meridian through the point,
// negated, from the frame's own conversion of a step of it. 0 before a frame
// is chosen.
double dGridConvergence(double dLatitudeDeg, double dLongitudeDeg)
{
    if (!CPosition::bUTMValid())
        return 0.0;
    const double dStep = 1.0e-6; // rad of latitude, about 6 m
    const double dLatitude = dLatitudeDeg * D_RAD_PER_DEG;
    const double dLongitude = dLongitudeDeg * D_RAD_PER_DEG;
    const double dCentralMeridian = CGeodetic::dGetCentralMeridian(CPosition::iUTMZONE) * D_RAD_PER_DEG;
    double dNorth0 = 0.0, dEast0 = 0.0, dNorth1 = 0.0, dEast1 = 0.0;
    int iHemisphere = CPosition::iHEMISPHERE;
    CGeodetic::vLatLonToUTM(dLatitude - dStep, dLongitude, &dNorth0, &dEast0, dCentralMeridian, &iHemisphere);
    iHemisphere = CPosition::iHEMISPHERE;
    CGeodetic::vLatLonToUTM(dLatitude, dLongitude, &dNorth1, &dEast1, dCentralMeridian, &iHemisphere);
    return -std::atan2(dEast1 - dEast0, dNorth1 - dNorth0);
}

} // namespace

CSteerPost::CSteerPost(KSFamily::GPS::IRecordSource& rclSource, SkardenProtocol::CSkarden& rclModule)
    : m_rclSource(rclSource), m_rclModule(rclModule)
{
    CVehicle::SQuality stQuality = m_clVehicle.stGetQualityReqs();
    stQuality.iAcceptSinglePt = 1;
    m_clVehicle.vSetQualityReqs(&stQuality);
}

bool CSteerPost::bRunPass()
{
    iReadPosition(&m_clVehicle);
    iReadVelocityRecord();
    if (m_bNewFix && bPositionFresh() && !bVelocityRecordFast()) {
        vSend(dModelHeading(), m_clVehicle.dGetSpeed(), m_clVehicle.dGetAcceleration());
        return true;
    }
    if (m_bNewVelocity && bPositionFresh() && bVelocityRecordFast()) {
        vSend(m_dCourse, m_dSpeed, m_dAcceleration);
        return true;
    }
    return false;
}

int CSteerPost::iReadPosition(CVehicle* pclVehicle)
{
    m_bNewFix = false;
    KSFamily::GPS::SGGA stGGA{};
    if (!m_rclSource.bGetGGA(&stGGA) || !KSFamily::GPS::bIsValid(stGGA.ucValid))
        return 0;
    // A receiver that lost its fix may repeat its last coordinates with
    // quality 0: that is no fix to steer by.
    if (stGGA.iQuality <= 0)
        return 0;
    const timeval stReceived = tvFromRecordTime(stGGA.stReceiveTime);
    if (TimeStuff::rstCurrentTime() - stReceived >= D_FRESH_SECONDS)
        return 0;
    if (stReceived == m_stLastFixTime)
        return 0;
    m_stLastFixTime = stReceived;
    m_dFixLatitude = stGGA.dLatitude;
    m_dFixLongitude = stGGA.dLongitude;
    const CGPSPosition clPos = KSFamily::GPS::clPositionFromGGA(stGGA, KSFamily::GPS::iGpsDate(stGGA));
    pclVehicle->iUpdate(&clPos, false);
    m_bNewFix = true;
    return 1;
}

int CSteerPost::iReadVelocityRecord()
{
    m_bNewVelocity = false;
    KSFamily::GPS::SVTG stVTG{};
    if (!m_rclSource.bGetVTG(&stVTG) || !KSFamily::GPS::bIsValid(stVTG.ucValid))
        return 0;
    const timeval stReceived = tvFromRecordTime(stVTG.stReceiveTime);
    if (TimeStuff::rstCurrentTime() - stReceived >= D_FRESH_SECONDS) {
        m_bPreviousTaken = false;
        return 0;
    }
    if (stReceived == m_stLastVelocityTime)
        return 0;
    const double dInterval = stReceived - m_stLastVelocityTime;
    m_stLastVelocityTime = stReceived;
    // After a gap (or a receive time that went back) the record is only the
    // reference for the next one.
    if (dInterval >= D_FRESH_SECONDS || dInterval <= 0.0) {
        m_bPreviousTaken = false;
        return 0;
    }
    if (m_bPreviousTaken)
        m_dAcceleration = (stVTG.dSpeed - m_dSpeed) / dInterval;
    m_dSpeed = stVTG.dSpeed;
    // The course counts clockwise from north; the widened record's heading
    // counts from east and is not what the module takes.
    m_dCourse = stVTG.dCourseRadians;
    m_dInterval = dInterval;
    m_bNewVelocity = true;
    m_bPreviousTaken = true;
    return 1;
}

bool CSteerPost::bPositionFresh() const
{
    return TimeStuff::rstCurrentTime() - m_stLastFixTime < D_FRESH_SECONDS;
}

bool CSteerPost::bVelocityRecordFast() const
{
    return m_dInterval < D_FAST_INTERVAL && TimeStuff::rstCurrentTime() - m_stLastVelocityTime < D_FRESH_SECONDS;
}

double CSteerPost::dModelHeading() const
{
    return CompGeom::Primitives::dNormalizeAngle(m_clVehicle.dGetHeading() +
                                                 dGridConvergence(m_dFixLatitude, m_dFixLongitude));
}

void CSteerPost::vSend(double dHeading, double dSpeed, double dAcceleration)
{
    m_rclModule.vSetHeading(static_cast<float>(dHeading));
    m_rclModule.vSetVelocity(static_cast<float>(dSpeed));
    m_rclModule.vSetAcceleration(static_cast<float>(dAcceleration));
}
