/*
 * Ties settings changes to file writing. A SettingChanged signal restarts the timer; its timeout,
 * a call to bSave or power-down stage 5 then runs iSaveAll and stops it. The timeout and the
 * power-down go through iSaveAndStop, which logs a failure, while bSave leaves reporting to its
 * caller.
 */
#include "model/OrvaneConfigData.h"

#include "core/TimeStuff.h"
#include "devices/DebugOutput.h"
#include "notifiers/PowerNotifier.h"

#include <QTimer>

#include <cassert>
#include <ostream>

COrvaneConfigData::COrvaneConfigData() : m_pclSaveTimer(new QTimer(this))
{
    bool bOkay = static_cast<bool>(
        connect(this, &COrvaneConfigData::SettingChanged, this, &COrvaneConfigData::vHandleSettingChanged));
    bOkay = bOkay && static_cast<bool>(connect(m_pclSaveTimer, &QTimer::timeout, this, &COrvaneConfigData::vSave));
    assert(bOkay);
    (void)bOkay;
}

COrvaneConfigData::~COrvaneConfigData() = default;

bool COrvaneConfigData::bLoad()
{
    // The defaults must come first: set after the load, they would overwrite the values just read.
    vSetDefaults();
    return iLoadAll() == I_RES_SUCCESS;
}

bool COrvaneConfigData::bSave()
{
    const int iResult = iSaveAll();
    m_pclSaveTimer->stop();
    return iResult == I_RES_SUCCESS;
}

void COrvaneConfigData::vHandleSettingChanged()
{
    // Starting a running QTimer restarts it: changes at 0 s and 4 s give one save at 14 s.
    m_pclSaveTimer->start(I_SAVE_DELAY_MS);
    m_llSaveDueUs = TimeStuff::llMonotonicMicroseconds() + int64_t(I_SAVE_DELAY_MS) * 1000;
}

int COrvaneConfigData::iSaveAndStop()
{
    const int iResult = iSaveAll();
    // The timer is not single-shot, so without this stop the timeout would come again every 10 s.
    // It stops after a failed save too, which then waits for the next change.
    m_pclSaveTimer->stop();
    if (iResult != I_RES_SUCCESS)
        DebugOutput::clConsoleStream() << "$PVLT,DBG,Error saving settings" << std::endl;
    return iResult;
}

void COrvaneConfigData::vSave()
{
    iSaveAndStop();
}

void COrvaneConfigData::vHandlePowerDown(int iStage)
{
    if (iStage != 5)
        return;
    TimeStuff::CStopWatch clWatch;
    clWatch.vStart();
    iSaveAndStop();
    clWatch.vStop();
    DebugOutput::clConsoleStream() << "$PVLT,Configuration save: " << clWatch.dElapsed() << " seconds" << std::endl;
}

namespace OrvaneConfigData {

COrvaneConfigData& clCfg()
{
    static COrvaneConfigData s_clCfg;
    // The second static makes the connection once, after s_clCfg exists. Objects constructed
    // elsewhere are not connected to PowerDown.
    static const bool s_bConnected = [] {
        const bool bOkay = static_cast<bool>(QObject::connect(&PowerNotifier::clPowerNotifier(),
                                                              &PowerNotifier::CPowerNotifier::PowerDown, &s_clCfg,
                                                              &COrvaneConfigData::vHandlePowerDown));
        if (!bOkay)
            assert(1 == 0);
        return bOkay;
    }();
    (void)s_bConnected;
    return s_clCfg;
}

} // namespace OrvaneConfigData
