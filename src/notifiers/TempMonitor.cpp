/*
 * Folds the readings of two temperature sensors into one alert level and signals its changes. The
 * constructor puts a socket notifier on each sensor that has a descriptor; both slots lead to
 * vHandleReading, which drains the node, takes the reading, updates that sensor's flags and
 * derives the level from the flags of both.
 */
#include "notifiers/TempMonitor.h"

#include "devices/DebugOutput.h"
#include "devices/KeptNode.h"
#include "devices/OrvaneTemperature.h"

#include <ostream>

namespace TempMonitor {

namespace {

// The sensors' descriptors, fetched once.
int iSensorFd(int iSensor)
{
    static const int s_aiFd[2] = {Orvane::Temperature::iGetFd(0), Orvane::Temperature::iGetFd(1)};
    return s_aiFd[iSensor];
}

constexpr int I_NOTIFY_ALL = 7; // the three notification requests

} // namespace

CTempMonitor::CTempMonitor() : QObject(nullptr)
{
    vWatch(0);
    vWatch(1);
}

CTempMonitor::~CTempMonitor() = default;

void CTempMonitor::vWatch(int iSensor)
{
    const int iFd = iSensorFd(iSensor);
    if (iFd < 0) {
        DebugOutput::clConsoleStream() << "$PVLT,Temperature sensor " << iSensor << " not available, not watched"
                                       << std::endl;
        return;
    }
    SSensor& rst = m_astSensors[iSensor];
    rst.pclNotifier = std::make_unique<QSocketNotifier>(iFd, QSocketNotifier::Read);
    connect(rst.pclNotifier.get(), &QSocketNotifier::activated, this, [this, iSensor](QSocketDescriptor clFd) {
        if (iSensor == 0)
            vHandleSensor0NewData(static_cast<int>(clFd));
        else
            vHandleSensor1NewData(static_cast<int>(clFd));
    });
    Orvane::Temperature::vSetNotify(iSensor, I_NOTIFY_ALL);
}

void CTempMonitor::vHandleSensor0NewData(int) { vHandleReading(0); }

void CTempMonitor::vHandleSensor1NewData(int) { vHandleReading(1); }

void CTempMonitor::vHandleReading(int iSensor)
{
    SSensor& rstThis = m_astSensors[iSensor];
    const SSensor& rstOther = m_astSensors[1 - iSensor];
    // The node stays readable until its notices are read.
    if (rstThis.pclNotifier && KSFamily::iDrainNotices(iSensorFd(iSensor)) < 0) {
        // Nothing in this class enables the notifier again, so the socket triggers no more
        // readings for this sensor. The one below is still attempted.
        rstThis.pclNotifier->setEnabled(false);
        DebugOutput::clConsoleStream() << "$PVLT,Temperature sensor " << iSensor << " hung up" << std::endl;
    }
    Orvane::Temperature::STemperature stReading;
    // An invalid reading returns with the hot and critical flags as they were, but it no longer
    // keeps the other sensor from cooling down.
    rstThis.bValid = Orvane::Temperature::bGetTemperature(iSensor, &stReading) && stReading.ucValid != 0;
    if (!rstThis.bValid)
        return;

    const float fCelsius = stReading.fCelsius;
    rstThis.bCool = fCelsius < F_COOL_CELSIUS;
    // Suppose sensor 0 reached 66 and sensor 1 last read 62. A 59 from sensor 0 leaves it hot,
    // because sensor 1 is not cool. Once sensor 1 reads 58, the next reading of sensor 0 below 60
    // clears the flag; a sensor's hot flag changes only on its own readings.
    if (!rstThis.bHot)
        rstThis.bHot = fCelsius >= F_HOT_CELSIUS;
    else if (rstThis.bCool && (!rstOther.bValid || rstOther.bCool))
        rstThis.bHot = false;
    // Critical follows each sensor's own last valid reading, so a cool sensor
    // cannot talk a hot one out of it.
    rstThis.bCritical = fCelsius >= F_CRITICAL_CELSIUS;

    // Critical has no hysteresis: a sensor going from 70.0 to 69.9 drops the level to raised,
    // unless the other one is critical, because its hot flag is still set.
    EAlertLevel eLevel = I_LEVEL_NORMAL;
    if (m_astSensors[0].bCritical || m_astSensors[1].bCritical)
        eLevel = I_LEVEL_CRITICAL;
    else if (m_astSensors[0].bHot || m_astSensors[1].bHot)
        eLevel = I_LEVEL_RAISED;
    if (eLevel != m_eLevel) {
        m_eLevel = eLevel;
        emit TempAlertLevelChanged(m_eLevel);
    }
}

CTempMonitor& clTempMonitor()
{
    static CTempMonitor s_clMonitor;
    return s_clMonitor;
}

} // namespace TempMonitor
