/*
 * Builds side-bar buttons at one scaled size and gathers a queue of them in a vertical bar, placed
 * and shown at a given corner. A screen makes its buttons with pclBarButton first, queues them,
 * and then hands the queue to pclSideBar.
 */
#include "console/RunScreenButtons.h"

#include "guikit/GuiHelpers.h"
#include "guikit/HidingButtonBarWidget.h"
#include "guikit/OrvanePushButton.h"

#include <QVariant>

namespace RunScreenButtons {

namespace {

constexpr int I_BUTTON = 7;   // widget size kinds
constexpr int I_SIDE_BAR = 6;

} // namespace

COrvanePushButton* pclBarButton(int iId, const char* pcIcon, QWidget* pclParent)
{
    const QSize clSize = GuiHelpers::clGetScaledSize(I_BUTTON);
    auto* pcl = new COrvanePushButton(iId, pcIcon, clSize, pclParent);
    // Fixed, so that no layout can stretch or squeeze the button.
    pcl->setFixedSize(clSize);
    pcl->setIconSize(clSize);
    pcl->setProperty("transparent", true);
    return pcl;
}

CHidingButtonBarWidget* pclSideBar(QQueue<COrvanePushButton*>* pclButtons, const QPoint& clAt, QWidget* pclParent)
{
    auto* pcl = new CHidingButtonBarWidget(pclButtons, CButtonBarWidget::Vertical, pclParent);
    pcl->setGeometry(QRect(clAt, GuiHelpers::clGetScaledSize(I_SIDE_BAR)));
    pcl->show();
    return pcl;
}

} // namespace RunScreenButtons
