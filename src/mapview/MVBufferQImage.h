// The software render buffer: the QPainter renderer draws the scene into a
// QImage of the widget's size, which the widget's paint event shows.
#pragma once

#include "mapview/MVBufferBase.h"

class QImage;

class CMVBufferQImage : public CMVBufferBase {
    Q_OBJECT
public:
    explicit CMVBufferQImage(QWidget* widget);
    void Paint() override;

    // The frame image shared by the software buffers (320 x 180 until sized).
    static QImage* pclGetFrameImage();

protected:
    void vRepaintClean() override;
    void vRenderStep() override;
    void vFinishStep() override;
    void vSizeTarget(int width, int height, bool bFromSetScene) override;

private:
    static SKindState& rstKind();
};
