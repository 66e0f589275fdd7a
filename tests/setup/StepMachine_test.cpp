// The wizard base: the step machine over one table of walks (a synthetic
// three-page wizard and the two boom wizards), the trace lines of the codes
// no real table holds, the footer's place, and when a wizard reads its texts
// again.
#include "setup/GuidanceSetupGui.h"
#include "setup/SetupGui.h"
#include "setup/StepMachine.h"
#include "setup/SwmSetupGui.h"

#include "SetupRig.h"

#include <QShowEvent>

#include <functional>

using namespace SetupTest;

namespace {

const bool s_bEnvironment = bRegisterEnvironment(true);

} // namespace

// A wizard of three pages on the shared machine, with a table of the test's.
namespace ThreePageSetupGui {

enum ESteps : int { Home = 0, First = 1, Second = 2, Third = 3, EndOfSteps = 4 };
enum ESymbols : int { Prev = 0, Next = 1, EndOfSymbols = 2 };
using ATransitions = int32_t[EndOfSymbols * EndOfSteps];

const ATransitions AI_STANDARD = {5, 1, 2, 3, 2, 3, 4, 1};

const char* pcGetStepName(ESteps eStep)
{
    switch (eStep) {
    case Home: return "Home";
    case First: return "First";
    case Second: return "Second";
    case Third: return "Third";
    case EndOfSteps: return "EndOfSteps";
    default: return "Step=Unk";
    }
}

const char* pcGetSymbolName(ESymbols eSymbol)
{
    return WizardSteps::pcGetSymbolName(eSymbol);
}

class CThreePageSetupGui : public CSetupGui {
public:
    CThreePageSetupGui(QWidget* pclParent, const ATransitions& raiTable = AI_STANDARD)
        : CSetupGui(pclParent), m_clMachine(raiTable, pcGetStepName, pcGetSymbolName)
    {
        m_pclStack = WizardSteps::pclCreatePageStack(this);
        m_pclHome = WizardSteps::pclCreateHomeButtons(this, m_pclStack, 3);
        for (int i = 1; i <= 3; ++i)
            m_pclStack->addWidget(new QLabel(QStringLiteral("Page %1").arg(i), m_pclStack));
        m_pclFooter = WizardSteps::pclCreateWizardControls(this);
        vSetStep(Home);
    }

    bool bAtHomeStep() override { return m_eStep == Home; }
    void vResetToHomeStep() override { vSetStep(Home); }
    void vRetranslate() override { ++m_iRetranslations; }

    void vSetStep(int iStep) { vSetStep(static_cast<ESteps>(iStep)); }
    void vNextStep() { m_clMachine.vPerform(Next, m_eStep, [this](ESteps e) { vSetStep(e); }); }
    void vPrevStep() { m_clMachine.vPerform(Prev, m_eStep, [this](ESteps e) { vSetStep(e); }); }

    void vSetStep(ESteps eStep)
    {
        m_eStep = eStep;
        WizardSteps::vShowFooter(*m_pclFooter, m_eStep == Home);
        WizardSteps::vUpdateStepWidget(*m_pclFooter, m_eStep, EndOfSteps - 1, m_eStep == Third);
        WizardSteps::vShowPage(*m_pclStack, m_eStep, EndOfSteps);
    }

    ESteps m_eStep = EndOfSteps;
    int m_iRetranslations = 0;
    QStackedWidget* m_pclStack = nullptr;
    CHomeButtonsWidget* m_pclHome = nullptr;
    CWizardStepWidget* m_pclFooter = nullptr;

private:
    WizardSteps::CStepMachine<ESteps, ESymbols> m_clMachine;
};

} // namespace ThreePageSetupGui

