// CModuleGlue: what joins the model to the modules, made in the start-up's
// order and destroyed in the reverse one. vCreate makes the controllers and
// viewers (autosteer controller and viewer, boom-section controller and
// viewer, implement-status controller, in this order), then asks for the
// process-wide outputs (temperature monitor, backlight arbitrator, lightbar
// viewer, speed output, sound manager; the sound manager becomes the kit's
// sound player). vDestroy frees the controllers and viewers again, last made
// first; the outputs live until the process ends.
//
// main holds one in its frame: vCreate once the model is the signaller's
// current model and the speed minima are set, vDestroy after the event loop,
// before the model goes.
#pragma once

#include <memory>

class CAutoSteerController;
class CAutoSteerViewer;
class CBoomSectionController;
class CBoomSectionViewer;
class CImplementStatusController;

class CModuleGlue {
public:
    CModuleGlue();
    // vDestroy.
    ~CModuleGlue();
    CModuleGlue(const CModuleGlue&) = delete;
    CModuleGlue& operator=(const CModuleGlue&) = delete;

    void vCreate();
    void vDestroy();

    CAutoSteerController* pclAutoSteerController() const { return m_pclAutoSteerController.get(); }
    CAutoSteerViewer* pclAutoSteerViewer() const { return m_pclAutoSteerViewer.get(); }
    CBoomSectionController* pclBoomSectionController() const { return m_pclBoomSectionController.get(); }
    CBoomSectionViewer* pclBoomSectionViewer() const { return m_pclBoomSectionViewer.get(); }
    CImplementStatusController* pclImplementStatusController() const { return m_pclImplementStatusController.get(); }

private:
    std::unique_ptr<CAutoSteerController> m_pclAutoSteerController;
    std::unique_ptr<CAutoSteerViewer> m_pclAutoSteerViewer;
    std::unique_ptr<CBoomSectionController> m_pclBoomSectionController;
    std::unique_ptr<CBoomSectionViewer> m_pclBoomSectionViewer;
    std::unique_ptr<CImplementStatusController> m_pclImplementStatusController;
};
