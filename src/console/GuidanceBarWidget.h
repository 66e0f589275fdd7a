// CGuidanceBarWidget: the strip across the top of the run screens. In its
// centre the cross-track distance with steering arrows, the distance to the
// return point, or a prompt ("Mark A", "Mark B", "No GPS", "Slow GPS"); on
// its left the ground speed, alternating with the swath number (speed 3 s,
// swath 1.5 s, while a swath number is known); on its right the applied
// area. It reads the signaller's current model and the guidance arbitrator,
// refreshes on position updates at most every 0.4 s (the kit's monotonic
// time source) unless forced, and touches a label only when its content
// changes.
//
// Every run screen builds its own bar as a child and gives it its place
// (the realtime view: (0, 0), 320 x 60 scaled). A current model must exist.
// Timers run on the kit's time source. Event-loop thread only.
#pragma once

#include "guidance/Guidance.h"
#include "guikit/Countdown.h"

#include <QString>
#include <QWidget>

class CModel;
class QEvent;
class QFrame;
class QLabel;
class QResizeEvent;
class QShowEvent;

class CGuidanceBarWidget : public QWidget {
    Q_OBJECT

public:
    explicit CGuidanceBarWidget(QWidget* pclParent);
    ~CGuidanceBarWidget() override;

    // The labels, for the screens' pictures and the tests.
    QLabel* pclGetCrossTrackLabel() const { return m_pclCrossTrackValue; }
    QLabel* pclGetSpeedLabel() const { return m_pclSpeedValue; }
    QLabel* pclGetSpeedUnitLabel() const { return m_pclSpeedUnit; }
    QLabel* pclGetSwathLabel() const { return m_pclSwathNumber; }
    QLabel* pclGetSwathCaptionLabel() const { return m_pclSwathCaption; }
    QLabel* pclGetAreaLabel() const { return m_pclAreaValue; }
    QLabel* pclGetAreaUnitLabel() const { return m_pclAreaUnit; }
    // The arrow pictures on show (resource names), empty when cleared.
    QString clGetLeftArrow() const { return QString::fromLatin1(m_pcLeftArrow); }
    QString clGetRightArrow() const { return QString::fromLatin1(m_pcRightArrow); }
    const CCountdown& clSwapTimer() const { return m_clSwapTimer; }
    // How many refreshes passed the 0.4 s limit (or were forced).
    int iGetRefreshCount() const { return m_iRefreshCount; }

protected:
    void resizeEvent(QResizeEvent* pclEvent) override;
    void showEvent(QShowEvent* pclEvent) override;
    void changeEvent(QEvent* pclEvent) override;

private slots:
    void vFinishInitialization();
    void vPositionUpdate(CModel& rclModel);
    void vSetUseMetric(bool bMetric);
    void vLostGGA();
    void vSwapTimerElapsed();
    void vForceRefreshGuidance();

private:
    // A value last shown, with whether there is one.
    template <class T>
    struct SCached {
        bool bValid = false;
        T clValue{};
        // True (and stored) when there is none yet, it differs, or bForce.
        bool bUpdate(const T& clNew, bool bForce)
        {
            if (bValid && clNew == clValue && !bForce)
                return false;
            clValue = clNew;
            bValid = true;
            return true;
        }
    };
    // What the centre shows, so that a change of kind redraws it whatever the caches hold.
    enum ECentre { I_CENTRE_PROMPT, I_CENTRE_LINE, I_CENTRE_RETURN_POINT, I_CENTRE_EMPTY };

    void vRefresh(bool bForce);
    void vRefreshGuidance(bool bForce);
    void vRefreshLineGuidance(bool bForce);
    void vRefreshReturnPointGuidance(bool bForce);
    void vRefreshSpeed(bool bForce);
    void vRefreshSwathNumber(bool bForce);
    void vRefreshArea(bool bForce);
    void vCreateCrossTrackBar();
    void vCreateSpeedGroup();
    void vCreateCrossTrackGroup();
    void vCreateAreaGroup();

    // Each only when it changes what is shown; a null picture clears the arrow.
    static void vSetText(QLabel* pclLabel, const QString& clText);
    void vSetArrows(const char* pcLeft, const char* pcRight);
    void vSetCentre(ECentre eCentre, const QString& clText);
    void vShowSpeed();
    void vShowSwath();

    QLabel* m_pclXtrackBarLabel = nullptr; // the lowest layer, drawn by the style sheet
    QFrame* m_pclSpeedFrame = nullptr;
    QFrame* m_pclCentreFrame = nullptr;
    QLabel* m_pclSpeedValue = nullptr;
    QLabel* m_pclSpeedUnit = nullptr;
    QLabel* m_pclSwathNumber = nullptr;
    QLabel* m_pclSwathCaption = nullptr;
    QLabel* m_pclCrossTrackValue = nullptr;
    QLabel* m_pclLeftArrow = nullptr;
    QLabel* m_pclRightArrow = nullptr;
    QLabel* m_pclAreaValue = nullptr;
    QLabel* m_pclAreaUnit = nullptr;
    const char* m_pcLeftArrow = ""; // the resource on show, "" for none
    const char* m_pcRightArrow = "";
    CCountdown m_clSwapTimer;
    CCountdown m_clFinishTimer; // the first refresh, 10 ms after construction

    bool m_bHaveRefreshed = false;
    qint64 m_llLastRefreshMs = 0; // on the kit's time source
    int m_iRefreshCount = 0;
    bool m_bAlternating = false;
    bool m_bSwathShowing = false;
    bool m_bMetric = true;
    ECentre m_eCentre = I_CENTRE_PROMPT;

    SCached<bool> m_clGuidanceActive;
    SCached<double> m_clCrossTrack; // m, unsigned
    SCached<int> m_clDirection;     // CGuidelineBase::EDirection
    SCached<double> m_clReturnPointDistance; // m
    SCached<double> m_clSpeed;      // m/s
    SCached<int> m_clSwathNumber;
    SCached<double> m_clArea;       // m^2
};
