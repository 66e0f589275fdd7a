// A full-screen matrix menu: a centred grid of buttons over an invisible
// cancel area that covers the whole matrix, so a tap beside the buttons
// cancels the menu (CancelReleased). Only releases are reported.
#pragma once

#include <QQueue>
#include <QWidget>

class COrvanePushButton;
class QGridLayout;
class QResizeEvent;

class CButtonMatrixWidget : public QWidget {
    Q_OBJECT

public:
    // Button k stands in row k / columns, column k mod columns.
    CButtonMatrixWidget(QQueue<COrvanePushButton*>* pclButtons, int iColumns, QWidget* pclParent = nullptr);
    ~CButtonMatrixWidget() override;

    QGridLayout* pclGetGrid() const { return m_pclGrid; }
    COrvanePushButton* pclGetCancelButton() const { return m_pclCancelButton; }

signals:
    void CancelReleased();
    void ButtonReleased(int iId);

protected:
    void resizeEvent(QResizeEvent* pclEvent) override;

private:
    void vCreateCancelButton();
    void vCreateButtonLayout();

    QGridLayout* m_pclGrid = nullptr;
    QQueue<COrvanePushButton*> m_clButtons;
    COrvanePushButton* m_pclCancelButton = nullptr; // child, below the grid's buttons
    int m_iColumns;
};
