/*
 * Maps the settings and job view ids to new widgets under the given parent; other ids give null.
 */
#include "ConsoleViews.h"

#include "jobs/JobGui.h"
#include "setup/SettingsGui.h"

QWidget* CConsoleViewFactory::pclCreateView(OrvaneCommon::EViews eView, QWidget* pclParent)
{
    switch (eView) {
    case OrvaneCommon::ConfigView:
        return new CSettingsGui(pclParent);
    case OrvaneCommon::JobView:
        return new CJobGui(pclParent);
    default:
        return nullptr;
    }
}
