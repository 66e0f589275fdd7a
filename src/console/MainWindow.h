// CMainWindow: the console's one top-level window. It holds the screen area
// (exactly the screen variant's size) with the view stack, the screenshot
// button in the screen area's top right corner, and the ends of the program:
// power-down stage 10 darkens the console and stops its outputs, stage 0
// saves the settings and ends the event loop with 567, a hang-up saves them
// and ends it with 568. Until vReadyToRun it reacts to neither.
//
// On the console (GuiHelpers::bIsEmbedded) it fills the screen without frame
// or cursor, and the screenshot button works only while the USB stick is
// mounted. Elsewhere it draws the variant's device skin around the screen
// area, can be dragged, and offers "Power Off Device" in a context menu.
#pragma once

#include "console/MainWindowForm.h"

#include "providers/ThumbDriveWatcher.h"

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QWidget>

class CGuiArbitrator;
class COrvanePushButton;

class CMainWindow : public QWidget {
    Q_OBJECT

public:
    explicit CMainWindow(QWidget* pclParent = nullptr);
    // Takes the overlay manager its view stack made with it.
    ~CMainWindow() override;

    // Once, after the model and the controllers exist: power-down and
    // hang-up connected, then the view stack built and the job restored.
    void vReadyToRun();

    // Where the screenshot button lies: the screen area's top right corner,
    // the screen area's top-left corner at clOrigin.
    static QRect clScreenShotButtonRect(const QPoint& clOrigin);

    QWidget* pclGetScreenWidget() const { return m_pclScreenWidget; }
    COrvanePushButton* pclGetScreenShotButton() const { return m_pclScreenShotButton; }
    CGuiArbitrator* pclGetGuiArbitrator() const { return m_pclGuiArbitrator; }
    const QPixmap& clGetSkin() const { return m_clSkin; }

signals:
    // False hides the screen area and the screenshot button.
    void PowerDevice(bool bPowerOn);

public slots:
    // SIGPWR to this process (the power-down stages follow), then PowerDevice(false).
    void vPowerOffDevice();
    void vHandlePowerDown(int iStage);
    void vHandleHUP();
    // The screen area into the next "shot%1.png" of the screenshot folder.
    void vTakeScreenShot();
    void vHandleEnableScreenshot(bool bEnabled);

protected:
    void mousePressEvent(QMouseEvent* pclEvent) override;
    void mouseReleaseEvent(QMouseEvent* pclEvent) override;
    void mouseMoveEvent(QMouseEvent* pclEvent) override;
    void paintEvent(QPaintEvent* pclEvent) override;
    void contextMenuEvent(QContextMenuEvent* pclEvent) override;

private:
    void vCreateScreenShotButton();
    // The variant's ":/<variant>/device_skin.png" as the window's picture and shape; none for Custom.
    void vLoadSkin();

    Ui::COrvane m_clForm; // laid out on the screen area
    bool m_bDragging = false;
    QPixmap m_clSkin;
    QPoint m_clDragPosition;
    CGuiArbitrator* m_pclGuiArbitrator = nullptr;      // child
    QWidget* m_pclScreenWidget = nullptr;              // child
    COrvanePushButton* m_pclScreenShotButton = nullptr; // child, above the screen area
    bool m_bReadyToRun = false;
    bool m_bOverrideCursor = false; // the blank cursor set on the application
    CThumbDriveWatcher m_clThumbDriveWatcher;
};
