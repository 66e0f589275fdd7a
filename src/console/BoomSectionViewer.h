// CBoomSectionViewer: the model's section wishes go to the section-driver
// cable: the section mask after every handled position (0 below the ABSC
// speed minimum), the switch status (1 while the section-control mode is not
// 0) when the mode changes or the cable appears. Connected direct to the
// signaller; sent through SwmProvider::clSwmProvider(). Made by main after
// the model and kept until exit; event-loop thread only.
#pragma once

#include "model/Model.h"

#include <QObject>

class CBoomSectionViewer : public QObject {
    Q_OBJECT

public:
    CBoomSectionViewer();

public slots:
    void vPositionHandled(CModel& rclModel);
    void vHaveBoomControlChanged(bool bHaveBoomControl);
    void vSwmModeChanged(CModel::ESWMMode eMode);
};
