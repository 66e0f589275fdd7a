// SwmGui::CSwmGui: the section-control run screen (the view SwmView). The
// guidance bar on top, the boom section view with its spray fans in the
// middle, the status bar at the bottom, and two self-hiding side bars: the
// home button (back to the menu) on the left, the section-control mode
// button on the right (a tap toggles automatic control, a one-second hold
// switches every section on until it is let go). A tap anywhere brings the
// bars back.
//
// The mode button shows only with section-control hardware and is enabled
// only with acceptable GPS; the refresh that decides it runs on every GGA
// and GGA loss, and touches the button only when either answer changed. Its
// memory (first call, last presence, last acceptability) is process-wide,
// shared by every instance. Event-loop thread only.
#pragma once

#include "guikit/OrvaneCommon.h"

#include <QWidget>

class CGuidanceBarWidget;
class CHiddenPushButton;
class CHidingButtonBarWidget;
class COrvanePushButton;
class CStatusBarWidget;
class CSwmModeHold;
class QKeyEvent;

namespace BoomSectionView {
class CBoomSectionView;
}

namespace SwmGui {

class CSwmGui : public QWidget {
    Q_OBJECT

public:
    enum EButtons { I_HOME_BUTTON = 0, I_MODE_BUTTON = 1 };

    explicit CSwmGui(QWidget* pclParent);

    void setVisible(bool bVisible) override;

    CHidingButtonBarWidget* pclGetLeftBar() const { return m_pclLeftBar; }
    CHidingButtonBarWidget* pclGetRightBar() const { return m_pclRightBar; }
    CHiddenPushButton* pclGetActivateButton() const { return m_pclActivateButton; }
    BoomSectionView::CBoomSectionView* pclGetBoomSectionView() const { return m_pclBoomSectionView; }
    CStatusBarWidget* pclGetStatusBar() const { return m_pclStatusBar; }
    CGuidanceBarWidget* pclGetGuidanceBar() const { return m_pclGuidanceBar; }
    COrvanePushButton* pclGetModeButton() const;
    const CSwmModeHold& clModeHold() const { return *m_pclModeHold; }

signals:
    void ChangeView(OrvaneCommon::EViews eView);
    void SetVisible(bool bVisible);

public slots:
    void vButtonPressed(int iId);
    void vButtonReleased(int iId);
    void vShowControls();
    void vShowMatrixMenu();
    void vSwmModeButtonPressed();
    void vSwmModeButtonReleased();
    void vEnableAllOnMode();
    void vRefreshButtons();

protected:
    void keyPressEvent(QKeyEvent* pclEvent) override;

private:
    void vCreateActivateButton();
    void vCreateRightButtonBar();
    void vCreateLeftButtonBar();
    void vCreateStatusBar();
    void vCreateGuidanceBar();
    void vCreateBoomSectionView();

    // All children of the screen.
    CHidingButtonBarWidget* m_pclRightBar = nullptr;
    CHidingButtonBarWidget* m_pclLeftBar = nullptr;
    CHiddenPushButton* m_pclActivateButton = nullptr;
    BoomSectionView::CBoomSectionView* m_pclBoomSectionView = nullptr;
    CStatusBarWidget* m_pclStatusBar = nullptr;
    CGuidanceBarWidget* m_pclGuidanceBar = nullptr;
    CSwmModeHold* m_pclModeHold = nullptr; // the all-on hold and the saved mode
};

} // namespace SwmGui
