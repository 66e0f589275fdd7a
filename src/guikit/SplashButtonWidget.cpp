/*
 * Fetches the splash picture once, in the constructor, and paints it only while the shown flag is
 * set; otherwise paintEvent leaves before a painter is made. The setter stores the flag and asks
 * for a repaint, so the change shows with the next paint event.
 */
#include "guikit/SplashButtonWidget.h"

#include "guikit/GuiHelpers.h"
#include "guikit/ImageCache.h"

#include <QPainter>

CSplashButtonWidget::CSplashButtonWidget(QWidget* pclParent) : CHiddenPushButton(pclParent)
{
    move(0, 0);
    // The same size kind as the pixmap is requested in, so the picture is drawn from the corner
    // without scaling.
    resize(GuiHelpers::clGetScaledSize(2));
    m_clSplash = clSplashPixmap();
}

QPixmap CSplashButtonWidget::clSplashPixmap()
{
    const QString clFile = GuiHelpers::bSplashScreenFileExists()
                               ? GuiHelpers::clGetSplashScreenFile()
                               : QStringLiteral(":/%1/sowvan_splash.png").arg(GuiHelpers::clGetScreenTypeName());
    return ImageCache::clGetPixmap(clFile, GuiHelpers::clGetScaledSize(2));
}

void CSplashButtonWidget::vSetSplashShown(bool bShown)
{
    m_bSplashShown = bShown;
    update();
}

void CSplashButtonWidget::paintEvent(QPaintEvent*)
{
    if (!m_bSplashShown)
        return;
    QPainter clPainter(this);
    clPainter.drawPixmap(0, 0, m_clSplash);
}
