// CTouchScreenCalWidget: the console wizard's touch calibration page. A
// titled calibration icon and a start button; the button asks whether to
// calibrate, and Yes runs the full-screen five-press calibration dialog and
// then asks for Ok within 10 s. A confirmation that does not come (the new
// calibration may leave the Ok button out of reach) starts the calibration
// again, so a bad calibration never locks the operator out of the touch
// screen. The calibration itself is held and stored by the dialog's pointer
// calibration; this page stores nothing. GUI thread only.
#pragma once

#include <QWidget>

class CDetailDisplayWidget;
class COrvanePushButton;
class CPopupQuery;
class QEvent;
class QHBoxLayout;

class CTouchScreenCalWidget : public QWidget {
    Q_OBJECT

public:
    // Query answers.
    static constexpr int I_YES = 0;
    static constexpr int I_NO = 1;
    static constexpr int I_OKAY = 1;
    static constexpr int I_TIMED_OUT = 0;
    static constexpr float F_CONFIRM_SECONDS = 10.0f;

    explicit CTouchScreenCalWidget(QWidget* pclParent = nullptr);
    ~CTouchScreenCalWidget() override;

    // The title "Touch Screen".
    void vRetranslate();

    // Runs the dialog (a nested modal loop), then the confirmation query.
    void vStartCalibration();

    CDetailDisplayWidget* pclGetDetailWidget() const { return m_pclDetailWidget; }
    COrvanePushButton* pclGetStartButton() const { return m_pclStartButton; }

signals:
    void IconReleased();

public slots:
    // The start button: the Yes/No query.
    void vStartClearTsFiles();
    void vHandleYesNoResponse(CPopupQuery* pclQuery, int iResponse);
    void vHandleOkayResponse(CPopupQuery* pclQuery, int iResponse);

protected:
    void changeEvent(QEvent* pclEvent) override;

private:
    void vCreateDetailDisplayWidget();
    void vCreateControlsLayout();

    CDetailDisplayWidget* m_pclDetailWidget = nullptr; // child
    COrvanePushButton* m_pclStartButton = nullptr;     // child
    QHBoxLayout* m_pclControlsLayout = nullptr;        // owned by the page's layout
};
