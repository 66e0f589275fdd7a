// CImplementStatusController: without a section-driver cable the implement
// input stands in for the section status (section 1 sprays while the
// implement works). Connected direct to
// ImplementStatusProvider::clImplementStatusProvider(). Made by main after
// the model and kept until exit; event-loop thread only.
#pragma once

#include "devices/OrvaneImplementStatus.h"

#include <QObject>

class CImplementStatusController : public QObject {
    Q_OBJECT

public:
    CImplementStatusController();

public slots:
    // Ignored while the model has boom control.
    void vHandleStateRxd(Orvane::ImplementStatus::EImplementStates eState);
};
