/*
 * Implements the protocol's virtual timer functions with a QTimer and passes each timeout back to
 * the protocol.
 */
#include "providers/OrvaneVideoSelector.h"

#include <QTimer>

#include <cassert>

COrvaneVideoSelector::COrvaneVideoSelector(VideoSelectorProtocol::CTransport* pclTransport)
    : QObject(nullptr), CVideoSelector(pclTransport), m_pclAckTimer(new QTimer(this))
{
    const bool bOkay = connect(m_pclAckTimer, &QTimer::timeout, this, &COrvaneVideoSelector::vHandleAckTimer);
    assert(bOkay);
    (void)bOkay;
}

COrvaneVideoSelector::~COrvaneVideoSelector() = default;

void COrvaneVideoSelector::vStartAckTimer(int iMilliseconds) { m_pclAckTimer->start(iMilliseconds); }

void COrvaneVideoSelector::vStopAckTimer() { m_pclAckTimer->stop(); }

// Does not stop the timer itself, so timeouts keep coming until vStopAckTimer is called.
void COrvaneVideoSelector::vHandleAckTimer() { vHandleAckTimeout(); }
