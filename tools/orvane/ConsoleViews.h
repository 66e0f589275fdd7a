// The console's view factory: the screens of the libraries above the shell
// (the settings and job views), made for the view stack; the others are the
// console library's own.
#pragma once

#include "console/ViewFactory.h"

class CConsoleViewFactory : public IViewFactory {
public:
    QWidget* pclCreateView(OrvaneCommon::EViews eView, QWidget* pclParent) override;
};
