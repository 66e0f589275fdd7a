// The overlay manager's back plane: a full-screen, focus-less widget over the
// screens that swallows every touch around the shown overlay and, while the
// splash is shown, draws the splash picture behind it.
#pragma once

#include "guikit/HiddenPushButton.h"

#include <QPixmap>

class QPaintEvent;

// Pressed and Released come from the hidden push button.
class CSplashButtonWidget : public CHiddenPushButton {
    Q_OBJECT

public:
    explicit CSplashButtonWidget(QWidget* pclParent);

    bool bIsSplashShown() const { return m_bSplashShown; }
    const QPixmap& clGetSplashPixmap() const { return m_clSplash; }

    // The full-screen splash picture: "splashscreen.png" beside the program
    // when it exists, else the variant's built-in one, through the image cache.
    static QPixmap clSplashPixmap();

public slots:
    void vSetSplashShown(bool bShown);

protected:
    void paintEvent(QPaintEvent* pclEvent) override;

private:
    bool m_bSplashShown = false;
    QPixmap m_clSplash; // loaded once, kept for the widget's life
};
