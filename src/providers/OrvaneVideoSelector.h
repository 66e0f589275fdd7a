// COrvaneVideoSelector: the video selector's protocol object with the one
// thing the protocol leaves to its owner, the repeating acknowledgement timer.
#pragma once

#include "modules/VideoSelector.h"

#include <QObject>

class QTimer;

class COrvaneVideoSelector : public QObject, public VideoSelectorProtocol::CVideoSelector {
    Q_OBJECT

public:
    explicit COrvaneVideoSelector(VideoSelectorProtocol::CTransport* pclTransport);
    ~COrvaneVideoSelector() override;

    // (Re)starts the repeating timer with that interval.
    void vStartAckTimer(int iMilliseconds) override;
    void vStopAckTimer() override;

private slots:
    void vHandleAckTimer();

private:
    QTimer* m_pclAckTimer; // child
};
