// The job view's areas page: the area inside the field boundary and the two
// area counters, in hectares or acres (setting Metric), and four clear
// operations behind trash buttons and a confirmation each: the whole job,
// the boundary, counter 1, counter 2. The job and the boundary are not
// cleared while a guideline or a boundary is being marked.
//
// The counters outlive restarts in settings AreaCounter1 and AreaCounter2
// (square metres): restored at the first turn of the event loop (start-up
// has loaded the job by then), stored every 60 s on the kit's time source,
// at power-down stage 5, and after every clear. GUI thread only.
#pragma once

#include <QWidget>

class CModel;
class CCountdown;
class COrvanePushButton;
class CPopupQuery;
class QEvent;
class QLabel;
class QShowEvent;
class QString;
class QVBoxLayout;

namespace JobAreasGui {

class CJobAreasGui : public QWidget {
    Q_OBJECT

public:
    enum EPendingAction : int {
        NoAction = 0,
        ClearJobAction = 1,
        ClearBoundaryAction = 2,
        ClearArea1Action = 3,
        ClearArea2Action = 4,
    };

    static constexpr int I_SAVE_INTERVAL_MS = 60000;
    // Button ids of the page's popups: Yes, No, and the Ok of a notice.
    static constexpr int I_YES = 0, I_NO = 1, I_OK = 2;

    explicit CJobAreasGui(QWidget* pclParent = nullptr);
    ~CJobAreasGui() override;

protected:
    // A non-spontaneous show refreshes the three values.
    void showEvent(QShowEvent* pclEvent) override;
    void changeEvent(QEvent* pclEvent) override;

private slots:
    void vSetUseMetric(bool bUseMetric);
    void vPositionUpdate(CModel& rclModel);
    void vStartClearJob();
    void vStartClearBoundary();
    void vStartClearArea1Counter();
    void vStartClearArea2Counter();
    // Yes performs the query's own action; every answer ends it.
    void vQueryButtonClicked(CPopupQuery* pclSender, int iResponse);
    void vRestoreAreaCounters();
    void vSaveAreaCounters();
    void vHandlePowerDown(int iStage);

private:
    void vCreateTextLayout();
    void vCreateButtonLayout();
    void vRetranslateUi();
    void vUpdateBoundedText();
    void vUpdateArea1Text();
    void vUpdateArea2Text();
    // The label's text from a value in square metres, set when it differs.
    void vUpdateText(QLabel* pclLabel, const QString& clFormat, double dSquareMetres);

    void vShowNotifyErrorControl(const QString& clText);
    void vShowConfirmActionControl(const QString& clText, EPendingAction eAction);
    void vConnectQuery(CPopupQuery* pclQuery);

    void vClearJob();
    void vClearBoundary();
    void vClearArea1Counter();
    void vClearArea2Counter();
    // A guideline of any pattern or a boundary is being marked.
    bool bMarking(const CModel& rclModel) const;

    bool m_bUseMetric;
    // The labels and the buttons, and their columns (owned by the page's layout).
    QVBoxLayout* m_pclTextColumn = nullptr;
    QVBoxLayout* m_pclButtonColumn = nullptr;
    QLabel* m_pclCaptionLabel = nullptr;
    QLabel* m_pclBoundedLabel = nullptr;
    QLabel* m_pclArea1Label = nullptr;
    QLabel* m_pclArea2Label = nullptr;
    COrvanePushButton* m_apclButtons[4] = {};
    CCountdown* m_pclSaveCountdown = nullptr; // child, repeating

    // The values last seen by the position update, for every page object.
    static double s_dLastBounded;
    static double s_dLastArea1;
    static double s_dLastArea2;
};

} // namespace JobAreasGui
