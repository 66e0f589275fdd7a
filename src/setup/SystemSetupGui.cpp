/*
 * Joins five setup wizards in one page stack behind a home page with a button for each. m_eStep
 * records which page is current, and every change of it runs through the private vSetStep, which
 * then shows that page. Going Home also sends each wizard back to its own home step, while opening
 * a wizard leaves its step alone. The Video button follows the camera selector's detection signal.
 * A language change relabels the buttons and is then passed on to the wizards.
 */
#include "setup/SystemSetupGui.h"

#include "guikit/HomeButtonsWidget.h"
#include "guikit/OrvanePushButton.h"
#include "providers/CameraSelector.h"
#include "setup/ConsoleSetupGui.h"
#include "setup/CultureSetupGui.h"
#include "setup/GpsSetupGui.h"
#include "setup/LightbarSetupGui.h"
#include "setup/StepMachine.h"
#include "setup/VideoSetupGui.h"

#include <QEvent>
#include <QStackedWidget>

#include <cassert>

namespace SystemSetupGui {

namespace {

// Size kind of the home entries' icons.
constexpr int I_HOME_ICON = 8;

struct SEntry {
    ESteps eStep;
    const char* pcIcon;
};
// Each row names the button it belongs to, so the order of rows does not matter.
constexpr SEntry AST_ENTRIES[] = {
    {Lightbar, ":/images/led_spacing.svg"},   {Culture, ":/images/culture.svg"},
    {Gps, ":/images/gps.svg"},                {Console, ":/images/display_settings.svg"},
    {Video, ":/images/video_camera.svg"},
};

} // namespace

CSystemSetupGui::CSystemSetupGui(QWidget* pclParent) : CSetupGui(pclParent)
{
    m_pclStack = WizardSteps::pclCreatePageStack(this);
    vCreateHomePage();
    m_pclLightbarSetup = new LightbarSetupGui::CLightbarSetupGui(m_pclStack);
    m_pclStack->addWidget(m_pclLightbarSetup);
    m_pclCultureSetup = new CultureSetupGui::CCultureSetupGui(m_pclStack);
    m_pclStack->addWidget(m_pclCultureSetup);
    m_pclGpsSetup = new GpsSetupGui::CGpsSetupGui(m_pclStack);
    m_pclStack->addWidget(m_pclGpsSetup);
    m_pclConsoleSetup = new ConsoleSetupGui::CConsoleSetupGui(m_pclStack);
    m_pclStack->addWidget(m_pclConsoleSetup);
    vCreateVideoPage();
    // Must come after all five wizards are created, since going Home calls each of them through
    // its pointer.
    vSetStep(Home);
    vRetranslate();
}

CSystemSetupGui::~CSystemSetupGui() = default;

void CSystemSetupGui::vCreateHomePage()
{
    m_pclHomeButtons = WizardSteps::pclCreateHomeButtons(this, m_pclStack, EndOfSteps - 1);
    // Stays disabled until the camera selector reports a device.
    m_pclHomeButtons->pclGetButton(Video)->setEnabled(false);
    for (const SEntry& st : AST_ENTRIES)
        m_pclHomeButtons->vSetButtonIcon(st.eStep, WizardSteps::clGetIcon(st.pcIcon, I_HOME_ICON));
}

void CSystemSetupGui::vCreateVideoPage()
{
    m_pclVideoSetup = new VideoSetupGui::CVideoSetupGui(m_pclStack);
    m_pclStack->addWidget(m_pclVideoSetup);
    // The connect stands outside the assert so that it still runs when NDEBUG removes the assert.
    const bool bOkay = static_cast<bool>(connect(CameraSelector::CCameraSelector::pclGetInstance(),
                                                 &CameraSelector::CCameraSelector::HaveCameraSelectorRxd, this,
                                                 &CSystemSetupGui::vHandleHaveCameraSelectorRxd));
    assert(bOkay);
    (void)bOkay;
}

// The loops over Lightbar up to EndOfSteps use the result without a null check, so a new step in
// that range needs a case here.
CSetupGui* CSystemSetupGui::pclGetWizard(ESteps eStep) const
{
    switch (eStep) {
    case Lightbar: return m_pclLightbarSetup;
    case Culture: return m_pclCultureSetup;
    case Gps: return m_pclGpsSetup;
    case Console: return m_pclConsoleSetup;
    case Video: return m_pclVideoSetup;
    default: return nullptr;
    }
}

bool CSystemSetupGui::bAtHomeStep()
{
    return m_eStep == Home;
}

void CSystemSetupGui::vResetToHomeStep()
{
    vSetStep(Home);
}

void CSystemSetupGui::vSetStep(int iStep)
{
    assert(iStep < int(EndOfSteps));
    vSetStep(static_cast<ESteps>(iStep));
}

void CSystemSetupGui::vSetStep(ESteps eStep)
{
    if (eStep == EndOfSteps) {
        assert(1 == 0);
    } else if (eStep == Home) {
        for (int i = Lightbar; i < EndOfSteps; ++i)
            pclGetWizard(static_cast<ESteps>(i))->vResetToHomeStep();
        m_eStep = Home;
    } else if (eStep > Home && eStep < EndOfSteps) {
        m_eStep = eStep; // the wizard keeps the step it was left at
    }
    // For a value outside the steps m_eStep is unchanged, so the current page is simply shown
    // again.
    WizardSteps::vShowPage(*m_pclStack, m_eStep, EndOfSteps);
}

void CSystemSetupGui::vRetranslate()
{
    m_pclHomeButtons->vSetButtonDetail(Lightbar, tr("Lightbar"));
    m_pclHomeButtons->vSetButtonDetail(Culture, tr("Culture"));
    m_pclHomeButtons->vSetButtonDetail(Gps, tr("GPS"));
    m_pclHomeButtons->vSetButtonDetail(Console, tr("Console"));
    m_pclHomeButtons->vSetButtonDetail(Video, tr("Video"));
}

void CSystemSetupGui::vHandleHaveCameraSelectorRxd(bool bDeviceDetected, CTString&, CTString&, CTString&)
{
    // Only the button changes: if the device is lost while the Video page is open, that page stays
    // open.
    m_pclHomeButtons->pclGetButton(Video)->setEnabled(bDeviceDetected);
}

void CSystemSetupGui::changeEvent(QEvent* pclEvent)
{
    if (pclEvent->type() != QEvent::LanguageChange) {
        CSetupGui::changeEvent(pclEvent);
        return;
    }
    vRetranslate();
    // Includes the wizards not on display, so each already has its new texts when opened.
    for (int i = Lightbar; i < EndOfSteps; ++i)
        pclGetWizard(static_cast<ESteps>(i))->vRetranslate();
}

} // namespace SystemSetupGui
