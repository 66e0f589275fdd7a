// The seam through which the view stack gets its six views. The settings
// and job screens live in libraries above this one (or come later), so the
// stack asks an installed factory for each; until one is installed, and for
// every view a factory does not make, the console's own realtime, field
// review, section-control and camera screens serve their views and the
// placeholders of PlaceholderView.h stand in for the others.
//
// What the stack relies on of a view:
// - a QWidget with the signal ChangeView(OrvaneCommon::EViews), by which it
//   asks for another view (the menu is MatrixMenuView); the stack connects it
//   by signature and stops the program when that fails;
// - the realtime and field-review views (3 and 4) have the slot
//   vSetNormalRenderDelay(), which the stack calls each time it shows them;
//   other views need not have it.
#pragma once

#include "guikit/OrvaneCommon.h"

class QWidget;

class IViewFactory {
public:
    virtual ~IViewFactory() = default;

    // A new view for ConfigView .. SwmView (2-7), a child of pclParent; the
    // caller places it, sizes it and hands it to the stack. Null hands the
    // view to the console's own screen, else a placeholder.
    virtual QWidget* pclCreateView(OrvaneCommon::EViews eView, QWidget* pclParent) = 0;

    // The installed factory; null while none is installed.
    static IViewFactory* pclGetInstance();
    // Not owned: it must outlive every view stack built after it is
    // installed. Null removes it.
    static void vInstall(IViewFactory* pclFactory);
};

namespace ViewFactory {

// The view the stack shows for eView: the installed factory's, else the
// console's own screen (realtime, field review, section control, camera),
// else a placeholder.
QWidget* pclCreateView(OrvaneCommon::EViews eView, QWidget* pclParent);

} // namespace ViewFactory
