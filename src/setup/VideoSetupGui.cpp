/*
 * Runs a wizard of a home page and eight camera pages from a table of codes. Next and Prev look up
 * the code for the current step in vProcessInput, and the step it yields goes through vSetStep,
 * which stores it in m_eStep and then refreshes footer, counter and page from it. The table is
 * fixed; the selector's input count is consulted at code 6, for the footer and for the form of the
 * home page. The constructor has to build the page stack before the pages, and the footer before
 * the first vSetStep, which uses both.
 */
#include "setup/VideoSetupGui.h"

#include "console/CameraSetupWidget.h"
#include "guikit/HomeButtonsWidget.h"
#include "guikit/OrvanePushButton.h"
#include "guikit/PopupMessage.h"
#include "providers/CameraSelector.h"
#include "setup/WizardStepWidget.h"

#include <QBoxLayout>
#include <QStackedWidget>

#include <cassert>

namespace VideoSetupGui {

namespace {

// Codes of the table: code k enters step k - 1 (1 Home .. 9 CameraH), but 6
// (CameraE) only with eight inputs and Home otherwise; 10 stays, 11 a bogus
// transition.
constexpr int32_t I_CODE_E_OR_HOME = 6;
constexpr int32_t I_CODE_BOGUS = 11;

} // namespace

// The column is the current step. Prev on CameraB reads 2, which enters CameraA; Next on CameraD
// reads 6, so the input count decides. Prev on CameraF reads 6 as well: if the count has dropped
// from eight while F is open, going back leads home.
const int32_t aiTransitions[EndOfSymbols * EndOfSteps] = {
    // Home A  B  C  D  E  F  G  H
    10, 1, 2, 3, 4, 5, 6, 7, 8, // Prev: stay at home; back one camera
    2,  3, 4, 5, 6, 7, 8, 9, 1, // Next: on; after D CameraE or home, after H home
};

const char* pcGetStepName(ESteps eStep)
{
    switch (eStep) {
    case Home: return "Home";
    case CameraA: return "CameraA";
    case CameraB: return "CameraB";
    case CameraC: return "CameraC";
    case CameraD: return "CameraD";
    case CameraE: return "CameraE";
    case CameraF: return "CameraF";
    case CameraG: return "CameraG";
    case CameraH: return "CameraH";
    case EndOfSteps: return "EndOfSteps";
    default: return "Step=Unk";
    }
}

// The qualifier is needed: without it the function would call itself.
const char* pcGetSymbolName(ESymbols eSymbol)
{
    return WizardSteps::pcGetSymbolName(eSymbol);
}

// One machine serves each instance, since it is const and gets the current step as an argument.
const CVideoSetupGui::CMachine CVideoSetupGui::s_clMachine(aiTransitions, pcGetStepName, pcGetSymbolName);

namespace {

// Size kind of the home entries' icons.
constexpr int I_HOME_ICON = 8;

constexpr const char* APC_CAMERA_ICONS[CVideoSetupGui::I_CAMERAS] = {
    ":/images/camera_a.svg", ":/images/camera_b.svg", ":/images/camera_c.svg", ":/images/camera_d.svg",
    ":/images/camera_e.svg", ":/images/camera_f.svg", ":/images/camera_g.svg", ":/images/camera_h.svg"};

CameraSelector::CCameraSelector& rclSelector()
{
    return *CameraSelector::CCameraSelector::pclGetInstance();
}

// The selector's latest report: eight inputs, else four cameras (also while
// none has reported).
bool bEightInputs()
{
    // An exact match, so a count of 0, 6 or 200 gives the four-camera form.
    return rclSelector().m_clSelector.iGetMaxInputs() == 8;
}

} // namespace

CVideoSetupGui::CVideoSetupGui(QWidget* pclParent) : CSetupGui(pclParent)
{
    m_pclStack = WizardSteps::pclCreatePageStack(this);
    vCreateHomePage();
    vCreateWizardControls();
    vCreateCameraControls();
    const bool bOkay = static_cast<bool>(connect(&rclSelector(), &CameraSelector::CCameraSelector::HaveCameraSelectorRxd,
                                                 this, &CVideoSetupGui::vHandleHaveCameraSelector));
    // The connect stands outside the assert, so it is still made when NDEBUG removes the check.
    assert(bOkay);
    (void)bOkay;
    // Comes last because vSetStep dereferences the footer and the stack. Until then m_eStep is
    // EndOfSteps, which is no page.
    vSetStep(Home);
}

CVideoSetupGui::~CVideoSetupGui() = default;

void CVideoSetupGui::vCreateHomePage()
{
    m_pclHomeButtons = WizardSteps::pclCreateHomeButtons(this, m_pclStack, I_CAMERAS);
    // Button ids equal the step values, so icon 0 goes to button 1, CameraA.
    for (int i = 0; i < I_CAMERAS; ++i)
        m_pclHomeButtons->vSetButtonIcon(i + 1, WizardSteps::clGetIcon(APC_CAMERA_ICONS[i], I_HOME_ICON));
}

void CVideoSetupGui::vCreateWizardControls()
{
    m_pclStepWidget = WizardSteps::pclCreateWizardControls(this);
}

void CVideoSetupGui::vCreateCameraControls()
{
    bool bOkay = true;
    for (int i = 0; i < I_CAMERAS; ++i) {
        // Cameras count from 1, the array from 0. The stack owns the pages; the array only borrows
        // them.
        m_pclCameraPages[static_cast<size_t>(i)] = new CCameraSetupWidget(i + 1, m_pclStack);
        m_pclStack->addWidget(m_pclCameraPages[static_cast<size_t>(i)]);
        bOkay = bOkay && static_cast<bool>(connect(m_pclCameraPages[static_cast<size_t>(i)],
                                                   &CCameraSetupWidget::IconReleased, this, &CVideoSetupGui::vShowHelp));
    }
    assert(bOkay);
    (void)bOkay;
}

CCameraSetupWidget* CVideoSetupGui::pclGetCameraPage(int iCamera) const
{
    return iCamera >= 1 && iCamera <= I_CAMERAS ? m_pclCameraPages[static_cast<size_t>(iCamera - 1)] : nullptr;
}

// Expects the count to be known. With four cameras the stretches of 10 above and 15 below put two
// fifths of the free space over the buttons. Stretches add up, so call it once per home page.
void CVideoSetupGui::vHandleHaveCameraSelector()
{
    QVBoxLayout* pclLayout = m_pclHomeButtons->pclGetMainLayout();
    if (bEightInputs()) {
        pclLayout->addStretch(10);
        return;
    }
    // The steps serve as button ids here, 5 to 8.
    for (int iCamera = CameraE; iCamera <= CameraH; ++iCamera)
        if (COrvanePushButton* pclButton = m_pclHomeButtons->pclGetButton(iCamera))
            pclButton->hide();
    pclLayout->insertStretch(0, 10);
    pclLayout->addStretch(15);
}

bool CVideoSetupGui::bAtHomeStep()
{
    return m_eStep == Home;
}

void CVideoSetupGui::vResetToHomeStep()
{
    vSetStep(Home);
}

void CVideoSetupGui::vSetStep(int iStep)
{
    assert(iStep < int(EndOfSteps));
    // The cast selects the ESteps overload; passing the int on would recurse without end.
    vSetStep(static_cast<ESteps>(iStep));
}

void CVideoSetupGui::vSetStep(ESteps eStep)
{
    // A value outside the steps, such as -1, leaves m_eStep as it was, and the calls below then
    // refresh the present page. They read m_eStep, so it has to be set first.
    if (eStep == EndOfSteps)
        assert(1 == 0);
    else if (eStep >= Home && eStep < EndOfSteps)
        m_eStep = eStep; // no step has an entry action
    WizardSteps::vShowFooter(*m_pclStepWidget, m_eStep == Home);
    vUpdateStepWidget();
    WizardSteps::vShowPage(*m_pclStack, m_eStep, EndOfSteps);
}

void CVideoSetupGui::vUpdateStepWidget()
{
    const int iInputs = rclSelector().m_clSelector.iGetMaxInputs();
    // The finish flag only on the last camera of a selector of four or eight.
    const bool bLast = (iInputs == 8 && m_eStep == CameraH) || (iInputs == 4 && m_eStep == CameraD);
    // With eight inputs CameraD is 4 of 8 without the flag; with four it is 4 of 4 with it. Before
    // a report the total is 4 too, but no page counts as the last.
    WizardSteps::vUpdateStepWidget(*m_pclStepWidget, m_eStep, iInputs == 8 ? 8 : 4, bLast);
}

void CVideoSetupGui::vNextStep()
{
    vProcessInput(Next);
}

void CVideoSetupGui::vPrevStep()
{
    vProcessInput(Prev);
}

void CVideoSetupGui::vProcessInput(ESymbols eSymbol)
{
    // Code 6 also lies in the range 1 to 9, so it must be tested before the general case, which
    // would enter CameraE whatever the count. An ordinary code is one above its step: Next on
    // CameraB gives 4, and 4 - 1 is CameraC.
    const int iCode = s_clMachine.iActionCode(eSymbol, m_eStep);
    if (iCode == 0)
        WizardSteps::vTraceIllegalTransition();
    else if (iCode == I_CODE_E_OR_HOME)
        vSetStep(bEightInputs() ? CameraE : Home);
    else if (iCode >= 1 && iCode <= EndOfSteps)
        vSetStep(static_cast<ESteps>(iCode - 1));
    else if (iCode == I_CODE_BOGUS)
        s_clMachine.vReportBogusTransition(m_eStep, eSymbol);
    // 10 stays, and larger codes do nothing.
}

QString CVideoSetupGui::clHelpTitle() const
{
    switch (m_eStep) {
    case CameraA: return tr("Camera A");
    case CameraB: return tr("Camera B");
    case CameraC: return tr("Camera C");
    case CameraD: return tr("Camera D");
    case CameraE: return tr("Camera E");
    case CameraF: return tr("Camera F");
    case CameraG: return tr("Camera G");
    case CameraH: return tr("Camera H");
    default: return QString();
    }
}

QString CVideoSetupGui::clHelpText() const
{
    // Empty at home, as the title is there; the camera pages share one text.
    if (m_eStep == Home)
        return QString();
    return tr("Configure the camera's reverse and flip orientation. Use flip mode when hanging camera upside down.  "
              "Select reverse mode to use camera when driving in reverse.");
}

void CVideoSetupGui::vShowHelp()
{
    CPopupMessage::pclShowHelp(clHelpTitle(), clHelpText());
}

} // namespace VideoSetupGui
