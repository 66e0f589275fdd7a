// CANNotifier::CCANNotifier: the console's one reader of the CAN multiplexer.
// It watches the multiplexer client's socket in the Qt event loop, reads
// every frame that is waiting, hands each one out as NewCANMsg and routes
// the frames that a module sent to the console (destination 0xC0) to the
// signal of that module's provider by source address: 0xB0-0xB4 the
// section-driver cable, 0xB5 the video selector, 0xD0 the steering and tilt
// module. The same router takes the frames that a module transport reads
// while it waits for a reply, so none is lost to the other providers.
//
// The client re-establishes a lost connection on a new descriptor, and the
// multiplexer may not be there at all when the notifier is made: a read that
// finds the connection gone stops watching it, and a timer tries a single,
// non-sleeping connect until there is a connection to watch again.
#pragma once

#include "devices/KSFamilyCAN.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdint>
#include <memory>

namespace CANNotifier {

class CCANNotifier : public QObject {
    Q_OBJECT

public:
    // The eight data bytes of one received frame.
    struct SCanMsgData {
        uint8_t aucData[8] = {};
    };

    // How often the notifier looks for a connection while it has none (ms).
    static constexpr int I_RECONNECT_MS = 250;

    ~CCANNotifier() override;
    CCANNotifier(const CCANNotifier&) = delete;
    CCANNotifier& operator=(const CCANNotifier&) = delete;

    // The descriptor being watched, -1 while there is no connection.
    int iGetWatchedFd() const { return m_iFd; }

signals:
    // Every valid frame: full identifier, data, length, identifier format.
    void NewCANMsg(uint32_t uiId, CCANNotifier::SCanMsgData& rstData, int iDataLength, KSFamily::CAN::EIDType eType);
    // Routed frames: the first argument is the sender's source address.
    void NewSwitchleadCANMsg(uint32_t uiSrcAddr, CCANNotifier::SCanMsgData& rstData, int iDataLength);
    void NewAutoSteerCANMsg(uint32_t uiSrcAddr, CCANNotifier::SCanMsgData& rstData, int iDataLength);
    void NewVideoSelectorCANMsg(uint32_t uiSrcAddr, CCANNotifier::SCanMsgData& rstData, int iDataLength);

public slots:
    // The socket is readable (the argument is not used): reads and hands out
    // frames until none is waiting or an invalid one was dropped.
    void vHandleNewData(int iFd);

private slots:
    // Watches the client's current connection, making one if there is none.
    void vCheckConnection();

private:
    friend CCANNotifier& clCANNotifier();
    CCANNotifier();

    void vWatch(int iFd);
    void vHandleFrame(const KSFamily::CAN::SFrame& rstFrame);

    int m_iFd = -1;
    std::unique_ptr<QSocketNotifier> m_pclSocketNotifier; // remade for each connection
    QTimer* m_pclReconnectTimer;                          // child
};

// The single notifier, created on the first call (a QCoreApplication must
// exist); destroyed at exit.
CCANNotifier& clCANNotifier();

} // namespace CANNotifier
