// CViewSwitcher: the main menu, a full-screen grid of six picture buttons
// (two rows of three, plus the grid's own cancel area) laid over the view
// stack while the menu is on show. A button asks for its view by id; the
// button of the view on show is marked red. The camera button is enabled
// only when the camera input had a signal when the menu was built.
#pragma once

#include "guikit/OrvaneCommon.h"

#include <QQueue>
#include <QString>
#include <QWidget>

class CButtonMatrixWidget;
class COrvanePushButton;
class QResizeEvent;

class CViewSwitcher : public QWidget {
    Q_OBJECT

public:
    explicit CViewSwitcher(QWidget* pclParent);

    // The menu picture of a view 2-7 (also the placeholders' picture); null for another.
    static const char* pcGetViewIcon(OrvaneCommon::EViews eView);
    // The button styles with the frame width (full-screen width / 160): plain, and the view on show.
    static QString clPlainStyle();
    static QString clCurrentViewStyle();

    // The button of a view 2-7, else null.
    COrvanePushButton* pclGetButton(OrvaneCommon::EViews eView) const;
    CButtonMatrixWidget* pclGetGrid() const { return m_pclGrid; }
    OrvaneCommon::EViews eGetCurrentView() const { return m_eCurrentView; }

signals:
    void ChangeView(OrvaneCommon::EViews eView);
    void CancelPressed();

public slots:
    // Follows the view stack's ChangeView: marks that view's button.
    void vChangeView(OrvaneCommon::EViews eView);
    // A released button, 2-7: ChangeView with that id. 0 and 1 are no menu
    // buttons (the program stops); larger ids are ignored.
    void vButtonPressed(int iButtonId);

protected:
    void resizeEvent(QResizeEvent* pclEvent) override;

private:
    void vCreateMatrixMenu();
    // 0 and 1 change nothing; otherwise every button plain, that view's marked.
    void vUpdateButtonStyles(OrvaneCommon::EViews eView);

    COrvanePushButton* m_pclSettingsButton = nullptr;
    COrvanePushButton* m_pclRealtimeButton = nullptr;
    COrvanePushButton* m_pclFieldReviewButton = nullptr;
    COrvanePushButton* m_pclCameraButton = nullptr;
    COrvanePushButton* m_pclJobButton = nullptr;
    COrvanePushButton* m_pclSwmButton = nullptr;
    QQueue<COrvanePushButton*> m_clButtons; // in grid order; the grid lays them out
    CButtonMatrixWidget* m_pclGrid = nullptr;  // child
    OrvaneCommon::EViews m_eCurrentView = OrvaneCommon::InvalidView;
};
