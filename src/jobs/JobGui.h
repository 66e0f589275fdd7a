// The job view: the areas page and the reports page in a page stack under a
// tab bar that switches them, over a full-screen background, with a home
// button back to the main menu. The view holds no job data; it arranges and
// switches its pages. The first showing in the life of the process selects
// the areas page; later showings keep the page last chosen. GUI thread only.
#pragma once

#include "guikit/OrvaneCommon.h"

#include <QWidget>

class COrvanePushButton;
class CTabbedButtonBarWidget;
class QKeyEvent;
class QLabel;
class QStackedWidget;

namespace JobAreasGui {
class CJobAreasGui;
}
namespace JobReportsGui {
class CJobReportsGui;
}

// The two tabs of the job view (ids: the pages they select).
class CJobButtonBar : public QWidget {
    Q_OBJECT

public:
    explicit CJobButtonBar(QWidget* pclParent = nullptr);
    ~CJobButtonBar() override;

    // Slides the tab to the page's button, which then activates the page.
    void vSetActivePage(OrvaneCommon::EJobPages ePage);
    CTabbedButtonBarWidget* pclGetTabBar() const { return m_pclTabBar; }

signals:
    void ActivatePage(OrvaneCommon::EJobPages ePage);

public slots:
    void vButtonActivated(int iButton);

private:
    void vCreateButtonBar();

    CTabbedButtonBarWidget* m_pclTabBar = nullptr; // child
};

class CJobGui : public QWidget {
    Q_OBJECT

public:
    explicit CJobGui(QWidget* pclParent = nullptr);
    ~CJobGui() override;

    void setVisible(bool bVisible) override;

    QStackedWidget* pclGetPageStack() const { return m_pclPageStack; }
    CJobButtonBar* pclGetButtonBar() const { return m_pclButtonBar; }
    COrvanePushButton* pclGetHomeButton() const { return m_pclHomeButton; }
    JobAreasGui::CJobAreasGui* pclGetAreasPage() const { return m_pclAreasPage; }
    JobReportsGui::CJobReportsGui* pclGetReportsPage() const { return m_pclReportsPage; }

signals:
    void ChangeView(OrvaneCommon::EViews eView);

public slots:
    void vShowMatrixMenu();
    void vActivatePage(OrvaneCommon::EJobPages ePage);

protected:
    // Home goes to the main menu, as the home button does.
    void keyPressEvent(QKeyEvent* pclEvent) override;

private:
    void vCreateBackground();
    void vCreateButtonBar();
    void vCreateHomeButton();

    // Children of the view; the pages are children of the stack.
    QLabel* m_pclBackground = nullptr;
    QStackedWidget* m_pclPageStack = nullptr;
    CJobButtonBar* m_pclButtonBar = nullptr;
    COrvanePushButton* m_pclHomeButton = nullptr;
    JobAreasGui::CJobAreasGui* m_pclAreasPage = nullptr;
    JobReportsGui::CJobReportsGui* m_pclReportsPage = nullptr;
};
