// CMapDriverShell: what the map driver asks of the shell (IMVDriverShell).
// main installs it with CMVDriver::vSetShell before anything makes the
// driver: the map options come from the command line, the guidance mode and
// its GuidanceModeChanged() signal from the guidance arbitrator.
#pragma once

#include "mapview/MVDriverShell.h"

class CMapDriverShell : public IMVDriverShell {
public:
    SMVMapOptions stGetMapOptions() const override;
    int iGetGuidanceMode() const override;
    // The guidance arbitrator (made on the first call).
    QObject* pclGetGuidanceArbitrator() const override;
};
