/*
 * Builds the parts that the tabbed views share, with positions and sizes worked out from the
 * scaled screen size when a function is called. Nothing is kept here: the view passed in owns what
 * is created, and a later change of its size moves neither part.
 */
#include "guikit/ViewChrome.h"

#include "guikit/GuiHelpers.h"
#include "guikit/ImageCache.h"
#include "guikit/OrvanePushButton.h"

#include <QLabel>
#include <QVariant>

namespace ViewChrome {

namespace {

// Height of the tab bar as a share of the screen's height.
constexpr float F_BAR_SHARE = 0.27027f;

// Size kinds of GuiHelpers::clGetScaledSize.
constexpr int I_SIZE_SCREEN = 2;
constexpr int I_SIZE_HOME_BUTTON = 7;

} // namespace

int iTabBarHeight()
{
    // Truncated, not rounded: 240 x 0.27027 is 64.86 and gives 64.
    return static_cast<int>(static_cast<float>(GuiHelpers::clGetScaledSize(I_SIZE_SCREEN).height()) * F_BAR_SHARE);
}

QLabel* pclCreateBackground(QWidget* pclView)
{
    const QSize clScreen = GuiHelpers::clGetScaledSize(I_SIZE_SCREEN);
    // Qt stacks siblings in the order of creation, so this label lies below widgets the view
    // creates after it.
    auto* pclBackground = new QLabel(pclView);
    pclBackground->setPixmap(ImageCache::clGetPixmap(":/images/settings_background.svg", clScreen));
    pclBackground->setGeometry(QRect(QPoint(0, 0), clScreen));
    return pclBackground;
}

COrvanePushButton* pclCreateHomeButton(QWidget* pclView)
{
    const QSize clScreen = GuiHelpers::clGetScaledSize(I_SIZE_SCREEN);
    const QSize clSize = GuiHelpers::clGetScaledSize(I_SIZE_HOME_BUTTON);
    const int iEdge = clScreen.width() / 160; // 2 pixels at 320 x 240
    auto* pclButton = new COrvanePushButton(":/images/home.svg", clSize, pclView);
    pclButton->setIconSize(clSize);
    pclButton->setFixedSize(clSize);
    // At 320 x 240 with a 40 x 40 button this is (2, 198).
    pclButton->move(iEdge, clScreen.height() - clSize.height() - iEdge);
    pclButton->setFocusPolicy(Qt::NoFocus);
    pclButton->setProperty("transparent", true);
    // Covers only the siblings that exist now; one created later lies above the button.
    pclButton->raise();
    return pclButton;
}

} // namespace ViewChrome