namespace {

using ThreePageSetupGui::CThreePageSetupGui;

// One wizard as the walk table sees it.
struct SProbe {
    std::function<void(int iStep, int iSection)> fnReach;
    std::function<std::string()> fnState; // "<step> <section>"
    CWizardStepWidget* pclFooter;
    QStackedWidget* pclStack;
};

struct SWalk {
    const char* pcWizard;
    int iStep, iSection; // where the walk starts
    int iSymbol;         // 0 Prev, 1 Next
    const char* pcState; // "<step> <section>" afterwards
    const char* pcFooter;
};

// The synthetic table (N = 4), the guidance wizard (N = 2) and the section
// control wizard with 3 sections stored (N = 6, 7 pages), every cell.
const SWalk AST_WALKS[] = {
    {"three", 0, 0, 0, "0 0", "0/3 - - arrow"},
    {"three", 0, 0, 1, "1 0", "1/3 back counter arrow"},
    {"three", 1, 0, 0, "0 0", "0/3 - - arrow"},
    {"three", 1, 0, 1, "2 0", "2/3 back counter arrow"},
    {"three", 2, 0, 0, "1 0", "1/3 back counter arrow"},
    {"three", 2, 0, 1, "3 0", "3/3 back counter flag"},
    {"three", 3, 0, 0, "2 0", "2/3 back counter arrow"},
    {"three", 3, 0, 1, "0 0", "0/3 - - arrow"},
    {"guidance", 0, 0, 0, "0 0", "0/1 - - arrow"},
    {"guidance", 0, 0, 1, "1 0", "1/1 back counter flag"},
    {"guidance", 1, 0, 0, "0 0", "0/1 - - arrow"},
    {"guidance", 1, 0, 1, "0 0", "0/1 - - arrow"},
    {"swm", 0, 0, 0, "0 0", "0/7 - - arrow"},
    {"swm", 0, 0, 1, "1 0", "1/7 back counter arrow"},
    {"swm", 1, 0, 0, "0 0", "0/7 - - arrow"},
    {"swm", 1, 0, 1, "2 0", "2/7 back counter arrow"},
    {"swm", 2, 0, 0, "1 0", "1/7 back counter arrow"},
    {"swm", 2, 0, 1, "3 0", "3/7 back counter arrow"},
    {"swm", 3, 0, 0, "2 0", "2/7 back counter arrow"},
    {"swm", 3, 0, 1, "4 0", "4/7 back counter arrow"},
    {"swm", 4, 0, 0, "3 0", "3/7 back counter arrow"},
    {"swm", 4, 0, 1, "5 0", "5/7 back counter arrow"},
    {"swm", 5, 0, 0, "4 0", "4/7 back counter arrow"},
    {"swm", 5, 0, 1, "5 1", "6/7 back counter arrow"},
    {"swm", 5, 1, 0, "5 0", "5/7 back counter arrow"},
    {"swm", 5, 1, 1, "5 2", "7/7 back counter flag"},
    {"swm", 5, 2, 0, "5 1", "6/7 back counter arrow"},
    {"swm", 5, 2, 1, "0 0", "0/7 - - arrow"},
};

class StepMachine : public CWizardTest {};

} // namespace

TEST_F(StepMachine, EveryCellOfTheThreeTables)
{
    rclCfg().vSetSwmBoomSections(3);
    CThreePageSetupGui clThree(pclHost());
    GuidanceSetupGui::CGuidanceSetupGui clGuidance(pclHost());
    SwmSetupGui::CSwmSetupGui clSwm(pclHost());
    std::map<std::string, SProbe> astProbes;
    astProbes["three"] = {[&](int iStep, int) { clThree.vSetStep(iStep); },
                          [&] { return std::to_string(clThree.m_eStep) + " 0"; }, clThree.m_pclFooter,
                          clThree.m_pclStack};
    astProbes["guidance"] = {[&](int iStep, int) { clGuidance.vSetStep(iStep); },
                             [&] { return std::to_string(clGuidance.eGetStep()) + " 0"; },
                             clGuidance.pclGetStepWidget(), clGuidance.pclGetStack()};
    astProbes["swm"] = {[&](int iStep, int iSection) {
                            clSwm.vResetToHomeStep();
                            clSwm.vSetStep(iStep);
                            for (int i = 0; i < iSection; ++i)
                                clSwm.vNextStep();
                        },
                        [&] { return std::to_string(clSwm.eGetStep()) + " " + std::to_string(clSwm.iGetSection()); },
                        clSwm.pclGetStepWidget(), clSwm.pclGetStack()};
    for (const SWalk& st : AST_WALKS) {
        SCOPED_TRACE(std::string(st.pcWizard) + " from " + std::to_string(st.iStep) + "/" +
                     std::to_string(st.iSection) + (st.iSymbol == 0 ? " Prev" : " Next"));
        const SProbe& rst = astProbes.at(st.pcWizard);
        rst.fnReach(st.iStep, st.iSection);
        if (st.iSymbol == 0)
            emit rst.pclFooter->StepBack();
        else
            emit rst.pclFooter->StepForward();
        EXPECT_EQ(rst.fnState(), st.pcState);
        EXPECT_EQ(strFooter(*rst.pclFooter), st.pcFooter);
        EXPECT_EQ(rst.pclStack->currentIndex(), std::stoi(st.pcState));
    }
}

