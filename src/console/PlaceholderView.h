// The stand-in for a view that has no screen yet: the view's menu picture
// and name over a plain page, and a "Menu" button that asks for the menu.
// It has the signal every view has (ViewFactory.h).
#pragma once

#include "guikit/OrvaneCommon.h"

#include <QWidget>

class COrvanePushButton;
class QLabel;

class CPlaceholderView : public QWidget {
    Q_OBJECT

public:
    CPlaceholderView(OrvaneCommon::EViews eView, QWidget* pclParent);

    OrvaneCommon::EViews eGetView() const { return m_eView; }
    COrvanePushButton* pclGetMenuButton() const { return m_pclMenuButton; }

    // The "Menu" button of a placeholder page, a child of the view at its
    // lower left corner; the view connects its release.
    static COrvanePushButton* pclCreateMenuButton(QWidget* pclView);
    // The view's name on its page ("Settings", "Field review", ...).
    static QString clViewTitle(OrvaneCommon::EViews eView);

signals:
    void ChangeView(OrvaneCommon::EViews eView);

private:
    OrvaneCommon::EViews m_eView;
    COrvanePushButton* m_pclMenuButton; // child
};
