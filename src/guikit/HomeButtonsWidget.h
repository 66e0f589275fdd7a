// The home page of a setup wizard or the job report page: one or two rows of
// detail displays, each an icon button with its detail line (the title line
// is hidden), addressed by the id of its button. Up to 4 entries stand in one
// row; 5 as 3 + 2; 6 or more as 4 + the rest.
#pragma once

#include <QQueue>
#include <QWidget>

class CDetailDisplayWidget;
class COrvanePushButton;
class QHBoxLayout;
class QIcon;
class QVBoxLayout;

class CHomeButtonsWidget : public QWidget {
    Q_OBJECT

public:
    CHomeButtonsWidget(QQueue<CDetailDisplayWidget*>* pclEntries, QWidget* pclParent = nullptr);
    ~CHomeButtonsWidget() override;

    // The icon button of the first entry whose button has the id, else null.
    COrvanePushButton* pclGetButton(int iId) const;
    CDetailDisplayWidget* pclGetEntry(int iId) const;
    // Every entry whose button has the id: its detail line, its icon.
    void vSetButtonDetail(int iId, const QString& clDetail);
    void vSetButtonIcon(int iId, const QIcon& clIcon);

    QVBoxLayout* pclGetMainLayout() const { return m_pclMainLayout; }
    QHBoxLayout* pclGetRow(int iRow) const { return iRow == 0 ? m_pclFirstRow : m_pclSecondRow; }

signals:
    void ButtonReleased(int iButton);

private:
    void vCreateButtonRows();
    void vAddStretches();

    QVBoxLayout* m_pclMainLayout = nullptr;
    QHBoxLayout* m_pclFirstRow = nullptr;
    QHBoxLayout* m_pclSecondRow = nullptr;
    QQueue<CDetailDisplayWidget*> m_clEntries;
};
