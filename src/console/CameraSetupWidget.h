// CCameraSetupWidget: one row of the camera set-up page, for camera 1..8
// (A to H): two check boxes, reverse (left-right mirror, for a camera used
// when driving in reverse) and flip (upside down), and the camera's picture
// as a button. A change of a box goes at once to the video selector
// (CameraSelector::CCameraSelector) and into the camera's setting
// (MirrorCameraA ..., FlipCameraA ...). The boxes take the stored settings
// when the row is built, before they are connected, so that builds no
// command. A number outside 1 to 8 reads false and writes nothing.
#pragma once

#include <QWidget>

class CDetailDisplayWidget;
class QCheckBox;
class QHBoxLayout;

class CCameraSetupWidget : public QWidget {
    Q_OBJECT

public:
    CCameraSetupWidget(int iCamera, QWidget* pclParent);
    ~CCameraSetupWidget() override;

    int iGetCamera() const { return m_iCamera; }
    QCheckBox* pclGetReverseBox() const { return m_pclReverseBox; }
    QCheckBox* pclGetFlipBox() const { return m_pclFlipBox; }
    CDetailDisplayWidget* pclGetCameraPanel() const { return m_pclCameraPanel; }

signals:
    void IconReleased();

public slots:
    void vHorizCheckboxStateChanged(int iState);
    void vVertCheckboxStateChanged(int iState);

private:
    void vCreateControlsLayout();
    QCheckBox* pclCreateBox(const char* pcIcon, bool bTicked);

    int m_iCamera;
    QHBoxLayout* m_pclRowLayout = nullptr;
    CDetailDisplayWidget* m_pclCameraPanel = nullptr;
    QCheckBox* m_pclReverseBox = nullptr;
    QCheckBox* m_pclFlipBox = nullptr;
};
