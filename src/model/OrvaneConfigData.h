// COrvaneConfigData: the console's one settings object with its saving
// policy. Every change (re)starts a 10 s countdown whose end writes all 140
// settings files at once, so a burst of changes is written once, 10 s after
// the last; stage 5 of a power-down writes them at once. Reached everywhere
// through OrvaneConfigData::clCfg(); main loads it with bLoad at start-up.
//
// The countdown is a QTimer (the model library sees no other timer); the
// moment it is due is also kept on the time library's monotonic clock, so a
// test can check the countdown without waiting. Event-loop thread only.
#pragma once

#include "model/OrvaneConfigDataValues.h"

#include <cstdint>

class QTimer;

class COrvaneConfigData : public COrvaneConfigDataValues {
    Q_OBJECT

public:
    static constexpr int I_SAVE_DELAY_MS = 10000;

    // The console makes its one object through clCfg; tests make their own.
    COrvaneConfigData();
    ~COrvaneConfigData() override;

    // Defaults, then every settings file; true when all were read.
    bool bLoad();
    // Every settings file, then the countdown stops; true when all were written.
    bool bSave();

    const QTimer& clSaveTimer() const { return *m_pclSaveTimer; }
    // Monotonic time (TimeStuff, microseconds) at which the running countdown
    // ends; meaningless while it is stopped.
    int64_t llGetSaveDueMicroseconds() const { return m_llSaveDueUs; }

public slots:
    // (Re)starts the countdown from 10 000 ms.
    void vHandleSettingChanged();
    // Writes every settings file and stops the countdown; a failure is logged.
    void vSave();
    // Stage 5 writes every settings file at once (whether or not a change is
    // pending) and stops the countdown; other stages do nothing.
    void vHandlePowerDown(int iStage);

private:
    // iSaveAll, then the countdown stops; the failure line when it failed.
    int iSaveAndStop();

    QTimer* m_pclSaveTimer; // child of this object
    int64_t m_llSaveDueUs = 0;
};

namespace OrvaneConfigData {

// The single settings object, created on the first call (a QCoreApplication
// must exist) together with the power notifier, whose PowerDown it follows;
// destroyed at exit.
COrvaneConfigData& clCfg();

} // namespace OrvaneConfigData
