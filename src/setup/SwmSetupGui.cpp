/*
 * Runs the wizard for boom section control: overlap, switching delays, number of sections and one
 * width page per section. An edit arrives from a page widget at a change slot, which checks it and
 * emits signals that carry it to the configuration store and, through the signaller, to the model.
 * Section widths are edited in a working array, m_adSectionWidths, and sent out together once the
 * boom is wide enough. All width pages share one widget, and m_iSection says which section it
 * stands for. Once the model reports boom control, the stored settings are pushed to it and the
 * lists and texts are filled.
 */
#include "setup/SwmSetupGui.h"

#include "guikit/HomeButtonsWidget.h"
#include "guikit/NumericEntryWidget.h"
#include "guikit/PickListWidget.h"
#include "guikit/PopupMessage.h"
#include "model/OrvaneConfigData.h"
#include "model/OrvaneModel.h"
#include "model/Signaller.h"
#include "providers/SwmProvider.h"
#include "setup/DisplayFactors.h"
#include "setup/WizardStepWidget.h"

#include <QLocale>
#include <QSignalBlocker>
#include <QStackedWidget>

#include <algorithm>
#include <cassert>

namespace SwmSetupGui {

// Codes 1 to 6 stand for step code - 1: Next at Overlap holds 3, which leads to step 2, DelayOn.
// The width column has codes of its own because Next and Prev there move between sections before
// they leave the page.
const int32_t aiTransitions[EndOfSymbols * EndOfSteps] = {
    // Home       Overlap DelayOn DelayOff NumSections SectionWidth
    eStayStep,    1,      2,      3,       4,          ePrevSectionStep, // Prev
    2,            3,      4,      5,       6,          eNextSectionStep, // Next
};

const char* pcGetStepName(ESteps eStep)
{
    switch (eStep) {
    case Home: return "Home";
    case Overlap: return "Overlap";
    case DelayOn: return "DelayOn";
    case DelayOff: return "DelayOff";
    case NumSections: return "NumSections";
    case SectionWidth: return "SectionWidth";
    case EndOfSteps: return "EndOfSteps";
    default: return "Step=Unk";
    }
}

const char* pcGetSymbolName(ESymbols eSymbol)
{
    return WizardSteps::pcGetSymbolName(eSymbol);
}

// The machine keeps a pointer to the table, not a copy. This wizard uses it for looking up codes
// and for the bogus trace; the section codes are carried out in vProcessInput.
const CSwmSetupGui::CMachine CSwmSetupGui::s_clMachine(aiTransitions, pcGetStepName, pcGetSymbolName);

namespace {

using CValues = COrvaneConfigDataValues;
using PfnGetWidth = float (CValues::*)() const;
using PfnSetWidth = void (CValues::*)(float);
using PfnEmitWidth = void (CSwmSetupGui::*)(float);

// Calls through these tables copy the pointer out first: GCC 12's bounds check
// (-fsanitize=undefined) of an indexed member-pointer call reads a stray index.
constexpr PfnGetWidth APFN_GET_WIDTH[CSwmSetupGui::I_MAX_SECTIONS] = {
    &CValues::fGetSwmWidthSection1,  &CValues::fGetSwmWidthSection2,  &CValues::fGetSwmWidthSection3,
    &CValues::fGetSwmWidthSection4,  &CValues::fGetSwmWidthSection5,  &CValues::fGetSwmWidthSection6,
    &CValues::fGetSwmWidthSection7,  &CValues::fGetSwmWidthSection8,  &CValues::fGetSwmWidthSection9,
    &CValues::fGetSwmWidthSection10, &CValues::fGetSwmWidthSection11, &CValues::fGetSwmWidthSection12,
    &CValues::fGetSwmWidthSection13, &CValues::fGetSwmWidthSection14, &CValues::fGetSwmWidthSection15,
};

// Index i has to mean the same section here, in the getter table and in the signal table: index 0
// is section 1, index 14 is section 15. vCreateSectionWidthPage joins signal i to setter i, so a
// swapped entry would store a width under another section.
constexpr PfnSetWidth APFN_SET_WIDTH[CSwmSetupGui::I_MAX_SECTIONS] = {
    &CValues::vSetSwmWidthSection1,  &CValues::vSetSwmWidthSection2,  &CValues::vSetSwmWidthSection3,
    &CValues::vSetSwmWidthSection4,  &CValues::vSetSwmWidthSection5,  &CValues::vSetSwmWidthSection6,
    &CValues::vSetSwmWidthSection7,  &CValues::vSetSwmWidthSection8,  &CValues::vSetSwmWidthSection9,
    &CValues::vSetSwmWidthSection10, &CValues::vSetSwmWidthSection11, &CValues::vSetSwmWidthSection12,
    &CValues::vSetSwmWidthSection13, &CValues::vSetSwmWidthSection14, &CValues::vSetSwmWidthSection15,
};

constexpr PfnEmitWidth APFN_EMIT_WIDTH[CSwmSetupGui::I_MAX_SECTIONS] = {
    &CSwmSetupGui::SetWidthSection1,  &CSwmSetupGui::SetWidthSection2,  &CSwmSetupGui::SetWidthSection3,
    &CSwmSetupGui::SetWidthSection4,  &CSwmSetupGui::SetWidthSection5,  &CSwmSetupGui::SetWidthSection6,
    &CSwmSetupGui::SetWidthSection7,  &CSwmSetupGui::SetWidthSection8,  &CSwmSetupGui::SetWidthSection9,
    &CSwmSetupGui::SetWidthSection10, &CSwmSetupGui::SetWidthSection11, &CSwmSetupGui::SetWidthSection12,
    &CSwmSetupGui::SetWidthSection13, &CSwmSetupGui::SetWidthSection14, &CSwmSetupGui::SetWidthSection15,
};

// Takes the index from 0, so section 1 is index 0. The index is not checked and must be below
// I_MAX_SECTIONS.
float fStoredWidth(const CValues& rclCfg, int iSection)
{
    const PfnGetWidth pfnGet = APFN_GET_WIDTH[iSection];
    return (rclCfg.*pfnGet)();
}

float fMinimum(int iSetting)
{
    return CValues::clGetMinimum(iSetting).fGetFloat();
}

float fMaximum(int iSetting)
{
    return CValues::clGetMaximum(iSetting).fGetFloat();
}

// Both limits belong to the range. A NaN fails the comparisons and so counts as outside.
bool bWithin(float fValue, int iSetting)
{
    return fValue >= fMinimum(iSetting) && fValue <= fMaximum(iSetting);
}

// The smallest boom: the smallest swath width (1.0 m).
float fMinimumBoomWidth()
{
    return fMinimum(CValues::I_SWATH_WIDTH);
}

// Returns null for a mode without an icon; a caller has to test for that before loading the image,
// as vSetStep does for the home page.
const char* pcOverlapIcon(int iMode)
{
    switch (iMode) {
    case CSwathManager::I_OVERLAP_0: return ":/images/overlap_0.svg";
    case CSwathManager::I_OVERLAP_50: return ":/images/overlap_50.svg";
    case CSwathManager::I_OVERLAP_100: return ":/images/overlap_100.svg";
    default: return nullptr;
    }
}

// Size kinds: home entry icons, page icons.
constexpr int I_HOME_ICON = 8;
constexpr int I_PAGE_ICON = 17;

} // namespace

CSwmSetupGui::CSwmSetupGui(QWidget* pclParent)
    : CSetupGui(pclParent), m_rclCfg(OrvaneConfigData::clCfg()), m_bUseMetric(m_rclCfg.bGetMetric())
{
    // The working widths come first, because the width page takes its starting value from them.
    vLoadSectionWidths();
    m_pclStack = WizardSteps::pclCreatePageStack(this);
    // The pages are created in the order of ESteps, since the step number serves as index into the
    // stack. The footer follows them so that it lies on top.
    vCreateHomePage();
    vCreateOverlapPage();
    vCreateDelayOnPage();
    vCreateDelayOffPage();
    vCreateNumSectionsPage();
    vCreateSectionWidthPage();
    vCreateWizardControls();

    bool bOkay = static_cast<bool>(connect(&m_rclCfg, &CValues::Metric, this, &CSwmSetupGui::vSetUseMetric));
    bOkay = bOkay && static_cast<bool>(connect(&clSignaller(), &OrvaneSignaller::CSignaller::HaveBoomControlChanged,
                                               this, &CSwmSetupGui::vHaveBoomControlChanged));
    bOkay = bOkay && static_cast<bool>(connect(&SwmProvider::clSwmProvider(), &SwmProvider::CSwmProvider::FinishedPolling,
                                               this, &CSwmSetupGui::vSetupGui));
    bOkay = bOkay && static_cast<bool>(connect(this, &CSwmSetupGui::SetDelayTime, &clSignaller(),
                                               &OrvaneSignaller::CSignaller::vSetDelayTime));
    assert(bOkay);
    (void)bOkay;
    // Entering home touches the home entries, the footer and the stack, so it has to wait until
    // they exist.
    vSetStep(Home);
}

CSwmSetupGui::~CSwmSetupGui() = default;

bool CSwmSetupGui::bAtHomeStep()
{
    return m_eStep == Home;
}

void CSwmSetupGui::vResetToHomeStep()
{
    vSetStep(Home);
    // The home entry for section width opens the page of whatever section m_iSection names.
    // Without this reset a wizard left at section 4 would open there again.
    m_iSection = 0;
}

// The stored count is forced into 1 to 15, which keeps array loops inside m_adSectionWidths and
// guarantees at least one width page: a stored 0 counts as 1, a stored 20 as 15.
int CSwmSetupGui::iSections() const
{
    return std::clamp(m_rclCfg.iGetSwmBoomSections(), 1, I_MAX_SECTIONS);
}

// Adds the working widths, not the stored ones, so an edit can be tested before it is sent. A
// count outside 0 to 15 is clamped, and 0 gives a width of 0.
float CSwmSetupGui::fBoomWidth(int iSections) const
{
    float fSum = 0.0f;
    for (int i = 0; i < std::clamp(iSections, 0, I_MAX_SECTIONS); ++i)
        fSum += static_cast<float>(m_adSectionWidths[i]);
    return fSum;
}

// Compares the 15 working widths with the store, those beyond the current count included. The
// values are compared as float because the store holds float; a width loaded from there and left
// alone converts back to exactly the same number.
bool CSwmSetupGui::bWidthsDiffer() const
{
    for (int i = 0; i < I_MAX_SECTIONS; ++i) {
        if (static_cast<float>(m_adSectionWidths[i]) != fStoredWidth(m_rclCfg, i))
            return true;
    }
    return false;
}

// ---- construction -----------------------------------------------------------------

void CSwmSetupGui::vLoadSectionWidths()
{
    for (int i = 0; i < I_MAX_SECTIONS; ++i)
        m_adSectionWidths[i] = static_cast<double>(fStoredWidth(m_rclCfg, i));
    vEnforceMinimumBoomWidth(-1);
}

// Keeps the boom from being narrower than the minimum swath. A count of 0 or less means the stored
// count. If the sum falls short, section 1 alone is raised to the whole minimum, in the store and
// the working array: with a minimum of 1.0 m, widths of 0.3 and 0.4 become 1.0 and 0.4.
void CSwmSetupGui::vEnforceMinimumBoomWidth(int iSections)
{
    if (iSections <= 0)
        iSections = this->iSections();
    const float fMinimum = fMinimumBoomWidth();
    if (fMinimum > fBoomWidth(iSections)) {
        m_rclCfg.vSetSwmWidthSection1(fMinimum);
        m_adSectionWidths[0] = static_cast<double>(fMinimum);
    }
}

// Gives the entries their fixed icons. The overlap icon is missing here because it depends on the
// stored mode; vSetStep sets it when home is entered.
void CSwmSetupGui::vCreateHomePage()
{
    m_pclHomeButtons = WizardSteps::pclCreateHomeButtons(this, m_pclStack, SectionWidth);
    m_pclHomeButtons->vSetButtonIcon(DelayOn, WizardSteps::clGetIcon(":/images/delay_on.svg", I_HOME_ICON));
    m_pclHomeButtons->vSetButtonIcon(DelayOff, WizardSteps::clGetIcon(":/images/delay_off.svg", I_HOME_ICON));
    m_pclHomeButtons->vSetButtonIcon(NumSections, WizardSteps::clGetIcon(":/images/num_sections.svg", I_HOME_ICON));
    m_pclHomeButtons->vSetButtonIcon(SectionWidth, WizardSteps::clGetIcon(":/images/section_width.svg", I_HOME_ICON));
}

void CSwmSetupGui::vCreateOverlapPage()
{
    m_pclOverlapList = new CPickListWidget(m_pclStack, true);
    m_pclStack->addWidget(m_pclOverlapList);
    bool bOkay = static_cast<bool>(
        connect(m_pclOverlapList, &CPickListWidget::ItemChanged, this, &CSwmSetupGui::vOverlapChanged));
    bOkay = bOkay && static_cast<bool>(
                         connect(m_pclOverlapList, &CPickListWidget::IconReleased, this, &CSwmSetupGui::vShowHelp));
    // The model first, then the store.
    bOkay = bOkay && static_cast<bool>(connect(this, &CSwmSetupGui::SetOverlapMode, &clSignaller(),
                                               &OrvaneSignaller::CSignaller::vSetOverlapMode));
    // Qt calls directly connected slots in the order of connecting, so this connection has to stay
    // behind the one above.
    bOkay = bOkay && static_cast<bool>(
                         connect(this, &CSwmSetupGui::SetOverlapMode, &m_rclCfg, &CValues::vSetSwmOverlap));
    assert(bOkay);
    (void)bOkay;
}

// Builds the entry for either delay. The stored value is clamped, so the entry starts inside its
// own limits. Both unit factors are the same because seconds do not change between metric and
// imperial.
CNumericEntryWidget* CSwmSetupGui::pclCreateDelayPage(float fValue, int iSetting, const char* pcIcon)
{
    const float fMin = fMinimum(iSetting), fMax = fMaximum(iSetting);
    CNumericEntryWidget* pclEntry =
        new CNumericEntryWidget(std::clamp(fValue, fMin, fMax), fMin, fMax, 1, DisplayFactors::D_METRES,
                                DisplayFactors::D_METRES, true, m_pclStack);
    pclEntry->vSetIcon(WizardSteps::clGetIcon(pcIcon, I_PAGE_ICON));
    m_pclStack->addWidget(pclEntry);
    const bool bOkay =
        static_cast<bool>(connect(pclEntry, &CNumericEntryWidget::IconReleased, this, &CSwmSetupGui::vShowHelp));
    assert(bOkay);
    (void)bOkay;
    return pclEntry;
}

void CSwmSetupGui::vCreateDelayOnPage()
{
    m_pclDelayOnEntry = pclCreateDelayPage(m_rclCfg.fGetSwmDelayOnTime(), CValues::I_SWM_DELAY_ON_TIME,
                                           ":/images/delay_on.svg");
    bool bOkay = static_cast<bool>(
        connect(m_pclDelayOnEntry, &CNumericEntryWidget::ValueChanged, this, &CSwmSetupGui::vDelayOnChanged));
    bOkay = bOkay && static_cast<bool>(
                         connect(this, &CSwmSetupGui::SetDelayOnTime, &m_rclCfg, &CValues::vSetSwmDelayOnTime));
    assert(bOkay);
    (void)bOkay;
}

void CSwmSetupGui::vCreateDelayOffPage()
{
    m_pclDelayOffEntry = pclCreateDelayPage(m_rclCfg.fGetSwmDelayOffTime(), CValues::I_SWM_DELAY_OFF_TIME,
                                            ":/images/delay_off.svg");
    bool bOkay = static_cast<bool>(
        connect(m_pclDelayOffEntry, &CNumericEntryWidget::ValueChanged, this, &CSwmSetupGui::vDelayOffChanged));
    bOkay = bOkay && static_cast<bool>(
                         connect(this, &CSwmSetupGui::SetDelayOffTime, &m_rclCfg, &CValues::vSetSwmDelayOffTime));
    assert(bOkay);
    (void)bOkay;
}

// The list stays empty here: how many entries it gets depends on the model, so
// vFillNumSectionsList adds them later.
void CSwmSetupGui::vCreateNumSectionsPage()
{
    m_pclNumSectionsList = new CPickListWidget(m_pclStack, false);
    m_pclStack->addWidget(m_pclNumSectionsList);
    bool bOkay = static_cast<bool>(
        connect(m_pclNumSectionsList, &CPickListWidget::ItemChanged, this, &CSwmSetupGui::vNumSectionsChanged));
    bOkay = bOkay && static_cast<bool>(
                         connect(m_pclNumSectionsList, &CPickListWidget::IconReleased, this, &CSwmSetupGui::vShowHelp));
    bOkay = bOkay && static_cast<bool>(
                         connect(this, &CSwmSetupGui::SetNumSections, &m_rclCfg, &CValues::vSetSwmBoomSections));
    assert(bOkay);
    (void)bOkay;
}

void CSwmSetupGui::vCreateSectionWidthPage()
{
    // The limits of section 1 serve for every section, here and in vSectionWidthChanged.
    const float fMin = fMinimum(CValues::I_SWM_WIDTH_SECTION1), fMax = fMaximum(CValues::I_SWM_WIDTH_SECTION1);
    const float fValue = std::clamp(static_cast<float>(m_adSectionWidths[m_iSection]), fMin, fMax);
    m_pclSectionWidthEntry = new CNumericEntryWidget(fValue, fMin, fMax, 1, DisplayFactors::D_METRES,
                                                     DisplayFactors::D_INCHES_PER_METRE, m_bUseMetric, m_pclStack);
    m_pclSectionWidthEntry->vSetIcon(WizardSteps::clGetIcon(":/images/section_width.svg", I_PAGE_ICON));
    m_pclStack->addWidget(m_pclSectionWidthEntry);
    bool bOkay = static_cast<bool>(connect(m_pclSectionWidthEntry, &CNumericEntryWidget::ValueChanged, this,
                                           &CSwmSetupGui::vSectionWidthChanged));
    bOkay = bOkay && static_cast<bool>(
                         connect(m_pclSectionWidthEntry, &CNumericEntryWidget::IconReleased, this, &CSwmSetupGui::vShowHelp));
    bOkay = bOkay && static_cast<bool>(connect(this, &CSwmSetupGui::SetBoomSections, &clSignaller(),
                                               &OrvaneSignaller::CSignaller::vSetBoomSections));
    // Joins 15 signals to 15 setters, so that vEmitBoomSections can write the widths back in one
    // loop.
    for (int i = 0; i < I_MAX_SECTIONS; ++i)
        bOkay = bOkay && static_cast<bool>(connect(this, APFN_EMIT_WIDTH[i], &m_rclCfg, APFN_SET_WIDTH[i]));
    assert(bOkay);
    (void)bOkay;
}

void CSwmSetupGui::vCreateWizardControls()
{
    m_pclStepWidget = WizardSteps::pclCreateWizardControls(this);
}

// ---- steps ------------------------------------------------------------------------

void CSwmSetupGui::vSetStep(int iStep)
{
    assert(iStep < int(EndOfSteps));
    vSetStep(static_cast<ESteps>(iStep));
}

// Enters a step: first the preparation of its page, then the footer, counter and page. A value
// that is not a step leaves before m_eStep changes, so the wizard stays where it was when asserts
// are compiled out.
void CSwmSetupGui::vSetStep(ESteps eStep)
{
    switch (eStep) {
    case Home: {
        // Settings may have changed since home was last shown, so the details and the overlap icon
        // are read from the store again. A mode without an icon gets an empty one.
        vUpdateHomeDetails();
        const char* pcIcon = pcOverlapIcon(m_rclCfg.eGetSwmOverlap());
        m_pclHomeButtons->vSetButtonIcon(Overlap, pcIcon != nullptr ? WizardSteps::clGetIcon(pcIcon, I_HOME_ICON) : QIcon());
        break;
    }
    case Overlap:
    case DelayOn:
    case DelayOff:
    case NumSections:
        break;
    case SectionWidth:
        vLoadSectionWidthPage();
        // A new entry starts with the next key, also from one section's page to the next.
        m_pclSectionWidthEntry->hide();
        m_pclSectionWidthEntry->show();
        break;
    default:
        assert(1 == 0);
        return;
    }
    // Has to precede the footer calls, because vUpdateStepWidget reads m_eStep.
    m_eStep = eStep;
    WizardSteps::vShowFooter(*m_pclStepWidget, m_eStep == Home);
    vUpdateStepWidget();
    WizardSteps::vShowPage(*m_pclStack, m_eStep, EndOfSteps);
}

void CSwmSetupGui::vNextStep()
{
    vProcessInput(Next);
}

void CSwmSetupGui::vPrevStep()
{
    vProcessInput(Prev);
}

// Turns Prev or Next into a step. Ordinary codes name the step; the two section codes move
// m_iSection first and leave the width page when it runs past an end. With 3 sections, Next at
// index 2 makes 3, so the index returns to 0 and the wizard goes home; Prev at index 0 goes back
// to NumSections, again with index 0.
void CSwmSetupGui::vProcessInput(ESymbols eSymbol)
{
    const int iCode = s_clMachine.iActionCode(eSymbol, m_eStep);
    ESteps eGoToStep = EndOfSteps;
    if (iCode >= 1 && iCode <= EndOfSteps) {
        eGoToStep = static_cast<ESteps>(iCode - 1);
    } else if (iCode == eNextSectionStep) {
        ++m_iSection;
        if (m_iSection < iSections()) {
            eGoToStep = SectionWidth;
        } else {
            m_iSection = 0; // the last section finishes the wizard
            eGoToStep = Home;
        }
    } else if (iCode == ePrevSectionStep) {
        --m_iSection;
        if (m_iSection >= 0) {
            eGoToStep = SectionWidth;
        } else {
            m_iSection = 0;
            eGoToStep = NumSections;
        }
    } else if (iCode == eStayStep) {
        // Prev at home enters home again, which refreshes its details.
        eGoToStep = m_eStep;
    } else if (iCode == 0) {
        WizardSteps::vTraceIllegalTransition();
    } else if (iCode == eBogusStep) {
        s_clMachine.vReportBogusTransition(m_eStep, eSymbol);
    }
    assert(eGoToStep != EndOfSteps);
    vSetStep(eGoToStep);
}

void CSwmSetupGui::vUpdateStepWidget()
{
    // The four setting pages and one width page per section.
    const int iSections = this->iSections();
    // SectionWidth is step 5, so the page of section 3 (index 2) of 6 shows 5 + 2 = 7 of 6 + 4 =
    // 10. The flag appears at index 5, where the counter reads 10/10.
    WizardSteps::vUpdateStepWidget(*m_pclStepWidget, m_eStep + m_iSection, iSections + 4,
                                   m_eStep == SectionWidth && m_iSection == iSections - 1);
}

// ---- pages ------------------------------------------------------------------------

void CSwmSetupGui::vLoadSectionWidthPage()
{
    // Loads the shared entry for the section in m_iSection. The index counts from 0 and the title
    // from 1. The value comes from the working array, so an entry that was turned down is replaced
    // by the width in force.
    m_pclSectionWidthEntry->vSetTitle(tr("Section %1").arg(m_iSection + 1));
    m_pclSectionWidthEntry->vSetValue(static_cast<float>(m_adSectionWidths[m_iSection]));
    m_pclSectionWidthEntry->vSetUnitText(0, tr("m"));
    m_pclSectionWidthEntry->vSetUnitText(1, tr("in"));
}

void CSwmSetupGui::vUpdateHomeDetails()
{
    const QString clPercent(QLocale().percent());
    const CSwathManager::EOverlapMode eMode = m_rclCfg.eGetSwmOverlap();
    m_pclHomeButtons->vSetButtonDetail(
        Overlap, QLatin1String(eMode == CSwathManager::I_OVERLAP_0    ? "0"
                               : eMode == CSwathManager::I_OVERLAP_50 ? "50"
                                                                      : "100") +
                     clPercent);
    const QString clSeconds = tr("s", "Abbreviation for seconds");
    m_pclHomeButtons->vSetButtonDetail(
        DelayOn, QStringLiteral("%L1 ").arg(static_cast<double>(m_rclCfg.fGetSwmDelayOnTime())) + clSeconds);
    m_pclHomeButtons->vSetButtonDetail(
        DelayOff, QStringLiteral("%L1 ").arg(static_cast<double>(m_rclCfg.fGetSwmDelayOffTime())) + clSeconds);
    m_pclHomeButtons->vSetButtonDetail(NumSections, QStringLiteral("%1").arg(m_rclCfg.iGetSwmBoomSections()));
    // Home gives the whole boom in metres or feet, while the width page works in metres or inches.
    // A boom of 10 m reads 32.8 ft here.
    const double dFactor = m_bUseMetric ? DisplayFactors::D_METRES : DisplayFactors::D_FEET_PER_METRE;
    const double dShown = static_cast<double>(fBoomWidth(iSections())) * dFactor;
    m_pclHomeButtons->vSetButtonDetail(SectionWidth, QStringLiteral("%L1 ").arg(dShown, 0, 'f', 1) +
                                                         (m_bUseMetric ? tr("m", "Abbreviation for meters")
                                                                       : tr("ft", "Abbreviation for feet")));
}

// Rebuilds the texts and both lists from the store. Without a model that has boom control it does
// nothing, since the number of sections to offer is unknown; vHaveBoomControlChanged and vSetupGui
// call it again once the control is there.
void CSwmSetupGui::vRetranslate()
{
    const COrvaneModel* pclModel = clSignaller().pclCurrentModel();
    if (pclModel == nullptr || !pclModel->bHaveBoomControl())
        return;
    vUpdateHomeDetails();

    const QString clPercent(QLocale().percent());
    m_pclOverlapList->vClearItems();
    const QString aclDetails[] = {tr("0"), tr("50"), tr("100")};
    // The mode also indexes aclDetails, so the three overlap modes have to be 0, 1 and 2 in the
    // order of the texts.
    for (int iMode = CSwathManager::I_OVERLAP_0; iMode <= CSwathManager::I_OVERLAP_100; ++iMode) {
        m_pclOverlapList->vAddItem(CPickListWidget::SItem(tr("Overlap"), WizardSteps::clGetIcon(pcOverlapIcon(iMode), I_PAGE_ICON),
                                                          aclDetails[iMode] + clPercent, iMode),
                                   true);
    }
    m_pclOverlapList->vSetActiveValue(m_rclCfg.eGetSwmOverlap());

    vFillNumSectionsList();
    vLoadSectionWidthPage();

    m_pclDelayOnEntry->vSetTitle(tr("Delay On"));
    m_pclDelayOnEntry->vSetUnitText(0, tr("s"));
    m_pclDelayOnEntry->vSetUnitText(1, tr("s"));
    m_pclDelayOffEntry->vSetTitle(tr("Delay Off"));
    m_pclDelayOffEntry->vSetUnitText(0, tr("s"));
    m_pclDelayOffEntry->vSetUnitText(1, tr("s"));
}

// Offers 1 to the model's maximum, or just 1 without a model, and brings a stored count that is
// out of range back into it. With 10 stored and hardware for 6, the store gets 6 and the signaller
// then gets six widths.
void CSwmSetupGui::vFillNumSectionsList()
{
    m_pclNumSectionsList->vClearItems();
    const COrvaneModel* pclModel = clSignaller().pclCurrentModel();
    const int iMax = pclModel != nullptr ? pclModel->iGetMaxSections() : 1;
    for (int i = 1; i <= iMax; ++i) {
        m_pclNumSectionsList->vAddItem(CPickListWidget::SItem(tr("Sections"),
                                                              WizardSteps::clGetIcon(":/images/num_sections.svg", I_PAGE_ICON),
                                                              QStringLiteral("%1").arg(i), i),
                                       true);
    }
    // A single section is the whole boom.
    m_pclSectionWidthEntry->vSetMinimum(iMax == 1 ? fMinimumBoomWidth() : fMinimum(CValues::I_SWM_WIDTH_SECTION1));

    const int iStored = m_rclCfg.iGetSwmBoomSections();
    // The inner maximum keeps the upper bound at 1 or more; std::clamp is undefined when its upper
    // bound lies below the lower one.
    const int iSections = std::clamp(iStored, 1, std::max(iMax, 1));
    if (iSections != iStored) {
        // The count the hardware can drive, for the store and the model alike.
        emit SetNumSections(iSections);
        vEmitBoomSections();
    }
    m_pclNumSectionsList->vSetActiveValue(m_rclCfg.iGetSwmBoomSections());
}

// ---- changes ----------------------------------------------------------------------

void CSwmSetupGui::vOverlapChanged(int iMode)
{
    emit SetOverlapMode(static_cast<CSwathManager::EOverlapMode>(iMode));
}

// The signaller takes both delays in one call, so the one not edited is filled in from the store.
// A value outside the setting's range is dropped without any signal.
void CSwmSetupGui::vDelayOnChanged(float fSeconds)
{
    if (!bWithin(fSeconds, CValues::I_SWM_DELAY_ON_TIME))
        return;
    emit SetDelayTime(static_cast<double>(fSeconds), static_cast<double>(m_rclCfg.fGetSwmDelayOffTime()));
    emit SetDelayOnTime(fSeconds);
}

void CSwmSetupGui::vDelayOffChanged(float fSeconds)
{
    if (!bWithin(fSeconds, CValues::I_SWM_DELAY_OFF_TIME))
        return;
    emit SetDelayTime(static_cast<double>(m_rclCfg.fGetSwmDelayOnTime()), static_cast<double>(fSeconds));
    emit SetDelayOffTime(fSeconds);
}

void CSwmSetupGui::vNumSectionsChanged(int iSections)
{
    const int iOld = m_rclCfg.iGetSwmBoomSections();
    // Tests the new count against the working widths before anything is stored. With widths of 0.4
    // and 0.8 and a minimum of 1.0 m, a count of 1 is refused, while 2 gives 1.2 and passes.
    if (fMinimumBoomWidth() > fBoomWidth(iSections)) {
        // Too narrow a boom: the list shows the stored count again, and
        // nothing acts on its report of it.
        const QSignalBlocker clBlocker(m_pclNumSectionsList);
        m_pclNumSectionsList->vSetActiveValue(iOld);
        return;
    }
    // The store has to hold the new count before the next two calls, because both read it through
    // iSections(): one for the counter's total, the other for how many widths to send.
    emit SetNumSections(iSections);
    vUpdateStepWidget();
    vEmitBoomSections();
}

void CSwmSetupGui::vSectionWidthChanged(float fMetres)
{
    if (!bWithin(fMetres, CValues::I_SWM_WIDTH_SECTION1))
        return;
    const double dOld = m_adSectionWidths[m_iSection];
    m_adSectionWidths[m_iSection] = static_cast<double>(fMetres);
    if (fMinimumBoomWidth() > fBoomWidth(iSections()))
        m_adSectionWidths[m_iSection] = dOld; // stays in the entry's display until the page is loaded again
    // An edit that was taken back leaves the array equal to the store, so nothing is sent for it.
    if (bWidthsDiffer())
        vEmitBoomSections();
}

// Sends the widths two ways: the signaller gets a list with just the sections in use, the store
// gets all 15. With 3 sections in use the list has three widths, while the other 12 are still
// stored and return if the count is raised later.
void CSwmSetupGui::vEmitBoomSections()
{
    CSwathManager::CSpanWidths clWidths;
    for (int i = 0; i < iSections(); ++i)
        clWidths.push_back(static_cast<float>(m_adSectionWidths[i]));
    emit SetBoomSections(clWidths);
    for (int i = 0; i < I_MAX_SECTIONS; ++i) {
        const PfnEmitWidth pfnEmit = APFN_EMIT_WIDTH[i];
        emit(this->*pfnEmit)(static_cast<float>(m_adSectionWidths[i]));
    }
}

// The home page shows the boom width in the chosen unit, so a change of units rebuilds the texts
// as well as switching the width entry.
void CSwmSetupGui::vSetUseMetric(bool bUseMetric)
{
    m_bUseMetric = bUseMetric;
    m_pclSectionWidthEntry->vSetUseMetric(bUseMetric);
    vRetranslate();
}

// Chooses the help by the current step, since the pages share this slot. The ranges are part of
// the translated texts and do not follow fMinimum and fMaximum, so a changed limit needs a changed
// text too. The two width ranges agree: 50.0 m / 0.0254 = 1968.5 in.
void CSwmSetupGui::vShowHelp()
{
    QString clTitle, clText;
    switch (m_eStep) {
    case Overlap: {
        const CSwathManager::EOverlapMode eMode = m_rclCfg.eGetSwmOverlap();
        clTitle = eMode == CSwathManager::I_OVERLAP_0    ? tr("Overlap 0%")
                  : eMode == CSwathManager::I_OVERLAP_50 ? tr("Overlap 50%")
                                                         : tr("Overlap 100%");
        clText = tr("Amount of overlap allowed when using automatic boom section control.");
        break;
    }
    case DelayOn:
        clTitle = tr("Delay On");
        clText = tr("Functions as a \"look ahead\" for timing the boom section valves to switch on exactly when "
                    "entering an area that has not been applied.  If the boom turns on too soon when entering an "
                    "un-applied area, decrease the Delay On setting.  If the boom turns on too late, increase the "
                    "Delay On setting.  Range is 0.0-10.0 seconds.  Default is 1.0.");
        break;
    case DelayOff:
        clTitle = tr("Delay Off");
        clText = tr("Functions as a \"look ahead\" for timing the boom section valves to turn off exactly when "
                    "entering an area that has been applied.  If the boom turns off too soon when entering an "
                    "applied area, decrease the Delay Off setting.  If the boom turns off too late, increase the "
                    "Delay Off setting.  Range is 0.0-10.0 seconds. Default is 1.0.");
        break;
    case NumSections:
        clTitle = tr("Number of Boom Sections");
        clText = tr("The number of available boom sections is 1 to 6 or 1 to 15 depending upon which Switchlead is "
                    "detected.");
        break;
    case SectionWidth:
        clTitle = tr("Boom Section Width");
        clText = (m_bUseMetric ? tr("Enter the width for each boom section in meters.  ")
                               : tr("Enter the width for each boom section in inches.  ")) +
                 tr("When facing forward, the boom sections are ordered from left to right along the boom.  ") +
                 (m_bUseMetric ? tr("Range is 0.0-50.0 m.") : tr("Range is 0.0-1968.5 in."));
        break;
    default:
        break;
    }
    CPopupMessage::pclShowHelp(clTitle, clText);
}

// ---- presence ---------------------------------------------------------------------

void CSwmSetupGui::vHaveBoomControlChanged(bool bHaveBoomControl)
{
    // Serves the time before polling has finished. Once vSetupGui has run, a module that reappears
    // does not cause the settings to be pushed again from here.
    if (m_bSetUp || !bHaveBoomControl)
        return;
    vApplySettingsToModel();
    vRetranslate();
}

// Runs at the end of polling. The settings are pushed if that has not happened yet, while texts
// and lists are rebuilt on each run, because the model's maximum number of sections may differ by
// then.
void CSwmSetupGui::vSetupGui()
{
    const COrvaneModel* pclModel = clSignaller().pclCurrentModel();
    if (pclModel == nullptr || !pclModel->bHaveBoomControl())
        return;
    // The cable may be known to the model without a HaveBoomControlChanged
    // before the probe's end: the model still gets the stored sections.
    if (!m_bSettingsPushed)
        vApplySettingsToModel();
    vRetranslate();
    m_bSetUp = true;
}

// Copies the stored section settings into the model; the widths come from the working array, which
// already satisfies the minimum boom width. Without a model or without boom control it leaves
// m_bSettingsPushed as it is, so vSetupGui can still do the push later.
void CSwmSetupGui::vApplySettingsToModel()
{
    COrvaneModel* pclModel = clSignaller().pclCurrentModel();
    if (pclModel == nullptr)
        return;
    // The guard lives until the function returns and so spans the setters below; giving it a
    // narrower scope would leave some of them outside it.
    const CModel::CDeferUpdate clDefer(pclModel, CModel::I_NOTIFY_APPLICATION);
    if (!pclModel->bHaveBoomControl())
        return;
    m_bSettingsPushed = true;
    pclModel->vSetSwmMode(CModel::I_SWM_MODE_OFF);
    for (int i = 0; i < I_MAX_SECTIONS; ++i)
        pclModel->vSetSectionWidth(i, m_adSectionWidths[i]);
    // No more sections than the hardware drives (the list corrects the store).
    pclModel->vSetNumSections(std::clamp(m_rclCfg.iGetSwmBoomSections(), 1, std::max(pclModel->iGetMaxSections(), 1)));
    pclModel->vSetDelayOnTime(static_cast<double>(m_rclCfg.fGetSwmDelayOnTime()));
    pclModel->vSetDelayOffTime(static_cast<double>(m_rclCfg.fGetSwmDelayOffTime()));
    pclModel->vSetOverlapMode(m_rclCfg.eGetSwmOverlap());
    // With valve protection switched off the model gets a delay of 0, whatever delay is stored.
    pclModel->vSetSwathManagerHeatDelay(m_rclCfg.bGetProtectValves() ? m_rclCfg.fGetValveProtectionDelay() : 0.0f);
    pclModel->vSetAbscTestPointMultiplier(m_rclCfg.dGetAbscTestPointMultiplier());
}

} // namespace SwmSetupGui
