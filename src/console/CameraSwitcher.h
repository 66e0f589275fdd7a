// CCameraSwitcher: the camera view's full-screen menu of cameras A to H
// (button ids 1 to 8, 4 columns). It follows the video selector
// (CameraSelector::CCameraSelector): a camera's button is enabled only while
// the selector reports that camera detected, cameras E to H disappear for
// good once an eight-input count turns into four, and the buttons of the
// cameras shown are painted red. Every button is disabled until the first
// input status. Choosing a camera only emits ChangeActiveCamera.
#pragma once

#include "modules/VideoSelector.h"

#include <QQueue>
#include <QWidget>

class CButtonMatrixWidget;
class COrvanePushButton;
class QResizeEvent;

class CCameraSwitcher : public QWidget {
    Q_OBJECT

public:
    static constexpr int I_MAX_BUTTONS = 8;

    explicit CCameraSwitcher(QWidget* pclParent);
    ~CCameraSwitcher() override;

    // The button of camera 1..8, else null.
    COrvanePushButton* pclGetButton(int iCamera) const;
    CButtonMatrixWidget* pclGetMatrix() const { return m_pclMatrix; }
    // Style sheets set so far (a repeated mask sets none).
    int iGetRestyles() const { return m_iRestyles; }

signals:
    void ChangeActiveCamera(int iCamera);
    void CancelPressed();

public slots:
    void vButtonPressed(int iId);
    void vHandleMaxInputsRxd(int iMaxInputs);
    void vHandleActiveInputsRxd(VideoSelectorProtocol::UIActiveInputsMask uiActiveInputs);
    void vHandleCamerasDetectedRxd(VideoSelectorProtocol::UICamerasDetectedMask uiCamerasDetected);

protected:
    void resizeEvent(QResizeEvent* pclEvent) override;

private:
    void vCreateMatrixMenu();
    void vEnableDetected(VideoSelectorProtocol::UICamerasDetectedMask uiDetected);

    int m_iMaxInputs = 8;
    COrvanePushButton* m_apclButtons[I_MAX_BUTTONS] = {};
    QQueue<COrvanePushButton*> m_clButtons;
    CButtonMatrixWidget* m_pclMatrix = nullptr;
    bool m_bActiveKnown = false;
    VideoSelectorProtocol::UIActiveInputsMask m_uiActive = 0;
    bool m_bCountKnown = false;
    int m_iCount = 0;
    bool m_bDetectedKnown = false;
    VideoSelectorProtocol::UICamerasDetectedMask m_uiDetected = 0;
    int m_iRestyles = 0;
};
