// CultureSetupGui::CCultureSetupGui: the settings page of units, language
// and time zone. Three pick-list pages; each choice takes effect the moment
// it is made: the units through the store's Metric signal, the language
// through the language manager (which retranslates the whole console), the
// zone by re-linking the board's local-time file and setting the process's
// "TZ". The stored zone is applied once at start-up too, when the zone list
// is first filled on the event loop's first turn. GUI thread only.
#pragma once

#include "devices/TimeZoneLink.h"
#include "setup/SetupGui.h"
#include "setup/StepMachine.h"

#include <QString>

#include <cstdint>

class CHomeButtonsWidget;
class CPickListWidget;
class CWizardStepWidget;
class QStackedWidget;

namespace CultureSetupGui {

enum ESteps : int {
    Home = 0,
    Units = 1,
    Language = 2,
    TimeZone = 3,
    EndOfSteps = 4,
};

enum ESymbols : int {
    Prev = 0,
    Next = 1,
    EndOfSymbols = 2,
};

// The Prev row, then the Next row.
extern const int32_t aiTransitions[EndOfSymbols * EndOfSteps];

// The enumerator's name, "Step=Unk" for any other value.
const char* pcGetStepName(ESteps eStep);
// The enumerator's name, "Sym=Unk" for any other value.
const char* pcGetSymbolName(ESymbols eSymbol);

class CCultureSetupGui : public CSetupGui {
    Q_OBJECT

public:
    // Units page values.
    static constexpr int I_UNITS_US = 0;
    static constexpr int I_UNITS_METRIC = 1;
    // The zone table's value ids: the first zone and the last, "UTC".
    static constexpr int I_FIRST_ZONE_ID = 2050001;
    static constexpr int I_LAST_ZONE_ID = 2050397;

    explicit CCultureSetupGui(QWidget* pclParent = nullptr);
    ~CCultureSetupGui() override;

    bool bAtHomeStep() override;
    void vResetToHomeStep() override;
    void vRetranslate() override;

    // A zone name as the list shows it: "/" as " - ", "_" as a blank.
    static QString clZoneDetailText(const QString& clZone);

    ESteps eGetStep() const { return m_eStep; }
    bool bGetMetric() const { return m_bMetric; }
    const QString& clGetTimezone() const { return m_clTimezone; }
    QStackedWidget* pclGetStack() const { return m_pclStack; }
    CHomeButtonsWidget* pclGetHomeButtons() const { return m_pclHomeButtons; }
    CPickListWidget* pclGetUnitsPage() const { return m_pclUnitsPage; }
    CPickListWidget* pclGetLanguagePage() const { return m_pclLanguagePage; }
    CPickListWidget* pclGetTimeZonePage() const { return m_pclTimeZonePage; }
    CWizardStepWidget* pclGetStepWidget() const { return m_pclStepWidget; }

signals:
    void SetUseMetric(bool bUseMetric);

public slots:
    // A step below EndOfSteps (the home page's ids).
    void vSetStep(int iStep);
    void vNextStep();
    void vPrevStep();

private slots:
    void vPopulateLanguageControl();
    void vPopulateTimeZoneControl();
    void vUnitsChanged(int iItemId);
    void vTimeZoneChanged(int iItemId);
    void vLanguageChanged(int iItemId);
    void vShowHelp();

private:
    using CMachine = WizardSteps::CStepMachine<ESteps, ESymbols>;

    void vCreateHomePage();
    void vCreateUnitsPage();
    void vCreateLanguagePage();
    void vCreateTimeZonePage();
    void vCreateWizardControls();
    void vSetStep(ESteps eStep);
    void vProcessInput(ESymbols eSymbol);
    void vUpdateHomePage();
    // The board's local-time link and this process's "TZ" to the zone.
    void vApplyTimeZone(const QString& clZone);
    QString clHelpTitle() const;
    QString clHelpText() const;

    static const CMachine s_clMachine;

    QStackedWidget* m_pclStack = nullptr;
    ESteps m_eStep = EndOfSteps;
    CHomeButtonsWidget* m_pclHomeButtons = nullptr;
    CPickListWidget* m_pclUnitsPage = nullptr;
    CPickListWidget* m_pclLanguagePage = nullptr;
    CPickListWidget* m_pclTimeZonePage = nullptr;
    CWizardStepWidget* m_pclStepWidget = nullptr;
    bool m_bMetric;
    QString m_clTimezone; // as stored, "America/Denver"
    CTimeZoneLink m_clZoneLink;
};

} // namespace CultureSetupGui
