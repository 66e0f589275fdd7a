// A column of id radio buttons beside a detail display, for settings with a
// few named choices. The indicators are drawn from two SVGs through a style
// sheet, at 31 scaled pixels. ButtonReleased carries the chosen id after a
// tap or after vSetCheckedButton.
#pragma once

#include <QList>
#include <QWidget>

class CCustomRadioButton;
class CDetailDisplayWidget;
class QIcon;
class QVBoxLayout;

class CRadioButtonSelectorWidget : public QWidget {
    Q_OBJECT

public:
    // The buttons in display order, top to bottom; they become children of
    // the selector, the list only refers to them.
    CRadioButtonSelectorWidget(const QList<CCustomRadioButton*>& aclButtons, QWidget* pclParent = nullptr);
    ~CRadioButtonSelectorWidget() override;

    void vSetTitle(const QString& clTitle);
    // Icon at size kind 17.
    void vSetIcon(const QIcon& clIcon);
    // The first button with the id, else null.
    CCustomRadioButton* pclGetButton(int iId) const;
    // Checks the button with the id (an unknown id leaves the auto-exclusive
    // buttons as they are) and emits ButtonReleased with the id.
    void vSetCheckedButton(int iId);
    CDetailDisplayWidget* pclGetDetailDisplay() const { return m_pclDetailDisplay; }

    // The building steps.
    void vCreateDetailDisplayLayout();
    void vCreateRadioButtonLayout();
    // The sheet of every button: indicators of iSize pixels from the files.
    void vSetIndicatorStyle(const QString& clCheckedFile, const QString& clUncheckedFile, int iSize);

signals:
    void ButtonReleased(int iId);
    void IconReleased();

private slots:
    void vButtonReleased(int iId);

private:
    void vCheck(int iId, bool bRepaint);

    QVBoxLayout* m_pclButtonLayout = nullptr;
    QVBoxLayout* m_pclDetailLayout = nullptr;
    CDetailDisplayWidget* m_pclDetailDisplay = nullptr;
    QList<CCustomRadioButton*> m_aclButtons;
};
