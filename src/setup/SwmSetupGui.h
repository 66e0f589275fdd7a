// SwmSetupGui::CSwmSetupGui: the settings page of automatic boom section
// control: the overlap allowed, the switch-on and switch-off delays of the
// section valves (look-ahead times), the number of boom sections and the
// width of every section. A wizard with one page per setting and one width
// page per section, reloaded for each (the counter counts sections + 4
// pages). Every accepted change goes at once to the store and, through the
// signaller, to the running model. The wizard also hands the stored section
// control settings to the model the first time the section-driver cable is
// reported; until then its lists stay empty.
//
// The section widths are the wizard's own working copy after construction,
// in metres, in boom order from left to right seen facing forward; no change
// may make the boom narrower than the smallest swath width. GUI thread only.
#pragma once

#include "guidance/SwathManager.h"
#include "setup/SetupGui.h"
#include "setup/StepMachine.h"

#include <cstdint>

class CHomeButtonsWidget;
class CNumericEntryWidget;
class COrvaneConfigData;
class CPickListWidget;
class CWizardStepWidget;
class QStackedWidget;

namespace SwmSetupGui {

enum ESteps : int {
    Home = 0,
    Overlap = 1,
    DelayOn = 2,
    DelayOff = 3,
    NumSections = 4,
    SectionWidth = 5,
    EndOfSteps = 6,
};

enum ESymbols : int {
    Prev = 0,
    Next = 1,
    EndOfSymbols = 2,
};

// The codes of this wizard beyond its steps' 1 .. 6.
enum EActions : int {
    eNextSectionStep = 7, // the next section's width page; after the last, Home
    ePrevSectionStep = 8, // the previous section's width page; before the first, NumSections
    eStayStep = 9,        // the current step entered again
    eBogusStep = 10,      // a bogus transition (no table holds it)
};

// The Prev row, then the Next row.
extern const int32_t aiTransitions[EndOfSymbols * EndOfSteps];

// The enumerator's name, "Step=Unk" for any other value.
const char* pcGetStepName(ESteps eStep);
// The enumerator's name, "Sym=Unk" for any other value.
const char* pcGetSymbolName(ESymbols eSymbol);

class CSwmSetupGui : public CSetupGui {
    Q_OBJECT

public:
    static constexpr int I_MAX_SECTIONS = 15;

    explicit CSwmSetupGui(QWidget* pclParent = nullptr);
    ~CSwmSetupGui() override;

    bool bAtHomeStep() override;
    // Home, then the first section.
    void vResetToHomeStep() override;
    // Refills the pages; nothing while the model reports no section-control hardware.
    void vRetranslate() override;

    ESteps eGetStep() const { return m_eStep; }
    int iGetSection() const { return m_iSection; }
    double dGetWorkingWidth(int iSection) const { return m_adSectionWidths[iSection]; }
    QStackedWidget* pclGetStack() const { return m_pclStack; }
    CHomeButtonsWidget* pclGetHomeButtons() const { return m_pclHomeButtons; }
    CPickListWidget* pclGetOverlapList() const { return m_pclOverlapList; }
    CNumericEntryWidget* pclGetDelayOnEntry() const { return m_pclDelayOnEntry; }
    CNumericEntryWidget* pclGetDelayOffEntry() const { return m_pclDelayOffEntry; }
    CPickListWidget* pclGetNumSectionsList() const { return m_pclNumSectionsList; }
    CNumericEntryWidget* pclGetSectionWidthEntry() const { return m_pclSectionWidthEntry; }
    CWizardStepWidget* pclGetStepWidget() const { return m_pclStepWidget; }

signals:
    // The model's mode first, then the store's.
    void SetOverlapMode(CSwathManager::EOverlapMode eMode);
    // Switch-on and switch-off delay for the model, in seconds.
    void SetDelayTime(double dDelayOn, double dDelayOff);
    void SetDelayOnTime(float fSeconds);
    void SetDelayOffTime(float fSeconds);
    // The widths of the sections in use, for the model.
    void SetBoomSections(CSwathManager::CSpanWidths clWidths);
    // All 15 widths for the store, in metres.
    void SetWidthSection1(float fMetres);
    void SetWidthSection2(float fMetres);
    void SetWidthSection3(float fMetres);
    void SetWidthSection4(float fMetres);
    void SetWidthSection5(float fMetres);
    void SetWidthSection6(float fMetres);
    void SetWidthSection7(float fMetres);
    void SetWidthSection8(float fMetres);
    void SetWidthSection9(float fMetres);
    void SetWidthSection10(float fMetres);
    void SetWidthSection11(float fMetres);
    void SetWidthSection12(float fMetres);
    void SetWidthSection13(float fMetres);
    void SetWidthSection14(float fMetres);
    void SetWidthSection15(float fMetres);
    void SetNumSections(int iSections);

public slots:
    // The cable's probe has ended.
    void vSetupGui();
    // A step below EndOfSteps (the home page's ids).
    void vSetStep(int iStep);
    void vNextStep();
    void vPrevStep();
    void vShowHelp();
    void vOverlapChanged(int iMode);
    void vDelayOnChanged(float fSeconds);
    void vDelayOffChanged(float fSeconds);
    void vNumSectionsChanged(int iSections);
    void vSectionWidthChanged(float fMetres);
    void vSetUseMetric(bool bUseMetric);
    void vHaveBoomControlChanged(bool bHaveBoomControl);

private:
    using CMachine = WizardSteps::CStepMachine<ESteps, ESymbols>;

    void vProcessInput(ESymbols eSymbol);
    void vSetStep(ESteps eStep);
    void vLoadSectionWidths();
    void vEnforceMinimumBoomWidth(int iSections);
    void vCreateHomePage();
    void vCreateOverlapPage();
    void vCreateDelayOnPage();
    void vCreateDelayOffPage();
    CNumericEntryWidget* pclCreateDelayPage(float fValue, int iSetting, const char* pcIcon);
    void vCreateNumSectionsPage();
    void vCreateSectionWidthPage();
    void vCreateWizardControls();
    void vUpdateStepWidget();
    void vLoadSectionWidthPage();
    void vUpdateHomeDetails();
    void vFillNumSectionsList();
    void vEmitBoomSections();
    void vApplySettingsToModel();
    // Any working width differs from its stored setting.
    bool bWidthsDiffer() const;
    // The stored number of sections, within 1 .. 15.
    int iSections() const;
    // The sum of the first iSections working widths, in single precision.
    float fBoomWidth(int iSections) const;

    static const CMachine s_clMachine;

    COrvaneConfigData& m_rclCfg;
    bool m_bSetUp = false;
    // The stored settings reached the model since construction.
    bool m_bSettingsPushed = false;
    QStackedWidget* m_pclStack = nullptr;
    bool m_bUseMetric;
    ESteps m_eStep = EndOfSteps;
    CHomeButtonsWidget* m_pclHomeButtons = nullptr;
    int m_iSection = 0;
    CPickListWidget* m_pclOverlapList = nullptr;
    CNumericEntryWidget* m_pclDelayOnEntry = nullptr;
    CNumericEntryWidget* m_pclDelayOffEntry = nullptr;
    CPickListWidget* m_pclNumSectionsList = nullptr;
    CNumericEntryWidget* m_pclSectionWidthEntry = nullptr;
    double m_adSectionWidths[I_MAX_SECTIONS] = {};
    CWizardStepWidget* m_pclStepWidget = nullptr;
};

} // namespace SwmSetupGui
