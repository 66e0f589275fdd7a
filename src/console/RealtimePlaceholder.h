// CRealtimePlaceholder: the realtime view until its screen exists. The
// running map of the map driver's one scene fills the view (a CMVControlRTP
// over the software buffer with "--use-qt-mv", else over the EGL bridge
// buffer; nothing with "--no-mv"); a line along the top reads what the
// signaller says of the fix: GPS quality, speed, cross-track distance and
// the sections on; the "Menu" button asks for the menu.
//
// Building it makes the map driver (CMVDriver::pclGetInstance()), which must
// exist before the job's coverage is loaded; so the current model must be
// set first. The map draws only while the view is shown.
#pragma once

#include "guikit/OrvaneCommon.h"

#include <QWidget>

#include <cstdint>

class CMVControlRTP;
class CModel;
class COrvanePushButton;
class QLabel;

class CRealtimePlaceholder : public QWidget {
    Q_OBJECT

public:
    explicit CRealtimePlaceholder(QWidget* pclParent);
    ~CRealtimePlaceholder() override;

    QWidget* pclGetMap() const;
    // Null with the map view off.
    CMVControlRTP* pclGetControl() const;
    QLabel* pclGetReadout() const { return m_pclReadout; }
    COrvanePushButton* pclGetMenuButton() const { return m_pclMenuButton; }

signals:
    void ChangeView(OrvaneCommon::EViews eView);

public slots:
    // 160 ms between a redraw request and the redraw (the stack calls it on showing the view).
    void vSetNormalRenderDelay();

private slots:
    void vGpsQuality(int iQuality);
    void vVelocity(double dMetersPerSecond, double dDirection);
    void vSectionStatus(uint32_t uiMask);
    void vPositionHandled(CModel& rclModel);
    void vMenuReleased();

private:
    class CMapWidget;

    void vShowReadout();

    CMapWidget* m_pclMap;                // child
    QLabel* m_pclReadout;                // child
    COrvanePushButton* m_pclMenuButton;  // child
    int m_iQuality = 0;
    double m_dSpeed = 0.0;               // m/s
    uint32_t m_uiSections = 0;
    bool m_bHaveCrossTrack = false;
    double m_dCrossTrack = 0.0;          // m, to the line
    int m_iDirection = 0;                // CGuidelineBase::EDirection
};
