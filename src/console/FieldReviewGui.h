// FieldReviewGui::CFieldReviewGui: the field review view of the view stack.
// A plan view of the field map (CFieldView) that the operator pans and zooms
// by hand, with the guidance bar on top, the status bar, a left bar for the
// boundary recording and the return point, a right bar for zoom and pan,
// four pan buttons, a zoom slider that only shows the level, and a
// transparent full-screen click area that brings hidden controls back.
//
// The one place that sets or clears the model's return point: the model has
// no return point exactly while the state is MarkPoint. A return point
// stored in the settings comes back when the view is built, if it converts
// into the program's frame.
//
// Icons only, no texts. Built once by the view stack; leaves through its
// home button or the Home key by asking for the menu. Event-loop thread only;
// one instance per process (the button masks and the key time stamp are
// process-wide).
#pragma once

#include "guikit/OrvaneCommon.h"

#include <QWidget>

#include <initializer_list>
#include <utility>

class CFieldView;
class CGuidanceBarWidget;
class CHiddenPushButton;
class CHidingButtonBarWidget;
class CModel;
class COrvanePushButton;
class CStatusBarWidget;
class QKeyEvent;
class QSlider;

namespace FieldReviewGui {

class CFieldReviewGui : public QWidget {
    Q_OBJECT

public:
    enum ER2PState {
        MarkPoint = 0,   // no return point: Mark applies
        HavePoint = 1,   // marked or restored, not guided to yet
        GuideToPoint = 2 // guidance to it started
    };
    // Ids of both bars' buttons.
    enum EButtons {
        I_MARK_BOUNDARY = 0,
        I_FINISH_BOUNDARY = 1,
        I_CANCEL_BOUNDARY = 2,
        I_MARK_R2P = 3,
        I_GUIDE_R2P = 4,
        I_CANCEL_R2P = 5,
        I_HOME = 6,
        I_ZOOM_IN = 7,
        I_ZOOM_OUT = 8,
        I_ZOOM_EXTENTS = 9,
        I_PAN = 10,
        I_CANCEL_PAN = 11
    };
    static constexpr float F_START_ZOOM = 0.15f;

    explicit CFieldReviewGui(QWidget* pclParent);
    ~CFieldReviewGui() override;

    // Shown: the controls and the buttons are refreshed; either way the
    // field map follows (attached to the shared scene only while shown).
    void setVisible(bool bVisible) override;

    ER2PState eGetR2PState() const { return m_eCurrR2PState; }
    bool bGetPanMode() const { return m_bPanMode; }
    CHidingButtonBarWidget* pclGetLeftBar() const { return m_pclLeftBar; }
    CHidingButtonBarWidget* pclGetRightBar() const { return m_pclRightBar; }
    CHiddenPushButton* pclGetActivateButton() const { return m_pclActivateButton; }
    CStatusBarWidget* pclGetStatusBar() const { return m_pclStatusBar; }
    CGuidanceBarWidget* pclGetGuidanceBar() const { return m_pclGuidanceBar; }
    CFieldView* pclGetFieldView() const { return m_pclFieldView; }
    QSlider* pclGetZoomSlider() const { return m_pclZoomSlider; }
    COrvanePushButton* pclGetPanUp() const { return m_pclPanUp; }
    COrvanePushButton* pclGetPanDown() const { return m_pclPanDown; }
    COrvanePushButton* pclGetPanLeft() const { return m_pclPanLeft; }
    COrvanePushButton* pclGetPanRight() const { return m_pclPanRight; }
    // The button with that id on either bar, else null.
    COrvanePushButton* pclGetButton(int iId) const;

signals:
    void ChangeView(OrvaneCommon::EViews eView);
    void ZoomIn();
    void ZoomOut();
    void ZoomExtents();
    void PanUp();
    void PanDown();
    void PanLeft();
    void PanRight();
    void SetVisible(bool bVisible);
    void R2PMarked();
    void R2PCleared();

public slots:
    void vShowPanControls();
    void vHidePanControls();
    void vButtonReleased(int iId);
    void vShowControls();
    // Slow render delay (400 ms), then the menu.
    void vShowMatrixMenu();
    // Restores the stored return point on the first call only.
    void vPositionUpdate(CModel& rclModel);
    // Zoom level 0 (closest) .. 1 (widest): the handle at (1 - level) x 100, clamped.
    void vSetZoomSlider(float fLevel);
    // Writes only what changed since the last refresh (process-wide masks).
    void vRefreshButtons();
    // Normal render delay (160 ms); the stack calls it each time it shows the view.
    void vSetNormalRenderDelay();

protected:
    void keyPressEvent(QKeyEvent* pclEvent) override;

private:
    void vCreateActivateButton();
    void vCreateRightButtonBar();
    void vCreateLeftButtonBar();
    // A side bar of these buttons (id, icon) at x (scaled), below the guidance bar, connected.
    CHidingButtonBarWidget* pclCreateBar(std::initializer_list<std::pair<int, const char*>> astButtons, int iX);
    void vCreateStatusBar();
    void vCreateGuidanceBar();
    void vCreateFieldView();
    void vCreatePanControls();
    void vConnectModel();

    void vMarkBoundaryButtonReleased();
    void vFinishBoundaryButtonReleased();
    void vCancelBoundaryButtonReleased();
    void vMarkR2PButtonReleased();
    void vGuideToR2PButtonReleased();
    void vCancelR2PButtonReleased();
    void vPanButtonReleased();
    void vCancelPanButtonReleased();

    void vMarkR2P();
    void vClearR2P();
    void vRestoreStoredR2P();

    // Up and Down: an auto-repeated key zooms only once the clock has moved on.
    bool bZoomKeyDue(const QKeyEvent& rclEvent);

    // All children through their Qt parent.
    CHidingButtonBarWidget* m_pclRightBar = nullptr;
    CHidingButtonBarWidget* m_pclLeftBar = nullptr;
    CHiddenPushButton* m_pclActivateButton = nullptr;
    CStatusBarWidget* m_pclStatusBar = nullptr;
    CFieldView* m_pclFieldView = nullptr;
    ER2PState m_eCurrR2PState = MarkPoint;
    bool m_bPanMode = false;
    bool m_bRestoreR2P = true;
    CGuidanceBarWidget* m_pclGuidanceBar = nullptr;
    COrvanePushButton* m_pclPanUp = nullptr;
    COrvanePushButton* m_pclPanDown = nullptr;
    COrvanePushButton* m_pclPanLeft = nullptr;
    COrvanePushButton* m_pclPanRight = nullptr;
    QSlider* m_pclZoomSlider = nullptr;
};

} // namespace FieldReviewGui
