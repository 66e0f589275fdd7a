// The tab bar of the job and settings views: a row of buttons with a tab
// picture that slides behind the chosen button, a tenth of the bar's width
// per 100 ms on the kit's time source, and reports the choice when it
// arrives (ButtonActivated). A release of the button the tab already marks
// activates at once; releases while the tab slides are ignored by the tab
// (the screen still gets ButtonReleased).
#pragma once

#include "guikit/ButtonBarWidget.h"

#include <QPoint>

class CCountdown;
class QLabel;

class CTabbedButtonBarWidget : public CButtonBarWidget {
    Q_OBJECT

public:
    static constexpr int I_SLIDE_STEP_MS = 100;

    explicit CTabbedButtonBarWidget(QQueue<COrvanePushButton*>* pclButtons, QWidget* pclParent = nullptr);
    ~CTabbedButtonBarWidget() override;

    // As a release of the button with the id (screens mark the page shown at start).
    void vSetActiveButton(int iId);
    void vSetTabVisible(bool bVisible);
    int iGetActiveButton() const { return m_iActiveButton; }
    QLabel* pclGetTabLabel() const { return m_pclTabLabel; }
    bool bIsSliding() const;

signals:
    void ButtonActivated(int iId);

private slots:
    void vSlideTab();
    void vSlideTabToButton(int iId);

private:
    void vCreateTabLabel();

    QLabel* m_pclTabLabel = nullptr;      // child of the bar
    CCountdown* m_pclSlideTimer = nullptr; // child of the bar
    QPoint m_clTarget;                    // bar coordinates
    int m_iActiveButton = -1;
};
