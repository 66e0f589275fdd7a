// The step machine every table-driven wizard runs, and what the wizards
// share around it: the page stack, the home page, the footer and its counter.
//
// Each wizard keeps in its own namespace its enum ESteps (Home = 0, one step
// per page in walking order, EndOfSteps = N), its enum ESymbols (Prev = 0,
// Next = 1, EndOfSymbols = 2), its constant table aiTransitions of 2 x N
// action codes (the Prev row, then the Next row: the code of symbol s at step
// t is element s x N + t) and the trace names pcGetStepName and
// pcGetSymbolName; CStepMachine performs the standard action codes over
// them. GUI thread only.
#pragma once

#include "guikit/DetailDisplayWidget.h"
#include "guikit/HomeButtonsWidget.h"
#include "setup/WizardStepWidget.h"

#include <QIcon>
#include <QStackedWidget>

#include <cassert>
#include <cstdint>

class QWidget;

namespace WizardSteps {

// "$PVLT,DBG,Illegal transition" on the console stream.
void vTraceIllegalTransition();
// "$PVLT,DBG,bogus transition", then the step's and the symbol's names.
void vTraceBogusTransition(const char* pcStepName, const char* pcSymbolName);
// The trace names every wizard gives its symbols: "Prev", "Next",
// "EndOfSymbols", "Sym=Unk" for any other value.
const char* pcGetSymbolName(int iSymbol);

// The icon of an image resource at the scaled size of a kind, from the image cache.
QIcon clGetIcon(const char* pcName, int iSizeKind);

// The wizard's page stack: a child at (0, 0) the size of the page area
// (kind 0), no margins; pages are added in step order, home first.
QStackedWidget* pclCreatePageStack(QWidget* pclWizard);
// The page of a step (its index in the stack); EndOfSteps and beyond are
// programming errors.
void vShowPage(QStackedWidget& rclStack, int iStep, int iSteps);

// Footer, on entering a step: the counter and the back arrow are shown on
// the pages and hidden at home; the forward arrow always shows.
void vShowFooter(CWizardStepWidget& rclFooter, bool bAtHome);
// Counter "iCounter/iPages" (also at home, where it is hidden); forward icon
// the finish flag on the last page, else the green arrow.
void vUpdateStepWidget(CWizardStepWidget& rclFooter, int iCounter, int iPages, bool bLastPage);

// vSetStep of a wizard whose only entry action is the home page's refresh
// (fnHome) and whose counter counts its N - 1 pages: a step of Home .. N - 1
// is entered, EndOfSteps is a programming error and any other value keeps
// the current step; then the footer (the finish flag on page N - 1) and the
// page of the step.
template <class TSteps, class FnHome>
void vEnterStep(TSteps& reStep, TSteps eStep, CWizardStepWidget& rclFooter, QStackedWidget& rclStack, FnHome&& fnHome)
{
    constexpr int I_STEPS = static_cast<int>(TSteps::EndOfSteps);
    if (eStep == TSteps::EndOfSteps) {
        assert(1 == 0);
    } else if (eStep >= 0 && eStep < I_STEPS) {
        if (eStep == TSteps::Home)
            fnHome();
        reStep = eStep;
    }
    vShowFooter(rclFooter, reStep == TSteps::Home);
    vUpdateStepWidget(rclFooter, reStep, I_STEPS - 1, reStep == I_STEPS - 1);
    vShowPage(rclStack, reStep, I_STEPS);
}

// The home page: entries with the ids 1 .. iEntries (the steps they open,
// icons set by the wizard), a child of the stack and its first page; a tap
// on an entry goes to TWizard::vSetStep(int).
template <class TWizard>
CHomeButtonsWidget* pclCreateHomeButtons(TWizard* pclWizard, QStackedWidget* pclStack, int iEntries)
{
    QQueue<CDetailDisplayWidget*> clEntries;
    for (int iId = 1; iId <= iEntries; ++iId)
        clEntries.enqueue(new CDetailDisplayWidget(iId, nullptr));
    CHomeButtonsWidget* pclHome = new CHomeButtonsWidget(&clEntries, pclStack);
    pclStack->addWidget(pclHome);
    const bool bOkay = static_cast<bool>(QObject::connect(pclHome, &CHomeButtonsWidget::ButtonReleased, pclWizard,
                                                          qOverload<int>(&TWizard::vSetStep)));
    assert(bOkay);
    (void)bOkay;
    return pclHome;
}

// The footer, a child of the wizard made after the pages (so it lies above
// them): back to TWizard::vPrevStep, forward to TWizard::vNextStep.
template <class TWizard>
CWizardStepWidget* pclCreateWizardControls(TWizard* pclWizard)
{
    CWizardStepWidget* pclFooter = new CWizardStepWidget(pclWizard);
    bool bOkay = static_cast<bool>(
        QObject::connect(pclFooter, &CWizardStepWidget::StepBack, pclWizard, &TWizard::vPrevStep));
    bOkay = bOkay && static_cast<bool>(
                         QObject::connect(pclFooter, &CWizardStepWidget::StepForward, pclWizard, &TWizard::vNextStep));
    assert(bOkay);
    (void)bOkay;
    return pclFooter;
}

// The table and trace names of one wizard.
template <class TSteps, class TSymbols>
class CStepMachine {
public:
    static constexpr int I_STEPS = static_cast<int>(TSteps::EndOfSteps);       // N
    static constexpr int I_SYMBOLS = static_cast<int>(TSymbols::EndOfSymbols); // 2
    using ATransitions = int32_t[I_SYMBOLS * I_STEPS];
    using FnStepName = const char* (*)(TSteps);
    using FnSymbolName = const char* (*)(TSymbols);

    CStepMachine(const ATransitions& raiTransitions, FnStepName pfnStepName, FnSymbolName pfnSymbolName)
        : m_paiTransitions(raiTransitions), m_pfnStepName(pfnStepName), m_pfnSymbolName(pfnSymbolName)
    {
    }

    // The code for the symbol at the step (both valid).
    int iActionCode(TSymbols eSymbol, TSteps eStep) const
    {
        assert(eSymbol >= 0 && eSymbol < I_SYMBOLS);
        assert(eStep >= 0 && eStep < I_STEPS);
        return m_paiTransitions[eSymbol * I_STEPS + eStep];
    }

    // The standard action of the symbol's code at the step: 0 traces an
    // illegal transition; 1 .. N enter step code - 1 through fnEnter; N + 1
    // stays; N + 2 traces a bogus transition; any other value does nothing.
    // Only code 1 .. N moves the wizard.
    template <class FnEnter>
    void vPerform(TSymbols eSymbol, TSteps eStep, FnEnter&& fnEnter) const
    {
        const int iCode = iActionCode(eSymbol, eStep);
        if (iCode == 0)
            vTraceIllegalTransition();
        else if (iCode >= 1 && iCode <= I_STEPS)
            fnEnter(static_cast<TSteps>(iCode - 1));
        else if (iCode == I_STEPS + 2)
            vReportBogusTransition(eStep, eSymbol);
    }

    void vReportBogusTransition(TSteps eStep, TSymbols eSymbol) const
    {
        vTraceBogusTransition(m_pfnStepName(eStep), m_pfnSymbolName(eSymbol));
    }

private:
    const int32_t* m_paiTransitions;
    FnStepName m_pfnStepName;
    FnSymbolName m_pfnSymbolName;
};

} // namespace WizardSteps
