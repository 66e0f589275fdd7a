// What the three render buffers share: the widget, the bound scene, the
// render delay and its single-shot timer, and the pacing of frames. A frame
// is drawn at once when asked and finished (swap, read-back, statistics)
// when the timer fires; requests in between fold into one further frame.
//
// Each buffer kind keeps one SKindState for the life of the process.
#pragma once

#include "mapview/MVBaseBuffer.h"

#include "core/TimeStuff.h"

#include <QObject>
#include <QTimer>

class QWidget;

class CMVBufferBase : public QObject, public IMVBaseBuffer {
    Q_OBJECT
public:
    void SetRenderDelay(int milliseconds) override;
    int GetRenderDelay() override { return m_iRenderDelay; }
    void SetScene(CMVScene* scene) override;
    CMVScene* GetScene() override { return m_pclScene; }
    void RequestRender() override;
    void Resize() override;

    bool IsPending() const { return m_bPending; }
    bool IsAgain() const { return m_bAgain; }

protected:
    // Statistics shared by the buffers of one kind.
    struct SKindState {
        TimeStuff::CStopWatch clPeriod; // started when the kind's first buffer is made
        int iFrames = 0;
        double dRenderTime = 0.0; // seconds in the period
        double dFlushTime = 0.0;
    };

    // Asserts a widget; pcAnnouncement goes to the standard output.
    CMVBufferBase(QWidget* widget, const char* pcAnnouncement);

    // Clean scene: repaint the last frame (or nothing).
    virtual void vRepaintClean() = 0;
    // Before drawing; false drops the request.
    virtual bool bGainContext() { return true; }
    virtual void vRenderStep() = 0;
    virtual void vFinishStep() = 0;
    // The target after the scene's viewport; bFromSetScene tells SetScene from Resize.
    virtual void vSizeTarget(int width, int height, bool bFromSetScene) = 0;

    // Counts a finished frame; at 10 s or more publishes the period's
    // statistics (iKind as the record names it) and starts a new one.
    static void vStatisticsStep(SKindState& rstKind, int iKind, bool bHasFlush);

    QWidget* m_pclWidget;          // not owned
    CMVScene* m_pclScene = nullptr; // not owned

private:
    void DelayInRenderTimeout();

    int m_iRenderDelay = 160;
    QTimer m_clTimer;
    bool m_bPending = false;
    bool m_bAgain = false;
};
