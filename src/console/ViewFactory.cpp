/*
 * Builds the widget for a view id. An installed factory is asked first; without one, or when it
 * returns null, the built-in views follow, and an id with no view of its own gets a placeholder.
 */
#include "console/ViewFactory.h"

#include "console/FieldReviewGui.h"
#include "console/PlaceholderView.h"
#include "console/RealtimePlaceholder.h"
#include "console/VideoGui.h"

namespace {

// Not owned: vInstall replaces the pointer without deleting the old factory, and null removes it.
IViewFactory* s_pclFactory = nullptr;

} // namespace

IViewFactory* IViewFactory::pclGetInstance()
{
    return s_pclFactory;
}

void IViewFactory::vInstall(IViewFactory* pclFactory)
{
    s_pclFactory = pclFactory;
}

namespace ViewFactory {

QWidget* pclCreateView(OrvaneCommon::EViews eView, QWidget* pclParent)
{
    if (s_pclFactory != nullptr)
        if (QWidget* pclView = s_pclFactory->pclCreateView(eView, pclParent))
            return pclView;
    if (eView == OrvaneCommon::RealtimeView)
        return new CRealtimePlaceholder(pclParent);
    if (eView == OrvaneCommon::FieldReviewView)
        return new FieldReviewGui::CFieldReviewGui(pclParent);
    if (eView == OrvaneCommon::VideoCameraView)
        return new VideoGui::CVideoGui(pclParent);
    return new CPlaceholderView(eView, pclParent);
}

} // namespace ViewFactory