TEST_F(StepMachine, TapsOnTheHomeEntriesAndTheArrows)
{
    CThreePageSetupGui clWizard(pclHost());
    clWizard.resize(GuiHelpers::clGetScaledSize(0));
    clWizard.show();
    EXPECT_TRUE(clWizard.bAtHomeStep());
    vTap(clWizard.m_pclHome->pclGetButton(3));
    EXPECT_EQ(clWizard.m_eStep, ThreePageSetupGui::Third);
    EXPECT_EQ(strFooter(*clWizard.m_pclFooter), "3/3 back counter flag");
    vTap(clWizard.m_pclFooter->pclGetBackButton());
    EXPECT_EQ(clWizard.m_eStep, ThreePageSetupGui::Second);
    EXPECT_EQ(strFooter(*clWizard.m_pclFooter), "2/3 back counter arrow");
    vTap(clWizard.m_pclFooter->pclGetForwardButton());
    vTap(clWizard.m_pclFooter->pclGetForwardButton());
    EXPECT_TRUE(clWizard.bAtHomeStep());
    EXPECT_EQ(clWizard.m_pclStack->currentWidget(), clWizard.m_pclHome);
    clWizard.vSetStep(ThreePageSetupGui::First);
    clWizard.vResetToHomeStep();
    EXPECT_TRUE(clWizard.bAtHomeStep());
}

TEST_F(StepMachine, CodesNoRealTableHoldsAreTracedOrIgnoredAndTheStepStays)
{
    // Home: Prev 0 (illegal), Next 6 (N + 2, bogus); page 1: Prev 5 (N + 1), Next 99.
    const ThreePageSetupGui::ATransitions aiOdd = {0, 5, 2, 3, 6, 99, 4, 1};
    CThreePageSetupGui clWizard(pclHost(), aiOdd);
    struct SCase {
        int iStep, iSymbol;
        const char* pcLines;
    };
    const SCase ast[] = {
        {0, 0, "$PVLT,DBG,Illegal transition\n"},
        {0, 1, "$PVLT,DBG,bogus transition\n$PVLT,DBG,  State:  Home\n$PVLT,DBG,  Symbol: Next\n"},
        {1, 0, ""},
        {1, 1, ""},
    };
    for (const SCase& st : ast) {
        SCOPED_TRACE(std::to_string(st.iStep) + " " + std::to_string(st.iSymbol));
        clWizard.vSetStep(st.iStep);
        const std::string strFooterBefore = strFooter(*clWizard.m_pclFooter);
        TestSupport::CConsoleLog clLog;
        if (st.iSymbol == 0)
            clWizard.vPrevStep();
        else
            clWizard.vNextStep();
        EXPECT_EQ(clLog.strText(), st.pcLines);
        EXPECT_EQ(clWizard.m_eStep, st.iStep);
        EXPECT_EQ(strFooter(*clWizard.m_pclFooter), strFooterBefore);
    }
}

