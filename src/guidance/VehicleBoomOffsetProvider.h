// The boom offset read from the vehicle motion model: the boom lies
// dBoomOffset metres behind the position reference along the direction of
// travel (ahead when negative).
#pragma once

#include "guidance/BoomOffsetProvider.h"

class CVehicle;

namespace Guidance {

class CVehicleBoomOffsetProvider : public CBoomOffsetProvider {
public:
    // The vehicle is not owned and must outlive the provider.
    explicit CVehicleBoomOffsetProvider(const CVehicle* pclVehicle);

    double dGetBoomDistance() const override;
    double dGetBoomBearing() const override;
    double dGetBoomDirection() const override;
    double dGetBoomSideAngle() const override;
    bool bHaveDirection() const override;

private:
    const CVehicle* m_pclVehicle;
};

} // namespace Guidance
