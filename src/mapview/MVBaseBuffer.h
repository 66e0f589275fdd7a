// The render target a scene binds: a buffer draws the scene when asked and
// shows the last frame in its widget. The buffers themselves pace frames to
// their render delay.
//
// What a buffer does with the scene: on SetScene with a scene it reports its
// widget's size through the scene's SetViewportSize; a render, made only when
// the scene IsReady and IsDirty, calls in this order the view's Update, the
// scene's PrepareDraw, SetRenderer with its renderer, the draw pass Draw and
// SetRenderer with null.
#pragma once

class CMVScene;

class IMVBaseBuffer {
public:
    virtual ~IMVBaseBuffer() = default;

    // Minimum time between two renders, in milliseconds.
    virtual void SetRenderDelay(int milliseconds) = 0;
    virtual int GetRenderDelay() = 0;
    // Binds the scene (null unbinds); the scene calls it from vSetBuffer.
    virtual void SetScene(CMVScene* scene) = 0;
    virtual CMVScene* GetScene() = 0;
    virtual void RequestRender() = 0;
    // From the widget's paint and resize events.
    virtual void Paint() = 0;
    virtual void Resize() = 0;
};
