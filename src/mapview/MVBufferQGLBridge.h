// The off-screen GL render buffer: the GL renderer draws into an EGL pbuffer
// (CQGLBridge), whose pixels are read back into a QImage that the widget's
// paint event shows. The image arrives bottom-up: its view flips.
#pragma once

#include "mapview/MVBufferBase.h"

class CQGLBridge;

class CMVBufferQGLBridge : public CMVBufferBase {
    Q_OBJECT
public:
    // skipReadBack: frames are drawn but not read back (the last
    // constructor's value holds for all bridge buffers).
    CMVBufferQGLBridge(QWidget* widget, bool skipReadBack);
    void Paint() override;

    // The image source shared by the bridge buffers.
    static CQGLBridge* pclGetImageSource();

protected:
    void vRepaintClean() override;
    bool bGainContext() override;
    void vRenderStep() override;
    void vFinishStep() override;
    void vSizeTarget(int width, int height, bool bFromSetScene) override;

private:
    static SKindState& rstKind();
};
