// CMultiCameraSwitcher: the camera view's full-screen menu of the two banks
// of four cameras on an eight-input selector, A to D (bank 0) and E to H
// (bank 1), 2 columns. The bank shown (active mask exactly 0x0F or 0xF0) is
// painted red. Choosing a bank only emits ChangeActiveCameraBank.
#pragma once

#include "modules/VideoSelector.h"

#include <QQueue>
#include <QWidget>

class CButtonMatrixWidget;
class COrvanePushButton;
class QResizeEvent;

class CMultiCameraSwitcher : public QWidget {
    Q_OBJECT

public:
    enum ECameraBank { CamerasABCD = 0, CamerasEFGH = 1 };

    explicit CMultiCameraSwitcher(QWidget* pclParent);
    ~CMultiCameraSwitcher() override;

    // The button of bank 0 or 1, else null.
    COrvanePushButton* pclGetButton(int iBank) const;
    CButtonMatrixWidget* pclGetMatrix() const { return m_pclMatrix; }
    int iGetRestyles() const { return m_iRestyles; }

signals:
    void ChangeActiveCameraBank(CMultiCameraSwitcher::ECameraBank eBank);
    void CancelPressed();

public slots:
    void vButtonPressed(int iId);
    void vHandleActiveInputsRxd(VideoSelectorProtocol::UIActiveInputsMask uiActiveInputs);

protected:
    void resizeEvent(QResizeEvent* pclEvent) override;

private:
    void vCreateMatrixMenu();

    COrvanePushButton* m_apclButtons[2] = {};
    QQueue<COrvanePushButton*> m_clButtons;
    CButtonMatrixWidget* m_pclMatrix = nullptr;
    bool m_bActiveKnown = false;
    VideoSelectorProtocol::UIActiveInputsMask m_uiActive = 0;
    int m_iRestyles = 0;
};
