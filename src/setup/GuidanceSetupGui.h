// GuidanceSetupGui::CGuidanceSetupGui: the settings page of the swath width,
// the width of the whole boom that guidance works with when no
// section-control hardware is present. A one-page wizard: the home page
// with one entry, and the swath width page (a numeric entry in metres or
// feet). A width inside the store's bounds goes to the store, then to the
// model through the signaller, where it becomes the guidance swath width and
// the single boom section. The constructor hands the stored width to the
// current model. GUI thread only.
#pragma once

#include "setup/SetupGui.h"
#include "setup/StepMachine.h"

#include <cstdint>

class CHomeButtonsWidget;
class CNumericEntryWidget;
class COrvaneConfigData;
class CWizardStepWidget;
class QStackedWidget;

namespace GuidanceSetupGui {

enum ESteps : int {
    Home = 0,
    SwathWidth = 1,
    EndOfSteps = 2,
};

enum ESymbols : int {
    Prev = 0,
    Next = 1,
    EndOfSymbols = 2,
};

// The Prev row, then the Next row (the standard one-page table).
extern const int32_t aiTransitions[EndOfSymbols * EndOfSteps];

// The enumerator's name, "Step=Unk" for any other value.
const char* pcGetStepName(ESteps eStep);
// The enumerator's name, "Sym=Unk" for any other value.
const char* pcGetSymbolName(ESymbols eSymbol);

class CGuidanceSetupGui : public CSetupGui {
    Q_OBJECT

public:
    explicit CGuidanceSetupGui(QWidget* pclParent = nullptr);
    ~CGuidanceSetupGui() override;

    bool bAtHomeStep() override;
    void vResetToHomeStep() override;
    void vRetranslate() override;

    ESteps eGetStep() const { return m_eStep; }
    QStackedWidget* pclGetStack() const { return m_pclStack; }
    CHomeButtonsWidget* pclGetHomeButtons() const { return m_pclHomeButtons; }
    CNumericEntryWidget* pclGetSwathWidthEntry() const { return m_pclSwathWidthEntry; }
    CWizardStepWidget* pclGetStepWidget() const { return m_pclStepWidget; }

signals:
    // The store's width (first), then the model's (second), in metres.
    void SetSwathWidth(float fMetres);
    void SetSwathWidth(double dMetres);

public slots:
    // A step below EndOfSteps (the home page's ids).
    void vSetStep(int iStep);
    void vNextStep();
    void vPrevStep();
    void vSwathWidthChanged(float fMetres);
    void vShowHelp();
    void vSetUseMetric(bool bUseMetric);

private:
    using CMachine = WizardSteps::CStepMachine<ESteps, ESymbols>;

    void vProcessInput(ESymbols eSymbol);
    void vSetStep(ESteps eStep);
    void vCreateHomePage();
    void vCreateSwathWidthPage();
    void vCreateWizardControls();
    void vUpdateStepWidget();
    void vUpdateHomeDetails();
    // The store holds the width, and the model has it as its single section.
    bool bWidthHeld(float fMetres) const;
    // 1.0 metric (metres), else feet.
    double dDisplayFactor() const;

    static const CMachine s_clMachine;

    COrvaneConfigData& m_rclCfg;
    QStackedWidget* m_pclStack = nullptr;
    bool m_bUseMetric;
    ESteps m_eStep = EndOfSteps;
    CHomeButtonsWidget* m_pclHomeButtons = nullptr;
    CNumericEntryWidget* m_pclSwathWidthEntry = nullptr;
    CWizardStepWidget* m_pclStepWidget = nullptr;
};

} // namespace GuidanceSetupGui
