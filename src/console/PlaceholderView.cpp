/*
 * Builds a simple page from a picture, a title and a menu button for any view id. The constructor
 * lays out picture and title and turns the button's release into ChangeView with the menu's id.
 * The button factory and the title lookup are static, so they can be used without an instance of
 * this class.
 */
#include "console/PlaceholderView.h"

#include "console/ViewSwitcher.h"

#include "guikit/GuiHelpers.h"
#include "guikit/ImageCache.h"
#include "guikit/OrvanePushButton.h"

#include <QLabel>
#include <QVariant>
#include <QVBoxLayout>

#include <cassert>

namespace {

// Menu button at 320 x 240: 60 x 30 at (4, 206).
constexpr int I_MENU_X = 4;
constexpr int I_MENU_Y = 206;
constexpr int I_MENU_WIDTH = 60;
constexpr int I_MENU_HEIGHT = 30;

} // namespace

// The QWidget base is complete before the members are initialised, so the button can already take
// this view as its parent.
CPlaceholderView::CPlaceholderView(OrvaneCommon::EViews eView, QWidget* pclParent)
    : QWidget(pclParent), m_eView(eView), m_pclMenuButton(pclCreateMenuButton(this))
{
    QLabel* pclPicture = new QLabel(this);
    pclPicture->setPixmap(ImageCache::clGetPixmap(CViewSwitcher::pcGetViewIcon(eView), GuiHelpers::clGetScaledSize(11)));
    pclPicture->setAlignment(Qt::AlignCenter);
    QLabel* pclTitle = new QLabel(clViewTitle(eView), this);
    pclTitle->setProperty("fontsize", QStringLiteral("medium"));
    pclTitle->setAlignment(Qt::AlignCenter);
    QVBoxLayout* pclLayout = new QVBoxLayout(this);
    // Equal stretches above and below keep picture and title together at mid-height.
    pclLayout->addStretch(1);
    pclLayout->addWidget(pclPicture);
    pclLayout->addWidget(pclTitle);
    pclLayout->addStretch(1);
    // The button was created before the labels and so lies under them in the stacking order.
    // Raising it keeps a label from covering it and taking its presses.
    m_pclMenuButton->raise();

    const bool bOkay = static_cast<bool>(connect(m_pclMenuButton, &QAbstractButton::released, this,
                                                 [this] { emit ChangeView(OrvaneCommon::MatrixMenuView); }));
    assert(bOkay);
    (void)bOkay;
}

COrvanePushButton* CPlaceholderView::pclCreateMenuButton(QWidget* pclView)
{
    COrvanePushButton* pclButton = new COrvanePushButton(0, tr("Menu"), pclView);
    pclButton->setProperty("fontsize", QStringLiteral("small"));
    // The position is set by hand and the button is not in the layout, which would otherwise move
    // it.
    pclButton->setGeometry(QRect(QPoint(GuiHelpers::iScaled(I_MENU_X), GuiHelpers::iScaled(I_MENU_Y)),
                                 GuiHelpers::clScaledSize(I_MENU_WIDTH, I_MENU_HEIGHT)));
    return pclButton;
}

QString CPlaceholderView::clViewTitle(OrvaneCommon::EViews eView)
{
    switch (eView) {
    case OrvaneCommon::ConfigView:
        return tr("Settings");
    case OrvaneCommon::RealtimeView:
        return tr("Guidance");
    case OrvaneCommon::FieldReviewView:
        return tr("Field review");
    case OrvaneCommon::JobView:
        return tr("Job");
    case OrvaneCommon::VideoCameraView:
        return tr("Camera");
    case OrvaneCommon::SwmView:
        return tr("Section control");
    // Views without a title of their own show the kit's view name, which does not pass through tr
    // here.
    default:
        return QString::fromLatin1(GuiHelpers::pcGetViewName(eView));
    }
}
