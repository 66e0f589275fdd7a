// CGuiArbitrator: owner of the view stack. It makes the overlay manager on
// the screen area, builds the menu and the six views once (vReadyToRun),
// shows the view asked for and remembers the one before, restores the job
// data at start-up and shows the stored view, and stores the view on show
// at power-down stage 10.
//
// It is a hidden child of the main window: the views and the menu live in
// the screen area (the views in the form's stack, which takes them over).
#pragma once

#include "guikit/OrvaneCommon.h"

#include <QWidget>

class CViewSwitcher;
class Ui_COrvane;

class CGuiArbitrator : public QWidget {
    Q_OBJECT

public:
    // The main window's form (its stack's parent is the screen area). Makes
    // the overlay manager there with the full-screen size and the splash
    // picture behind the start-up overlays.
    CGuiArbitrator(Ui_COrvane* pclForm, QWidget* pclParent);

    // Once, from CMainWindow::vReadyToRun, after the model is current: the
    // menu, the views, the popup listener (a child of the screen area), the
    // power-down connection, the job data restore, then the stored view.
    void vReadyToRun();
    // The job files through the data controller, each result on the console stream.
    void vRestoreJobData();

    OrvaneCommon::EViews eGetCurrentView() const { return m_eCurrentView; }
    OrvaneCommon::EViews eGetPreviousView() const { return m_ePreviousView; }
    CViewSwitcher* pclGetViewSwitcher() const { return m_pclViewSwitcher; }
    // The view 2-7 once built, else null.
    QWidget* pclGetView(OrvaneCommon::EViews eView) const;

signals:
    void ChangeView(OrvaneCommon::EViews eView);

public slots:
    // The view on show again: nothing. InvalidView stops the program; the
    // menu lies over the stack; 2-7 become the stack's page; larger values
    // change nothing but the current view.
    void vShowView(OrvaneCommon::EViews eView);
    void vCancelChangeView();
    // Stage 10 stores the view to come back to in ActiveView (the one under
    // the menu while the menu is on show).
    void vPowerDown(int iStage);

private:
    void vCreateViewSwitcher();
    void vCreateSettingsView();
    void vCreateGuidanceView();
    void vCreateFieldReviewView();
    void vCreateVideoView();
    void vCreateJobView();
    void vCreateSwmView();
    // The factory's view for eView, placed full-screen in the stack and connected.
    QWidget* pclAddView(OrvaneCommon::EViews eView);
    // The stored ActiveView, or the realtime view for one that shows nothing.
    void vShowFirstView();
    QWidget* pclScreenArea() const;

    Ui_COrvane* m_pclForm; // the main window's
    CViewSwitcher* m_pclViewSwitcher = nullptr; // child of the screen area
    QWidget* m_pclSettingsGui = nullptr;        // the views: in the stack
    QWidget* m_pclMapViewGui = nullptr;
    QWidget* m_pclFieldReviewGui = nullptr;
    OrvaneCommon::EViews m_eCurrentView = OrvaneCommon::InvalidView;
    QWidget* m_pclVideoGui = nullptr;
    QWidget* m_pclJobGui = nullptr;
    QWidget* m_pclSwmGui = nullptr;
    OrvaneCommon::EViews m_ePreviousView = OrvaneCommon::InvalidView;
};
