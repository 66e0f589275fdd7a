// The panel beside every value control and on the wizard home pages: a title
// line, a large icon button and a detail line, top to bottom. Texts are shown
// in colour tags: black, or red for the detail line while the error state is
// on. The icon button's release comes out with the display's id.
#pragma once

#include <QString>
#include <QWidget>

class COrvanePushButton;
class QLabel;
class QVBoxLayout;

class CDetailDisplayWidget : public QWidget {
    Q_OBJECT

public:
    // Ids: 0 beside a value control, 1..n for the entries of a home page.
    CDetailDisplayWidget(int iId, QWidget* pclParent = nullptr);
    ~CDetailDisplayWidget() override;

    // Line 0 is the title, any other line the detail line.
    void vSetText(int iLine, const QString& clText);
    // Rewrites the detail line in the colour of the new state.
    void vSetErrorState(bool bError);
    bool bGetErrorState() const { return m_bError; }
    void vSetLabelHidden(int iLine, bool bHidden);
    // The title label for 0, the detail label for 1, else null.
    QLabel* pclGetLabel(int iLine) const;
    // Owners set its icon, as a rule at size kind 17.
    COrvanePushButton* pclGetButton() const { return m_pclButton; }
    // The plain text last written to the detail line.
    const QString& clGetDetailText() const { return m_clDetailText; }

signals:
    void ButtonReleased(int iId);
    void ButtonReleased();

private:
    void vCreateWidget(int iId);

    QVBoxLayout* m_pclLayout = nullptr;
    COrvanePushButton* m_pclButton = nullptr;
    QLabel* m_pclTitleLabel = nullptr;
    QLabel* m_pclDetailLabel = nullptr;
    QString m_clDetailText;
    bool m_bError = false;
};
