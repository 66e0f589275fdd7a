// Test helpers for the console's model object and the signaller: the model
// on its own data sets, made the signaller's current model, and GPS driver
// records as the notifier hands them out. The signaller, the GPS notifier
// and the UTM frame are process-wide, so the tests run each case in a
// forked child.
#pragma once

#include "devices/KSFamilyGPS.h"
#include "guidance/GuidanceDataSets.h"
#include "model/OrvaneModel.h"
#include "model/Signaller.h"

#include "QtApp.h"

#include <QStringList>

#include <cstdint>

namespace TestSupport {

class CConsoleModelRig {
public:
    explicit CConsoleModelRig(bool bMakeCurrent = true, bool bUncorrGpsRequired = false, bool bDiffGpsRequired = false)
        : m_rclApp(rclCoreApp())
        , m_clModel(m_clSets.pclGuidelines, m_clSets.pclApplied, m_clSets.pclCircles, m_clSets.pclNecklace,
                    m_clSets.pclBoundaries, bUncorrGpsRequired, bDiffGpsRequired)
    {
        if (bMakeCurrent)
            clSignaller().vSetCurrentModel(&m_clModel);
    }
    CConsoleModelRig(const CConsoleModelRig&) = delete;
    CConsoleModelRig& operator=(const CConsoleModelRig&) = delete;

    COrvaneModel& rclModel() { return m_clModel; }
    Guidance::CGuidanceDataSets& rclSets() { return m_clSets; }

private:
    QCoreApplication& m_rclApp;
    Guidance::CGuidanceDataSets m_clSets;
    COrvaneModel m_clModel;
};

// A valid location record: the time of day (s) on 2026-04-30, fix period 100 ms.
inline KSFamily::GPS::SGGA stGGA(double dLatitude, double dLongitude, int iQuality, double dSecondOfDay)
{
    constexpr int32_t I_DAY = 1777507200; // 2026-04-30 00:00:00 UTC
    KSFamily::GPS::SGGA st{};
    st.ucValid = 1;
    const int32_t iSec = I_DAY + static_cast<int32_t>(dSecondOfDay);
    const int32_t iUsec = static_cast<int32_t>((dSecondOfDay - static_cast<int32_t>(dSecondOfDay)) * 1e6 + 0.5);
    st.stGpsTime = {iSec, iUsec};
    st.stReceiveTime = {iSec, iUsec};
    st.dLatitude = dLatitude;
    st.dLongitude = dLongitude;
    st.iQuality = iQuality;
    st.iSatellites = 9;
    st.dAltitude = 120.0;
    st.iPeriodMs = 100;
    st.iStationId = 7;
    return st;
}

// The names of the entries, without their arguments.
inline QStringList clBareNames(const QStringList& aclEntries)
{
    QStringList acl;
    for (const QString& cl : aclEntries)
        acl.append(cl.section(QLatin1Char('('), 0, 0));
    return acl;
}

} // namespace TestSupport
