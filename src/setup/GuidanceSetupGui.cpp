/*
 * Keeps one width, in metres, in step between the settings store, the model and a small wizard.
 * The constructor builds the stack, the pages and the footer controls first, because entering a
 * step touches all three. An edit comes back from the numeric entry into vSwathWidthChanged, which
 * filters it and emits two overloaded signals, one for the store and one for the signaller. The
 * home page reads the width from the store again each time it is entered, so it needs no notice of
 * an edit. The unit setting changes only what is shown, not the stored metres.
 */
#include "setup/GuidanceSetupGui.h"

#include "guikit/HomeButtonsWidget.h"
#include "guikit/NumericEntryWidget.h"
#include "guikit/PopupMessage.h"
#include "model/OrvaneConfigData.h"
#include "model/OrvaneModel.h"
#include "model/Signaller.h"
#include "setup/DisplayFactors.h"
#include "setup/WizardStepWidget.h"

#include <QStackedWidget>

#include <algorithm>
#include <cassert>

namespace GuidanceSetupGui {

// One row per symbol and one column per step, in enum order. Entries are one above the step they
// lead to: 2 under Next at home leads to SwathWidth (1), and 1 leads to Home (0). A new step needs
// a column in both rows.
const int32_t aiTransitions[EndOfSymbols * EndOfSteps] = {
    3, 1, // Prev: stay at home; back home
    2, 1, // Next: the page; back home
};

const char* pcGetStepName(ESteps eStep)
{
    switch (eStep) {
    case Home: return "Home";
    case SwathWidth: return "SwathWidth";
    case EndOfSteps: return "EndOfSteps";
    default: return "Step=Unk";
    }
}

const char* pcGetSymbolName(ESymbols eSymbol)
{
    return WizardSteps::pcGetSymbolName(eSymbol);
}

const CGuidanceSetupGui::CMachine CGuidanceSetupGui::s_clMachine(aiTransitions, pcGetStepName, pcGetSymbolName);

namespace {

using CValues = COrvaneConfigDataValues;

// Both bounds come from the store's own limits, so the entry and the check in vSwathWidthChanged
// cannot drift apart.
float fMinimumWidth()
{
    return CValues::clGetMinimum(CValues::I_SWATH_WIDTH).fGetFloat();
}

float fMaximumWidth()
{
    return CValues::clGetMaximum(CValues::I_SWATH_WIDTH).fGetFloat();
}

// Size kinds: home entry icons, page icons.
constexpr int I_HOME_ICON = 8;
constexpr int I_PAGE_ICON = 17;

} // namespace

CGuidanceSetupGui::CGuidanceSetupGui(QWidget* pclParent)
    : CSetupGui(pclParent), m_rclCfg(OrvaneConfigData::clCfg()), m_bUseMetric(m_rclCfg.bGetMetric())
{
    m_pclStack = WizardSteps::pclCreatePageStack(this);
    vCreateHomePage();
    vCreateSwathWidthPage();
    vCreateWizardControls();
    // The connect stands outside the assert, so it is still made in builds where assert compiles
    // to nothing.
    const bool bOkay = static_cast<bool>(
        connect(&m_rclCfg, &COrvaneConfigDataValues::Metric, this, &CGuidanceSetupGui::vSetUseMetric));
    assert(bOkay);
    (void)bOkay;
    // m_eStep holds EndOfSteps until this call, which needs the pages and the footer built above.
    vSetStep(Home);
    // The model starts with the stored width as its single section.
    if (COrvaneModel* pclModel = clSignaller().pclCurrentModel())
        pclModel->vSetSwathWidth(static_cast<double>(m_rclCfg.fGetSwathWidth()));
}

CGuidanceSetupGui::~CGuidanceSetupGui() = default;

bool CGuidanceSetupGui::bAtHomeStep()
{
    return m_eStep == Home;
}

void CGuidanceSetupGui::vResetToHomeStep()
{
    vSetStep(Home);
}

void CGuidanceSetupGui::vRetranslate()
{
    vUpdateHomeDetails();
    m_pclSwathWidthEntry->vSetTitle(tr("Swath Width"));
    m_pclSwathWidthEntry->vSetUnitText(0, tr("m"));
    m_pclSwathWidthEntry->vSetUnitText(1, tr("ft"));
}

void CGuidanceSetupGui::vCreateHomePage()
{
    m_pclHomeButtons = WizardSteps::pclCreateHomeButtons(this, m_pclStack, 1);
    m_pclHomeButtons->vSetButtonIcon(SwathWidth, WizardSteps::clGetIcon(":/images/section_width.svg", I_HOME_ICON));
}

void CGuidanceSetupGui::vCreateSwathWidthPage()
{
    // A stored width outside the bounds starts the entry at the nearer bound; the store is not
    // rewritten here.
    const float fValue = std::clamp(m_rclCfg.fGetSwathWidth(), fMinimumWidth(), fMaximumWidth());
    m_pclSwathWidthEntry =
        new CNumericEntryWidget(fValue, fMinimumWidth(), fMaximumWidth(), 1, DisplayFactors::D_METRES,
                                DisplayFactors::D_FEET_PER_METRE, m_bUseMetric, m_pclStack);
    m_pclSwathWidthEntry->vSetIcon(WizardSteps::clGetIcon(":/images/section_width.svg", I_PAGE_ICON));
    m_pclStack->addWidget(m_pclSwathWidthEntry);
    bool bOkay = static_cast<bool>(
        connect(m_pclSwathWidthEntry, &CNumericEntryWidget::IconReleased, this, &CGuidanceSetupGui::vShowHelp));
    bOkay = bOkay && static_cast<bool>(connect(m_pclSwathWidthEntry, &CNumericEntryWidget::ValueChanged, this,
                                               &CGuidanceSetupGui::vSwathWidthChanged));
    // The signal exists for float and for double, so each connect has to pick its overload: float
    // goes to the store, double to the signaller.
    bOkay = bOkay && static_cast<bool>(connect(this, qOverload<float>(&CGuidanceSetupGui::SetSwathWidth), &m_rclCfg,
                                               &COrvaneConfigDataValues::vSetSwathWidth));
    bOkay = bOkay && static_cast<bool>(connect(this, qOverload<double>(&CGuidanceSetupGui::SetSwathWidth),
                                               &clSignaller(), &OrvaneSignaller::CSignaller::vSetSwathWidth));
    assert(bOkay);
    (void)bOkay;
}

void CGuidanceSetupGui::vCreateWizardControls()
{
    m_pclStepWidget = WizardSteps::pclCreateWizardControls(this);
}

void CGuidanceSetupGui::vSetStep(int iStep)
{
    assert(iStep < int(EndOfSteps));
    vSetStep(static_cast<ESteps>(iStep));
}

// Both the home page's ids and the step machine end up here. The page is refreshed from the store
// before it is shown, and m_eStep is set before the footer, step widget and stack are updated from
// it. A value that is no step leaves m_eStep as it was.
void CGuidanceSetupGui::vSetStep(ESteps eStep)
{
    switch (eStep) {
    case Home:
        vUpdateHomeDetails();
        m_eStep = Home;
        break;
    case SwathWidth:
        // The entry may announce this value through vSwathWidthChanged, where bWidthHeld stops it
        // if nothing has changed.
        m_pclSwathWidthEntry->vSetValue(m_rclCfg.fGetSwathWidth()); // the entry clamps it
        m_eStep = SwathWidth;
        break;
    case EndOfSteps:
        assert(1 == 0);
        break;
    default:
        break;
    }
    WizardSteps::vShowFooter(*m_pclStepWidget, m_eStep == Home);
    vUpdateStepWidget();
    WizardSteps::vShowPage(*m_pclStack, m_eStep, EndOfSteps);
}

void CGuidanceSetupGui::vNextStep()
{
    vProcessInput(Next);
}

void CGuidanceSetupGui::vPrevStep()
{
    vProcessInput(Prev);
}

void CGuidanceSetupGui::vProcessInput(ESymbols eSymbol)
{
    // The machine decides the target from the current step and calls the lambda, so a step reached
    // by button passes through the same vSetStep as one chosen at home.
    s_clMachine.vPerform(eSymbol, m_eStep, [this](ESteps eStep) { vSetStep(eStep); });
}

void CGuidanceSetupGui::vUpdateStepWidget()
{
    WizardSteps::vUpdateStepWidget(*m_pclStepWidget, m_eStep, EndOfSteps - 1, m_eStep == SwathWidth);
}

double CGuidanceSetupGui::dDisplayFactor() const
{
    return m_bUseMetric ? DisplayFactors::D_METRES : DisplayFactors::D_FEET_PER_METRE;
}

void CGuidanceSetupGui::vUpdateHomeDetails()
{
    // The store keeps metres, so the factor is applied only for display: 10 m appears as 32.8 ft.
    // %L1 writes the number in the default locale.
    const double dShown = static_cast<double>(m_rclCfg.fGetSwathWidth()) * dDisplayFactor();
    m_pclHomeButtons->vSetButtonDetail(SwathWidth, QStringLiteral("%L1").arg(dShown, 0, 'f', 1) +
                                                       (m_bUseMetric ? tr(" m") : tr(" ft")));
}

bool CGuidanceSetupGui::bWidthHeld(float fMetres) const
{
    // Exact comparison works here because the width is passed on unrounded, and widening a float
    // to double loses nothing.
    if (fMetres != m_rclCfg.fGetSwathWidth())
        return false;
    // Without a model the store alone decides. A model with several sections does not count as
    // holding the width, so entering the same number again still reaches it.
    const COrvaneModel* pclModel = clSignaller().pclCurrentModel();
    return pclModel == nullptr ||
           (pclModel->iGetNumSections() == 1 && pclModel->dGetSectionWidth(0) == static_cast<double>(fMetres));
}

void CGuidanceSetupGui::vSwathWidthChanged(float fMetres)
{
    // The bounds themselves are accepted; a width beyond them reaches neither store nor model.
    if (fMetres < fMinimumWidth() || fMetres > fMaximumWidth())
        return;
    // The entry announces the stored width again each time the page is
    // entered or shown. A width change of the model deletes the job's field
    // boundaries, so a width that store and model hold already goes nowhere.
    if (bWidthHeld(fMetres))
        return;
    emit SetSwathWidth(fMetres);                       // the store first
    // The cast selects the double overload. Without it this line would signal the store a second
    // time and the model would get nothing.
    emit SetSwathWidth(static_cast<double>(fMetres)); // then the model
}

void CGuidanceSetupGui::vShowHelp()
{
    QString clTitle, clText;
    if (m_eStep == SwathWidth) {
        clTitle = tr("Swath Width");
        // The limits are written out in the texts, not read from the store: 1.0 m is 3.3 ft and
        // 50.0 m is 164.0 ft. A change of the store's bounds has to be made here too.
        clText = m_bUseMetric ? tr("Enter the width for the entire boom in meters.  Range is 1.0-50.0 m.")
                              : tr("Enter the width for the entire boom in feet.  Range is 3.3-164.0 ft.");
    }
    CPopupMessage::pclShowHelp(clTitle, clText);
}

void CGuidanceSetupGui::vSetUseMetric(bool bUseMetric)
{
    // Set first, because vRetranslate rebuilds the home detail with the factor and unit this flag
    // selects.
    m_bUseMetric = bUseMetric;
    m_pclSwathWidthEntry->vSetUseMetric(bUseMetric);
    vRetranslate();
}

} // namespace GuidanceSetupGui
