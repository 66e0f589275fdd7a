// CAutoSteerViewer: after every handled fix it tells the steering module
// whether it may engage and, while it is engaged, the steering curvature
// toward the guide line (1/km). Events that make the line or the fix
// untrustworthy (pattern or fix quality changed, GGA lost, swath width
// changed, line moved, power-down, an unsafe turn rate) withdraw the
// permission at once and once more at the next fix, so the module always
// sees two refusals before a new permission. Changed steering settings go
// straight to the module, all of them when it appears.
//
// Connected direct to the signaller, the GPS notifier, the power notifier
// and the settings object; the module is reached through
// AutoSteerProvider::clAutoSteer(). Made by main after the model and kept
// until exit; event-loop thread only.
#pragma once

#include "guidance/Guidance.h"

#include <QMetaObject>
#include <QObject>

#include <vector>

class CModel;

class CAutoSteerViewer : public QObject {
    Q_OBJECT

public:
    // Lateral acceleration (g) from which a turn disengages.
    static constexpr double D_UNSAFE_LATERAL_G = 0.15;

    CAutoSteerViewer();
    // Takes its setting forwards back.
    ~CAutoSteerViewer() override;
    CAutoSteerViewer(const CAutoSteerViewer&) = delete;
    CAutoSteerViewer& operator=(const CAutoSteerViewer&) = delete;

public slots:
    void vNewPattern(CGuidance::EPattern ePattern);
    void vPositionHandled(CModel& rclModel);
    void vSendPeriodicInfo();
    void vDisengageAutoSteer();
    void vHandleHaveAutoSteerChanged(bool bHaveAutoSteer);
    void vLineMoved();
    void vHandlePowerDown(int iStage);
    // Radians per second.
    void vHandleTurnRateChanged(double dTurnRate);

private:
    // Permission false now, and once more at the next periodic send.
    void vDisengage();

    int m_iLastPattern = -1;
    int m_iLastQuality = 0;
    bool m_bDisengageLatch = false;
    // The settings object's signals, connected straight to the provider.
    std::vector<QMetaObject::Connection> m_aclSettingForwards;
};
