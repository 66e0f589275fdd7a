/*
 * Builds and tears down the objects that stand between model and modules, owning the controllers
 * and viewers but only prompting the process-wide singletons into being.
 */
#include "console/ModuleGlue.h"

#include "console/AutoSteerController.h"
#include "console/AutoSteerViewer.h"
#include "console/BoomSectionController.h"
#include "console/BoomSectionViewer.h"
#include "console/ImplementStatusController.h"
#include "console/OrvaneSoundManager.h"
#include "notifiers/TempMonitor.h"
#include "providers/BacklightArbitrator.h"
#include "providers/LightbarViewer.h"
#include "providers/SpeedOutputViewer.h"

// Defined here, where the controller and viewer types are complete, because unique_ptr needs that
// to delete them.
CModuleGlue::CModuleGlue() = default;

// After an explicit vDestroy this second run does nothing, since resetting an empty unique_ptr has
// no effect.
CModuleGlue::~CModuleGlue() { vDestroy(); }

void CModuleGlue::vCreate()
{
    m_pclAutoSteerController = std::make_unique<CAutoSteerController>();
    m_pclAutoSteerViewer = std::make_unique<CAutoSteerViewer>();
    m_pclBoomSectionController = std::make_unique<CBoomSectionController>();
    m_pclBoomSectionViewer = std::make_unique<CBoomSectionViewer>();
    m_pclImplementStatusController = std::make_unique<CImplementStatusController>();
    // The results of these calls are dropped; the objects are not owned here, so vDestroy has
    // nothing to release for them.
    TempMonitor::clTempMonitor();
    BacklightArbitrator::clBacklightArbitrator();
    LightbarViewer::clLightbarViewer();
    SpeedOutputViewer::clSpeedOutputViewer();
    OrvaneSoundManager::COrvaneSoundManager::pclGetInstance();
}

void CModuleGlue::vDestroy()
{
    m_pclImplementStatusController.reset();
    m_pclBoomSectionViewer.reset();
    m_pclBoomSectionController.reset();
    m_pclAutoSteerViewer.reset();
    m_pclAutoSteerController.reset();
}
