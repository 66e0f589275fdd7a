/*
 * Runs the units, language and time zone pages and applies each choice as it is made. The
 * constructor loads the stored units and zone, builds the pages and enters Home, while the
 * language and zone lists are filled later from the event loop and the units list by vRetranslate.
 * Selecting an entry, by hand or while a list is filled, leads to the matching Changed slot, so
 * those slots must tolerate a choice that is already in force. Navigation runs from vProcessInput
 * through the step machine to vSetStep.
 */
#include "setup/CultureSetupGui.h"

#include "console/LanguageManager.h"
#include "guikit/DetailDisplayWidget.h"
#include "guikit/HomeButtonsWidget.h"
#include "guikit/OrvanePushButton.h"
#include "guikit/PickListWidget.h"
#include "guikit/PopupMessage.h"
#include "model/OrvaneConfigData.h"
#include "setup/WizardStepWidget.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTimer>

#include <cassert>

namespace CultureSetupGui {

// Entries hold the target step plus one, with the symbol as row and the current step as column.
// Next on Units reads 3, which is Language (2); Next on TimeZone reads 1, which is Home (0). The 5
// under Home is EndOfSteps plus one, for staying put.
const int32_t aiTransitions[EndOfSymbols * EndOfSteps] = {
    // Home Units Language TimeZone
    5, 1, 2, 3, // Prev: stay at home; back one step
    2, 3, 4, 1, // Next: forward one step; the time zone goes home
};

const char* pcGetStepName(ESteps eStep)
{
    switch (eStep) {
    case Home: return "Home";
    case Units: return "Units";
    case Language: return "Language";
    case TimeZone: return "TimeZone";
    case EndOfSteps: return "EndOfSteps";
    default: return "Step=Unk";
    }
}

const char* pcGetSymbolName(ESymbols eSymbol)
{
    return WizardSteps::pcGetSymbolName(eSymbol);
}

// Holds the rules but no position: the instance's m_eStep is passed in with each call, so the
// machine can be const and static.
const CCultureSetupGui::CMachine CCultureSetupGui::s_clMachine(aiTransitions, pcGetStepName, pcGetSymbolName);

namespace {

// Size kinds: home entry icons, page icons.
constexpr int I_HOME_ICON = 8;
constexpr int I_PAGE_ICON = 17;
// The time zone's detail display takes the row's room.
constexpr int I_ZONE_DETAIL_STRETCH = 10;

const char* const PC_UNITS_ICON = ":/images/units.svg";
const char* const PC_LANGUAGE_ICON = ":/images/language.svg";
const char* const PC_TIME_ZONE_ICON = ":/images/time_zone.svg";

// Shared wiring of the three pages: a new selection goes to the page's own slot and the icon to
// the help slot. The second connect is evaluated before bOkay, so a failed first one does not
// suppress it.
void vConnectPage(CPickListWidget* pclPage, CCultureSetupGui* pclWizard, void (CCultureSetupGui::*pfnChanged)(int),
                  void (CCultureSetupGui::*pfnHelp)())
{
    bool bOkay = static_cast<bool>(QObject::connect(pclPage, &CPickListWidget::ItemChanged, pclWizard, pfnChanged));
    bOkay = QObject::connect(pclPage, &CPickListWidget::IconReleased, pclWizard, pfnHelp) && bOkay;
    assert(bOkay);
    (void)bOkay;
}

} // namespace

// The units and the zone are copied from the store before any page exists, because vRetranslate
// and vPopulateTimeZoneControl later select their entries from these members and not from the
// store.
CCultureSetupGui::CCultureSetupGui(QWidget* pclParent)
    : CSetupGui(pclParent), m_bMetric(OrvaneConfigData::clCfg().bGetMetric()),
      m_clTimezone(QString::fromLatin1(OrvaneConfigData::clCfg().clGetTimezone().c_str()))
{
    m_pclStack = WizardSteps::pclCreatePageStack(this);
    vCreateHomePage();
    vCreateUnitsPage();
    vCreateLanguagePage();
    vCreateTimeZonePage();
    vCreateWizardControls();
    // vConnectPage covers signals coming from the pages; this is the way out, from the wizard to
    // the store.
    const bool bOkay = static_cast<bool>(
        connect(this, &CCultureSetupGui::SetUseMetric, &OrvaneConfigData::clCfg(), &COrvaneConfigDataValues::vSetMetric));
    assert(bOkay);
    (void)bOkay;
    // Needs the home buttons, the stack and the step widget, so it follows the create calls.
    vSetStep(Home);
}

CCultureSetupGui::~CCultureSetupGui() = default;

bool CCultureSetupGui::bAtHomeStep()
{
    return m_eStep == Home;
}

// Changes the page shown and nothing else; choices already made stay in force.
void CCultureSetupGui::vResetToHomeStep()
{
    vSetStep(Home);
}

// ---- pages ------------------------------------------------------------------------

void CCultureSetupGui::vCreateHomePage()
{
    m_pclHomeButtons = WizardSteps::pclCreateHomeButtons(this, m_pclStack, TimeZone);
    m_pclHomeButtons->vSetButtonIcon(Units, WizardSteps::clGetIcon(PC_UNITS_ICON, I_HOME_ICON));
    m_pclHomeButtons->vSetButtonIcon(Language, WizardSteps::clGetIcon(PC_LANGUAGE_ICON, I_HOME_ICON));
    m_pclHomeButtons->vSetButtonIcon(TimeZone, WizardSteps::clGetIcon(PC_TIME_ZONE_ICON, I_HOME_ICON));
}

void CCultureSetupGui::vCreateUnitsPage()
{
    // Created empty. The entries are translated texts, so vRetranslate adds them and must run
    // before the page is of use.
    m_pclUnitsPage = new CPickListWidget(m_pclStack, true);
    m_pclStack->addWidget(m_pclUnitsPage);
    vConnectPage(m_pclUnitsPage, this, &CCultureSetupGui::vUnitsChanged, &CCultureSetupGui::vShowHelp);
}

void CCultureSetupGui::vCreateLanguagePage()
{
    m_pclLanguagePage = new CPickListWidget(m_pclStack, true);
    m_pclStack->addWidget(m_pclLanguagePage);
    // A zero timeout runs the slot once the event loop turns, after the constructor has finished
    // and the page is connected. With this as context the call is dropped if the wizard is
    // destroyed first.
    QTimer::singleShot(0, this, &CCultureSetupGui::vPopulateLanguageControl);
    vConnectPage(m_pclLanguagePage, this, &CCultureSetupGui::vLanguageChanged, &CCultureSetupGui::vShowHelp);
}

void CCultureSetupGui::vCreateTimeZonePage()
{
    m_pclTimeZonePage = new CPickListWidget(m_pclStack, true);
    m_pclTimeZonePage->pclGetDetailLabel(1)->setWordWrap(true);
    m_pclTimeZonePage->vSetDetailStretchFactor(I_ZONE_DETAIL_STRETCH);
    // Both arrows repeat while held and stay silent, so the operator can run through the 397 zones
    // without a sound at each one.
    for (int iWhich : {0, 1}) {
        COrvanePushButton* pclArrow = m_pclTimeZonePage->pclGetButton(iWhich);
        pclArrow->setAutoRepeat(true);
        pclArrow->vSetPlaySound(false);
    }
    m_pclStack->addWidget(m_pclTimeZonePage);
    // Deferred like the language list. Until it runs the page has no entries and the stored zone
    // has not been applied by this wizard.
    QTimer::singleShot(0, this, &CCultureSetupGui::vPopulateTimeZoneControl);
    vConnectPage(m_pclTimeZonePage, this, &CCultureSetupGui::vTimeZoneChanged, &CCultureSetupGui::vShowHelp);
}

void CCultureSetupGui::vCreateWizardControls()
{
    m_pclStepWidget = WizardSteps::pclCreateWizardControls(this);
}

void CCultureSetupGui::vUpdateHomePage()
{
    m_pclHomeButtons->vSetButtonDetail(Units, tr("Units"));
    m_pclHomeButtons->vSetButtonDetail(Language, tr("Language"));
    m_pclHomeButtons->vSetButtonDetail(TimeZone, tr("Time Zone"));
}

// Rebuilds the units entries in the current language. Without the clear each call would add
// another pair of entries, and the selection has to be restored from m_bMetric afterwards.
void CCultureSetupGui::vRetranslate()
{
    vUpdateHomePage();
    const QIcon clIcon = WizardSteps::clGetIcon(PC_UNITS_ICON, I_PAGE_ICON);
    m_pclUnitsPage->vSetDefaultIcon(clIcon);
    m_pclUnitsPage->vClearItems();
    m_pclUnitsPage->vAddItem(CPickListWidget::SItem(tr("Units"), clIcon, tr("US"), I_UNITS_US), true);
    m_pclUnitsPage->vAddItem(CPickListWidget::SItem(tr("Units"), clIcon, tr("Metric"), I_UNITS_METRIC), true);
    // The list was just cleared: this always reaches vUnitsChanged.
    m_pclUnitsPage->vSetActiveValue(m_bMetric ? I_UNITS_METRIC : I_UNITS_US);
}

// ---- choices ----------------------------------------------------------------------

void CCultureSetupGui::vUnitsChanged(int iItemId)
{
    // Any id other than I_UNITS_US counts as metric.
    m_bMetric = iItemId != I_UNITS_US;
    // Stops the echo from vRetranslate: with metric stored, reselecting entry 1 makes m_bMetric
    // true again, equal to the store, and no signal goes out.
    if (m_bMetric != OrvaneConfigData::clCfg().bGetMetric())
        emit SetUseMetric(m_bMetric);
}

void CCultureSetupGui::vPopulateLanguageControl()
{
    const QIcon clIcon = WizardSteps::clGetIcon(PC_LANGUAGE_ICON, I_PAGE_ICON);
    m_pclLanguagePage->vSetDefaultIcon(clIcon);
    m_pclLanguagePage->vClearItems();
    const CLanguageManager* pclManager = CLanguageManager::pclInstance();
    // The manager's language index serves as the item value, so vLanguageChanged can hand it back
    // unchanged.
    for (int i = 0; i < pclManager->iGetLanguageCount(); ++i) {
        m_pclLanguagePage->vAddItem(
            CPickListWidget::SItem(pclManager->clLanguageWord(i), clIcon, pclManager->clLanguageName(i), i));
    }
    const int iSelected = pclManager->iGetSelectedLanguage();
    // A selected language that is not in the list falls back to index 0. The change this raises
    // then asks the manager for language 0 as well.
    m_pclLanguagePage->vSetActiveValue(m_pclLanguagePage->bHasValue(iSelected) ? iSelected : 0);
}

void CCultureSetupGui::vLanguageChanged(int iItemId)
{
    CLanguageManager* pclManager = CLanguageManager::pclInstance();
    // The language in force already: the manager would change nothing.
    if (iItemId != pclManager->iGetSelectedLanguage())
        pclManager->SelectLanguage(iItemId);
}

// Works on a copy, for display: "America/New_York" becomes "America - New York". The list finds
// the real name again by id, never by parsing this text.
QString CCultureSetupGui::clZoneDetailText(const QString& clZone)
{
    QString clText = clZone;
    clText.replace(QLatin1Char('/'), QStringLiteral(" - "));
    clText.replace(QLatin1Char('_'), QLatin1Char(' '));
    return clText;
}

void CCultureSetupGui::vPopulateTimeZoneControl()
{
    const QIcon clIcon = WizardSteps::clGetIcon(PC_TIME_ZONE_ICON, I_PAGE_ICON);
    m_pclTimeZonePage->vSetDefaultIcon(clIcon);
    const QString clTitle = tr("Time Zone");
    // Reverse alphabetical order: "UTC" first.
    for (int iId = I_LAST_ZONE_ID; iId >= I_FIRST_ZONE_ID; --iId) {
        const QString clName = QString::fromLatin1(COrvaneConfigDataValues::clTimezoneName(iId).c_str());
        m_pclTimeZonePage->vAddItem(CPickListWidget::SItem(clTitle, clIcon, clZoneDetailText(clName), iId));
    }
    int iId = COrvaneConfigDataValues::iTimezoneId(m_clTimezone.toLatin1().toStdString());
    // A stored name without an entry falls back to "UTC". m_clTimezone is changed along with the
    // id so that the two keep naming the same zone.
    if (!m_pclTimeZonePage->bHasValue(iId)) {
        iId = I_LAST_ZONE_ID;
        m_clTimezone = QString::fromLatin1(COrvaneConfigDataValues::clTimezoneName(iId).c_str());
    }
    m_pclTimeZonePage->vSetActiveValue(iId);
    // Once more, whether or not the entry changed: each start re-applies the stored zone.
    vApplyTimeZone(QString::fromLatin1(COrvaneConfigDataValues::clTimezoneName(iId).c_str()));
}

// The id is turned back into the table's name, which is kept, stored and then applied. Unlike the
// units, the zone is written to the store by a direct call and without comparing it first.
void CCultureSetupGui::vTimeZoneChanged(int iItemId)
{
    const CTString clName = COrvaneConfigDataValues::clTimezoneName(iItemId);
    m_clTimezone = QString::fromLatin1(clName.c_str());
    OrvaneConfigData::clCfg().vSetTimezone(clName);
    vApplyTimeZone(m_clTimezone);
}

void CCultureSetupGui::vApplyTimeZone(const QString& clZone)
{
    // The name comes from the zone table; the link still checks it. A
    // failure keeps the old link and is traced; "TZ" follows the choice.
    const std::string strZone = clZone.toLatin1().toStdString();
    m_clZoneLink.bLink(strZone);
    CTimeZoneLink::vSetProcessZone(strZone);
}

// ---- steps ------------------------------------------------------------------------

void CCultureSetupGui::vSetStep(int iStep)
{
    assert(iStep < int(EndOfSteps));
    vSetStep(static_cast<ESteps>(iStep));
}

void CCultureSetupGui::vSetStep(ESteps eStep)
{
    // The callback renews the home texts through tr, so they follow the language in force.
    WizardSteps::vEnterStep(m_eStep, eStep, *m_pclStepWidget, *m_pclStack, [this] { vUpdateHomePage(); });
}

void CCultureSetupGui::vNextStep()
{
    vProcessInput(Next);
}

void CCultureSetupGui::vPrevStep()
{
    vProcessInput(Prev);
}

void CCultureSetupGui::vProcessInput(ESymbols eSymbol)
{
    // The lambda receives a step already decoded from the table, which is why it can go straight
    // to the ESteps overload.
    s_clMachine.vPerform(eSymbol, m_eStep, [this](ESteps eStep) { vSetStep(eStep); });
}

// ---- help -------------------------------------------------------------------------

QString CCultureSetupGui::clHelpTitle() const
{
    // Home has no help and yields an empty title; keep these cases in step with clHelpText.
    switch (m_eStep) {
    case Units: return tr("Units");
    case Language: return tr("Language");
    case TimeZone: return tr("Time Zone");
    default: return QString();
    }
}

QString CCultureSetupGui::clHelpText() const
{
    switch (m_eStep) {
    case Units: return tr("Defines the system units (US or Metric).");
    case Language: return tr("Defines the system language.");
    case TimeZone: return tr("Establishes the local time zone.");
    default: return QString();
    }
}

// Shared by the three pages, so it asks m_eStep which help to show.
void CCultureSetupGui::vShowHelp()
{
    CPopupMessage::pclShowHelp(clHelpTitle(), clHelpText());
}

} // namespace CultureSetupGui
