// The settings view, the console's configuration screen: five tabs over a
// page stack, one setup wizard per tab (system, boom, vehicle, tilt,
// autosteer), a home button at the lower left and the Home key back to the
// main menu. Which wizard the boom, tilt and autosteer tabs show follows the
// modules present at the moment the tab is activated: the section control
// wizard or, without the cable, the guidance wizard; the tilt wizard or a
// notice; the autosteer home or a notice. A tab is always entered at its
// wizard's home page, and tapping the shown tab brings its wizard home.
// GUI thread only.
#pragma once

#include "guikit/OrvaneCommon.h"

#include <QWidget>

class CEmptySetupGui;
class COrvanePushButton;
class CSetupGui;
class CTabbedButtonBarWidget;
class QEvent;
class QKeyEvent;
class QLabel;
class QStackedWidget;

namespace AutoSteerSetupGui {
class CAutoSteerSetupGui;
}
namespace GuidanceSetupGui {
class CGuidanceSetupGui;
}
namespace SwmSetupGui {
class CSwmSetupGui;
}
namespace SystemSetupGui {
class CSystemSetupGui;
}
namespace TiltSetupGui {
class CTiltSetupGui;
}
namespace VehicleSetupGui {
class CVehicleSetupGui;
}

// The five tabs (ids 1 .. 5, the pages they select), sharing the width evenly.
class CSettingsButtonBar : public QWidget {
    Q_OBJECT

public:
    explicit CSettingsButtonBar(QWidget* pclParent = nullptr);
    ~CSettingsButtonBar() override;

    // As a release of the tab with the id: 0 leaves no tab active.
    void vSetActiveButton(int iId);
    CTabbedButtonBarWidget* pclGetTabBar() const { return m_pclTabBar; }

signals:
    void ActivatePage(OrvaneCommon::ESetupPages ePage);

public slots:
    void vButtonActivated(int iId);

private:
    void vCreateButtonBar();
    void vSetStretchFactors();

    CTabbedButtonBarWidget* m_pclTabBar = nullptr; // child
};

class CSettingsGui : public QWidget {
    Q_OBJECT

public:
    explicit CSettingsGui(QWidget* pclParent = nullptr);
    ~CSettingsGui() override;

    void setVisible(bool bVisible) override;

    // The wizard of the page the tab shows now: at its home step (true for
    // EmptyPage and values past EndOfPages), back to it (nothing for those).
    bool bPageAtHomeStep(OrvaneCommon::ESetupPages ePage);
    void vResetPageToHomeStep(OrvaneCommon::ESetupPages ePage);
    // The page the tab shows now (the empty page for EmptyPage); null past EndOfPages.
    CSetupGui* pclGetPage(OrvaneCommon::ESetupPages ePage) const;

    CSettingsButtonBar* pclGetButtonBar() const { return m_pclButtonBar; }
    QStackedWidget* pclGetStack() const { return m_pclStack; }
    COrvanePushButton* pclGetHomeButton() const { return m_pclHomeButton; }
    CEmptySetupGui* pclGetEmptyPage() const { return m_pclEmptyPage; }
    SystemSetupGui::CSystemSetupGui* pclGetSystemPage() const { return m_pclSystemPage; }
    SwmSetupGui::CSwmSetupGui* pclGetSwmPage() const { return m_pclSwmPage; }
    GuidanceSetupGui::CGuidanceSetupGui* pclGetGuidancePage() const { return m_pclGuidancePage; }
    VehicleSetupGui::CVehicleSetupGui* pclGetVehiclePage() const { return m_pclVehiclePage; }
    TiltSetupGui::CTiltSetupGui* pclGetTiltPage() const { return m_pclTiltPage; }
    CEmptySetupGui* pclGetNoTiltPage() const { return m_pclNoTiltPage; }
    AutoSteerSetupGui::CAutoSteerSetupGui* pclGetAutoSteerPage() const { return m_pclAutoSteerPage; }
    CEmptySetupGui* pclGetNoAutoSteerPage() const { return m_pclNoAutoSteerPage; }

signals:
    void ChangeView(OrvaneCommon::EViews eView);

public slots:
    void vActivatePage(OrvaneCommon::ESetupPages ePage);
    void vShowMatrixMenu();
    void vHandleHaveAutoSteerChanged(bool bHaveAutoSteer);
    void vHandleHaveTiltSensorChanged(bool bHaveTiltSensor);
    void vHandleHaveBoomControlChanged(bool bHaveBoomControl);

protected:
    // Home goes to the main menu, as the home button does.
    void keyPressEvent(QKeyEvent* pclEvent) override;
    // A language change sets the notices' texts again at once.
    void changeEvent(QEvent* pclEvent) override;

private:
    void vCreateBackground();
    void vCreateButtonBar();
    void vCreatePages();
    void vCreateHomeButton();
    void vConnectPresence();
    void vRetranslate();

    bool m_bHaveBoomControl = false;
    bool m_bHaveTiltSensor = false;
    bool m_bHaveAutoSteer = false;
    // Children of the view; the pages are children of the stack.
    QLabel* m_pclBackground = nullptr;
    QStackedWidget* m_pclStack = nullptr;
    CSettingsButtonBar* m_pclButtonBar = nullptr;
    COrvanePushButton* m_pclHomeButton = nullptr;
    CEmptySetupGui* m_pclEmptyPage = nullptr;
    SystemSetupGui::CSystemSetupGui* m_pclSystemPage = nullptr;
    SwmSetupGui::CSwmSetupGui* m_pclSwmPage = nullptr;
    GuidanceSetupGui::CGuidanceSetupGui* m_pclGuidancePage = nullptr;
    VehicleSetupGui::CVehicleSetupGui* m_pclVehiclePage = nullptr;
    TiltSetupGui::CTiltSetupGui* m_pclTiltPage = nullptr;
    CEmptySetupGui* m_pclNoTiltPage = nullptr;
    AutoSteerSetupGui::CAutoSteerSetupGui* m_pclAutoSteerPage = nullptr;
    CEmptySetupGui* m_pclNoAutoSteerPage = nullptr;
};
