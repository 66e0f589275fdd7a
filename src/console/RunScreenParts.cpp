/*
 * Creates the controls a run screen puts over its content, as children of the given widget, so Qt
 * deletes them with it. Sizes come from GuiHelpers by size kind; places are fixed here, passed in
 * or left to the part. Nothing is stored or connected: the caller keeps the returned pointer and
 * wires up the signals. A bar button and the zoom indicator are returned without a call to show().
 */
#include "console/RunScreenParts.h"

#include "console/GuidanceBarWidget.h"
#include "console/StatusBarWidget.h"

#include "guikit/GuiHelpers.h"
#include "guikit/HiddenPushButton.h"
#include "guikit/HidingButtonBarWidget.h"
#include "guikit/OrvanePushButton.h"

#include <QSlider>
#include <QVariant>

namespace RunScreenParts {

namespace {

constexpr int I_BUTTON = 7; // widget size kinds
constexpr int I_SIDE_BAR = 6;
constexpr int I_FULL_SCREEN = 2;
constexpr int I_GUIDANCE_BAR = 9;

} // namespace

COrvanePushButton* pclBarButton(int iId, const char* pcIcon, QWidget* pclParent)
{
    const QSize clSize = GuiHelpers::clGetScaledSize(I_BUTTON);
    auto* pcl = new COrvanePushButton(iId, pcIcon, clSize, pclParent);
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

CHiddenPushButton* pclActivateButton(QWidget* pclScreen)
{
    auto* pcl = new CHiddenPushButton(pclScreen);
    pcl->setGeometry(QRect(QPoint(0, 0), GuiHelpers::clGetScaledSize(I_FULL_SCREEN)));
    pcl->show();
    return pcl;
}

CGuidanceBarWidget* pclGuidanceBar(QWidget* pclScreen)
{
    auto* pcl = new CGuidanceBarWidget(pclScreen);
    pcl->setGeometry(QRect(QPoint(0, 0), GuiHelpers::clGetScaledSize(I_GUIDANCE_BAR)));
    pcl->show();
    return pcl;
}

CStatusBarWidget* pclStatusBar(QWidget* pclScreen)
{
    auto* pcl = new CStatusBarWidget(pclScreen);
    pcl->show();
    return pcl;
}

QSlider* pclZoomIndicator(QWidget* pclScreen)
{
    const QSize clScreen = GuiHelpers::clGetScaledSize(I_FULL_SCREEN);
    const double W = clScreen.width(), H = clScreen.height();
    auto* pcl = new QSlider(Qt::Vertical, pclScreen);
    pcl->setRange(0, 100);
    // The place follows the screen size, cut to whole pixels: at 320 x 240 it is x 262, y 64, 16
    // wide and 85 high.
    pcl->setGeometry(static_cast<int>(W * 0.81875), static_cast<int>(H * 0.267), static_cast<int>(W * 0.05),
                     static_cast<int>(H * 0.35417));
    // The groove margin fills both %1 places, the handle height %2. At a height of 240, 7.008
    // becomes 7 and 19.992 becomes 19, so a slider 16 wide has a groove 2 wide.
    pcl->setStyleSheet(
        QStringLiteral("QSlider::groove:vertical {  background: #999999;  position: absolute;  left: %1px;  right: "
                       "%1px;}QSlider::handle:vertical {  height: %2px;  background: #6600CC;  margin: 0 -1px;}")
            .arg(static_cast<int>(H * 0.0292))
            .arg(static_cast<int>(H * 0.0833)));
    // setValue still moves a disabled slider, so code can drive it while the user cannot.
    pcl->setEnabled(false);
    pcl->setFocusPolicy(Qt::NoFocus);
    return pcl;
}

} // namespace RunScreenParts
