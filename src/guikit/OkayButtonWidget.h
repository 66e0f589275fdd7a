// A page that only asks for a confirmation or starts an action: an
// instruction text above an OK button and an icon button (help).
#pragma once

#include <QWidget>

class CDetailDisplayWidget;
class COrvanePushButton;
class QHBoxLayout;
class QIcon;
class QLabel;
class QVBoxLayout;

class COkayButtonWidget : public QWidget {
    Q_OBJECT

public:
    explicit COkayButtonWidget(QWidget* pclParent = nullptr);
    ~COkayButtonWidget() override;

    void vSetText(const QString& clText);
    // Icon at size kind 17.
    void vSetIcon(const QIcon& clIcon);
    // The detail line, which this widget keeps hidden.
    void vSetDetailText(const QString& clText);
    COrvanePushButton* pclGetOkayButton() const { return m_pclOkayButton; }
    CDetailDisplayWidget* pclGetDetailDisplay() const { return m_pclDetailDisplay; }
    QLabel* pclGetLabel() const { return m_pclLabel; }

signals:
    void IconClicked();
    void OkayButtonClicked();

private:
    void vCreateButtonLayout();
    void vCreateDetailDisplayLayout();
    void vCreateLabel();

    QHBoxLayout* m_pclRowLayout = nullptr;
    QVBoxLayout* m_pclButtonLayout = nullptr;
    QVBoxLayout* m_pclDetailLayout = nullptr;
    COrvanePushButton* m_pclOkayButton = nullptr;
    CDetailDisplayWidget* m_pclDetailDisplay = nullptr;
    QLabel* m_pclLabel = nullptr;
};
