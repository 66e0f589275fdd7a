/*
 * Holds the parts of the wizard machinery that depend on no particular step type: console traces
 * for refused transitions, icon loading, the page stack, and the footer's visibility, counter and
 * forward icon. The functions keep no state; the wizard passes in its stack, footer and current
 * step. On entering a step a wizard calls vShowFooter, vUpdateStepWidget and vShowPage together,
 * so that arrow, counter and page agree.
 */
#include "setup/StepMachine.h"

#include "devices/DebugOutput.h"
#include "guikit/GuiHelpers.h"
#include "guikit/ImageCache.h"

#include <ostream>

namespace WizardSteps {

namespace {

// Size kinds: the page area, the footer's forward icon.
constexpr int I_PAGE_AREA = 0;
constexpr int I_FORWARD_ICON = 23;

} // namespace

void vTraceIllegalTransition()
{
    DebugOutput::clConsoleStream() << "$PVLT,DBG,Illegal transition" << std::endl;
}

void vTraceBogusTransition(const char* pcStepName, const char* pcSymbolName)
{
    std::ostream& rclOut = DebugOutput::clConsoleStream();
    rclOut << "$PVLT,DBG,bogus transition" << std::endl;
    rclOut << "$PVLT,DBG,  State:  " << pcStepName << std::endl;
    rclOut << "$PVLT,DBG,  Symbol: " << pcSymbolName << std::endl;
}

const char* pcGetSymbolName(int iSymbol)
{
    switch (iSymbol) {
    case 0: return "Prev";
    case 1: return "Next";
    case 2: return "EndOfSymbols";
    default: return "Sym=Unk";
    }
}

QIcon clGetIcon(const char* pcName, int iSizeKind)
{
    return QIcon(ImageCache::clGetPixmap(pcName, GuiHelpers::clGetScaledSize(iSizeKind)));
}

QStackedWidget* pclCreatePageStack(QWidget* pclWizard)
{
    QStackedWidget* pclStack = new QStackedWidget(pclWizard);
    pclStack->move(0, 0);
    pclStack->resize(GuiHelpers::clGetScaledSize(I_PAGE_AREA));
    pclStack->setContentsMargins(0, 0, 0, 0);
    return pclStack;
}

// The step number is used directly as stack index, which holds only while the pages were added in
// step order. The assert also catches a wizard that has more steps than pages.
void vShowPage(QStackedWidget& rclStack, int iStep, int iSteps)
{
    assert(iStep >= 0 && iStep < iSteps && iStep < rclStack.count());
    rclStack.setCurrentWidget(rclStack.widget(iStep));
}

void vShowFooter(CWizardStepWidget& rclFooter, bool bAtHome)
{
    rclFooter.vSetVisible(CWizardStepWidget::StepLabel, !bAtHome);
    rclFooter.vSetVisible(CWizardStepWidget::BackLabel, !bAtHome);
}

void vUpdateStepWidget(CWizardStepWidget& rclFooter, int iCounter, int iPages, bool bLastPage)
{
    rclFooter.vSetText(CWizardStepWidget::StepLabel, QStringLiteral("%1/%2").arg(iCounter).arg(iPages));
    rclFooter.vSetIcon(CWizardStepWidget::ForwardLabel,
                       clGetIcon(bLastPage ? ":/images/finish_flag.svg" : ":/images/arrow_right_green.svg",
                                 I_FORWARD_ICON));
}

} // namespace WizardSteps
