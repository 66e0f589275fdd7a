// TempMonitor::CTempMonitor: the board's two temperature sensors, read
// whenever they report, folded into one alert level with a hysteresis per
// sensor: 0 normal, 1 raised (a sensor reached 65.0 degrees Celsius; it stays
// hot until it and the other sensor, when that has a valid reading, read
// below 60.0), 2 critical (the last valid reading of either sensor is 70.0 or
// more). The backlight arbitrator dims on a raised level; the power notifier
// powers down at the critical one.
//
// A sensor whose node cannot be opened is left unwatched (one diagnostic
// line); an invalid or failed reading changes nothing but that sensor's
// valid flag.
#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <memory>

namespace TempMonitor {

class CTempMonitor : public QObject {
    Q_OBJECT

public:
    enum EAlertLevel { I_LEVEL_NORMAL = 0, I_LEVEL_RAISED = 1, I_LEVEL_CRITICAL = 2 };
    Q_ENUM(EAlertLevel)

    static constexpr float F_HOT_CELSIUS = 65.0f;
    static constexpr float F_COOL_CELSIUS = 60.0f; // cool below this
    static constexpr float F_CRITICAL_CELSIUS = 70.0f;

    ~CTempMonitor() override;
    CTempMonitor(const CTempMonitor&) = delete;
    CTempMonitor& operator=(const CTempMonitor&) = delete;

    EAlertLevel eGetAlertLevel() const { return m_eLevel; }

signals:
    // Declared for listeners; the monitor does not emit them.
    void NewSensor0Temperature(float fTemp);
    void NewSensor1Temperature(float fTemp);
    void TempAlertLevelChanged(TempMonitor::CTempMonitor::EAlertLevel eLevel);

public slots:
    // A sensor has a new reading (fd is not used).
    void vHandleSensor0NewData(int fd);
    void vHandleSensor1NewData(int fd);

private:
    friend CTempMonitor& clTempMonitor();
    CTempMonitor();

    struct SSensor {
        std::unique_ptr<QSocketNotifier> pclNotifier; // none when the node cannot be opened
        bool bValid = false;    // the last reading succeeded
        bool bHot = false;
        bool bCool = false;     // the last valid reading was below 60.0
        bool bCritical = false; // the last valid reading was 70.0 or more
    };

    void vWatch(int iSensor);
    void vHandleReading(int iSensor);

    SSensor m_astSensors[2];
    EAlertLevel m_eLevel = I_LEVEL_NORMAL;
};

// The single monitor, created on the first call (a QCoreApplication must exist).
CTempMonitor& clTempMonitor();

} // namespace TempMonitor
