// Test helper: the GUI kit's overlays, shown and queued, ended at once (the
// manager must exist).
#pragma once

#include "guikit/OverlayManager.h"

#include <QCoreApplication>

namespace TestSupport {

// Closes every overlay, the queued ones first, then lets their closes run.
inline void vCloseOverlays()
{
    COverlayManager* pclManager = COverlayManager::pclGetInstance();
    for (COverlayInterface* pcl : pclManager->clGetQueue())
        pclManager->vCloseOverlayNow(pcl);
    if (COverlayInterface* pcl = pclManager->pclGetShownOverlay())
        pclManager->vCloseOverlayNow(pcl);
    QCoreApplication::processEvents();
}

} // namespace TestSupport
