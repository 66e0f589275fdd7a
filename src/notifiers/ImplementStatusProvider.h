// ImplementStatusProvider::CImplementStatusProvider: the implement input
// (implement working or not) as a Qt signal, for every successful read when
// the input reports a change. The console takes it as the spray status when
// no section-control hardware is connected. Without the input's node the
// provider watches nothing (one diagnostic line).
#pragma once

#include "devices/OrvaneImplementStatus.h"

#include <QObject>
#include <QSocketNotifier>

#include <memory>

namespace ImplementStatusProvider {

class CImplementStatusProvider : public QObject {
    Q_OBJECT

public:
    ~CImplementStatusProvider() override;
    CImplementStatusProvider(const CImplementStatusProvider&) = delete;
    CImplementStatusProvider& operator=(const CImplementStatusProvider&) = delete;

signals:
    // 1 while the input is active (any non-zero state byte), else 0.
    void StateRxd(Orvane::ImplementStatus::EImplementStates eState);

public slots:
    // The input has news (fd is not used); a failed read emits nothing.
    void vHandleNewData(int fd);

private:
    friend CImplementStatusProvider& clImplementStatusProvider();
    CImplementStatusProvider();

    std::unique_ptr<QSocketNotifier> m_pclNotifier; // none when the node cannot be opened
};

// The single provider, created on the first call (a QCoreApplication must exist).
CImplementStatusProvider& clImplementStatusProvider();

} // namespace ImplementStatusProvider
