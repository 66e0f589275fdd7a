#include "ConsoleViews.h"

#include "jobs/JobGui.h"

QWidget* CConsoleViewFactory::pclCreateView(OrvaneCommon::EViews eView, QWidget* pclParent)
{
    switch (eView) {
    case OrvaneCommon::JobView:
        return new CJobGui(pclParent);
    default:
        return nullptr;
    }
}
