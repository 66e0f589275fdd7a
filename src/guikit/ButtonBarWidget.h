// A row or column of the screen's push buttons with transparent backgrounds;
// presses and releases come out by the buttons' ids. The screen hands over
// its queue of buttons: the bar copies the queue, the buttons become its
// children through the layout. The box layout and the buttons are exposed so
// a screen can insert stretches between them.
#pragma once

#include <QQueue>
#include <QWidget>

class COrvanePushButton;
class QBoxLayout;
class QIcon;
class QSize;

class CButtonBarWidget : public QWidget {
    Q_OBJECT

public:
    enum ELayoutOrientation {
        Horizontal = 0, // one row
        Vertical = 1,   // one column
    };

    CButtonBarWidget(QQueue<COrvanePushButton*>* pclButtons, ELayoutOrientation eOrientation,
                     QWidget* pclParent = nullptr);
    ~CButtonBarWidget() override;

    // The first button with the id, else null.
    COrvanePushButton* pclGetButton(int iId) const;
    bool bIsAnyButtonDown() const;
    // Every button with the id.
    void vSetButtonVisible(int iId, bool bVisible);
    void vSetButtonEnabled(int iId, bool bEnabled);
    void vSetButtonIcon(int iId, const QIcon& clIcon, const QSize& clSize);

    // The row or column that holds the buttons, and the buttons in order.
    QBoxLayout* pclGetButtonLayout() const { return m_pclButtonLayout; }
    const QQueue<COrvanePushButton*>& clGetButtons() const { return m_clButtons; }

signals:
    void ButtonPressed(int iId);
    void ButtonReleased(int iId);

private slots:
    virtual void vButtonReleased(int iId);
    void vButtonPressed(int iId);

private:
    void vCreateButtonLayout(bool bHorizontal);

    QQueue<COrvanePushButton*> m_clButtons;
    QBoxLayout* m_pclButtonLayout = nullptr;
};