TEST_F(StepMachine, TraceNamesOfTheBoomWizards)
{
    using namespace GuidanceSetupGui;
    EXPECT_STREQ(pcGetStepName(Home), "Home");
    EXPECT_STREQ(pcGetStepName(SwathWidth), "SwathWidth");
    EXPECT_STREQ(pcGetStepName(EndOfSteps), "EndOfSteps");
    EXPECT_STREQ(pcGetStepName(static_cast<ESteps>(7)), "Step=Unk");
    EXPECT_STREQ(pcGetSymbolName(Next), "Next");
    EXPECT_STREQ(pcGetSymbolName(EndOfSymbols), "EndOfSymbols");
    EXPECT_STREQ(pcGetSymbolName(static_cast<ESymbols>(-1)), "Sym=Unk");
    EXPECT_STREQ(SwmSetupGui::pcGetStepName(SwmSetupGui::NumSections), "NumSections");
    EXPECT_STREQ(SwmSetupGui::pcGetStepName(SwmSetupGui::SectionWidth), "SectionWidth");
    EXPECT_STREQ(SwmSetupGui::pcGetStepName(static_cast<SwmSetupGui::ESteps>(-1)), "Step=Unk");
    EXPECT_STREQ(SwmSetupGui::pcGetSymbolName(SwmSetupGui::Prev), "Prev");
}

TEST_F(StepMachine, FooterAtTheBottomRightOfThePageArea)
{
    struct SCase {
        GuiHelpers::EScreenType eType;
        QRect clFooter;
    };
    // x from 150 scaled to the right edge; the bottom int(arrow height x 1.75) rows of the page area.
    const SCase ast[] = {{GuiHelpers::QVga, QRect(QPoint(150, 119), QPoint(319, 179))},
                         {GuiHelpers::SVga, QRect(QPoint(375, 298), QPoint(799, 449))}};
    for (const SCase& st : ast) {
        vUseVariant(st.eType);
        CThreePageSetupGui clWizard(pclHost());
        EXPECT_EQ(clWizard.m_pclFooter->geometry(), st.clFooter) << GuiHelpers::clGetScreenTypeName().toStdString();
        EXPECT_EQ(clWizard.m_pclStack->geometry(), QRect(QPoint(0, 0), GuiHelpers::clGetScaledSize(0)));
        EXPECT_TRUE(clWizard.m_pclFooter->pclGetBackButton()->property("transparent").toBool());
        EXPECT_TRUE(clWizard.m_pclFooter->pclGetStepLabel()->property("transparent").toBool());
        EXPECT_TRUE(bSameImage(clWizard.m_pclFooter->pclGetBackButton()->icon(), ":/images/arrow_left_red.svg"));
    }
}

TEST_F(StepMachine, TextsAreReadOnTheFirstShowAndOnTheFirstShowAfterALanguageChange)
{
    CThreePageSetupGui clWizard(pclHost());
    EXPECT_EQ(clWizard.m_iRetranslations, 0);
    const auto vSpontaneousShow = [&] {
        // As the window system delivers it (sendEvent would clear the flag).
        QShowEvent clEvent;
        QSpontaneKeyEvent::setSpontaneous(&clEvent);
        qApp->notify(&clWizard, &clEvent);
    };
    const auto vLanguageChange = [&] {
        QEvent clEvent(QEvent::LanguageChange);
        QApplication::sendEvent(&clWizard, &clEvent);
    };
    vSpontaneousShow();
    EXPECT_EQ(clWizard.m_iRetranslations, 0) << "the window system's show";
    clWizard.show();
    EXPECT_EQ(clWizard.m_iRetranslations, 1) << "the first show";
    clWizard.hide();
    clWizard.show();
    EXPECT_EQ(clWizard.m_iRetranslations, 1) << "a later show";
    vLanguageChange();
    EXPECT_EQ(clWizard.m_iRetranslations, 1) << "on screen through the change";
    vSpontaneousShow();
    EXPECT_EQ(clWizard.m_iRetranslations, 1) << "the window system's show after the change";
    clWizard.hide();
    vLanguageChange();
    EXPECT_EQ(clWizard.m_iRetranslations, 1) << "hidden";
    clWizard.show();
    EXPECT_EQ(clWizard.m_iRetranslations, 2) << "the first show after the change";
    clWizard.hide();
    clWizard.show();
    EXPECT_EQ(clWizard.m_iRetranslations, 2);
}
