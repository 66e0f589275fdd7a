// The framebuffer render buffer: the GL renderer draws straight into the map
// plane of EglHelper; the widget shows only the key colour RGB (8, 4, 8)
// through which the display controller lets the map plane show.
#pragma once

#include "mapview/MVBufferBase.h"

class CMVBufferQGL : public CMVBufferBase {
    Q_OBJECT
public:
    explicit CMVBufferQGL(QWidget* widget);
    // The widget's background shows the key colour; nothing to paint.
    void Paint() override {}

protected:
    void vRepaintClean() override {}
    void vRenderStep() override;
    void vFinishStep() override;
    void vSizeTarget(int width, int height, bool bFromSetScene) override;

private:
    static SKindState& rstKind();
};
