/*
 * Turns a wake-up of the implement input into a StateRxd signal: the notices are drained, the
 * state is read and its value is reduced to one of two enumerators. Constructor and slot share the
 * descriptor through iInputFd.
 */
#include "notifiers/ImplementStatusProvider.h"

#include "devices/DebugOutput.h"
#include "devices/KeptNode.h"

#include <ostream>

namespace ImplementStatusProvider {

namespace {

// The input's descriptor, fetched once.
int iInputFd()
{
    // A failed result is kept as well, so the input is not tried again during the run.
    static const int s_iFd = Orvane::ImplementStatus::iGetFd();
    return s_iFd;
}

} // namespace

CImplementStatusProvider::CImplementStatusProvider() : QObject(nullptr)
{
    if (iInputFd() < 0) {
        DebugOutput::clConsoleStream() << "$PVLT,Implement status input not available, not watched" << std::endl;
        return;
    }
    m_pclNotifier = std::make_unique<QSocketNotifier>(iInputFd(), QSocketNotifier::Read);
    connect(m_pclNotifier.get(), &QSocketNotifier::activated, this,
            [this](QSocketDescriptor clFd) { vHandleNewData(static_cast<int>(clFd)); });
}

CImplementStatusProvider::~CImplementStatusProvider() = default;

void CImplementStatusProvider::vHandleNewData(int)
{
    // The node stays readable until its notices are read.
    if (m_pclNotifier && KSFamily::iDrainNotices(iInputFd()) < 0) {
        // A hung-up descriptor would stay readable and wake the slot without end. The state read
        // below is still tried.
        m_pclNotifier->setEnabled(false);
        DebugOutput::clConsoleStream() << "$PVLT,Implement status input hung up" << std::endl;
    }
    Orvane::ImplementStatus::SImplementState stState;
    if (!Orvane::ImplementStatus::bGetState(&stState))
        return;
    // No earlier state is kept, so an unchanged state is emitted again.
    emit StateRxd(stState.iState != 0 ? Orvane::ImplementStatus::I_IMPLEMENT_ACTIVE
                                      : Orvane::ImplementStatus::I_IMPLEMENT_INACTIVE);
}

CImplementStatusProvider& clImplementStatusProvider()
{
    static CImplementStatusProvider s_clProvider;
    return s_clProvider;
}

} // namespace ImplementStatusProvider
