// The console's view factory: the screens of the libraries above the shell,
// made for the view stack. A view not built yet stays with the shell's
// placeholder.
#pragma once

#include "console/ViewFactory.h"

class CConsoleViewFactory : public IViewFactory {
public:
    QWidget* pclCreateView(OrvaneCommon::EViews eView, QWidget* pclParent) override;
};
