// SystemSetupGui::CSystemSetupGui: the page of the settings view's settings
// tab. A home page with five entries, each of which opens a whole setup
// wizard of its own: lightbar, culture, GPS, console and video. It has no
// footer and no step table; a hosted wizard's own footer walks that wizard.
// Every return to this home puts all five wizards back on their home pages.
// The Video entry is usable only while the video selector answers. A
// language change retranslates all five wizards at once, so that a language
// chosen in the culture wizard shows at once. GUI thread only.
#pragma once

#include "core/TStringOps.h"
#include "setup/SetupGui.h"

class CHomeButtonsWidget;
class QEvent;
class QStackedWidget;

namespace ConsoleSetupGui {
class CConsoleSetupGui;
}
namespace CultureSetupGui {
class CCultureSetupGui;
}
namespace GpsSetupGui {
class CGpsSetupGui;
}
namespace LightbarSetupGui {
class CLightbarSetupGui;
}
namespace VideoSetupGui {
class CVideoSetupGui;
}

namespace SystemSetupGui {

enum ESteps : int {
    Home = 0,
    Lightbar = 1,
    Culture = 2,
    Gps = 3,
    Console = 4,
    Video = 5,
    EndOfSteps = 6,
};

class CSystemSetupGui : public CSetupGui {
    Q_OBJECT

public:
    explicit CSystemSetupGui(QWidget* pclParent = nullptr);
    ~CSystemSetupGui() override;

    // At home whatever the hosted wizards' own steps.
    bool bAtHomeStep() override;
    void vResetToHomeStep() override;
    void vRetranslate() override;

    void vSetStep(ESteps eStep);

    ESteps eGetStep() const { return m_eStep; }
    QStackedWidget* pclGetStack() const { return m_pclStack; }
    CHomeButtonsWidget* pclGetHomeButtons() const { return m_pclHomeButtons; }
    LightbarSetupGui::CLightbarSetupGui* pclGetLightbarSetup() const { return m_pclLightbarSetup; }
    CultureSetupGui::CCultureSetupGui* pclGetCultureSetup() const { return m_pclCultureSetup; }
    GpsSetupGui::CGpsSetupGui* pclGetGpsSetup() const { return m_pclGpsSetup; }
    ConsoleSetupGui::CConsoleSetupGui* pclGetConsoleSetup() const { return m_pclConsoleSetup; }
    VideoSetupGui::CVideoSetupGui* pclGetVideoSetup() const { return m_pclVideoSetup; }
    // The hosted wizards in the order of the steps (Lightbar .. Video).
    CSetupGui* pclGetWizard(ESteps eStep) const;

public slots:
    // A step below EndOfSteps (the home page's ids).
    void vSetStep(int iStep);
    // The Video entry follows the selector's presence; the texts are unused.
    void vHandleHaveCameraSelectorRxd(bool bDeviceDetected, CTString& rclVersion, CTString& rclSubrelease,
                                      CTString& rclProtocolVersion);

protected:
    void changeEvent(QEvent* pclEvent) override;

private:
    void vCreateHomePage();
    void vCreateVideoPage();

    QStackedWidget* m_pclStack = nullptr;
    ESteps m_eStep = EndOfSteps;
    // Children of the stack, in stack order after the home page.
    CHomeButtonsWidget* m_pclHomeButtons = nullptr;
    LightbarSetupGui::CLightbarSetupGui* m_pclLightbarSetup = nullptr;
    CultureSetupGui::CCultureSetupGui* m_pclCultureSetup = nullptr;
    GpsSetupGui::CGpsSetupGui* m_pclGpsSetup = nullptr;
    ConsoleSetupGui::CConsoleSetupGui* m_pclConsoleSetup = nullptr;
    VideoSetupGui::CVideoSetupGui* m_pclVideoSetup = nullptr;
};

} // namespace SystemSetupGui
