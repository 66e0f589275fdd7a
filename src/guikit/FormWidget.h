// The body of every popup: a rounded panel with an optional title, an
// optional text with up to two pictures beside it, and an optional grid of id
// buttons below. Each part exists only while it has content. The presses of
// the buttons come out as the form's own signals, with the form as sender.
//
// Layout, top to bottom: title; content row (first picture, text, second
// picture); a 10 x 10 spacer and the button grid, both only while there are
// buttons. Margin 20 pixels on every variant; size between kind 4 and kind 2.
#pragma once

#include <QBrush>
#include <QList>
#include <QPen>
#include <QWidget>

class CIdPushButton;
class QGridLayout;
class QHBoxLayout;
class QIcon;
class QLabel;
class QPaintEvent;
class QPixmap;
class QResizeEvent;
class QSpacerItem;
class QVBoxLayout;

class CFormWidget : public QWidget {
    Q_OBJECT

public:
    explicit CFormWidget(QWidget* pclParent = nullptr);
    ~CFormWidget() override;

    // An empty text or a null picture removes that part.
    void vSetTitle(const QString& clTitle);
    void vSetText(const QString& clText);
    // bFirst: the picture left of the text, else the one right of it.
    void vSetPixmap(const QPixmap& clPixmap, bool bFirst);

    // Rows x columns of buttons; growing keeps the existing buttons, shrinking
    // drops them from the end. Negative counts stop the program.
    void vSetButtonCount(int iButtonRow, int iButtonColumn);
    // For an index outside the buttons the program stops.
    void vSetButtonText(int iButtonIndex, const QString& clText);
    void vSetButtonIcon(int iButtonIndex, const QIcon& clIcon);
    CIdPushButton* pclGetButton(int iButtonIndex) const;
    void vSetButtonSpacing(int iSpacing);
    // Takes the size its content asks for now (a form outside a layout does
    // not follow its content by itself); emits Resized when that changes it.
    void vAdjustToContent();

    QString clGetTitle() const;
    QString clGetText() const;
    // Null without that picture.
    const QPixmap* pclGetPixmap(bool bFirst) const;
    QLabel* pclGetTextLabel() const { return m_pclTextLabel; }
    void vRemoveTitle();
    void vRemoveText();
    void vRemovePixmap(bool bFirst);

signals:
    void ButtonPressed(CFormWidget* sender, int buttonIndex);
    void ButtonReleased(CFormWidget* sender, int buttonIndex);
    void ButtonToggleChanged(CFormWidget* sender, int buttonIndex, bool buttonState);
    void Resized();

protected:
    void paintEvent(QPaintEvent* pclEvent) override;
    void resizeEvent(QResizeEvent* pclEvent) override;

private slots:
    void vButtonPressed(int iId);
    void vButtonReleased(int iId);
    void vButtonToggleChanged(int iId, bool bChecked);

private:
    CIdPushButton* pclMakeButton(int iId);
    CIdPushButton* pclCreateNewButton(int iId);
    void vDeleteButton(CIdPushButton* pclButton);
    void vDeleteAllButtons();
    void vLayOutButtons();
    // A label child with word wrap, centred both ways.
    QLabel* pclNewWrappedLabel();
    static void vDeleteLabel(QLabel*& rpclLabel);

    QLabel* m_pclTitleLabel = nullptr;
    QLabel* m_pclTextLabel = nullptr;
    QLabel* m_pclFirstPixmapLabel = nullptr;
    QLabel* m_pclSecondPixmapLabel = nullptr;
    QList<CIdPushButton*> m_clButtons; // in grid order; Qt children of the form
    QVBoxLayout* m_pclMainLayout;      // installed on the form
    QHBoxLayout* m_pclContentLayout;   // owned by the main layout
    // Owned by the main layout while there are buttons, else by the form.
    QGridLayout* m_pclButtonLayout;
    QSpacerItem* m_pclButtonSpacer;
    int m_iButtonRows = 0;
    int m_iButtonColumns = 0;
    int m_iButtonCount = 0;

    // Made on the first paint and kept.
    bool m_bPaintToolsReady = false;
    QPen m_clOutlinePen;
    QBrush m_clFillBrush;
    int m_iInset = 0;
    int m_iRadius = 0;
};
