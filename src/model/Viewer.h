// The observer interface of the application model: told, by notification
// kind (CModel::ENotifyKind 0-5, never 6), that a part of the model's state
// changed, and that the guideline was moved. The viewer reads the new state
// from the model itself; it may call back into the model, also to change it.
#pragma once

class CViewer {
public:
    // The context is only kept (the signaller passes null).
    explicit CViewer(void* pvViewerContext = nullptr) : m_pvViewerContext(pvViewerContext) {}
    virtual ~CViewer() = default;

    virtual void vUpdate(int iKind) = 0;
    // CModel::vNudgeAB moved the current line; before the Guidance notification.
    virtual void vLineMoved() {}

protected:
    void* m_pvViewerContext;
};
