// Test helper: a map widget as the shell builds one: its paint and resize
// events go to the map control that shows it.
#pragma once

#include "mapview/MVBaseControl.h"

#include <QWidget>

namespace TestSupport {

class CMapWidget : public QWidget {
public:
    void paintEvent(QPaintEvent*) override
    {
        if (m_pclControl != nullptr)
            m_pclControl->vPaint();
    }
    void resizeEvent(QResizeEvent*) override
    {
        if (m_pclControl != nullptr)
            m_pclControl->vResize();
    }
    CMVBaseControl* m_pclControl = nullptr;
};

} // namespace TestSupport
