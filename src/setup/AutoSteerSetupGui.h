// AutoSteerSetupGui::CAutoSteerSetupGui: the page of the settings view's
// autosteer tab. Its home page opens four entries: assisted steering
// (Rowkeeper) on or off, the valve wizard, the valve test and the autosteer
// calibration wizard; the operator returns through the settings view. A
// home-only wizard: a page stack and vSetStep, no footer and no table.
//
// It keeps the model's autosteer-enabled flag, which the run screens' engage
// permission reads, equal to the stored setting: at construction and at
// every choice of the operator. While assisted steering is off the other
// three entries are disabled. GUI thread only.
#pragma once

#include "setup/SetupGui.h"

class CHomeButtonsWidget;
class COrvaneConfigData;
class CRadioButtonSelectorWidget;
class CValveTestWidget;
class QStackedWidget;

namespace ASCalibrationGui {
class CASCalibrationGui;
}
namespace ValveSetupGui {
class CValveSetupGui;
}

namespace AutoSteerSetupGui {

enum ESteps : int {
    Home = 0,
    AutoSteerEnable = 1,
    Valve = 2,
    ValveTest = 3,
    Configure = 4,
    EndOfSteps = 5,
};

class CAutoSteerSetupGui : public CSetupGui {
    Q_OBJECT

public:
    explicit CAutoSteerSetupGui(QWidget* pclParent = nullptr);
    ~CAutoSteerSetupGui() override;

    bool bAtHomeStep() override;
    void vResetToHomeStep() override;
    void vRetranslate() override;

    ESteps eGetStep() const { return m_eStep; }
    QStackedWidget* pclGetStack() const { return m_pclStack; }
    CHomeButtonsWidget* pclGetHomeButtons() const { return m_pclHomeButtons; }
    CRadioButtonSelectorWidget* pclGetEnablePage() const { return m_pclEnablePage; }
    ValveSetupGui::CValveSetupGui* pclGetValvePage() const { return m_pclValvePage; }
    CValveTestWidget* pclGetValveTestPage() const { return m_pclValveTestPage; }
    ASCalibrationGui::CASCalibrationGui* pclGetConfigurePage() const { return m_pclConfigurePage; }

signals:
    void SetAutoSteerEnabled(bool bEnabled);

public slots:
    // A step below EndOfSteps (the home page's ids).
    void vSetStep(int iStep);
    // 1 ON, 0 OFF.
    void vASEnableChanged(int iItemId);
    void vShowHelp();

private:
    void vCreateHomePage();
    void vCreateAutoSteerEnablePage();
    void vCreateValveTestPage();
    void vSetStep(ESteps eStep);
    void vUpdateHomePage();
    QString clHelpTitle() const;
    QString clHelpText() const;

    COrvaneConfigData& m_rclCfg;
    QStackedWidget* m_pclStack = nullptr;
    ESteps m_eStep = EndOfSteps;
    CHomeButtonsWidget* m_pclHomeButtons = nullptr;
    CRadioButtonSelectorWidget* m_pclEnablePage = nullptr;
    ValveSetupGui::CValveSetupGui* m_pclValvePage = nullptr;
    CValveTestWidget* m_pclValveTestPage = nullptr;
    ASCalibrationGui::CASCalibrationGui* m_pclConfigurePage = nullptr;
};

} // namespace AutoSteerSetupGui
