// Test helper: draws a value control or container at every screen variant
// under that variant's style sheet, on white, at the size of the content area
// (size kind 0) or of the whole screen, writes the PNG to pictures/guikit and
// returns it for probing.
#pragma once

#include "guikit/GuiHelpers.h"

#include "KitTestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QTest>
#include <QWidget>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace KitTest {

struct SVariant {
    const char* pcName;
    std::function<void()> fnSet;
};

// Custom from a 4:3 screen of its own size (factor 3).
inline const std::vector<SVariant>& astVariants()
{
    static const std::vector<SVariant> s_ast = {
        {"QVga", [] { GuiHelpers::vSetScreenType(GuiHelpers::QVga); }},
        {"HSVga", [] { GuiHelpers::vSetScreenType(GuiHelpers::HSVga); }},
        {"Vga", [] { GuiHelpers::vSetScreenType(GuiHelpers::Vga); }},
        {"SVga", [] { GuiHelpers::vSetScreenType(GuiHelpers::SVga); }},
        {"Custom", [] { GuiHelpers::vSetScreenSize(960, 720); }},
    };
    return s_ast;
}

inline void PrintTo(const SVariant& st, std::ostream* pclOut)
{
    *pclOut << st.pcName;
}

inline std::string strVariantName(const testing::TestParamInfo<SVariant>& st)
{
    return st.param.pcName;
}

// Sets the variant and its style sheet.
inline void vUseVariant(const SVariant& stVariant)
{
    stVariant.fnSet();
    QApplication* pclApp = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(pclApp, nullptr);
    ASSERT_TRUE(GuiHelpers::bSetApplicationStyleSheet(*pclApp));
}

// Shows the widget on white at the size of kind iSizeKind, grabs it and keeps
// the picture as "<name>_<variant>.png".
inline QImage clDrawControl(QWidget& rclWidget, const QString& clName, int iSizeKind = 0)
{
    rclWidget.setAutoFillBackground(true);
    QPalette clPalette = rclWidget.palette();
    clPalette.setColor(QPalette::Window, Qt::white);
    rclWidget.setPalette(clPalette);
    rclWidget.resize(GuiHelpers::clGetScaledSize(iSizeKind));
    rclWidget.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&rclWidget));
    const QImage clImage = rclWidget.grab().toImage();
    const QString clFile =
        clPicturesDir() + QStringLiteral("/%1_%2.png").arg(clName, GuiHelpers::clGetScreenTypeName());
    EXPECT_TRUE(clImage.save(clFile, "PNG")) << clFile.toStdString();
    return clImage;
}

// Where a widget lies in a picture of one of its ancestors.
inline QRect clRectIn(const QWidget* pclWidget, const QWidget* pclAncestor)
{
    return QRect(pclWidget->mapTo(pclAncestor, QPoint(0, 0)), pclWidget->size());
}

} // namespace KitTest
