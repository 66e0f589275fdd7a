// CMapDriverShell: what the map driver asks of the shell (IMVDriverShell).
// main installs it with CMVDriver::vSetShell before anything makes the
// driver: the map options come from the command line, the guidance mode from
// the guidance modes holder (GuidanceArbitrator::CGuidanceModes).
#pragma once

#include "mapview/MVDriverShell.h"

class CMapDriverShell : public IMVDriverShell {
public:
    SMVMapOptions stGetMapOptions() const override;
    int iGetGuidanceMode() const override;
    // Null: the driver connects GuidanceModeChanged() without arguments by
    // signature, which the guidance arbitrator of the run screens provides.
    QObject* pclGetGuidanceArbitrator() const override;
};
