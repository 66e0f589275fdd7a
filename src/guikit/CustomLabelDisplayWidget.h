// A detail display beside a column of id-addressed label lines (status and
// information pages). The labels become children of the widget; the list
// only refers to them.
#pragma once

#include <QList>
#include <QWidget>

class CCustomLabel;
class CDetailDisplayWidget;
class QIcon;
class QVBoxLayout;

class CCustomLabelDisplayWidget : public QWidget {
    Q_OBJECT

public:
    CCustomLabelDisplayWidget(const QList<CCustomLabel*>& aclLabels, QWidget* pclParent = nullptr);
    ~CCustomLabelDisplayWidget() override;

    void vSetTitle(const QString& clTitle);
    void vSetDetailText(const QString& clText);
    // Icon at size kind 17.
    void vSetIcon(const QIcon& clIcon);
    // Every label with the id, in list order; none: no change.
    void vSetLabelText(int iId, const QString& clText);
    CDetailDisplayWidget* pclGetDetailDisplay() const { return m_pclDetailDisplay; }

signals:
    void IconReleased();

private:
    void vCreateLabelLayout();
    void vCreateDetailDisplayWidget();

    QVBoxLayout* m_pclLabelLayout = nullptr;
    CDetailDisplayWidget* m_pclDetailDisplay = nullptr;
    QList<CCustomLabel*> m_aclLabels;
};
