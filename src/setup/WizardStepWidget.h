// CWizardStepWidget: the footer of a table-driven wizard, at the bottom right
// of the wizard's page area: the back arrow, the step counter "k/n" and the
// forward arrow (the finish flag on the last page). Its elements are
// addressed by EStepLabels; the wizard sets what they show. GUI thread only.
#pragma once

#include <QWidget>

class COrvanePushButton;
class QIcon;
class QLabel;
class QString;

class CWizardStepWidget : public QWidget {
    Q_OBJECT

public:
    enum EStepLabels : int {
        BackLabel = 0,    // back arrow
        StepLabel = 1,    // step counter
        ForwardLabel = 2, // forward arrow
    };

    // Placed in the coordinates of the parent, the wizard.
    explicit CWizardStepWidget(QWidget* pclParent);
    ~CWizardStepWidget() override;

    // Each does nothing for an element outside 0 .. 2.
    void vSetVisible(int iElement, bool bVisible);
    void vSetText(int iElement, const QString& clText);
    // The arrows only: the counter has no icon (a programming error).
    void vSetIcon(int iElement, const QIcon& clIcon);

    COrvanePushButton* pclGetBackButton() const { return m_pclBackButton; }
    QLabel* pclGetStepLabel() const { return m_pclStepLabel; }
    COrvanePushButton* pclGetForwardButton() const { return m_pclForwardButton; }

signals:
    void StepBack();
    void StepForward();

private:
    void vCreateLabels();
    QWidget* pclElement(int iElement) const;

    COrvanePushButton* m_pclBackButton = nullptr;
    QLabel* m_pclStepLabel = nullptr;
    COrvanePushButton* m_pclForwardButton = nullptr;
};
